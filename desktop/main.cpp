// Minimal entry until the desktop front end lands: launches the game headless and runs one second.
#include "app/AppInit.h"
#include "engine/Engine.h"

int main() {
    engine::EngineConfig config;
    engine::Engine eng(config);
    eng.director().setView("Ice Cream Maker", {1024, 768});
    icecream_app_init();
    if (auto* app = engine::Application::getInstance()) {
        app->initSurfaceAttributes();
        app->applicationDidFinishLaunching();
    }
    for (int i = 0; i < 60; ++i) eng.step();
    icecream_app_shutdown();
    return 0;
}
