// The constants as the host lists them ("~name:value" texts by resource id),
// gathered into groups: a run of consecutive resources whose values count up
// from 1 is one group, named by the name start its constants share.
#pragma once
#include <string>
#include <vector>

namespace reference {

struct Constant {
    long id = 0;
    std::string name;  // without the prefix
    long value = 0;
};

struct ConstantGroup {
    std::string name;  // e.g. "Paper" for PaperDefault, PaperLetter, ...
    long firstId = 0, lastId = 0;
    std::vector<Constant> constants;
};

// Reads "~name:value" (text after a further ":" ignored); false for any other text.
bool parseConstantText(const std::string& text, std::string& name, long& value);

// Constants given in resource order; texts that are no constant are skipped.
std::vector<ConstantGroup> groupConstants(const std::vector<std::pair<long, std::string>>& texts);

}  // namespace reference
