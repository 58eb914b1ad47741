// A small fixed pool of worker threads that decode picture files, so that the thread drawing the frames never
// waits on libpng. The workers only read files and write the rows they are handed: every engine texture and
// every renderer object stays with the drawing thread, which hands jobs in and takes results out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace render {

// One picture to decode: the PNG at `path`, `width` x `height` pixels, into the rows at `rows` (`pitch` bytes
// apart), which the caller owns and keeps untouched until the job's result has been taken.
struct DecodeJob {
    std::uint64_t key = 0; // the caller's name for the job, handed back with the result
    std::string path;
    int width = 0, height = 0;
    std::uint8_t* rows = nullptr;
    int pitch = 0;
};

// A finished job.
struct DecodeResult {
    std::uint64_t key = 0;
    bool ok = false;     // the rows hold the picture (false: the file is missing, broken or of another size)
    bool opaque = false; // every decoded pixel has alpha 255
};

class PictureDecoder {
public:
    // Workers of every decoder: two keep a scene change's pictures coming at twice the pace of one while
    // leaving the drawing thread a core of its own on a two-core phone.
    static constexpr int kWorkers = 2;
    PictureDecoder();
    // Finishes the jobs already taken up, drops the others and joins the workers.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues `job` (first in, first out).
    void submit(DecodeJob job);
    // The jobs finished since the last call, in the order they finished; never waits.
    std::vector<DecodeResult> takeFinished();
    // Waits until every job handed in so far has finished (its result is then waiting in takeFinished()).
    void waitIdle();
    // Jobs handed in whose results have not been taken yet.
    std::size_t outstanding() const;

private:
    void work(const std::stop_token& stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;  // a job was queued, or the pool stops
    std::condition_variable_any idle_;  // a job finished
    std::deque<DecodeJob> queue_;       // waiting for a worker
    std::vector<DecodeResult> done_;    // finished, not taken yet
    std::size_t running_ = 0;           // jobs a worker holds now
    std::vector<std::jthread> workers_; // last member: the threads start once the rest is made
};

} // namespace render
