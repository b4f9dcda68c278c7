// Large parts are deflated in pieces, possibly on several threads: the pieces
// must join into one stream that inflates to exactly the input, whatever the
// piece boundaries and the number of threads.
#include "kit/xlsx/parallel_deflate.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using kit::xlsx::ParallelDeflater;

namespace {

// Text with the repetition of a sheet part: compressible, yet not trivially so.
std::string sheetLikeText(std::size_t size, unsigned seed) {
    // The same size and seed always give the same text. It mixes sheet XML fragments with random
    // numbers and is cut to exactly size bytes.
    static const char* const words[] = {"<row r=\"",   "<c r=\"B", "\" s=\"1\"><v>", "</v></c>",
                                        "\" t=\"s\">", "</row>",   "<f>SUM(",        ")</f>"};
    std::mt19937 rng(seed);
    std::string out;
    while (out.size() < size) {
        out += words[rng() % 8];
        out += std::to_string(rng() % 100000);
    }
    out.resize(size);
    return out;
}

// windowBits of -15 inflates raw deflate data with no zlib header. A single Z_FINISH call into a
// buffer 64 bytes larger than expected means extra output shows up as a length mismatch.
std::string inflateRaw(const std::vector<unsigned char>& in, std::size_t expected, bool* ended) {
    z_stream zs{};
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    std::string out(expected + 64, '\0');
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    *ended = rc == Z_STREAM_END && zs.avail_in == 0;  // nothing after the final block
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return out;
}

// Starting crc32 at 0 gives the same CRC-32 that deflater.crc() is compared against.
std::uint32_t crcOf(const std::string& s) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

std::vector<unsigned char> deflateBorrowed(const std::string& data, std::size_t piece, unsigned threads,
                                           std::uint32_t* crc = nullptr,
                                           std::optional<kit::xlsx::DeflateSearch> search = std::nullopt) {
    ParallelDeflater deflater(6, threads, search);
    // The 0xAB byte already in the vector must survive, which shows that begin appends the stream
    // after it. The byte is removed before returning.
    std::vector<unsigned char> out{0xAB};  // the stream goes after what is already there
    deflater.begin(out);
    deflater.writeBorrowed(data, piece);
    EXPECT_TRUE(deflater.finish());
    // inputSize must count every byte written, which is data.size() here.
    EXPECT_EQ(deflater.inputSize(), data.size());
    if (crc) *crc = deflater.crc();
    EXPECT_EQ(out.front(), 0xAB);
    out.erase(out.begin());
    return out;
}

TEST(ParallelDeflate, InflatesToTheInputAcrossPieceBoundaries) {
    const std::size_t piece = 40000;  // larger than the 32 KB window
    // The sizes cover empty input, just under, at and just over one piece, exactly two pieces, and
    // five pieces with 17 bytes left over.
    const std::size_t sizes[] = {0, 1, 2, piece - 1, piece, piece + 1, 2 * piece, 5 * piece + 17};
    for (std::size_t size : sizes) {
        std::string data = sheetLikeText(size, static_cast<unsigned>(size));
        // Zero threads, which defaultThreads returns when held to one core, is compared with three
        // workers.
        for (unsigned threads : {0u, 3u}) {
            std::uint32_t crc = 0;
            std::vector<unsigned char> z = deflateBorrowed(data, piece, threads, &crc);
            bool ended = false;
            EXPECT_EQ(inflateRaw(z, data.size(), &ended), data)
                << size << " bytes, " << threads << " threads";
            EXPECT_TRUE(ended) << size;
            EXPECT_EQ(crc, crcOf(data)) << size;
        }
    }
}

// Byte-identical output for 0, 1 and 4 threads means that the piece boundaries and each piece's
// dictionary depend only on the piece size, never on scheduling.
TEST(ParallelDeflate, SameStreamWhateverTheThreads) {
    std::string data = sheetLikeText(600000, 3);
    std::vector<unsigned char> one = deflateBorrowed(data, 50000, 0);
    EXPECT_EQ(deflateBorrowed(data, 50000, 1), one);
    EXPECT_EQ(deflateBorrowed(data, 50000, 4), one);
}

TEST(ParallelDeflate, ASearchOfItsOwnHoldsForEveryPiece) {
    // zlib's reset brings back the level's search: each piece must be tuned again.
    std::string data = sheetLikeText(600000, 5);
    // This search differs from level 6's own. The tuned stream must therefore differ from the
    // plain one, while still being the same across thread counts and still inflating to the input.
    const kit::xlsx::DeflateSearch search{16, 32, 32, 4};
    std::vector<unsigned char> plain = deflateBorrowed(data, 50000, 0);
    std::vector<unsigned char> tuned = deflateBorrowed(data, 50000, 0, nullptr, search);
    EXPECT_NE(tuned, plain);
    EXPECT_EQ(deflateBorrowed(data, 50000, 3, nullptr, search), tuned);
    bool ended = false;
    EXPECT_EQ(inflateRaw(tuned, data.size(), &ended), data);
    EXPECT_TRUE(ended);
}

TEST(ParallelDeflate, NoWorkersWhenHeldToOneCore) {
    // As under taskset -c 0: workers would only compete with the caller's thread.
    cpu_set_t before;
    // The affinity is saved so it can be restored, and the first allowed CPU is found for pinning.
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned held = ParallelDeflater::defaultThreads();
    // Affinity is restored before the expectation, so later tests in the process keep the original
    // CPUs.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(held, 0u);
    // The converse holds only if more than one CPU was allowed to begin with.
    if (CPU_COUNT(&before) > 1) {
        EXPECT_GT(ParallelDeflater::defaultThreads(), 0u);
    }
}

TEST(ParallelDeflate, OwnedPiecesOfAnySizeIncludingSmallerThanTheWindow) {
    // Small pieces make the dictionary span several earlier pieces.
    std::string data = sheetLikeText(300000, 9);
    // The cuts cycle through one-byte pieces, an empty piece, and sizes just around the 32768-byte
    // window.
    const std::size_t cuts[] = {1, 7, 0, 5000, 40000, 100, 32768, 32769, 3, 70000};
    for (unsigned threads : {0u, 2u}) {
        ParallelDeflater deflater(6, threads);
        std::vector<unsigned char> out;
        deflater.begin(out);
        std::size_t at = 0;
        std::string piece;
        for (std::size_t i = 0; at < data.size(); ++i) {
            std::size_t n = std::min(cuts[i % (sizeof cuts / sizeof cuts[0])], data.size() - at);
            piece.assign(data, at, n);
            at += n;
            deflater.write(piece);
            // write takes the piece's contents and leaves the string empty.
            EXPECT_TRUE(piece.empty());
        }
        ASSERT_TRUE(deflater.finish());
        bool ended = false;
        EXPECT_EQ(inflateRaw(out, data.size(), &ended), data);
        EXPECT_TRUE(ended);
        EXPECT_EQ(deflater.crc(), crcOf(data));
    }
}

TEST(ParallelDeflate, EachPieceSeesTheTextBeforeIt) {
    // The second half repeats the first: found through the dictionary, it costs
    // almost nothing; without it the stream would be twice the size.
    std::mt19937 rng(1);
    std::string half(30000, '\0');
    // Random bytes barely compress, so only a match against the first half can make the stream
    // small.
    for (char& c : half) c = static_cast<char>(rng());
    std::string data = half + half;
    // The piece size equals the half, and 30000 is under the 32 KB window. The second piece can
    // reach the first only if the first is its dictionary.
    std::vector<unsigned char> z = deflateBorrowed(data, half.size(), 2);
    EXPECT_LT(z.size(), half.size() + half.size() / 10);
    bool ended = false;
    EXPECT_EQ(inflateRaw(z, data.size(), &ended), data);
}

TEST(ParallelDeflate, ReusedForSeveralStreams) {
    ParallelDeflater deflater(6, 2);
    // The empty stream in the middle checks that a zero-length stream still finishes, and that crc
    // and output start fresh for the next one.
    for (std::size_t size : {100000u, 0u, 250000u}) {
        std::string data = sheetLikeText(size, static_cast<unsigned>(size) + 1);
        std::vector<unsigned char> out;
        deflater.begin(out);
        deflater.writeBorrowed(data, 30000);
        ASSERT_TRUE(deflater.finish());
        bool ended = false;
        EXPECT_EQ(inflateRaw(out, data.size(), &ended), data);
        EXPECT_EQ(deflater.crc(), crcOf(data));
    }
}

TEST(ParallelDeflate, AStreamLeftUnfinishedDoesNotSpillIntoTheNext) {
    std::string first = sheetLikeText(400000, 4), second = sheetLikeText(90000, 5);
    ParallelDeflater deflater(6, 3);
    std::vector<unsigned char> dropped, out;
    deflater.begin(dropped);
    // Pieces may still be in flight on the three workers when begin is called again.
    deflater.writeBorrowed(first, 20000);  // abandoned, as after a failed part
    deflater.begin(out);
    deflater.writeBorrowed(second, 20000);
    ASSERT_TRUE(deflater.finish());
    bool ended = false;
    EXPECT_EQ(inflateRaw(out, second.size(), &ended), second);
    EXPECT_TRUE(ended);
    EXPECT_EQ(deflater.crc(), crcOf(second));
    // The crc and inputSize must cover only the second stream.
    EXPECT_EQ(deflater.inputSize(), second.size());
}

}  // namespace
