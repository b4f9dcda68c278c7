// Office drawing records (the "escher" stream inside MSODRAWING and
// MSODRAWINGGROUP): a writer for the few records the codec emits and a
// bounded flat walk for reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "byte_io.h"

namespace kit::xls::escher {

enum Type : uint16_t {
    kDggContainer = 0xF000,
    kBStoreContainer = 0xF001,
    kDgContainer = 0xF002,
    kSpgrContainer = 0xF003,
    kSpContainer = 0xF004,
    kFdgg = 0xF006,
    kFbse = 0xF007,
    kFdg = 0xF008,
    kFspgr = 0xF009,
    kFsp = 0xF00A,
    kFopt = 0xF00B,
    kClientTextbox = 0xF00D,
    kClientAnchor = 0xF010,
    kClientData = 0xF011,
    kBlipEmf = 0xF01A,
    kBlipWmf = 0xF01B,
    kBlipPict = 0xF01C,
    kBlipJpeg = 0xF01D,
    kBlipPng = 0xF01E,
    kBlipDib = 0xF01F,
    kBlipTiff = 0xF029,
    kSplitMenuColors = 0xF11E,
};

constexpr uint16_t kContainerVersion = 0xF;

// Appends a record header; the returned offset lets a container's length be
// patched once its children are written.
size_t putHeader(ByteWriter& w, unsigned version, unsigned instance, uint16_t type, uint32_t length);
void patchLength(ByteWriter& w, size_t header);

struct Header {
    unsigned version = 0, instance = 0;
    uint16_t type = 0;
    uint32_t length = 0;
    size_t body = 0;  // offset of the body in the walked buffer
};

// Visits every record of data in order, descending into containers. Lengths
// are clipped to their parent; depth is bounded. The visitor gets the header
// (with body offset) and the nesting depth.
void walk(const uint8_t* data, size_t size, const std::function<void(const Header&, int)>& visit);

}  // namespace kit::xls::escher
