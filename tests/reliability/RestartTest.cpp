// Two hundred new games through the making scene's menu button: every new making scene holds as many nodes,
// timers, actions, listeners and textures as the one before it, and the process does not grow.
#include "Play.h"

#include <gtest/gtest.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define RELIABILITY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RELIABILITY_ASAN 1
#endif
#endif

namespace {

// Resident memory of this process in bytes (0 if unknown).
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

struct Footprint {
    std::size_t nodes = 0, timers = 0, actions = 0, listeners = 0, textures = 0, textureBytes = 0,
                effects = 0;
    bool operator==(const Footprint&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Footprint& f) {
    return o << "{nodes " << f.nodes << ", timers " << f.timers << ", actions " << f.actions << ", listeners "
             << f.listeners << ", textures " << f.textures << " (" << f.textureBytes << " bytes), effects "
             << f.effects << "}";
}

TEST(Restarts, TwoHundredNewGamesThroughTheMenuButtonKeepEverythingFlat) {
    constexpr int kRestarts = 200;
    rel::Game game;
    ASSERT_TRUE(game.launch());
    std::vector<autoplay::AutoMove> moves = autoplay::shellMoves(5);
    for (int i = 0; i < kRestarts; ++i) {
        moves.push_back(autoplay::tap("menuButton")
                            .in("IceCreamMakerClass1")
                            .when("stage", 1)
                            .noGate()
                            .says("menu button, game " + std::to_string(i)));
        moves.push_back(autoplay::wait(autoplay::kChooserDelay)
                            .in("IceCreamMakerClass1")
                            .says("the chooser comes alive"));
        moves.push_back(autoplay::tap("flavour5Button")
                            .in("IceCreamMakerClass1")
                            .when("stage", 0)
                            .noGate()
                            .says("choose chocolate again"));
    }

    engine::Engine& eng = game.h.engine();
    std::vector<Footprint> footprints;
    std::size_t rssAtTen = 0, rssAtEnd = 0;
    engine::Scene* measured = nullptr;
    const std::string failure = game.play(moves, [&] {
        engine::Scene* running = game.h.runner().runningScene();
        if (running == measured || game.h.runner().isFading() || game.h.sceneClass() != "IceCreamMakerClass1")
            return;
        measured = running;
        eng.textures().releaseUnused();
        Footprint f;
        f.nodes = rel::nodeCount(game.h.runner());
        f.timers = game.h.runner().pendingTimerCount();
        f.actions = game.h.runner().runningActionCount();
        f.listeners = game.h.runner().input().touchHandlerCount();
        f.textures = eng.textures().count();
        f.textureBytes = eng.textures().bytes();
        f.effects = eng.sound().liveEffects().size();
        footprints.push_back(f);
        if (footprints.size() == 10) rssAtTen = residentBytes();
        rssAtEnd = residentBytes();
    });
    ASSERT_EQ(failure, "");
    // The first making scene came from the home screen; every later one from the menu button.
    ASSERT_EQ(footprints.size(), static_cast<std::size_t>(kRestarts + 1));
    for (std::size_t i = 2; i < footprints.size(); ++i)
        ASSERT_EQ(footprints[i], footprints[1]) << "new game " << i << " differs from the first restart";
    RecordProperty("textureBytes", std::to_string(footprints.back().textureBytes));
    RecordProperty("rssGrowthBytes", std::to_string(rssAtEnd - rssAtTen));
#ifndef RELIABILITY_ASAN
    // Allocator noise only; a leaked making scene (thousands of nodes and their pictures) is far larger.
    EXPECT_LT(rssAtEnd, rssAtTen + 16u * 1024u * 1024u)
        << "resident memory grew from " << rssAtTen << " to " << rssAtEnd << " bytes over " << kRestarts - 10
        << " restarts";
#endif
}

} // namespace
