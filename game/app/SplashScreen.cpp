#include "app/SplashScreen.h"

#include "app/Design.h"
#include "app/SceneHelper.h"
#include "bridge/demoClass.h"
#include "home/HelloWorldScene.h"

std::unique_ptr<engine::Scene> SplashScreen::createScene() {
    return scenes::createScene<SplashScreen>();
}

std::unique_ptr<SplashScreen> SplashScreen::create() {
    return engine::Layer::createLayer<SplashScreen>();
}

bool SplashScreen::init() {
    if (!engine::Layer::init()) return false;
    demoClass::QelPromotion_HideMoreButton();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto image = engine::Sprite::create("Splash.png");
    image->setName("splashImage");
    image->setPosition(win.width / 2.0f, win.height / 2.0f);
    if (win.width >= win.height)
        image->setScale(win.width / design::kSize.width, win.height / design::kSize.height);
    else
        image->setScale(win.width / design::kSize.height, win.height / design::kSize.width);
    splashImage = addChild(std::move(image));

    scheduleOnce([this] { RunMyScene(0.0f); }, 1.0f, "RunMyScene");
    return true;
}

void SplashScreen::RunMyScene(float) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadQelPromotion();
    engine::Director::getInstance()->replaceScene(HelloWorld::createScene());
}

void SplashScreen::inspect(engine::Inspector& out) const {
    out.set("splashImage", splashImage ? splashImage->imageFile() : std::string());
    out.set("leaving", isScheduled("RunMyScene"));
}
