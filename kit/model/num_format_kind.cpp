#include "model/num_format_kind.h"

namespace kit::model {

namespace {

// ASCII only: format codes are ASCII, and the process locale must not matter.
wchar_t lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? c + 32 : c;
}

bool startsWithNoCase(std::wstring_view text, std::size_t at, std::wstring_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i]) return false;
    }
    return true;
}

// [h], [hh], [m], [mm], [s], [ss]: elapsed time.
bool isElapsedTime(std::wstring_view inside) {
    if (inside.empty()) return false;
    wchar_t first = lower(inside[0]);
    if (first != L'h' && first != L'm' && first != L's') return false;
    for (wchar_t c : inside) {
        if (lower(c) != first) return false;
    }
    return true;
}

}  // namespace

bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

bool isDateFormatCode(std::wstring_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        wchar_t c = code[i];
        switch (c) {
            case L'"': {
                std::size_t close = code.find(L'"', i + 1);
                if (close == std::wstring_view::npos) return false;
                i = close;
                continue;
            }
            case L'\\':
            case L'_':
            case L'*':
                ++i;  // the next character is literal, a width or a fill
                continue;
            case L'[': {
                std::size_t close = code.find(L']', i + 1);
                if (close == std::wstring_view::npos) return false;
                if (isElapsedTime(code.substr(i + 1, close - i - 1))) return true;
                i = close;
                continue;
            }
            default:
                break;
        }
        wchar_t l = lower(c);
        if (l == L'y' || l == L'm' || l == L'd' || l == L'h' || l == L's') return true;
        if (startsWithNoCase(code, i, L"am/pm") || startsWithNoCase(code, i, L"a/p")) return true;
    }
    return false;
}

}  // namespace kit::model
