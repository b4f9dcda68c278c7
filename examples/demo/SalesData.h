// The sample data and the layout of the sales report. Header-only so that the
// test of the demo computes the same rows the demo writes.
#pragma once
#include <cmath>

namespace salesdemo {

constexpr int kSaleCount = 1000;
constexpr int kColumnCount = 7;

// 1-based sheet rows, as a script counts them.
constexpr int kTitleRow = 1;
constexpr int kHeaderRow = 3;
constexpr int kFirstDataRow = kHeaderRow + 1;
constexpr int kLastDataRow = kFirstDataRow + kSaleCount - 1;
constexpr int kTotalRow = kLastDataRow + 1;
// The picture sits right of the table, beside the title.
constexpr int kPictureRow = 1;
constexpr int kPictureCol = kColumnCount + 2;

constexpr const char* kSalesSheet = "Sales";
constexpr const char* kSummarySheet = "Summary";
constexpr const char* kTitle = "Quarterly Sales Report";
constexpr const char* kHeaders[kColumnCount] = {"Date",       "Region",   "Product", "Units",
                                                "Unit price", "Discount", "Revenue"};
constexpr const char* kRegions[] = {"North", "South", "East", "West"};
constexpr int kRegionCount = 4;
constexpr const char* kProducts[] = {"Widget", "Gadget", "Gizmo", "Sprocket", "Doohickey"};
constexpr double kPrices[] = {4.5, 12.0, 7.25, 19.99, 2.4};
constexpr int kProductCount = 5;

// Formulas of the total row (without the leading "=").
constexpr const char* kUnitsTotal = "SUM(D4:D1003)";
constexpr const char* kDiscountAverage = "AVERAGE(F4:F1003)";
constexpr const char* kRevenueTotal = "SUM(G4:G1003)";

struct Sale {
    int year = 2026, month = 1, day = 1;
    const char* region = "";
    const char* product = "";
    int units = 0;
    double unitPrice = 0;
    double discount = 0;
    double revenue = 0;
};

// Sale i (0-based): one day of the first quarter of 2026, cycling through
// regions and products; the numbers follow from i alone.
inline Sale sale(int i) {
    static const int kMonthDays[] = {31, 28, 31};
    Sale s;
    int dayOfQuarter = i % 90;
    s.month = 1;
    while (dayOfQuarter >= kMonthDays[s.month - 1]) {
        dayOfQuarter -= kMonthDays[s.month - 1];
        ++s.month;
    }
    s.day = dayOfQuarter + 1;
    s.region = kRegions[i % kRegionCount];
    int product = (i * 7 + i / kRegionCount) % kProductCount;
    s.product = kProducts[product];
    s.units = 1 + (i * 37) % 50;
    s.unitPrice = kPrices[product];
    s.discount = (i % 5) * 0.025;
    s.revenue = std::round(s.units * s.unitPrice * (1 - s.discount) * 100) / 100;
    return s;
}

inline double revenueOfRegion(int region) {
    double total = 0;
    for (int i = region; i < kSaleCount; i += kRegionCount) total += sale(i).revenue;
    return std::round(total * 100) / 100;
}

}  // namespace salesdemo
