// What a file's first bytes say it is, so that a load the codec refused can
// tell the user what the file is and which book type reads it.
#pragma once
#include <cstddef>
#include <string>

namespace kit::model {

enum class FileKind { Empty, Compound, Zip, DamagedZip, Html, Xml, DelimitedText, Text, Unknown };

// DamagedZip: a zip archive's start without the directory that ends one.
FileKind sniffFileKind(const unsigned char* data, std::size_t size);

// What a compound file holds, as far as a refused load's reason needs: the
// xls codec looks into its directory and its workbook stream.
enum class CompoundContent { Workbook, EncryptedWorkbook, EncryptedPackage, NoWorkbook, Damaged };
using CompoundProbe = CompoundContent (*)(const unsigned char* data, std::size_t size);

// For a file that a book of the given type could not read: what the file is
// and what reads it, or "" when its bytes say no more than the codec did
// (it looks like the book's own format, or like nothing in particular).
std::string foreignFileReason(const unsigned char* data, std::size_t size, bool xlsxBook,
                              CompoundProbe probeCompound);

}  // namespace kit::model
