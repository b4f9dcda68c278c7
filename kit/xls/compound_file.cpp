/*
 * Reads one named stream out of an in-memory compound file and writes a compound file holding one
 * stream, both through libgsf. Reading checks the signature and runs checkStreamChains before
 * libgsf opens the buffer, then copies the first stream found under the given names. Both
 * functions call initGsf, which once per process starts libgsf and installs the log handlers. Each
 * also holds an InsideGsf for its whole body, so the thread-local flag mutes libgsf's messages
 * only while the thread is inside.
 */
#include "compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <mutex>

#include "compound_chains.h"
#include "vector_output.h"

namespace kit::xls {
namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// libgsf reports damaged input through GLib warnings, some of them in the
// default domain. While this thread is inside libgsf such messages are
// dropped and never fatal (G_DEBUG=fatal-warnings would abort otherwise);
// messages from anywhere else go to the handler that was installed before.
thread_local bool tInsideGsf = false;
// Set once in initGsf; routeMessage forwards every message from outside libgsf to it.
GLogFunc gPreviousHandler = nullptr;
gpointer gPreviousData = nullptr;

struct InsideGsf {
    InsideGsf() { tInsideGsf = true; }
    ~InsideGsf() { tInsideGsf = false; }
    InsideGsf(const InsideGsf&) = delete;
    InsideGsf& operator=(const InsideGsf&) = delete;
};

void routeMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (tInsideGsf) return;
    if (gPreviousHandler) gPreviousHandler(domain, level, message, gPreviousData);
}

gboolean fatalOutsideGsf(const gchar*, GLogLevelFlags, const gchar*, gpointer) {
    return tInsideGsf ? FALSE : TRUE;
}

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        gPreviousHandler = g_log_set_default_handler(routeMessage, nullptr);
        // Falls back to GLib's own default handler so messages from outside libgsf are still
        // printed.
        if (!gPreviousHandler) gPreviousHandler = g_log_default_handler;
        g_test_log_set_fatal_handler(fatalOutsideGsf, nullptr);
    });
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

bool readCompoundStream(const uint8_t* data, size_t size, const std::vector<const char*>& names,
                        std::vector<uint8_t>& out, std::string& error) {
    // The header alone is 512 bytes; shorter input or a wrong signature is refused before anything
    // else reads it.
    if (size < 512 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a compound file";
        return false;
    }
    // Runs before libgsf touches the data, so a looping or out-of-file chain is refused before
    // libgsf could follow it.
    if (!checkStreamChains(data, size, names, error)) return false;
    initGsf();
    InsideGsf inside;
    // FALSE: the memory input does not free data, so the caller's buffer must outlive input.
    GRef<GsfInput> input(gsf_input_memory_new(data, gsf_off_t(size), FALSE));
    if (!input.p) {
        error = "not a compound file";
        return false;
    }
    GError* gerr = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input.p, &gerr));
    if (!ole.p) {
        error = "damaged compound file";
        if (gerr && gerr->message) error += std::string(": ") + gerr->message;
        if (gerr) g_error_free(gerr);
        return false;
    }
    if (gerr) g_error_free(gerr);
    GRef<GsfInput> stream;
    for (const char* name : names) {
        // Names are tried in order; the first present is used.
        stream.p = gsf_infile_child_by_name(ole.p, name);
        if (stream.p) break;
    }
    if (!stream.p) {
        error = "no workbook stream";
        return false;
    }
    gsf_off_t length = gsf_input_size(stream.p);
    // A stream cannot be longer than the file that holds it.
    if (length < 0 || gsf_off_t(length) > gsf_off_t(size)) {
        error = "damaged compound file: workbook stream longer than the file";
        return false;
    }
    out.resize(size_t(length));
    size_t done = 0;
    while (done < out.size()) {
        // Reads at most 1 MiB per call; a failed read clears out so no partial stream is returned.
        size_t chunk = std::min<size_t>(out.size() - done, 1 << 20);
        if (!gsf_input_read(stream.p, chunk, out.data() + done)) {
            error = "damaged compound file: workbook stream unreadable";
            out.clear();
            return false;
        }
        done += chunk;
    }
    return true;
}

// Writes the parts back to back as one stream called name, skipping empty parts, and returns the
// finished file in out.
bool writeCompoundFile(const char* name, const std::vector<const std::vector<uint8_t>*>& parts,
                       std::vector<uint8_t>& out, std::string& error) {
    initGsf();
    InsideGsf inside;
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
        // The child is closed and unreffed inside this block, before the container is closed. Once
        // a write fails, ok stays false and later parts are skipped.
        GRef<GsfOutput> child(gsf_outfile_new_child(ole.p, name, FALSE));
        if (child.p) {
            ok = true;
            for (const std::vector<uint8_t>* part : parts)
                if (ok && !part->empty()) ok = gsf_output_write(child.p, part->size(), part->data());
            ok = gsf_output_close(child.p) && ok;
        }
    }
    ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    // Closing the container may already close the sink; it is closed here only when still open.
    if (!gsf_output_is_closed(sink.p)) ok = gsf_output_close(sink.p) && ok;
    // An empty result also counts as failure; out is cleared so no partial file is returned.
    if (!ok || out.empty()) {
        out.clear();
        error = "cannot write compound file";
        return false;
    }
    return true;
}

}  // namespace kit::xls
