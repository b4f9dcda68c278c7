// Read access to a zip archive held in memory, through libzip, with the
// limits that keep a hostile archive from exhausting memory or time: entry
// count, bytes per part held whole, and how far a part and the whole package
// inflate beyond the bytes they came from, all counted as the bytes arrive
// (declared sizes can lie). The ratios leave out the content a part's reader
// keeps in the model: texts and formulas repeated thousands of times deflate
// far beyond any ratio, yet a repeat costs no more than the text it repeats,
// which is held once. What the distinct texts kept may cost is bounded by the
// archive's size instead (keepText).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/kept_texts.h"

struct zip;

namespace kit::xlsx {

class CountingSource;

struct ZipLimits {
    std::uint64_t maxEntries = 100000;
    // One part read with a byte bound, inflated: as much as an entry of a
    // zip without zip64 holds, which is the most the writer puts in a part.
    // Parts streamed into the model are bounded by what they cost there
    // instead (worksheets by their cells) and read with kAnySize.
    std::uint64_t maxPartBytes = 0xFFFFFFFFull;
    // All parts read, inflated; none beyond the ratio below unless a caller sets one.
    std::uint64_t maxTotalBytes = ~0ull;
    // Spreadsheet XML deflates by ten to fifty times; a part whose bytes
    // other than content inflate to more than maxRatio times the compressed
    // bytes it has consumed, once past ratioFloorBytes, is a bomb (a 1 MB
    // file must not become 50 million cells, nor a gigabyte of white space).
    // The package as a whole is held to the same ratio against the archive's
    // size, so that many parts each below the floor are no way round. A
    // chunk is judged before its sink has seen it, its content uncounted:
    // the floor must stay well above kChunkBytes.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloorBytes = 16ull << 20;
    // Parts the archive declares at least this big inflate on a second thread
    // ahead of their sink (below it a thread costs more than it saves). What
    // a part yields, and whether it is refused, is the same either way.
    std::uint64_t inflateAheadFromBytes = 1u << 20;
    // The distinct texts a load keeps (a repeat shares the text before it)
    // are bounded by the archive's size (model/kept_texts.h).
    std::uint64_t textBytesPerByte = model::KeptTextLimits{}.bytesPerByte;
    std::uint64_t textFloorBytes = model::KeptTextLimits{}.floorBytes;
    // And so are the characters of formula text checked.
    std::uint64_t parseCharsPerByte = model::KeptTextLimits{}.parseCharsPerByte;
    std::uint64_t parseFloorChars = model::KeptTextLimits{}.parseFloorChars;
};

class ZipReader {
public:
    static constexpr std::size_t kChunkBytes = 256 * 1024;  // handed to a sink at once
    // As maxBytes: no bound on the part's bytes beyond the ratios.
    static constexpr std::uint64_t kAnySize = ~0ull;

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The data must outlive the reader.
    bool open(const unsigned char* data, std::size_t size, std::string& error, ZipLimits limits = {});
    bool has(const std::string& part) const;
    // The archive's own name of the entry a part name finds (names match
    // without regard to case or percent-encoding); empty when there is none.
    std::string entryName(const std::string& part) const;
    // Sink gets the inflated bytes in chunks; it answers false to stop (its own error set).
    // maxBytes 0 is the limits' maxPartBytes. content, when given, is raised
    // by the sink (on its own thread) with the bytes of the part it has taken
    // into the model as content, each counted at most once, up to what it
    // holds (see contentCredit in xml_reader.h); the ratios leave them out.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    bool stream(const std::string& part, const Sink& sink, std::string& error, std::uint64_t maxBytes = 0,
                const std::uint64_t* content = nullptr);
    // The same, inflating on a second thread a few chunks ahead of the sink,
    // for big parts. The sink must not use this reader.
    bool streamAhead(const std::string& part, const Sink& sink, std::string& error,
                     std::uint64_t maxBytes = 0, const std::uint64_t* content = nullptr);
    bool read(const std::string& part, std::string& out, std::string& error, std::uint64_t maxBytes = 0);

    // Counts the bytes of memory a reader takes for a new distinct text;
    // false, with the reason, once the texts kept pass what the archive's size
    // allows (see ZipLimits). releaseText gives back what a reader dropped.
    bool keepText(std::uint64_t bytes, std::string& error);
    void releaseText(std::uint64_t bytes) { keptTexts_.release(bytes); }
    // Counts the characters of formula text a reader had checked; false,
    // with the reason, past what the archive's size allows.
    bool parseFormulas(std::uint64_t chars, std::string& error);
    // Counts the characters of formula text a reader wrote out itself (see
    // KeptTexts::write); false, with the reason, past the same bound.
    bool writeFormulas(std::uint64_t chars, std::string& error);

    class Inflow;  // one part being inflated (zip_inflow.h)

private:
    static std::string folded(std::string name);
    void indexNames(std::uint64_t entries);
    long long locate(const std::string& part) const;

    std::unique_ptr<CountingSource> source_;
    zip* archive_ = nullptr;
    std::unordered_map<std::string, std::uint64_t> byName_;  // case-folded entry name to its index
    ZipLimits limits_;
    std::uint64_t archiveBytes_ = 0;
    // Inflated bytes handed to sinks so far, and their content.
    std::uint64_t inflated_ = 0, content_ = 0;
    model::KeptTexts keptTexts_;  // the distinct texts readers hold
};

}  // namespace kit::xlsx
