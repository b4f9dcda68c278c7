/*
 * Renders a whole book as deterministic text, one line per item, in a fixed order: the book line,
 * fonts, formats and custom number formats, book pictures, defined names, then every sheet in
 * index order. dumpBook builds a map from each format pointer to its table index once and passes
 * it to dumpSheet, so cell, column and row lines name a format by index rather than by address.
 * Every helper appends to one output string through line(). Cells are addressed in A1 style
 * through cellName and colName.
 */
#include "model/dump.h"

#include <cstdio>
#include <unordered_map>

#include "model/file_io.h"
#include "model/sheet_impl.h"

namespace kit::model {

namespace {

// Seventeen significant digits are enough to read any double back to the same value, so 0.1 prints
// as 0.10000000000000001 and a change in a low bit across a save and a load shows up in the dump.
std::string num(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// A null text prints as a bare dash, so a missing text stays distinct from an empty one, which
// prints as two quotes. The text is converted to UTF-8 first and then escaped byte by byte. Only
// backslash, quote and newline are escaped: a"b becomes "a\"b", while a carriage return passes
// through raw.
std::string text(const wchar_t* value) {
    if (!value) return "-";
    std::string utf8 = narrowPath(value), out = "\"";
    for (char c : utf8) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Bijective base 26 over the one-based column. For col 27, n is 28, so the last letter is 'B'
// ((28-1)%26 = 1); n then becomes 1, which gives 'A', and the name is AB. Col 25 gives Z.
std::string colName(int col) {
    std::string name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// Both rows come first, then both columns, matching the order the merge and printArea queries fill
// them, while each end is named row then column.
std::string rangeName(int r1, int r2, int c1, int c2) {
    return cellName(r1, c1) + ":" + cellName(r2, c2);
}

// Fonts are matched by pointer identity with a linear scan, so each format costs one pass over the
// font table. -1 marks a font that is not in the book's table.
int fontIndex(libxl::Book& book, const libxl::Font* font) {
    for (int i = 0; i < book.fontSize(); ++i) {
        if (book.font(i) == font) return i;
    }
    return -1;
}

using FormatIndexes = std::unordered_map<const libxl::Format*, int>;

// A dash marks an item with no format; a question mark marks a format pointer that is absent from
// the book's table.
std::string formatRef(const FormatIndexes& indexes, const libxl::Format* format) {
    if (!format) return "-";
    auto found = indexes.find(format);
    return found == indexes.end() ? "?" : std::to_string(found->second);
}

void line(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

// Writes fonts, then formats, then custom number formats, each numbered by its position in the
// book. A format's font is written as its font index, so the lines refer to each other rather than
// to addresses.
void dumpFormats(libxl::Book& book, std::string& out) {
    for (int i = 0; i < book.fontSize(); ++i) {
        libxl::Font* f = book.font(i);
        line(out, "font " + std::to_string(i) + " " + text(f->name()) + " size=" + std::to_string(f->size()) +
                      " bold=" + std::to_string(f->bold()) + " italic=" + std::to_string(f->italic()) +
                      " strike=" + std::to_string(f->strikeOut()) +
                      " underline=" + std::to_string(f->underline()) +
                      " script=" + std::to_string(f->script()) + " color=" + std::to_string(f->color()));
    }
    for (int i = 0; i < book.formatSize(); ++i) {
        libxl::Format* f = book.format(i);
        line(out,
             "format " + std::to_string(i) + " font=" + std::to_string(fontIndex(book, f->font())) +
                 " num=" + std::to_string(f->numFormat()) + " align=" + std::to_string(f->alignH()) + "/" +
                 std::to_string(f->alignV()) + " wrap=" + std::to_string(f->wrap()) +
                 " rotation=" + std::to_string(f->rotation()) + " indent=" + std::to_string(f->indent()) +
                 " shrink=" + std::to_string(f->shrinkToFit()) +
                 " border=" + std::to_string(f->borderLeft()) + "," + std::to_string(f->borderRight()) + "," +
                 std::to_string(f->borderTop()) + "," + std::to_string(f->borderBottom()) +
                 " borderColor=" + std::to_string(f->borderLeftColor()) + "," +
                 std::to_string(f->borderRightColor()) + "," + std::to_string(f->borderTopColor()) + "," +
                 std::to_string(f->borderBottomColor()) + " diagonal=" + std::to_string(f->borderDiagonal()) +
                 "," + std::to_string(f->borderDiagonalStyle()) + "," +
                 std::to_string(f->borderDiagonalColor()) + " fill=" + std::to_string(f->fillPattern()) +
                 "," + std::to_string(f->patternForegroundColor()) + "," +
                 std::to_string(f->patternBackgroundColor()) + " locked=" + std::to_string(f->locked()) +
                 " hidden=" + std::to_string(f->hidden()));
    }
    // The loop runs over positions, but the line shows each format's id and looks up its code by
    // that id, not by i.
    for (int i = 0; i < book.customNumFormatSize(); ++i) {
        int id = book.customNumFormatId(i);
        line(out, "numfmt " + std::to_string(id) + " " + text(book.customNumFormat(id)));
    }
}

// Empty for the default, so dumps of books without moved pictures stay as they were.
const char* positionName(libxl::Position position) {
    switch (position) {
        case libxl::POSITION_ONLY_MOVE:
            return " moves";
        case libxl::POSITION_ABSOLUTE:
            return " absolute";
        default:
            return "";
    }
}

// Any type outside the seven listed prints as "error".
const char* pictureTypeName(libxl::PictureType type) {
    switch (type) {
        case libxl::PICTURETYPE_PNG:
            return "png";
        case libxl::PICTURETYPE_JPEG:
            return "jpeg";
        case libxl::PICTURETYPE_GIF:
            return "gif";
        case libxl::PICTURETYPE_WMF:
            return "wmf";
        case libxl::PICTURETYPE_DIB:
            return "dib";
        case libxl::PICTURETYPE_EMF:
            return "emf";
        case libxl::PICTURETYPE_TIFF:
            return "tiff";
        default:
            return "error";
    }
}

// CELLTYPE_EMPTY and any unlisted type fall through to "empty", while "blank" stays separate.
// Booleans print as 1 or 0.
std::string cellValue(libxl::Sheet& sheet, int row, int col) {
    switch (sheet.cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER:
            return "number " + num(sheet.readNum(row, col));
        case libxl::CELLTYPE_STRING:
            return "string " + text(sheet.readStr(row, col));
        case libxl::CELLTYPE_BOOLEAN:
            return std::string("boolean ") + (sheet.readBool(row, col) ? "1" : "0");
        case libxl::CELLTYPE_ERROR:
            return "error " + std::to_string(sheet.readError(row, col));
        case libxl::CELLTYPE_BLANK:
            return "blank";
        default:
            return "empty";
    }
}

// Only a SheetImpl reports array ranges. Any other Sheet implementation yields null, so its
// formula lines carry no array suffix.
const CellRange* arrayOf(libxl::Sheet& sheet, int row, int col) {
    const auto* impl = dynamic_cast<const SheetImpl*>(&sheet);
    return impl ? impl->arrayFormula(row, col) : nullptr;
}

// A sheet of this model is read past its interface, so that a dump leaves the
// text readFormula handed out alone.
const wchar_t* formulaOf(libxl::Sheet& sheet, int row, int col, std::wstring& buffer) {
    // The returned pointer may point into buffer, so it stays valid only until the next call with
    // the same buffer, which dumpSheet reuses for every cell.
    const auto* impl = dynamic_cast<const SheetImpl*>(&sheet);
    return impl ? impl->formulaText(row, col, buffer) : sheet.readFormula(row, col);
}

// Cells come first, then comments, merges, column and row infos, page breaks and pictures. The
// page, margins, header, footer, view and protect lines follow and are written for every sheet,
// whatever their values.
void dumpSheet(libxl::Book& book, const FormatIndexes& formats, int index, std::string& out) {
    libxl::Sheet& sheet = *book.getSheet(index);
    // where is the sheet name, unquoted and unescaped, used as the prefix of every following line;
    // the sheet line itself uses the quoted form.
    std::string where = narrowPath(sheet.name());
    line(out, "sheet " + std::to_string(index) + " " + text(sheet.name()) +
                  " state=" + std::to_string(sheet.hidden()));
    std::wstring formula;
    // nextRow and nextCol start from -1 and return a negative value past the last used row or
    // column, which ends each loop.
    for (int row = sheet.nextRow(-1); row >= 0; row = sheet.nextRow(row)) {
        for (int col = sheet.nextCol(row, -1); col >= 0; col = sheet.nextCol(row, col)) {
            std::string value = cellValue(sheet, row, col);
            // A formula cell keeps its cached value after the formula text, giving formula
            // "<text>" number 3 for a formula whose cached result is 3.
            if (sheet.isFormula(row, col)) {
                value = "formula " + text(formulaOf(sheet, row, col, formula)) + " " + value;
                if (const CellRange* array = arrayOf(sheet, row, col))
                    value += " array=" +
                             rangeName(array->rowFirst, array->rowLast, array->colFirst, array->colLast);
            }
            line(out, where + "!" + cellName(row, col) + " " + value +
                          " fmt=" + formatRef(formats, sheet.cellFormat(row, col)));
        }
    }
    for (int i = 0; i < sheet.commentSize(); ++i) {
        // Zeros and null are what the line prints for any output the comment call leaves unset.
        int row = 0, col = 0, w = 0, h = 0;
        const wchar_t* author = nullptr;
        const wchar_t* body = sheet.comment(i, &row, &col, &author, &w, &h);
        line(out, where + "!" + cellName(row, col) + " comment " + text(body) + " author=" + text(author) +
                      " " + std::to_string(w) + "x" + std::to_string(h));
    }
    for (int i = 0; i < sheet.mergeSize(); ++i) {
        int r1, r2, c1, c2;
        sheet.merge(i, &r1, &r2, &c1, &c2);
        line(out, where + "!merge " + rangeName(r1, r2, c1, c2));
    }
    for (int i = 0; i < sheet.colInfoSize(); ++i) {
        int c1, c2, level;
        double width;
        libxl::Format* format;
        bool hidden, collapsed;
        sheet.colInfo(i, &c1, &c2, &width, &format, &hidden, &level, &collapsed);
        // Each column info covers a span of columns, printed as letters, e.g. B:D for c1 = 1 and
        // c2 = 3.
        line(out, where + "!col " + colName(c1) + ":" + colName(c2) + " width=" + num(width) +
                      " fmt=" + formatRef(formats, format) + " hidden=" + std::to_string(hidden) +
                      " level=" + std::to_string(level) + " collapsed=" + std::to_string(collapsed));
    }
    // Row infos are walked like cells, from -1 until a negative row. Rows print one-based, so
    // index 0 appears as row 1.
    for (int row = sheet.nextRowInfo(-1); row >= 0; row = sheet.nextRowInfo(row)) {
        double height;
        libxl::Format* format;
        bool hidden, collapsed;
        int level;
        sheet.rowInfo(row, &height, &format, &hidden, &level, &collapsed);
        line(out, where + "!row " + std::to_string(row + 1) + " height=" + num(height) +
                      " fmt=" + formatRef(formats, format) + " hidden=" + std::to_string(hidden) +
                      " level=" + std::to_string(level) + " collapsed=" + std::to_string(collapsed));
    }
    // Horizontal breaks name a one-based row and vertical breaks a column letter, matching how A1
    // names address them.
    for (int i = 0; i < sheet.getHorPageBreakSize(); ++i) {
        line(out, where + "!break row " + std::to_string(sheet.getHorPageBreak(i) + 1));
    }
    for (int i = 0; i < sheet.getVerPageBreakSize(); ++i) {
        line(out, where + "!break col " + colName(sheet.getVerPageBreak(i)));
    }
    for (int i = 0; i < sheet.pictureSize(); ++i) {
        int r1, c1, r2, c2, w, h, x, y;
        int id = sheet.getPicture(i, &r1, &c1, &r2, &c2, &w, &h, &x, &y);
        line(out, where + "!picture " + std::to_string(id) + " at " + cellName(r1, c1) + " to " +
                      cellName(r2, c2) + " " + std::to_string(w) + "x" + std::to_string(h) + " offset=" +
                      std::to_string(x) + "," + std::to_string(y) + positionName(sheet.picturePosition(i)));
    }
    // The four ints are shared by the optional settings below. Each line is written only when its
    // query returns true, so a sheet without a split, print area or repeated rows or columns gets
    // no such line.
    int r1, r2, c1, c2;
    if (sheet.splitInfo(&r1, &c1)) line(out, where + "!split " + cellName(r1, c1));
    if (sheet.printArea(&r1, &r2, &c1, &c2)) line(out, where + "!printArea " + rangeName(r1, r2, c1, c2));
    if (sheet.printRepeatRows(&r1, &r2)) {
        line(out, where + "!repeatRows " + std::to_string(r1 + 1) + ":" + std::to_string(r2 + 1));
    }
    if (sheet.printRepeatCols(&c1, &c2)) line(out, where + "!repeatCols " + colName(c1) + ":" + colName(c2));
    line(out, where + "!page paper=" + std::to_string(sheet.paper()) + " landscape=" +
                  std::to_string(sheet.landscape()) + " printZoom=" + std::to_string(sheet.printZoom()) +
                  " printGridlines=" + std::to_string(sheet.printGridlines()) + " printRowCol=" +
                  std::to_string(sheet.printRowCol()) + " hCenter=" + std::to_string(sheet.hCenter()) +
                  " vCenter=" + std::to_string(sheet.vCenter()));
    line(out, where + "!margins " + num(sheet.marginLeft()) + " " + num(sheet.marginRight()) + " " +
                  num(sheet.marginTop()) + " " + num(sheet.marginBottom()) +
                  " header=" + num(sheet.headerMargin()) + " footer=" + num(sheet.footerMargin()));
    line(out, where + "!header " + text(sheet.header()));
    line(out, where + "!footer " + text(sheet.footer()));
    line(out, where + "!view zoom=" + std::to_string(sheet.zoom()) +
                  " gridlines=" + std::to_string(sheet.displayGridlines()) +
                  " summaryBelow=" + std::to_string(sheet.groupSummaryBelow()) +
                  " summaryRight=" + std::to_string(sheet.groupSummaryRight()));
    line(out, where + "!protect " + std::to_string(sheet.protect()) +
                  " hash=" + std::to_string(sheet.passwordHash()) +
                  " options=" + std::to_string(sheet.protectOptions()));
}

}  // namespace

// Rows shift to one-based, so (0, 0) is A1 and (9, 27) is AB10.
std::string cellName(int row, int col) {
    return colName(col) + std::to_string(row + 1);
}

std::string dumpBook(libxl::Book& book) {
    std::string out;
    line(out, std::string("book ") + (book.isXlsx() ? "xlsx" : "xls") +
                  " date1904=" + std::to_string(book.isDate1904()) +
                  " rgb=" + std::to_string(book.rgbMode()) + " active=" + std::to_string(book.activeSheet()) +
                  " sheets=" + std::to_string(book.sheetCount()));
    dumpFormats(book, out);
    // The picture data pointer is fetched only for its byte count; the bytes themselves are not
    // written.
    for (int i = 0; i < book.pictureSize(); ++i) {
        int w = 0, h = 0;
        const char* data = nullptr;
        unsigned size = 0;
        libxl::PictureType type = book.getPicture(i, &data, &size);
        book.pictureDimensions(i, &w, &h);
        line(out, "picture " + std::to_string(i) + " " + pictureTypeName(type) + " " + std::to_string(w) +
                      "x" + std::to_string(h) + " bytes=" + std::to_string(size));
    }
    for (int i = 0; i < book.definedNameSize(); ++i) {
        const wchar_t* formula = nullptr;
        int scope = 0;
        bool hidden = false;
        std::string name = text(book.definedName(i, &formula, &scope, &hidden));
        // A name scoped to the workbook prints as workbook; any other scope prints as its number.
        line(out, "name " + name + " scope=" +
                      (scope == libxl::SCOPE_WORKBOOK ? std::string("workbook") : std::to_string(scope)) +
                      " formula=" + text(formula) + " hidden=" + std::to_string(hidden));
    }
    // Built after dumpFormats has printed the table and numbered the same way, so fmt=<n> on a
    // cell refers to the line format <n>. If one pointer appeared twice, emplace keeps its first
    // index.
    FormatIndexes formats;
    for (int i = 0; i < book.formatSize(); ++i) formats.emplace(book.format(i), i);
    for (int s = 0; s < book.sheetCount(); ++s) dumpSheet(book, formats, s, out);
    return out;
}

}  // namespace kit::model
