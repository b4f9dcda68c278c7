// An xls sheet ends at column IV: an xls save of a sheet whose column
// settings reach past it keeps those up to IV, names the rest in its message
// and succeeds all the same.
#include <string>

#include "kit/codec.h"
#include "kit/model/export.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

TEST(ColumnsPastIv, AreNamedInTheSavesMessage) {
    BookPtr wide(xlCreateXMLBookW());  // a sheet of 16,384 columns, written as xls
    libxl::Sheet* sheet = wide->addSheet(L"My Data");
    ASSERT_TRUE(sheet->setCol(0, 16383, 12.5));
    ASSERT_TRUE(sheet->setCol(299, 310, 20, wide->addFormat(), true));
    ASSERT_TRUE(sheet->setColOutlineLevel(5000, 5000, 2, true));
    ASSERT_TRUE(wide->addSheet(L"Narrow")->setCol(1, 255, 9));

    kit::model::BookExport view(dynamic_cast<kit::model::BookImpl&>(*wide));
    std::vector<unsigned char> out;
    std::string notice;
    ASSERT_TRUE(kit::xls::write(view, out, notice)) << notice;
    EXPECT_EQ(notice,
              "saved without 5 column settings past column IV, the last of an xls sheet: 'My Data'!IW:KM "
              "(width 12.5); 'My Data'!KN:KY (width 20, a format, hidden); 'My Data'!KZ:GJH (width 12.5); "
              "'My Data'!GJI (width 12.5, outline level 2, collapsed); 'My Data'!GJJ:XFD (width 12.5)");

    BookPtr back = loadFromMemory(std::vector<char>(out.begin(), out.end()));
    libxl::Sheet* kept = back->getSheet(0);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->colInfoSize(), 1);
    int first = -1, last = -1;
    double width = 0;
    ASSERT_TRUE(kept->colInfo(0, &first, &last, &width, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 255);
    EXPECT_EQ(width, 12.5);
    EXPECT_EQ(back->getSheet(1)->colWidth(255), 9);
}

}  // namespace
}  // namespace xls_test
