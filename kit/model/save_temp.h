// The temporary file a save writes beside its target before renaming it over
// the target. Its name, .zxl-<hash>-<random>.tmp, is short whatever the
// target's name (the hash stands for the target's name), so a target whose
// name is as long as the folder allows can still be saved.
//
// The file is locked (an open file description lock, which file servers pass
// on) for as long as its save is writing it, so that any other save sharing
// the folder, from another container or another machine, sees it is in use;
// a killed save's lock dies with it, and only files nobody locks are removed.
#pragma once
#include <sys/types.h>

#include <string>

namespace kit::model {

// Creates the temporary file for target, open for writing and locked, with
// mode as open() gives it (the umask applies); -1 with errno set when it
// cannot. The descriptor holds the lock: close it only after the rename.
int createSaveTemp(const std::string& target, mode_t mode, std::string& name);
// Removes the temporary files of target that no save holds.
void removeStaleSaveTemps(const std::string& target);

}  // namespace kit::model
