// The desktop's answers to the game's host calls and to the engine's platform requests.
#pragma once

#include "bridge/Host.h"
#include "engine/Platform.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace frontend {

// Plays the phone host's part on the desktop: every host call becomes one console line
// ("host: showInterstitialAd (AppActivity)") and counts as delivered. Writes to `out`, which must outlive it.
class ConsoleHost : public bridge::Host {
public:
    explicit ConsoleHost(std::ostream& out) : out_(out) {}
    bool callStaticVoid(const std::string& hostClass, const std::string& method) override;
    // Called after the console line of every host call (the window answers some of them); may be empty.
    std::function<void(const std::string& hostClass, const std::string& method)> onCall;

private:
    std::ostream& out_;
};

// The window's platform: web addresses go to the system browser through SDL_OpenURL (never a shell), and
// only http and https addresses; anything else is refused with one log line. With a guard (the window's
// grown-up check) an accepted address goes to the guard, which calls openNow() once a grown-up agreed.
class DesktopPlatform : public engine::Platform {
public:
    // What hands an address to the system; true when it was handed over.
    using Opener = std::function<bool(const std::string& url)>;
    // The system browser through SDL_OpenURL.
    static bool openInBrowser(const std::string& url);
    explicit DesktopPlatform(Opener opener = openInBrowser) : opener_(std::move(opener)) {}
    // True when the address was accepted: opened, or handed to the guard.
    bool openWebAddress(const std::string& url) override;
    std::string name() const override { return "desktop"; }
    // Opens an accepted address now.
    bool openNow(const std::string& url) { return opener_(url); }
    // Takes every accepted address instead of opening it; may be empty (then addresses open at once).
    std::function<void(const std::string& url)> guard;

private:
    Opener opener_;
};

// Headless runs open nothing: an accepted address is recorded (NullPlatform) and named on the console;
// a refused one gets NullPlatform's log line. Writes to `out`, which must outlive it.
class HeadlessPlatform : public engine::NullPlatform {
public:
    explicit HeadlessPlatform(std::ostream& out) : out_(out) {}
    bool openWebAddress(const std::string& url) override;

private:
    std::ostream& out_;
};

} // namespace frontend
