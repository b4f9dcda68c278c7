// The temporary file a save writes beside its target before renaming it over
// the target. Its name, <target>.tmp-zxl-<pid>-<n>, tells a later save which
// ones a killed save left behind (their process is gone), so that it can
// remove them.
#pragma once
#include <sys/types.h>

#include <string>

namespace kit::model {

// Creates the temporary file for target, open for writing, with mode as
// open() gives it (the umask applies); -1 with errno set when it cannot.
int createSaveTemp(const std::string& target, mode_t mode, std::string& name);
// Removes the temporary files of target whose saving process is gone.
void removeStaleSaveTemps(const std::string& target);

}  // namespace kit::model
