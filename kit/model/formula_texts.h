// Formula texts of one sheet. Unlike cell texts they are nearly all distinct
// (each names its own row), so interning them in the book's pool would cost
// a hash, an index slot and an entry per formula for nothing; they are copied
// into arenas instead. A text of characters below U+0100 (nearly every
// formula) is kept a byte a character and widened when read; others are kept
// wide. A text equal to the one stored last is not copied again, so one
// formula written over and over (a cell rewritten, a column of the same call)
// is held once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_arena.h"

namespace kit::model {

class FormulaTexts {
public:
    // Names a stored text by its place in an arena (which arena, chunk and
    // offset), never by its address, so it holds whatever bits an address
    // uses; 0 names none.
    using Handle = std::uint64_t;

    // A character that is no Unicode scalar value is stored as U+FFFD, as the
    // book's pool does.
    Handle store(std::wstring_view text);
    // The text, null-terminated: a wide one where it is kept, a narrow one
    // widened into buffer, which the caller owns (the sheet hands out one
    // buffer through its interface; the kit's own readers pass their own).
    const wchar_t* wide(Handle text, std::wstring& buffer) const;
    // Bytes of the texts stored, their NULs included: what a new text costs.
    std::uint64_t bytes() const { return stored_; }

private:
    ByteArena narrow_;
    TextArena wide_;
    std::wstring last_;
    Handle lastHandle_ = 0;
    std::uint64_t stored_ = 0;
    std::wstring repaired_;
    std::string bytes_;
};

}  // namespace kit::model
