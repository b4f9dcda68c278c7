// Host constants by name: resource texts "~name:value[:more]" tie a group of
// resources to host values. Names found by scans are cached for the life of
// the bundle.
#include <boost/lexical_cast.hpp>
#include <map>

#include "ZuvanTools.h"

namespace ZuvanTools {

namespace {

// Name to value; shared by every group (names are unique across groups).
std::map<std::wstring, int> constCache;

// Copies the string's length() characters, without relying on a terminator.
std::u32string toU32(const strxxx& s) {
    return std::u32string(s.chars(), s.chars() + s.length());
}

std::wstring toWide(const std::u32string& s) {
    return std::wstring(s.begin(), s.end());
}

}  // namespace

// Text after the first '~' (or from the start when there is none) up to the first ':':
// "~PaperA4:9" gives "PaperA4"; with a colon before the tilde, everything after the tilde is
// taken.
std::u32string constantNameOf(const std::u32string& text) {
    std::size_t tilde = text.find(U'~');
    std::size_t start = tilde == std::u32string::npos ? 0 : tilde + 1;
    std::size_t colon = text.find(U':');
    if (colon == std::u32string::npos || colon < start) return text.substr(start);
    return text.substr(start, colon - start);
}

// "~X:3:more" gives "3"; a text with no colon gives false and leaves value untouched.
bool constantValueTextOf(const std::u32string& text, std::u32string& value) {
    std::size_t colon = text.find(U':');
    if (colon == std::u32string::npos) return false;
    std::size_t end = text.find(U':', colon + 1);
    value = text.substr(colon + 1, end == std::u32string::npos ? std::u32string::npos : end - colon - 1);
    return true;
}

void getEXTFldValFromConstant(EXTfldval& v, qlong resId, qlong prefixResId) {
    str255 out;
    // The prefix is added only for a positive resource id; the value is then set as a constant by
    // its full name.
    if (prefixResId > 0) {
        str80 prefix;
        RESloadString(gInstLib, prefixResId, prefix);
        out.append(prefix);
    }
    str255 text;
    RESloadString(gInstLib, resId, text);
    std::u32string name = constantNameOf(toU32(text));
    out.append(name.data(), qlong(name.size()));
    v.setConstant(out);
}

qlong getIntFromEXTFldVal(const EXTfldval& v, qlong first, qlong last) {
    ffttype type = v.getType();
    // Integer and constant values are taken as their number, with no lookup.
    if (type == fftInteger || type == fftConstant) return v.getLong();

    std::wstring key = getWStringFromEXTFldVal(v);
    auto hit = constCache.find(key);
    if (hit != constCache.end()) return hit->second;

    // Caches every name in the range, so later lookups of any of them skip the scan; a value text
    // that is no int is cached as -1.
    for (qlong id = first; id <= last; ++id) {
        str255 resource;
        RESloadString(gInstLib, id, resource);
        std::u32string text = toU32(resource);
        std::u32string valueText;
        if (!constantValueTextOf(text, valueText)) continue;
        int value = -1;
        try {
            value = boost::lexical_cast<int>(toWide(valueText));
        } catch (const boost::bad_lexical_cast&) {
            value = -1;
        }
        constCache[toWide(constantNameOf(text))] = value;
    }
    hit = constCache.find(key);
    // An unknown name answers -1, the same as a value that did not parse.
    return hit == constCache.end() ? -1 : hit->second;
}

}  // namespace ZuvanTools
