// Inflating a big part on a second thread while the sink parses: a few chunk
// buffers circulate between the two, so memory stays bounded whatever the
// part's size, and the sink sees the same chunks, faults and order as
// through stream(). Each chunk carries its mark, judged against the ratios
// on the sink's side as stream() judges it: the content the sink has taken
// is known there, and the answer cannot depend on how far ahead the
// inflating has run.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "zip_inflow.h"

namespace kit::xlsx {
namespace {

constexpr std::size_t kChunksAhead = 4;

struct Relay {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<char>> chunks;
    std::vector<std::size_t> sizes;
    std::vector<ZipReader::Inflow::Mark> marks;
    std::deque<std::size_t> filled, empty;
    bool finished = false, failed = false, stop = false;
    std::string fault;
    const char* thrown = nullptr;  // set, without allocating, when the thread caught an exception
};

void inflateLoop(ZipReader::Inflow& in, Relay& relay) {
    for (;;) {
        std::size_t slot;
        {
            std::unique_lock<std::mutex> lock(relay.mutex);
            relay.changed.wait(lock, [&] { return relay.stop || !relay.empty.empty(); });
            if (relay.stop) return;
            slot = relay.empty.front();
            relay.empty.pop_front();
        }
        std::string fault;
        long long n = in.pull(relay.chunks[slot].data(), relay.chunks[slot].size(), relay.marks[slot], fault);
        {
            std::lock_guard<std::mutex> lock(relay.mutex);
            if (n > 0) {
                relay.sizes[slot] = static_cast<std::size_t>(n);
                relay.filled.push_back(slot);
            } else {
                relay.finished = true;
                relay.failed = n < 0;
                relay.fault.swap(fault);
            }
        }
        relay.changed.notify_all();
        if (n <= 0) return;
    }
}

// Nothing may leave the thread, which would end the program: the sink's
// side reports what was thrown as a failure.
void inflateInto(ZipReader::Inflow& in, Relay& relay) {
    const char* thrown = nullptr;
    try {
        inflateLoop(in, relay);
        return;
    } catch (const std::bad_alloc&) {
        thrown = "out of memory while inflating";
    } catch (...) {
        thrown = "inflating failed";
    }
    {
        std::lock_guard<std::mutex> lock(relay.mutex);
        relay.finished = relay.failed = true;
        relay.thrown = thrown;
    }
    relay.changed.notify_all();
}

// Stops and joins the inflating thread however the sink's side leaves.
class Joiner {
public:
    Joiner(Relay& relay, std::thread& thread) : relay_(relay), thread_(thread) {}
    ~Joiner() {
        {
            std::lock_guard<std::mutex> lock(relay_.mutex);
            relay_.stop = true;
        }
        relay_.changed.notify_all();
        thread_.join();
    }
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

private:
    Relay& relay_;
    std::thread& thread_;
};

}  // namespace

bool ZipReader::streamAhead(const std::string& part, const Sink& sink, std::string& error,
                            std::uint64_t maxBytes, const std::uint64_t* content) {
    Inflow in(*this, part, maxBytes, content);
    if (!in.open(error)) return false;
    if (in.declaredSize() < limits_.inflateAheadFromBytes) return in.drainInto(sink, error);
    Relay relay;
    relay.chunks.assign(kChunksAhead, std::vector<char>(kChunkBytes));
    relay.sizes.assign(kChunksAhead, 0);
    relay.marks.assign(kChunksAhead, {});
    for (std::size_t i = 0; i < kChunksAhead; ++i) relay.empty.push_back(i);
    std::thread inflater;
    try {
        inflater = std::thread(inflateInto, std::ref(in), std::ref(relay));
    } catch (const std::system_error&) {
        return in.drainInto(sink, error);  // no thread to be had: inflate in turn
    }
    bool ok = true;
    {
        Joiner joiner(relay, inflater);
        for (;;) {
            std::size_t slot;
            {
                std::unique_lock<std::mutex> lock(relay.mutex);
                relay.changed.wait(lock, [&] { return !relay.filled.empty() || relay.finished; });
                if (relay.filled.empty()) break;  // every chunk before the end or a fault was delivered
                slot = relay.filled.front();
                relay.filled.pop_front();
            }
            const bool more =
                in.admit(relay.marks[slot], error) && sink(relay.chunks[slot].data(), relay.sizes[slot]);
            {
                std::lock_guard<std::mutex> lock(relay.mutex);
                relay.empty.push_back(slot);
            }
            relay.changed.notify_all();
            if (!more) {
                ok = false;
                break;
            }
        }
    }
    if (ok && relay.failed) {
        error = relay.thrown ? relay.thrown : relay.fault;
        ok = false;
    }
    return ok;
}

}  // namespace kit::xlsx
