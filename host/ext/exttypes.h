// Scalar types, host type codes and descriptor flags shared by the host and
// every component. Host characters are 32-bit units holding code points.
#pragma once
#include <cstdint>

using qlong = std::int32_t;
using qshort = std::int16_t;
using qbyte = std::uint8_t;
using qbool = std::uint8_t;  // flag byte: 1 true, 0 false
using qreal = double;
using qchar = char32_t;
using qlong64 = std::int64_t;

const qbool qtrue = 1;
const qbool qfalse = 0;

// Host Boolean inside a value (EXTfldval::getBool / setBool).
const qshort qbTrue = 2;
const qshort qbFalse = 1;

// Host value type codes.
using ffttype = qlong;
const ffttype fftEmpty = 0;  // a value that holds nothing yet
const ffttype fftNone = 20;  // no declared type (method results only)
const ffttype fftCharacter = 21;
const ffttype fftBoolean = 22;
const ffttype fftDate = 23;
const ffttype fftNumber = 25;
const ffttype fftInteger = 26;
const ffttype fftBinary = 28;
const ffttype fftList = 29;
const ffttype fftConstant = 35;
const ffttype fftRow = 36;
const ffttype fftObject = 37;
const ffttype fftObjref = 38;

// Date subtypes: below 3 a date alone, 6 a time alone, every other one a date
// with a time.
const qshort dpDate1900 = 0;
const qshort dpDate = 1;
const qshort dpDate2000 = 2;
const qshort dpDateTimeMin = 3;
const qshort dpDateTime = 4;
const qshort dpDateTimeSec = 5;
const qshort dpTime = 6;
const qshort dpDateTimeFull = 7;

// Decimal-places code of a Number that keeps every digit.
const qshort dpFloat = 31;

// Parameter record flags.
const qlong EXTD_FLAG_PARAMOPT = 0x4000;      // the parameter may be omitted
const qlong EXTD_FLAG_PARAMALTER = 0x200000;  // the method writes the value back
// Property record flag: values are the constants of the record's range.
const qlong EXTD_FLAG_ENUM = 0x40000;
