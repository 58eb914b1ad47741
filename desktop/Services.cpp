// Host calls as console lines; web addresses through SDL_OpenURL.
#include "Services.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cctype>

namespace frontend {

namespace {
// Printable for one console or log line: control characters become '?', long values are cut.
std::string printable(const std::string& s) {
    std::string out = s.substr(0, 200);
    // The cast is needed: where char is signed, a byte above 127 is negative, and std::iscntrl is
    // undefined for such values.
    for (char& ch : out)
        if (std::iscntrl(static_cast<unsigned char>(ch))) ch = '?';
    return out;
}
} // namespace

bool ConsoleHost::callStaticVoid(const std::string& hostClass, const std::string& method) {
    out_ << "host: " << method << " (" << hostClass << ")" << std::endl;
    // Calling an empty std::function would throw std::bad_function_call.
    if (onCall) onCall(hostClass, method);
    return true;
}

bool DesktopPlatform::openWebAddress(const std::string& url) {
    if (!engine::isWebAddress(url)) {
        engine::log("platform", "refused to open '" + printable(url) + "': not an http or https address");
        return false;
    }
    // True here means only that the address was accepted: the guard may call openNow() later, and
    // that result does not reach this caller.
    if (guard) {
        guard(url);
        return true;
    }
    return openNow(url);
}

// Tests no scheme itself; openWebAddress() does that before it passes an address to the opener or
// the guard.
bool DesktopPlatform::openInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log("platform", "could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool HeadlessPlatform::openWebAddress(const std::string& url) {
    const bool accepted = NullPlatform::openWebAddress(url);
    if (accepted) out_ << "platform: would open " << url << std::endl;
    return accepted;
}

} // namespace frontend
