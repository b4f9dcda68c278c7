#include <cstddef>
#include <cstdint>
#include <string>

#include "book_guard.h"

// Formula text as UTF-8 code units widened byte by byte: writing it parses it,
// and saving an xls book compiles it to tokens, which the reader decompiles.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::wstring text(data, data + size);
    BookGuard guard(xlCreateBookW());
    if (!guard.book) return 0;
    libxl::Sheet* sheet = guard.book->addSheet(L"Sheet1");
    if (!sheet) return 0;
    guard.book->addSheet(L"Other Sheet");
    if (!sheet->writeFormula(1, 1, text.c_str())) return 0;
    const char* image = nullptr;
    unsigned imageSize = 0;
    if (!guard.book->saveRaw(&image, &imageSize)) return 0;
    std::string copy(image, imageSize);
    BookGuard reread(xlCreateBookW());
    if (reread.book && reread.book->loadRaw(copy.data(), static_cast<unsigned>(copy.size()))) {
        libxl::Sheet* s = reread.book->getSheet(0);
        if (s) s->readFormula(1, 1);
    }
    return 0;
}
