// Properties of reference adjustment over many generated formulas: the result
// always parses, and removing the lines just inserted gives the text back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/formula/adjust_references.h"
#include "kit/formula/formula_check.h"

namespace kit::formula {
namespace {

// Builds random formula text from a seeded generator, so each seed always yields the same sequence
// of formulas.
class FormulaMaker {
public:
    explicit FormulaMaker(unsigned seed) : random_(seed) {}

    // An operand is followed by 0 to 3 more, each joined by one of + - * / &.
    std::wstring formula() {
        std::wstring text = operand(0);
        for (int n = pick(4); n > 0; --n) text += std::wstring(1, L"+-*/&"[pick(5)]) + operand(0);
        return text;
    }

private:
    // Answers a uniform integer from 0 to n - 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::wstring row() { return std::to_wstring(1 + pick(40)); }
    std::wstring col() { return std::wstring(1, static_cast<wchar_t>(L'A' + pick(8))); }
    // One reference part in three is made absolute, and half the prefixes name a sheet, either
    // bare or quoted.
    std::wstring dollar() { return pick(3) == 0 ? L"$" : L""; }
    std::wstring prefix() {
        switch (pick(6)) {
            case 0:
                return L"Sheet1!";
            case 1:
                return L"'My Data'!";
            case 2:
                return L"Other!";
            default:
                return L"";
        }
    }

    // Areas are written first corner first, as Excel writes them.
    std::wstring reference() {
        // Case 0 gives a column span of up to three columns, case 1 a row span, case 2 an area
        // such as B3:D7, and the remaining two of five a single cell. Each second corner is never
        // before the first.
        switch (pick(5)) {
            case 0: {
                int a = pick(8), b = a + pick(3);
                return prefix() + dollar() + std::wstring(1, L'A' + a) + L':' + dollar() +
                       std::wstring(1, L'A' + b);
            }
            case 1: {
                int a = 1 + pick(40), b = a + pick(5);
                return prefix() + dollar() + std::to_wstring(a) + L':' + dollar() + std::to_wstring(b);
            }
            case 2: {
                int r1 = 1 + pick(40), r2 = r1 + pick(10);
                int c1 = pick(8), c2 = c1 + pick(3);
                return prefix() + dollar() + std::wstring(1, L'A' + c1) + dollar() + std::to_wstring(r1) +
                       L':' + dollar() + std::wstring(1, L'A' + c2) + dollar() + std::to_wstring(r2);
            }
            default:
                return prefix() + dollar() + col() + dollar() + row();
        }
    }

    std::wstring operand(int depth) {
        // Below depth 3 one of eight forms is chosen; from depth 3 a plain reference is forced,
        // which bounds the nesting. Form 4 joins two references with a space, and form 2 is a
        // quoted string that looks like a cell but must not move.
        switch (depth < 3 ? pick(8) : 7) {
            case 0:
                return L"SUM(" + operand(depth + 1) + L"," + operand(depth + 1) + L")";
            case 1:
                return L"(" + operand(depth + 1) + L")";
            case 2:
                return L"\"A" + row() + L"\"";
            case 3:
                return L"Rate";
            case 4:
                return reference() + L" " + reference();
            case 5:
                return row();
            default:
                return reference();
        }
    }

    std::mt19937 random_;
};

TEST(AdjustReferencesProperty, ResultsParseAndInsertThenRemoveRestores) {
    // Both generators have fixed seeds, so a failure repeats on every run.
    FormulaMaker maker(20261214);
    std::mt19937 random(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int i = 0; i < 3000; ++i) {
        std::wstring text = maker.formula();
        std::string error;
        if (!check(text, error)) continue;  // an intersection the generator made unusable
        LineShift shift;
        // Rows or columns are chosen half the time: at is 0 to 39 for rows or 0 to 9 for columns,
        // count is 1 to 4, and the limit matches the axis.
        shift.rows = pick(2) == 0;
        shift.at = pick(shift.rows ? 40 : 10);
        shift.count = 1 + pick(4);
        shift.limit = shift.rows ? kMaxRowsText : kMaxColsText;
        bool onSheet = pick(2) == 0;
        const std::wstring sheet = pick(2) == 0 ? L"Sheet1" : L"My Data";

        shift.insert = true;
        std::wstring inserted = text;
        std::wstring out;
        // A false answer means nothing changed, so the text is kept as it was.
        if (adjustReferences(text, shift, sheet, onSheet, out)) inserted = out;
        ASSERT_TRUE(check(inserted, error)) << std::string(inserted.begin(), inserted.end()) << ": " << error;
        shift.insert = false;
        std::wstring restored = inserted;
        // Removing the lines just inserted at the same place and count must give back the original
        // text exactly.
        if (adjustReferences(inserted, shift, sheet, onSheet, out)) restored = out;
        EXPECT_EQ(restored, text);

        // Removing lines from the original can turn references into #REF!, so the result is only
        // checked to parse.
        std::wstring removed = text;
        if (adjustReferences(text, shift, sheet, onSheet, out)) removed = out;
        ASSERT_TRUE(check(removed, error)) << std::string(removed.begin(), removed.end()) << ": " << error;
    }
}

}  // namespace
}  // namespace kit::formula
