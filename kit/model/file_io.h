// Whole-file reading and crash-safe writing for the book's load and save.
#pragma once
#include <string>
#include <vector>

namespace kit::model {

// UTF-8 path of a wide path.
std::string narrowPath(const wchar_t* path);
// False with a reason when the file cannot be read or exceeds maxBytes.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& out,
                   std::string& error);
// Writes to a temporary file beside path, syncs it and renames it over path;
// on failure the old file is untouched and the temporary file removed.
bool replaceFile(const std::string& path, const std::vector<unsigned char>& data, std::string& error);

}  // namespace kit::model
