#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "model/file_attributes.h"
#include "model/folder_reason.h"
#include "model/save_target.h"
#include "model/save_temp.h"
#include "text/utf.h"

namespace kit::model {

namespace {

std::string reason(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

std::string narrowPath(const wchar_t* path) {
    return toPathUtf8(path);
}

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& out,
                   std::string& error) {
    // Non-blocking: opening a named pipe for reading would otherwise wait
    // for a writer that may never come. Reads of a regular file ignore it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return error = reason("cannot open", path), false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = reason("cannot read", path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "'" + path + (S_ISDIR(st.st_mode) ? "' is a directory" : "' is not a regular file");
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return error = "'" + path + "' is too large", false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = reason("cannot read", path);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

bool replaceFile(const std::string& requested, const std::vector<unsigned char>& data, std::string& error) {
    if (requested.empty()) return error = "file name is empty", false;
    // Through a symbolic link the file it names is replaced, and the link kept.
    SaveTarget target;
    if (!findSaveTarget(requested, target, error)) return false;
    const std::string& path = target.path;
    const struct stat& existing = target.status;
    const bool replacing = target.exists;
    // Only a plain file is replaced: never a device, a pipe or a folder.
    if (replacing && !S_ISREG(existing.st_mode))
        return error = "'" + requested +
                       (S_ISDIR(existing.st_mode) ? "' is a directory" : "' is not a regular file"),
               false;
    // The rename would replace a file the saver may not write; it is refused,
    // as writing it in place would be (so root, who may write it, replaces it).
    if (replacing && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return error = errno == EACCES ? "'" + requested + "' is read-only: no permission to write it"
                                       : reason("cannot write", path),
               false;
    removeStaleSaveTemps(path);
    // A new file gets 0666 less the umask, as open() gives it; a replacement
    // starts private and takes the mode of the file it replaces.
    std::string temp;
    int fd = createSaveTemp(path, replacing ? 0600 : 0666, temp);
    if (fd < 0) return error = "cannot save '" + requested + "': " + cannotCreateBeside(path, errno), false;
    bool good = true;
    if (replacing) {
        // Owner and group too, as far as the saver may give them (only root
        // gives a file away; a group member may give it the group). First,
        // since a change of owner clears the set-id bits.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
            // Not the saver's to give: the replacement stays the saver's.
        }
        // The ACL among them; the mode last, as setting an ACL may clear
        // the set-group-id bit.
        good = copyExtendedAttributes(path, fd, error);
        ::fchmod(fd, existing.st_mode & 07777);
    }
    std::size_t done = 0;
    while (good && done < data.size()) {
        ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            error = reason("cannot write", path);
            good = false;
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    if (good && ::fsync(fd) != 0) error = reason("cannot write", path), good = false;
    // Renamed while still open: closing would drop the lock that tells other
    // saves the file is in use. fsync has already reported any write error.
    if (good && ::rename(temp.c_str(), path.c_str()) != 0)
        error = reason("cannot replace", path), good = false;
    if (!good) ::unlink(temp.c_str());
    ::close(fd);
    if (!good) return false;
    // Make the rename itself durable.
    std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
    int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace kit::model
