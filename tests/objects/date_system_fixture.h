// Cell tests in either date system: the test's workbook becomes an empty book
// of the 1900 or the 1904 system, the latter loaded from a file that the kit
// (xlsx) or xlwt (xls) writes.
#pragma once
#include <memory>

#include "cell_fixture.h"
#include "libxl.h"
#include "support/independent_readers.h"

namespace sheettest {

class DateSystemTest : public SheetTest {
protected:
    // The test's workbook as a book of the type whose dates count from 1904
    // or from 1900, with one sheet "Data". The kit in this process writes no
    // xls file: the bundle's own copy of the kit writes them, and the two
    // copies' compound-file writers cannot both be set up in one process.
    void useDateSystem(qshort type, bool date1904) {
        useBookType(type);
        if (!date1904) return;
        const std::string path = tempFile(type == kXlsx ? "epoch1904.xlsx" : "epoch1904.xls");
        if (type == kXlsx) {
            std::unique_ptr<libxl::Book, void (*)(libxl::Book*)> kitBook(
                xlCreateXMLBookW(), [](libxl::Book* b) { b->release(); });
            ASSERT_TRUE(kitBook);
            kitBook->setDate1904(true);
            ASSERT_TRUE(kitBook->addSheet(L"Data"));
            ASSERT_TRUE(kitBook->save(wide(path).c_str())) << kitBook->errorMessage();
        } else {
            ZXL_REQUIRE_READER(zxl_test::Reader::Xlwt);
            ASSERT_EQ(runPython("import sys, xlwt\n"
                                "wb = xlwt.Workbook(); wb.dates_1904 = True; wb.add_sheet('Data')\n"
                                "wb.save(sys.argv[1]); print('done')\n",
                                path),
                      "done\n");
        }
        ASSERT_TRUE(host.call(book, "$load", {T(wide(path))}).asBool()) << bookError();
        sheet = host.instanceOf(host.call(book, "$getSheet", {I(1)}));
        host.clearErrors();
    }

    static std::string systemName(bool date1904) { return date1904 ? "1904" : "1900"; }
};

// A book type and the date system its book counts in.
struct SystemCase {
    qshort bookType;
    bool date1904;
};

// Tests run in each book type and date system (see everySystem below).
class EachDateSystemTest : public DateSystemTest, public ::testing::WithParamInterface<SystemCase> {
protected:
    void SetUp() override {
        DateSystemTest::SetUp();
        if (IsSkipped()) return;
        useDateSystem(GetParam().bookType, GetParam().date1904);
    }
};

// INSTANTIATE_TEST_SUITE_P(Systems, Suite, everySystem(), systemCaseName)
inline auto everySystem() {
    return ::testing::Values(SystemCase{kXls, false}, SystemCase{kXls, true}, SystemCase{kXlsx, false},
                             SystemCase{kXlsx, true});
}

inline std::string systemCaseName(const ::testing::TestParamInfo<SystemCase>& info) {
    return std::string(info.param.bookType == kXls ? "xls" : "xlsx") +
           (info.param.date1904 ? "1904" : "1900");
}

// A host date as one comparable text: its subtype and each known part.
inline std::string dateText(const Value& v) {
    if (v.type() != fftDate) return describe(v);
    const datestamptype d = v.asDate();
    std::string s = "subtype " + std::to_string(v.subtype());
    if (d.mDateOk)
        s += " date " + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
    if (d.mTimeOk) s += " time " + std::to_string(d.hour) + ":" + std::to_string(d.minute);
    if (d.mSecOk) s += ":" + std::to_string(d.sec);
    return s;
}

}  // namespace sheettest
