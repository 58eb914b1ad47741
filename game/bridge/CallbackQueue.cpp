#include "bridge/CallbackQueue.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>

namespace bridge {
namespace {

constexpr const char* kTag = "bridge";

// The callbacks in arrival order, what they hold, and the lock that the host's threads and the game's
// thread share.
struct CallbackQueue {
    std::mutex lock;
    std::deque<HostCallback> waiting;
    std::size_t bytes = 0;
    // Since the last apply.
    std::size_t dropped = 0;
    std::size_t refused = 0;
};

CallbackQueue& queue() {
    static CallbackQueue q;
    return q;
}

std::size_t held(const HostCallback& cb) {
    return cb.bytes + kCallbackOverheadBytes;
}

bool isLifecycle(const HostCallback& cb) {
    return cb.request != HostRequest::Value;
}

// Why `cb` may not wait, or empty.
std::string refusal(const HostCallback& cb) {
    if (cb.longestString > kLongestHostString)
        return "a string over " + std::to_string(kLongestHostString) + " bytes";
    if (cb.bytes > kMostBytesPerCallback)
        return std::to_string(cb.bytes) + " bytes of values (at most " +
               std::to_string(kMostBytesPerCallback) + ")";
    return {};
}

// Drops the oldest value callback; when only pause and resume requests wait (more than the count limit of
// them, none applied), the oldest of those: the latest request always stays.
void dropOldest(CallbackQueue& q) {
    auto oldest =
        std::find_if(q.waiting.begin(), q.waiting.end(), [](const auto& cb) { return !isLifecycle(cb); });
    if (oldest == q.waiting.end()) oldest = q.waiting.begin();
    q.bytes -= held(*oldest);
    q.waiting.erase(oldest);
    if (q.dropped++ == 0)
        engine::log(kTag, "host callbacks pile up while the game does not step: the oldest are dropped");
}

// Takes at most `most` callbacks and about `mostBytes` of them (at least one) from the front of the queue.
std::deque<HostCallback> take(std::size_t most, std::size_t mostBytes) {
    CallbackQueue& q = queue();
    std::deque<HostCallback> now;
    const std::lock_guard<std::mutex> hold(q.lock);
    std::size_t bytes = 0;
    while (!q.waiting.empty() && now.size() < most &&
           (now.empty() || (bytes <= mostBytes && q.waiting.front().bytes <= mostBytes - bytes))) {
        bytes += q.waiting.front().bytes;
        q.bytes -= held(q.waiting.front());
        now.push_back(std::move(q.waiting.front()));
        q.waiting.pop_front();
    }
    if (q.dropped > 0) engine::log(kTag, std::to_string(q.dropped) + " host callbacks were dropped");
    if (q.refused > 1) engine::log(kTag, std::to_string(q.refused) + " host callbacks were refused");
    q.dropped = 0;
    q.refused = 0;
    return now;
}

std::size_t run(const std::deque<HostCallback>& now) {
    // Run outside the lock: a callback may reach the host, and the host may send another one meanwhile.
    for (const auto& cb : now)
        cb.apply();
    return now.size();
}

} // namespace

void HostCallback::carrying(const std::string& text) {
    bytes += text.size() + sizeof(std::string);
    longestString = std::max(longestString, text.size());
}

void HostCallback::carrying(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        carrying(text);
}

bool postHostCallback(HostCallback callback) {
    if (!callback.apply) return false;
    CallbackQueue& q = queue();
    const std::lock_guard<std::mutex> hold(q.lock);
    if (const std::string why = refusal(callback); !why.empty()) {
        if (q.refused++ == 0) engine::log(kTag, std::string(callback.name) + " refused: " + why);
        return false;
    }
    // A second pause (or resume) in a row asks for nothing new.
    if (isLifecycle(callback) && !q.waiting.empty() && q.waiting.back().request == callback.request)
        return true;
    q.bytes += held(callback);
    q.waiting.push_back(std::move(callback));
    while (q.waiting.size() > 1 && (q.waiting.size() > kMostWaitingCallbacks || q.bytes > kMostWaitingBytes))
        dropOldest(q);
    return true;
}

bool postHostCallback(std::function<void()> apply) {
    HostCallback cb;
    cb.apply = std::move(apply);
    return postHostCallback(std::move(cb));
}

std::size_t applyHostCallbacks() {
    return run(take(SIZE_MAX, SIZE_MAX));
}

std::size_t applyHostCallbacksForOneStep() {
    return run(take(kMostCallbacksAppliedPerStep, kMostBytesAppliedPerStep));
}

std::size_t pendingHostCallbacks() {
    CallbackQueue& q = queue();
    const std::lock_guard<std::mutex> hold(q.lock);
    return q.waiting.size();
}

std::size_t pendingHostCallbackBytes() {
    CallbackQueue& q = queue();
    const std::lock_guard<std::mutex> hold(q.lock);
    return q.bytes;
}

} // namespace bridge
