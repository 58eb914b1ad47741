// The scene table: each id makes its own scene, the three ways of changing scene, and the rule it exists for:
// no scene's sources include another scene's headers.
#include "ShellSupport.h"

#include "app/SceneTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using shell_test::ShellTest;

namespace {

namespace fs = std::filesystem;

// One row of the table: an id and the class name its scene's layer must report through
// sceneClass().
struct SceneCase {
    scenes::SceneId id;
    const char* layerClass;
};

// Kept by hand: an id without a row here is not covered by EachIdMakesItsOwnScene.
const SceneCase kScenes[] = {
    {scenes::SceneId::Splash, "SplashScreen"},
    {scenes::SceneId::Home, "HelloWorld"},
    {scenes::SceneId::Making, "IceCreamMakerClass1"},
    {scenes::SceneId::Decoration, "IceCreamMakerClass2"},
};

// Seconds; 6 frames at 1/60 s.
constexpr float kFade = 0.1f;

class SceneTableTest : public ShellTest {};

TEST_F(SceneTableTest, EachIdMakesItsOwnScene) {
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.layerClass);
        h().run(scenes::create(h().engine(), c.id));
        h().step();
        EXPECT_EQ(h().sceneClass(), c.layerClass);
    }
}

TEST_F(SceneTableTest, GoReplacesAtOnceAndFadeToThroughAFade) {
    h().run(scenes::create(h().engine(), scenes::SceneId::Home));
    h().step();
    scenes::go(h().engine(), scenes::SceneId::Making);
    h().step();
    EXPECT_EQ(h().sceneClass(), "IceCreamMakerClass1");
    EXPECT_FALSE(h().runner().isFading());

    scenes::fadeTo(h().engine(), scenes::SceneId::Home, kFade);
    // One frame into a fade of six, so it must still be running. The wait of twice its length then
    // leaves room for it to finish.
    h().step();
    EXPECT_TRUE(h().runner().isFading()) << "a fade was asked for";
    h().wait(2 * kFade);
    EXPECT_FALSE(h().runner().isFading());
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}

TEST_F(SceneTableTest, TheIceCreamIsServedToTheDecorationAtOnce) {
    // Not zero, so a reset to 0 on the way would show as well.
    flavour_global = 7;
    h().run(scenes::create(h().engine(), scenes::SceneId::Making));
    h().step();
    scenes::serveIceCream(h().engine());
    h().step();
    EXPECT_EQ(h().sceneClass(), "IceCreamMakerClass2");
    EXPECT_FALSE(h().runner().isFading()) << "the hand-over has no fade";
    EXPECT_EQ(flavour_global, 7) << "the hand-over writes nothing";
}

// The game folders that hold a scene, and the one file allowed to name them all.
const char* const kSceneFolders[] = {"home", "making", "decoration"};
const fs::path kGame = fs::path(ICECREAM_SOURCE_DIR) / "game";

bool isSceneFolder(const std::string& folder) {
    // Exact match on the folder name. "app" is not in the list, which is why the splash screen is
    // handled apart below.
    return std::find(std::begin(kSceneFolders), std::end(kSceneFolders), folder) != std::end(kSceneFolders);
}

// The scene folder a file of game/ belongs to ("app" for the splash screen), "" for none.
std::string sceneOf(const fs::path& file) {
    // First part of the path below game/: making/x.cpp gives "making".
    const std::string top = fs::relative(file, kGame).begin()->string();
    if (isSceneFolder(top)) return top;
    // The stem covers header and source alike. Other files outside the scene folders give "" and
    // are skipped by the scan.
    return file.stem() == "SplashScreen" ? "app" : "";
}

TEST(SceneIncludes, NoSceneIncludesAnotherScene) {
    // Captures the first folder of a quoted include. Angle-bracket includes and lines starting
    // with // do not match.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/[^"]*")");
    std::size_t scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGame)) {
        const std::string own = sceneOf(entry.path());
        if (!entry.is_regular_file() || own.empty()) continue;
        ++scanned;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string folder = m[1];
            // A scene may include its own folder and shared ones: from home/, "app/SceneTable.h"
            // passes and "making/x.h" fails.
            const bool otherScene = folder != own && isSceneFolder(folder);
            // The folder test cannot catch the splash screen, as app/ also holds shared headers,
            // so its header is looked for by name.
            const bool splash = own != "app" && line.find("app/SplashScreen.h") != std::string::npos;
            // Not fatal, so one run lists every offending line.
            EXPECT_FALSE(otherScene || splash)
                << fs::relative(entry.path(), kGame).string() << ":" << number << " " << line;
        }
    }
    // With nothing scanned the loop would pass without having checked a line.
    EXPECT_GT(scanned, 0u) << "no scene sources under " << kGame;
}

} // namespace
