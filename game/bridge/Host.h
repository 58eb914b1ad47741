// The one seam between the game and the host application that embeds it (a phone activity, the desktop
// front end, or a recording fake in tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bridge {

// Calls static host methods that take no arguments and return nothing. Implementations: JNI on a phone,
// console lines on the desktop, a recorder in tests.
class Host {
public:
    virtual ~Host() = default;
    // Calls `method` of host class `hostClass` (simple class name, e.g. "AppActivity"); false when the
    // class or method does not exist in the host (the call is then skipped silently).
    virtual bool callStaticVoid(const std::string& hostClass, const std::string& method) = 0;
};

// Installs the host the game talks to (not owned; nullptr = no host, every call is skipped).
void setHost(Host* host);
// The installed host, nullptr if none.
Host* host();

// Calls `method` of `hostClass` through the installed host (skipped when none) and records the call.
void callHost(const char* hostClass, const char* method);

// One host call as the game made it, and whether the host had the method.
struct HostCall {
    std::string hostClass;
    std::string method;
    bool delivered = false;
};
// How many of the latest host calls are kept (older ones are only counted).
constexpr std::size_t kHostCallWindow = 1000;
// A copy of the latest host calls (at most kHostCallWindow, oldest first), for the state dump and tests;
// `total`, when given, receives the number of calls made, kept or not. Safe from any thread, as are all
// functions here.
std::vector<HostCall> hostCalls(std::uint64_t* total = nullptr);
// Host calls made since the start or the last clearHostCalls(), kept or not.
std::uint64_t hostCallCount();
// Forgets the recorded calls and the count (tests, a new session).
void clearHostCalls();

} // namespace bridge
