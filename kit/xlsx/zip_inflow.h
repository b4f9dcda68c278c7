// One part of an open archive, inflated chunk by chunk with the archive's
// limits applied as the bytes arrive.
#pragma once
#include <zip.h>

#include <cstdint>
#include <string>

#include "zip_reader.h"

namespace kit::xlsx {

class ZipReader::Inflow {
public:
    // Where the inflating stood when a chunk came out: what the ratios judge.
    struct Mark {
        std::uint64_t partBytes = 0, consumed = 0, packageBytes = 0;
    };

    // content: the part's content so far, raised by its sink (see ZipReader::stream); may be null.
    Inflow(ZipReader& zip, const std::string& part, std::uint64_t maxBytes, const std::uint64_t* content);
    // Adds the bytes handed to the sink, and their content, to the package's.
    ~Inflow();
    Inflow(const Inflow&) = delete;
    Inflow& operator=(const Inflow&) = delete;

    bool open(std::string& error);
    // Bytes read into buffer: the count, 0 at the end, -1 on a fault (error
    // set). Byte limits are applied here, ratios by admit. Safe on another
    // thread than the sink's, one pull at a time.
    long long pull(char* buffer, std::size_t capacity, Mark& mark, std::string& error);
    // Whether the chunk that came out at the mark may go to the sink: the
    // part and the package keep to the ratios, given the content the sink
    // has taken so far. Called on the sink's thread just before the chunk is
    // handed over, so that the answer, and what the package counts as read,
    // depend only on the bytes, never on how far ahead the inflating ran.
    bool admit(const Mark& mark, std::string& error);
    // Inflates the rest of the part into the sink in this thread, chunk by chunk.
    bool drainInto(const Sink& sink, std::string& error);
    // The inflated size the archive declares; 0 when unknown.
    std::uint64_t declaredSize() const { return declared_; }

private:
    ZipReader& zip_;
    std::string part_;
    std::uint64_t maxBytes_;
    const std::uint64_t* content_;
    zip_file_t* file_ = nullptr;
    std::uint64_t declared_ = 0, total_ = 0, admitted_ = 0;
    std::uint64_t consumedBefore_ = 0;  // the archive's bytes read before the part's first
    // The package's bytes handed over, and their content, before the part's.
    std::uint64_t inflatedBefore_, contentBefore_;
};

}  // namespace kit::xlsx
