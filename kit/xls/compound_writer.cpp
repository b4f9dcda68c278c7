// Writes a compound file through libgsf. The kit installs no GLib log
// handler: what it writes is well formed, so libgsf has nothing to warn about,
// and the host's handlers and fatal settings stay as the host set them.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <mutex>

#include "compound_file.h"
#include "vector_output.h"

namespace kit::xls {
namespace {

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Holds a GObject reference for the scope.
template <class T>
struct GRef {
    T* p = nullptr;
    GRef() = default;
    explicit GRef(T* q) : p(q) {}
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    ~GRef() {
        if (p) g_object_unref(p);
    }
};

}  // namespace

bool writeCompoundFile(const char* name, const std::vector<const std::vector<uint8_t>*>& parts,
                       std::vector<uint8_t>& out, std::string& error) {
    initGsf();
    size_t streamSize = 0;
    for (const std::vector<uint8_t>* part : parts) streamSize += part->size();
    GRef<GsfOutput> sink(newVectorOutput(out));
    // The stream, a 4-byte allocation entry per 512-byte sector, the header and directory.
    out.reserve(streamSize + streamSize / 64 + 16384);
    GRef<GsfOutfile> ole(sink.p ? gsf_outfile_msole_new(sink.p) : nullptr);
    if (!ole.p) {
        error = "cannot create compound file";
        return false;
    }
    bool ok = false;
    {
        GRef<GsfOutput> child(gsf_outfile_new_child(ole.p, name, FALSE));
        if (child.p) {
            ok = true;
            for (const std::vector<uint8_t>* part : parts)
                if (ok && !part->empty()) ok = gsf_output_write(child.p, part->size(), part->data());
            ok = gsf_output_close(child.p) && ok;
        }
    }
    ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    if (!gsf_output_is_closed(sink.p)) ok = gsf_output_close(sink.p) && ok;
    if (!ok || out.empty()) {
        out.clear();
        error = "cannot write compound file";
        return false;
    }
    return true;
}

}  // namespace kit::xls
