// A book's defined names as lines ("name=formula scope=n", " hidden" when
// hidden), for comparing names across a save and a load. ASCII names and
// formulas only: each character is taken as a byte.
#pragma once
#include <string>
#include <vector>

#include "libxl.h"

namespace zxl_test {

inline std::vector<std::string> definedNames(libxl::Book& book) {
    auto ascii = [](const wchar_t* text) {
        std::string out;
        for (; text && *text; ++text) out += static_cast<char>(*text);
        return out;
    };
    std::vector<std::string> out;
    for (int i = 0; i < book.definedNameSize(); ++i) {
        const wchar_t* formula = nullptr;
        int scope = 0;
        bool hidden = false;
        std::string name = ascii(book.definedName(i, &formula, &scope, &hidden));
        out.push_back(name + "=" + ascii(formula) + " scope=" + std::to_string(scope) +
                      (hidden ? " hidden" : ""));
    }
    return out;
}

}  // namespace zxl_test
