// What an xls save leaves out of a book it writes all the same, for the
// save's message: the first few by name with their reason, the rest counted.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kit::xls {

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

// "Sheet1!IW:XFD", "'My Sheet'!IW": columns as a formula names them.
std::string columnsName(const wchar_t* sheet, int first, int last);
// "width 12.5, a format, hidden, outline level 2, collapsed": what a column
// setting holds, as far as it differs from the default.
std::string columnSettingsText(double width, bool format, bool hidden, int level, bool collapsed);

// Notices joined into one message.
std::string joinNotices(const std::vector<std::string>& notices);

}  // namespace kit::xls
