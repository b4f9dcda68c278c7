#include "model/num_format_kind.h"

#include <string>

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

// Passes each date or time code of a format, outside its literal text, to
// visit as one letter: y, m, d, h, s, 'e' for an elapsed time, 'a' for AM/PM;
// stops when visit answers true. A code left open (a quote or bracket
// never closed) ends the walk.
template <class Visit>
void walkDateCodes(std::wstring_view code, Visit visit) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        wchar_t c = code[i];
        switch (c) {
            case L'"': {
                std::size_t close = code.find(L'"', i + 1);
                if (close == std::wstring_view::npos) return;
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
                if (close == std::wstring_view::npos) return;
                if (isElapsedTime(code.substr(i + 1, close - i - 1)) && visit(L'e')) return;
                i = close;
                continue;
            }
            default:
                break;
        }
        wchar_t l = lower(c);
        if (l == L'y' || l == L'm' || l == L'd' || l == L'h' || l == L's') {
            if (visit(l)) return;
        } else if (startsWithNoCase(code, i, L"am/pm") || startsWithNoCase(code, i, L"a/p")) {
            if (visit(L'a')) return;
            i += lower(code[i + 1]) == L'm' ? 4 : 2;
        }
    }
}

}  // namespace

bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

bool isDateFormatCode(std::wstring_view code) {
    bool found = false;
    walkDateCodes(code, [&](wchar_t) { return found = true; });
    return found;
}

bool isBuiltInDayFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22;
}

bool showsDay(std::wstring_view code) {
    // An m is minutes right after an hour (or an elapsed time) or right before
    // a second, else the month.
    std::wstring codes;
    walkDateCodes(code, [&](wchar_t l) {
        if (codes.empty() || codes.back() != l || l == L'e' || l == L'a') codes += l;
        return false;
    });
    for (std::size_t i = 0; i < codes.size(); ++i) {
        wchar_t l = codes[i];
        if (l == L'y' || l == L'd') return true;
        const bool afterHour = i > 0 && (codes[i - 1] == L'h' || codes[i - 1] == L'e');
        if (l == L'm' && !afterHour && !(i + 1 < codes.size() && codes[i + 1] == L's')) return true;
    }
    return false;
}

}  // namespace kit::model
