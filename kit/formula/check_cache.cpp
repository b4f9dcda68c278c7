#include "check_cache.h"

#include "formula_check.h"

namespace kit::formula {

bool CheckCache::recall(const Verdicts& known, const std::wstring& key, bool asRead, bool& parses,
                        std::string& error) {
    auto found = known.find(key);
    if (found == known.end() || !(found->second.parses || asRead)) return false;
    parses = found->second.parses;
    error = found->second.error;
    return true;
}

void CheckCache::remember(Verdicts& known, const std::wstring& key, bool parses, const std::string& error) {
    if (chars_ + key.size() > kMaxChars) {
        for (int i = 0; i < 2; ++i) {
            texts_[i].clear();
            shapes_[i].clear();
        }
        chars_ = 0;
    }
    if (known.emplace(key, Verdict{parses, error}).second) chars_ += key.size();
}

bool CheckCache::check(const std::wstring& text, bool asRead, std::string& error) {
    const int dialect = asRead ? 1 : 0;
    // Hashing a long text costs far less than taking it apart; a short one
    // is taken apart about as fast as it is looked up.
    const bool byText = text.size() >= kLongText;
    bool parses = false;
    if (byText && recall(texts_[dialect], text, asRead, parses, error)) return parses;
    const bool shaped = shape_.build(text);
    if (!shaped || !recall(shapes_[dialect], shape_.shapeKey(), asRead, parses, error)) {
        parses = asRead ? checkAsRead(text, error) : kit::formula::check(text, error);
        if (!parses && !asRead) return false;
        if (shaped) remember(shapes_[dialect], shape_.shapeKey(), parses, error);
    }
    if (byText) remember(texts_[dialect], text, parses, error);
    return parses;
}

}  // namespace kit::formula
