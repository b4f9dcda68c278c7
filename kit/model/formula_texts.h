// Formula texts of one sheet. Unlike cell texts they are nearly all distinct
// (each names its own row), so interning them in the book's pool would cost
// a hash, an index slot and an entry per formula for nothing; they are copied
// into an arena instead. A text equal to the one stored last is not copied
// again, so one formula written over and over (a cell rewritten, a column of
// the same call) is held once.
#pragma once
#include <string>
#include <string_view>

#include "text/text_arena.h"

namespace kit::model {

class FormulaTexts {
public:
    // Null-terminated, valid while this store lives; a character that is no
    // Unicode scalar value is stored as U+FFFD, as the book's pool does.
    const wchar_t* store(std::wstring_view text);

private:
    TextArena arena_;
    std::wstring_view last_;
    std::wstring repaired_;
};

}  // namespace kit::model
