// Save picture: the dressed ice cream drawn alone offscreen from the 2x pictures, written under a new
// numbered name, and the button the desktop draws for it clear of the decoration scene's controls.
#include "SavePicture.h"
#include "DesktopSupport.h"
#include "Png.h"
#include "Session.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "autoplay/Autoplay.h"
#include "decoration/DecorationLists.h"
#include "decoration/IceCreamMakerClass2.h"
#include "engine/Density.h"
#include "render/NodePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The margin the saved picture keeps around the ice cream, in pixels.
constexpr int kMargin = 16;

using desktoptest::TempDir;

// A headless session whose view is `view` and whose pictures are at `density`, in the decoration scene of
// `flavour` after the autoplayer's decoration moves up to (not including) the menu button that leaves.
struct Dressed {
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    Dressed(engine::Size view, int density, int flavour, const std::string& language = {}) {
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = (fs::temp_directory_path() / "icecream-keep-settings.json").string();
        o.launch = false;
        o.view = view;
        o.language = language;
        session = std::make_unique<frontend::Session>(o, out, err);
        session->engine().textures().setDensity(density);
        check = 1;
        temp = 1;
        flavour_global = flavour;
        session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
        session->wait(0.2);
    }
    void decorate(int flavour) {
        std::vector<autoplay::AutoMove> moves = autoplay::decorationMoves(flavour);
        while (!moves.empty() && moves.back().node != "menuButton")
            moves.pop_back();
        if (!moves.empty()) moves.pop_back();
        ASSERT_EQ(session->autoplay(moves), frontend::kExitOk) << err.str();
        session->wait(0.5);
    }
    engine::SceneRunner& runner() { return session->runner(); }
    IceCreamMakerClass2& layer() {
        return *dynamic_cast<IceCreamMakerClass2*>(runner().runningScene()->layer());
    }
    render::NodePicture draw() {
        std::string problem;
        render::NodePicture p =
            render::drawNodes(*runner().runningScene(), decoration::dressedIceCreamOf(runner()),
                              runner().designSize(), engine::kDensity2x, kMargin, &problem);
        EXPECT_FALSE(p.empty()) << problem;
        return p;
    }
};

// The design-space box of `node` on screen (through its parents' transforms).
engine::Rect worldBox(const engine::Node& node) {
    const engine::Rect b = node.box();
    const engine::Point a = node.parent()->toWorld({b.left(), b.bottom()});
    const engine::Point c = node.parent()->toWorld({b.right(), b.top()});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

std::uint8_t alphaOf(std::uint32_t rgba) {
    return static_cast<std::uint8_t>(rgba & 0xff);
}

// The sum of the three channels' differences of two 0xRRGGBBAA pixels.
int colourDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 8; shift <= 24; shift += 8)
        d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    return d;
}

std::uint32_t surfacePixel(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

class KeptIceCream : public ::testing::TestWithParam<int> {};

// The saved picture holds the cup and its toppings and nothing of the kitchen: its corners are clear, it is
// no larger than the dressed nodes' boxes at 2x, and every opaque pixel is the one the decoration screenshot
// at 2048 x 1536 (2x pictures) shows there. It is the same picture whatever density the window shows.
TEST_P(KeptIceCream, IsTheCupAndToppingsAloneFromTheTwiceSizedPictures) {
    const int flavour = GetParam();
    TempDir dir;
    render::NodePicture small;
    std::string keptPath;
    fs::path shot = dir.path() / "decoration-2x.png";
    {
        Dressed at1x(design::kSize, engine::kDensity1x, flavour);
        at1x.decorate(flavour);
        small = at1x.draw();
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const engine::Node* n : decoration::dressedIceCreamOf(at1x.runner())) {
            const engine::Rect b = worldBox(*n);
            left = std::min(left, b.left());
            right = std::max(right, b.right());
            bottom = std::min(bottom, b.bottom());
            top = std::max(top, b.top());
        }
        EXPECT_LE(small.width, int((right - left) * 2) + 2 * kMargin + 2)
            << "more than the ice cream is drawn";
        EXPECT_LE(small.height, int((top - bottom) * 2) + 2 * kMargin + 2)
            << "more than the ice cream is drawn";
        EXPECT_GE(small.width, int(right - left)) << "the picture is not at 2x";
        const frontend::KeptPicture kept = frontend::keepIceCream(at1x.runner(), dir.path().string());
        ASSERT_TRUE(kept.ok) << kept.error;
        keptPath = kept.path;
        EXPECT_EQ(fs::path(kept.path).filename(), "my-ice-cream-1.png");
    }
    // What the file holds is the picture drawn, with its alpha.
    std::ifstream file(keptPath, std::ios::binary);
    std::string header(26, '\0');
    file.read(header.data(), 26);
    EXPECT_EQ(int(header[25]), 6) << "the PNG is not RGBA";
    SDL_Surface* saved = testpng::loadRgba(keptPath);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->w, small.width);
    ASSERT_EQ(saved->h, small.height);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {saved->w - 1, 0}, {0, saved->h - 1}, {saved->w - 1, saved->h - 1}})
        EXPECT_EQ(alphaOf(surfacePixel(saved, x, y)), 0) << "corner " << x << "," << y << " is not clear";
    int clear = 0;
    for (int y = 0; y < saved->h; ++y)
        for (int x = 0; x < saved->w; ++x) {
            clear += alphaOf(surfacePixel(saved, x, y)) == 0;
            EXPECT_EQ(surfacePixel(saved, x, y), small.pixel(x, y)) << x << "," << y;
            if (surfacePixel(saved, x, y) != small.pixel(x, y)) return;
        }
    EXPECT_GT(clear, saved->w * saved->h / 10) << "the picture has hardly a clear pixel: a background?";
    SDL_FreeSurface(saved);

    Dressed at2x({2048, 1536}, engine::kDensity2x, flavour);
    at2x.decorate(flavour);
    const render::NodePicture large = at2x.draw();
    EXPECT_EQ(large.width, small.width);
    EXPECT_EQ(large.left, small.left);
    EXPECT_EQ(large.top, small.top);
    EXPECT_TRUE(large.rgba == small.rgba) << "the picture depends on the density the window shows";
    std::string problem;
    ASSERT_TRUE(at2x.session->screenshot(shot.string(), &problem)) << problem;
    SDL_Surface* scene = testpng::loadRgba(shot.string());
    ASSERT_TRUE(scene);
    long opaque = 0, far = 0, total = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            const std::uint32_t kept = small.pixel(x, y);
            if (alphaOf(kept) != 255) continue;
            const int d = colourDifference(kept, surfacePixel(scene, small.left + x, small.top + y));
            ++opaque;
            total += d;
            far += d > 60;
        }
    SDL_FreeSurface(scene);
    ASSERT_GT(opaque, 1000);
    EXPECT_LT(double(total) / double(opaque), 6.0) << "mean difference to the screenshot";
    EXPECT_LT(far, opaque / 100) << far << " of " << opaque << " opaque pixels differ from the screenshot";
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, KeptIceCream, ::testing::Values(5, 7));

TEST(KeepIceCream, NumbersEachNewFileAndNeverReplacesOne) {
    TempDir dir;
    const fs::path mine = dir.path() / "my-ice-cream-1.png";
    std::ofstream(mine) << "mine";
    fs::create_symlink(dir.path() / "elsewhere.png", dir.path() / "my-ice-cream-3.png");
    Dressed d(design::kSize, engine::kDensity1x, 5);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const frontend::KeptPicture kept = frontend::keepIceCream(d.runner(), dir.path().string());
        ASSERT_TRUE(kept.ok) << kept.error;
        names.push_back(fs::path(kept.path).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"my-ice-cream-2.png", "my-ice-cream-4.png"}));
    std::ifstream in(mine);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "mine") << "an existing file was replaced";
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere.png")) << "a file was written through a link";
}

struct RefusedCase {
    const char* what;
    std::function<void(Dressed&)> before; // puts the scene in the case's state
    std::function<fs::path(const TempDir&)> folder;
    const char* cause; // words the error must hold
};

// No file, and a clear cause, where there is nothing to keep or nowhere to write it.
TEST(KeepIceCream, RefusesWithACauseAndWritesNothing) {
    const auto inside = [](const TempDir& t) { return t.path() / "pictures"; };
    const RefusedCase cases[] = {
        {"a list is open over the ice cream", [](Dressed& d) { d.layer().showCupAction(); }, inside,
         "no ice cream"},
        {"another scene runs",
         [](Dressed& d) { d.runner().run(std::make_unique<engine::Scene>(d.session->engine())); }, inside,
         "no ice cream"},
        {"the folder is a file", [](Dressed&) {},
         [](const TempDir& t) {
             std::ofstream(t.path() / "file") << "x";
             return t.path() / "file";
         },
         "cannot write"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path folder = c.folder(dir);
        Dressed d(design::kSize, engine::kDensity1x, 5);
        c.before(d);
        d.session->wait(0.1);
        const frontend::KeptPicture kept = frontend::keepIceCream(d.runner(), folder.string());
        EXPECT_FALSE(kept.ok);
        EXPECT_NE(kept.error.find(c.cause), std::string::npos) << kept.error;
        EXPECT_TRUE(kept.path.empty());
        EXPECT_FALSE(fs::exists(folder / "my-ice-cream-1.png"));
    }
}

// The button in every language stands on the screen clear of every control of the decoration scene: the
// category row, the menu button, the delete button where it appears, and a list's board and buttons.
TEST(SaveButton, CoversNoControlOfTheDecorationSceneInAnyLanguage) {
    std::vector<std::string> languages{""};
    for (std::string_view l : game::kLanguages)
        languages.emplace_back(l);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        Dressed d(design::kSize, engine::kDensity1x, 5, language);
        frontend::SaveButton button;
        button.speak(d.session->engine());
        const engine::Rect mine = button.box();
        EXPECT_TRUE(mine.left() >= 0 && mine.right() <= 1024 && mine.bottom() >= 0 && mine.top() <= 768);
        IceCreamMakerClass2& layer = d.layer();
        layer.deleteButton->setPosition(layer.at(decoration::kDeleteButtonAt));
        std::vector<const engine::Node*> controls{layer.menuButton, layer.deleteButton};
        for (const engine::ImageButton* b : layer.categoryButtons)
            controls.push_back(b);
        for (const engine::Node* c : controls)
            EXPECT_FALSE(worldBox(*c).overlaps(mine)) << c->name() << " lies under the button";
        // A list open: the button is not offered then, and in any case covers none of its controls.
        for (int category = 1; category <= 6; ++category) {
            layer.openList(category, 1, false);
            EXPECT_FALSE(frontend::iceCreamToKeep(d.runner()))
                << "offered while list " << category << " is open";
            for (const engine::Sprite* c :
                 {layer.closeButton, layer.nextButton, layer.prevButton, layer.noneButton}) {
                if (c->position().x < 10000.0f) {
                    EXPECT_FALSE(worldBox(*c).overlaps(mine)) << c->name();
                }
            }
        }
    }
}

} // namespace
