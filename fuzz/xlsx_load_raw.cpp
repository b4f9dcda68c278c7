/*
 * Loads each fuzz input as raw bytes into a new XML book, then exercises the book whatever the
 * load result.
 */
#include <cstddef>
#include <cstdint>

#include "book_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BookGuard guard(xlCreateXMLBookW());
    if (!guard.book) return 0;
    guard.book->loadRaw(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    exerciseLoadedBook(*guard.book);
    return 0;
}
