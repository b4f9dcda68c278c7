// Formula checks remembered, so that a sheet's many formulas of one shape
// are parsed once: by the text itself (one formula written again and again),
// and by its shape, as texts that differ only in where their references
// point read alike (ReferenceTemplate: the rows of one formula down a
// column). The memory it holds is bounded in bytes; past the bound the
// verdicts used longest ago are forgotten first, so that a sheet cycling
// through a few hundred long shapes still parses each once.
#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reference_template.h"

namespace kit::formula {

class CheckCache {
public:
    // Bytes held at most: room for some hundreds of formulas at the longest,
    // each remembered by its text and by its shape.
    static constexpr std::size_t kMaxBytes = std::size_t(24) << 20;

    // As check (own) or checkAsRead. A refusal is remembered by its text
    // alone, and one of the kit's own syntax not at all: a text of the same
    // shape is parsed again, so that its reason names its own text.
    bool check(const std::wstring& text, bool asRead, std::string& error);

    // Bytes the remembered verdicts take, their keys and bookkeeping included.
    std::size_t bytes() const { return bytes_; }
    // Texts taken apart by the parser so far.
    std::size_t parsed() const { return parsed_; }
    // Characters of the texts taken apart so far: what checking has cost.
    std::size_t parsedChars() const { return parsedChars_; }

private:
    enum Table { kOwnTexts, kOwnShapes, kReadTexts, kReadShapes, kTables };
    struct Entry {
        Table table;
        std::wstring key;
        bool parses;
        std::string error;
        std::size_t bytes;
    };
    using Order = std::list<Entry>;  // most recently used first
    using Index = std::unordered_map<std::wstring_view, Order::iterator>;
    static constexpr std::size_t kLongText = 128;

    // A verdict known for key; false when none may be used.
    bool recall(Table table, const std::wstring& key, bool asRead, bool& parses, std::string& error);
    void remember(Table table, const std::wstring& key, bool parses, const std::string& error);

    Order order_;
    Index index_[kTables];
    std::size_t bytes_ = 0, parsed_ = 0, parsedChars_ = 0;
    ReferenceTemplate shape_;
};

}  // namespace kit::formula
