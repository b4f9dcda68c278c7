/*
 * Checks sheet names and defined names against fixed rules and the book type's length limits,
 * answering the reason for the first broken rule or an empty text. A defined name is also refused
 * when it reads as an A1 or R1C1 reference. Case folding maps a fixed set of capitals to lower
 * case by code-point arithmetic, without the process locale. equalNoCase and foldedName compare
 * and key names through it.
 */
#include "model/name_rules.h"

#include "model/text_limits.h"

namespace kit::model {

namespace {

bool isAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Characters beyond ASCII: letters of any script are allowed in names, spaces
// and separators are not. The C library's classification depends on the
// process locale, so it is not used.
bool isWideSeparator(wchar_t c) {
    // The no-break space, the General Punctuation block, the ideographic space, the byte-order
    // mark and the Specials block are treated as separators; every other character above 127 may
    // appear in a name.
    return c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || c == 0x3000 || c == 0xFEFF ||
           (c >= 0xFFF0 && c <= 0xFFFF);
}

bool isNameStart(wchar_t c) {
    return c == L'_' || c == L'\\' || isAsciiLetter(c) || (c > 127 && !isWideSeparator(c));
}

bool isNameChar(wchar_t c) {
    // A backslash may start a name but not continue it, and a digit or "." may continue a name but
    // not start it.
    return c != L'\\' && (isNameStart(c) || isDigit(c) || c == L'.');
}

// A1-style reference within the largest sheet (columns up to XFD).
bool looksLikeA1(std::wstring_view name) {
    std::size_t letters = 0;
    while (letters < name.size() && isAsciiLetter(name[letters])) ++letters;
    // Needs one to three letters followed by at least one digit and nothing else: AB12 qualifies,
    // while ABCD1 and A1B do not.
    if (letters == 0 || letters > 3 || letters == name.size()) return false;
    for (std::size_t i = letters; i < name.size(); ++i) {
        if (!isDigit(name[i])) return false;
    }
    long col = 0;
    for (std::size_t i = 0; i < letters; ++i) {
        // Column number from the letters with A = 1: XFD gives 24*676 + 6*26 + 4 = 16384, the last
        // column allowed, so XFE (16385) may be used as a name.
        col = col * 26 + (foldCase(name[i]) - L'a' + 1);
    }
    return col <= kXlsxLimits.maxCols;
}

// R1C1-style reference: R, C, Rn, Cn, RnCn (any case).
bool looksLikeR1C1(std::wstring_view name) {
    std::size_t i = 0;
    bool any = false;
    if (i < name.size() && (name[i] == L'R' || name[i] == L'r')) {
        // R and C are each optional and may carry digits, but at least one must appear and nothing
        // may follow: R, c12 and R1C1 qualify, while C1R1 does not.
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

wchar_t foldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c + 32;
    // Below 0xC0, only the ASCII capitals handled above change.
    if (c < 0xC0) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        // These capitals sit 32 below their small letters; 0xD7 (the multiplication sign) and
        // 0x3A2 are left unchanged.
        return c + 32;  // Latin-1, Greek, Cyrillic capitals
    }
    // 0x400..0x40F fold to 0x450..0x45F.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    // In these Latin Extended-A runs, capital and small letters alternate, so each capital maps to
    // the next code point: even capitals in the first runs, odd ones in the second.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return c + 1;
    // 0x178 folds to its small form in Latin-1, 0xFF.
    if (c == 0x178) return 0xFF;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
    return c;
}

std::wstring foldedName(std::wstring_view name) {
    std::wstring out(name);
    for (wchar_t& c : out) c = foldCase(c);
    return out;
}

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

std::string checkSheetName(std::wstring_view name, const Limits& limits) {
    if (name.empty()) return "sheet name is empty";
    std::string tooLong = lengthReason(name, "sheet name", limits.maxSheetNameLength, limits);
    if (!tooLong.empty()) return tooLong;
    for (wchar_t c : name) {
        // Checked per UTF-16 unit, so any unit below 0x20 counts as a control character.
        if (c == L'[' || c == L']' || c == L':' || c == L'*' || c == L'?' || c == L'/' || c == L'\\') {
            return "sheet name contains one of []:*?/\\";
        }
        if (c < 0x20) return "sheet name contains a control character";
    }
    // An apostrophe at either end is refused; inside the name it is allowed.
    if (name.front() == L'\'' || name.back() == L'\'') return "sheet name starts or ends with an apostrophe";
    return {};
}

std::string checkDefinedName(std::wstring_view name, const Limits& limits) {
    if (name.empty()) return "name is empty";
    std::string tooLong = lengthReason(name, "name", limits.maxNameLength, limits);
    if (!tooLong.empty()) return tooLong;
    if (!isNameStart(name[0])) return "name must start with a letter, an underscore or a backslash";
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!isNameChar(name[i])) return "name contains a character that names cannot hold";
    }
    // Runs after the character checks, so a name such as A1 or RC passes them and is refused only
    // here.
    if (looksLikeA1(name) || looksLikeR1C1(name)) return "name looks like a cell reference";
    return {};
}

}  // namespace kit::model
