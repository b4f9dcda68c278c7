#include "TimeOnlyFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

const int kFirstCustomFormat = 164;

// Format codes are ASCII, and the process locale must not matter.
std::wstring asciiLower(std::wstring_view code) {
    std::wstring lowered(code);
    for (wchar_t& c : lowered) {
        if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
    }
    return lowered;
}

// [h], [mm], [ss]: elapsed time, which is time whatever its letter; other
// brackets hold colours, conditions or locales.
bool isElapsedTime(std::wstring_view inside) {
    return !inside.empty() && std::wstring_view(L"hms").find(inside[0]) != std::wstring_view::npos &&
           inside.find_first_not_of(inside[0]) == std::wstring_view::npos;
}

// The code's date and time letters in order, one per run ("yyyy" is one 'y');
// elapsed time in brackets counts as an hour, so minutes after it stay minutes.
std::vector<wchar_t> dateTimeRuns(std::wstring_view original) {
    const std::wstring code = asciiLower(original);
    std::vector<wchar_t> runs;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const wchar_t c = code[i];
        if (c == L'"') {
            const std::size_t close = code.find(L'"', i + 1);
            if (close == std::wstring::npos) break;
            i = close;
        } else if (c == L'\\' || c == L'_' || c == L'*') {
            ++i;  // the next character is literal, a width or a fill
        } else if (c == L'[') {
            const std::size_t close = code.find(L']', i + 1);
            if (close == std::wstring::npos) break;
            if (isElapsedTime(std::wstring_view(code).substr(i + 1, close - i - 1))) runs.push_back(L'h');
            i = close;
        } else if (code.compare(i, 5, L"am/pm") == 0) {
            i += 4;
        } else if (code.compare(i, 3, L"a/p") == 0) {
            i += 2;
        } else if (std::wstring_view(L"ymdhs").find(c) != std::wstring_view::npos) {
            const bool sameRun = i > 0 && code[i - 1] == c && !runs.empty() && runs.back() == c;
            if (!sameRun) runs.push_back(c);
        }
    }
    return runs;
}

bool codeShowsTimeOnly(std::wstring_view code) {
    const std::vector<wchar_t> runs = dateTimeRuns(code);
    if (runs.empty()) return false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i] == L'y' || runs[i] == L'd') return false;
        if (runs[i] != L'm') continue;
        const bool afterHour = i > 0 && runs[i - 1] == L'h';
        const bool beforeSeconds = i + 1 < runs.size() && runs[i + 1] == L's';
        if (!afterHour && !beforeSeconds) return false;
    }
    return true;
}

}  // namespace

bool showsTimeOnly(const libxl::IBookT<wchar_t>& book, libxl::IFormatT<wchar_t>* format) {
    if (!format) return false;
    const int id = format->numFormat();
    if (id < kFirstCustomFormat) return (id >= 18 && id <= 21) || (id >= 45 && id <= 47);
    const wchar_t* code = book.customNumFormat(id);
    return code && codeShowsTimeOnly(code);
}
