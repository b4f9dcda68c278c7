#include "model/save_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace kit::model {

namespace {

const char kMarker[] = ".tmp-zxl-";

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id in "<pid>-<n>", or 0 when the rest of a name is not of that shape.
pid_t pidOf(const char* rest) {
    if (*rest < '0' || *rest > '9') return 0;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest, &end, 10);
    if (errno != 0 || *end != '-' || pid <= 0 || pid != static_cast<pid_t>(pid)) return 0;
    const char* n = end + 1;
    if (*n == '\0') return 0;
    for (; *n; ++n)
        if (*n < '0' || *n > '9') return 0;
    return static_cast<pid_t>(pid);
}

}  // namespace

int createSaveTemp(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = target + kMarker + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: left by an earlier process of this id
    }
    return -1;
}

void removeStaleSaveTemps(const std::string& target) {
    const std::string prefix = baseOf(target) + kMarker;
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const pid_t pid = pidOf(entry->d_name + prefix.size());
        // Another save of this process may be writing it; a process that
        // exists (EPERM: of another user) may be writing it too.
        if (pid == 0 || pid == self || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace kit::model
