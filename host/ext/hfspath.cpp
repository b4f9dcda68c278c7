#include <string>

#include "ecooperations.h"

const char* const kBootVolumeName = "Macintosh HD";

bool hfsToPosixPath(const std::u32string& hfs, std::u32string& posix) {
    if (hfs.empty()) return false;
    std::size_t colon = hfs.find(U':');
    if (colon == std::u32string::npos) {
        posix = hfs;
        return true;
    }
    std::u32string volume = hfs.substr(0, colon);
    std::u32string rest = hfs.substr(colon + 1);
    std::u32string boot;
    for (const char* p = kBootVolumeName; *p; ++p) boot.push_back(static_cast<qchar>(*p));
    // In colon form "/" is an ordinary character; in POSIX form it is ":".
    for (qchar& c : rest) {
        if (c == U':') {
            c = U'/';
        } else if (c == U'/') {
            c = U':';
        }
    }
    for (qchar& c : volume) {
        if (c == U'/') c = U':';
    }
    if (volume.empty()) {
        // A leading ":" marks a path relative to the current folder.
        posix = rest;
        return true;
    }
    posix = volume == boot ? U"/" + rest : U"/Volumes/" + volume + U"/" + rest;
    return true;
}

qlong hfsToPosixPath(const strxxx& in, strxxx& out) {
    std::u32string posix;
    if (!hfsToPosixPath(std::u32string(in.chars(), in.chars() + in.length()), posix)) return 1;
    // A cut path names another file: one that does not fit is refused.
    if (posix.size() > std::size_t(out.capacity())) return 1;
    out.set(posix.data(), qlong(posix.size()));
    return 0;
}
