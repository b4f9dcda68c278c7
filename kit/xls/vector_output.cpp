#include "vector_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit::xls {
namespace {

struct VectorOutput {
    GsfOutput base;
    std::vector<uint8_t>* bytes;
};

struct VectorOutputClass {
    GsfOutputClass base;
};

VectorOutput* self(GsfOutput* output) {
    return reinterpret_cast<VectorOutput*>(output);
}

// libgsf moves cur_offset itself after a successful seek or write; a write
// lands at cur_offset, which may lie past the end after a seek.
gboolean writeBytes(GsfOutput* output, size_t n, const guint8* data) {
    std::vector<uint8_t>& bytes = *self(output)->bytes;
    if (output->cur_offset < 0) return FALSE;
    size_t at = size_t(output->cur_offset);
    if (at > bytes.size()) bytes.resize(at, 0);
    size_t overwrite = std::min(n, bytes.size() - at);
    if (overwrite) std::memcpy(bytes.data() + at, data, overwrite);
    bytes.insert(bytes.end(), data + overwrite, data + n);
    return TRUE;
}

gboolean seekTo(GsfOutput*, gsf_off_t, GSeekType) {
    return TRUE;
}

gboolean closeOutput(GsfOutput*) {
    return TRUE;
}

void initClass(gpointer klass, gpointer) {
    GsfOutputClass* output = reinterpret_cast<GsfOutputClass*>(klass);
    output->Write = writeBytes;
    output->Seek = seekTo;
    output->Close = closeOutput;
}

// GLib type names are process-wide: a host that links the kit itself and also
// loads a bundle carrying another copy would see the second registration of a
// fixed name refused. Each copy names its type after its own code's address.
GType vectorOutputType() {
    static GType type = [] {
        char name[48];
        std::snprintf(name, sizeof name, "ZxlVectorOutput_%p", reinterpret_cast<void*>(&initClass));
        return g_type_register_static_simple(GSF_OUTPUT_TYPE, name, sizeof(VectorOutputClass), initClass,
                                             sizeof(VectorOutput), nullptr, GTypeFlags(0));
    }();
    return type;
}

}  // namespace

GsfOutput* newVectorOutput(std::vector<uint8_t>& out) {
    GType type = vectorOutputType();
    if (!type) return nullptr;
    GsfOutput* output = static_cast<GsfOutput*>(g_object_new(type, nullptr));
    if (!output) return nullptr;
    out.clear();
    self(output)->bytes = &out;
    return output;
}

}  // namespace kit::xls
