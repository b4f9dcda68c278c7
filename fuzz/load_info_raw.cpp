#include <cstddef>
#include <cstdint>

#include "book_guard.h"

// The first byte picks the book type, the rest is the file image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    BookGuard guard((data[0] & 1) ? xlCreateXMLBookW() : xlCreateBookW());
    if (!guard.book) return 0;
    guard.book->loadInfoRaw(reinterpret_cast<const char*>(data + 1), static_cast<unsigned>(size - 1));
    for (int i = 0; i < guard.book->sheetCount(); ++i) guard.book->getSheetName(i);
    return 0;
}
