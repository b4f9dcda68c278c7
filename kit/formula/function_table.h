// Lookup in the worksheet function tables (functions.def, addin_functions.def).
#pragma once
#include <string>

namespace kit::formula {

struct FunctionInfo {
    int id;  // Ftab index; -1 for add-in functions
    const char* name;
    int minArgs;
    int maxArgs;
    char returnClass;  // 'R', 'V' or 'A'
    const char* argClasses;
    bool isVolatile;
    bool xlfn;  // add-in stored as "_xlfn.NAME" in BIFF8

    bool isAddin() const { return id < 0; }
    bool fixedArgs() const { return minArgs == maxArgs; }
    // BIFF8 caps variable argument lists at 30 (29 with a name for add-ins);
    // formula text of newer files allows 255.
    int textMaxArgs() const { return maxArgs >= 29 ? 255 : maxArgs; }
    char argClass(int index) const;
};

// By name, case-insensitive; a "_xlfn." prefix is ignored. Null when unknown.
const FunctionInfo* findFunction(const std::wstring& name);
// Built-in function by Ftab id; null when unknown.
const FunctionInfo* functionById(int id);
// Every row of both tables, built-in functions first.
const FunctionInfo* functionTable(size_t* count);

}  // namespace kit::formula
