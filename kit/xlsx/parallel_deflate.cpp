/*
 * Compresses a sequence of input pieces into one raw deflate stream, deflating each piece on its
 * own with the previous 32 KB of input as its dictionary. The caller calls begin, then write or
 * writeBorrowed any number of times, then finish. A piece waits in pending_ until the next one
 * arrives, so only finish marks a piece as last. flushPending updates tail_ and hands the job to
 * submit, which queues it for worker threads or runs it on the caller's thread. collect then
 * appends finished pieces to out in submission order and combines their CRCs. Workers and caller
 * share queue_ and each Job's done flag under mutex_, while inFlight_, pending_ and tail_ belong
 * to the caller alone.
 */
#include "parallel_deflate.h"

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>

#include "deflate.h"

namespace kit::xlsx {
namespace {
// The most input deflate can refer back to, and so the size of the dictionary each piece receives
// and of tail_.
constexpr std::size_t kWindow = 32768;
// Caps both the constructor's thread count and defaultThreads, so no more than 8 workers ever run.
constexpr unsigned kMaxWorkers = 8;
}  // namespace

// One zlib state per thread, reset for every piece.
class ParallelDeflater::Stream {
public:
    // The -15 window bits select a raw stream with no zlib header or trailer and a 32 KB window.
    // If init fails, ready_ stays false, every get() returns nullptr, and each run on this stream
    // marks its job failed.
    Stream(int level, const std::optional<DeflateSearch>& search) : search_(search) {
        ready_ = deflateInit2(&zs_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Stream() {
        if (ready_) deflateEnd(&zs_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // A reset brings back the level's own search parameters.
    z_stream* get() {
        // Resetting for every piece keeps the previous piece's history from leaking in; the only
        // history a piece sees is the dictionary that run sets.
        if (!ready_ || deflateReset(&zs_) != Z_OK) return nullptr;
        if (search_ && deflateTune(&zs_, search_->goodLength, search_->maxLazy, search_->niceLength,
                                   search_->maxChain) != Z_OK) {
            return nullptr;
        }
        return &zs_;
    }

private:
    std::optional<DeflateSearch> search_;
    z_stream zs_{};
    bool ready_ = false;
};

// A request for more workers than kMaxWorkers is clamped, e.g. 12 becomes 8.
ParallelDeflater::ParallelDeflater(int level, unsigned threads, std::optional<DeflateSearch> search)
    : level_(level), search_(search), threads_(std::min(threads, kMaxWorkers)) {}

// stopping_ is set under the lock so a worker waiting on workReady_ sees it. Workers return on it
// even when jobs are still queued, and those jobs stay owned by inFlight_.
ParallelDeflater::~ParallelDeflater() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (std::thread& t : workers_) t.join();
}

unsigned ParallelDeflater::defaultThreads() {
    // The cores of the affinity mask, not of the machine: a process held to
    // one core (taskset, a container's cpuset) would only switch between
    // workers that compete with the thread generating the XML.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    // If the affinity query fails, the hardware count is kept. Example: 4 allowed cores give 3
    // workers, 16 give 8, and 1 gives 0.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    return cores <= 1 ? 0 : std::min(cores - 1, kMaxWorkers);
}

void ParallelDeflater::startWorkers() {
    // Workers start lazily, at most once per deflater, on the first piece that is not the last.
    if (!workers_.empty() || threads_ == 0) return;
    try {
        // If a thread cannot be created, the ones already started stay in workers_ and do all the
        // work.
        for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error&) {
        // Fewer threads (or none: the caller deflates) still give the same stream.
    }
}

void ParallelDeflater::workerLoop() {
    Stream stream(level_, search_);
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = queue_.front();
            queue_.pop_front();
        }
        // The job runs outside the lock, so other workers and the caller can keep dequeuing.
        run(*job, stream);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // done is set under mutex_ because collect and waitForFront read it under the same
            // lock.
            job->done = true;
        }
        jobDone_.notify_all();
    }
}

void ParallelDeflater::run(Job& job, Stream& stream) {
    try {
        z_stream* zs = stream.get();
        if (!zs) {
            job.failed = true;
            return;
        }
        if (!job.dictionary.empty() &&
            deflateSetDictionary(zs, reinterpret_cast<const Bytef*>(job.dictionary.data()),
                                 static_cast<uInt>(job.dictionary.size())) != Z_OK) {
            job.failed = true;
            return;
        }
        if (job.input.size() > UINT_MAX) {  // beyond any zip entry without zip64 anyway
            job.failed = true;
            return;
        }
        // This is the CRC of the uncompressed piece; collect chains these in order with
        // crc32_combine.
        job.crc = crc32Of(job.input.data(), job.input.size());
        // A sync flush ends a non-final piece on a byte boundary, so the next piece's bytes can
        // follow directly. Z_FINISH writes the final block that closes the stream.
        const int flush = job.last ? Z_FINISH : Z_SYNC_FLUSH;
        zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(job.input.data()));
        zs->avail_in = static_cast<uInt>(job.input.size());
        job.outputCapacity = deflateBound(zs, static_cast<uLong>(job.input.size())) + 16;
        job.output.reset(new unsigned char[job.outputCapacity]);
        std::size_t produced = 0;
        for (;;) {
            // avail_out is a uInt, so the room handed to zlib is capped at UINT_MAX even when the
            // buffer is larger.
            const auto room =
                static_cast<uInt>(std::min<std::size_t>(job.outputCapacity - produced, UINT_MAX));
            zs->next_out = job.output.get() + produced;
            zs->avail_out = room;
            int rc = deflate(zs, flush);
            produced += room - zs->avail_out;
            if (rc == Z_STREAM_ERROR) {
                job.failed = true;
                return;
            }
            // With Z_FINISH the loop ends only on Z_STREAM_END. With a sync flush, unused output
            // space means deflate emitted everything, while a full buffer may leave output
            // pending.
            if (job.last ? rc == Z_STREAM_END : zs->avail_out != 0) break;
            // The buffer doubles and keeps the bytes already produced, e.g. 1000 full bytes move
            // into 2000 and deflate resumes at offset 1000.
            if (zs->avail_out == 0) {
                std::unique_ptr<unsigned char[]> larger(new unsigned char[job.outputCapacity * 2]);
                std::memcpy(larger.get(), job.output.get(), produced);
                job.output = std::move(larger);
                job.outputCapacity *= 2;
            }
        }
        job.outputSize = produced;
    } catch (...) {
        // On a worker an exception would end the program: the caller sees a
        // failed piece instead, whatever was thrown.
        job.failed = true;
    }
}

void ParallelDeflater::begin(std::vector<unsigned char>& out) {
    // out_ is cleared before collecting so that pieces left over from an abandoned stream are
    // waited for but not appended to the previous vector.
    out_ = nullptr;
    collect(true);  // whatever an abandoned stream left behind is waited for and dropped
    out_ = &out;
    crc_ = 0;
    inputSize_ = 0;
    failed_ = false;
    tail_.clear();
    pending_.reset();
    inFlight_.clear();
}

void ParallelDeflater::write(std::string& piece) {
    // An empty piece creates no job, so it neither moves tail_ nor becomes the last piece.
    if (piece.empty()) return;
    flushPending(false);
    pending_ = std::make_unique<Job>();
    // The caller's text moves into the job without a copy. A spare string kept by collect, already
    // cleared, is then swapped back to the caller so its capacity is reused.
    pending_->owned.swap(piece);
    pending_->input = pending_->owned;
    if (!spare_.empty()) {
        piece.swap(spare_.back());
        spare_.pop_back();
    }
}

void ParallelDeflater::writeBorrowed(std::string_view data, std::size_t pieceSize) {
    // A pieceSize of 0 is treated as 1. Example: 100 KB with pieceSize 64 KB gives a 64 KB piece
    // that is submitted and a 36 KB piece that stays pending.
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    while (!data.empty()) {
        flushPending(false);
        pending_ = std::make_unique<Job>();
        pending_->input = data.substr(0, pieceSize);
        data.remove_prefix(pending_->input.size());
    }
}

bool ParallelDeflater::finish() {
    // This marks the pending piece as last; when nothing is pending, including a stream with no
    // input, an empty final job is submitted.
    flushPending(true);
    collect(true);
    out_ = nullptr;
    return !failed_;
}

void ParallelDeflater::flushPending(bool last) {
    if (!pending_) {
        if (!last) return;
        pending_ = std::make_unique<Job>();  // an empty final block closes the stream
    }
    std::unique_ptr<Job> job = std::move(pending_);
    job->last = last;
    // The dictionary is the tail before this piece, i.e. the 32 KB that precede it in the stream.
    job->dictionary = tail_;
    std::string_view in = job->input;
    inputSize_ += in.size();
    // Example: a 20 KB tail plus a 20 KB piece gives 40 KB, and the first 8 KB are erased to keep
    // 32 KB. A piece of 32 KB or more replaces the tail with its own last 32 KB.
    if (in.size() >= kWindow) {
        tail_.assign(in.substr(in.size() - kWindow));
    } else {
        tail_.append(in);
        if (tail_.size() > kWindow) tail_.erase(0, tail_.size() - kWindow);
    }
    submit(std::move(job));
}

void ParallelDeflater::submit(std::unique_ptr<Job> job) {
    Job* raw = job.get();
    inFlight_.push_back(std::move(job));
    // A final piece never starts the workers; with none running, it is deflated right here.
    if (!raw->last) startWorkers();  // a part of one piece is not worth a thread
    // Having no workers, from threads_ 0 or failed thread creation, makes every piece deflate
    // synchronously in submission order.
    if (workers_.empty()) {
        if (!callerStream_) callerStream_ = std::make_unique<Stream>(level_, search_);
        run(*raw, *callerStream_);
        raw->done = true;
        collect(false);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            queue_.push_back(raw);
        } catch (...) {
            // Marking the job done and failed keeps collect from waiting forever on a job no
            // worker will see.
            raw->done = raw->failed = true;  // nobody would ever take it
            throw;
        }
    }
    workReady_.notify_one();
    collect(false);
    // Bounded work in flight keeps memory flat however large the part.
    while (inFlight_.size() > 2 * workers_.size() + 2) {
        waitForFront();
        collect(false);
    }
}

// Rather than sit idle, the caller deflates pieces no worker has taken yet.
void ParallelDeflater::waitForFront() {
    // This needs a non-empty inFlight_. The caller may run any queued job, not just the front one,
    // releasing the lock while it runs, until the front job is done.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!inFlight_.front()->done) {
        if (queue_.empty()) {
            // The wait ends when the front job finishes on a worker, or when a queued job appears
            // that the caller could run itself.
            jobDone_.wait(lock, [this] { return inFlight_.front()->done || !queue_.empty(); });
            continue;
        }
        Job* job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        if (!callerStream_) callerStream_ = std::make_unique<Stream>(level_, search_);
        run(*job, *callerStream_);
        lock.lock();
        job->done = true;
    }
}

// Jobs leave strictly in submission order. Without wait, collection stops at the first unfinished
// job. After any failure, later output and CRCs are dropped, but the jobs are still drained.
void ParallelDeflater::collect(bool wait) {
    while (!inFlight_.empty()) {
        Job& job = *inFlight_.front();
        if (wait) {
            waitForFront();
        } else {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!job.done) return;
        }
        if (job.failed) failed_ = true;
        if (!failed_ && out_) {
            out_->insert(out_->end(), job.output.get(), job.output.get() + job.outputSize);
            // crc32_combine needs the length of the piece being appended; chaining it in order
            // gives the CRC of all input so far.
            crc_ = static_cast<std::uint32_t>(
                crc32_combine(crc_, job.crc, static_cast<z_off_t>(job.input.size())));
        }
        // At most 4 emptied piece buffers are kept for write to hand back.
        if (job.owned.capacity() > 0 && spare_.size() < 4) {
            job.owned.clear();
            spare_.push_back(std::move(job.owned));
        }
        inFlight_.pop_front();
    }
}

}  // namespace kit::xlsx
