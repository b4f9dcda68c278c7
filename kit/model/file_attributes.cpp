#include "model/file_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kit::model {

namespace {

// Whether the attribute cannot be put on the replacement at all: the file
// system has no such attributes, or only a privilege the saver lacks sets it.
bool notAllowedThere(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// Fills out by ask(buffer, size), which answers like listxattr; asks again
// while what it answers grows between the query of its size and the read.
template <class Ask>
bool readGrowing(std::vector<char>& out, Ask ask) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ask(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size));
        if (size == 0) return true;
        const ssize_t got = ask(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

bool isSecurity(const char* name) {
    return std::strncmp(name, "security.", 9) == 0;
}

}  // namespace

bool copyExtendedAttributes(const std::string& from, int to, std::string& error) {
    const char* path = from.c_str();
    std::vector<char> names;
    if (!readGrowing(names,
                     [&](char* buffer, std::size_t size) { return ::llistxattr(path, buffer, size); })) {
        if (errno == ENOTSUP || errno == EOPNOTSUPP) return true;  // a file system without them
        return error = "cannot read the extended attributes of '" + from + "': " + std::strerror(errno),
               false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (isSecurity(name)) continue;
        if (!readGrowing(value, [&](char* buffer, std::size_t size) {
                return ::lgetxattr(path, name, buffer, size);
            })) {
            if (errno == ENODATA) continue;  // removed since it was listed
            return error = "cannot read the extended attribute " + std::string(name) + " of '" + from +
                           "': " + std::strerror(errno),
                   false;
        }
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 && !notAllowedThere(errno))
            return error = "cannot copy the extended attribute " + std::string(name) + " of '" + from +
                           "': " + std::strerror(errno),
                   false;
    }
    return true;
}

}  // namespace kit::model
