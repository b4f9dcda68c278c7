// The file a save to a path replaces or creates. Symbolic links are followed
// as open() would follow them, including a last link whose target does not
// exist yet, and as the kernel's protection for shared folders would: in a
// sticky folder every user may write to, only a link of the saver's own or
// of the folder's owner is followed, so no other user's link there leads a
// save to a file of the saver's.
#pragma once
#include <sys/stat.h>

#include <string>

namespace kit::model {

struct SaveTarget {
    std::string path;  // no symbolic link, unless it could not be read
    bool exists = false;
    struct stat status = {};  // when it exists
};

// False with a reason when a link may not be followed or links loop.
bool findSaveTarget(const std::string& requested, SaveTarget& target, std::string& error);

}  // namespace kit::model
