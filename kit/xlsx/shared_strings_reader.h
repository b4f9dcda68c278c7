// xl/sharedStrings.xml, streamed: each <si> flattened to its text (rich runs
// joined, phonetic runs left out), kept in one arena of wide characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zip_reader.h"

namespace kit::xlsx {

class SharedStrings {
public:
    void add(const std::wstring& text) {
        offsets_.push_back(arena_.size());
        arena_.insert(arena_.end(), text.begin(), text.end());
        arena_.push_back(L'\0');
    }
    std::size_t size() const { return offsets_.size(); }
    // Null for an index out of range.
    const wchar_t* at(std::size_t index) const {
        return index < offsets_.size() ? arena_.data() + offsets_[index] : nullptr;
    }
    // The book's pool id of an entry plus one, once a cell has interned it
    // (0 before): later cells of the entry are written by id. Index in range.
    std::uint32_t& knownId(std::size_t index) {
        if (ids_.size() != offsets_.size()) ids_.resize(offsets_.size(), 0);
        return ids_[index];
    }

private:
    std::vector<wchar_t> arena_;
    std::vector<std::size_t> offsets_;
    std::vector<std::uint32_t> ids_;
};

bool readSharedStrings(ZipReader& zip, const std::string& part, SharedStrings& out, std::string& error);

}  // namespace kit::xlsx
