// EXTfldval: the host's typed value. It either owns its value or is a view of
// a value held elsewhere (a parameter record, a list cell). While its
// read-only mark is set, every setter does nothing. Every reading answers for
// a value of any type: the host converts.
#pragma once
#include <string>

#include "datestamptype.h"
#include "exttypes.h"
#include "fldvaldata.h"
#include "objinst.h"
#include "strxxx.h"

class EXTqlist;

class EXTfldval {
public:
    // Owns a fresh empty value; writable.
    EXTfldval();
    // A read-only view of a value held elsewhere.
    explicit EXTfldval(fldvalData* ref);
    // An owning, writable copy of the other's value.
    EXTfldval(const EXTfldval& other);
    // Copies the other's value into this one (unless read-only).
    EXTfldval& operator=(const EXTfldval& other);
    ~EXTfldval();

    // Becomes a read-only view of ref, releasing an owned value first.
    // Inline: list transfer repoints one value at every cell of a list.
    void setFldVal(fldvalData* ref) {
        if (mOwns) delete mData;
        mData = ref;
        mOwns = false;
        mReadOnly = true;
    }
    fldvalData* getFldVal() const { return mData; }
    bool isOwner() const { return mOwns; }
    void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool isReadOnly() const { return mReadOnly; }

    // ---- type ------------------------------------------------------------------
    ffttype getType(qshort* subtype = nullptr) const;
    void getType(ffttype& type, qshort& subtype) const;
    bool isEmpty() const;
    void setEmpty(ffttype type = fftEmpty, qshort subtype = 0);

    // ---- numbers ---------------------------------------------------------------
    // Integer reading: Boolean true 1, false 0; Number rounded to the nearest
    // integer (clamped to 32 bits); Character parsed as a number; Constant its
    // value; anything else 0.
    qlong getLong() const;
    void setLong(qlong value);
    qreal getNum(qshort* dp = nullptr) const;
    void getNum(qreal& value, qshort& dp) const;
    void setNum(qreal value, qshort dp = dpFloat);

    // ---- booleans --------------------------------------------------------------
    // 2 true, 1 false; other types: their integer reading, non-zero true.
    qshort getBool() const;
    // 2 (or any value other than 1 and 0) true, 1 or 0 false.
    void setBool(qshort value);

    // ---- text --------------------------------------------------------------------
    // The value's text: Character and Constant their text; numbers in decimal;
    // Boolean "YES"/"NO"; Date as "YYYY-MM-DD hh:mm:ss" by its subtype; others
    // empty.
    std::u32string textForm() const;
    // Copies at most maxLen characters of the text; retLen gets their count.
    void getChar(qlong maxLen, qchar* buffer, qlong& retLen, qbool unused = qfalse) const;
    // The text cut to the string's capacity.
    void getChar(strxxx& out) const;
    void setChar(const qchar* text, qlong len);
    void setChar(const strxxx& text, qbool unused = qfalse);
    void setChar(const std::u32string& text) { setChar(text.data(), qlong(text.size())); }
    // Takes the text over without copying it.
    void setChar(std::u32string&& text);
    // The text of a Character or Constant value where it is held, without a
    // copy; null for other types. Valid until the value next changes.
    const std::u32string* charText() const;
    // A Constant named by the text; its value is the one the host read for
    // that name from the component's constants (0 for a name it does not know).
    void setConstant(const strxxx& name);
    void setConstant(const qchar* name, qlong len);

    // ---- binary ------------------------------------------------------------------
    // Binary: its byte count. Any other type: the length of its text (so
    // getBinLen() + 1 characters always hold the whole text).
    qlong getBinLen() const;
    // Copies at most bufLen bytes of a Binary value; other types copy nothing.
    void getBinary(qlong bufLen, qbyte* buffer, qlong& retLen) const;
    void setBinary(ffttype type, const qbyte* data, qlong len, qshort subtype = 0);

    // ---- dates -------------------------------------------------------------------
    // The date in the given subtype: a date subtype drops the time, the time
    // subtype drops the date. A value that is not a Date gives no known part.
    void getDate(datestamptype& out, qshort subtype) const;
    void setDate(const datestamptype& date, qshort subtype);

    // ---- lists -------------------------------------------------------------------
    // The list object shares the value's list (rows written through it land in
    // the value). A value that is no List or Row gives a new empty list.
    void getList(EXTqlist& list, qbool unused = qfalse) const;
    // The value becomes a List (or Row) sharing the list object's rows.
    void setList(EXTqlist* list, qbool unused = qtrue, qbool isRow = qfalse);

    // ---- objects -----------------------------------------------------------------
    void setObjInst(objinst* inst, qbool unused = qtrue);
    objinst* getObjInst(qbool unused = qfalse) const;
    void setObjRef(objinst* inst);
    objinst* getObjRef() const;

private:
    bool writable() const { return !mReadOnly && mData != nullptr; }

    fldvalData* mData;
    bool mOwns;
    bool mReadOnly;
};
