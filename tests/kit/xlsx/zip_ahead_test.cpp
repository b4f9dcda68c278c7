// Inflating ahead on a second thread hands the sink what the plain stream
// hands it: the same bytes, the same refusals of damaged or oversized parts,
// and a prompt stop when the sink gives up.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/xlsx/zip_reader.h"
#include "xlsx_test_support.h"

namespace {

using namespace kit::xlsx;
using namespace xlsx_test;

// Text that deflates only a few times, so a flipped byte lands in the data.
std::string bigText(std::size_t size) {
    std::mt19937 random(7);
    std::string text;
    text.reserve(size);
    while (text.size() < size)
        text +=
            "<c r=\"A" + std::to_string(random() % 100000) + "\"><v>" + std::to_string(random()) + "</v></c>";
    return text;
}

struct Result {
    bool ok = false;
    std::string bytes, error;
    int chunks = 0;
};

Result run(const std::string& archive, bool ahead, ZipLimits limits = {}, int stopAfter = -1) {
    Result out;
    ZipReader zip;
    if (!zip.open(reinterpret_cast<const unsigned char*>(archive.data()), archive.size(), out.error, limits))
        return out;
    auto sink = [&](const char* data, std::size_t size) {
        if (out.chunks == stopAfter) {
            out.error = "stopped by the sink";
            return false;
        }
        ++out.chunks;
        out.bytes.append(data, size);
        return true;
    };
    out.ok = ahead ? zip.streamAhead("part.xml", sink, out.error) : zip.stream("part.xml", sink, out.error);
    return out;
}

TEST(ZipAhead, SameBytesAsThePlainStream) {
    for (std::size_t size : {std::size_t(100), std::size_t(3) << 20}) {
        const std::string text = bigText(size);
        const std::string archive = zipOf({{"part.xml", text}});
        const Result plain = run(archive, false), ahead = run(archive, true);
        ASSERT_TRUE(ahead.ok) << ahead.error;
        EXPECT_TRUE(plain.ok);
        EXPECT_EQ(ahead.bytes, text);
        EXPECT_EQ(ahead.chunks, plain.chunks);
    }
}

TEST(ZipAhead, StopsWhenTheSinkGivesUp) {
    const std::string archive = zipOf({{"part.xml", bigText(4 << 20)}});
    for (int stopAfter : {0, 1, 5}) {
        const Result ahead = run(archive, true, {}, stopAfter);
        EXPECT_FALSE(ahead.ok);
        EXPECT_EQ(ahead.error, "stopped by the sink");
        EXPECT_EQ(ahead.chunks, stopAfter);
    }
}

TEST(ZipAhead, PartReadsAgainAfterAStop) {
    // As when a part turns out not to be UTF-8 and goes to another parser.
    const std::string text = bigText(2 << 20);
    const std::string archive = zipOf({{"part.xml", text}});
    ZipReader zip;
    std::string error;
    ASSERT_TRUE(zip.open(reinterpret_cast<const unsigned char*>(archive.data()), archive.size(), error));
    EXPECT_FALSE(zip.streamAhead(
        "part.xml", [](const char*, std::size_t) { return false; }, error));
    std::string again;
    EXPECT_TRUE(zip.read("part.xml", again, error)) << error;
    EXPECT_EQ(again, text);
}

TEST(ZipAhead, RefusesWhatThePlainStreamRefuses) {
    const std::string text = bigText(3 << 20);
    const std::string archive = zipOf({{"part.xml", text}});

    std::string damaged = archive;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    ZipLimits tight;
    tight.maxRatio = 2;
    tight.ratioFloorBytes = 1 << 20;
    ZipLimits small;
    small.maxPartBytes = 1 << 20;
    ZipLimits total;
    total.maxTotalBytes = 2 << 20;

    const std::pair<std::string, ZipLimits> cases[] = {
        {damaged, {}}, {archive, tight}, {archive, small}, {archive, total}};
    for (const auto& [bytes, limits] : cases) {
        const Result plain = run(bytes, false, limits), ahead = run(bytes, true, limits);
        EXPECT_FALSE(plain.ok);
        EXPECT_FALSE(ahead.ok);
        EXPECT_FALSE(ahead.error.empty());
        EXPECT_EQ(ahead.error, plain.error);
        EXPECT_EQ(ahead.bytes, plain.bytes);
    }
}

}  // namespace
