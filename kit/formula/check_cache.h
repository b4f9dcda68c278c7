// Formula checks remembered, so that a sheet's many formulas of one shape
// are parsed once: by the text itself (one formula written again and again),
// and by its shape, as texts that differ only in where their references
// point read alike (ReferenceTemplate: the rows of one formula down a
// column). The memory it holds is bounded: past its limit it forgets
// everything and starts again.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

#include "reference_template.h"

namespace kit::formula {

class CheckCache {
public:
    // As check (own) or checkAsRead. A refusal of the kit's own syntax is
    // parsed again every time, so that its reason names its own text.
    bool check(const std::wstring& text, bool asRead, std::string& error);

private:
    struct Verdict {
        bool parses;
        std::string error;
    };
    using Verdicts = std::unordered_map<std::wstring, Verdict>;
    static constexpr std::size_t kMaxChars = std::size_t(1) << 20;
    static constexpr std::size_t kLongText = 128;

    // A verdict known for key in known; false when none may be used.
    static bool recall(const Verdicts& known, const std::wstring& key, bool asRead, bool& parses,
                       std::string& error);
    void remember(Verdicts& known, const std::wstring& key, bool parses, const std::string& error);

    Verdicts texts_[2], shapes_[2];  // [0] own, [1] as read
    std::size_t chars_ = 0;          // of the keys held
    ReferenceTemplate shape_;
};

}  // namespace kit::formula
