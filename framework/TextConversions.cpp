// Texts between host characters, UTF-32 wide strings and UTF-8.
#include <algorithm>
#include <cstring>
#include <cwchar>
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

// Host characters that are no code point (a lone surrogate, a value above
// U+10FFFF) become U+FFFD, as in the UTF-8 direction, so that no file the
// kit writes carries them. Resize and transform: assigning a range of another
// character type would build a temporary string first.
template <class Char>
void toWide(const Char* first, const Char* last, std::wstring& out) {
    out.resize(std::size_t(last - first));
    std::transform(first, last, out.begin(), [](Char c) {
        return static_cast<wchar_t>(CHRunicode::codePointOrReplacement(static_cast<std::uint32_t>(c)));
    });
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
    std::wstring out;
    getWStringFromEXTFldVal(v, out);
    return out;
}

bool fitsCString(const std::wstring& text) {
    return text.find(L'\0') == std::wstring::npos;
}

bool getKitTextFromEXTFldVal(const EXTfldval& v, std::wstring& out) {
    getWStringFromEXTFldVal(v, out);
    return fitsCString(out);
}

void getWStringFromEXTFldVal(const EXTfldval& v, std::wstring& out) {
    // Host characters and wide characters are both 32-bit: a text the value
    // holds is taken as it is, one copy into out.
    if (const std::u32string* text = v.charText()) {
        toWide(text->data(), text->data() + text->size(), out);
        return;
    }
    qlong count = 0;
    std::unique_ptr<qchar[]> buffer = fetchText(v, count);
    CHRconvToUtf32FromChar conv(buffer.get(), count, qfalse, qfalse);
    toWide(conv.dataPtr(), conv.dataPtr() + conv.len(), out);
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
    // Straight into the value's text: one copy of the characters.
    v.setChar(s ? std::u32string(s, s + std::wcslen(s)) : std::u32string());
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
