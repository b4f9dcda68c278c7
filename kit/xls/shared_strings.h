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
    // Index of text in the table, adding it when new; counts one more use.
    uint32_t add(const wchar_t* text);
    size_t uniqueCount() const { return texts_.size(); }
    // SST and EXTSST; streamOffset is the stream position at which w's buffer starts.
    void write(RecordWriter& w, size_t streamOffset) const;

private:
    std::deque<std::wstring> texts_;
    std::unordered_map<std::wstring_view, uint32_t> index_;
    uint32_t uses_ = 0;
};

// False with "string table inconsistent" or a truncation message.
bool readSharedStrings(const Record& r, std::vector<std::wstring>& out, std::string& error);

}  // namespace kit::xls
