// Services of the machine the game runs on, behind one small interface so headless runs use a null one.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Owned by the front end; the Engine holds a plain pointer.
class Platform {
public:
    virtual ~Platform() = default;
    // Opens a web address in the system browser. Only http and https addresses are opened; anything else
    // is refused with one log line. Returns whether it was handed to the system.
    virtual bool openWebAddress(const std::string& url) = 0;
    // Short name for the dump ("desktop", "headless").
    virtual std::string name() const = 0;
};

// Records requests instead of acting: headless runs and tests.
class NullPlatform : public Platform {
public:
    bool openWebAddress(const std::string& url) override;
    std::string name() const override { return "headless"; }
    // Addresses that were accepted, in order.
    const std::vector<std::string>& openedAddresses() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// True for an http:// or https:// address with a host part (what openWebAddress will hand to the system).
bool isWebAddress(const std::string& url);

} // namespace engine
