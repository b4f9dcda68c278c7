/*
 * Detects a picture's type and pixel size from its bytes, rejects types this book type cannot
 * hold, and copies the bytes into pictures_, answering the new entry's index. A picture can come
 * from a file, which is read whole up to a size cap, or straight from memory. Both add paths run
 * inside unlessOutOfMemory, so an allocation failure reports its reason and answers -1 instead of
 * throwing. Lookups by index give back the type, the bytes and the dimensions, and fail with a
 * reason when the index is out of range.
 */
#include "model/book_impl.h"
#include "model/file_io.h"
#include "model/out_of_memory.h"
#include "model/picture_info.h"

namespace kit::model {

namespace {
// 256 MiB: a larger file is refused by readWholeFile before it is kept.
constexpr std::size_t kMaxPictureBytes = std::size_t(256) << 20;
constexpr const char* kNoMemoryForPicture = "not enough memory to add the picture";

// BIFF8 stores PNG, JPEG and DIB as blips, and WMF/EMF as metafiles; GIF and
// TIFF have no place there.
bool xlsCanStore(libxl::PictureType type) {
    // Only GIF and TIFF among the detected types are refused for xls; for xlsx canStore accepts
    // every type that inspectPicture recognises.
    return type == libxl::PICTURETYPE_PNG || type == libxl::PICTURETYPE_JPEG ||
           type == libxl::PICTURETYPE_DIB || type == libxl::PICTURETYPE_WMF || type == libxl::PICTURETYPE_EMF;
}

const char* typeName(libxl::PictureType type) {
    return type == libxl::PICTURETYPE_GIF ? "GIF" : type == libxl::PICTURETYPE_TIFF ? "TIFF" : "this";
}
}  // namespace

int BookImpl::storePicture(const char* data, std::size_t size) {
    PictureInfo info = inspectPicture(reinterpret_cast<const unsigned char*>(data), size);
    // The bytes are checked before any copy, so a refused picture allocates nothing and leaves
    // pictures_ unchanged.
    if (info.type == libxl::PICTURETYPE_ERROR) {
        return fail("unknown picture format (expected PNG, JPEG, GIF, BMP, WMF, EMF or TIFF)"), -1;
    }
    if (!canStore(info.type)) {
        return fail(std::string("an xls book cannot hold ") + typeName(info.type) + " pictures"), -1;
    }
    PictureEntry entry;
    entry.type = info.type;
    entry.data.assign(data, data + size);
    entry.width = info.width;
    entry.height = info.height;
    pictures_.push_back(std::move(entry));
    ok();
    // The entry was just appended, so its index is the old count; with two pictures stored, the
    // third gets index 2.
    return static_cast<int>(pictures_.size()) - 1;
}

bool BookImpl::canStore(libxl::PictureType type) const {
    return xlsx_ || xlsCanStore(type);
}

// The book's pictures grow by one entry or not at all.
int BookImpl::addPicture(const wchar_t* filename) {
    return unlessOutOfMemory(
        [&] {
            // A null or empty name fails before the file system is touched.
            if (!filename || !*filename) return fail("file name is empty"), -1;
            std::vector<unsigned char> bytes;
            std::string error;
            if (!readWholeFile(narrowPath(filename), kMaxPictureBytes, bytes, error)) return fail(error), -1;
            return storePicture(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        },
        [this] { return fail(kNoMemoryForPicture), -1; });
}

int BookImpl::addPicture2(const char* data, unsigned size) {
    return unlessOutOfMemory(
        [&] {
            // Zero bytes cannot hold any recognised header, so they are refused before inspection.
            if (!data || size == 0) return fail("no picture data"), -1;
            return storePicture(data, size);
        },
        [this] { return fail(kNoMemoryForPicture), -1; });
}

int BookImpl::pictureSize() const {
    return static_cast<int>(pictures_.size());
}

const PictureEntry* BookImpl::pictureAt(int index) const {
    if (index < 0 || index >= static_cast<int>(pictures_.size())) return nullptr;
    return &pictures_[static_cast<std::size_t>(index)];
}

libxl::PictureType BookImpl::getPicture(int index, const char** data, unsigned* size) const {
    const PictureEntry* picture = pictureAt(index);
    if (!picture) return fail("picture index out of range"), libxl::PICTURETYPE_ERROR;
    // Either out pointer may be null, and then that part is simply not reported; the size is
    // narrowed to unsigned.
    if (data) *data = picture->data.data();
    if (size) *size = static_cast<unsigned>(picture->data.size());
    ok();
    return picture->type;
}

bool BookImpl::pictureDimensions(int index, int* width, int* height) const {
    const PictureEntry* picture = pictureAt(index);
    if (!picture) return fail("picture index out of range");
    if (width) *width = picture->width;
    if (height) *height = picture->height;
    return ok();
}

}  // namespace kit::model
