// The bundle's string table: every name and text the host shows for the
// component, by resource id. Each area registers its entries statically:
//
//   static const resources::Entry kEntries[] = {{2000, "$initialize"}, ...};
//   static const resources::Registrar kReg(kEntries, std::size(kEntries));
//
// Texts are UTF-8. Constant texts read "~name:value" with optional further
// ":" fields; names carry no prefix (the prefix, resource 23000, is "k").
#pragma once
#include <cstddef>

namespace resources {

struct Entry {
    int id;
    const char* text;
};

struct Registrar {
    Registrar(const Entry* entries, std::size_t count);
};

// The text of a resource, or nullptr when there is none.
const char* lookup(int id);

}  // namespace resources
