// The decoding workers: each takes the oldest queued job, decodes it outside the lock and posts its result.
#include "render/PictureDecoder.h"

#include "engine/Texture.h"

namespace render {

namespace {
// True when every pixel of the decoded rows has alpha 255.
bool allOpaque(const DecodeJob& job) {
    for (int y = 0; y < job.height; ++y) {
        // Rows are stepped by pitch, in bytes, so padding after the last pixel is never tested.
        const std::uint8_t* row = job.rows + static_cast<std::ptrdiff_t>(y) * job.pitch;
        for (int x = 0; x < job.width; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
} // namespace

PictureDecoder::PictureDecoder() {
    workers_.reserve(kWorkers);
    for (int i = 0; i < kWorkers; ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

PictureDecoder::~PictureDecoder() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A stopped wait still returns true while jobs are queued, so without this the workers
        // would decode the whole backlog before exiting.
        queue_.clear();
    }
    for (std::jthread& w : workers_)
        w.request_stop();
    wake_.notify_all();
    // Destroying the jthreads joins them, so a decode already under way finishes first, and its
    // target rows must stay valid until then.
    workers_.clear();
}

void PictureDecoder::submit(DecodeJob job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<DecodeResult> PictureDecoder::takeFinished() {
    std::vector<DecodeResult> out;
    const std::lock_guard<std::mutex> lock(mutex_);
    // Results come in order of completion, which with several workers may differ from the order
    // submitted.
    out.swap(done_);
    return out;
}

void PictureDecoder::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, as the last jobs may still be decoding; finished results stay
    // in done_ for takeFinished.
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t PictureDecoder::outstanding() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + running_ + done_.size();
}

void PictureDecoder::work(const std::stop_token& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !queue_.empty(); })) {
        DecodeJob job = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so waitIdle cannot see the job in neither place.
        ++running_;
        lock.unlock();
        DecodeResult result{job.key, false, false};
        result.ok = engine::decodePictureFile(job.path, job.width, job.height, job.rows, job.pitch);
        // A failed decode skips the scan and reports not opaque.
        result.opaque = result.ok && allOpaque(job);
        lock.lock();
        --running_;
        done_.push_back(result);
        idle_.notify_all();
    }
}

} // namespace render
