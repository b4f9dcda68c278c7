/*
 * Builds host values of each type and reads them back. Each factory resets the storage to its type
 * and fills the matching field. Lists and rows are assembled in an EXTqlist, and the value then
 * takes that list's storage. Readings go through an EXTfldval wrapped around the stored data, so
 * conversions follow the host's rules. List accessors index rows and columns directly, counting
 * from 1.
 */
#include <stdexcept>

#include "TestHost.h"

namespace zxltest {

namespace {

// Each wide character maps to one code unit, with no encoding change.
std::u32string toU32(const std::wstring& s) {
    return std::u32string(s.begin(), s.end());
}
std::wstring toWide(const std::u32string& s) {
    return std::wstring(s.begin(), s.end());
}

// A read-only view for the host's readings of a value.
EXTfldval view(const fldvalData& data) {
    return EXTfldval(const_cast<fldvalData*>(&data));
}

// Columns are added first; then each row is inserted and filled cell by cell. With three columns,
// a row of two values leaves the third cell as inserted, and a fourth value is ignored.
EXTqlist makeList(const std::vector<Column>& cols, const std::vector<std::vector<Value>>& rows) {
    EXTqlist list;
    for (const Column& c : cols) list.addCol(c.type, c.subtype, 0, toU32(c.name));
    for (const auto& row : rows) {
        qlong r = list.insertRow();
        for (std::size_t c = 0; c < row.size() && c < cols.size(); ++c) {
            EXTfldval cell;
            list.getColValRef(r, qlong(c + 1), cell, qtrue);
            *cell.getFldVal() = row[c].data();
        }
    }
    return list;
}

}  // namespace

Value Value::text(const std::wstring& s) {
    Value v;
    v.mData.reset(fftCharacter);
    v.mData.text = toU32(s);
    return v;
}

Value Value::integer(qlong i) {
    Value v;
    v.mData.reset(fftInteger);
    v.mData.integer = i;
    return v;
}

Value Value::number(double d, qshort dp) {
    Value v;
    v.mData.reset(fftNumber);
    v.mData.num = d;
    v.mData.dp = dp;
    return v;
}

Value Value::boolean(bool b) {
    Value v;
    v.mData.reset(fftBoolean);
    v.mData.integer = b ? qbTrue : qbFalse;
    return v;
}

Value Value::constant(const std::wstring& name) {
    Value v;
    EXTfldval value(&v.mData);
    value.setReadOnly(false);
    std::u32string n = toU32(name);
    // Resolved by the host's constant table (see TestHost::constantValue).
    value.setConstant(n.data(), qlong(n.size()));
    return v;
}

Value Value::constant(const std::wstring& name, qlong value) {
    Value v;
    v.mData.reset(fftConstant);
    v.mData.text = toU32(name);
    v.mData.integer = value;
    return v;
}

Value Value::date(const datestamptype& d, qshort subtype) {
    Value v;
    v.mData.reset(fftDate, subtype);
    v.mData.date = d;
    return v;
}

// Only the date part is marked valid; the time fields keep their defaults.
Value Value::date(int year, int month, int day) {
    datestamptype d;
    d.year = static_cast<qshort>(year);
    d.month = static_cast<qbyte>(month);
    d.day = static_cast<qbyte>(day);
    d.mDateOk = 1;
    return date(d, dpDate);
}

// A negative hundredths means none: hun is stored as 0 with mHunOk 0, while date, time and seconds
// are all marked valid.
Value Value::dateTime(int year, int month, int day, int hour, int minute, int second, int hundredths) {
    datestamptype d;
    d.year = static_cast<qshort>(year);
    d.month = static_cast<qbyte>(month);
    d.day = static_cast<qbyte>(day);
    d.hour = static_cast<qbyte>(hour);
    d.minute = static_cast<qbyte>(minute);
    d.sec = static_cast<qbyte>(second);
    d.hun = static_cast<qbyte>(hundredths < 0 ? 0 : hundredths);
    d.mDateOk = d.mTimeOk = d.mSecOk = 1;
    d.mHunOk = hundredths >= 0 ? 1 : 0;
    return date(d, dpDateTime);
}

// A negative second stores 0 with mSecOk 0, and the date part stays unmarked.
Value Value::time(int hour, int minute, int second) {
    datestamptype d;
    d.hour = static_cast<qbyte>(hour);
    d.minute = static_cast<qbyte>(minute);
    d.sec = static_cast<qbyte>(second < 0 ? 0 : second);
    d.mTimeOk = 1;
    d.mSecOk = second >= 0 ? 1 : 0;
    return date(d, dpTime);
}

Value Value::binary(const std::vector<qbyte>& bytes) {
    Value v;
    v.mData.reset(fftBinary);
    v.mData.binary = bytes;
    return v;
}

Value Value::list(const std::vector<Column>& cols, const std::vector<std::vector<Value>>& rows) {
    Value v;
    EXTqlist list = makeList(cols, rows);
    v.mData.reset(fftList);
    // The value takes over the list storage built here.
    v.mData.list = list.data();
    return v;
}

Value Value::row(const std::vector<Column>& cols, const std::vector<Value>& cells) {
    Value v;
    // Built as a one-row list and then typed as a Row.
    EXTqlist list = makeList(cols, {cells});
    v.mData.reset(fftRow);
    v.mData.list = list.data();
    return v;
}

Value Value::object(const Instance& inst) {
    Value v;
    v.mData.reset(fftObject);
    // Only the pointer is stored; instanceOf recovers the class from the host's record.
    v.mData.inst = inst.ptr;
    return v;
}

Value Value::objref(const Instance& inst) {
    Value v;
    v.mData.reset(fftObjref);
    v.mData.inst = inst.ptr;
    return v;
}

bool Value::isEmpty() const {
    return view(mData).isEmpty();
}

std::wstring Value::asText() const {
    return toWide(view(mData).textForm());
}

std::string Value::asUtf8() const {
    std::u32string text = view(mData).textForm();
    // Four bytes per character bounds any UTF-8 encoding; the string is then cut to the bytes
    // written.
    std::string out(text.size() * 4, '\0');
    qlong n = CHRunicode::charToUtf8(text.data(), qlong(text.size()), reinterpret_cast<qbyte*>(&out[0]));
    out.resize(std::size_t(n));
    return out;
}

qlong Value::asInt() const {
    return view(mData).getLong();
}

double Value::asNumber() const {
    return view(mData).getNum();
}

bool Value::asBool() const {
    // Only qbTrue reads as true; anything else gives false.
    return view(mData).getBool() == qbTrue;
}

std::wstring Value::constantName() const {
    // A value that is not a Constant gives an empty name.
    return mData.type == fftConstant ? toWide(mData.text) : L"";
}

qlong Value::rowCount() const {
    // A value with no list storage reports 0 rows and 0 columns.
    return mData.list ? qlong(mData.list->rows.size()) : 0;
}

qlong Value::colCount() const {
    return mData.list ? qlong(mData.list->cols.size()) : 0;
}

std::wstring Value::colName(qlong col) const {
    // An out-of-range column gives an empty name here, and fftEmpty from colType, instead of
    // throwing.
    if (col < 1 || col > colCount()) return L"";
    return toWide(mData.list->cols[col - 1].name);
}

ffttype Value::colType(qlong col) const {
    if (col < 1 || col > colCount()) return fftEmpty;
    return mData.list->cols[col - 1].type;
}

Value Value::cell(qlong row, qlong col) const {
    // Both indices count from 1, and bad ones throw out_of_range. A row holding fewer cells than
    // the list has columns throws for the missing ones. The cell is returned as a copy.
    if (row < 1 || row > rowCount() || col < 1 || col > colCount()) {
        throw std::out_of_range("list cell outside the list");
    }
    const auto& cells = mData.list->rows[row - 1];
    if (std::size_t(col) > cells.size()) throw std::out_of_range("list cell outside the row");
    return Value(cells[col - 1]);
}

}  // namespace zxltest
