// xl/sharedStrings.xml: each distinct cell text once, in first-use order.
// Texts are kept already escaped (UTF-8, a quarter of the wide size) in one
// arena and found through an open-addressing table, so adding a cell costs
// no allocation of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

class SharedStringsWriter {
public:
    SharedStringsWriter();
    // Index of the text in the table, adding it when new.
    std::uint32_t add(std::wstring_view text);
    std::size_t uniqueCount() const { return offsets_.size(); }
    void write(std::string& out) const;
    // Frees the table once written.
    void release();

private:
    static constexpr std::uint32_t kPreserve = 0x80000000u;  // flag in lengths_
    std::string_view at(std::uint32_t index) const {
        return {arena_.data() + offsets_[index], lengths_[index] & ~kPreserve};
    }
    void grow();

    std::string arena_;
    std::string scratch_;
    std::vector<std::size_t> offsets_;
    std::vector<std::uint32_t> lengths_;
    std::vector<std::uint32_t> slots_;   // index + 1; 0 = empty
    std::vector<std::uint32_t> hashes_;  // per string, for rehashing
    std::size_t references_ = 0;
};

}  // namespace kit::xlsx
