#include "formula_check.h"

namespace kit::formula {

bool check(const std::wstring& text, std::string& error) {
    if (text.empty() || text == L"=") {
        error = "formula is empty";
        return false;
    }
    return true;
}

}  // namespace kit::formula
