// Picture-store entries built from, and read back into, picture files; the
// hostile cases are regressions found by random damage (UBSan: shift by a
// negative bit count, signed overflow of metafile bounds).
#include "kit/xls/picture_blips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "kit/xls/escher.h"
#include "sample_pictures.h"

namespace xls_test {
namespace {

using kit::xls::Blip;

// The 16 identifier bytes are filled with 0xAB so that no result can depend on their content. Then
// the header and data that makeBlip produced follow, and pictureFromBlip rebuilds the file from
// the blip's record type and instance.
std::vector<uint8_t> storeAndReadBack(libxl::PictureType type, const unsigned char* data, size_t size) {
    Blip blip;
    EXPECT_TRUE(kit::xls::makeBlip(type, data, size, blip));
    // Identifier, then the header and the picture, as the store holds them.
    std::vector<uint8_t> body(16 + blip.header.size() + blip.size, 0xAB);
    std::copy(blip.header.begin(), blip.header.end(), body.begin() + 16);
    std::copy(blip.data, blip.data + blip.size, body.begin() + 16 + long(blip.header.size()));
    return kit::xls::pictureFromBlip(blip.recordType, blip.instance, body.data(), body.size());
}

// PNG, JPEG, DIB, EMF and WMF each round-trip byte for byte. GIF is refused by makeBlip, which
// returns false.
TEST(PictureBlips, EveryStoredTypeComesBackWhole) {
    struct Sample {
        libxl::PictureType type;
        const unsigned char* data;
        size_t size;
    };
    const Sample samples[] = {{libxl::PICTURETYPE_PNG, kPng, sizeof kPng},
                              {libxl::PICTURETYPE_JPEG, kJpeg, sizeof kJpeg},
                              {libxl::PICTURETYPE_DIB, kBmp, sizeof kBmp},
                              {libxl::PICTURETYPE_EMF, kEmf, sizeof kEmf},
                              {libxl::PICTURETYPE_WMF, kWmf, sizeof kWmf}};
    for (const Sample& s : samples) {
        std::vector<uint8_t> back = storeAndReadBack(s.type, s.data, s.size);
        EXPECT_EQ(std::vector<uint8_t>(s.data, s.data + s.size), back) << int(s.type);
    }
    Blip gif;
    const unsigned char gifData[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_FALSE(kit::xls::makeBlip(libxl::PICTURETYPE_GIF, gifData, sizeof gifData, gif));
}

TEST(PictureBlips, HostileBitmapHeaderGivesNoPicture) {
    // A DIB whose bit count is 0xFFFF (negative as a signed field) and whose header claims more than is
    // there.
    std::vector<uint8_t> body(17, 0);
    // A 40-byte info header after 17 zero bytes. Bytes 14 and 15 set the bit count to 0xFFFF.
    const uint8_t dib[] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0,
                           0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0};
    body.insert(body.end(), dib, dib + sizeof dib);
    std::vector<uint8_t> back =
        kit::xls::pictureFromBlip(kit::xls::escher::kBlipDib, 0x7A8, body.data(), body.size());
    ASSERT_GE(back.size(), 14u);
    uint32_t offBits;
    std::memcpy(&offBits, back.data() + 10, 4);
    // The rebuilt file starts with a 14-byte file header, so the pixels are placed right after it
    // and the 40-byte info header. The hostile bit count adds no colour table: 14 + 40 = 54.
    EXPECT_EQ(14u + 40u, offBits);
    std::vector<uint8_t> core(17, 0);
    // A 12-byte core header whose bit count, at bytes 10 and 11, reads 0x9C00. It must still give
    // a file at least one file header long.
    const uint8_t coreHeader[] = {12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0x00, 0x9C, 0, 0, 0, 0, 0, 0, 0, 0};
    core.insert(core.end(), coreHeader, coreHeader + sizeof coreHeader);
    back = kit::xls::pictureFromBlip(kit::xls::escher::kBlipDib, 0x7A8, core.data(), core.size());
    ASSERT_GE(back.size(), 14u);
    // A header size of 0xFFFF claims far more bytes than follow, so nothing is returned.
    const uint8_t tooLong[] = {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    std::vector<uint8_t> bad(17, 0);
    bad.insert(bad.end(), tooLong, tooLong + sizeof tooLong);
    EXPECT_TRUE(kit::xls::pictureFromBlip(kit::xls::escher::kBlipDib, 0x7A8, bad.data(), bad.size()).empty());
}

TEST(PictureBlips, ExtremeMetafileBoundsDoNotOverflow) {
    std::vector<uint8_t> emf(kEmf, kEmf + sizeof kEmf);
    int32_t low = INT32_MIN, high = INT32_MAX;
    // In an EMF header, bytes 24 and 32 are the frame's left and right. Setting them to INT32_MIN
    // and INT32_MAX makes right minus left exceed 32 bits.
    std::memcpy(emf.data() + 24, &low, 4);
    std::memcpy(emf.data() + 32, &high, 4);
    Blip blip;
    ASSERT_TRUE(kit::xls::makeBlip(libxl::PICTURETYPE_EMF, emf.data(), emf.size(), blip));
    int32_t cx;
    std::memcpy(&cx, blip.header.data() + 20, 4);
    // The width stored at byte 20 of the blip header is clamped to INT32_MAX instead of wrapping
    // to a negative value.
    EXPECT_EQ(INT32_MAX, cx);
}

}  // namespace
}  // namespace xls_test
