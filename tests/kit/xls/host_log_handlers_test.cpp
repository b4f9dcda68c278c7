// A host that uses GLib keeps its own log handlers, their data and its fatal
// settings while the kit loads damaged xls files: the kit logs nothing through
// them and replaces none of them.
#include <glib.h>

#include <cstring>
#include <random>

#include "xls_fixture.h"

namespace xls_test {
namespace {

struct HostLog {
    int messages = 0;
    int fatalCalls = 0;
    bool ownDataEverywhere = true;
};

void hostHandler(const gchar*, GLogLevelFlags, const gchar*, gpointer data) {
    auto* log = static_cast<HostLog*>(data);
    if (!log) std::_Exit(3);  // handed someone else's data
    ++log->messages;
}

gboolean hostFatalHandler(const gchar*, GLogLevelFlags, const gchar*, gpointer data) {
    auto* log = static_cast<HostLog*>(data);
    if (!log) std::_Exit(4);
    ++log->fatalCalls;
    return FALSE;  // the host decides not to abort
}

std::vector<std::vector<char>> damagedFiles() {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Sample");
    for (int r = 0; r < 400; ++r) s->writeStr(r, 0, L"text");
    std::vector<char> good = saveToMemory(*book);
    std::vector<std::vector<char>> files;
    // The workbook stream's directory entry made its own left and right sibling.
    uint32_t dirSector;
    std::memcpy(&dirSector, good.data() + 0x30, 4);
    std::vector<char> sibling = good;
    uint32_t self = 1;
    for (size_t field : {0x44, 0x48})
        std::memcpy(sibling.data() + 512 + dirSector * 512 + 128 + field, &self, 4);
    files.push_back(sibling);
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<char> bad = good;
        for (int i = 0; i < 4; ++i) bad[rng() % 1536] = char(rng());
        files.push_back(bad);
    }
    return files;
}

// Runs in a process of its own, so that the host sets its handlers before
// the kit first touches GLib.
void hostLoadsDamagedFiles() {
    HostLog log;
    g_log_set_default_handler(hostHandler, &log);
    g_test_log_set_fatal_handler(hostFatalHandler, &log);
    GLogLevelFlags hostFatal = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    g_log_set_always_fatal(hostFatal);

    for (const std::vector<char>& file : damagedFiles()) {
        BookPtr book = newBook();
        book->loadRaw(file.data(), unsigned(file.size()));
    }
    if (log.messages != 0) std::_Exit(5);  // the kit's troubles reached the host's log

    g_warning("the host's own warning");
    if (log.messages != 1 || log.fatalCalls != 1) std::_Exit(6);
    // GLib keeps errors fatal whatever the mask says.
    if (g_log_set_always_fatal(hostFatal) != (hostFatal | G_LOG_LEVEL_ERROR)) std::_Exit(7);
    std::_Exit(0);
}

TEST(HostLogHandlers, SurviveLoadingDamagedFiles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(hostLoadsDamagedFiles(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace xls_test
