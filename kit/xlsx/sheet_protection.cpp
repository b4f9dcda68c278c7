/*
 * Converts between the kit's option bits and the per-item booleans of <sheetProtection>: item i's
 * attribute is true when bit i is clear, and -1 stands for the default mask, where only the two
 * selection bits are set.
 */
#include "sheet_protection.h"

namespace kit::xlsx {

const ProtectionItem kProtectionItems[kProtectionItemCount] = {
    {"objects", false},      {"scenarios", false},         {"formatCells", true},
    {"formatColumns", true}, {"formatRows", true},         {"insertColumns", true},
    {"insertRows", true},    {"insertHyperlinks", true},   {"deleteColumns", true},
    {"deleteRows", true},    {"selectLockedCells", false}, {"sort", true},
    {"autoFilter", true},    {"pivotTables", true},        {"selectUnlockedCells", false}};

namespace {
constexpr int kSelectLocked = 10, kSelectUnlocked = 14;
constexpr int kDefaultOptions = (1 << kSelectLocked) | (1 << kSelectUnlocked);
}  // namespace

bool protectionAttribute(int options, int item) {
    if (options == -1) options = kDefaultOptions;
    return (options & (1 << item)) == 0;
}

int protectionOptions(const bool* values) {
    int options = 0;
    for (int i = 0; i < kProtectionItemCount; ++i)
        if (!values[i]) options |= 1 << i;
    // Values equal to the default mask fold back to -1, so reading and then writing a default
    // sheet keeps the sentinel.
    return options == kDefaultOptions ? -1 : options;
}

}  // namespace kit::xlsx
