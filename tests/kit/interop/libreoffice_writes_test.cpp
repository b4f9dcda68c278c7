// LibreOffice writes xls and xlsx files from a flat ODS source of the common
// sheet (kSourceSheetFacts), and the kit loads what it wrote. Left out: the
// sheet's default column width, which the xlsx file gives the other columns
// (the kit does not keep a sheet's default width).
#include <gtest/gtest.h>

#include "interop_support.h"
#include "loaded_facts.h"
#include "support/independent_readers.h"

namespace interop_test {
namespace {

// Flat ODS source of the sheet Facts: column A two inches wide, A1:B1 merged under a bold title,
// C1 text outside ASCII, and on row 2 a number shown with three decimals, a boolean, an ISO date
// and three formulas. The cached results follow from A2: A2*2 = 3.25*2 = 6.5 and A2*Rate =
// 3.25*0.5 = 1.625, while =1/0 carries no cached value. Price names A2, Block names A1:D2 and Rate
// stands for 0.5. The loaded book is checked against kSourceSheetFacts, so a change here must be
// matched there.
const char* const kSource = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="wide" style:family="table-column">
   <style:table-column-properties style:column-width="2in"/></style:style>
  <number:number-style style:name="threeDecimals">
   <number:number number:decimal-places="3" number:min-integer-digits="1"/></number:number-style>
  <number:date-style style:name="isoDate">
   <number:year number:style="long"/><number:text>-</number:text>
   <number:month number:style="long"/><number:text>-</number:text>
   <number:day number:style="long"/></number:date-style>
  <style:style style:name="precise" style:family="table-cell" style:data-style-name="threeDecimals"/>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="isoDate"/>
  <style:style style:name="bold" style:family="table-cell">
   <style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Facts">
   <table:table-column table:style-name="wide"/>
   <table:table-column table:number-columns-repeated="5"/>
   <table:table-row>
    <table:table-cell table:style-name="bold" office:value-type="string" table:number-columns-spanned="2">
     <text:p>Bold title</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell office:value-type="string"><text:p>caf&#xe9; &#x65e5;&#x672c;</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:style-name="precise" office:value-type="float" office:value="3.25">
     <text:p>3.250</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-02-29">
     <text:p>2024-02-29</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.A2]*2" office:value-type="float" office:value="6.5">
     <text:p>6.5</text:p></table:table-cell>
    <table:table-cell table:formula="of:=1/0"/>
    <table:table-cell table:formula="of:=[.A2]*Rate" office:value-type="float" office:value="1.625">
     <text:p>1.625</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:named-expressions>
   <table:named-range table:name="Price" table:base-cell-address="$Facts.$A$2"
    table:cell-range-address="$Facts.$A$2"/>
   <table:named-range table:name="Block" table:base-cell-address="$Facts.$A$1"
    table:cell-range-address="$Facts.$A$1:.$D$2"/>
   <table:named-expression table:name="Rate" table:base-cell-address="$Facts.$A$1" table:expression="of:=0.5"/>
  </table:named-expressions>
 </office:spreadsheet></office:body>
</office:document>
)";

// The parameter picks what LibreOffice writes: true for xlsx, false for xls.
class LibreOfficeWrites : public ::testing::TestWithParam<bool> {};

// The kit only reads here, and LibreOffice wrote every file it reads, so a failure points at
// loading.
TEST_P(LibreOfficeWrites, KitLoadsValuesFormatsMergesNamesAndWidths) {
    ZXL_REQUIRE_READER(zxl_test::Reader::LibreOffice);
    const bool xlsx = GetParam();
    // Each format gets its own folder, and with it its own soffice profile and log, so the two
    // instances share no files.
    const std::string dir = freshDir(xlsx ? "lo_writes_xlsx" : "lo_writes_xls");
    writeFile(dir + "/facts.fods", kSource);
    // The output lands in dir itself, named after the source with the new extension, which is the
    // path loaded below.
    ASSERT_TRUE(sofficeConvert(dir, "facts.fods", xlsx ? "xlsx" : "xls", dir))
        << readFile(dir + "/soffice.log");

    std::string why;
    BookPtr book = loadBook(dir + (xlsx ? "/facts.xlsx" : "/facts.xls"), xlsx, why);
    // The soffice log is added because a conversion can succeed and still produce a file the kit
    // refuses.
    ASSERT_TRUE(book) << why << "\n" << readFile(dir + "/soffice.log");
    // Compares the loaded book with kSourceSheetFacts.
    expectFacts(*book, kSourceSheetFacts);
}

// Instances are named xls and xlsx after the parameter, so test output shows which format failed.
INSTANTIATE_TEST_SUITE_P(BothFormats, LibreOfficeWrites, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "xlsx" : "xls"; });

}  // namespace
}  // namespace interop_test
