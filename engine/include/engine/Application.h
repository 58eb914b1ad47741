// The application delegate: what the engine calls at launch and on each trip to the background and back.
#pragma once

namespace engine {

// Exactly one exists at a time; the game derives its delegate from this. Construction makes it the
// current application; destruction clears that.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The current application, nullptr if none.
    static Application* getInstance();

    // Asked before the view exists: fill the SceneRunner's surface attributes.
    virtual void onSurfaceRequest() {}
    // The engine has started; set up and run the first scene. Returns true on success.
    virtual bool onLaunch() = 0;
    // The host lost the foreground.
    virtual void onBackground() = 0;
    // The host regained the foreground.
    virtual void onForeground() = 0;
};

} // namespace engine
