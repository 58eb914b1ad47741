// The one application delegate.
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {

namespace {
// Tracks the current delegate in one process-wide pointer, set on construction and null when there
// is none.
Application* currentApplication = nullptr;
}

Application::Application() {
    if (currentApplication) log("app", "a second application delegate replaces the current one");
    currentApplication = this;
}

Application::~Application() {
    // Destroying a replaced delegate must leave its successor current.
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() {
    return currentApplication;
}

} // namespace engine
