// The extended attributes a save carries from the file it replaces to the
// replacement, as it carries mode and owner: user attributes, the POSIX ACL
// (system.posix_acl_access) and any other the saver may set. The security
// attributes are left for the system to give the new file: a label is the
// policy's to assign, file capabilities would hand on privileges, and
// integrity hashes (security.ima, security.evm) describe the old content.
#pragma once
#include <string>

namespace kit::model {

// Copies the attributes of the file at from (not followed if a link) to the
// open file to. An attribute the file system or the saver's rights do not
// allow on to is skipped; false with a reason when they cannot be read or
// copying one fails otherwise.
bool copyExtendedAttributes(const std::string& from, int to, std::string& error);

}  // namespace kit::model
