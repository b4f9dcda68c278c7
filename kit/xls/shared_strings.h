// The shared string table (SST) and its index (EXTSST).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

class SharedStringsWriter {
public:
    // Index of text in the table, adding a copy when new; counts one more use.
    uint32_t add(const wchar_t* text);
    // The same for a text a book holds interned under id, which must stay
    // valid and unchanged until the table is written: each id is looked up
    // by its text once, later uses by id alone.
    uint32_t add(uint32_t id, const wchar_t* text) {
        ++uses_;
        if (id < byId_.size() && byId_[id] != 0) return byId_[id] - 1;
        return addInterned(id, text);
    }
    size_t uniqueCount() const { return texts_.size(); }
    // SST and EXTSST; streamOffset is the stream position at which w's buffer starts.
    void write(RecordWriter& w, size_t streamOffset) const;

private:
    uint32_t addInterned(uint32_t id, const wchar_t* text);
    // The index of key, appending it when new; owned tells whether key needs a copy.
    uint32_t indexOf(std::wstring_view key, bool owned);

    std::vector<std::wstring_view> texts_;  // in table order
    std::deque<std::wstring> copies_;       // texts added without an id
    std::unordered_map<std::wstring_view, uint32_t> index_;
    std::vector<uint32_t> byId_;  // interned id -> index + 1; 0 = not seen
    uint32_t uses_ = 0;
};

// False with "string table inconsistent" or a truncation message.
bool readSharedStrings(const Record& r, std::vector<std::wstring>& out, std::string& error);

}  // namespace kit::xls
