// $addPicture and $addPictureRaw.
#include <cstdio>

#include "workbook_fixture.h"

namespace wbtest {
namespace {

// A 1x1 PNG.
const std::vector<qbyte> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Adds pngFile to the workbook fixture, because $addPicture takes a path rather than bytes.
class WorkbookPictures : public WorkbookTest {
protected:
    // Writes the kPng bytes to a temporary file and returns its path.
    std::string pngFile() {
        const std::string path = tempFile("pixel.png");
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(kPng.data(), 1, kPng.size(), f);
        std::fclose(f);
        return path;
    }
};

// The file form returns integer 0 for the first picture. Each later call of the raw form must
// return a number above 0, whatever its second parameter.
TEST_F(WorkbookPictures, IdentifiersCountFromZero) {
    Instance wb = workbook();
    const Value first = host.call(wb, "$addPicture", {Value::text(wide(pngFile()))});
    expectNoError();
    EXPECT_EQ(first.type(), fftInteger);
    EXPECT_EQ(first.asInt(), 0);
    // The second parameter of the raw form changes nothing.
    for (const std::vector<Value>& params :
         {std::vector<Value>{Value::binary(kPng)}, std::vector<Value>{Value::binary(kPng), Value::integer(3)},
          std::vector<Value>{Value::binary(kPng), Value::text(L"x")}}) {
        EXPECT_GT(host.call(wb, "$addPictureRaw", params).asInt(), 0);
    }
    expectNoError();
}

// Builds a colon path from the boot volume name and the temporary path, with its leading slash
// dropped and every other slash turned into a colon. For example, /tmp/x/missing.png becomes
// "<volume>:tmp:x:missing.png". The error must show the path converted back to its POSIX form.
TEST_F(WorkbookPictures, ColonPathIsConvertedAndShownInTheKitFailure) {
    Instance wb = workbook();
    const std::string missing = tempFile("missing.png");
    std::wstring hfs = wide(std::string(kBootVolumeName)) + L":" + wide(missing.substr(1));
    for (wchar_t& ch : hfs)
        if (ch == L'/') ch = L':';
    // callFull keeps the method's result even when an error is raised.
    const zxltest::CallResult r = host.callFull(wb, "$addPicture", {Value::text(hfs)});
    ASSERT_EQ(host.errors().size(), 1u);
    const ErrorCall& e = host.errors()[0];
    EXPECT_EQ(e.code, -2);
    EXPECT_EQ(e.method, L"$addPicture");
    const std::wstring prefix = L"Unable to add picture: \"" + wide(missing) + L"\".  Error: ";
    EXPECT_EQ(e.detail.compare(0, prefix.size(), prefix), 0) << wideToUtf8(e.detail);
    EXPECT_GT(e.detail.size(), prefix.size());
    EXPECT_EQ(r.result.asInt(), -1) << "the script still gets -1";
}

// In this table, -102 cases must match the detail exactly, and an empty detail is expected when
// the parameter is missing. These cases also return an empty result. The one -2 case expects a
// fixed prefix followed by the kit's reason, and a result of -1.
TEST_F(WorkbookPictures, Failures) {
    Instance wb = workbook();
    struct Case {
        const char* method;
        std::vector<Value> params;
        qlong code;
        std::wstring detail;
        bool minusOne;
    };
    // These three bytes are not a picture, so the refusal comes from the kit and not from the
    // parameter check.
    const Case cases[] = {
        {"$addPicture", {}, -102, L"", false},
        {"$addPicture", {Value::text(L"")}, -102, L"Unable to convert HFS Path to Posix: \"\"", false},
        {"$addPictureRaw", {}, -102, L"", false},
        {"$addPictureRaw", {Value::binary({})}, -102, L"No binary data in parameter", false},
        {"$addPictureRaw", {Value::binary({1, 2, 3})}, -2, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Clearing the errors first makes the count below reflect only this case's call.
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, c.method, c.params);
        ASSERT_EQ(host.errors().size(), 1u);
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.method, wide(c.method));
        if (c.minusOne) {
            const std::wstring prefix = L"Unable to add picture from binary.  Error: ";
            EXPECT_EQ(e.detail.compare(0, prefix.size(), prefix), 0) << wideToUtf8(e.detail);
            EXPECT_EQ(r.result.asInt(), -1);
        } else {
            EXPECT_EQ(e.detail, c.detail);
            EXPECT_TRUE(r.result.isEmpty());
        }
    }
}

// The integer id from $addPicture is passed on to a cell's $setPicture. The test passes as long as
// no error is raised.
TEST_F(WorkbookPictures, IdentifierPlacesThePictureAtACell) {
    Instance wb = workbook();
    Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"P")}));
    const Value id = host.call(wb, "$addPicture", {Value::text(wide(pngFile()))});
    Instance cell = host.instanceOf(host.call(ws, "$cell", {Value::integer(2), Value::integer(2)}));
    ASSERT_TRUE(cell);
    host.call(cell, "$setPicture", {id, Value::number(1.0)});
    expectNoError();
}

}  // namespace
}  // namespace wbtest
