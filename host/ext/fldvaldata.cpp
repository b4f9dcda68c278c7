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

// Field by field: values in list cells are reset once per cell written, and
// most hold no text, bytes or list to release.
void fldvalData::reset(ffttype newType, qshort newSubtype) {
    type = newType;
    subtype = newSubtype;
    // Storage beyond the string's own inline room is given back.
    if (text.capacity() > std::u32string().capacity())
        std::u32string().swap(text);
    else
        text.clear();
    num = 0;
    dp = 0;
    integer = 0;
    date = datestamptype();
    if (binary.capacity() > 0) std::vector<qbyte>().swap(binary);
    inst = nullptr;
    // Released last, as the function returns: a list may hold the very
    // value being reset.
    std::shared_ptr<listData> released = std::move(list);
}
