// Parameter access and conversions between host values and native values.
// Nothing here reports an error: fetchers answer false and leave their output
// untouched, conversions answer a plain value or an empty text.
#pragma once
#include <string>
#include <utility>

#include "ThreadData.h"
#include "extcomp.h"

namespace ZuvanTools {

// ---- the call ---------------------------------------------------------------------------
// Member id of the call: low 16 bits of the first record's first 32 bits;
// 0 when the call information or the record is missing.
qshort getMethodId(tThreadData* td);
bool hasMemberRecord(tThreadData* td);
qshort getParamCount(tThreadData* td);
// Adds v as the call's result.
void addResult(tThreadData* td, EXTfldval& v);
// Adds v as the call's result, handing its storage over (a list result is not
// copied once more); v is left empty.
void addResult(tThreadData* td, EXTfldval&& v);
// The call's result from a native value; a null text adds the empty text.
void addEmptyResult(tThreadData* td);
void addBoolResult(tThreadData* td, bool value);
void addIntResult(tThreadData* td, qlong value);
void addNumberResult(tThreadData* td, double value);
void addTextResult(tThreadData* td, const wchar_t* text);
// Child-instance request: a new host instance of the class, whose
// construction message the component has served by the time this returns
// (the call's class id is set for the request and restored at once). Null
// when the host made none.
objinst* newChildInstance(tThreadData* td, qlong classId);

// ---- parameter fetchers (n = 1 is the first parameter) ---------------------------------------
// v becomes a writable view of parameter n's value in the call information.
bool getParamVar(tThreadData* td, qshort n, EXTfldval& v);
bool getParamVar(EXTCompInfo* eci, qshort n, EXTfldval& v);
bool getParamList(tThreadData* td, qshort n, EXTqlist& list, qbool allowRow);
bool isList(const EXTfldval& v, qbool allowRow);
// A Boolean, Integer or Constant of exactly 1 or 0.
bool getParamBool(tThreadData* td, qshort n, qbool& out);
// getParamLong within 0 to 255.
bool getParamShort(tThreadData* td, qshort n, qshort& out);
// Boolean, Number, Integer, Constant; a Character holding a signed integer.
bool getParamLong(tThreadData* td, qshort n, qlong& out);

// ---- values ----------------------------------------------------------------------------
std::pair<ffttype, qshort> getType(const EXTfldval& v);
qbool getQBoolFromBool(bool b);
bool getBoolFromQBool(qbool b);
bool getBoolFromEXTFldVal(const EXTfldval& v);
void getEXTFldValFromBool(EXTfldval& v, bool b);
qlong getIntFromEXTFldVal(const EXTfldval& v);
void getEXTFldValFromInt(EXTfldval& v, qlong i);
qlong64 getLongFromEXTFldVal(const EXTfldval& v);
void getEXTFldValFromLong(EXTfldval& v, qlong64 i);
double getDoubleFromEXTFldVal(const EXTfldval& v);
void getEXTFldValFromDouble(EXTfldval& v, double d);

// ---- texts -----------------------------------------------------------------------------
std::wstring getWStringFromEXTFldVal(const EXTfldval& v);
// The same text into out, reusing its storage: for callers converting many
// values in a row.
void getWStringFromEXTFldVal(const EXTfldval& v, std::wstring& out);
// Kit calls take texts as C strings: a NUL character would end one early, so
// such a text is refused whole rather than passed on cut short.
bool fitsCString(const std::wstring& text);
// The value's text into out; false when it does not fit a C string.
bool getKitTextFromEXTFldVal(const EXTfldval& v, std::wstring& out);
void getEXTFldValFromWString(EXTfldval& v, std::wstring s);
// A new array (release with delete[]) of exactly count characters.
qchar* getQCharFromWString(std::wstring s, qlong& count);
void getEXTFldValFromWChar(EXTfldval& v, const wchar_t* s);
std::string getStringFromEXTFldVal(const EXTfldval& v);
void getEXTFldValFromString(EXTfldval& v, std::string s);
qchar* getQCharFromString(std::string s, qlong& count);
void getEXTFldValFromChar(EXTfldval& v, const char* s);
// Empty for an empty text or one longer than the capacity (nothing is cut).
str15 initStr15(const char* s);
str31 initStr31(const char* s);
str80 initStr80(const char* s);
str255 initStr255(const char* s);

// ---- paths and dates -------------------------------------------------------------------------
// A text not starting with "/" is converted from colon-separated form in
// place; false (value unchanged) when the host cannot convert it.
bool ensurePosixPath(EXTfldval& v);
std::string getISO8601DateStringFromEXTFldVal(const EXTfldval& v);

// ---- constants by name ---------------------------------------------------------------------------
const qlong kConstantPrefixResId = 23000;
// v becomes the Constant named by the prefix text and the name in resId.
void getEXTFldValFromConstant(EXTfldval& v, qlong resId, qlong prefixResId);
// The host value number v stands for within the resources first..last:
// Integer and Constant values unchanged, anything else by its text through
// the constant-name cache; -1 when no constant bears that name.
qlong getIntFromEXTFldVal(const EXTfldval& v, qlong first, qlong last);
// The name and the value text of a constant resource text.
std::u32string constantNameOf(const std::u32string& text);
bool constantValueTextOf(const std::u32string& text, std::u32string& value);

}  // namespace ZuvanTools

#include "ObjectLookup.h"
