// What a save or a sheet copy leaves out of a book it writes or fills all
// the same, for its message: the first few by name with their reason, the
// rest counted.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kit::model {

class LeftOut {
public:
    void add(const std::string& what, const std::string& why);
    std::size_t size() const { return count_; }
    // "<before>3 <many><after>: a (why); b (why); c (why)", the count naming
    // one or many; a list past the first five ends "; and n more". Empty when
    // nothing was left out.
    std::string describe(const std::string& before, const char* one, const char* many,
                         const std::string& after) const;

private:
    static constexpr std::size_t kListed = 5;
    std::vector<std::string> listed_;
    std::size_t count_ = 0;
};

// "Sheet1!B3", "'My Sheet'!B3": a cell as a formula names it.
std::string cellName(const wchar_t* sheet, int row, int col);

// A column setting as a file or a sheet lists it; width -1 is the default.
struct ColumnSettingText {
    double width;
    bool format, hidden;
    int level;
    bool collapsed;
};

// Notes the part of columns [first, last] past the last column of an xls
// sheet, as "'My Sheet'!IW:XFD (width 12.5, a format, hidden, outline level
// 2, collapsed)"; nothing for a span within it.
void addColumnsPastIv(LeftOut& out, const wchar_t* sheet, int first, int last,
                      const ColumnSettingText& setting);
// "<done> without 3 column settings past column IV, the last of an xls
// sheet: ..."; empty when none was left out.
std::string describeColumnsPastIv(const LeftOut& out, const std::string& done);

// Notices joined into one message.
std::string joinNotices(const std::vector<std::string>& notices);

}  // namespace kit::model
