#include "model/text_limits.h"

#include "text/utf.h"

namespace kit::model {

std::string lengthReason(std::wstring_view text, const std::string& what, int max, const Limits& limits) {
    const auto limit = static_cast<std::size_t>(max);
    // Within half the limit a text fits however it is counted: most cell
    // texts are not walked again.
    if (text.size() <= limit / 2) return {};
    const std::size_t length = limits.lengthsInUtf16Units ? utf16Length(text) : text.size();
    if (length <= limit) return {};
    std::string reason = what + " is longer than " + std::to_string(max) + " characters";
    if (text.size() <= limit) reason += " (a character past U+FFFF counts as two)";
    return reason;
}

}  // namespace kit::model
