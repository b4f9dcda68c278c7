// Loading and saving: the model owns the bytes and the files; codecs only
// turn an image into book content and back.
#include <cstring>
#include <unordered_map>

#include "model/book_impl.h"
#include "model/export.h"
#include "model/file_io.h"
#include "model/file_kind.h"
#include "model/import.h"
#include "model/out_of_memory.h"

namespace kit::model {

namespace {
// Larger files are refused rather than read into memory. Every file a book
// writes fits: saveRaw's image and an xlsx archive without zip64 end below 4 GiB.
constexpr std::size_t kMaxFileBytes = 0xFFFFFFFFu;
// More sheets than an xls file can index; a sheet costs about a kilobyte
// even with nothing in it.
constexpr std::size_t kMaxSheets = 65535;
}  // namespace

bool BookImpl::failToRead(const unsigned char* data, std::size_t size, const std::string& codecError) {
    // A file of another kind gets a reason the user can act on; the codec's
    // own reason is for files that look like the book's format.
    std::string foreign = foreignFileReason(data, size, xlsx_, codec_.probeCompound);
    if (!foreign.empty()) return fail(foreign);
    return fail(codecError.empty() ? "the file could not be read" : codecError);
}

bool BookImpl::failForLackOfMemoryToLoad() {
    // What was read goes first, so that starting anew finds memory.
    for (auto& sheet : sheets_) sheet->discard();
    try {
        reset();
    } catch (const std::exception&) {
        // Still none: the sheets go without being kept for stray pointers.
        sheets_.clear();
        sheetNames_.clear();
        live_.clear();
        names_.clear();
    }
    return fail("not enough memory to load the file");
}

bool BookImpl::readImage(const unsigned char* data, std::size_t size, int sheetIndex, int firstRow,
                         int lastRow) {
    reset();
    std::string error;
    ReadRange range{sheetIndex, firstRow, lastRow};
    BookImport import(*this);
    bool good = codec_.read(import, data, size, range, error);
    if (!good) {
        reset();
        return failToRead(data, size, error);
    }
    return ok();
}

bool BookImpl::readNames(const unsigned char* data, std::size_t size) {
    reset();
    std::string error;
    std::vector<std::wstring> names;
    bool good = codec_.readSheetNames(data, size, names, error);
    if (!good) {
        reset();
        return failToRead(data, size, error);
    }
    if (names.size() > kMaxSheets) {
        reset();
        return fail("too many sheets (more than " + std::to_string(kMaxSheets) + ")");
    }
    // Where the numbering of each clashing name goes on, so that a file of
    // one name repeated costs no more than one of distinct names.
    std::unordered_map<std::wstring, int> nextNumber;
    for (auto& name : names) {
        // Names come from the file; a clash or an invalid name must not lose the sheet.
        std::wstring unique = name;
        if (sheetNameTaken(unique, nullptr)) {
            int& n = nextNumber.emplace(name, 2).first->second;
            do unique = name + L" (" + std::to_wstring(n++) + L")";
            while (sheetNameTaken(unique, nullptr));
        }
        auto sheet = std::make_unique<SheetImpl>(this, unique);
        appendSheet(sheet);
    }
    return ok();
}

bool BookImpl::writeImage(std::vector<unsigned char>& out, std::string& notice) {
    std::string error;
    BookExport view(*this);
    bool good = codec_.write(view, out, error);
    if (!good) return fail(error.empty() ? "the book could not be written" : error);
    notice = std::move(error);  // what the file leaves out, when anything
    return true;
}

bool BookImpl::load(const wchar_t* filename, const wchar_t*) {
    return unlessOutOfMemory([&] { return loadFile(filename, false); },
                             [this] { return failForLackOfMemoryToLoad(); });
}

bool BookImpl::loadInfo(const wchar_t* filename) {
    return unlessOutOfMemory([&] { return loadFile(filename, true); },
                             [this] { return failForLackOfMemoryToLoad(); });
}

bool BookImpl::loadFile(const wchar_t* filename, bool namesOnly) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!filename || !*filename) {
        reset();
        return fail("file name is empty");
    }
    if (!readWholeFile(narrowPath(filename), kMaxFileBytes, bytes, error)) {
        reset();
        return fail(error);
    }
    return namesOnly ? readNames(bytes.data(), bytes.size())
                     : readImage(bytes.data(), bytes.size(), -1, -1, -1);
}

bool BookImpl::save(const wchar_t* filename, bool) {
    return unlessOutOfMemory(
        [&] {
            if (!filename || !*filename) return fail("file name is empty");
            std::vector<unsigned char> bytes;
            std::string notice;
            if (!writeImage(bytes, notice)) return false;
            std::string error;
            if (!replaceFile(narrowPath(filename), bytes, error)) return fail(error);
            return okWithNotice(notice);
        },
        [this] { return fail(kNoMemoryToSave); });
}

bool BookImpl::loadRaw(const char* data, unsigned size, int sheetIndex, int firstRow, int lastRow) {
    return unlessOutOfMemory([&] { return loadImage(data, size, false, sheetIndex, firstRow, lastRow); },
                             [this] { return failForLackOfMemoryToLoad(); });
}

bool BookImpl::loadInfoRaw(const char* data, unsigned size) {
    return unlessOutOfMemory([&] { return loadImage(data, size, true, -1, -1, -1); },
                             [this] { return failForLackOfMemoryToLoad(); });
}

bool BookImpl::loadImage(const char* data, unsigned size, bool namesOnly, int sheetIndex, int firstRow,
                         int lastRow) {
    if (!data || size == 0) {
        reset();
        return fail("no data to load");
    }
    // The caller's buffer may be our own saveRaw image, which reset() keeps.
    std::vector<unsigned char> copy(data, data + size);
    return namesOnly ? readNames(copy.data(), copy.size())
                     : readImage(copy.data(), copy.size(), sheetIndex, firstRow, lastRow);
}

bool BookImpl::saveRaw(const char** data, unsigned* size) {
    return unlessOutOfMemory(
        [&] {
            if (!data || !size) return fail("no place for the image");
            std::vector<unsigned char> bytes;
            std::string notice;
            if (!writeImage(bytes, notice)) return false;
            if (bytes.size() > 0xFFFFFFFFu) return fail("the image is larger than 4 GB");
            rawImage_ = std::move(bytes);
            *data = reinterpret_cast<const char*>(rawImage_.data());
            *size = static_cast<unsigned>(rawImage_.size());
            return okWithNotice(notice);
        },
        [this] { return fail(kNoMemoryToSave); });
}

}  // namespace kit::model
