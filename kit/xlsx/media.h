// Picture bytes as package media: extension, content type and the bytes to
// store (a device-independent bitmap gets back its BMP file header).
#pragma once
#include <string>

#include "libxl.h"

namespace kit::xlsx {

struct MediaType {
    libxl::PictureType type;
    const char* extension;
    const char* contentType;
};

// Null for PICTURETYPE_ERROR or an unknown type.
const MediaType* mediaTypeOf(libxl::PictureType type);
extern const MediaType kMediaTypes[7];

// The bytes to store for a picture of the given type.
std::string mediaBytes(libxl::PictureType type, const char* data, unsigned size);

}  // namespace kit::xlsx
