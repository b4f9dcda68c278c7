/*
 * Implements the host value's reading and writing. Every reader switches on the stored type and
 * converts, and every setter checks writable() before calling reset on the data and filling it.
 * The helpers below turn numbers and dates into text and parse text into numbers; getLong, getNum
 * and textForm share them. Owning instances allocate their data and free it on destruction, while
 * views point at data held elsewhere and start read-only.
 */
#include "extfldval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "chrconv.h"
#include "ecooperations.h"
#include "extqlist.h"

namespace {

// Widens each byte as an unsigned value, so bytes above 0x7F become code points 0x80 to 0xFF
// rather than negative ones.
std::u32string fromAscii(const char* s) {
    std::u32string out;
    for (; *s; ++s) out.push_back(static_cast<qchar>(static_cast<unsigned char>(*s)));
    return out;
}

// Non-finite values give empty text. A dp of 0 to 14 prints that many fixed decimals, so 2.5 with
// dp 2 gives "2.50". Any other dp, dpFloat (31) included, prints up to 15 significant digits, so
// 0.1 gives "0.1".
std::u32string numberText(qreal value, qshort dp) {
    char buf[64];
    if (!std::isfinite(value)) return std::u32string();
    if (dp >= 0 && dp <= 14) {
        std::snprintf(buf, sizeof buf, "%.*f", int(dp), value);
    } else {
        std::snprintf(buf, sizeof buf, "%.15g", value);
    }
    return fromAscii(buf);
}

std::u32string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return fromAscii(buf);
}

// The date part is left out for dpTime or an unknown date. The time part needs a subtype of 3 or
// more and a known time, so dpTime (6) qualifies. Seconds follow only when known, and a year of 7
// prints as "0007".
std::u32string dateText(const datestamptype& d, qshort subtype) {
    std::u32string out;
    bool withDate = subtype != dpTime && d.mDateOk;
    bool withTime = subtype >= dpDateTimeMin && d.mTimeOk;
    if (withDate) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-", int(d.year));
        out = fromAscii(buf) + twoDigits(d.month) + U"-" + twoDigits(d.day);
    }
    if (withTime) {
        // The blank separates the two parts only when a date part was written.
        if (!out.empty()) out += U" ";
        out += twoDigits(d.hour) + U":" + twoDigits(d.minute);
        if (d.mSecOk) out += U":" + twoDigits(d.sec);
    }
    return out;
}

// Text as a number: the leading decimal number of the text, blanks allowed
// around it; 0 and false when there is none.
bool parseNumber(const std::u32string& text, qreal& out) {
    // Any character above 0x7F fails the whole text, even one after the number.
    std::string ascii;
    for (qchar c : text) {
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    const char* start = ascii.c_str();
    char* end = nullptr;
    double v = std::strtod(start, &end);
    // strtod skips leading whitespace itself, so end == start means there is no number at all.
    if (end == start) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing text other than spaces or tabs fails, so "12abc" fails and "12 " gives 12. Infinity
    // and NaN fail too. out is untouched on failure, so callers preset it to 0.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// NaN gives 0. std::round sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Results
// outside 32 bits clamp to the range's ends, so 3e9 gives 2147483647.
qlong roundToLong(qreal v) {
    if (std::isnan(v)) return 0;
    v = std::round(v);
    if (v >= double(std::numeric_limits<qlong>::max())) return std::numeric_limits<qlong>::max();
    if (v <= double(std::numeric_limits<qlong>::min())) return std::numeric_limits<qlong>::min();
    return static_cast<qlong>(v);
}

}  // namespace

EXTfldval::EXTfldval() : mData(new fldvalData), mOwns(true), mReadOnly(false) {}

// Views start read-only; setReadOnly(false) lets the setters write straight into ref.
EXTfldval::EXTfldval(fldvalData* ref) : mData(ref), mOwns(false), mReadOnly(true) {}

// The data is copied deeply, and fldvalData's copy duplicates any list, so the copy shares no rows
// with the other value.
EXTfldval::EXTfldval(const EXTfldval& other)
    : mData(new fldvalData(*other.mData)), mOwns(true), mReadOnly(false) {}

// Copies the value, not ownership. A view stays a view and, when writable, writes into the data it
// points at. A read-only target keeps its value without any signal.
EXTfldval& EXTfldval::operator=(const EXTfldval& other) {
    if (this != &other && writable()) *mData = *other.mData;
    return *this;
}

// A view leaves its data to whoever holds it.
EXTfldval::~EXTfldval() {
    if (mOwns) delete mData;
}

ffttype EXTfldval::getType(qshort* subtype) const {
    if (subtype) *subtype = mData->subtype;
    return mData->type;
}

void EXTfldval::getType(ffttype& type, qshort& subtype) const {
    type = mData->type;
    subtype = mData->subtype;
}

// A List or Row with no list or no rows is empty even when it has columns. Numbers, Booleans and
// dates are never empty, even when zero.
bool EXTfldval::isEmpty() const {
    switch (mData->type) {
        case fftEmpty:
            return true;
        case fftCharacter:
            return mData->text.empty();
        case fftBinary:
            return mData->binary.empty();
        case fftList:
        case fftRow:
            return !mData->list || mData->list->rows.empty();
        case fftObject:
        case fftObjref:
            return mData->inst == nullptr;
        default:
            return false;
    }
}

void EXTfldval::setEmpty(ffttype type, qshort subtype) {
    if (writable()) mData->reset(type, subtype);
}

// A Boolean reads 1 only for qbTrue (2), so a stored qbFalse (1) reads 0. Text goes through
// parseNumber, so " 42.6 " reads 43 and "4x" reads 0.
qlong EXTfldval::getLong() const {
    switch (mData->type) {
        case fftBoolean:
            return mData->integer == qbTrue ? 1 : 0;
        case fftInteger:
        case fftConstant:
            return mData->integer;
        case fftNumber:
            return roundToLong(mData->num);
        case fftCharacter: {
            qreal v = 0;
            return parseNumber(mData->text, v) ? roundToLong(v) : 0;
        }
        default:
            return 0;
    }
}

void EXTfldval::setLong(qlong value) {
    if (!writable()) return;
    mData->reset(fftInteger);
    mData->integer = value;
}

// Decimal places are reported for Numbers only; every other type reports 0. Integer-like types
// read through getLong, so a true Boolean gives 1.0.
qreal EXTfldval::getNum(qshort* dp) const {
    if (dp) *dp = mData->type == fftNumber ? mData->dp : 0;
    switch (mData->type) {
        case fftNumber:
            return mData->num;
        case fftBoolean:
        case fftInteger:
        case fftConstant:
            return getLong();
        case fftCharacter: {
            qreal v = 0;
            return parseNumber(mData->text, v) ? v : 0;
        }
        default:
            return 0;
    }
}

void EXTfldval::getNum(qreal& value, qshort& dp) const {
    value = getNum(&dp);
}

void EXTfldval::setNum(qreal value, qshort dp) {
    if (!writable()) return;
    mData->reset(fftNumber);
    mData->num = value;
    mData->dp = dp;
}

// Numbers test the real value itself, so 0.4 is true even though getLong would round it to 0. The
// text "0.4" goes through getLong, rounds to 0 and is false.
qshort EXTfldval::getBool() const {
    if (mData->type == fftBoolean) return mData->integer == qbTrue ? qbTrue : qbFalse;
    if (mData->type == fftNumber) return mData->num != 0 ? qbTrue : qbFalse;
    return getLong() != 0 ? qbTrue : qbFalse;
}

// Only qbFalse (1) and 0 store false, so -5 and 2 both store qbTrue.
void EXTfldval::setBool(qshort value) {
    if (!writable()) return;
    mData->reset(fftBoolean);
    mData->integer = (value == qbFalse || value == 0) ? qbFalse : qbTrue;
}

// A Constant answers its name. A Boolean holding neither 2 nor 1 gives empty text.
std::u32string EXTfldval::textForm() const {
    switch (mData->type) {
        case fftCharacter:
        case fftConstant:
            return mData->text;
        case fftInteger:
            return fromAscii(std::to_string(mData->integer).c_str());
        case fftNumber:
            return numberText(mData->num, mData->dp);
        case fftBoolean:
            return mData->integer == qbTrue ? U"YES" : mData->integer == qbFalse ? U"NO" : U"";
        case fftDate:
            return dateText(mData->date, mData->subtype);
        default:
            return std::u32string();
    }
}

// retLen is zeroed first, so an early return reports 0. The text is cut with no terminator
// written: maxLen 3 on "HELLO" copies "HEL" and sets retLen to 3.
void EXTfldval::getChar(qlong maxLen, qchar* buffer, qlong& retLen, qbool) const {
    retLen = 0;
    if (!buffer || maxLen <= 0) return;
    std::u32string text = textForm();
    retLen = std::min<qlong>(maxLen, qlong(text.size()));
    std::copy(text.begin(), text.begin() + retLen, buffer);
}

void EXTfldval::getChar(strxxx& out) const {
    std::u32string text = textForm();
    out.set(text.data(), qlong(text.size()));
}

// The copy is taken before reset clears the text, so a pointer into this value's own text is still
// valid while it is read. A null text or a length of 0 or less stores empty text.
void EXTfldval::setChar(const qchar* text, qlong len) {
    if (!writable()) return;
    std::u32string copy = text && len > 0 ? std::u32string(text, text + len) : std::u32string();
    mData->reset(fftCharacter);
    mData->text = std::move(copy);
}

void EXTfldval::setChar(std::u32string&& text) {
    if (!writable()) return;
    mData->reset(fftCharacter);
    mData->text = std::move(text);
}

// For a Constant the pointer is to its name, not its value.
const std::u32string* EXTfldval::charText() const {
    return mData->type == fftCharacter || mData->type == fftConstant ? &mData->text : nullptr;
}

void EXTfldval::setChar(const strxxx& text, qbool) {
    setChar(text.chars(), text.length());
}

void EXTfldval::setConstant(const strxxx& name) {
    setConstant(name.chars(), name.length());
}

// The name is copied before reset, as in setChar. The value comes from the service table returned
// by ECOservices(). With no table or no lookup function it stays 0.
void EXTfldval::setConstant(const qchar* name, qlong len) {
    if (!writable()) return;
    std::u32string copy = name && len > 0 ? std::u32string(name, name + len) : std::u32string();
    qlong value = 0;
    ECOhostServices* services = ECOservices();
    if (services && services->constantValue &&
        !services->constantValue(copy.data(), qlong(copy.size()), &value)) {
        // Resets value in case the lookup wrote to it before answering false.
        value = 0;
    }
    mData->reset(fftConstant);
    mData->text = std::move(copy);
    mData->integer = value;
}

// For non-Binary types the whole text is built each call just to measure it.
qlong EXTfldval::getBinLen() const {
    if (mData->type == fftBinary) return qlong(mData->binary.size());
    return qlong(textForm().size());
}

// Only a Binary value copies anything. Any other type reports a retLen of 0, even though getBinLen
// gave its text length.
void EXTfldval::getBinary(qlong bufLen, qbyte* buffer, qlong& retLen) const {
    retLen = 0;
    if (mData->type != fftBinary || !buffer || bufLen <= 0) return;
    retLen = std::min<qlong>(bufLen, qlong(mData->binary.size()));
    std::copy(mData->binary.begin(), mData->binary.begin() + retLen, buffer);
}

// The value becomes fftBinary with the given subtype. The bytes are copied before reset, as with
// text.
void EXTfldval::setBinary(ffttype, const qbyte* data, qlong len, qshort subtype) {
    if (!writable()) return;
    std::vector<qbyte> copy = data && len > 0 ? std::vector<qbyte>(data, data + len) : std::vector<qbyte>();
    mData->reset(fftBinary, subtype);
    mData->binary = std::move(copy);
}

// out starts as a default datestamptype, so a value that is not a Date gives no known part.
// Subtypes below 3 clear the time fields and their flags, dpTime clears the date, and 3, 4, 5 and
// 7 keep both.
void EXTfldval::getDate(datestamptype& out, qshort subtype) const {
    out = datestamptype();
    if (mData->type != fftDate) return;
    out = mData->date;
    if (subtype < dpDateTimeMin) {
        out.hour = out.minute = out.sec = out.hun = 0;
        out.mTimeOk = out.mSecOk = out.mHunOk = 0;
    } else if (subtype == dpTime) {
        out.year = 0;
        out.month = out.day = 0;
        out.mDateOk = 0;
    }
}

// The date is stored as given; its own known-flags decide which parts textForm prints.
void EXTfldval::setDate(const datestamptype& date, qshort subtype) {
    if (!writable()) return;
    mData->reset(fftDate, subtype);
    mData->date = date;
}

// The list object shares this value's listData, so rows and columns added through it appear here.
// A List whose list is null gets a fresh list that is not shared.
void EXTfldval::getList(EXTqlist& list, qbool) const {
    if ((mData->type == fftList || mData->type == fftRow) && mData->list) {
        list = EXTqlist(mData->list);
    } else {
        list = EXTqlist();
    }
}

// The shared pointer is taken before reset releases the old list. This keeps a list that is this
// value's own alive when it is set again. A null list gives a new empty one.
void EXTfldval::setList(EXTqlist* list, qbool, qbool isRow) {
    if (!writable()) return;
    std::shared_ptr<listData> data = list ? list->data() : std::make_shared<listData>();
    mData->reset(isRow ? fftRow : fftList);
    mData->list = data;
}

// Only the pointer is stored; nothing here takes ownership of the instance.
void EXTfldval::setObjInst(objinst* inst, qbool) {
    if (!writable()) return;
    mData->reset(fftObject);
    mData->inst = inst;
}

objinst* EXTfldval::getObjInst(qbool) const {
    return mData->type == fftObject || mData->type == fftObjref ? mData->inst : nullptr;
}

void EXTfldval::setObjRef(objinst* inst) {
    if (!writable()) return;
    mData->reset(fftObjref);
    mData->inst = inst;
}

// Accepts both Object and Objref values, as getObjInst does.
objinst* EXTfldval::getObjRef() const {
    return getObjInst();
}
