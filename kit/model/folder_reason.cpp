/*
 * Turns the errno from a failed file creation into a sentence that names the folder meant.
 * absoluteFolderOf takes the part of the path before its last slash and, when that part is
 * relative, joins it to the working directory. cannotCreateBeside then stats that folder and picks
 * its wording from two things: the creation error, and whether the folder could be reached.
 */
#include "model/folder_reason.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kit::model {

namespace {

// With working directory /home/u: "a/b.xlsx" gives "/home/u/a", "b.xlsx" (no slash) gives
// "/home/u" itself, and "/b.xlsx" (slash at 0) gives "/".
std::string absoluteFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == 0) return "/";
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!folder.empty() && folder[0] == '/') return folder;
    while (folder.compare(0, 2, "./") == 0) folder.erase(0, 2);
    std::vector<char> here(4096);
    // When the working directory cannot be read, including one longer than 4096 bytes, the
    // relative folder is returned as it stands, or "." when there is none.
    if (!::getcwd(here.data(), here.size())) return folder.empty() ? "." : folder;
    const std::string current = here.data();
    if (folder.empty() || folder == ".") return current;
    // The root needs no separator, so "/" plus "a" gives "/a" and not "//a".
    return current + (current == "/" ? "" : "/") + folder;
}

}  // namespace

std::string cannotCreateBeside(const std::string& path, int error) {
    const std::string folder = absoluteFolderOf(path);
    struct stat status;
    const bool reached = ::stat(folder.c_str(), &status) == 0;
    // errno is kept right after stat, because the string building in the cases below may change
    // it.
    const int statError = errno;
    switch (error) {
        case ENOENT:
            // A folder that is there but answers so is on a file system that
            // makes no files on request (such as /proc).
            return reached && S_ISDIR(status.st_mode) ? "the file system of the folder " + folder +
                                                            " does not allow files to be created in it"
                                                      : "the folder " + folder + " does not exist";
        case ENOTDIR:
            // A folder that stat reached exists but is not a directory; one it could not reach has
            // some component on its path that is a file.
            return reached ? folder + " is not a folder" : "a part of " + folder + " is not a folder";
        case EACCES:
        case EPERM:
            // When stat itself failed with EACCES, some parent cannot be searched, so the folder
            // is out of reach. Otherwise the folder was reached but refuses writes.
            return !reached && statError == EACCES ? "no permission to reach the folder " + folder
                                                   : "no permission to write in the folder " + folder;
        case EROFS:
            return "the folder " + folder + " is on a read-only file system";
        case ENOSPC:
            return "no space left on the disk of the folder " + folder;
        case EDQUOT:
            return "the disk quota for the folder " + folder + " is used up";
        default:
            // Any other error keeps the system's own message after the folder's name.
            return "cannot create a file in the folder " + folder + ": " + std::strerror(error);
    }
}

}  // namespace kit::model
