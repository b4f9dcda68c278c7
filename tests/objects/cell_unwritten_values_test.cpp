// A value the cell cannot hold is reported through "$error", by $setValue and
// by assigning $value alike; the cell keeps what it held.
#include <cmath>
#include <limits>

#include "cell_fixture.h"

namespace sheettest {
namespace {

class CellUnwritten : public SheetTest {
protected:
    // The cell C2 holding the text "kept".
    Instance keptCell() {
        // The column is given as the letter "C" here, while detail reports it as column 3, so both
        // helpers refer to the same cell.
        Instance c = cell(2, T(L"C"));
        host.set(c, "$value", T(L"kept"));
        // The setup write is cleared from the error list so that each test counts only the errors
        // raised by its own writes.
        host.clearErrors();
        return c;
    }

    // Builds the error text up to the reason. Tests compare only this prefix, because the kit may
    // add words after it. With an empty reason it is just the fixed lead, which the size check
    // uses to prove that some reason follows.
    static std::wstring detail(const std::wstring& reason) {
        return L"Unable to write the value at row 2, column 3.  Error: " + reason;
    }
};

const std::wstring kNoFiniteNumber = L"a number cell cannot hold NaN or infinity";

TEST_F(CellUnwritten, SetValueReportsWhatTheCellCannotHold) {
    // A format added by a second workbook. Passing it to a cell of the fixture's book is refused,
    // and since the expected reason is empty, only the lead and the presence of further text are
    // checked.
    Instance other = host.create(kWorkbookClass);
    const Instance foreign = host.instanceOf(host.call(other, "$addFormat"));
    struct Case {
        const char* label;
        std::vector<Value> params;
        std::wstring reasonStart;  // the kit's own words may go on
    };
    // 32768 characters is one past the limit; the next test writes exactly 32767. The NUL text is
    // built with an explicit length of 3 so the NUL is kept inside the string instead of ending
    // it.
    const Case cases[] = {
        {"NaN", {N(std::nan(""))}, kNoFiniteNumber},
        {"infinity as a number",
         {N(std::numeric_limits<double>::infinity()), noFormat(host), I(2)},
         kNoFiniteNumber},
        {"-infinity", {N(-std::numeric_limits<double>::infinity())}, kNoFiniteNumber},
        {"text too long", {T(std::wstring(32768, L'x'))}, L"text is longer than 32767"},
        {"NUL in text", {T(std::wstring(L"a\0b", 3))}, L"text holds a NUL character"},
        {"format of another book", {I(5), Value::object(foreign)}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a freshly reset cell, so the closing check shows that this case's refusal
        // left "kept" in place.
        Instance target = keptCell();
        const CallResult r = host.callFull(target, "$setValue", c.params);
        // A refused $setValue returns nothing.
        EXPECT_FALSE(r.hasResult);
        // ASSERT stops the case before errors()[0] is read if no error, or more than one, arrived.
        ASSERT_EQ(host.errors().size(), 1u);
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -2);
        EXPECT_EQ(e.method, L"$setValue");
        const std::wstring lead = detail(c.reasonStart);
        EXPECT_EQ(e.detail.substr(0, lead.size()), lead);
        EXPECT_GT(e.detail.size(), detail(L"").size()) << "the reason is given";
        EXPECT_EQ(host.get(target, "$value").asText(), L"kept");
        // Clearing here lets the next case's size check start from zero.
        host.clearErrors();
    }
}

TEST_F(CellUnwritten, AssigningValueReportsAndStillAnswersOne) {
    Instance target = keptCell();
    // Unlike a refused $setValue, the refused assignment still answers 1.
    EXPECT_EQ(host.set(target, "$value", N(std::numeric_limits<double>::infinity())), 1);
    expectOneError(-2, detail(kNoFiniteNumber), L"$value");
    // The length 9 keeps the embedded NUL and the text after it.
    EXPECT_EQ(host.set(target, "$value", T(std::wstring(L"cut\0short", 9))), 1);
    expectOneError(-2, detail(L"text holds a NUL character"), L"$value");
    EXPECT_EQ(host.get(target, "$value").asText(), L"kept");

    // What lands is as silent as ever.
    const std::wstring longest(32767, L'y');
    EXPECT_EQ(host.set(target, "$value", T(longest)), 1);
    // A different cell, so the number write does not disturb target's text.
    host.call(cell(3, 3), "$setValue", {N(2.5)});
    expectNoError();
    EXPECT_EQ(host.get(target, "$value").asText(), longest);
    EXPECT_EQ(host.get(cell(3, 3), "$value").asNumber(), 2.5);
}

TEST_F(CellUnwritten, CellsBeyondTheBookTypesLastRowAndColumnAreReported) {
    const struct {
        qshort type;
        qlong lastRow;
        qlong lastCol;
    } books[] = {{kXls, 65536, 256}, {kXlsx, 1048576, 16384}};
    for (const auto& b : books) {
        SCOPED_TRACE(b.type);
        useBookType(b.type);
        EXPECT_EQ(host.set(cell(b.lastRow, b.lastCol), "$value", I(1)), 1);
        expectNoError();
        for (const auto& beyond :
             {std::make_pair(b.lastRow + 1, qlong(1)), std::make_pair(qlong(1), b.lastCol + 1)}) {
            host.call(cell(beyond.first, beyond.second), "$setValue", {I(2)});
            ASSERT_EQ(host.errors().size(), 1u);
            const std::wstring lead = L"Unable to write the value at row " + std::to_wstring(beyond.first) +
                                      L", column " + std::to_wstring(beyond.second) + L".  Error: ";
            EXPECT_EQ(host.errors()[0].detail.substr(0, lead.size()), lead);
            host.clearErrors();
        }
        // The last cell keeps its 1 after the refused writes next to it.
        EXPECT_EQ(host.get(cell(b.lastRow, b.lastCol), "$value").asInt(), 1);
    }
}

}  // namespace
}  // namespace sheettest
