/*
 * Builds minimal headers in seven picture formats and checks that the kit identifies each by its
 * bytes, reads its width and height, and refuses in xls books the formats that xls does not take.
 * The helpers write little-endian fields into a zeroed byte vector. Each PictureCase carries the
 * bytes together with the expected type and size, and runs against both book types. The other
 * tests cover refused data, a header too short to give dimensions, and a picture loaded from a
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low 16 bits of v at positions at and at+1, low byte first; b must already be long
// enough.
void le16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void le32(Bytes& b, std::size_t at, std::uint32_t v) {
    le16(b, at, v & 0xFFFF);
    le16(b, at + 2, v >> 16);
}

// Width and then height follow the 16 fixed bytes, big-endian, and zero padding brings the total
// to 33 bytes.
Bytes png(unsigned w, unsigned h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 0xFF);
    }
    b.resize(33);
    return b;
}

Bytes jpeg(unsigned w, unsigned h) {
    // SOI, an APP0 segment, then SOF0 with height and width.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8};
    b.push_back(h >> 8), b.push_back(h & 0xFF), b.push_back(w >> 8), b.push_back(w & 0xFF);
    // Six zero bytes complete the frame header after the dimensions.
    b.resize(b.size() + 6);
    return b;
}

Bytes gif(unsigned w, unsigned h) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0};
    le16(b, 6, w);
    le16(b, 8, h);
    return b;
}

Bytes bmp(int w, int h) {
    Bytes b(54, 0);
    b[0] = 'B', b[1] = 'M';
    le32(b, 14, 40);
    le32(b, 18, static_cast<std::uint32_t>(w));
    // h is stored as given; the case passes -10 and expects 10, so a negative height counts by its
    // size.
    le32(b, 22, static_cast<std::uint32_t>(h));
    return b;
}

Bytes emf(int w, int h) {
    Bytes b(88, 0);
    le32(b, 0, 1);
    // The header holds the last pixel index, w-1, and the kit is expected to add one back: 99
    // becomes 100.
    le32(b, 16, static_cast<std::uint32_t>(w - 1));
    le32(b, 20, static_cast<std::uint32_t>(h - 1));
    le32(b, 40, 0x464D4520);
    return b;
}

Bytes wmf(int w, int h) {
    Bytes b(40, 0);
    le32(b, 0, 0x9AC6CDD7);
    // At 960 units per inch, 640 units make two thirds of an inch, which is 64 pixels at 96 dpi.
    le16(b, 10, static_cast<unsigned>(w * 10));
    le16(b, 12, static_cast<unsigned>(h * 10));
    le16(b, 14, 960);  // ten units per pixel at 96 dpi
    return b;
}

Bytes tiff(unsigned w, unsigned h) {
    Bytes b(8 + 2 + 2 * 12 + 4, 0);
    b[0] = 'I', b[1] = 'I', b[2] = 42;
    le32(b, 4, 8);
    le16(b, 8, 2);
    // The width entry is written with le16 at offset 18 and the height entry with le32 at offset
    // 30.
    le16(b, 10, 256), le16(b, 12, 3), le32(b, 14, 1), le16(b, 18, w);
    le16(b, 22, 257), le16(b, 24, 4), le32(b, 26, 1), le32(b, 30, h);
    return b;
}

struct PictureCase {
    const char* label;
    Bytes bytes;
    libxl::PictureType type;
    int width, height;
    bool xlsAccepts;
};

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, AreRecognisedByContent) {
    const PictureCase& c = GetParam();
    for (bool xlsx : {true, false}) {
        BookPtr book = makeBook(xlsx);
        int id = book->addPicture2(reinterpret_cast<const char*>(c.bytes.data()),
                                   static_cast<unsigned>(c.bytes.size()));
        // xls books refuse gif and tiff with -1, an error naming xls, and no stored picture.
        if (!xlsx && !c.xlsAccepts) {
            EXPECT_EQ(id, -1) << c.label;
            EXPECT_NE(std::string(book->errorMessage()).find("xls"), std::string::npos);
            EXPECT_EQ(book->pictureSize(), 0);
            continue;
        }
        ASSERT_EQ(id, 0) << c.label << " " << book->errorMessage();
        const char* data = nullptr;
        unsigned size = 0;
        EXPECT_EQ(book->getPicture(0, &data, &size), c.type) << c.label;
        // The stored picture keeps the input's byte count.
        EXPECT_EQ(size, c.bytes.size());
        int w = -1, h = -1;
        EXPECT_TRUE(book->pictureDimensions(0, &w, &h));
        EXPECT_EQ(w, c.width) << c.label;
        EXPECT_EQ(h, c.height) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, Pictures,
    ::testing::Values(PictureCase{"png", png(300, 200), libxl::PICTURETYPE_PNG, 300, 200, true},
                      PictureCase{"jpeg", jpeg(640, 480), libxl::PICTURETYPE_JPEG, 640, 480, true},
                      PictureCase{"gif", gif(16, 32), libxl::PICTURETYPE_GIF, 16, 32, false},
                      PictureCase{"bmp", bmp(20, -10), libxl::PICTURETYPE_DIB, 20, 10, true},
                      PictureCase{"emf", emf(100, 50), libxl::PICTURETYPE_EMF, 100, 50, true},
                      PictureCase{"wmf", wmf(64, 48), libxl::PICTURETYPE_WMF, 64, 48, true},
                      PictureCase{"tiff", tiff(7, 9), libxl::PICTURETYPE_TIFF, 7, 9, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KitPictures, UnknownOrMissingDataIsRefused) {
    BookPtr book = makeBook(true);
    const char text[] = "plain text, not a picture";
    EXPECT_EQ(book->addPicture2(text, sizeof text), -1);
    EXPECT_NE(std::string(book->errorMessage()).find("unknown picture format"), std::string::npos);
    EXPECT_EQ(book->addPicture2(nullptr, 10), -1);
    EXPECT_EQ(book->addPicture2(text, 0), -1);
    Bytes truncated = png(1, 1);
    truncated.resize(9);
    // Nine bytes keep the signature but lose the header: the picture is still accepted, with width
    // 0.
    EXPECT_EQ(book->addPicture2(reinterpret_cast<const char*>(truncated.data()), 9), 0);
    int w = -1, h = -1;
    book->pictureDimensions(0, &w, &h);
    EXPECT_EQ(w, 0);
    // A missing file is refused, and the error names its path.
    EXPECT_EQ(book->addPicture(L"/nonexistent/picture.png"), -1);
    EXPECT_NE(std::string(book->errorMessage()).find("/nonexistent/picture.png"), std::string::npos);
    EXPECT_EQ(book->getPicture(5, nullptr, nullptr), libxl::PICTURETYPE_ERROR);
}

TEST(KitPictures, FromAFile) {
    std::string path = ::testing::TempDir() + "kit_model_picture.png";
    Bytes bytes = png(12, 34);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    BookPtr book = makeBook(false);
    std::wstring wide(path.begin(), path.end());
    EXPECT_EQ(book->addPicture(wide.c_str()), 0);
    int w, h;
    book->pictureDimensions(0, &w, &h);
    EXPECT_EQ(h, 34);
    std::remove(path.c_str());
}

}  // namespace
