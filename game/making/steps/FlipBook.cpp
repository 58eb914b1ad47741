// Helpers every kitchen step uses: flip-books, image swaps, the texture release, the sound rule, design-space
// placement, one-shot member timers and the touch gate.
#include "making/IceCreamMakerClass1.h"

#include "app/Globals.h"

void IceCreamMakerClass1::playFlipBook(engine::Sprite* target, const std::vector<std::string>& frames,
                                       float delay) {
    // A fresh animation each time: played once, the last frame kept, no completion callback.
    target->runAction(std::make_unique<engine::Animate>(engine::Animation::fromFiles(frames, delay)));
}

void IceCreamMakerClass1::swapImage(engine::Sprite* target, const std::string& file) {
    target->setTexture(file);
}

void IceCreamMakerClass1::releaseTextures() {
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void IceCreamMakerClass1::playSound(const std::string& file) {
    auto* sound = engine::SoundEngine::getInstance();
    if (check == 1) sound->playEffect(file, false, 1.0f, 0.0f, 1.0f);
    if (check == 0) sound->unloadEffect(file);
}

std::vector<std::string> IceCreamMakerClass1::frameRange(const std::string& stem, int first, int last) {
    std::vector<std::string> frames;
    for (int n = first; n <= last; ++n)
        frames.push_back(stem + std::to_string(n) + ".png");
    return frames;
}

engine::Vec2 IceCreamMakerClass1::at(float x, float y) const {
    return {x * visibleSize.width / 1024.0f, y * visibleSize.height / 768.0f};
}

void IceCreamMakerClass1::after(float delay, void (IceCreamMakerClass1::*fn)(), const char* name) {
    scheduleOnce([this, fn] { (this->*fn)(); }, delay, name);
}

std::unique_ptr<engine::Sequence>
IceCreamMakerClass1::movesThrough(float secondsEach, std::initializer_list<engine::Vec2> points) const {
    std::vector<std::unique_ptr<engine::Action>> moves;
    for (engine::Vec2 p : points)
        moves.push_back(engine::moveTo(secondsEach, at(p.x, p.y)));
    return std::make_unique<engine::Sequence>(std::move(moves));
}

bool IceCreamMakerClass1::isTouchGateOpen() const {
    return touchListener && touchListener->isEnabled();
}

void IceCreamMakerClass1::closeTouchGate() {
    touchListener->setEnabled(false);
}
