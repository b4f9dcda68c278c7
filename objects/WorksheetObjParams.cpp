/*
 * Readers turn the worksheet methods' positional parameters into kit values: rows and columns
 * shifted from 1-based to 0-based, sizes, flags, format objects and names. Each refusal builds its
 * detail text from the parameter's position through ordinal and its name, stores it in
 * td->errorDetail and answers false. The run and area readers chain single readers with &&, so
 * reading stops at the first refusal and that refusal's text is the one kept.
 */
#include "WorksheetObjParams.h"

#include <climits>

#include "FileObj.h"
#include "FormatObj.h"
#include "ZuvanTools.h"

namespace WorksheetParams {

using ZuvanTools::tThreadData;

namespace {

// Positions 1 to 6 capitalised, for text that opens with the position.
const char* const kOrdinals[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
const char* const kOrdinalsLower[] = {"first", "second", "third", "fourth", "fifth", "sixth"};

// Any position outside 1 to 6 reads as "Next" or "next": n = 7 gives "Seventh" nowhere, only
// "Next".
const char* ordinal(qshort n, bool capital) {
    if (n < 1 || n > 6) return capital ? "Next" : "next";
    return capital ? kOrdinals[n - 1] : kOrdinalsLower[n - 1];
}

}  // namespace

// For n = 2 and "col" this gives "Second parameter, col, is required."
std::string requiredText(qshort n, const char* name) {
    return std::string(ordinal(n, true)) + " parameter, " + name + ", is required.";
}

// Lower-case ordinal because it follows "Unknown": n = 2, Unnamed gives "Unknown second parameter.
// Acceptable types are Integer and Character."
std::string unknownColumnText(qshort n, const char* name, ColumnText text) {
    std::string detail = std::string("Unknown ") + ordinal(n, false) + " parameter";
    if (text == ColumnText::Named) detail += std::string(", ") + name;
    return detail + ".  Acceptable types are Integer and Character.";
}

// Subtracts one and narrows to int: script 1 gives 0 and script 0 gives -1. INT_MIN is checked
// first because subtracting from it would leave the int range.
int kitIndex(qlong scriptNumber) {
    return scriptNumber == INT_MIN ? INT_MIN : static_cast<int>(scriptNumber - 1);
}

bool readRow(tThreadData* td, qshort n, const char* name, int& kitRow) {
    qlong value = 0;
    // Any value getParamLong cannot read, present or not, gets the required text.
    if (!ZuvanTools::getParamLong(td, n, value)) {
        td->errorDetail = requiredText(n, name);
        return false;
    }
    kitRow = kitIndex(value);
    return true;
}

bool readColumn(tThreadData* td, qshort n, const char* name, int& kitCol, ColumnText text) {
    EXTfldval v;
    if (!ZuvanTools::getParamVar(td, n, v)) {
        td->errorDetail = requiredText(n, name);
        return false;
    }
    qlong col = NVObjWorkbook::getColNumber(v);
    // getColNumber's answer below 1 means the value is not a column; the unknown-column text then
    // names the parameter unless the caller asked for Unnamed.
    if (col < 1) {
        td->errorDetail = unknownColumnText(n, name, text);
        return false;
    }
    // Script column 1 becomes kit column 0.
    kitCol = static_cast<int>(col - 1);
    return true;
}

bool readSize(tThreadData* td, qshort n, const char* name, double& size) {
    EXTfldval v;
    if (!ZuvanTools::getParamVar(td, n, v)) {
        td->errorDetail = requiredText(n, name);
        return false;
    }
    // Any present value is taken as whatever number the host makes of it; only an absent parameter
    // is refused.
    size = ZuvanTools::getDoubleFromEXTFldVal(v);
    return true;
}

bool readFlag(tThreadData* td, qshort n, bool defaultValue) {
    qbool flag = 0;
    // An absent or unreadable flag falls back to defaultValue instead of refusing.
    if (!ZuvanTools::getParamBool(td, n, flag)) return defaultValue;
    return ZuvanTools::getBoolFromQBool(flag);
}

bool readFormat(tThreadData* td, qshort n, libxl::IFormatT<wchar_t>*& format) {
    format = nullptr;
    EXTfldval v;
    // An absent format is not an error: the caller gets null and true.
    if (!ZuvanTools::getParamVar(td, n, v)) return true;
    NVObjFormat* object = ZuvanTools::getObjForEXTfldval<NVObjFormat>(td, v);
    if (!object) {
        td->errorDetail = std::string(ordinal(n, true)) + " parameter, format, is unrecognized.";
        return false;
    }
    // The kit refuses a format that is not of the sheet's book.
    format = object->getFormat();
    return true;
}

bool readName(tThreadData* td, qshort n, std::wstring& name) {
    EXTfldval v;
    if (!ZuvanTools::getParamVar(td, n, v)) {
        td->errorDetail = requiredText(n, "name");
        return false;
    }
    name = ZuvanTools::getWStringFromEXTFldVal(v);
    // An empty name is refused even though the parameter was present.
    if (name.empty()) {
        td->errorDetail = "Invalid First parameter. Name cannot be blank.";
        return false;
    }
    return true;
}

bool readRowRun(tThreadData* td, qshort n, int& first, int& last) {
    // rowLast is only read when rowFirst succeeded, so the first refusal's text survives.
    return readRow(td, n, "rowFirst", first) && readRow(td, qshort(n + 1), "rowLast", last);
}

bool readColumnRun(tThreadData* td, qshort n, int& first, int& last, const char* firstName,
                   const char* lastName) {
    return readColumn(td, n, firstName, first) && readColumn(td, qshort(n + 1), lastName, last);
}

// Uses parameters n to n + 3: with n = 2, as $setNamedRange calls it, rows are parameters 2 and 3
// and columns 4 and 5.
bool readArea(tThreadData* td, qshort n, Area& area) {
    return readRowRun(td, n, area.rowFirst, area.rowLast) &&
           readColumnRun(td, qshort(n + 2), area.colFirst, area.colLast);
}

}  // namespace WorksheetParams
