#include "app/SceneTable.h"

#include "app/SplashScreen.h"
#include "decoration/IceCreamMakerClass2.h"
#include "home/HelloWorldScene.h"
#include "making/IceCreamMakerClass1.h"

namespace scenes {

namespace {

struct SceneRow {
    SceneId id;
    std::unique_ptr<engine::Scene> (*create)();
};

constexpr SceneRow kScenes[] = {
    {SceneId::Splash, &SplashScreen::createScene},
    {SceneId::Home, &HelloWorld::createScene},
    {SceneId::Making, &IceCreamMakerClass1::createScene},
    {SceneId::Decoration, &IceCreamMakerClass2::createScene},
};

} // namespace

std::unique_ptr<engine::Scene> create(SceneId id) {
    for (const SceneRow& row : kScenes)
        if (row.id == id) return row.create();
    return std::make_unique<engine::Scene>();
}

void go(engine::SceneRunner& runner, SceneId id) {
    runner.replace(create(id));
}

void fadeTo(engine::SceneRunner& runner, SceneId id, float seconds) {
    runner.replaceWithFade(create(id), seconds);
}

void serveIceCream(engine::SceneRunner& runner) {
    go(runner, SceneId::Decoration);
}

} // namespace scenes
