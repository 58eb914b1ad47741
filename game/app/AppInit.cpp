#include "app/AppInit.h"

#include "app/AppDelegate.h"

#include "engine/Log.h"

#include <memory>

namespace {
// The one delegate of the process.
std::unique_ptr<AppDelegate>& owner() {
    static std::unique_ptr<AppDelegate> delegate;
    return delegate;
}
} // namespace

void icecream_app_init() {
    engine::log("main", "icecream_app_init: creating the application delegate");
    // The old delegate goes first, so the new one stays the current application.
    owner().reset();
    owner() = std::make_unique<AppDelegate>();
}

void icecream_app_shutdown() {
    owner().reset();
}
