/*
 * Collects and words what a save leaves out. add counts every item but keeps the text of the first
 * five only, and describe builds one sentence from the count and those texts. The column helpers
 * turn a column setting that reaches past column IV into such an item, naming only the part past
 * IV. joinNotices chains the resulting messages into one.
 */
#include "model/left_out.h"

#include <algorithm>
#include <cstdio>

#include "formula/cell_reference.h"
#include "text/utf.h"

namespace kit::model {

void LeftOut::add(const std::string& what, const std::string& why) {
    ++count_;
    // Items past the fifth are only counted.
    if (listed_.size() < kListed) listed_.push_back(what + " (" + why + ")");
}

std::string LeftOut::describe(const std::string& before, const char* one, const char* many,
                              const std::string& after) const {
    if (count_ == 0) return {};
    std::string text = before + std::to_string(count_) + " " + (count_ == 1 ? one : many) + after + ": ";
    for (std::size_t i = 0; i < listed_.size(); ++i) text += (i > 0 ? "; " : "") + listed_[i];
    // With seven added and five listed, the text ends "; e (why); and 2 more".
    if (count_ > listed_.size()) text += "; and " + std::to_string(count_ - listed_.size()) + " more";
    return text;
}

std::string cellName(const wchar_t* sheet, int row, int col) {
    // row is zero-based and printed as row + 1; a null sheet is written as an empty name.
    return toUtf8(formula::quoteSheetName(sheet ? sheet : L"") + L"!" + formula::columnLetters(col) +
                  std::to_wstring(row + 1));
}

namespace {

constexpr int kXlsColumns = 256;  // A..IV

std::string columnsName(const wchar_t* sheet, int first, int last) {
    std::wstring name = formula::quoteSheetName(sheet ? sheet : L"") + L"!" + formula::columnLetters(first);
    if (last != first) name += L":" + formula::columnLetters(last);
    return toUtf8(name);
}

// What a column setting holds, as far as it differs from the default.
std::string settingText(const ColumnSettingText& setting) {
    std::vector<std::string> parts;
    // A negative width is the default and is not listed.
    if (setting.width >= 0) {
        char text[32];
        // %g drops trailing zeros: 12.5 prints as 12.5 and 12.0 as 12.
        std::snprintf(text, sizeof text, "width %g", setting.width);
        parts.push_back(text);
    }
    if (setting.format) parts.push_back("a format");
    if (setting.hidden) parts.push_back("hidden");
    if (setting.level > 0) parts.push_back("outline level " + std::to_string(setting.level));
    if (setting.collapsed) parts.push_back("collapsed");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

void addColumnsPastIv(LeftOut& out, const wchar_t* sheet, int first, int last,
                      const ColumnSettingText& setting) {
    // Columns are zero-based, so 256 is the first one past IV; a span ending at or before IV
    // leaves nothing out.
    if (last < kXlsColumns) return;
    std::string what = settingText(setting);
    // A setting with only the default width and no flags or level gives an empty text.
    if (what.empty()) return;  // a default setting leaves nothing out
    // A span such as 250..300 is named from 256, the part that is lost.
    out.add(columnsName(sheet, std::max(first, kXlsColumns), last), what);
}

std::string describeColumnsPastIv(const LeftOut& out, const std::string& done) {
    return out.describe(done + " without ", "column setting", "column settings",
                        " past column IV, the last of an xls sheet");
}

std::string joinNotices(const std::vector<std::string>& notices) {
    std::string text;
    for (const std::string& notice : notices) {
        // Empty notices are skipped, so no separator is left dangling.
        if (notice.empty()) continue;
        if (!text.empty()) text += "; also ";
        text += notice;
    }
    return text;
}

}  // namespace kit::model
