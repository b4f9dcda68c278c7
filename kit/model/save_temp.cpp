#include "model/save_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace kit::model {

namespace {

constexpr std::size_t kHexDigits = 16;
const char kStart[] = ".zxl-";
const char kEnd[] = ".tmp";

std::string folderPrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(kHexDigits, '0');
    for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) text[i] = digits[value & 15];
    return text;
}

// FNV-1a: every save that shares the folder, of any build on any machine,
// must find the same name for the same target.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// ".zxl-<hash>-": what every temporary file of target starts with.
std::string prefixFor(const std::string& target) {
    return kStart + hex(nameHash(baseOf(target))) + "-";
}

// Unpredictable, so that nobody sharing the folder can take a save's name
// first; the exclusive create is what makes it unique.
std::uint64_t randomPart() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) return value;
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nameHash(std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec));
}

bool isRandomPartAndEnd(const char* rest) {
    for (std::size_t i = 0; i < kHexDigits; ++i)
        if (!((rest[i] >= '0' && rest[i] <= '9') || (rest[i] >= 'a' && rest[i] <= 'f'))) return false;
    return std::strcmp(rest + kHexDigits, kEnd) == 0;
}

// A lock on the whole file; shared (a read lock) or exclusive.
int lockWhole(int fd, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        const int result = ::fcntl(fd, F_OFD_SETLK, &lock);
        if (result == 0 || errno != EINTR) return result;
    }
}

bool lockedByAnother(int error) {
    return error == EAGAIN || error == EACCES;
}

// Whether name still is the file fd has open.
bool stillNamed(int fd, const std::string& name) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes name when it is a plain file that nobody holds locked. A file
// system without locks keeps it: there, whether a save is writing it cannot
// be told.
void removeIfUnheld(int folder, const char* name) {
    struct stat named, opened;
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    // Removed while the lock is held, so that a save that has just created
    // the file and not yet locked it finds it gone once it has.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        lockWhole(fd, F_RDLCK) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

}  // namespace

int createSaveTemp(const std::string& target, mode_t mode, std::string& name) {
    const std::string start = folderPrefixOf(target) + prefixFor(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = start + hex(randomPart()) + kEnd;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Without locks (a file system that has none) the file is still
        // written; no other save removes what it cannot lock.
        const bool locked = lockWhole(fd, F_WRLCK) == 0;
        const int lockError = errno;
        const bool named = stillNamed(fd, name);
        if (named && (locked || !lockedByAnother(lockError))) return fd;
        // Another save took it for a killed save's before the lock was on,
        // and removes it (or has): start again under a new name.
        if (named) ::unlink(name.c_str());
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void removeStaleSaveTemps(const std::string& target) {
    const std::string prefix = prefixFor(target);
    const std::string folderPrefix = folderPrefixOf(target);
    DIR* dir = ::opendir(folderPrefix.empty() ? "." : folderPrefix.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            isRandomPartAndEnd(entry->d_name + prefix.size()))
            removeIfUnheld(::dirfd(dir), entry->d_name);
    ::closedir(dir);
}

}  // namespace kit::model
