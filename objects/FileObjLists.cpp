// Host lists written into a sheet ($populateFromList) and the first sheet's
// used range read back as a host list ($extractList).
#include <algorithm>
#include <boost/format.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FileObj.h"
#include "FormatObj.h"
#include "KitCellWrite.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// No list column beyond the widest sheet (xlsx) can reach a cell.
const qlong kMaxSheetColumns = 16384;
// Lists hold at most this many columns.
const int kMaxListColumns = 255;
// sheetIndex not given: every sheet is replaced by a new "Sheet1".
const qlong kReplaceAllSheets = -2;
// sheetIndex 0: the active sheet.
const qlong kActiveSheetIndex = -1;

enum ListStyle : qshort {
    kStylePlain = 0,
    kStyleColumnNames = 1,
    kStyleHeaderRow = 2,
    kStyleHeaderAndFormats = 3
};

// Header cells: bold 11-point text, wrapped, over a medium bottom border.
libxl::IFormatT<wchar_t>* makeHeaderFormat(libxl::IBookT<wchar_t>& book) {
    libxl::IFontT<wchar_t>* font = book.addFont(nullptr);
    if (font) {
        font->setBold(true);
        font->setSize(11);
    }
    libxl::IFormatT<wchar_t>* format = book.addFormat(nullptr);
    if (format) {
        format->setWrap(true);
        if (font) format->setFont(font);
        format->setBorderBottom(libxl::BORDERSTYLE_MEDIUM);
    }
    return format;
}

// The kit format of a format object, while its book still holds it.
libxl::IFormatT<wchar_t>* liveFormatOf(const NVObjFormat* object) {
    libxl::IFormatT<wchar_t>* format = object->getFormat();
    BookHandle owner = object->getBook();
    return format && owner && owner->ownsFormat(format) ? format : nullptr;
}

// The kit writes a cell only with a format of its own book: a format of
// another book is copied in, once per transfer however many columns use it.
class ColumnFormats {
public:
    explicit ColumnFormats(libxl::IBookT<wchar_t>& book) : book(book) {}

    // The format to write with; null when the book could not copy it.
    libxl::IFormatT<wchar_t>* inBook(libxl::IFormatT<wchar_t>* format) {
        if (book.ownsFormat(format)) return format;
        libxl::IFormatT<wchar_t>*& copy = copies[format];
        if (!copy) copy = book.addFormat(format);
        return copy;
    }

private:
    libxl::IBookT<wchar_t>& book;
    std::map<const libxl::IFormatT<wchar_t>*, libxl::IFormatT<wchar_t>*> copies;
};

std::u32string cutTo255(std::u32string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

}  // namespace

libxl::ISheetT<wchar_t>* NVObjWorkbook::sheetForList(qlong index, int activeSheet) {
    if (index == kReplaceAllSheets) {
        for (int i = book->sheetCount() - 1; i >= 0; --i) book->delSheet(i);
        return book->addSheet(L"Sheet1", nullptr);
    }
    if (index == kActiveSheetIndex) {
        if (book->sheetCount() <= 0) return book->addSheet(L"Sheet1", nullptr);
        return book->getSheet(activeSheet);
    }
    if (index < 0) return nullptr;
    if (index != activeSheet) book->setActiveSheet(static_cast<int>(index));
    return book->getSheet(static_cast<int>(index));
}

qlong NVObjWorkbook::resolveColumnFormats(tThreadData* td, EXTqlist& formatRow,
                                          std::vector<libxl::IFormatT<wchar_t>*>& columnFormats) {
    const qshort cols = static_cast<qshort>(columnFormats.size() - 1);
    for (qshort j = 1; j <= cols; ++j) {
        EXTfldval entry;
        formatRow.getColVal(1, j, entry);
        const ffttype type = entry.getType();
        if (type != fftObject && type != fftObjref) {
            td->errorDetail =
                "Invalid definition in contents of 4th parameter, formatRow.  Expected kObject.";
            return ERR_BAD_PARAMS;
        }
        const NVObjFormat* object = ZuvanTools::getObjForEXTfldval<NVObjFormat>(td, entry);
        if (!object) continue;
        columnFormats[j] = liveFormatOf(object);
        if (!columnFormats[j]) {
            td->errorDetail = (boost::format("Found object in 4th parameter, formatRow, but couldn't resolve "
                                             "object contents in column %d.") %
                               j)
                                  .str();
            return ERR_BAD_PARAMS;
        }
    }
    // Only a format row that passed whole adds copies to the book.
    ColumnFormats formatsInBook(*book);
    for (qshort j = 1; j <= cols; ++j) {
        if (!columnFormats[j]) continue;
        columnFormats[j] = formatsInBook.inBook(columnFormats[j]);
        if (!columnFormats[j]) {
            td->errorDetail = (boost::format("Unable to copy the format in column %d of 4th parameter, "
                                             "formatRow, into the workbook.  Error: %s") %
                               j % kitError())
                                  .str();
            return ERR_METHOD_FAILED;
        }
    }
    return RESULT_OK;
}

qlong NVObjWorkbook::methodPopulateFromList(tThreadData* td, qshort paramCount) {
    EXTqlist list;
    if (!ZuvanTools::getParamList(td, 1, list, qfalse)) {
        td->errorDetail = "List in 1st parameter not recognized.";
        return ERR_BAD_PARAMS;
    }
    qshort style = kStylePlain;
    ZuvanTools::getParamShort(td, 2, style);
    EXTqlist headerRow;
    EXTqlist formatRow;
    if (style == kStyleHeaderRow || style == kStyleHeaderAndFormats) {
        if (!ZuvanTools::getParamList(td, 3, headerRow, qtrue)) {
            td->errorDetail = "Missing header row in 3rd parameter.";
            return ERR_BAD_PARAMS;
        }
    }
    if (style == kStyleHeaderAndFormats && !ZuvanTools::getParamList(td, 4, formatRow, qtrue)) {
        td->errorDetail = "Missing format row in 4th parameter.";
        return ERR_BAD_PARAMS;
    }
    if (style > kStyleHeaderAndFormats) {
        td->errorDetail = (boost::format("Style %d is not valid.") % style).str();
        return ERR_NOT_SUPPORTED;
    }

    const int activeSheet = book->activeSheet();
    qlong index = kReplaceAllSheets;
    qlong given = 0;
    // A fifth parameter that is no integer counts as not given.
    if (paramCount >= 5 && ZuvanTools::getParamLong(td, 5, given)) {
        const int count = book->sheetCount();
        if (given < 0 || given > count) {
            td->errorDetail =
                (boost::format("Fifth parameter, sheetIndex, is out of range. Must be between 0 and "
                               "the number of Worksheets(%d)") %
                 count)
                    .str();
            return ERR_BAD_PARAMS;
        }
        index = given - 1;
    }
    const qlong rows = list.rowCnt();
    const qshort cols = static_cast<qshort>(std::min<qlong>(list.colCnt(), kMaxSheetColumns));

    // The whole format row is resolved before any sheet is touched, so that
    // a refused one leaves the book as it was.
    std::vector<libxl::IFormatT<wchar_t>*> columnFormats(static_cast<std::size_t>(cols) + 1, nullptr);
    if (style == kStyleHeaderAndFormats) {
        const qlong code = resolveColumnFormats(td, formatRow, columnFormats);
        if (code != RESULT_OK) return code;
    }

    libxl::ISheetT<wchar_t>* sheet = sheetForList(index, activeSheet);
    if (!sheet) {
        td->errorDetail = "Unable to get worksheet for workbook.";
        return ERR_METHOD_FAILED;
    }

    KitCellWriter writer(book, numFormatMgr.get(), sheet);
    UnwrittenCells unwritten;
    // A value of a type no cell holds leaves its cell as it was.
    auto write = [&](qlong row, qshort col, const EXTfldval& value, libxl::IFormatT<wchar_t>* format) {
        const qlong code = cellValueCodeFor(value.getType(), kCellValueNothing);
        if (!writer.write(static_cast<int>(row - 1), col - 1, value, code, format))
            unwritten.add(row, col, writer.reason());
    };

    libxl::IFormatT<wchar_t>* headerFormat = nullptr;
    qlong rowOffset = 0;
    if (style != kStylePlain) {
        headerFormat = makeHeaderFormat(*book);
        rowOffset = 1;
        for (qshort j = 1; j <= cols; ++j) {
            EXTfldval header;
            if (style == kStyleColumnNames) {
                std::u32string name;
                list.getCol(j, name);
                header.setChar(name);
            } else {
                headerRow.getColVal(1, j, header);
            }
            write(1, j, header, headerFormat);
        }
    }

    // The cells are read where the list holds them, never copied: nothing
    // below can change the list while it is written.
    for (qshort j = 1; j <= cols; ++j) {
        list.forEachInColumn(j, [&](qlong r, const EXTfldval& cell) {
            if (r <= rows) write(r + rowOffset, j, cell, columnFormats[j]);
        });
    }
    // Every other value is in the sheet; the script learns which are not.
    if (unwritten.any()) {
        td->errorDetail = unwritten.detail();
        return ERR_METHOD_FAILED;
    }
    return RESULT_OK;
}

qlong NVObjWorkbook::methodExtractList(tThreadData* td, qshort) {
    qshort mode = 0;
    ZuvanTools::getParamShort(td, 1, mode);
    if (mode > 5) return ERR_BAD_PARAMS;
    EXTqlist definition;
    if (mode >= 3 && !ZuvanTools::getParamList(td, 2, definition, qfalse)) {
        td->errorDetail = "List in 2nd parameter is not recognized.";
        return ERR_BAD_PARAMS;
    }
    const int sheetCount = book->sheetCount();
    if (sheetCount < 1) {
        td->errorDetail =
            (boost::format("Invalid sheet count.  Expected greater then 0, got %d.") % sheetCount).str();
        return ERR_BAD_CALCULATION;
    }
    libxl::ISheetT<wchar_t>* sheet = book->getSheet(0);
    if (!sheet) {
        td->errorDetail = "Unable to get worksheet for workbook.";
        return ERR_METHOD_FAILED;
    }
    const int fr = sheet->firstRow();
    const int lr = sheet->lastRow();
    const int fc = sheet->firstCol();
    const int lc = sheet->lastCol();
    const int n = std::max(0, std::min(lc - fc, kMaxListColumns));

    // Modes 1, 2, 4 and 5 take the first used row as header (or skip it).
    const bool headerRowFirst = mode != 0 && mode != 3;
    const bool namesFromHeader = mode == 2 || mode == 5;
    const bool namesFromDefinition = mode == 3 || mode == 4;
    const int firstDataRow = headerRowFirst ? fr + 1 : fr;  // 0-based kit row

    EXTqlist result;
    std::map<std::string, qlong> definitionColumns;
    if (mode == 5) {
        const qlong defCols = std::min<qlong>(definition.colCnt(), kMaxListColumns);
        for (qlong j = 1; j <= defCols; ++j) {
            std::u32string name;
            definition.getCol(j, name);
            EXTfldval nameValue;
            nameValue.setChar(name);
            definitionColumns[ZuvanTools::getStringFromEXTFldVal(nameValue)] = j;
            ffttype type = fftCharacter;
            qshort subtype = 0;
            qlong maxLen = 0;
            definition.getColType(j, type, subtype, maxLen);
            result.addCol(type, subtype, maxLen, name);
        }
    }

    // Used column k feeds result column columnMap[k]; 0 feeds nothing.
    std::vector<qlong> columnMap(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const qshort s = static_cast<qshort>(fc + k);
        std::u32string name;
        EXTfldval header;
        header.setChar(name);
        if (namesFromDefinition) definition.getCol(k, name);
        if (namesFromHeader) readValueFromSheet(header, sheet, fr + 1, s);
        if (name.empty()) {
            if (header.isEmpty()) getColNameForColNumber(header, s);
            name = cutTo255(header.textForm());
        }
        if (mode == 5) {
            const auto found = definitionColumns.find(ZuvanTools::getStringFromEXTFldVal(header));
            columnMap[k] = found == definitionColumns.end() ? 0 : found->second;
            continue;
        }
        columnMap[k] = k;
        EXTfldval sample;
        readValueFromSheet(sample, sheet, firstDataRow + 1, s);
        addColForValue(result, sample, name);
    }

    const int dataRows = lr - firstDataRow;
    std::vector<EXTfldval> cells;  // writable views of the row being filled
    for (int i = 1; i <= dataRows; ++i) {
        const qlong row = result.insertRow(0, nullptr, 0);
        if (row == 0) break;
        if (!result.getRowValRefs(row, cells, qtrue)) continue;
        const int kitRow = firstDataRow + i - 1;
        for (int k = 1; k <= n; ++k) {
            const qlong target = columnMap[k];
            if (target <= 0 || target > qlong(cells.size())) continue;
            readValueFromSheet(cells[std::size_t(target - 1)], sheet, kitRow + 1,
                               static_cast<qshort>(fc + k));
        }
    }

    // The rows move into the result instead of being copied: the value is
    // their only holder once the list object lets go.
    EXTfldval value;
    value.setList(&result, qtrue);
    result = EXTqlist();
    ZuvanTools::addResult(td, std::move(value));
    // The kit's answer is its last read's, and a read of a cell of another
    // type says so.
    answerOkForBook(book);
    return RESULT_OK;
}
