#include "StringTable.h"

#include <unordered_map>

namespace resources {

namespace {

// Built on first use, so registrars of every file may run in any order.
std::unordered_map<int, const char*>& table() {
    static std::unordered_map<int, const char*> entries;
    return entries;
}

}  // namespace

Registrar::Registrar(const Entry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) table()[entries[i].id] = entries[i].text;
}

const char* lookup(int id) {
    auto it = table().find(id);
    return it == table().end() ? nullptr : it->second;
}

}  // namespace resources
