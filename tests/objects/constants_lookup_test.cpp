// The constant groups on their own. The bundle hides its symbols, so the
// lookup unit is compiled into this test directly.
#include <gtest/gtest.h>

#include <vector>

#include "objects/Constants.cpp"

namespace {

// One constant group described through function pointers, so every group runs through the same
// test loops.
struct GroupCase {
    const char* group;
    bool (*isValid)(int);
    int (*toKit)(int);
    int (*toHost)(int);
    int hostCount;                           // host values run 1..hostCount
    // Host values outside the group map to this. For colour it equals host 60's kit value, 32767;
    // every other group uses 0.
    int miss;                                // kit value of a host value outside the group
    // Each pair is (host value, kit value), checked in both directions.
    std::vector<std::pair<int, int>> pairs;  // host -> kit samples, including the ends
};

// Wraps a lookup that returns the enum E so its address fits the int-returning toKit slot.
template <class E, E (*F)(int)>
int toKitInt(int host) {
    return static_cast<int>(F(host));
}
// Casts the int kit value to E before calling a lookup that takes the enum.
template <class E, int (*F)(E)>
int toHostInt(int kit) {
    return F(static_cast<E>(kit));
}

using L = LibXLConstants;

// Kit values need not be contiguous. Colour host 58 gives 65 but 59 gives 81, and underline hosts
// 4 and 5 give 33 and 34. The number format functions are stored directly because they already
// match the int signatures.
std::vector<GroupCase> groups() {
    return {
        {"colour",
         &L::isValidColor,
         &toKitInt<libxl::Color, &L::getColorConstant>,
         &toHostInt<libxl::Color, &L::getZuvanColorConstant>,
         60,
         32767,
         {{1, 8}, {2, 9}, {56, 63}, {57, 64}, {58, 65}, {59, 81}, {60, 32767}}},
        {"number format",
         &L::isValidNumFormat,
         &L::getNumFormatConstant,
         &L::getZuvanNumFormatConstant,
         36,
         0,
         {{1, 0}, {15, 14}, {23, 22}, {24, 37}, {36, 49}}},
        {"horizontal alignment",
         &L::isValidAlignH,
         &toKitInt<libxl::AlignH, &L::getAlignHConstant>,
         &toHostInt<libxl::AlignH, &L::getZuvanAlignHConstant>,
         8,
         0,
         {{1, 0}, {8, 7}}},
        {"vertical alignment",
         &L::isValidAlignV,
         &toKitInt<libxl::AlignV, &L::getAlignVConstant>,
         &toHostInt<libxl::AlignV, &L::getZuvanAlignVConstant>,
         5,
         0,
         {{1, 0}, {5, 4}}},
        {"border style",
         &L::isValidBorder,
         &toKitInt<libxl::BorderStyle, &L::getBorderStyleConstant>,
         &toHostInt<libxl::BorderStyle, &L::getZuvanBorderStyleConstant>,
         14,
         0,
         {{1, 0}, {14, 13}}},
        {"diagonal border",
         &L::isValidBorderDiagonal,
         &toKitInt<libxl::BorderDiagonal, &L::getBorderDiagonalConstant>,
         &toHostInt<libxl::BorderDiagonal, &L::getZuvanBorderDiagonalConstant>,
         4,
         0,
         {{1, 0}, {4, 3}}},
        {"fill pattern",
         &L::isValidFillPattern,
         &toKitInt<libxl::FillPattern, &L::getFillPatternConstant>,
         &toHostInt<libxl::FillPattern, &L::getZuvanFillPatternConstant>,
         19,
         0,
         {{1, 0}, {19, 18}}},
        {"script",
         &L::isValidScript,
         &toKitInt<libxl::Script, &L::getScriptConstant>,
         &toHostInt<libxl::Script, &L::getZuvanScriptConstant>,
         3,
         0,
         {{1, 0}, {2, 1}, {3, 2}}},
        {"underline",
         &L::isValidUnderline,
         &toKitInt<libxl::Underline, &L::getUnderlineConstant>,
         &toHostInt<libxl::Underline, &L::getZuvanUnderlineConstant>,
         5,
         0,
         {{1, 0}, {3, 2}, {4, 33}, {5, 34}}},
        {"paper",
         &L::isValidPaper,
         &toKitInt<libxl::Paper, &L::getPaperConstant>,
         &toHostInt<libxl::Paper, &L::getZuvanPaperConstant>,
         42,
         0,
         {{1, 0}, {10, 9}, {42, 41}}},
    };
}

TEST(ConstantsLookup, EveryGroupMapsItsHostValuesOneToOne) {
    for (const GroupCase& g : groups()) {
        SCOPED_TRACE(g.group);
        for (const auto& pair : g.pairs) {
            EXPECT_EQ(g.toKit(pair.first), pair.second) << "host " << pair.first;
            EXPECT_EQ(g.toHost(pair.second), pair.first) << "kit " << pair.second;
        }
        // Every kit value seen so far in this group. Each new one is compared against all of them
        // to show no two host values share a kit value.
        std::vector<int> kits;
        for (int host = 1; host <= g.hostCount; ++host) {
            EXPECT_TRUE(g.isValid(host)) << host;
            const int kit = g.toKit(host);
            EXPECT_EQ(g.toHost(kit), host) << "round trip of host " << host;
            for (int earlier : kits) EXPECT_NE(earlier, kit) << "two host values share kit " << kit;
            kits.push_back(kit);
        }
    }
}

TEST(ConstantsLookup, HostValuesOutsideAGroupAreInvalidAndMapToTheMissValue) {
    for (const GroupCase& g : groups()) {
        SCOPED_TRACE(g.group);
        // Covers zero, a negative value, one past the group's last value, and a value far outside.
        for (int host : {0, -1, g.hostCount + 1, 1000}) {
            EXPECT_FALSE(g.isValid(host)) << host;
            EXPECT_EQ(g.toKit(host), g.miss) << host;
        }
    }
}

TEST(ConstantsLookup, ColourEdges) {
    EXPECT_FALSE(L::isValidColor(0));
    EXPECT_TRUE(L::isValidColor(59));
    EXPECT_TRUE(L::isValidColor(60));
    EXPECT_FALSE(L::isValidColor(61));
    EXPECT_EQ(L::getColorConstant(61), libxl::COLOR_AUTO);
    // Kit values in the gaps, such as 66 and 80 between 65 and 81, and values below 8, map back to
    // host 0.
    for (int kit : {0, 1, 7, 66, 80, 82, 127, 32766})
        EXPECT_EQ(L::getZuvanColorConstant(static_cast<libxl::Color>(kit)), 0) << kit;
}

TEST(ConstantsLookup, KitValuesOutsideAGroupMapBackToZero) {
    // Kit 23 through 36 fall in the gap between host 23 (kit 22) and host 24 (kit 37), so they map
    // back to 0.
    for (int id = 23; id <= 36; ++id) EXPECT_EQ(L::getZuvanNumFormatConstant(id), 0) << id;
    EXPECT_EQ(L::getZuvanNumFormatConstant(50), 0);
    EXPECT_EQ(L::getZuvanNumFormatConstant(164), 0);
    EXPECT_EQ(L::getNumFormatConstant(37), 0);
    // Kit 3 belongs to no host value, because host 4 maps to 33.
    EXPECT_EQ(L::getZuvanUnderlineConstant(static_cast<libxl::Underline>(3)), 0);
    EXPECT_EQ(L::getZuvanUnderlineConstant(libxl::UNDERLINE_DOUBLEACC), 5);
    EXPECT_EQ(L::getBorderStyleConstant(15), libxl::BORDERSTYLE_NONE);
    EXPECT_TRUE(L::isValidBorder(14));
    EXPECT_FALSE(L::isValidBorder(15));
    EXPECT_EQ(L::getPaperConstant(0), libxl::PAPER_DEFAULT);
    EXPECT_FALSE(L::isValidPaper(43));
}

TEST(ConstantsLookup, AGroupIsBuiltOnceWhicheverFunctionComesFirst) {
    // The two maps are the globals from the included Constants.cpp. Clearing both returns them to
    // their state at load, whatever earlier tests built.
    scriptLookup.clear();  // as at load, whatever ran before
    zuvanScriptLookup.clear();
    // Calling only the reverse lookup fills both maps with the 3 script entries.
    EXPECT_EQ(L::getZuvanScriptConstant(libxl::SCRIPT_SUPER), 2);
    EXPECT_EQ(scriptLookup.size(), 3u);
    EXPECT_EQ(zuvanScriptLookup.size(), 3u);
    // Building again leaves each map at 3 entries rather than adding duplicates.
    L::buildScriptLookup();
    EXPECT_EQ(L::getZuvanScriptConstant(libxl::SCRIPT_SUB), 3);
    EXPECT_EQ(scriptLookup.size(), 3u);
    EXPECT_EQ(zuvanScriptLookup.size(), 3u);
}

}  // namespace
