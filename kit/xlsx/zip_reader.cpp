#include "zip_reader.h"

#include <zip.h>

#include <algorithm>
#include <vector>

namespace kit::xlsx {
namespace {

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

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

bool ZipReader::open(const unsigned char* data, std::size_t size, std::string& error, ZipLimits limits) {
    limits_ = limits;
    if (!data || size < 22) {
        error = "not a zip archive";
        return false;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &zerr);
    if (!source) {
        error = zipErrorText(zip_error_code_zip(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!archive_) {
        zip_source_free(source);
        error = zipErrorText(zip_error_code_zip(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    zip_int64_t entries = zip_get_num_entries(archive_, 0);
    if (entries <= 0) {
        error = "the zip archive has no entries";
        return false;
    }
    if (static_cast<std::uint64_t>(entries) > limits_.maxEntries) {
        error = "the zip archive has too many entries (" + std::to_string(entries) + ")";
        return false;
    }
    return true;
}

long long ZipReader::locate(const std::string& part) const {
    if (!archive_) return -1;
    std::string name = part;
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0 && name.find('%') != std::string::npos)
        index = zip_name_locate(archive_, percentDecoded(name).c_str(), ZIP_FL_NOCASE);
    return index;
}

bool ZipReader::has(const std::string& part) const {
    return locate(part) >= 0;
}

bool ZipReader::stream(const std::string& part, const Sink& sink, std::string& error,
                       std::uint64_t maxBytes) {
    if (maxBytes == 0 || maxBytes > limits_.maxPartBytes) maxBytes = limits_.maxPartBytes;
    long long index = locate(part);
    if (index < 0) {
        error = "missing part " + part;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) {
        error = "part " + part + " is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) {
        error = zipErrorText(zip_error_code_zip(zip_get_error(archive_))) + " in " + part;
        return false;
    }
    const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    std::vector<char> buffer(256 * 1024);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            error = zipErrorText(zip_error_code_zip(zip_file_get_error(file))) + " in " + part;
            ok = false;
            break;
        }
        if (n == 0) break;
        total += n;
        inflated_ += n;
        if (total > maxBytes) {
            error = "part " + part + " inflates past the size limit (possible zip bomb)";
            ok = false;
            break;
        }
        if (total > limits_.ratioFloorBytes &&
            total / std::max<std::uint64_t>(compressed, 1) > limits_.maxRatio) {
            error = "part " + part + " inflates more than " + std::to_string(limits_.maxRatio) +
                    " times its compressed size (possible zip bomb)";
            ok = false;
            break;
        }
        if (inflated_ > limits_.maxTotalBytes) {
            error = "the package inflates past the size limit (possible zip bomb)";
            ok = false;
            break;
        }
        if (!sink(buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    return ok;
}

bool ZipReader::read(const std::string& part, std::string& out, std::string& error, std::uint64_t maxBytes) {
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
