// What a file's first bytes say it is, so that a load the codec refused can
// tell the user what the file is and which book type reads it.
#pragma once
#include <cstddef>
#include <string>

namespace kit::model {

enum class FileKind { Empty, Compound, EncryptedPackage, Zip, Html, Xml, DelimitedText, Text, Unknown };

FileKind sniffFileKind(const unsigned char* data, std::size_t size);

// For a file that a book of the given type could not read: what the file is
// and what reads it, or "" when its bytes say no more than the codec did
// (it looks like the book's own format, or like nothing in particular).
std::string foreignFileReason(const unsigned char* data, std::size_t size, bool xlsxBook);

}  // namespace kit::model
