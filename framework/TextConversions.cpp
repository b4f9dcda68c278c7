// Texts between host characters, UTF-32 wide strings and UTF-8.
#include <cstring>
#include <memory>

#include "ZuvanTools.h"

static_assert(sizeof(wchar_t) == 4, "wide strings hold 32-bit characters");

namespace ZuvanTools {

namespace {

// The value's whole text in a buffer of getBinLen() + 1 characters.
std::unique_ptr<qchar[]> fetchText(const EXTfldval& v, qlong& count) {
    qlong size = v.getBinLen() + 1;
    std::unique_ptr<qchar[]> buffer(new qchar[size]);
    v.getChar(size, buffer.get(), count, qfalse);
    return buffer;
}

template <int N, class S>
S initStr(const char* s) {
    S out;
    if (!s) return out;
    std::size_t len = std::strlen(s);
    if (len >= 1 && len <= std::size_t(N)) out.setUtf8(s, qlong(len));
    return out;
}

}  // namespace

std::wstring getWStringFromEXTFldVal(const EXTfldval& v) {
    qlong count = 0;
    std::unique_ptr<qchar[]> buffer = fetchText(v, count);
    CHRconvToUtf32FromChar conv(buffer.get(), count, qfalse, qfalse);
    const std::uint32_t* data = conv.dataPtr();
    return std::wstring(reinterpret_cast<const wchar_t*>(data), std::size_t(conv.len()));
}

qchar* getQCharFromWString(std::wstring s, qlong& count) {
    CHRconvFromUtf32ToChar conv(reinterpret_cast<const std::uint32_t*>(s.data()), qlong(s.size()), qfalse);
    count = conv.len();
    qchar* out = new qchar[count > 0 ? count : 1];
    if (count > 0) std::memcpy(out, conv.dataPtr(), std::size_t(count) * sizeof(qchar));
    return out;
}

void getEXTFldValFromWString(EXTfldval& v, std::wstring s) {
    qlong count = 0;
    std::unique_ptr<qchar[]> chars(getQCharFromWString(std::move(s), count));
    v.setChar(chars.get(), count);
}

void getEXTFldValFromWChar(EXTfldval& v, const wchar_t* s) {
    getEXTFldValFromWString(v, s ? std::wstring(s) : std::wstring());
}

std::string getStringFromEXTFldVal(const EXTfldval& v) {
    qlong count = 0;
    std::unique_ptr<qchar[]> buffer = fetchText(v, count);
    qbyte* bytes = reinterpret_cast<qbyte*>(buffer.get());
    qlong byteCount = CHRunicode::charToUtf8(buffer.get(), count, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), std::size_t(byteCount));
}

qchar* getQCharFromString(std::string s, qlong& count) {
    qlong bytes = qlong(s.size());
    qchar* out = new qchar[bytes > 0 ? bytes : 1];
    count = CHRunicode::utf8ToChar(reinterpret_cast<const qbyte*>(s.data()), bytes, out, qfalse);
    return out;
}

void getEXTFldValFromString(EXTfldval& v, std::string s) {
    qlong count = 0;
    std::unique_ptr<qchar[]> chars(getQCharFromString(std::move(s), count));
    v.setChar(chars.get(), count);
}

void getEXTFldValFromChar(EXTfldval& v, const char* s) {
    getEXTFldValFromString(v, s ? std::string(s) : std::string());
}

str15 initStr15(const char* s) {
    return initStr<15, str15>(s);
}
str31 initStr31(const char* s) {
    return initStr<31, str31>(s);
}
str80 initStr80(const char* s) {
    return initStr<80, str80>(s);
}
str255 initStr255(const char* s) {
    return initStr<255, str255>(s);
}

}  // namespace ZuvanTools
