// The 16-bit password verifier both formats store for sheet protection.
#pragma once
#include <cstdint>
#include <string_view>

namespace kit::model {

// 0 for an empty password.
std::uint16_t sheetPasswordHash(std::wstring_view password);

}  // namespace kit::model
