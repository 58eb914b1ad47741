/*
 * Maps each scene id to the function that builds its scene, and swaps the running scene for a
 * newly built one. Both ways of changing scene build through create first, so the new scene's
 * set-up runs before the runner is asked to replace the old one.
 */
#include "app/SceneTable.h"

#include "app/SplashScreen.h"
#include "decoration/IceCreamMakerClass2.h"
#include "home/HelloWorldScene.h"
#include "making/IceCreamMakerClass1.h"

namespace scenes {

namespace {

struct SceneRow {
    SceneId id;
    std::unique_ptr<engine::Scene> (*create)(engine::Engine&);
};

constexpr SceneRow kScenes[] = {
    {SceneId::Splash, &SplashScreen::createScene},
    {SceneId::Home, &HelloWorld::createScene},
    {SceneId::Making, &IceCreamMakerClass1::createScene},
    {SceneId::Decoration, &IceCreamMakerClass2::createScene},
};

} // namespace

std::unique_ptr<engine::Scene> create(engine::Engine& engine, SceneId id) {
    for (const SceneRow& row : kScenes)
        if (row.id == id) return row.create(engine);
    // An id without a row in kScenes gives an empty scene, not null.
    return std::make_unique<engine::Scene>(engine);
}

void go(engine::Engine& engine, SceneId id) {
    engine.runner().replace(create(engine, id));
}

void fadeTo(engine::Engine& engine, SceneId id, float seconds) {
    engine.runner().replaceWithFade(create(engine, id), seconds);
}

void serveIceCream(engine::Engine& engine) {
    go(engine, SceneId::Decoration);
}

} // namespace scenes
