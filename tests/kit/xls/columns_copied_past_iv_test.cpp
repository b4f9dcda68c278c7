// A sheet of an xlsx book copied into an xls book loses its column settings
// past column IV, the last of an xls sheet: the copy succeeds, names them in
// the book's message, and keeps those up to IV, which an xls save writes.
#include <functional>
#include <string>
#include <vector>

#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

TEST(ColumnsCopiedPastIv, AreNamedInTheCopysMessageAndTheRestSaved) {
    BookPtr wide(xlCreateXMLBookW());
    libxl::Sheet* source = wide->addSheet(L"Wide");
    ASSERT_TRUE(source->setCol(0, 16383, 12.5));  // A:XFD, as other programs write a whole-sheet width
    ASSERT_TRUE(source->setCol(3, 3, 8, nullptr, true));
    ASSERT_TRUE(source->setCol(299, 310, 20, wide->addFormat(), true));
    ASSERT_TRUE(source->setColOutlineLevel(5000, 5000, 2, true));

    BookPtr xls = newBook();
    libxl::Sheet* copy = xls->addSheet(L"My Copy", source);
    ASSERT_NE(copy, nullptr) << xls->errorMessage();
    EXPECT_STREQ(xls->errorMessage(),
                 "copied without 5 column settings past column IV, the last of an xls sheet: 'My Copy'!IW:KM "
                 "(width 12.5); 'My Copy'!KN:KY (width 20, a format, hidden); 'My Copy'!KZ:GJH (width 12.5); "
                 "'My Copy'!GJI (width 12.5, outline level 2, collapsed); 'My Copy'!GJJ:XFD (width 12.5)");

    TempFile file("columns_copied.xls");
    file.write(saveToMemory(*xls));
    EXPECT_STREQ(xls->errorMessage(), "ok");  // the copy holds nothing past IV

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    TempFile script("columns_copied.py");
    const std::string text =
        "import sys, xlrd\n"
        "sheet = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
        "for col in (0, 3, 4, 255):\n"
        "    info = sheet.colinfo_map[col]\n"
        "    print(col, info.width, info.hidden)\n"
        "print(max(sheet.colinfo_map))\n";
    script.write(std::vector<char>(text.begin(), text.end()));
    int status = 0;
    const std::string out = runPython(script.path(), file.path(), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, "0 3200 0\n3 2048 1\n4 3200 0\n255 3200 0\n255\n");
}

TEST(ColumnsCopiedPastIv, CopiesLeavingNothingOutSayOk) {
    struct Case {
        const char* label;
        bool intoXlsx;
        std::function<void(libxl::Book&, libxl::Sheet&)> set;
    };
    const Case cases[] = {
        {"no column settings", false, [](libxl::Book&, libxl::Sheet&) {}},
        {"settings up to IV", false,
         [](libxl::Book& book, libxl::Sheet& sheet) {
             sheet.setCol(0, 255, 9, book.addFormat(), true);
             sheet.setColOutlineLevel(255, 255, 3, true);
         }},
        {"settings past IV into an xlsx book", true,
         [](libxl::Book&, libxl::Sheet& sheet) { sheet.setCol(0, 16383, 12.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BookPtr from(xlCreateXMLBookW());
        libxl::Sheet* source = from->addSheet(L"Source");
        c.set(*from, *source);
        BookPtr into(c.intoXlsx ? xlCreateXMLBookW() : xlCreateBookW());
        ASSERT_NE(into->addSheet(L"Copy", source), nullptr) << into->errorMessage();
        EXPECT_STREQ(into->errorMessage(), "ok");
    }
}

}  // namespace
}  // namespace xls_test
