// A hostile package (tests/support/hostile_packages.h) as the bytes of a zip
// archive, its parts deflated piece by piece so that a part of gigabytes is
// never held whole; or written to a file. Header only.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "kit/xlsx/zip_writer.h"
#include "tests/support/hostile_packages.h"

namespace hostile {

inline bool zipPackage(const Package& package, std::vector<unsigned char>& bytes, std::string& error,
                       int level = 9) {
    kit::xlsx::ZipWriter zip(bytes, level);
    for (const Part& part : package) {
        if (!zip.begin(part.name, error)) return false;
        std::string piece;
        part.write([&](const std::string& more) {
            piece += more;
            if (piece.size() >= kit::xlsx::ZipWriter::kPieceSize) zip.write(piece);
        });
        if (!zip.end(piece, error)) return false;
    }
    return error.empty() && zip.finish(error);
}

inline bool writeBytes(const std::string& path, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

inline bool writeArchive(const Package& package, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!zipPackage(package, bytes, error)) return false;
    if (writeBytes(path, bytes.data(), bytes.size())) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace hostile
