// The application: what the engine calls at launch and on each trip to the background and back.
#pragma once

namespace engine {

class Engine;
struct SurfaceFormat;

// Exactly one exists at a time; the game derives its application from this. Construction makes it the
// current application, destruction clears that. The engine calls the hooks through Engine::launch,
// Engine::toBackground and Engine::toForeground, and hands each hook the engine it runs on.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The current application, nullptr if none.
    static Application* current();

    // Asked before the view exists: fill in the drawing surface the game wants.
    virtual void onSurfaceRequest(SurfaceFormat& format) = 0;
    // The engine has started; set up and run the first scene. Returns true on success.
    virtual bool onLaunch(Engine& engine) = 0;
    // The host lost the foreground.
    virtual void onBackground(Engine& engine) = 0;
    // The host regained the foreground.
    virtual void onForeground(Engine& engine) = 0;

    // The engine this application was launched on, nullptr before the launch and once that engine is gone
    // (for callbacks of the host, which arrive without one).
    Engine* engine() const { return engine_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

} // namespace engine
