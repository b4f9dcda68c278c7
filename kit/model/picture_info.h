// Recognises a picture by its content and reads its pixel size from the header.
#pragma once
#include <cstddef>

#include "libxl.h"

namespace kit::model {

struct PictureInfo {
    libxl::PictureType type = libxl::PICTURETYPE_ERROR;
    int width = 0, height = 0;  // pixels; 0 when the header does not say
};

// PICTURETYPE_ERROR when the bytes are none of PNG, JPEG, GIF, BMP, WMF, EMF, TIFF.
PictureInfo inspectPicture(const unsigned char* data, std::size_t size);

}  // namespace kit::model
