// One raw deflate stream made of pieces deflated independently, on worker
// threads when the machine has spare cores. As in pigz, each piece is deflated
// by zlib with the 32 KB before it as dictionary and ends on a byte boundary
// (a sync flush), so the compressed pieces simply follow each other and the
// last one closes the stream. The output does not depend on the number of
// threads. A large part is thus deflated while the rest of it is still being
// generated, and never needs to be held whole.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kit::xlsx {

// zlib's match search parameters (deflateTune), to replace those of a level.
struct DeflateSearch {
    int goodLength, maxLazy, niceLength, maxChain;
};

class ParallelDeflater {
public:
    // threads: workers to use; 0 deflates every piece on the caller's thread.
    ParallelDeflater(int level, unsigned threads, std::optional<DeflateSearch> search = std::nullopt);
    ~ParallelDeflater();
    ParallelDeflater(const ParallelDeflater&) = delete;
    ParallelDeflater& operator=(const ParallelDeflater&) = delete;

    // Workers worth starting on the cores this process may run on: none on one.
    static unsigned defaultThreads();

    // Starts a stream whose compressed bytes are appended to out, in order.
    void begin(std::vector<unsigned char>& out);
    // The next piece of input: its text is taken and piece is left empty
    // (with the capacity of an earlier piece, ready to be filled again).
    void write(std::string& piece);
    // Input that stays alive until finish(), cut into pieces without a copy.
    void writeBorrowed(std::string_view data, std::size_t pieceSize);
    // Closes the stream and waits for every piece; false when deflating failed.
    bool finish();

    std::uint32_t crc() const { return crc_; }
    std::uint64_t inputSize() const { return inputSize_; }

private:
    struct Job {
        std::string owned;
        std::string_view input;
        std::string dictionary;
        bool last = false;
        // Deflated bytes. Left uninitialised past what deflate wrote: the
        // bound is several times the usual output, and pages never written
        // are never faulted in.
        std::unique_ptr<unsigned char[]> output;
        std::size_t outputCapacity = 0, outputSize = 0;
        std::uint32_t crc = 0;
        bool done = false, failed = false;
    };
    class Stream;

    void startWorkers();
    void workerLoop();
    void submit(std::unique_ptr<Job> job);
    void flushPending(bool last);
    // Appends finished pieces in order; waits for them when wait is set.
    void collect(bool wait);
    void waitForFront();
    static void run(Job& job, Stream& stream);

    int level_;
    std::optional<DeflateSearch> search_;
    unsigned threads_;
    std::vector<std::thread> workers_;
    std::unique_ptr<Stream> callerStream_;

    std::mutex mutex_;
    std::condition_variable workReady_, jobDone_;
    std::deque<Job*> queue_;
    bool stopping_ = false;

    // The caller's side only.
    std::deque<std::unique_ptr<Job>> inFlight_;
    std::unique_ptr<Job> pending_;  // held back: only finish() knows which piece is last
    std::string tail_;              // the last 32 KB of input so far
    std::vector<std::string> spare_;
    std::vector<unsigned char>* out_ = nullptr;
    std::uint32_t crc_ = 0;
    std::uint64_t inputSize_ = 0;
    bool failed_ = false;
};

}  // namespace kit::xlsx
