#include "fldvaldata.h"

fldvalData::fldvalData(const fldvalData& other)
    : type(other.type),
      subtype(other.subtype),
      text(other.text),
      num(other.num),
      dp(other.dp),
      integer(other.integer),
      date(other.date),
      binary(other.binary),
      list(other.list ? std::make_shared<listData>(*other.list) : nullptr),
      inst(other.inst) {}

fldvalData& fldvalData::operator=(const fldvalData& other) {
    if (this != &other) {
        fldvalData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void fldvalData::reset(ffttype newType, qshort newSubtype) {
    *this = fldvalData();
    type = newType;
    subtype = newSubtype;
}
