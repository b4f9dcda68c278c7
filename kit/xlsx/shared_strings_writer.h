// xl/sharedStrings.xml: each distinct cell text once, in first-use order.
// Texts are kept already escaped (UTF-8, a quarter of the wide size) in one
// arena and found through an open-addressing table, so adding a cell costs
// no allocation of its own. Texts the book interned are found by their id.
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
    // The same for a text the book holds interned under id: each id is hashed once.
    std::uint32_t add(std::uint32_t id, std::wstring_view text) {
        ++references_;
        if (id < byId_.size() && byId_[id] != 0) return byId_[id] - 1;
        return addNew(id, text);
    }
    std::size_t uniqueCount() const { return offsets_.size(); }
    // spill, when given, takes the text every spillSize bytes.
    void write(std::string& out, const std::function<void(std::string&)>* spill = nullptr,
               std::size_t spillSize = 0) const;
    // Frees the table once written.
    void release();

private:
    // Flags in lengths_: the text needs xml:space="preserve"; the text is not in
    // the hash table (interned texts are distinct and are found by id instead).
    static constexpr std::uint32_t kPreserve = 0x80000000u, kUnindexed = 0x40000000u;
    static constexpr std::uint32_t kLength = 0x3FFFFFFFu;
    std::string_view at(std::uint32_t index) const {
        return {arena_.data() + offsets_[index], lengths_[index] & kLength};
    }
    void grow();
    std::uint32_t find(std::wstring_view text);
    std::uint32_t addNew(std::uint32_t id, std::wstring_view text);

    std::string arena_;
    std::string scratch_;
    std::vector<std::size_t> offsets_;
    std::vector<std::uint32_t> lengths_;
    std::vector<std::uint32_t> slots_;   // index + 1; 0 = empty
    std::vector<std::uint32_t> hashes_;  // per string, for rehashing
    std::vector<std::uint32_t> byId_;    // interned id -> index + 1; 0 = not seen
    std::size_t references_ = 0;
};

}  // namespace kit::xlsx
