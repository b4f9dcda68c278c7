#include "model/string_pool.h"

namespace kit::model {

StringPool::Id StringPool::intern(std::wstring_view text) {
    auto found = index_.find(text);
    if (found != index_.end()) return found->second;
    Id id = static_cast<Id>(texts_.size());
    texts_.emplace_back(text);
    // The key views the deque's copy, whose address never changes.
    index_.emplace(std::wstring_view(texts_.back()), id);
    return id;
}

}  // namespace kit::model
