// Inflating ahead on a second thread hands the sink what the plain stream
// hands it: the same bytes, the same refusals of damaged or oversized parts
// at the same chunk, whatever content the sink counts, and a prompt stop
// when the sink gives up.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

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

// A part of one byte over and over, which deflates far past any ratio, and
// limits that judge it once past a megabyte (a few chunks).
std::string repetitiveArchive(std::size_t size) {
    return zipOf({{"part.xml", std::string(size, 'x')}});
}
ZipLimits judgedPastOneMegabyte() {
    ZipLimits limits;
    limits.ratioFloorBytes = 1 << 20;
    return limits;
}

struct Result {
    bool ok = false;
    std::string bytes, error;
    int chunks = 0;
};

// contentPercent: the share of each chunk the sink counts as content (none: no count).
Result run(const std::string& archive, bool ahead, ZipLimits limits = {}, int stopAfter = -1,
           int contentPercent = -1) {
    Result out;
    ZipReader zip;
    if (!zip.open(reinterpret_cast<const unsigned char*>(archive.data()), archive.size(), out.error, limits))
        return out;
    std::uint64_t content = 0;
    auto sink = [&](const char* data, std::size_t size) {
        if (out.chunks == stopAfter) {
            out.error = "stopped by the sink";
            return false;
        }
        ++out.chunks;
        out.bytes.append(data, size);
        if (contentPercent >= 0) {
            content += size * static_cast<unsigned>(contentPercent) / 100;
            // Slow enough for the inflating to run ahead, as it does behind a parser.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };
    const std::uint64_t* counted = contentPercent >= 0 ? &content : nullptr;
    out.ok = ahead ? zip.streamAhead("part.xml", sink, out.error, 0, counted)
                   : zip.stream("part.xml", sink, out.error, 0, counted);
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

// The content a sink has counted is known only once it has parsed a chunk,
// while the inflating may be chunks ahead: the ratios are judged as the
// chunks reach the sink, so the same part stops at the same chunk, or not at
// all, either way.
TEST(ZipAhead, RatiosLeaveOutTheSinksContentAlike) {
    const std::string archive = repetitiveArchive(8u << 20);
    const ZipLimits limits = judgedPastOneMegabyte();
    for (const int percent : {0, 50, 100}) {
        SCOPED_TRACE(percent);
        const Result plain = run(archive, false, limits, -1, percent);
        const Result ahead = run(archive, true, limits, -1, percent);
        EXPECT_EQ(plain.ok, percent == 100) << plain.error;
        EXPECT_EQ(ahead.ok, plain.ok);
        EXPECT_EQ(ahead.error, plain.error);
        EXPECT_EQ(ahead.chunks, plain.chunks);
    }
}

// A sink that stops at its first chunk, as the scanner does to hand a part
// to expat, leaves the package counting that chunk alone, not those inflated
// ahead meanwhile: the part read again is judged alike either way.
TEST(ZipAhead, APartReadAgainIsJudgedAlike) {
    const std::string archive = repetitiveArchive(4u << 20);
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead);
        ZipReader zip;
        std::string error;
        ASSERT_TRUE(zip.open(reinterpret_cast<const unsigned char*>(archive.data()), archive.size(), error,
                             judgedPastOneMegabyte()));
        auto stopSlowly = [](const char*, std::size_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time to inflate ahead
            return false;
        };
        EXPECT_FALSE(ahead ? zip.streamAhead("part.xml", stopSlowly, error)
                           : zip.stream("part.xml", stopSlowly, error));
        std::uint64_t content = 0;
        auto takeAll = [&](const char*, std::size_t size) {
            content += size;
            return true;
        };
        EXPECT_TRUE(zip.stream("part.xml", takeAll, error, 0, &content)) << error;
    }
}

}  // namespace
