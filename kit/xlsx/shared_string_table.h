// The shared-string table of a file while the file is read. Each distinct
// text is held once, as the file spells it (UTF-8 with its _xHHHH_ escapes:
// a quarter of its wide form for most texts), and becomes the kit's text only
// when a cell first uses it; entries repeating an earlier text share it. So
// the table costs what its distinct texts take, and entries no cell uses
// never reach the book.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_arena.h"

namespace kit::xlsx {

class SharedStringTable {
public:
    // Adds the next entry; true when its text is new, false when it repeats one held.
    bool add(std::string_view utf8);
    std::size_t size() const { return entries_.size(); }
    // The text of an entry in range, as the kit reads it (escapes decoded), into out.
    void text(std::size_t index, std::wstring& out) const;
    std::wstring text(std::size_t index) const {
        std::wstring out;
        text(index, out);
        return out;
    }
    // The book's pool id of an entry's text plus one, once a cell has
    // interned it (0 before), shared by the entries of one text: later cells
    // are written by id. Index in range.
    std::uint32_t& knownId(std::size_t index) { return texts_[entries_[index]].known; }

private:
    struct Text {
        const char* data;
        std::uint32_t length, hash;
        std::uint32_t known = 0;
    };
    void grow();

    ByteArena arena_;
    std::vector<Text> texts_;
    std::vector<std::uint32_t> entries_;  // entry -> index into texts_
    std::vector<std::uint32_t> slots_;    // index into texts_ plus one, 0 when free; a power of two
};

}  // namespace kit::xlsx
