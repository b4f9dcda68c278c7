// Cell records: ROW blocks with their cells on write (RK/MULRK where exact,
// NUMBER, LABELSST, BOOLERR, BLANK/MULBLANK, FORMULA with STRING); every
// cell record of the format on read.
#pragma once
#include <map>
#include <utility>

#include "codec_state.h"
#include "model/export.h"
#include "model/import.h"
#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

bool writeCellRecords(WriteState& s, const model::SheetExport& cells, int sheetIndex, RecordWriter& w);

// Reads the cell records of one sheet; formulas that belong to a shared or
// array formula wait until the sheet's end, when every SHRFMLA/ARRAY is known.
class CellReader {
public:
    CellReader(ReadState& s, model::SheetImport cells, int /*sheetIndex*/);
    // Handles r when it is a cell record; false with s.error set on a fault.
    bool read(const Record& r, bool& handled);
    bool finish();

private:
    using Cached = model::CachedResult;
    struct Pending {
        int row, col;
        libxl::Format* format;
        Cached value;
        int anchorRow, anchorCol;
    };
    struct Shared {
        int rowFirst, rowLast, colFirst, colLast;
        bool array;
        std::vector<uint8_t> rgce, extra;
    };

    bool inRange(int row) const;
    // A cell inside the sheet and the range asked for.
    bool keeps(int row, int col) const;
    // One handler per record; each reports a fault in s_.error and returns false.
    bool truncated(const Record& r);
    bool readNumber(const Record& r);
    bool readRk(const Record& r);
    bool readMulRk(const Record& r);
    bool readLabelSst(const Record& r);
    bool readLabel(const Record& r);
    bool readBoolErr(const Record& r);
    bool readBlank(const Record& r);
    bool readMulBlank(const Record& r);
    bool readFormula(const Record& r);
    bool chargeDecompiled(bool decoded, const std::wstring& text, const std::string& why);
    bool readString(const Record& r);
    bool readShared(const Record& r, bool array);
    void putValue(int row, int col, libxl::Format* f, const Cached& v);
    // The formula, or its value where the book refuses it; false, with the
    // reason in s_.error, once the texts kept pass what the file allows.
    bool putFormula(int row, int col, libxl::Format* f, const std::wstring& text, const Cached& v,
                    const model::CellRange* array = nullptr);
    bool flushStringFormula(const std::wstring& value);
    // A LABELSST cell: by pool id, each sst entry interned once.
    void putShared(int row, int col, uint32_t isst, libxl::Format* f);

    ReadState& s_;
    model::SheetImport sheet_;
    // A formula whose string result comes in the following STRING record.
    bool awaitingString_ = false;
    int strRow_ = 0, strCol_ = 0;
    libxl::Format* strFormat_ = nullptr;
    std::wstring strText_;
    bool strIsPending_ = false;
    std::vector<Pending> pending_;
    std::map<std::pair<int, int>, Shared> shared_;
};

}  // namespace kit::xls
