// Numbers in cells: the short cuts for whole numbers and short binary
// fractions must print exactly what the general shortest conversion prints.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "kit/xlsx/xml_writer.h"

namespace {

std::string general(double value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string written(double value) {
    std::string out;
    kit::xlsx::appendNumber(out, value);
    return out;
}

TEST(NumberText, MatchesTheShortestConversion) {
    const double two53 = 9007199254740992.0;
    const double cases[] = {1,
                            -1,
                            7,
                            10,
                            100,
                            1000,
                            10000,
                            100000,  // "1e+05" is shorter than "100000"
                            1000000,
                            -1000000,
                            1200000,
                            123000000,
                            120000000000,
                            43831,
                            999999999999999,
                            1e15,
                            1e15 + 1,
                            two53 - 1,
                            -(two53 - 1),
                            two53,
                            two53 + 2,
                            1e16,
                            1e21,
                            1e300,
                            0.5,
                            -0.5,
                            1.5,
                            -2.25,
                            10.25,
                            1025.75,
                            1234567890.125,
                            99999999999.0009765625,  // exact form too long
                            1e14 + 0.5,
                            -1e14 - 0.25,
                            1.0009765625,
                            0.1,
                            0.25,
                            1e-7,
                            123.456,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min()};
    for (double v : cases) EXPECT_EQ(written(v), general(v)) << general(v);
}

TEST(NumberText, MatchesOnManyWholeNumbersAndFractions) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        int digits = static_cast<int>(rng() % 17);
        double scale = std::pow(10.0, digits);
        double whole = std::floor(static_cast<double>(rng() % 1000000007ULL) / 1000000007.0 * scale);
        // Round numbers with trailing zeros are where the exponent form may win.
        if (i % 3 == 0) whole = std::floor(whole / 1000) * 1000;
        double fraction = static_cast<double>(rng() % 1024) / (1u << (rng() % 11));
        double sign = (i & 1) ? -1 : 1;
        for (double v : {sign * whole, sign * (whole + fraction), sign * whole / 1024}) {
            ASSERT_EQ(written(v), v == 0 ? "0" : general(v)) << general(v);
        }
        double any;
        std::uint64_t bits = rng();
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any) && any != 0) {
            ASSERT_EQ(written(any), general(any));
        }
    }
}

TEST(NumberText, ValuesWithoutATextFormBecomeZero) {
    EXPECT_EQ(written(-0.0), "0");
    EXPECT_EQ(written(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(written(std::nan("")), "0");
}

}  // namespace
