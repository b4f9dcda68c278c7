// How each picture type sits in the picture store: PNG, JPEG and DIB as
// bitmap blips, EMF and WMF as uncompressed metafile blips. BMP files lose
// their 14-byte file header in the store and get it back on reading; WMF
// files their placeable header, which the metafile header replaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libxl.h"

namespace kit::xls {

struct Blip {
    uint8_t storeType = 0;    // msoblip type of the store entry
    uint16_t recordType = 0;  // escher record of the picture
    uint16_t instance = 0;
    std::vector<uint8_t> header;  // after the 16-byte identifier: tag byte or metafile header
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// False for a picture type the store cannot hold.
bool makeBlip(libxl::PictureType type, const uint8_t* data, size_t size, Blip& out);

// The picture file of a stored blip record (type, instance, body); empty when
// the record holds nothing this reader can give back (compressed metafiles).
std::vector<uint8_t> pictureFromBlip(uint16_t recordType, unsigned instance, const uint8_t* body,
                                     size_t size);

}  // namespace kit::xls
