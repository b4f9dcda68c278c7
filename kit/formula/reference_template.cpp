#include "reference_template.h"

#include <algorithm>

namespace kit::formula {
namespace {

constexpr wchar_t kMark = 1;  // in a shape key: a reference follows, or an escaped mark

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Whether the word at i could start a reference: a cell has a row number in
// it, whole columns or rows a ':' right after it. Most words (functions,
// names, numbers) are passed by without scanning them as one.
bool mayBeReference(const std::wstring& text, std::size_t i) {
    bool digits = false;
    for (; i < text.size() && (isNameChar(text[i]) || text[i] == L'$'); ++i)
        digits = digits || isDigit(text[i]);
    return digits || (i < text.size() && text[i] == L':');
}

// Moves one end of a reference; false when it leaves the sheet.
bool moveCell(CellPos& c, int dRow, int dCol, bool rows, bool cols) {
    if (rows && c.rowRelative) {
        long r = static_cast<long>(c.row) + dRow;
        if (r < 0 || r >= kMaxRowsText) return false;
        c.row = static_cast<int>(r);
    }
    if (cols && c.colRelative) {
        long col = static_cast<long>(c.col) + dCol;
        if (col < 0 || col >= kMaxColsText) return false;
        c.col = static_cast<int>(col);
    }
    return true;
}

// The closing character of a string, quoted name or bracket opened at i, or
// npos when the text ends first.
std::size_t closingOf(const std::wstring& text, std::size_t i) {
    const wchar_t close = text[i] == L'[' ? L']' : text[i];
    for (std::size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] != close) continue;
        if (close != L']' && j + 1 < text.size() && text[j + 1] == close) {
            ++j;
            continue;
        }
        return j;
    }
    return std::wstring::npos;
}

}  // namespace

void ReferenceTemplate::addRun(const std::wstring& text, std::size_t from, std::size_t to) {
    runs_.append(text, from, to - from);
    const wchar_t* p = text.data() + from;
    const wchar_t* const end = text.data() + to;
    for (;;) {
        const wchar_t* mark = std::find(p, end, kMark);
        key_.append(p, mark);
        if (mark == end) break;
        key_ += kMark;
        key_ += L'.';  // a mark of the text itself
        p = mark + 1;
    }
}

void ReferenceTemplate::addReference(const RefRange& range) {
    refs_.push_back({runs_.size(), range});
    const CellPos &a = range.first, &b = range.last;
    const int flags = static_cast<int>(range.shape) | a.rowRelative << 2 | a.colRelative << 3 |
                      b.rowRelative << 4 | b.colRelative << 5;
    key_ += kMark;
    key_ += static_cast<wchar_t>(L'@' + flags);
}

bool ReferenceTemplate::build(const std::wstring& text) {
    runs_.clear();
    refs_.clear();
    key_.clear();
    std::size_t i = 0, runStart = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const wchar_t c = text[i];
        if (c == L'"' || c == L'\'' || c == L'[') {
            // Strings, quoted sheet names and bracketed parts are kept whole.
            const std::size_t close = closingOf(text, i);
            if (close == std::wstring::npos) {
                runs_.clear();
                refs_.clear();
                key_.clear();
                return false;
            }
            i = close + 1;
            continue;
        }
        const bool tokenStart = i == 0 || !(isNameChar(text[i - 1]) || text[i - 1] == L'$');
        if (tokenStart && c == L'#') {
            // Error literals such as #REF! pass through.
            std::size_t j = i + 1;
            while (j < n && (isNameChar(text[j]) || text[j] == L'/' || text[j] == L'!')) {
                const bool bang = text[j] == L'!';
                ++j;
                if (bang) break;
            }
            i = j;
            continue;
        }
        if (tokenStart && (isNameChar(c) || c == L'$')) {
            RefRange r;
            std::size_t end = 0;
            const bool numberStart = isDigit(c) || c == L'.';
            if (mayBeReference(text, i) && scanRange(text, i, r, end) && (end >= n || text[end] != L'(') &&
                !(numberStart && r.shape != RefRange::Shape::Rows)) {
                addRun(text, runStart, i);
                addReference(r);
                i = runStart = end;
                continue;
            }
            // Anything else (function, name, number, sheet prefix) is one word.
            std::size_t j = i;
            if (numberStart) {
                while (j < n && (isDigit(text[j]) || text[j] == L'.')) ++j;
                if (j < n && (text[j] == L'E' || text[j] == L'e')) {
                    std::size_t k = j + 1;
                    if (k < n && (text[k] == L'+' || text[k] == L'-')) ++k;
                    if (k < n && isDigit(text[k])) {
                        j = k;
                        while (j < n && isDigit(text[j])) ++j;
                    }
                }
            }
            while (j < n && (isNameChar(text[j]) || text[j] == L'$')) ++j;
            i = j == i ? j + 1 : j;
            continue;
        }
        ++i;
    }
    addRun(text, runStart, n);
    return true;
}

bool ReferenceTemplate::shifted(int dRow, int dCol, std::wstring& out, std::size_t maxChars) const {
    // Room for the longest result within maxChars and one reference past it,
    // written through a pointer and cut to size.
    const std::size_t room = runs_.size() + refs_.size() * kLongestRangeText;
    out.resize(std::min(room, maxChars < room ? maxChars + kLongestRangeText : room));
    wchar_t* const start = &out[0];
    wchar_t* p = start;
    auto fits = [&](std::size_t more) { return static_cast<std::size_t>(p - start) + more <= maxChars; };
    auto put = [&p](const wchar_t* from, std::size_t count) { p = std::copy(from, from + count, p); };
    auto tooLong = [&out] {
        out.clear();
        return false;
    };
    std::size_t at = 0;
    for (const Reference& ref : refs_) {
        if (!fits(ref.runEnd - at)) return tooLong();
        put(runs_.data() + at, ref.runEnd - at);
        at = ref.runEnd;
        RefRange r = ref.range;
        const bool rows = r.shape != RefRange::Shape::Columns;
        const bool cols = r.shape != RefRange::Shape::Rows;
        if (moveCell(r.first, dRow, dCol, rows, cols) && moveCell(r.last, dRow, dCol, rows, cols))
            p = writeRange(r, p);
        else
            put(L"#REF!", 5);
        if (!fits(0)) return tooLong();
    }
    if (!fits(runs_.size() - at)) return tooLong();
    put(runs_.data() + at, runs_.size() - at);
    out.resize(static_cast<std::size_t>(p - start));
    return true;
}

}  // namespace kit::formula
