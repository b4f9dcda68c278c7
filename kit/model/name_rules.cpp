#include "model/name_rules.h"

#include <cwctype>

namespace kit::model {

namespace {

bool isAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool isNameStart(wchar_t c) {
    return c == L'_' || c == L'\\' ||
           (c > 127 ? std::iswalpha(static_cast<wint_t>(c)) != 0 : isAsciiLetter(c));
}

bool isNameChar(wchar_t c) {
    if (c == L'\\') return false;
    return isNameStart(c) || isDigit(c) || c == L'.' ||
           (c > 127 && std::iswalnum(static_cast<wint_t>(c)) != 0);
}

// A1-style reference within the largest sheet (columns up to XFD).
bool looksLikeA1(std::wstring_view name) {
    std::size_t letters = 0;
    while (letters < name.size() && isAsciiLetter(name[letters])) ++letters;
    if (letters == 0 || letters > 3 || letters == name.size()) return false;
    for (std::size_t i = letters; i < name.size(); ++i) {
        if (!isDigit(name[i])) return false;
    }
    long col = 0;
    for (std::size_t i = 0; i < letters; ++i) {
        col = col * 26 + (std::towupper(static_cast<wint_t>(name[i])) - L'A' + 1);
    }
    return col <= kXlsxLimits.maxCols;
}

// R1C1-style reference: R, C, Rn, Cn, RnCn (any case).
bool looksLikeR1C1(std::wstring_view name) {
    std::size_t i = 0;
    bool any = false;
    if (i < name.size() && (name[i] == L'R' || name[i] == L'r')) {
        ++i, any = true;
        while (i < name.size() && isDigit(name[i])) ++i;
    }
    if (i < name.size() && (name[i] == L'C' || name[i] == L'c')) {
        ++i, any = true;
        while (i < name.size() && isDigit(name[i])) ++i;
    }
    return any && i == name.size();
}

}  // namespace

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

std::string checkSheetName(std::wstring_view name, const Limits& limits) {
    if (name.empty()) return "sheet name is empty";
    if (name.size() > static_cast<std::size_t>(limits.maxSheetNameLength)) {
        return "sheet name is longer than " + std::to_string(limits.maxSheetNameLength) + " characters";
    }
    for (wchar_t c : name) {
        if (c == L'[' || c == L']' || c == L':' || c == L'*' || c == L'?' || c == L'/' || c == L'\\') {
            return "sheet name contains one of []:*?/\\";
        }
        if (c < 0x20) return "sheet name contains a control character";
    }
    if (name.front() == L'\'' || name.back() == L'\'') return "sheet name starts or ends with an apostrophe";
    return {};
}

std::string checkDefinedName(std::wstring_view name, const Limits& limits) {
    if (name.empty()) return "name is empty";
    if (name.size() > static_cast<std::size_t>(limits.maxNameLength)) {
        return "name is longer than " + std::to_string(limits.maxNameLength) + " characters";
    }
    if (!isNameStart(name[0])) return "name must start with a letter, an underscore or a backslash";
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!isNameChar(name[i])) return "name contains a character that names cannot hold";
    }
    if (looksLikeA1(name) || looksLikeR1C1(name)) return "name looks like a cell reference";
    return {};
}

}  // namespace kit::model
