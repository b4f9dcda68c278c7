/*
 * Writes the two parts a sheet's notes need: the comments part, which lists each distinct author
 * once and then every note with its cell reference and author index, and the VML drawing, which
 * gives each note a hidden box anchored beside its cell. Both functions walk the sheet's notes by
 * index and append to out through one XmlWriter, spilling as configured and calling checkpoint
 * only after a complete element. The two walks of writeComments share authorOf, which ties each
 * note index to its author's position.
 */
#include "comments_writer.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cell_ref.h"
#include "package_names.h"
#include "sheet_geometry.h"
#include "xml_writer.h"

namespace kit::xlsx {

namespace {

// Each distinct author once, in order of first use, found by a hash lookup so
// that a sheet of many authors costs no search per note.
class AuthorIndex {
public:
    // On a miss the name is first copied into names_, and the map key then views that stored copy
    // rather than the argument, which may not outlive the call. For example, authors A, B, A give
    // indexes 0, 1, 0.
    int indexOf(std::wstring_view name) {
        auto it = byName_.find(name);
        if (it != byName_.end()) return it->second;
        names_.emplace_back(name);
        int index = static_cast<int>(names_.size()) - 1;
        byName_.emplace(names_.back(), index);
        return index;
    }
    const std::deque<std::wstring>& names() const { return names_; }

private:
    // Appending to a deque leaves earlier elements where they are, so views already held as keys
    // stay valid; a vector could move them when it grows.
    std::deque<std::wstring> names_;  // a deque: the map's keys view into it
    std::unordered_map<std::wstring_view, int> byName_;
};

}  // namespace

// Two walks over the notes: the first gathers the authors, which come first
// in the part; the second writes each text straight from the sheet, which
// keeps it valid only until its next call, so no note is copied.
void writeComments(libxl::Sheet& sheet, std::string& out, const XmlWriter::Spill* spill,
                   std::size_t spillSize) {
    const int count = sheet.commentSize();
    AuthorIndex authors;
    // A slot stays -1 when the note's comment() call fails, and the second walk skips exactly
    // those slots, so every written authorId names an entry in the authors list.
    std::vector<int> authorOf(static_cast<std::size_t>(std::max(count, 0)), -1);  // -1: no note
    for (int i = 0; i < count; ++i) {
        int row = 0, col = 0;
        const wchar_t* author = nullptr;
        if (!sheet.comment(i, &row, &col, &author)) continue;
        // A null author is filed under the empty name, so it shares one index with any note whose
        // author is empty.
        authorOf[i] = authors.indexOf(author ? author : L"");
    }
    // With no readable notes the authors list would be empty, so one empty author is added and the
    // part always holds at least one author.
    if (authors.names().empty()) authors.indexOf(L"");

    XmlWriter w(out);
    if (spill) w.spillTo(spill, spillSize);
    w.declaration();
    w.open("comments");
    w.attr("xmlns", ns::kMain);
    w.close();
    w.raw("<authors>");
    for (const auto& a : authors.names()) {
        w.raw("<author>");
        w.textW(a);
        w.raw("</author>");
        w.checkpoint();
    }
    w.raw("</authors><commentList>");
    std::string ref;
    for (int i = 0; i < count; ++i) {
        if (authorOf[i] < 0) continue;
        int row = 0, col = 0;
        const wchar_t* text = sheet.comment(i, &row, &col);
        if (!text) continue;
        // ref is reused across notes; clearing it keeps the previous note's reference from
        // prefixing this one.
        ref.clear();
        appendCellRef(ref, row, col);
        w.open("comment");
        w.attr("ref", ref);
        w.attr("authorId", authorOf[i]);
        w.close();
        w.raw("<text>");
        w.textElementW("t", text);
        w.raw("</text></comment>");
        w.checkpoint();
    }
    w.raw("</commentList>");
    w.end("comments");
}

void writeCommentShapes(libxl::Sheet& sheet, int sheetNumber, std::string& out, const XmlWriter::Spill* spill,
                        std::size_t spillSize) {
    XmlWriter w(out);
    if (spill) w.spillTo(spill, spillSize);
    w.raw(
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">");
    w.raw("<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\"");
    w.attr("data", sheetNumber);
    w.raw("/></o:shapelayout>");
    w.raw(
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
        "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>");
    // Shapes follow the sheet's note indexes, so the z-index and the id suffix come from i even
    // where notes are skipped.
    for (int i = 0, n = sheet.commentSize(); i < n; ++i) {
        int row = 0, col = 0, width = 0, height = 0;
        if (!sheet.comment(i, &row, &col, nullptr, &width, &height)) continue;
        // A zero or negative size from the sheet becomes 1, so the box always has an extent.
        width = std::max(width, 1);
        height = std::max(height, 1);
        // The note box sits one column right of its cell, as Excel places it.
        int boxCol = std::min(col + 1, kMaxCols - 1), boxRow = std::max(row - 1, 0);
        // The box's top-left is boxCol at 15 px across and boxRow at 10 px down, one row above the
        // note and clamped at row 0; for example, a note at row 0, column 3 starts at column 4,
        // row 0. columnAfter and rowAfter find the column and row, with their offsets, where width
        // and height pixels from there end.
        CellOffset right = columnAfter(sheet, boxCol, 15, width);
        CellOffset bottom = rowAfter(sheet, boxRow, 10, height);

        std::string style = "position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:";
        // Pixel sizes become points at three quarters, so a width of 100 gives 75pt.
        appendNumber(style, width * 0.75);
        style += "pt;height:";
        appendNumber(style, height * 0.75);
        style += "pt;z-index:" + std::to_string(i + 1) + ";visibility:hidden";

        w.open("v:shape");
        // For example, sheet 2 and note index 4 give the suffix 2*1024+4+1 = 2053.
        w.attr("id", "_x0000_s" + std::to_string(sheetNumber * 1024 + i + 1));
        w.attr("type", "#_x0000_t202");
        w.attr("style", style);
        w.attr("fillcolor", "#ffffe1");
        w.attr("o:insetmode", "auto");
        w.close();
        w.raw(
            "<v:fill color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/>"
            "<v:path o:connecttype=\"none\"/><v:textbox style=\"mso-direction-alt:auto\">"
            "<div style=\"text-align:left\"></div></v:textbox>");
        w.raw("<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>");
        // The anchor holds eight numbers: start column and offset, start row and offset, then end
        // column and offset and end row and offset, taken from the corners columnAfter and
        // rowAfter gave.
        std::string anchor = std::to_string(boxCol) + ", 15, " + std::to_string(boxRow) + ", 10, " +
                             std::to_string(right.index) + ", " + std::to_string(right.offset) + ", " +
                             std::to_string(bottom.index) + ", " + std::to_string(bottom.offset);
        w.raw(anchor);
        w.raw("</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>");
        // Row and Column hold the note's own cell, not the box's, and are appended straight into
        // the writer's buffer.
        appendInt(w.buffer(), row);
        w.raw("</x:Row><x:Column>");
        appendInt(w.buffer(), col);
        w.raw("</x:Column></x:ClientData></v:shape>");
        w.checkpoint();
    }
    w.raw("</xml>");
}

}  // namespace kit::xlsx
