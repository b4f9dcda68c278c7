// Why no file could be created in a folder, in words a user can act on.
#pragma once
#include <string>

namespace kit::model {

// The reason open() failed with error when creating a file beside path,
// naming the folder (made absolute, so it is clear which one is meant).
std::string cannotCreateBeside(const std::string& path, int error);

}  // namespace kit::model
