/*
 * Parses the constant texts and gathers them into groups in resource order. A constant continues
 * the current group only when both its id and its value are one more than the previous constant's.
 * Each group is then named by the start its names share, or "Constants <firstId>" when they share
 * none.
 */
#include "ConstantGroups.h"

#include <cctype>
#include <cstdlib>

namespace reference {

namespace {

// The longest start shared by every name that ends where a new word begins
// in each of them (not inside a lower-case run).
std::string sharedStart(const std::vector<Constant>& constants) {
    // Starts from the first name and shrinks to the common prefix of every name: "PaperLetter" and
    // "PaperLegal" give "PaperLe".
    std::string start = constants.front().name;
    for (const Constant& c : constants) {
        std::size_t n = 0;
        while (n < start.size() && n < c.name.size() && start[n] == c.name[n]) ++n;
        start.resize(n);
    }
    auto wordEnds = [&](std::size_t n) {
        for (const Constant& c : constants) {
            // A position at or past a name's end counts as a word end, so a name equal to the
            // prefix does not block it.
            if (n < c.name.size() && std::islower(static_cast<unsigned char>(c.name[n]))) return false;
        }
        return true;
    };
    std::size_t n = start.size();
    while (n > 0 && !wordEnds(n)) --n;
    return start.substr(0, n);
}

}  // namespace

bool parseConstantText(const std::string& text, std::string& name, long& value) {
    // Needs a leading '~'; a colon right after it means an empty name.
    if (text.empty() || text[0] != '~') return false;
    std::size_t colon = text.find(':', 1);
    if (colon == std::string::npos || colon == 1) return false;
    std::size_t end = text.find(':', colon + 1);
    // Takes the digits between the first colon and the next one; whatever follows a second colon
    // is ignored.
    std::string digits =
        text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    if (digits.empty()) return false;
    char* stop = nullptr;
    value = std::strtol(digits.c_str(), &stop, 10);
    // strtol must use up every character, so "12a" is rejected.
    if (*stop != '\0') return false;
    name = text.substr(1, colon - 1);
    return true;
}

std::vector<ConstantGroup> groupConstants(const std::vector<std::pair<long, std::string>>& texts) {
    std::vector<ConstantGroup> groups;
    for (const auto& t : texts) {
        Constant c;
        c.id = t.first;
        if (!parseConstantText(t.second, c.name, c.value)) continue;
        // The first constant always starts a group.
        bool continues = !groups.empty() && groups.back().lastId + 1 == c.id &&
                         groups.back().constants.back().value + 1 == c.value;
        if (!continues) {
            groups.emplace_back();
            groups.back().firstId = c.id;
        }
        groups.back().lastId = c.id;
        groups.back().constants.push_back(c);
    }
    for (ConstantGroup& g : groups) {
        g.name = sharedStart(g.constants);
        if (g.name.empty()) g.name = "Constants " + std::to_string(g.firstId);
    }
    return groups;
}

}  // namespace reference
