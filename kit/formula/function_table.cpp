/*
 * Builds one static array from the two function lists, built-in rows with their Ftab ids first and
 * add-in rows with id -1 after. Every lookup is a linear scan of that array. Names are compared by
 * uppercasing only the text side, so a table name matches only where it is written in uppercase.
 */
#include "function_table.h"

#include <cstring>
#include <cwctype>
#include <iterator>

namespace kit::formula {
namespace {

const FunctionInfo kFunctions[] = {
#define FUNCTION(id, name, minArgs, maxArgs, ret, args, vol) \
    {id, name, minArgs, maxArgs, ret, args, vol != 0, false},
#include "functions.def"
#undef FUNCTION
#define ADDIN(name, minArgs, maxArgs, ret, args, vol, xlfn) \
    {-1, name, minArgs, maxArgs, ret, args, vol != 0, xlfn != 0},
#include "addin_functions.def"
#undef ADDIN
};

bool sameName(const std::wstring& text, size_t from, const char* name) {
    size_t n = std::strlen(name);
    // Lengths must match exactly, so "SUM" never matches "SUMIF". from is at most the size of the
    // text, so the subtraction cannot wrap.
    if (text.size() - from != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::towupper(text[from + i]) != static_cast<wint_t>(name[i])) return false;
    }
    return true;
}

}  // namespace

char FunctionInfo::argClass(int index) const {
    size_t n = std::strlen(argClasses);
    if (n == 0) return 'V';
    // An index past the string reuses its last class: with "RV", index 0 gives 'R' and index 1, 2
    // and beyond give 'V'. An empty string gives 'V' for every argument.
    return argClasses[static_cast<size_t>(index) < n ? static_cast<size_t>(index) : n - 1];
}

const FunctionInfo* findFunction(const std::wstring& name) {
    size_t from = 0;
    static const wchar_t kPrefix[] = L"_XLFN.";
    // Requiring more than 6 characters means "_xlfn." alone is looked up as written, not as an
    // empty name.
    if (name.size() > 6) {
        bool prefixed = true;
        for (size_t i = 0; i < 6 && prefixed; ++i)
            prefixed = static_cast<wchar_t>(std::towupper(name[i])) == kPrefix[i];
        if (prefixed) from = 6;
    }
    for (const FunctionInfo& f : kFunctions) {
        if (sameName(name, from, f.name)) return &f;
    }
    return nullptr;
}

const FunctionInfo* functionTable(size_t* count) {
    *count = std::size(kFunctions);
    return kFunctions;
}

const FunctionInfo* functionById(int id) {
    // Add-in rows carry id -1, so a negative id is refused here rather than returning the first
    // add-in row.
    if (id < 0) return nullptr;
    for (const FunctionInfo& f : kFunctions) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

}  // namespace kit::formula
