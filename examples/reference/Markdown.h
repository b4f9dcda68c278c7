// The script reference as Markdown.
#pragma once
#include <ostream>

#include "Catalogue.h"

namespace reference {

void writeMarkdown(const Catalogue& catalogue, std::ostream& out);

}  // namespace reference
