// The application delegate: launch (stored settings, frame interval, design resolution, globals, splash),
// the trips to the background and back, and the drawing-surface request.
#pragma once

#include "engine/Engine.h"

// Exactly one exists per process, owned by the initialisation hook (AppInit.h). No data of its own.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Writes and flushes the three stored keys, sets 1/60 s frames and the 1024x768 exact-fit design
    // resolution, resets check and flavour_global, registers the dump sections and runs the splash scene.
    // Always true.
    bool onLaunch(engine::Engine& eng) override;
    // Pauses the runner and the effects; effects volume 0.00001, music volume 0.000001 (music keeps
    // playing).
    void onBackground(engine::Engine& eng) override;
    // Resumes the runner and the effects; volumes back to 1.0 while music / effects are 1.
    void onForeground(engine::Engine& eng) override;
    // RGBA 8888, 24-bit depth, 8-bit stencil, no multisampling.
    void onSurfaceRequest(engine::SurfaceFormat& a) override;
};
