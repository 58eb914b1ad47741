// The flip-book convention every kitchen step uses: frame lists, playing them on a sprite, swapping a
// picture, releasing unused textures, and the sound rule.
#include "making/Kitchen.h"

#include "app/Globals.h"

namespace making {

void Kitchen::playFlipBook(engine::Sprite* target, const std::vector<std::string>& frames, float delay) {
    // A fresh animation each time: played once, the last frame kept, no completion callback.
    target->run(
        std::make_unique<engine::FlipBook>(engine::FrameList::load(services().textures(), frames, delay)));
}

void Kitchen::swapImage(engine::Sprite* target, const std::string& file) {
    target->setImage(file);
}

void Kitchen::releaseTextures() {
    services().textures().releaseUnused();
}

void Kitchen::playSound(const std::string& file) {
    auto* sound = &services().sound();
    if (check == 1) sound->playEffect(file, false, 0.0f, 1.0f);
    if (check == 0) sound->unloadEffect(file);
}

void Kitchen::unloadSound(const std::string& file) {
    services().sound().unloadEffect(file);
}

std::vector<std::string> frameRange(const std::string& stem, int first, int last) {
    std::vector<std::string> frames;
    for (int n = first; n <= last; ++n)
        frames.push_back(stem + std::to_string(n) + ".png");
    return frames;
}

} // namespace making
