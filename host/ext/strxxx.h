// The host's fixed-capacity strings: a capacity of 1 to 255 characters, a
// length and the characters. Copies are plain value copies.
#pragma once
#include <cstddef>

#include "exttypes.h"

class strxxx {
public:
    static constexpr qshort kMaxCapacity = 255;

    explicit strxxx(qshort capacity = kMaxCapacity);

    qshort capacity() const { return mCapacity; }
    qshort length() const { return mLength; }
    bool empty() const { return mLength == 0; }
    const qchar* chars() const { return mChars; }
    qchar operator[](qshort i) const { return mChars[i]; }

    // Text cut to the capacity.
    void set(const qchar* text, qlong len);
    void setUtf8(const char* text, qlong byteLen);
    void append(const strxxx& other);
    void append(const qchar* text, qlong len);
    void clear() { mLength = 0; }

private:
    qshort mCapacity;
    qshort mLength = 0;
    qchar mChars[kMaxCapacity + 1] = {};
};

class str15 : public strxxx {
public:
    str15() : strxxx(15) {}
};
class str31 : public strxxx {
public:
    str31() : strxxx(31) {}
};
class str80 : public strxxx {
public:
    str80() : strxxx(80) {}
};
class str255 : public strxxx {
public:
    str255() : strxxx(255) {}
};
