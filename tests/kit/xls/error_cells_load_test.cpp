// BOOLERR cells on load: booleans and the error codes the format defines come
// back as written; a code it does not define keeps its cell as #N/A instead
// of losing it.
#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

Bytes boolErr(unsigned col, unsigned value, bool isError) {
    Bytes body;
    put16(body, 0);  // row
    put16(body, col);
    put16(body, 15);  // the default cell format
    body.push_back(uint8_t(value));
    body.push_back(isError ? 1 : 0);
    Bytes out;
    record(out, 0x0205, body);
    return out;
}

TEST(ErrorCellsLoad, UnknownErrorCodesKeepTheirCellAsNotAvailable) {
    struct Case {
        unsigned value;
        bool isError;
        libxl::CellType type;
        libxl::ErrorType error;
    };
    const Case cases[] = {
        {1, false, libxl::CELLTYPE_BOOLEAN, libxl::ERRORTYPE_NOERROR},
        {0x07, true, libxl::CELLTYPE_ERROR, libxl::ERRORTYPE_DIV_0},
        {0x2A, true, libxl::CELLTYPE_ERROR, libxl::ERRORTYPE_NA},
        {0x55, true, libxl::CELLTYPE_ERROR, libxl::ERRORTYPE_NA},
        {0xFF, true, libxl::CELLTYPE_ERROR, libxl::ERRORTYPE_NA},
    };
    Bytes cells;
    for (unsigned col = 0; col < sizeof cases / sizeof cases[0]; ++col) {
        const Bytes cell = boolErr(col, cases[col].value, cases[col].isError);
        cells.insert(cells.end(), cell.begin(), cell.end());
    }
    const std::vector<char> file = wrap(workbookWith({}, cells));
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    libxl::Sheet* sheet = book->getSheet(0);
    for (int col = 0; col < int(sizeof cases / sizeof cases[0]); ++col) {
        EXPECT_EQ(sheet->cellType(0, col), cases[col].type) << col;
        if (cases[col].type == libxl::CELLTYPE_ERROR) {
            EXPECT_EQ(sheet->readError(0, col), cases[col].error) << col;
        }
    }
    EXPECT_TRUE(sheet->readBool(0, 0));
}

}  // namespace
}  // namespace xls_test
