// Text cells on load go into the book's pool once per table entry: texts
// stay right across sheets and across loads into the same book, and a text
// the book cannot hold is refused as a write would refuse it.
#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

std::vector<char> bookWithTexts(const std::vector<std::wstring>& texts) {
    BookPtr book = newBook();
    libxl::Sheet* first = book->addSheet(L"First");
    libxl::Sheet* second = book->addSheet(L"Second");
    for (size_t i = 0; i < texts.size(); ++i) {
        first->writeStr(int(i), 0, texts[i].c_str());
        second->writeStr(0, int(i), texts[texts.size() - 1 - i].c_str());
    }
    return saveToMemory(*book);
}

TEST(StringCellsLoad, OneTextAcrossSheetsIsOneTextOfTheBook) {
    BookPtr book = loadFromMemory(bookWithTexts({L"alpha", L"beta", L"gamma"}));
    libxl::Sheet* first = book->getSheet(0);
    libxl::Sheet* second = book->getSheet(1);
    ASSERT_STREQ(L"beta", first->readStr(1, 0));
    const wchar_t* fromFirst = first->readStr(1, 0);
    EXPECT_EQ(fromFirst, second->readStr(0, 1));  // the same interned text
    ASSERT_TRUE(second->writeStr(5, 5, L"beta"));
    EXPECT_EQ(fromFirst, second->readStr(5, 5));  // and the one later writes find
}

TEST(StringCellsLoad, LoadingAgainIntoTheSameBookReadsTheNewTexts) {
    BookPtr book = loadFromMemory(bookWithTexts({L"alpha", L"beta", L"gamma"}));
    const std::vector<char> other = bookWithTexts({L"gamma", L"delta", L"alpha", L"epsilon"});
    ASSERT_TRUE(book->loadRaw(other.data(), unsigned(other.size()))) << book->errorMessage();
    libxl::Sheet* first = book->getSheet(0);
    libxl::Sheet* second = book->getSheet(1);
    const wchar_t* expected[] = {L"gamma", L"delta", L"alpha", L"epsilon"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(expected[i], first->readStr(i, 0)) << i;
        EXPECT_STREQ(expected[3 - i], second->readStr(0, i)) << i;
    }
}

// SST with a text of `length` characters, continued over CONTINUE records,
// then "ok"; the sheet's A1 shows the long text, B1 "ok".
Bytes workbookWithLongText(size_t length) {
    std::string chars(length, 'x');
    chars.append("\x02\x00\x00ok", 5);  // the next string: two characters, one byte each
    std::vector<Bytes> bodies(1);
    put32(bodies[0], 2);
    put32(bodies[0], 2);
    put16(bodies[0], unsigned(length));
    bodies[0].push_back(0);
    size_t done = 0;
    while (done < chars.size()) {
        Bytes& body = bodies.back();
        size_t n = std::min(chars.size() - done, size_t(8224) - body.size());
        // The "ok" entry's header never straddles a record boundary.
        if (done < length && done + n > length) n = length - done;
        body.insert(body.end(), chars.begin() + long(done), chars.begin() + long(done + n));
        done += n;
        if (done < chars.size()) {
            bodies.emplace_back();
            if (done < length) bodies.back().push_back(0);  // a continued text repeats its flags
        }
    }
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    size_t boundAt = globals.size() + 4;
    record(globals, 0x0085, boundSheet(0, "S"));
    record(globals, 0x00FC, bodies[0]);
    for (size_t i = 1; i < bodies.size(); ++i) record(globals, 0x003C, bodies[i]);
    record(globals, 0x000A, {});
    Bytes stream = globals;
    for (int i = 0; i < 4; ++i) stream[boundAt + i] = uint8_t(globals.size() >> (8 * i));
    record(stream, 0x0809, bof(0x0010));
    for (unsigned col = 0; col < 2; ++col) {
        Bytes cell;
        put16(cell, 0);
        put16(cell, col);
        put16(cell, 15);
        put32(cell, col);
        record(stream, 0x00FD, cell);
    }
    record(stream, 0x000A, {});
    return stream;
}

TEST(StringCellsLoad, ATextLongerThanTheBookAllowsIsRefusedAlone) {
    BookPtr book = newBook();
    const std::vector<char> file = wrap(workbookWithLongText(40000));
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    libxl::Sheet* s = book->getSheet(0);
    EXPECT_EQ(libxl::CELLTYPE_EMPTY, s->cellType(0, 0));
    EXPECT_STREQ(L"ok", s->readStr(0, 1));
}

TEST(StringCellsLoad, ATextAtTheBooksLimitIsKept) {
    BookPtr book = newBook();
    const std::vector<char> file = wrap(workbookWithLongText(32767));
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    libxl::Sheet* s = book->getSheet(0);
    const wchar_t* text = s->readStr(0, 0);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(std::wstring(32767, L'x'), text);
    EXPECT_STREQ(L"ok", s->readStr(0, 1));
}

}  // namespace
}  // namespace xls_test
