// xl/sharedStrings.xml, streamed: each <si> flattened to its text (rich runs
// joined, phonetic runs left out), kept in a text arena.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_arena.h"
#include "zip_reader.h"

namespace kit::xlsx {

class SharedStrings {
public:
    void add(std::wstring_view text) { texts_.push_back(arena_.store(text)); }
    std::size_t size() const { return texts_.size(); }
    // Null for an index out of range.
    const wchar_t* at(std::size_t index) const { return index < texts_.size() ? texts_[index] : nullptr; }
    // The book's pool id of an entry plus one, once a cell has interned it
    // (0 before): later cells of the entry are written by id. Index in range.
    std::uint32_t& knownId(std::size_t index) {
        if (ids_.size() != texts_.size()) ids_.resize(texts_.size(), 0);
        return ids_[index];
    }

private:
    TextArena arena_;
    std::vector<const wchar_t*> texts_;
    std::vector<std::uint32_t> ids_;
};

bool readSharedStrings(ZipReader& zip, const std::string& part, SharedStrings& out, std::string& error);

}  // namespace kit::xlsx
