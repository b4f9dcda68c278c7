// Interned texts of a book: each distinct text is stored once and keeps its
// address until the pool is destroyed, so cells hold a 32-bit id and readers
// get a stable pointer.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kit::model {

class StringPool {
public:
    using Id = std::uint32_t;

    Id intern(std::wstring_view text);
    const std::wstring& text(Id id) const { return texts_[id]; }
    std::size_t size() const { return texts_.size(); }

private:
    std::deque<std::wstring> texts_;
    std::unordered_map<std::wstring_view, Id> index_;
};

}  // namespace kit::model
