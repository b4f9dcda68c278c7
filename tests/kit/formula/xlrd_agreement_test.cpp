// xlrd, an independent BIFF8 reader, renders the compiler's tokens as the
// formula that was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fake_book.h"
#include "kit/formula/function_table.h"
#include "support/independent_readers.h"

namespace kit::formula {
namespace {

using testing::FakeBook;

struct Case {
    const wchar_t* text;
    const char* xlrd;  // xlrd's rendering: numbers as floats, error literals quoted
};

const Case kCases[] = {
    {L"1+2*3", "1.0+2.0*3.0"},
    {L"(1+2)*3", "(1.0+2.0)*3.0"},
    {L"-A1^2", "-A1^2.0"},
    {L"A1%", "A1%"},
    {L"\"a\"&B$2", "\"a\"&B$2"},
    {L"A1<>$B$1", "A1<>$B$1"},
    {L"SUM(A1:B2)", "SUM(A1:B2)"},
    {L"ROUND(1.5,0)", "ROUND(1.5,0.0)"},
    {L"IF(A1>0,\"pos\",\"neg\")", "IF(A1>0.0,\"pos\",\"neg\")"},
    {L"IF(A1,1)", "IF(A1,1.0)"},
    {L"VLOOKUP(A1,B1:C9,2,FALSE)", "VLOOKUP(A1,B1:C9,2.0,FALSE)"},
    {L"INDEX(A1:C3,2,2)", "INDEX(A1:C3,2.0,2.0)"},
    {L"NOW()", "NOW()"},
    {L"CONCATENATE(\"x\",A1)", "CONCATENATE(\"x\",A1)"},
    {L"Sheet1!A1", "Sheet1!A1:A1"},
    {L"Sheet3!$B$2:$C$4", "Sheet3!$B$2:$C$4"},
    {L"Rate*2", "Rate*2.0"},
    {L"#N/A", "\"#N/A\""},
    {L"TRUE", "TRUE"},
    {L"65536", "65536.0"},
};

// Compiles every text and has xlrd render the tokens, one line per formula.
std::vector<std::string> renderWithXlrd(const std::vector<std::wstring>& texts) {
    FakeBook book;
    // Unique per process: ctest runs the tests of this file side by side.
    static int calls = 0;
    std::string input = ::testing::TempDir() + "formula_xlrd_input_" + std::to_string(getpid()) + "_" +
                        std::to_string(++calls) + ".txt";
    {
        std::ofstream out(input);
        for (const std::wstring& text : texts) {
            CompileResult compiled;
            std::string error;
            EXPECT_TRUE(compile(text, book, Kind::Cell, 0, compiled, error)) << error;
            for (uint8_t b : compiled.rgce) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << '\n';
        }
    }
    std::string command =
        std::string(ZXL_PYTHON) + " " + ZXL_SOURCE_DIR + "/tests/kit/formula/xlrd_render.py " + input;
    for (const auto& e : book.externSheets)
        command += " " + std::to_string(e.first) + ":" + std::to_string(e.second);
    int status = 0;
    std::vector<std::string> lines = zxl_test::outputLines(command, status);
    EXPECT_EQ(status, 0);
    std::remove(input.c_str());
    return lines;
}

TEST(FormulaXlrd, IndependentReaderAgrees) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    std::vector<std::wstring> texts;
    for (const Case& c : kCases) texts.push_back(c.text);
    std::vector<std::string> lines = renderWithXlrd(texts);
    ASSERT_EQ(lines.size(), std::size(kCases));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], kCases[i].xlrd);
}

// Ids and argument counts of the whole built-in table against xlrd's own table:
// a wrong id renders another name, a wrong fixed count unbalances xlrd's stack.
TEST(FormulaXlrd, AgreesOnEveryBuiltInFunction) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    size_t count = 0;
    const FunctionInfo* table = functionTable(&count);
    std::vector<std::wstring> texts;
    std::vector<std::string> expected;
    for (size_t i = 0; i < count; ++i) {
        const FunctionInfo& f = table[i];
        if (f.isAddin()) continue;
        for (int argc : {f.minArgs, f.maxArgs > f.minArgs ? f.minArgs + 1 : -1}) {
            if (argc < 0) continue;
            std::wstring text(f.name, f.name + std::strlen(f.name));
            std::string want = f.name;
            text += L"(";
            want += "(";
            for (int a = 0; a < argc; ++a) {
                text += a ? L",1" : L"1";
                want += a ? ",1.0" : "1.0";
            }
            texts.push_back(text + L")");
            expected.push_back(want + ")");
            // xlrd's table is older than Excel 97 here: FIXED's decimals became
            // optional and GETPIVOTDATA takes field/item pairs.
            if (expected.back() == "FIXED(1.0)" || expected.back() == "GETPIVOTDATA(1.0,1.0,1.0)") {
                texts.pop_back();
                expected.pop_back();
            }
        }
    }
    std::vector<std::string> lines = renderWithXlrd(texts);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
}

}  // namespace
}  // namespace kit::formula
