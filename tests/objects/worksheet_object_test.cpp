// The worksheet object itself: its tables, binding, copy, "$cell", and what
// it answers once its sheet no longer belongs to the book.
#include "worksheet_fixture.h"

namespace sheettest {
namespace {

TEST_F(SheetTest, MethodListHasTheTwentySevenMethods) {
    std::vector<zxltest::MethodInfo> methods = host.methods(kWorksheetClass);
    // The method list must have a fixed order. The checks below address methods by their position
    // in it.
    ASSERT_EQ(methods.size(), 27u);
    std::size_t params = 0;
    for (const zxltest::MethodInfo& m : methods) {
        EXPECT_EQ(m.flags, 0);
        params += m.params.size();
    }
    // The parameter records add up to 65. This is the total that the message explains.
    EXPECT_EQ(params, 63u + 2u) << "63 records, two of them shared by the pixel methods";
    const zxltest::MethodInfo& clearRepeats = methods[21];
    EXPECT_EQ(narrow(clearRepeats.name), "$clearPrintRepeats");
    EXPECT_EQ(clearRepeats.returnType, fftNone);
    EXPECT_TRUE(clearRepeats.params.empty());
    const zxltest::MethodInfo& getMerge = methods[5];
    ASSERT_EQ(getMerge.params.size(), 6u);
    // The flag values are compared exactly as numbers and are not read as meanings here.
    EXPECT_EQ(getMerge.params[2].flags, 0x200000);
    EXPECT_EQ(narrow(methods[26].name), "$colPixWidth");
    ASSERT_EQ(methods[26].params.size(), 1u);
    EXPECT_EQ(narrow(methods[26].params[0].name), "col");
    const zxltest::MethodInfo& setCol = methods[3];
    ASSERT_EQ(setCol.params.size(), 5u);
    EXPECT_EQ(setCol.params[3].flags, 0x4000);
    EXPECT_EQ(setCol.params[4].flags, 0x4000);
}

TEST_F(SheetTest, UnboundWorksheetRefusesEveryMethodWithTheDependencyText) {
    Instance loose = host.create(kWorksheetClass);
    for (const char* method :
         {"$cell", "$colWidth", "$setMerge", "$clear", "$clearPrintArea", "$delNamedRange"}) {
        // The two integer parameters give every method something to receive. The refusal comes
        // before they are used.
        CallResult result = host.callFull(loose, method, {Value::integer(1), Value::integer(1)});
        EXPECT_EQ(result.answer, 0);
        EXPECT_FALSE(result.hasResult);
        ASSERT_EQ(host.errors().size(), 1u) << method;
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -2);
        EXPECT_EQ(narrow(e.message), "Method failed.");
        EXPECT_EQ(e.detail, kNoDependencies);
        EXPECT_TRUE(e.method.empty()) << "no method name for an unbound object";
        // The error goes to the loose instance itself, with no method name attached.
        EXPECT_EQ(e.target, loose) << "no error instance: its own instance hears of it";
        host.clearErrors();
    }
}

TEST_F(SheetTest, CellByLettersOrNumberIsTheSameCell) {
    Instance byLetter = cell(2, Value::text(L"B"));
    Instance byNumber = cell(2, 2);
    ASSERT_TRUE(byLetter);
    ASSERT_TRUE(byNumber);
    EXPECT_NE(byLetter, byNumber) << "every call hands out a new instance";
    EXPECT_EQ(host.get(byLetter, "$row").asInt(), 2);
    EXPECT_EQ(host.get(byLetter, "$col").asInt(), 2);
    host.set(byLetter, "$value", Value::text(L"shared"));
    EXPECT_EQ(narrow(host.get(byNumber, "$value").asText()), "shared");
    // Row and column given as texts, "2" and "B", name the same cell as the integers do.
    Instance byText = host.instanceOf(host.call(sheet, "$cell", {Value::text(L"2"), Value::text(L"B")}));
    EXPECT_EQ(narrow(host.get(byText, "$value").asText()), "shared");
    Instance twoLetters = cell(1, Value::text(L"AA"));
    // Letters count in base 26, from A=1 to Z=26, so "AA" gives 26·1 + 1 = 27.
    EXPECT_EQ(host.get(twoLetters, "$col").asInt(), 27);
    expectNoError();
}

TEST_F(SheetTest, CellReportsToTheWorkbook) {
    Instance c = cell(1, 1);
    // Reading a formula from a cell that holds none fails. The report is addressed to the workbook
    // instance, not to the cell.
    host.call(c, "$readFormula");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book);
    host.clearErrors();
}

TEST_F(SheetTest, CellAtRowZeroIsHandedOutButRefusesEverything) {
    // Zero, a negative row and the smallest 32-bit value all produce a cell. Every later call on
    // that cell is refused as unbound.
    for (qlong row : {0, -5, static_cast<qlong>(INT32_MIN)}) {
        Instance c = cell(row, 1);
        ASSERT_TRUE(c) << row;
        expectNoError("$cell itself succeeds");
        host.call(c, "$clear");
        expectOneError(-2, kNoDependencies, L"", "row " + std::to_string(row));
        EXPECT_TRUE(host.get(c, "$value").isEmpty());
        EXPECT_TRUE(host.get(c, "$row").isEmpty());
        // An assignment to such a cell returns 0, and it returns no error count.
        EXPECT_EQ(host.set(c, "$value", Value::integer(1)), 0);
    }
}

TEST_F(SheetTest, CopyIntoAnUnboundWorksheetSharesSheetAndErrorInstance) {
    Instance target = host.create(kWorksheetClass);
    // The copy binds the loose target to the fixture's sheet. A write through the target is
    // therefore seen by a cell fetched from the original.
    host.copy(sheet, target);
    Instance c = host.instanceOf(host.call(target, "$cell", {Value::integer(1), Value::integer(1)}));
    host.set(c, "$value", Value::integer(5));
    EXPECT_EQ(host.get(cell(1, 1), "$value").asInt(), 5);
    // $colWidth without a column fails, and the report goes to the book, just as it does for the
    // original sheet.
    host.call(target, "$colWidth");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book);
    host.clearErrors();
}

TEST_F(SheetTest, CopyOfAnUnboundWorksheetUnbindsTheTarget) {
    Instance loose = host.create(kWorksheetClass);
    Instance target = addSheet(L"Second");
    // Copying an unbound worksheet over a bound one leaves the target unbound, even though it had
    // its own sheet.
    host.copy(loose, target);
    host.call(target, "$colWidth", {Value::integer(1)});
    expectOneError(-2, kNoDependencies, L"");
}

// Everything that ends the sheet's membership in the book: the objects bound
// to it must answer as unbound ones do and never reach the kit again.
struct SheetEnding {
    const char* label;
    // Takes the host and the book, and does whatever removes sheet 1 from that book.
    void (*end)(TestHost& host, const Instance& book);
};

void expectDetached(TestHost& host, const Instance& ws, const Instance& c, const std::string& label) {
    for (const char* method : {"$colWidth", "$setMerge", "$cell"}) {
        // Four integers are enough for $setMerge, the method here with the most parameters. The
        // other two methods receive extra parameters.
        host.call(ws, method, {Value::integer(1), Value::integer(1), Value::integer(1), Value::integer(1)});
        ASSERT_EQ(host.errors().size(), 1u) << label << " " << method;
        EXPECT_EQ(host.errors()[0].detail, kNoDependencies) << label;
        EXPECT_EQ(host.errors()[0].code, -2) << label;
        host.clearErrors();
    }
    host.call(c, "$setValue", {Value::integer(3)});
    ASSERT_EQ(host.errors().size(), 1u) << label;
    EXPECT_EQ(host.errors()[0].detail, kNoDependencies) << label;
    host.clearErrors();
    // An unbound worksheet reads as empty, and assignments to it return 0.
    for (const char* property : {"$lastRow", "$zoom", "$header", "$paper"}) {
        EXPECT_TRUE(host.get(ws, property).isEmpty()) << label << " " << property;
        EXPECT_EQ(host.set(ws, property, Value::integer(1)), 0) << label << " " << property;
    }
    for (const char* property : {"$value", "$cellType", "$cellFormat", "$isDate"}) {
        EXPECT_TRUE(host.get(c, property).isEmpty()) << label << " " << property;
    }
    EXPECT_EQ(host.set(c, "$value", Value::integer(9)), 0) << label;
}

TEST_F(SheetTest, ObjectsOfAnEndedSheetAnswerAsUnboundOnes) {
    // Deleting the sheet and reading a file's TOC both end the sheet's membership. The TOC path
    // does not exist, yet the book is still emptied.
    const SheetEnding endings[] = {
        {"$delSheet", [](TestHost& h, const Instance& b) { h.call(b, "$delSheet", {Value::integer(1)}); }},
        {"$getTOC",
         [](TestHost& h, const Instance& b) { h.call(b, "$getTOC", {Value::text(L"/nonexistent/x.xls")}); }},
    };
    for (const SheetEnding& ending : endings) {
        // Each ending starts over with a fresh XLS book and a new "Data" sheet.
        useBookType(kXls);
        Instance ws = sheet;
        Instance c = cell(3, 3);
        // This second instance for the same sheet must also detach, not only the instance that
        // created the sheet.
        Instance sameSheet = host.instanceOf(host.call(book, "$getSheet", {Value::integer(1)}));
        host.set(c, "$value", Value::integer(7));
        ending.end(host, book);
        host.clearErrors();
        expectDetached(host, ws, c, ending.label);
        expectDetached(host, sameSheet, c, ending.label);
    }
}

// Both $load, given a missing file, and $initialize give the workbook a new, empty book.
TEST_F(SheetTest, AfterLoadTheWorksheetKeepsWorkingOnTheEarlierBook) {
    for (const char* method : {"$load", "$initialize"}) {
        useBookType(kXls);
        Instance c = cell(1, 1);
        host.set(c, "$value", Value::integer(1));
        if (std::string(method) == "$load") {
            host.call(book, "$load", {Value::text(L"/nonexistent/zxl_missing.xls")});
        } else {
            host.call(book, "$initialize");
        }
        host.clearErrors();
        host.set(c, "$value", Value::integer(2));
        EXPECT_EQ(host.get(c, "$value").asInt(), 2) << method;
        // A value in row 1 gives a last row of 2, because the last row is one past the used range.
        EXPECT_EQ(host.get(sheet, "$lastRow").asInt(), 2) << method;
        EXPECT_EQ(host.get(book, "$sheetCount").asInt(), 0) << method << ": the new book has none of it";
        expectNoError(method);
    }
}

TEST_F(SheetTest, DeletingAnotherSheetLeavesThisOneWorking) {
    Instance second = addSheet(L"Second");
    Instance c = host.instanceOf(host.call(second, "$cell", {Value::integer(1), Value::integer(1)}));
    // Deletes "Data" at index 1. The "Second" sheet and its cell stay bound.
    host.call(book, "$delSheet", {Value::integer(1)});
    host.set(c, "$value", Value::text(L"still here"));
    EXPECT_EQ(narrow(host.get(c, "$value").asText()), "still here");
    // The cell at row 1 gives a last row of 2. This shows "Second" still answers after the sheet
    // before it was deleted.
    EXPECT_EQ(host.get(second, "$lastRow").asInt(), 2);
    expectNoError();
}

TEST_F(SheetTest, WorksheetOutlivesItsWorkbookInstance) {
    Instance c = cell(1, 1);
    // Destroying the workbook instance does not end the sheet. The cell and the merge below still
    // succeed.
    host.destroy(book);
    host.set(c, "$value", Value::integer(11));
    EXPECT_EQ(host.get(c, "$value").asInt(), 11);
    EXPECT_EQ(host.call(sheet, "$setMerge",
                        {Value::integer(1), Value::integer(2), Value::integer(1), Value::integer(2)})
                  .asBool(),
              true);
}

TEST_F(SheetTest, ErrorHookMayDestroyTheFailingWorksheet) {
    // The hook destroys the failing worksheet while its error is being reported. The test passes
    // if this ends with the one recorded error.
    host.setErrorHook(book, [this](const ErrorCall&) { host.destroy(sheet); });
    host.call(sheet, "$cell");
    ASSERT_EQ(host.errors().size(), 1u);
    host.clearErrors();
}

}  // namespace
}  // namespace sheettest
