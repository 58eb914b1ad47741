// Host callbacks in flight: the host may send them from any of its threads; they wait here, in the order
// they arrived, until the game's thread applies them at the start of its next step.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bridge {

// The most callbacks that wait at once, and the most bytes they may hold (the values they copied plus
// kCallbackOverheadBytes each): a host that keeps sending while no step runs drops its oldest ones (one log
// line) instead of growing without end. Pause and resume requests are not dropped to make room for values
// (only when more than kMostWaitingCallbacks of them alone wait; the latest always stays).
constexpr std::size_t kMostWaitingCallbacks = 100000;
constexpr std::size_t kMostWaitingBytes = std::size_t{16} << 20;
// What a waiting callback costs beside its values (the queue's entry and the callable), bytes.
constexpr std::size_t kCallbackOverheadBytes = 128;
// The longest string a callback may carry (UTF-8 bytes) and the most bytes of values one callback may
// carry: a callback over either is refused with one log line.
constexpr std::size_t kLongestHostString = 8192;
constexpr std::size_t kMostBytesPerCallback = std::size_t{1} << 20;
// What one step applies at most: a flood is spread over several steps, each of bounded cost (one callback
// always runs, whatever its size).
constexpr std::size_t kMostBytesAppliedPerStep = std::size_t{1} << 20;
constexpr std::size_t kMostCallbacksAppliedPerStep = 4096;

// What a callback asks of the game: a value to store, or a change of the view's life cycle.
enum class HostRequest { Value, Pause, Resume };

// One host callback with what it costs to hold.
struct HostCallback {
    HostCallback() = default;
    explicit HostCallback(const char* callbackName) : name(callbackName) {}

    // The callback's name for log lines (a string literal).
    const char* name = "callback";
    // A copy of everything it needs; run later on the game's thread.
    std::function<void()> apply;
    HostRequest request = HostRequest::Value;
    // Bytes of the values it copied (each string with its own bookkeeping), and the longest of its strings.
    std::size_t bytes = 0;
    std::size_t longestString = 0;

    // Counts `text` (or every string of `texts`) into bytes and longestString. Call it before `apply` takes
    // the values over.
    void carrying(const std::string& text);
    void carrying(const std::vector<std::string>& texts);
};

// Queues `callback`. Refused (false, one log line until the next apply, a count then) when a string is
// longer than kLongestHostString or the values exceed kMostBytesPerCallback. A pause right after a pause
// (or a resume after a resume) asks for nothing new and is taken without being queued. Safe from any thread.
bool postHostCallback(HostCallback callback);
// A value callback that carries no strings.
bool postHostCallback(std::function<void()> apply);
// Runs the callbacks queued before this call, oldest first, on the calling thread; returns how many ran.
// Callbacks queued meanwhile (by other threads, or by a host method that a callback reached) wait for the
// next call, so a host that never stops sending cannot hold up a step. One thread at a time: the game's.
std::size_t applyHostCallbacks();
// As applyHostCallbacks, but at most kMostCallbacksAppliedPerStep callbacks or kMostBytesAppliedPerStep
// bytes of them (at least one): what one step of the game applies. The rest wait, in order.
std::size_t applyHostCallbacksForOneStep();
// Callbacks waiting now, and the bytes they hold with their overhead (any thread).
std::size_t pendingHostCallbacks();
std::size_t pendingHostCallbackBytes();

} // namespace bridge
