// The game's scenes and the one place that changes between them: each scene asks this table for the next
// one by its id, so no scene needs to know another scene's class.
#pragma once

#include "engine/Engine.h"

#include <memory>

namespace scenes {

// The game's four scenes.
enum class SceneId { Splash, Home, Making, Decoration };

// A new `id` scene of `engine` (a scene around its one layer); owned by the caller until handed to the
// runner.
std::unique_ptr<engine::Scene> create(engine::Engine& engine, SceneId id);

// Replaces the running scene of `engine` by a new `id` scene at once.
void go(engine::Engine& engine, SceneId id);

// Replaces the running scene of `engine` by a new `id` scene through a fade of `seconds`.
void fadeTo(engine::Engine& engine, SceneId id, float seconds);

// The making scene's last move: the finished ice cream goes to the decoration scene at once, with no fade.
// The decoration scene shows it in the flavour the chooser left in `flavour_global`, so nothing else passes.
void serveIceCream(engine::Engine& engine);

} // namespace scenes
