#include "check_cache.h"

#include "formula_check.h"

namespace kit::formula {
namespace {

// What an entry costs beyond its texts: its list node, index node and bucket.
constexpr std::size_t kEntryOverhead = 128;

}  // namespace

bool CheckCache::recall(Table table, const std::wstring& key, bool asRead, bool& parses, std::string& error) {
    Index& index = index_[table];
    auto found = index.find(key);
    if (found == index.end() || !(found->second->parses || asRead)) return false;
    order_.splice(order_.begin(), order_, found->second);
    parses = found->second->parses;
    error = found->second->error;
    return true;
}

void CheckCache::remember(Table table, const std::wstring& key, bool parses, const std::string& error) {
    Index& index = index_[table];
    if (index.count(key)) return;
    const std::size_t bytes = kEntryOverhead + key.size() * sizeof(wchar_t) + error.size();
    if (bytes > kMaxBytes) return;
    while (bytes_ + bytes > kMaxBytes) {
        const Entry& oldest = order_.back();
        bytes_ -= oldest.bytes;
        index_[oldest.table].erase(oldest.key);
        order_.pop_back();
    }
    order_.push_front(Entry{table, key, parses, error, bytes});
    index.emplace(order_.front().key, order_.begin());
    bytes_ += bytes;
}

bool CheckCache::check(const std::wstring& text, bool asRead, std::string& error) {
    const Table texts = asRead ? kReadTexts : kOwnTexts, shapes = asRead ? kReadShapes : kOwnShapes;
    // Hashing a long text costs far less than taking it apart; a short one
    // is taken apart about as fast as it is looked up.
    const bool byText = text.size() >= kLongText;
    bool parses = false;
    if (byText && recall(texts, text, asRead, parses, error)) return parses;
    const bool shaped = shape_.build(text);
    if (!shaped || !recall(shapes, shape_.shapeKey(), asRead, parses, error)) {
        ++parsed_;
        parsedChars_ += text.size();
        parses = asRead ? checkAsRead(text, error) : kit::formula::check(text, error);
        if (!parses && !asRead) return false;
        if (shaped && parses) remember(shapes, shape_.shapeKey(), parses, error);
    }
    if (byText) remember(texts, text, parses, error);
    return parses;
}

}  // namespace kit::formula
