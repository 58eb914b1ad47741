// The whole game, both flavours, played by eye through the real input path. The moves and their order are
// the autoplayer's, but every press aims at what is drawn: a tap goes on the first opaque pixel where the
// pointer arrow points (or on the middle of the button's drawn pixels where no arrow shows), a drag starts
// on the middle of the object's drawn pixels and ends on the middle of the upper half of what it is dragged
// to (the bowl's mouth, the oven's inside, the freezer, the container). A missed drop sends the object home
// and the next move never becomes possible, so the run fails there. Every making step's screen is checked
// on the way: the arrow lies on screen and clear of the hint, and the zone the player taps is finger-sized.
#include "Eye.h"
#include "Session.h"
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kMaking = "IceCreamMakerClass1";
// The making scene's stretch of design x.
constexpr float kStretch = 1026.0f / 1024.0f;
// The smallest tap zone a finger hits reliably, design units.
constexpr float kFinger = 44.0f;
// How high the bouncing arrow jumps above its place.
constexpr float kJump = 30.0f;
// The pictures that fill the screen behind everything (an arrow pointing at them points at nothing).
const std::set<std::string> kBackgrounds = {"mainbg1.png", "mainbg2.png", "mainbg_part2.png",
                                            "main_bg_ipad.png", "Splash.png"};

// What a drag must reach, as the player sees it: a node's drawn pixels (all or their upper half), or a
// region of a picture that has no sprite of its own.
struct Goal {
    std::string node; // the node whose picture is aimed at; empty: `region` alone
    bool upperHalf = true;
    eye::Box region{}; // design-space box used when `node` is empty
};

// The freezer compartment and the oven's cavity as the refrigerator and oven pictures draw them.
const eye::Box kFreezerInside{55, 450, 285, 595};
const eye::Box kOvenInside{580, 138, 864, 330};

// What a transparent tap zone stands for, as the pictures draw it above the table (design space): a tap
// anywhere on that part of the picture must land in the zone.
struct Named {
    const char* zone;
    const char* what;
    eye::Box drawn;
};
const Named kNamed[] = {
    {"ovenDoorZone", "the closed oven door", {576, 134, 868, 334}},
    {"ovenOpenDoorZone", "the open oven door", {574, 324, 870, 408}},
    {"fridgeDoorZone", "the refrigerator door", {30, 250, 300, 430}},
    {"freezerDoorZone", "the freezer door", {45, 440, 295, 605}},
    {"freezerInsideZone", "the open freezer", kFreezerInside},
    {"fridgeOpenDoorZone", "the open refrigerator door", {298, 250, 398, 674}},
};

// The visible target of the drag of `object` in `stage`.
std::optional<Goal> goalOf(int stage, const std::string& object) {
    if (object.rfind("fruitPieces", 0) == 0) return Goal{"pieceBowl"};
    struct Row {
        int stage;
        const char* object;
        Goal goal;
    };
    const Row rows[] = {
        {2, "flavourPack", {"emptyBowls"}},
        {3, "hotWaterBowl", {"powderBowl"}},
        {4, "whisk", {"mixtureBowl"}},
        {6, "condensedMilkBowl", {"pieceBowl"}},
        {7, "ovenBowl", {"", false, kOvenInside}},
        {8, "mixtureBowl", {"bakedBowl2"}},
        {9, "extractBottle", {"extractBowl"}},
        {10, "saltShaker", {"extractBowl"}},
        {11, "whisk", {"whiskBowl"}},
        {12, "electricMixer", {"creamBowl"}},
        {13, "creamBowl", {"whiskBowl"}},
        {14, "electricMixer", {"mixtureBowl14"}},
        {15, "mixedBowl", {"openContainer"}},
        {17, "openContainer", {"", true, kFreezerInside}},
        {18, "scoopSpoon", {"openContainer"}},
        {18, "servingBowl", {"servingBowl"}},
    };
    for (const Row& r : rows)
        if (r.stage == stage && object == r.object) return r.goal;
    return std::nullopt;
}

class EyePlayer {
public:
    EyePlayer(int flavour, frontend::Session& session)
        : flavour_(flavour), s_(session), pictures_(ICECREAM_TEST_ASSET_DIR), look_(pictures_) {}

    void play(const std::vector<autoplay::AutoMove>& moves) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const autoplay::AutoMove& m = moves[i];
            SCOPED_TRACE("flavour " + std::to_string(flavour_) + ", move " + std::to_string(i) + ": " +
                         m.note);
            ASSERT_TRUE(waitFor([&] { return ready(m); }, 60.0))
                << "the move never became possible (the previous one missed?): " << waitingFor(m);
            if (m.kind == autoplay::AutoMove::Kind::Wait) {
                s_.wait(m.seconds);
            } else if (m.kind == autoplay::AutoMove::Kind::Back) {
                s_.backKey();
            } else if (m.kind == autoplay::AutoMove::Kind::Tap) {
                tapByEye(m);
            } else {
                dragByEye(m);
            }
            if (::testing::Test::HasFatalFailure()) return;
            s_.step();
        }
    }

private:
    engine::Node* layer() {
        engine::Scene* scene = s_.runner().runningScene();
        return scene ? scene->layer() : nullptr;
    }
    engine::Node* find(const std::string& name) {
        engine::Node* l = layer();
        return l ? l->find(name) : nullptr;
    }
    double num(const std::string& key) {
        engine::Inspector st;
        if (engine::Node* l = layer()) l->inspect(st);
        auto v = st.number(key);
        return v ? *v : -1.0;
    }
    bool making() {
        engine::Node* l = layer();
        return l && l->className() == kMaking && num("stage") >= 2;
    }
    // Game seconds at most that a player waits for a drag's target to stop moving.
    static constexpr double kLongestSettle = 1.0;
    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i)
            s_.step();
        return done();
    }
    // The autoplayer's own conditions for a move.
    bool ready(const autoplay::AutoMove& m) {
        if (s_.runner().isFading()) return false;
        engine::Node* l = layer();
        if (!m.scene.empty() && (!l || l->className() != m.scene)) return false;
        for (const autoplay::Await& a : m.until)
            if (num(a.key) != a.value) return false;
        if (m.gate && num("touchGate") != 1.0) return false;
        if (m.kind == autoplay::AutoMove::Kind::Tap || m.kind == autoplay::AutoMove::Kind::Drag) {
            engine::Node* n = find(m.node);
            if (!n) return false;
            if (m.still && n->runningActions() > 0) return false;
        }
        return true;
    }
    // What `m` still waits for, for the failure message.
    std::string waitingFor(const autoplay::AutoMove& m) {
        std::ostringstream os;
        for (const autoplay::Await& a : m.until)
            os << a.key << " is " << num(a.key) << " (wanted " << a.value << "); ";
        os << "touchGate is " << num("touchGate");
        return os.str();
    }
    float screenWidth() { return making() ? 1026.0f : 1024.0f; }

    // The middle of the node's drawn pixels that lie on screen.
    std::optional<engine::Point> middleOf(const engine::Node& n) {
        const eye::Box b = look_.opaqueBox(n).clippedTo(eye::screen(screenWidth()));
        if (b.empty()) return std::nullopt;
        return b.centre();
    }
    // The arrow, when it shows on screen.
    const engine::Node* arrowOnScreen() {
        const engine::Node* a = find("arrow");
        if (!a || !a->isVisibleOnScreen() || a->opacity() == 0) return nullptr;
        return eye::boundsOf(*a).intersects(eye::screen(screenWidth())) ? a : nullptr;
    }

    // The screen of a making step as the player acts on it: the arrow lies on screen (also at the top of
    // its jump) and clear of the hint's box.
    void checkScreen(const autoplay::AutoMove& m) {
        const engine::Node* arrow = arrowOnScreen();
        const engine::Node* hint = find("hintLabel");
        if (!arrow || !hint) return;
        eye::Box box = eye::boundsOf(*arrow);
        EXPECT_TRUE(box.inside(eye::screen(1026)))
            << "the arrow " << eye::describe(box) << " leaves the screen";
        box.t += kJump;
        const eye::Box text = textBox(*hint);
        EXPECT_TRUE(text.inside(eye::screen(1026)))
            << "the hint " << eye::describe(text) << " leaves the screen";
        EXPECT_FALSE(box.intersects(text))
            << "the arrow " << eye::describe(box) << " (with its jump) covers the hint "
            << eye::describe(text) << " at " << m.note;
    }

    // The box of the hint's drawn lines (centred in the label's box both ways); the label's own box if it
    // is not a label.
    eye::Box textBox(const engine::Node& hint) {
        const eye::Box box = eye::boundsOf(hint);
        const auto* label = dynamic_cast<const engine::Label*>(&hint);
        if (!label) return box;
        float width = 0;
        for (const engine::Label::Line& line : label->lines())
            width = std::max(width, line.width);
        const float height = float(label->lines().size()) * label->lineHeight();
        const engine::Point c = box.centre();
        return {c.x - width / 2, c.y - height / 2, c.x + width / 2, c.y + height / 2};
    }

    // Where the arrow points: the first point past its tip where something other than a background is drawn
    // on top.
    std::optional<engine::Point> pointedAt(const engine::Node& arrow) {
        const eye::Pointer p = eye::pointerOf(arrow, pictures_);
        std::set<const engine::Node*> skip = {&arrow};
        for (float d = 0; d < 600; d += 1.0f) {
            const engine::Point at{p.tip.x + p.direction.x * d, p.tip.y + p.direction.y * d};
            const engine::Node* top = look_.topAt(*layer(), at, skip);
            if (top && !kBackgrounds.count(top->imageFile())) return at;
        }
        return std::nullopt;
    }

    void tapByEye(const autoplay::AutoMove& m) {
        engine::Node* n = find(m.node);
        ASSERT_NE(n, nullptr);
        std::optional<engine::Point> at;
        if (making()) {
            checkScreen(m);
            // an arrow that is on its way in gets a moment to arrive
            waitFor([&] { return arrowOnScreen() != nullptr || !find("arrow")->isVisible(); }, 1.5);
            if (const engine::Node* arrow = arrowOnScreen()) {
                at = pointedAt(*arrow);
                ASSERT_TRUE(at) << "the arrow points at nothing drawn";
            }
            const eye::Box zone = eye::boundsOf(*n).clippedTo(eye::screen(1026));
            for (const Named& named : kNamed) {
                if (m.node != named.zone) continue;
                const eye::Box drawn{named.drawn.l * kStretch, named.drawn.b, named.drawn.r * kStretch,
                                     named.drawn.t};
                EXPECT_TRUE(drawn.inside(zone)) << m.node << " " << eye::describe(zone) << " leaves part of "
                                                << named.what << " " << eye::describe(drawn) << " untappable";
            }
            EXPECT_GE(zone.width(), kFinger)
                << m.node << " " << eye::describe(zone) << " is too narrow to tap";
            EXPECT_GE(zone.height(), kFinger) << m.node << " " << eye::describe(zone) << " is too low to tap";
        }
        if (!at) at = middleOf(*n);
        ASSERT_TRUE(at) << m.node << " draws nothing on screen";
        tap(m.note, *at);
    }

    void dragByEye(const autoplay::AutoMove& m) {
        engine::Node* n = find(m.node);
        ASSERT_NE(n, nullptr);
        if (!making()) { // a ball moved around the decoration: from where it is drawn, by the move's offset
            const auto from = middleOf(*n);
            ASSERT_TRUE(from) << m.node << " draws nothing on screen";
            engine::Node* t = m.target.empty() ? n : find(m.target);
            ASSERT_NE(t, nullptr) << m.target;
            const engine::Point to = *middleOf(*t);
            drag(m.note, *from, {to.x + m.offset.x, to.y + m.offset.y}, m.seconds);
            return;
        }
        // the player aims once the target has come to rest (a bowl still coming down from the shelf)
        if (const auto g = goalOf(int(num("stage")), m.node); g && !g->node.empty())
            if (const engine::Node* t = find(g->node))
                waitFor([t] { return t->runningActions() == 0; }, kLongestSettle);
        checkScreen(m);
        const int stage = int(num("stage"));
        // the loaded scoop only shows once the finger moves: a move anywhere over the table takes it
        if (stage == 18 && num("scoopState") == 1) {
            const engine::Point from = *middleOf(*find("scoopedContainer"));
            drag(m.note, from, {from.x + 40, from.y}, m.seconds);
            return;
        }
        // the baked bowl lands on the table wherever it is let go
        if (stage == 7 && num("ovenState") == 4) {
            const engine::Point from = *middleOf(*n);
            drag(m.note, from, {from.x + m.offset.x, from.y + m.offset.y}, m.seconds);
            return;
        }
        // the loaded scoop shows under the finger once it moves: the player starts where the scoop went in
        const engine::Node* object = stage == 18 && num("scoopState") == 2 ? find("scoopedContainer") : n;
        const auto goal = goalOf(stage, m.node);
        ASSERT_TRUE(goal) << "no visible target known for " << m.node << " in stage " << stage;
        eye::Box target = goal->region;
        if (!goal->node.empty()) {
            engine::Node* t = find(goal->node);
            ASSERT_NE(t, nullptr) << goal->node;
            target = look_.opaqueBox(*t);
        }
        if (goal->upperHalf) target = target.upperHalf();
        ASSERT_FALSE(target.empty()) << "the target of " << m.node << " draws nothing";
        const auto from = middleOf(*object);
        ASSERT_TRUE(from) << m.node << " draws nothing on screen";
        drag(m.note, *from, target.centre(), m.seconds);
        checkSnap(*n, target);
    }

    // An object that snapped into its pouring place hangs over what it pours into: its drawn pixels share
    // at least a quarter of their width with the target's and lie above the target's mouth.
    void checkSnap(const engine::Node& object, const eye::Box& mouth) {
        const engine::Node* hint = find("hintLabel");
        const auto* label = dynamic_cast<const engine::Label*>(hint);
        if (!label || label->text() != "Tap to pour") return;
        const eye::Box drawn = look_.opaqueBox(object);
        const float shared = std::min(drawn.r, mouth.r) - std::max(drawn.l, mouth.l);
        EXPECT_GE(shared, drawn.width() / 4) << object.name() << " " << eye::describe(drawn)
                                             << " waits beside its target's mouth " << eye::describe(mouth);
        EXPECT_GE(drawn.centre().y, mouth.b) << object.name() << " " << eye::describe(drawn)
                                             << " waits below its target's mouth " << eye::describe(mouth);
    }

    // Saves the screen as the player sees it before the press, with the press marked: a green cross where
    // the finger goes down and a red one where it is lifted (build/<preset>/screenshots/play-by-eye/).
    void shoot(const std::string& what, engine::Point down, engine::Point up) {
        const fs::path dir = fs::path(ICECREAM_SCREENSHOT_DIR) / "play-by-eye";
        fs::create_directories(dir);
        char name[32];
        std::snprintf(name, sizeof name, "%s-%02d.png", flavour_ == 7 ? "peach" : "chocolate", shots_++);
        const std::string file = (dir / name).string();
        std::string problem;
        ASSERT_TRUE(s_.screenshot(file, &problem)) << problem;
        SDL_Surface* raw = IMG_Load(file.c_str());
        ASSERT_NE(raw, nullptr) << file;
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const float sx = static_cast<float>(shot->w) / screenWidth();
        auto cross = [&](engine::Point p, Uint32 colour) {
            const int cx = int(p.x * sx), cy = shot->h - 1 - int(p.y);
            for (int d = -12; d <= 12; ++d)
                for (int t = -1; t <= 1; ++t) {
                    SDL_Rect a{cx + d, cy + t, 1, 1}, b{cx + t, cy + d, 1, 1};
                    SDL_FillRect(shot, &a, colour);
                    SDL_FillRect(shot, &b, colour);
                }
        };
        cross(up, SDL_MapRGBA(shot->format, 230, 30, 30, 255));
        cross(down, SDL_MapRGBA(shot->format, 20, 200, 60, 255));
        IMG_SavePNG(shot, file.c_str());
        SDL_FreeSurface(shot);
        log_ << name << "  " << what << "\n";
    }
    void tap(const std::string& what, engine::Point at) {
        shoot(what, at, at);
        s_.tap(at);
    }
    void drag(const std::string& what, engine::Point from, engine::Point to, float seconds) {
        shoot(what, from, to);
        s_.drag(from, to, seconds);
    }

public:
    ~EyePlayer() {
        std::ofstream index(fs::path(ICECREAM_SCREENSHOT_DIR) / "play-by-eye" /
                            (std::string(flavour_ == 7 ? "peach" : "chocolate") + ".txt"));
        index << log_.str();
    }

private:
    int shots_ = 0;
    std::ostringstream log_;
    int flavour_;
    frontend::Session& s_;
    eye::Pictures pictures_;
    eye::Looker look_;
};

class PlayByEye : public ::testing::TestWithParam<int> {};

TEST_P(PlayByEye, TheWholeGameWorksWhereThePicturesAre) {
    std::ostringstream out, err;
    engine::setLogQuiet(true);
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile =
        (fs::temp_directory_path() / ("icecream-eye-" + std::to_string(GetParam()) + ".json")).string();
    frontend::Session session(o, out, err);
    EyePlayer player(GetParam(), session);
    player.play(autoplay::wholeGame(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, PlayByEye, ::testing::Values(5, 7),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 5 ? std::string("Chocolate") : std::string("Peach");
                         });

} // namespace
