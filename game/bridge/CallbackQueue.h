// Host callbacks in flight: the host may send them from any of its threads; they wait here, in the order
// they arrived, until the game's thread applies them at the start of its next step.
#pragma once

#include <cstddef>
#include <functional>

namespace bridge {

// The most callbacks that wait at once: a host that keeps sending while no step runs drops its oldest ones
// (one log line) instead of growing without end.
constexpr std::size_t kMostWaitingCallbacks = 100000;

// Queues `apply` (a copy of everything it needs; run later on the game's thread). Safe from any thread.
void postHostCallback(std::function<void()> apply);
// Runs the callbacks queued before this call, oldest first, on the calling thread; returns how many ran.
// Callbacks queued meanwhile (by other threads, or by a host method that a callback reached) wait for the
// next call, so a host that never stops sending cannot hold up a step. One thread at a time: the game's.
std::size_t applyHostCallbacks();
// Callbacks waiting now (any thread).
std::size_t pendingHostCallbacks();

} // namespace bridge
