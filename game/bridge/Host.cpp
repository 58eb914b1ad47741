#include "bridge/Host.h"

namespace bridge {
namespace {
Host* installed = nullptr;
std::vector<HostCall>& calls() {
    static std::vector<HostCall> list;
    return list;
}
} // namespace

void setHost(Host* h) {
    installed = h;
}

Host* host() {
    return installed;
}

const std::vector<HostCall>& hostCalls() {
    return calls();
}

void clearHostCalls() {
    calls().clear();
}

// Used by demoClass: one call through the installed host, recorded whether or not the host had it.
void callHost(const char* hostClass, const char* method) {
    const bool delivered = installed && installed->callStaticVoid(hostClass, method);
    calls().push_back({hostClass, method, delivered});
}

} // namespace bridge
