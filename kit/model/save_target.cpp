#include "model/save_target.h"

#include <unistd.h>

#include <vector>

namespace kit::model {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The kernel's rule for a link in a sticky folder every user may write to.
bool mayFollow(const std::string& link, const struct stat& linkStatus) {
    struct stat folder;
    if (::stat(folderOf(link).c_str(), &folder) != 0) return true;  // then the save fails there anyway
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Where the link at path leads; empty when it cannot be read.
std::string linkTarget(const std::string& path, const struct stat& status) {
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return std::string();
    std::string next(text.data(), static_cast<std::size_t>(n));
    if (next[0] != '/' && path.find('/') != std::string::npos)
        next = path.substr(0, path.rfind('/') + 1) + next;
    return next;
}

}  // namespace

bool findSaveTarget(const std::string& requested, SaveTarget& target, std::string& error) {
    target = SaveTarget{requested};
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (::lstat(target.path.c_str(), &status) != 0) return true;
        if (!S_ISLNK(status.st_mode)) {
            target.exists = true;
            target.status = status;
            return true;
        }
        if (!mayFollow(target.path, status)) {
            error = "'" + target.path + "' is a symbolic link of another user in the shared folder " +
                    folderOf(target.path) +
                    ", and links there are followed only when they are the saver's or the folder owner's";
            return false;
        }
        std::string next = linkTarget(target.path, status);
        if (next.empty()) return error = "cannot read the symbolic link '" + target.path + "'", false;
        target.path = std::move(next);
    }
    error = "'" + requested + "': too many symbolic links";
    return false;
}

}  // namespace kit::model
