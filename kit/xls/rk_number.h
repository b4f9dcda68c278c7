// RK: the 30-bit number form BIFF8 uses for integers and short doubles.
#pragma once
#include <cstdint>
#include <cstring>

namespace kit::xls {

inline double decodeRk(uint32_t rk) {
    double v;
    if (rk & 2) {
        v = double(int32_t(rk) >> 2);
    } else {
        uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

// True when value has an RK form that decodes to exactly the same bits.
inline bool encodeRk(double value, uint32_t& rk) {
    uint64_t want;
    std::memcpy(&want, &value, 8);
    auto exact = [&](uint32_t candidate) {
        double back = decodeRk(candidate);
        uint64_t got;
        std::memcpy(&got, &back, 8);
        if (got != want) return false;
        rk = candidate;
        return true;
    };
    const double limit = 536870912.0;  // 2^29
    if (value >= -limit && value < limit && value == double(int32_t(value)) &&
        exact((uint32_t(int32_t(value)) << 2) | 2))
        return true;
    if ((want & 0x3FFFFFFFFull) == 0 && exact(uint32_t(want >> 32))) return true;
    double scaled = value * 100;
    if (scaled >= -limit && scaled < limit && scaled == double(int32_t(scaled)) &&
        exact((uint32_t(int32_t(scaled)) << 2) | 3))
        return true;
    uint64_t sbits;
    std::memcpy(&sbits, &scaled, 8);
    if ((sbits & 0x3FFFFFFFFull) == 0 && exact(uint32_t(sbits >> 32) | 1)) return true;
    return false;
}

}  // namespace kit::xls
