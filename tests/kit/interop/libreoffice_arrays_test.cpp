// Array formulas through the kit: LibreOffice writes a sheet holding a
// one-cell array formula and one entered over a range, as xls and as xlsx;
// the kit loads each and saves it as its own type and, through a copy into
// a book of the other type, as the other; LibreOffice recalculates each file
// the kit wrote and finds the original results. Without the array mark the
// same text calculates otherwise (#VALUE! on rows the ranges do not meet).
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "interop_support.h"
#include "kit/model/dump.h"
#include "support/independent_readers.h"

namespace interop_test {
namespace {

// A1:B4 hold 1..4 and 1s; C6 {=SUM(A1:A4*B1:B4)}; E6:E9 {=A1:A4*2}.
const char* const kSource = R"ODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Arrays">
   <table:table-row><table:table-cell office:value-type="float" office:value="1"/>
    <table:table-cell office:value-type="float" office:value="1"/></table:table-row>
   <table:table-row><table:table-cell office:value-type="float" office:value="2"/>
    <table:table-cell office:value-type="float" office:value="1"/></table:table-row>
   <table:table-row><table:table-cell office:value-type="float" office:value="3"/>
    <table:table-cell office:value-type="float" office:value="1"/></table:table-row>
   <table:table-row><table:table-cell office:value-type="float" office:value="4"/>
    <table:table-cell office:value-type="float" office:value="1"/></table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell table:formula="of:=SUM([.A1:.A4]*[.B1:.B4])" office:value-type="float" office:value="10"
     table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="1"/>
    <table:table-cell/>
    <table:table-cell table:formula="of:=[.A1:.A4]*2" office:value-type="float" office:value="2"
     table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="4"/>
   </table:table-row>
   <table:table-row><table:table-cell table:number-columns-repeated="4"/>
    <table:table-cell office:value-type="float" office:value="4"/></table:table-row>
   <table:table-row><table:table-cell table:number-columns-repeated="4"/>
    <table:table-cell office:value-type="float" office:value="6"/></table:table-row>
   <table:table-row><table:table-cell table:number-columns-repeated="4"/>
    <table:table-cell office:value-type="float" office:value="8"/></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)ODS";

// LibreOffice's settings in the profile it runs with: xlsx files are
// recalculated on load, as xls files are, not shown with their cached results.
const char* const kRecalculateXlsx = R"XCU(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)XCU";

// The CSV cells of rows 6 to 9, columns C and E, as LibreOffice shows them.
std::vector<std::string> results(const std::string& csv) {
    std::vector<std::string> rows, out;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    for (std::size_t r = 5; r < 9; ++r) {
        std::vector<std::string> cells;
        std::istringstream fields(r < rows.size() ? rows[r] : "");
        for (std::string field; std::getline(fields, field, ',');) cells.push_back(field);
        cells.resize(5);
        if (r == 5) out.push_back("C6=" + cells[2]);
        out.push_back("E" + std::to_string(r + 1) + "=" + cells[4]);
    }
    return out;
}

// Source type (xlsx or not), saved type.
class LibreOfficeArrays : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(LibreOfficeArrays, RecalculatedResultsAreTheOriginalOnes) {
    ZXL_REQUIRE_READER(zxl_test::Reader::LibreOffice);
    const auto [fromXlsx, toXlsx] = GetParam();
    const std::string dir = freshDir(std::string("lo_arrays_") + (fromXlsx ? "xlsx" : "xls") + "_to_" +
                                     (toXlsx ? "xlsx" : "xls"));
    writeFile(dir + "/source.fods", kSource);
    ASSERT_EQ(std::system(("mkdir -p " + dir + "/profile/user").c_str()), 0);
    writeFile(dir + "/profile/user/registrymodifications.xcu", kRecalculateXlsx);
    ASSERT_TRUE(sofficeConvert(dir, "source.fods", fromXlsx ? "xlsx" : "xls", dir))
        << readFile(dir + "/soffice.log");
    std::string why;
    BookPtr source = loadBook(dir + (fromXlsx ? "/source.xlsx" : "/source.xls"), fromXlsx, why);
    ASSERT_TRUE(source) << why;
    const std::string dump = kit::model::dumpBook(*source);
    EXPECT_NE(dump.find("Arrays!C6 formula \"SUM(A1:A4*B1:B4)\" number 10 array=C6:C6"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("Arrays!E6 formula \"A1:A4*2\" number 2 array=E6:E9"), std::string::npos) << dump;

    BookPtr converted(toXlsx ? xlCreateXMLBookW() : xlCreateBookW());
    libxl::Book* saved = source.get();
    if (fromXlsx != toXlsx) {
        ASSERT_NE(converted->addSheet(L"Arrays", source->getSheet(0)), nullptr) << converted->errorMessage();
        saved = converted.get();
    }
    const std::string file = toXlsx ? "kit.xlsx" : "kit.xls";
    const std::string path = dir + "/" + file;
    ASSERT_TRUE(saved->save(std::wstring(path.begin(), path.end()).c_str())) << saved->errorMessage();
    EXPECT_STREQ(saved->errorMessage(), "ok");

    ASSERT_TRUE(sofficeConvert(dir, file, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                               dir + "/csv"))
        << readFile(dir + "/soffice.log");
    EXPECT_EQ(results(readFile(dir + "/csv/kit.csv")),
              (std::vector<std::string>{"C6=10", "E6=2", "E7=4", "E8=6", "E9=8"}));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LibreOfficeArrays,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "xlsx" : "xls") + "_to_" +
                                    (std::get<1>(info.param) ? "xlsx" : "xls");
                         });

}  // namespace
}  // namespace interop_test
