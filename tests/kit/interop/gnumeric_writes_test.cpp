// gnumeric's ssconvert writes xls and xlsx files from a gnumeric XML source of
// the common sheet (kSourceSheetFacts) plus an error constant, and the kit
// loads what it wrote.
#include <gtest/gtest.h>

#include "interop_support.h"
#include "loaded_facts.h"
#include "support/independent_readers.h"

namespace interop_test {
namespace {

// Row and Col are zero-based, so Row="2" Col="0" is A3, the cell kGnumericFacts checks for
// #DIV/0!. Formula cells carry no ValueType. The style regions make A1:B1 bold, A2 "0.000" and C2
// "yyyy-mm-dd". Column 0 gets a fixed width, A1:B1 is merged, and three workbook names are
// defined.
const char* const kSource = R"(<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
  <gnm:SheetNameIndex><gnm:SheetName>Facts</gnm:SheetName></gnm:SheetNameIndex>
  <gnm:Names>
    <gnm:Name><gnm:name>Price</gnm:name><gnm:value>Facts!$A$2</gnm:value><gnm:position>A1</gnm:position></gnm:Name>
    <gnm:Name><gnm:name>Block</gnm:name><gnm:value>Facts!$A$1:$D$2</gnm:value><gnm:position>A1</gnm:position></gnm:Name>
    <gnm:Name><gnm:name>Rate</gnm:name><gnm:value>0.5</gnm:value><gnm:position>A1</gnm:position></gnm:Name>
  </gnm:Names>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>Facts</gnm:Name>
      <gnm:MaxCol>5</gnm:MaxCol>
      <gnm:MaxRow>2</gnm:MaxRow>
      <gnm:Cols DefaultSizePts="48"><gnm:ColInfo No="0" Unit="144" HardSize="1"/></gnm:Cols>
      <gnm:Rows DefaultSizePts="12.75"/>
      <gnm:Styles>
        <gnm:StyleRegion startCol="0" startRow="0" endCol="1" endRow="0">
          <gnm:Style Format="General"><gnm:Font Unit="10" Bold="1">Sans</gnm:Font></gnm:Style>
        </gnm:StyleRegion>
        <gnm:StyleRegion startCol="0" startRow="1" endCol="0" endRow="1">
          <gnm:Style Format="0.000"><gnm:Font Unit="10">Sans</gnm:Font></gnm:Style>
        </gnm:StyleRegion>
        <gnm:StyleRegion startCol="2" startRow="1" endCol="2" endRow="1">
          <gnm:Style Format="yyyy-mm-dd"><gnm:Font Unit="10">Sans</gnm:Font></gnm:Style>
        </gnm:StyleRegion>
      </gnm:Styles>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">Bold title</gnm:Cell>
        <gnm:Cell Row="0" Col="2" ValueType="60">caf&#xe9; &#x65e5;&#x672c;</gnm:Cell>
        <gnm:Cell Row="1" Col="0" ValueType="40">3.25</gnm:Cell>
        <gnm:Cell Row="1" Col="1" ValueType="20">TRUE</gnm:Cell>
        <gnm:Cell Row="1" Col="2" ValueType="40">45351</gnm:Cell>
        <gnm:Cell Row="1" Col="3">=A2*2</gnm:Cell>
        <gnm:Cell Row="1" Col="4">=1/0</gnm:Cell>
        <gnm:Cell Row="1" Col="5">=A2*Rate</gnm:Cell>
        <gnm:Cell Row="2" Col="0" ValueType="50">#DIV/0!</gnm:Cell>
      </gnm:Cells>
      <gnm:MergedRegions><gnm:Merge>A1:B1</gnm:Merge></gnm:MergedRegions>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
)";

// Beyond the common sheet: an error constant, which an ODS source cannot hold.
const Fact kGnumericFacts[] = {error("A3", libxl::ERRORTYPE_DIV_0)};

// The parameter picks the format ssconvert writes: false for xls, true for xlsx.
class GnumericWrites : public ::testing::TestWithParam<bool> {};

// Write the gnumeric source, convert it with ssconvert, load the result with the kit, then check
// the common sheet facts followed by the error constant.
TEST_P(GnumericWrites, KitLoadsValuesFormatsMergesNamesAndWidths) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Gnumeric);
    const bool xlsx = GetParam();
    // A separate directory per format, so the two instances never read each other's files.
    const std::string dir = freshDir(xlsx ? "gnumeric_writes_xlsx" : "gnumeric_writes_xls");
    writeFile(dir + "/facts.gnumeric", kSource);
    const std::string target = xlsx ? "facts.xlsx" : "facts.xls";
    // The exporter id decides the file type. On failure, ssconvert's log is printed to show why.
    ASSERT_TRUE(ssconvertExport(dir, "facts.gnumeric", target,
                                xlsx ? "Gnumeric_Excel:xlsx2" : "Gnumeric_Excel:excel_biff8"))
        << readFile(dir + "/ssconvert.log");

    std::string why;
    // The xlsx flag tells loadBook which format to read. A load failure shows both the kit's
    // reason and ssconvert's log.
    BookPtr book = loadBook(dir + "/" + target, xlsx, why);
    ASSERT_TRUE(book) << why << "\n" << readFile(dir + "/ssconvert.log");
    expectFacts(*book, kSourceSheetFacts);
    expectFacts(*book, kGnumericFacts);
}

// Runs the test once per format; the instances are named "xls" and "xlsx".
INSTANTIATE_TEST_SUITE_P(BothFormats, GnumericWrites, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "xlsx" : "xls"; });

}  // namespace
}  // namespace interop_test
