#include "model/save_target.h"

#include <unistd.h>

#include <deque>
#include <vector>

namespace kit::model {

namespace {

// As many links as the kernel follows on one path.
constexpr int kMaxLinks = 40;

// The names of path, in order, put before those still to walk.
void putNamesFirst(const std::string& path, std::deque<std::string>& names) {
    std::vector<std::string> found;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start && path.compare(start, end - start, ".") != 0)
            found.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    names.insert(names.begin(), found.begin(), found.end());
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

std::string shown(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

// The kernel's rule for a link in a sticky folder every user may write to.
bool mayFollow(const std::string& folder, const struct stat& linkStatus) {
    struct stat status;
    if (::stat(shown(folder).c_str(), &status) != 0) return true;  // then the save fails there anyway
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == status.st_uid;
}

// The text of the link at path; empty when it cannot be read.
std::string linkText(const std::string& path, const struct stat& status) {
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return std::string();
    return std::string(text.data(), static_cast<std::size_t>(n));
}

}  // namespace

bool findSaveTarget(const std::string& requested, SaveTarget& target, std::string& error) {
    target = SaveTarget{requested};
    std::deque<std::string> names;
    putNamesFirst(requested, names);
    std::string walked = requested.compare(0, 1, "/") == 0 ? "/" : "";  // holds no link
    int links = 0;
    bool missing = false;
    while (!names.empty()) {
        const std::string path = joined(walked, names.front());
        names.pop_front();
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) {
            // Not there yet, or not to be looked at: the save creates it or
            // fails there, under the names still to walk.
            walked = path;
            for (const std::string& name : names) walked = joined(walked, name);
            missing = true;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            walked = path;
            continue;
        }
        if (!mayFollow(walked, status)) {
            error = "'" + path + "' is a symbolic link of another user in the shared folder " +
                    shown(walked) +
                    ", and links there are followed only when they are the saver's or the folder owner's";
            return false;
        }
        if (++links > kMaxLinks) return error = "'" + requested + "': too many symbolic links", false;
        const std::string text = linkText(path, status);
        if (text.empty()) return error = "cannot read the symbolic link '" + path + "'", false;
        if (text[0] == '/') walked = "/";
        putNamesFirst(text, names);
    }
    // A path that ends in a slash names a folder, and a save there fails.
    if (links > 0) target.path = walked + (requested.back() == '/' ? "/" : "");
    if (!missing) target.exists = ::lstat(target.path.c_str(), &target.status) == 0;
    return true;
}

}  // namespace kit::model
