/*
 * Counts what a save leaves out and names the first kListed items with their reasons; cellName
 * builds "Sheet!A1" text and joinNotices merges message parts.
 */
#include "left_out.h"

#include "formula/cell_reference.h"
#include "text/utf.h"

namespace kit::xls {

void LeftOut::add(const std::string& what, const std::string& why) {
    ++count_;
    // Every call is counted, but past the fifth only the count grows.
    if (listed_.size() < kListed) listed_.push_back(what + " (" + why + ")");
}

std::string LeftOut::describe(const std::string& before, const char* one, const char* many,
                              const std::string& after) const {
    if (count_ == 0) return {};
    std::string text = before + std::to_string(count_) + " " + (count_ == 1 ? one : many) + after + ": ";
    for (std::size_t i = 0; i < listed_.size(); ++i) text += (i > 0 ? "; " : "") + listed_[i];
    // With 7 added, the text lists five and ends "; and 2 more".
    if (count_ > listed_.size()) text += "; and " + std::to_string(count_ - listed_.size()) + " more";
    return text;
}

std::string cellName(const wchar_t* sheet, int row, int col) {
    // A null sheet name is quoted as an empty name; rows are 0-based here, so row 2 shows as 3.
    return toUtf8(formula::quoteSheetName(sheet ? sheet : L"") + L"!" + formula::columnLetters(col) +
                  std::to_wstring(row + 1));
}

std::string joinNotices(const std::vector<std::string>& notices) {
    std::string text;
    for (const std::string& notice : notices) {
        // Empty notices are skipped, so no stray "; also " separator appears.
        if (notice.empty()) continue;
        if (!text.empty()) text += "; also ";
        text += notice;
    }
    return text;
}

}  // namespace kit::xls
