// A sheet's merges and comments as text, one item a ';', for tests that
// compare what a load or save kept with what it should keep.
#pragma once
#include <string>

#include "libxl.h"

namespace zxl_test {

// "rowFirst-rowLast,colFirst-colLast;" for each merge, in the sheet's order.
inline std::string mergeList(libxl::Sheet& sheet) {
    std::string out;
    for (int i = 0; i < sheet.mergeSize(); ++i) {
        int r1 = -1, r2 = -1, c1 = -1, c2 = -1;
        sheet.merge(i, &r1, &r2, &c1, &c2);
        out += std::to_string(r1) + "-" + std::to_string(r2) + "," + std::to_string(c1) + "-" +
               std::to_string(c2) + ";";
    }
    return out;
}

// "row,col text;" for each comment, in the sheet's order.
inline std::wstring commentList(libxl::Sheet& sheet) {
    std::wstring out;
    for (int i = 0; i < sheet.commentSize(); ++i) {
        int row = -1, col = -1;
        const wchar_t* text = sheet.comment(i, &row, &col);
        out += std::to_wstring(row) + L"," + std::to_wstring(col) + L" " + (text ? text : L"(none)") + L";";
    }
    return out;
}

}  // namespace zxl_test
