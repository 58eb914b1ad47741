/*
 * Shows one stretched picture and arms a one-second timer in init; when it fires, two bridge calls
 * are made and the home scene takes over. The picture pointer is set in init and read by inspect,
 * which reports an empty name while it is null.
 */
#include "app/SplashScreen.h"

#include "app/Design.h"
#include "app/SceneHelper.h"
#include "app/SceneTable.h"
#include "bridge/demoClass.h"

std::unique_ptr<engine::Scene> SplashScreen::createScene(engine::Engine& engine) {
    return scenes::createScene<SplashScreen>(engine);
}

std::unique_ptr<SplashScreen> SplashScreen::create(engine::Engine& engine) {
    return engine::Layer::make<SplashScreen>(engine);
}

bool SplashScreen::init() {
    if (!engine::Layer::init()) return false;
    demoClass::QelPromotion_HideMoreButton();

    const engine::Size win = services().runner().designSize();
    auto image = engine::Sprite::make(services(), "Splash.png");
    image->setName("splashImage");
    image->setPosition(win.width / 2.0f, win.height / 2.0f);
    // The axes scale independently, so the proportions may change. A window taller than wide swaps
    // the design sides: 768 by 1536 gives 768 / 768 = 1 across and 1536 / 1024 = 1.5 up.
    if (win.width >= win.height)
        image->setScale(win.width / design::kSize.width, win.height / design::kSize.height);
    else
        image->setScale(win.width / design::kSize.height, win.height / design::kSize.width);
    splashImage = add(std::move(image));

    callAfter(
        1.0f, [this] { RunMyScene(0.0f); }, "RunMyScene");
    return true;
}

void SplashScreen::RunMyScene(float) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadQelPromotion();
    scenes::go(services(), scenes::SceneId::Home);
}

void SplashScreen::inspect(engine::Inspector& out) const {
    out.set("splashImage", splashImage ? splashImage->imageFile() : std::string());
    out.set("leaving", hasTimer("RunMyScene"));
}
