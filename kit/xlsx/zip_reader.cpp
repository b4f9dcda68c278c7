/*
 * Opens an archive held in memory through a counting source, indexes its entry names once, and
 * inflates parts chunk by chunk under size and ratio limits. open sets the limits and text
 * budgets, then builds the case-folded name index that locate, has and entryName search. stream
 * builds an Inflow for each part: its open checks the declared size, pull reads and applies byte
 * limits, and admit checks ratios against the compressed bytes really consumed. The Inflow's
 * destructor adds the part's admitted bytes and content to the package totals inflated_ and
 * content_. read collects a part into a string through stream.
 */
#include "zip_reader.h"

#include <zip.h>

#include <algorithm>
#include <vector>

#include "zip_counting_source.h"
#include "zip_inflow.h"

namespace kit::xlsx {
namespace {

// Codes not listed get libzip's own text after a fixed prefix.
std::string zipErrorText(int code) {
    switch (code) {
        case ZIP_ER_NOZIP:
            return "not a zip archive";
        case ZIP_ER_INCONS:
            return "damaged zip archive (inconsistent directory)";
        case ZIP_ER_MEMORY:
            return "out of memory while opening the zip archive";
        case ZIP_ER_CRC:
            return "damaged zip archive (CRC mismatch)";
        case ZIP_ER_COMPNOTSUPP:
            return "unsupported compression method in the zip archive";
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
            return "encrypted zip archives are not supported";
        case ZIP_ER_ZLIB:
            return "damaged zip archive (corrupt compressed data)";
        default: {
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            std::string text = std::string("unreadable zip archive: ") + zip_error_strerror(&e);
            zip_error_fini(&e);
            return text;
        }
    }
}

// Decodes %HH only where two hex digits follow. For example, "a%20b" gives "a b", while "50%" and
// "%G1" stay as they are.
std::string percentDecoded(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(name[i + 1]) * 16 + hex(name[i + 2])));
            i += 2;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace

ZipReader::ZipReader() = default;

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

bool ZipReader::open(const unsigned char* data, std::size_t size, std::string& error, ZipLimits limits) {
    limits_ = limits;
    // 22 bytes is the smallest end-of-central-directory record, so anything shorter cannot be an
    // archive.
    if (!data || size < 22) {
        error = "not a zip archive";
        return false;
    }
    archiveBytes_ = size;
    keptTexts_ = model::KeptTexts(size, {limits.textBytesPerByte, limits.textFloorBytes,
                                         limits.parseCharsPerByte, limits.parseFloorChars});
    zip_error_t zerr;
    zip_error_init(&zerr);
    // source_ must outlive the libzip source and the archive, which read the bytes through it.
    source_ = std::make_unique<CountingSource>(data, size);
    zip_source_t* source = source_->create(&zerr);
    if (!source) {
        error = zipErrorText(zip_error_code_zip(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    // With ZIP_CHECKCONS, libzip checks the directory's consistency, so a damaged archive fails
    // here, typically with ZIP_ER_INCONS.
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!archive_) {
        // A source whose open failed is still the caller's to free; once the open succeeds, the
        // archive owns it.
        zip_source_free(source);
        error = zipErrorText(zip_error_code_zip(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    zip_int64_t entries = zip_get_num_entries(archive_, 0);
    // On these early returns archive_ stays set, and the destructor discards it.
    if (entries <= 0) {
        error = "the zip archive has no entries";
        return false;
    }
    if (static_cast<std::uint64_t>(entries) > limits_.maxEntries) {
        error = "the zip archive has too many entries (" + std::to_string(entries) + ")";
        return false;
    }
    indexNames(static_cast<std::uint64_t>(entries));
    return true;
}

// Archive names compare as libzip's case-blind lookup does (strcasecmp): ASCII
// letters alike whatever their case, every other byte as it is.
std::string ZipReader::folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// One pass over the archive's directory, so that finding a part costs the
// same in an archive of a hundred thousand entries as in one of ten. The
// first entry of a name wins, as it does in a search from the start.
void ZipReader::indexNames(std::uint64_t entries) {
    byName_.reserve(static_cast<std::size_t>(entries));
    // Entries for which libzip returns no name are left out of the index.
    for (std::uint64_t i = 0; i < entries; ++i)
        if (const char* name = zip_get_name(archive_, i, 0)) byName_.emplace(folded(name), i);
}

long long ZipReader::locate(const std::string& part) const {
    if (!archive_) return -1;
    // A name stops at its first NUL, as the archive's own names do.
    std::string name = part.c_str();
    // A leading slash, as in "/xl/workbook.xml", is dropped before the lookup.
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    auto found = byName_.find(folded(name));
    // The decoded form is tried only when the literal name is missing and holds a '%', so
    // "a%20b.xml" finds an entry stored as "a b.xml". The c_str call again cuts at a decoded NUL.
    if (found == byName_.end() && name.find('%') != std::string::npos)
        found = byName_.find(folded(percentDecoded(name).c_str()));
    return found == byName_.end() ? -1 : static_cast<long long>(found->second);
}

bool ZipReader::has(const std::string& part) const {
    return locate(part) >= 0;
}

std::string ZipReader::entryName(const std::string& part) const {
    long long index = locate(part);
    // The name comes back as stored, with its own case, and is empty when no entry matches.
    const char* name = index < 0 ? nullptr : zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
    return name ? std::string(name) : std::string();
}

ZipReader::Inflow::Inflow(ZipReader& zip, const std::string& part, std::uint64_t maxBytes,
                          const std::uint64_t* content)
    : zip_(zip),
      part_(part),
      maxBytes_(maxBytes),
      content_(content),
      inflatedBefore_(zip.inflated_),
      contentBefore_(zip.content_) {
    // A maxBytes of 0 means the archive's maxPartBytes, and a larger value is capped there too.
    // kAnySize lifts only the part limit; pull still applies the package limit.
    if (maxBytes_ == 0 || (maxBytes_ > zip_.limits_.maxPartBytes && maxBytes_ != kAnySize))
        maxBytes_ = zip_.limits_.maxPartBytes;
}

ZipReader::Inflow::~Inflow() {
    if (file_) zip_fclose(file_);
    // The package totals become what stood before the part plus the admitted bytes only, so a
    // chunk that was pulled but never admitted does not count.
    zip_.inflated_ = inflatedBefore_ + admitted_;
    if (content_) zip_.content_ = contentBefore_ + *content_;
}

bool ZipReader::Inflow::open(std::string& error) {
    long long index = zip_.locate(part_);
    if (index < 0) {
        error = "missing part " + part_;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // A declared size over the limit refuses the part before any inflating. When the stat fails or
    // gives no size, declared_ stays 0 and only pull's running checks apply.
    if (zip_stat_index(zip_.archive_, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (st.size > maxBytes_) {
            error = "part " + part_ + " is too large (" + std::to_string(st.size) + " bytes)";
            return false;
        }
        declared_ = st.size;
    }
    file_ = zip_fopen_index(zip_.archive_, index, 0);
    if (!file_) {
        error = zipErrorText(zip_error_code_zip(zip_get_error(zip_.archive_))) + " in " + part_;
        return false;
    }
    // Bytes libzip read before this point, such as the directory and the local header, are left
    // out of the part's consumed count.
    consumedBefore_ = zip_.source_->bytesRead();
    return true;
}

long long ZipReader::Inflow::pull(char* buffer, std::size_t capacity, Mark& mark, std::string& error) {
    // The count may be less than capacity; 0 marks the end of the part.
    zip_int64_t n = zip_fread(file_, buffer, capacity);
    if (n < 0) {
        error = zipErrorText(zip_error_code_zip(zip_file_get_error(file_))) + " in " + part_;
        return -1;
    }
    total_ += n;
    // The compressed bytes read so far, not the size the header declares.
    mark = {total_, zip_.source_->bytesRead() - consumedBefore_, inflatedBefore_ + total_};
    // The limits are checked on the running total after each read, so a header that understates
    // the size cannot get a part past them.
    if (total_ > maxBytes_) {
        error = "part " + part_ + " inflates past the size limit (possible zip bomb)";
        return -1;
    }
    if (mark.packageBytes > zip_.limits_.maxTotalBytes) {
        error = "the package inflates past the size limit (possible zip bomb)";
        return -1;
    }
    return n;
}

bool ZipReader::Inflow::admit(const Mark& mark, std::string& error) {
    const ZipLimits& limits = zip_.limits_;
    // Only the inflated bytes beyond the sink's content are judged, floored at 0, and a compressed
    // count of 0 is taken as 1. For example, with a ratio limit of 100, 5,000,000 inflated bytes
    // holding 1,000,000 of content, from 30,000 compressed bytes, give 4,000,000 / 30,000 = 133,
    // which is refused once 4,000,000 is above the floor.
    auto beyondRatio = [&](std::uint64_t inflated, std::uint64_t content, std::uint64_t from) {
        const std::uint64_t other = inflated > content ? inflated - content : 0;
        return other > limits.ratioFloorBytes && other / std::max<std::uint64_t>(from, 1) > limits.maxRatio;
    };
    const std::uint64_t content = content_ ? *content_ : 0;
    if (beyondRatio(mark.partBytes, content, mark.consumed)) {
        error = "part " + part_ + " inflates more than " + std::to_string(limits.maxRatio) +
                " times its compressed size (possible zip bomb)";
        return false;
    }
    // The package is judged against the whole archive's size, with the content of earlier parts
    // and this one.
    if (beyondRatio(mark.packageBytes, contentBefore_ + content, zip_.archiveBytes_)) {
        error = "the package inflates more than " + std::to_string(limits.maxRatio) +
                " times its size (possible zip bomb)";
        return false;
    }
    // admitted_ moves only when both ratios hold, so the destructor counts only chunks that
    // reached the sink.
    admitted_ = mark.partBytes;
    return true;
}

bool ZipReader::Inflow::drainInto(const Sink& sink, std::string& error) {
    // A buffer no bigger than the part needs: a package of a hundred thousand
    // small parts must not clear a full chunk for each. A size that lies
    // low only makes the chunks smaller.
    constexpr std::uint64_t kLeastChunkBytes = 4096;
    // For example, a part declared as 100 bytes gets a 4096-byte buffer, while a large one gets at
    // most kChunkBytes. The extra byte lets a part of exactly its declared size end on the
    // following read.
    std::vector<char> buffer(static_cast<std::size_t>(
        std::min<std::uint64_t>(kChunkBytes, std::max(declared_ + 1, kLeastChunkBytes))));
    for (;;) {
        Mark mark;
        long long n = pull(buffer.data(), buffer.size(), mark, error);
        // 0 is the end of the part and means success; -1 is a fault whose error pull has set.
        if (n <= 0) return n == 0;
        // Each chunk is admitted before the sink sees it, so a refused chunk never reaches the
        // sink.
        if (!admit(mark, error)) return false;
        if (!sink(buffer.data(), static_cast<std::size_t>(n))) return false;
    }
}

bool ZipReader::stream(const std::string& part, const Sink& sink, std::string& error, std::uint64_t maxBytes,
                       const std::uint64_t* content) {
    // The Inflow's destructor runs on every path out, so the package totals are updated after a
    // failure too.
    Inflow in(*this, part, maxBytes, content);
    return in.open(error) && in.drainInto(sink, error);
}

bool ZipReader::keepText(std::uint64_t bytes, std::string& error) {
    // When the budget refuses, the suffix is appended to the error it set. The two calls below
    // work the same way.
    if (keptTexts_.keep(bytes, error)) return true;
    error += " (possible zip bomb)";
    return false;
}

bool ZipReader::parseFormulas(std::uint64_t chars, std::string& error) {
    if (keptTexts_.parse(chars, error)) return true;
    error += " (possible zip bomb)";
    return false;
}

bool ZipReader::writeFormulas(std::uint64_t chars, std::string& error) {
    if (keptTexts_.write(chars, error)) return true;
    error += " (possible zip bomb)";
    return false;
}

bool ZipReader::read(const std::string& part, std::string& out, std::string& error, std::uint64_t maxBytes) {
    // out holds only this part's bytes, and after a fault only those that came before it.
    out.clear();
    return stream(
        part,
        [&](const char* data, std::size_t size) {
            out.append(data, size);
            return true;
        },
        error, maxBytes);
}

}  // namespace kit::xlsx
