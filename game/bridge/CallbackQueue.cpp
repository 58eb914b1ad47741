#include "bridge/CallbackQueue.h"

#include <deque>
#include <mutex>

namespace bridge {
namespace {

// The callbacks in arrival order and the lock that the host's threads and the game's thread share.
struct CallbackQueue {
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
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
    q.waiting.push_back(std::move(apply));
}

std::size_t applyHostCallbacks() {
    CallbackQueue& q = queue();
    std::deque<std::function<void()>> now;
    {
        const std::lock_guard<std::mutex> hold(q.lock);
        now.swap(q.waiting);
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
