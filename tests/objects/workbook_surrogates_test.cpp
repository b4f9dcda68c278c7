// Host text holding characters that are no code point (a lone surrogate, a
// value above U+10FFFF) reaches the sheet with U+FFFD in their place, so the
// saved file stays readable and keeps the rest of the text.
#include "saved_cells.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

using objtest::savedCells;

class Surrogates : public WorkbookTest, public ::testing::WithParamInterface<qshort> {};

TEST_P(Surrogates, BecomeReplacementCharactersInTheSavedFile) {
    ZXL_REQUIRE_CELL_READER(GetParam());
    auto text = [](std::initializer_list<wchar_t> chars) { return Value::text(std::wstring(chars)); };
    Instance wb = workbook(GetParam());
    host.call(wb, "$populateFromList",
              {Value::list({{L"t", fftCharacter}}, {{text({L'a', 0xD800, L'b'})}, {text({0xDC00})}})});
    Instance ws = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    Instance c = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::text(L"B")}));
    host.set(c, "$value", text({0xD83D, 0xDE00, L'!', wchar_t(0x110000)}));
    expectNoError();

    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(1, 1).asText(), L"a\uFFFDb");
    EXPECT_EQ(back.cell(2, 1).asText(), L"\uFFFD");
    EXPECT_EQ(back.cell(1, 2).asText(), L"\uFFFD\uFFFD!\uFFFD");

    const std::string path = tempFile(GetParam() == kXlsx ? "surrogates.xlsx" : "surrogates.xls");
    ASSERT_TRUE(host.call(wb, "$save", {Value::text(wide(path))}).asBool())
        << host.get(wb, "$errorMessage").asUtf8();
    EXPECT_EQ(savedCells(path),
              "1 1 text 'a\\ufffdb' General\n1 2 text '\\ufffd\\ufffd!\\ufffd' General\n"
              "2 1 text '\\ufffd' General\n");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, Surrogates, ::testing::Values(kXls, kXlsx),
                         [](const ::testing::TestParamInfo<qshort>& info) {
                             return std::string(info.param == kXls ? "xls" : "xlsx");
                         });

}  // namespace
}  // namespace wbtest
