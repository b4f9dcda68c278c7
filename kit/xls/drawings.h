// Comments and pictures: the drawing group with the picture store in the
// globals, and per sheet the drawing records with their OBJ, TXO and NOTE.
#pragma once
#include <map>

#include "codec_state.h"
#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

// Decides which book pictures go into the picture store (PNG and JPEG) and
// their store indexes; call before the sheets are written.
void planPictures(WriteState& s);
bool writeSheetDrawing(WriteState& s, libxl::Sheet* sheet, int sheetIndex, RecordWriter& w);
void writeDrawingGroup(WriteState& s, RecordWriter& w);

// Fills s.pictureIds from the collected MSODRAWINGGROUP bytes.
void readDrawingGroup(ReadState& s);

class SheetDrawingReader {
public:
    SheetDrawingReader(ReadState& s, model::SheetImport cells) : s_(s), cells_(cells) {}
    bool read(const Record& r, bool& handled);
    void finish();

private:
    struct ObjInfo {
        int id, type;
        size_t at;  // drawing bytes seen when the OBJ came
    };
    struct TextInfo {
        std::wstring text;
        size_t at;
    };
    struct NoteInfo {
        int row, col, objId;
        std::wstring author;
    };
    ReadState& s_;
    model::SheetImport cells_;
    std::vector<uint8_t> drawing_;
    std::vector<ObjInfo> objs_;
    std::vector<TextInfo> texts_;
    std::vector<NoteInfo> notes_;
};

}  // namespace kit::xls
