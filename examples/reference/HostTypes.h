// The words for the host's value type codes and descriptor flags.
#pragma once
#include <string>

namespace reference {

// "Character", "Integer", ...; "none" for 20; "type N" for a code the host
// does not name.
std::string typeWord(long code);

}  // namespace reference
