// xl/sharedStrings.xml: each distinct cell text once, in first-use order.
// Texts the book interned are borrowed from it and escaped as they are
// written, so a book of a million distinct texts is not copied a second time;
// other texts are kept already escaped (UTF-8) in one arena and found through
// an open-addressing table. Adding a cell costs no allocation of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

class SharedStringsWriter {
public:
    SharedStringsWriter();
    // Index of the text in the table, adding it when new.
    std::uint32_t add(std::wstring_view text);
    // The same for a text the book holds interned under id, which must stay
    // valid and unchanged until the table is written: it is not copied, and
    // later uses are found by id alone.
    std::uint32_t add(std::uint32_t id, std::wstring_view text) {
        ++references_;
        if (id < byId_.size() && byId_[id] != 0) return byId_[id] - 1;
        return addNew(id, text);
    }
    std::size_t uniqueCount() const { return entries_.size(); }
    // spill, when given, takes the text every spillSize bytes.
    void write(std::string& out, const std::function<void(std::string&)>* spill = nullptr,
               std::size_t spillSize = 0) const;
    // Frees the table once written.
    void release();

private:
    // A text in table order: escaped UTF-8 in the arena, or a borrowed wide text.
    struct Entry {
        union {
            std::size_t offset;
            const wchar_t* wide;  // when kBorrowed
        };
        std::uint32_t length;  // bytes, or wide characters when kBorrowed; with the flags
        std::uint32_t hash;    // of the escaped text; 0 when kBorrowed
    };
    // Flags in Entry::length: the text needs xml:space="preserve"; the text is
    // borrowed and not in the hash table (interned texts are distinct and are
    // found by id instead).
    static constexpr std::uint32_t kPreserve = 0x80000000u, kBorrowed = 0x40000000u;
    static constexpr std::uint32_t kLength = 0x3FFFFFFFu;
    std::string_view escaped(const Entry& e) const { return {arena_.data() + e.offset, e.length & kLength}; }
    void grow();
    std::uint32_t find(std::wstring_view text);
    std::uint32_t addNew(std::uint32_t id, std::wstring_view text);

    std::string arena_;
    std::string scratch_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // index + 1; 0 = empty
    std::vector<std::uint32_t> byId_;   // interned id -> index + 1; 0 = not seen
    std::size_t references_ = 0;
};

}  // namespace kit::xlsx
