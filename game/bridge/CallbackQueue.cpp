#include "bridge/CallbackQueue.h"

#include "engine/Log.h"

#include <deque>
#include <mutex>
#include <string>

namespace bridge {
namespace {

// The callbacks in arrival order and the lock that the host's threads and the game's thread share.
struct CallbackQueue {
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
    std::size_t dropped = 0; // since the last apply
};

CallbackQueue& queue() {
    static CallbackQueue q;
    return q;
}

} // namespace

void postHostCallback(std::function<void()> apply) {
    if (!apply) return;
    CallbackQueue& q = queue();
    const std::lock_guard<std::mutex> hold(q.lock);
    if (q.waiting.size() >= kMostWaitingCallbacks) {
        q.waiting.pop_front();
        if (q.dropped++ == 0)
            engine::log("bridge",
                        "host callbacks pile up while the game does not step: the oldest are dropped");
    }
    q.waiting.push_back(std::move(apply));
}

std::size_t applyHostCallbacks() {
    CallbackQueue& q = queue();
    std::deque<std::function<void()>> now;
    {
        const std::lock_guard<std::mutex> hold(q.lock);
        now.swap(q.waiting);
        if (q.dropped > 0) engine::log("bridge", std::to_string(q.dropped) + " host callbacks were dropped");
        q.dropped = 0;
    }
    // Run outside the lock: a callback may reach the host, and the host may send another one meanwhile.
    for (auto& apply : now)
        apply();
    return now.size();
}

std::size_t pendingHostCallbacks() {
    CallbackQueue& q = queue();
    const std::lock_guard<std::mutex> hold(q.lock);
    return q.waiting.size();
}

} // namespace bridge
