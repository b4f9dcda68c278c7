// The cell's six methods: pictures, values with codes, clearing, comments
// and formulas, with every refusal.
#include <cstring>

#include "cell_fixture.h"

namespace sheettest {
namespace {

// The host must list exactly six methods in a fixed order. Index 0 is $setPicture with three
// parameters, index 2 returns nothing and takes no parameters, and index 4 returns Character.
TEST_F(SheetTest, CellMethodListAndUnboundCell) {
    std::vector<zxltest::MethodInfo> methods = host.methods(kCellClass);
    ASSERT_EQ(methods.size(), 6u);
    EXPECT_EQ(narrow(methods[0].name), "$setPicture");
    EXPECT_EQ(methods[0].params.size(), 3u);
    EXPECT_EQ(methods[2].returnType, fftNone);
    EXPECT_TRUE(methods[2].params.empty());
    EXPECT_EQ(methods[4].returnType, fftCharacter);

    // A cell created directly by the host is bound to no sheet. Every method called on it,
    // whatever its arguments, reports code -2 with kNoDependencies and an empty detail.
    Instance loose = host.create(kCellClass);
    for (const zxltest::MethodInfo& m : methods) {
        host.call(loose, narrow(m.name), {I(1), I(1)});
        expectOneError(-2, kNoDependencies, L"", narrow(m.name));
    }
    // These method ids are not among the cell's methods. They give no result and report no error.
    for (qlong id : {3999, 4006, 4100}) {
        CallResult r = host.callId(cell(1, 1), id, {I(1)});
        EXPECT_FALSE(r.hasResult);
    }
    expectNoError("unknown ids report nothing");
}

// One refusal case: the method called, its arguments, the error code expected, and the detail text
// expected.
struct CellRefusal {
    const char* method;
    std::vector<Value> params;
    qlong code;
    std::wstring detail;
};

TEST_F(SheetTest, CellRefusalsReportTheirTexts) {
    Instance font = host.instanceOf(host.call(book, "$addFont"));
    host.clearErrors();
    const std::wstring countText = L"Invalid number of parameters. Takes 2 or 3 parameters.";
    // $setPicture with one or four arguments gives the count text. A text width or a date height
    // names the missing parameter. $setValue refuses an integer or a font object as its format.
    // $readFormula fails with -2 because the cell holds a plain number.
    const CellRefusal cases[] = {
        {"$setPicture", {}, -102, L""},
        {"$setPicture", {T(L"x"), I(1)}, -102, L""},
        {"$setPicture", {I(0)}, -102, countText},
        {"$setPicture", {I(0), I(1), I(2), I(3)}, -102, countText},
        {"$setPicture", {I(0), I(100), T(L"abc")}, -102, L"Third parameter, width, is required."},
        {"$setPicture",
         {I(0), Value::date(2020, 1, 1), I(100)},
         -102,
         L"Second parameter, height, is required."},
        {"$setValue", {}, -102, L"First parameter, value, is required."},
        {"$setValue", {I(5), I(3)}, -102, L"Unrecognized second parameter, format.  Expected Format object."},
        {"$setValue",
         {I(5), Value::object(font)},
         -102,
         L"Unrecognized second parameter, format.  Expected Format object."},
        {"$setComment", {}, -102, L"First parameter, comment, is required."},
        {"$readFormula",
         {},
         -2,
         L"Cannot return formula for the cell.  Cell does not contain a formula value."},
        {"$writeFormula", {}, -2, L"Parameter 1 is unrecognized.  Expected Character containing formula."},
    };
    // The cell is seeded with 99, so the final check proves that no refused call wrote anything.
    Instance c = cell(2, 2);
    host.set(c, "$value", I(99));
    for (const CellRefusal& r : cases) {
        const std::string label = std::string(r.method) + " / " + narrow(r.detail);
        CallResult result = host.callFull(c, r.method, r.params);
        EXPECT_FALSE(result.hasResult) << label;
        expectOneError(r.code, r.detail, std::wstring(r.method, r.method + std::strlen(r.method)), label);
    }
    EXPECT_EQ(describe(host.get(c, "$value")), "Integer 99") << "nothing was written";
}

// Each case gives the arguments, the described value read back and the resulting cell type. A
// third argument is a value code numbered like the kCellType constants: 1 and 6 write a blank, 2
// parses text such as "12.5" as a number, 3 writes 7 as the text "7", and 4 turns 1 into true and
// "NO" into false. A code given as the text "4" is also read. Lists, binaries and constants become
// blanks.
TEST_F(SheetTest, SetValueWritesByCodeOrByType) {
    const struct {
        std::vector<Value> params;
        std::string value;
        std::string type;
    } cases[] = {
        {{I(42)}, "Integer 42", "Constant kCellTypeNumber"},
        {{Value::number(-0.5)}, "Number -0.5", "Constant kCellTypeNumber"},
        {{T(L"text")}, "Character text", "Constant kCellTypeString"},
        {{Value::boolean(true)}, "Boolean true", "Constant kCellTypeBoolean"},
        {{I(7), Value::empty(), I(3)}, "Character 7", "Constant kCellTypeString"},
        {{T(L"12.5"), Value::empty(), I(2)}, "Number 12.5", "Constant kCellTypeNumber"},
        {{T(L"x"), Value::empty(), I(1)}, "Character ", "Constant kCellTypeBlank"},
        {{I(3), Value::empty(), I(6)}, "Character ", "Constant kCellTypeBlank"},
        {{I(1), Value::empty(), I(4)}, "Boolean true", "Constant kCellTypeBoolean"},
        {{T(L"NO"), Value::empty(), I(4)}, "Boolean false", "Constant kCellTypeBoolean"},
        {{Value::boolean(true), Value::empty(), T(L"4")}, "Boolean true", "Constant kCellTypeBoolean"},
        {{Value::list({{L"a", fftInteger}})}, "Character ", "Constant kCellTypeBlank"},
        {{Value::binary({1, 2, 3})}, "Character ", "Constant kCellTypeBlank"},
        {{Value::constant(L"kPaperA4")}, "Character ", "Constant kCellTypeBlank"},
    };
    for (const auto& c : cases) {
        Instance target = cell(1, 1);
        // Each case starts from an empty cell so that no earlier value leaks into its result.
        host.call(target, "$clear");
        std::vector<Value> params = c.params;
        // For three-argument cases, the empty middle placeholder is replaced with noFormat(host)
        // before the call.
        if (params.size() == 3) params[1] = noFormat(host);
        CallResult r = host.callFull(target, "$setValue", params);
        EXPECT_FALSE(r.hasResult) << "$setValue hands back no result";
        EXPECT_EQ(describe(host.get(target, "$value")), c.value) << describe(c.params[0]);
        EXPECT_EQ(cellTypeOf(host, target), c.type) << describe(c.params[0]);
        expectNoError(describe(c.params[0]));
    }
}

// Codes 0, 7, -2 and 100 match no cell type. The call leaves "kept" in place and reports no error.
TEST_F(SheetTest, UnknownValueCodesWriteNothingAndSucceed) {
    Instance c = cell(1, 1);
    host.set(c, "$value", T(L"kept"));
    for (qlong code : {0, 7, -2, 100}) {
        host.call(c, "$setValue", {I(5), noFormat(host), I(code)});
        EXPECT_EQ(narrow(host.get(c, "$value").asText()), "kept") << code;
    }
    // An unreadable code falls back to the value's type.
    host.call(c, "$setValue", {I(5), noFormat(host), T(L"two")});
    EXPECT_EQ(describe(host.get(c, "$value")), "Integer 5");
    expectNoError();
}

// The percent constant must exist before it is used. The format passed to $setValue must then be
// the one the cell hands back.
TEST_F(SheetTest, SetValueWithAFormatObjectUsesItsFormat) {
    Instance format = host.instanceOf(host.call(book, "$addFormat"));
    qlong percent = 0;
    ASSERT_TRUE(host.constantValue(L"kNumFormatPercent0", percent));
    host.set(format, "$numFormat", Value::constant(L"kNumFormatPercent0"));
    Instance c = cell(1, 1);
    host.call(c, "$setValue", {Value::number(0.25), Value::objref(format)});
    Instance applied = host.instanceOf(host.get(c, "$cellFormat"));
    EXPECT_EQ(describe(host.get(applied, "$numFormat")), "Constant kNumFormatPercent0");
    expectNoError();
}

// Clearing leaves the cell Empty, not Blank, and leaves the neighbouring cell (1, 2) unchanged.
TEST_F(SheetTest, ClearEmptiesTheCellOnly) {
    Instance a = cell(1, 1), b = cell(1, 2);
    host.set(a, "$value", I(1));
    host.set(b, "$value", I(2));
    CallResult r = host.callFull(a, "$clear");
    EXPECT_FALSE(r.hasResult);
    EXPECT_EQ(cellTypeOf(host, a), "Constant kCellTypeEmpty");
    EXPECT_EQ(describe(host.get(b, "$value")), "Integer 2");
    expectNoError();
}

// $writeFormula returns true for a formula it accepts. An unparsable formula returns false without
// a method error, leaving its reason in the workbook's error text instead.
TEST_F(SheetTest, FormulasAreWrittenAndReadBack) {
    Instance c = cell(3, 1);
    CallResult written = host.callFull(c, "$writeFormula", {T(L"SUM(A1:A2)")});
    EXPECT_EQ(describe(written.result), "Boolean true");
    EXPECT_EQ(describe(host.get(c, "$isFormula")), "Boolean true");
    EXPECT_EQ(describe(host.call(c, "$readFormula")), "Character SUM(A1:A2)");

    CallResult refused = host.callFull(c, "$writeFormula", {T(L"NOSUCHFUNCTION(")});
    EXPECT_EQ(describe(refused.result), "Boolean false");
    expectNoError("a refused formula is no failure of the method");
    EXPECT_NE(bookError(), "ok");
}

// The picture must be registered first so that id 0 exists for the $setPicture calls. $setComment
// takes one, two or four arguments. $setPicture accepts a fractional or text second argument when
// only two are given.
TEST_F(SheetTest, CommentsAndPicturesAreAccepted) {
    Value id = host.call(book, "$addPictureRaw", {Value::binary(tinyPng()), I(74)});
    ASSERT_EQ(describe(id), "Integer 0");
    const struct {
        const char* method;
        std::vector<Value> params;
    } calls[] = {
        {"$setComment", {T(L"note")}},
        {"$setComment", {T(L"note"), T(L"")}},
        {"$setComment", {I(12), T(L"Ann"), I(200), T(L"x")}},
        {"$setPicture", {I(0), Value::number(0.5)}},
        {"$setPicture", {I(0), I(100), I(200)}},
        {"$setPicture", {I(0), T(L"abc")}},
    };
    for (const auto& c : calls) {
        CallResult r = host.callFull(cell(2, 2), c.method, c.params);
        EXPECT_FALSE(r.hasResult) << c.method;
        expectNoError(c.method);
    }
}

}  // namespace
}  // namespace sheettest
