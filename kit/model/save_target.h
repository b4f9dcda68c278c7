// The file a save to a path replaces or creates. The path is walked name by
// name, from the root or the working folder, and every symbolic link on it,
// in a folder of the path or at its last name, is followed as open() would
// follow it (a last link whose target does not exist yet included), and as
// the kernel's protection for shared folders would: in a sticky folder every
// user may write to, only a link of the saver's own or of the folder's owner
// is followed, so no other user's link there leads a save to a file or into
// a folder of the saver's.
#pragma once
#include <sys/stat.h>

#include <string>

namespace kit::model {

struct SaveTarget {
    // No symbolic link in it, up to a name that does not exist or cannot be
    // looked at (the save then fails there); the requested path itself when
    // no link was followed.
    std::string path;
    bool exists = false;
    struct stat status = {};  // when it exists
};

// False with a reason when a link may not be followed, cannot be read, or
// links loop.
bool findSaveTarget(const std::string& requested, SaveTarget& target, std::string& error);

}  // namespace kit::model
