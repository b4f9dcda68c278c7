/*
 * Folds the characters, last first, into a 15-bit rotating hash, then mixes in the length and a
 * fixed constant; an empty password gives 0.
 */
#include "model/password_hash.h"

namespace kit::model {

namespace {
std::uint16_t rotate15(std::uint16_t h) {
    return static_cast<std::uint16_t>(((h >> 14) & 0x01) | ((h << 1) & 0x7FFF));
}
}  // namespace

std::uint16_t sheetPasswordHash(std::wstring_view password) {
    if (password.empty()) return 0;
    std::uint16_t hash = 0;
    for (auto it = password.rbegin(); it != password.rend(); ++it) {
        hash = rotate15(hash);
        hash ^= static_cast<std::uint16_t>(*it & 0xFFFF);
    }
    hash = rotate15(hash);
    hash ^= static_cast<std::uint16_t>(password.size() & 0xFFFF);
    hash ^= 0xCE4B;
    return hash;
}

}  // namespace kit::model
