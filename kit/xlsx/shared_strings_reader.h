// xl/sharedStrings.xml, streamed: each <si> flattened to its text (rich runs
// joined, phonetic runs left out) into the table the sheets' cells refer to.
#pragma once
#include <string>

#include "shared_string_table.h"
#include "zip_reader.h"

namespace kit::xlsx {

bool readSharedStrings(ZipReader& zip, const std::string& part, SharedStringTable& out, std::string& error);

}  // namespace kit::xlsx
