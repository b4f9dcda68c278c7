// What loading and saving need of a file-format codec, as plain function
// pointers: the model calls the codec its book type was created with and knows
// no codec itself. The kit's entry points (kit/entry) fill one table per book
// type, so the model's library depends on no codec's.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/file_kind.h"

namespace kit::model {

class BookImport;
class BookExport;
struct ReadRange;

struct CodecTable {
    // False with a reason in error when the image is not a readable file of
    // the type; the book is then emptied.
    bool (*read)(BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
                 std::string& error);
    // Sheet names only, in workbook order.
    bool (*readSheetNames)(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                           std::string& error);
    // True with a non-empty error: written, and error says what the file
    // leaves out (the book keeps it); the save still succeeds.
    bool (*write)(BookExport& book, std::vector<unsigned char>& out, std::string& error);
    // What a compound file holds, so that a refused load can say what the
    // file is; the xls codec's in both book types.
    CompoundProbe probeCompound;
};

}  // namespace kit::model
