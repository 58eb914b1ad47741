// The page's game: start-up, the animation-frame loop with its fixed steps, the page's events, the guide
// for browser tests and the functions the page calls.
#include "WebApp.h"

#include "app/AppInit.h"
#include "app/Language.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, icecream_host_call, (const char* cls, const char* method), {
  Module.icecreamHost.call(UTF8ToString(cls), UTF8ToString(method));
});
EM_JS(void, icecream_open_link, (const char* url), { Module.icecreamHost.openLink(UTF8ToString(url)); });
EM_JS(void, icecream_store_settings, (), { Module.icecreamHost.storeSettings(); });
EM_JS(double, icecream_page_clock, (), { return performance.now(); });
// The browser's languages, best first, as one comma-separated string the caller frees.
EM_JS(char*, icecream_page_languages, (), {
  const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  return allocateUTF8(list.join(","));
});
EM_JS(void, icecream_frame_time, (double ms), { Module.icecreamCanvas.frameTime(ms); });
// clang-format on

namespace web {

namespace {

// Where the page keeps the settings: a folder the page mounts on the browser's storage before the game
// starts.
const char* const kSettingsFile = "/save/settings.json";
const char* const kAssetDir = "/assets";
const char* const kFontFile = "/fonts/DejaVuSans-Bold.ttf";
// A tab that was hidden long does not replay the lost time: at most this many fixed steps per frame.
constexpr int kMostStepsPerFrame = 4;
// The quick test pace runs at most this many fixed steps in one frame (four seconds of game time), so that a
// frame stays short and the page keeps answering the test between them.
constexpr int kFastStepsPerFrame = 240;
constexpr double kMsPerSecond = 1000.0;

WebApp* theApp = nullptr;

} // namespace

bool PageHost::callStaticVoid(const std::string& hostClass, const std::string& method) {
    icecream_host_call(hostClass.c_str(), method.c_str());
    return true;
}

bool PagePlatform::openWebAddress(const std::string& url) {
    if (!engine::isWebAddress(url)) {
        engine::log("platform", "refused to open a link that is not an http or https address");
        return false;
    }
    if (!check) return false;
    check->ask(url);
    return true;
}

Guide::Guide(engine::SceneRunner& runner, int flavour)
    : runner_(runner), player_(autoplay::wholeGame(flavour), *this) {}

void Guide::touchDown(engine::Point design) {
    down_ = true;
    begun_ = false;
    pending_ = GuidedPress{autoplay::AutoMove::Kind::Tap, design, design, 0, {}};
}

void Guide::touchMove(engine::Point design) {
    if (!pending_) return;
    pending_->kind = autoplay::AutoMove::Kind::Drag;
    pending_->to = design;
    ++pending_->frames;
}

void Guide::touchUp(engine::Point design) {
    down_ = false;
    if (pending_) pending_->to = design;
}

void Guide::backKey() {
    begun_ = false;
    pending_ = GuidedPress{autoplay::AutoMove::Kind::Back, {}, {}, 0, {}};
}

void Guide::tick() {
    if (pending_ || player_.status() != autoplay::Autoplayer::Status::Running) return;
    player_.tick();
    // A started press is played to its release at once: only its points are wanted, the page makes it.
    while (down_ && player_.tick() == autoplay::Autoplayer::Status::Running) {
    }
}

namespace {

// The languages the browser asks for, best first ("de-AT", "pt-BR", ...).
std::vector<std::string> pageLanguages() {
    char* joined = icecream_page_languages();
    std::vector<std::string> tags;
    std::string tag;
    for (const char* c = joined; c && *c; ++c) {
        if (*c == ',') {
            tags.push_back(tag);
            tag.clear();
        } else {
            tag += *c;
        }
    }
    if (!tag.empty()) tags.push_back(tag);
    std::free(joined);
    return tags;
}

void startGame(WebApp& app, int viewWidth, int viewHeight) {
    engine::clearLog();
    engine::EngineConfig config;
    config.assetDir = kAssetDir;
    config.settingsFile = kSettingsFile;
    config.fontFile = kFontFile;
    config.audio = true;
    config.language = game::pickLanguage(pageLanguages());
    app.engine = std::make_unique<engine::Engine>(config, &app.platform);
    const engine::Size view{static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
    app.engine->runner().setView("Ice Cream Maker", view);
    app.engine->runner().setViewSize(view);
    app.draw.size = {viewWidth, viewHeight};
    app.platform.check = &app.check;
    app.check.cancel();
    app.check.speak(*app.engine);
    app.touchOnCheck = false;
    bridge::clearHostCalls();
    bridge::setHost(&app.host);
    icecream_app_init();
    app.engine->launch();
    app.flushes = app.engine->settings().flushCount();
}

// One fixed step of the grown-up check: the hold grows while the button is held, and the link opens in a
// new tab the step it is passed.
void stepCheck(WebApp& app) {
    if (!app.check.isHolding() || !app.check.step(app.engine->runner().frameInterval())) return;
    if (const std::optional<std::string> url = app.check.takeAllowed()) icecream_open_link(url->c_str());
}

// One fixed step, and the settings copied to the browser's storage when the game flushed them.
void step(WebApp& app) {
    stepCheck(app);
    if (app.guide) {
        app.guide->tick();
        if (app.guide->awaitingFinger()) return;
    }
    app.engine->step();
    if (const int n = app.engine->settings().flushCount(); n != app.flushes) {
        app.flushes = n;
        icecream_store_settings();
    }
}

// True while a press is under way: the finger is down, or the guide's press waits for the page or is being
// made. The game then takes one fixed step a frame, whatever the pace.
bool pressing(const WebApp& app) {
    return app.fingerDown || (app.guide && app.guide->pending());
}

// The quick test pace: fixed steps until a press is under way or the frame holds its most.
void stepFast(WebApp& app) {
    for (int i = 0; i < kFastStepsPerFrame; ++i) {
        step(app);
        if (pressing(app)) return;
    }
}

// The steps the page's clock owes since the last frame, at most a few.
void stepOwed(WebApp& app, double now) {
    const double dt = app.engine->runner().frameInterval();
    if (app.lastTime >= 0.0) app.owed += (now - app.lastTime) / kMsPerSecond;
    app.lastTime = now;
    app.owed = std::min(app.owed, dt * kMostStepsPerFrame);
    while (app.owed >= dt) {
        app.owed -= dt;
        step(app);
    }
}

void frame() {
    WebApp& app = *theApp;
    const double now = icecream_page_clock();
    if (app.pace == Pace::Fast)
        stepFast(app);
    else if (app.pace == Pace::RealTime)
        stepOwed(app, now);
    drawFrame(app.draw, app.engine->runner(), app.check.isOpen() ? &app.check.root() : nullptr);
    icecream_frame_time(icecream_page_clock() - now);
}

} // namespace

void collectLabels(const engine::SceneRunner& runner,
                   std::set<std::tuple<std::string, float, std::string, float, float>>& seen) {
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node))
            for (const auto& line : label->lines())
                if (!line.text.empty())
                    seen.emplace(node.name(), label->renderFontSize(), line.text, line.width,
                                 label->lineHeight());
        for (const auto* child : node.children())
            walk(*child);
    };
    if (const engine::Scene* scene = runner.runningScene()) walk(*scene);
}

namespace {

engine::Point viewPoint(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The first node named `name` in the tree of `root`, or nullptr.
const engine::Node* findNamed(const engine::Node& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (const auto* child : root.children())
        if (const engine::Node* found = findNamed(*child, name)) return found;
    return nullptr;
}

// Kinds of the page's pointer events.
enum PointerKind { kPointerDown = 0, kPointerMove = 1, kPointerUp = 2, kPointerCancel = 3 };

// A pointer event for the grown-up check: true when the check took it (it was open when the finger went
// down); the game sees nothing of such a touch.
bool pointerOnCheck(WebApp& app, int kind, engine::Point view) {
    const engine::Point world = app.engine->runner().viewToDesign(view);
    if (kind == kPointerDown && app.check.isOpen()) {
        app.touchOnCheck = true;
        app.check.touchDown(world);
        return true;
    }
    if (!app.touchOnCheck) return false;
    if (kind == kPointerMove) {
        app.check.touchMove(world);
    } else {
        app.touchOnCheck = false;
        if (kind == kPointerUp)
            app.check.touchUp(world);
        else
            app.check.touchCancelled();
    }
    return true;
}

} // namespace

} // namespace web

// What the page calls (site/host.js). Points are canvas pixels, origin top left.
extern "C" {

// `pace` 0: the page's real time; 1: the game steps only when icecream_steps says so (browser tests compare
// frames); 2: the browser tests' quick pace (web::Pace::Fast).
EMSCRIPTEN_KEEPALIVE void icecream_pace(int pace) {
    if (!web::theApp) return;
    web::theApp->pace = pace == 1 ? web::Pace::Manual : pace == 2 ? web::Pace::Fast : web::Pace::RealTime;
    web::theApp->lastTime = -1.0;
    web::theApp->owed = 0.0;
}

// Starts the game on a canvas of width x height pixels, stepped at `pace` (as icecream_pace).
EMSCRIPTEN_KEEPALIVE void icecream_start(int width, int height, int pace) {
    static web::WebApp app;
    web::theApp = &app;
    icecream_pace(pace);
    web::startGame(app, width, height);
    emscripten_set_main_loop(web::frame, 0, 0);
}

// kind: 0 down, 1 move, 2 up, 3 cancel. Only the first finger plays; the page drops the others.
EMSCRIPTEN_KEEPALIVE void icecream_pointer(int kind, double x, double y) {
    if (!web::theApp || !web::theApp->engine) return;
    engine::SceneRunner& runner = web::theApp->engine->runner();
    const engine::Point p = web::viewPoint(x, y);
    web::theApp->fingerDown =
        kind == web::kPointerDown || (web::theApp->fingerDown && kind == web::kPointerMove);
    if (web::pointerOnCheck(*web::theApp, kind, p)) return;
    if (kind == web::kPointerDown && web::theApp->guide) web::theApp->guide->begun();
    if (kind == web::kPointerDown) runner.touchDown(p);
    if (kind == web::kPointerMove) runner.touchMove(p);
    if (kind >= web::kPointerUp) runner.touchUp(p);
}

EMSCRIPTEN_KEEPALIVE void icecream_back() {
    // Back puts the grown-up check away and goes no further.
    if (web::theApp && web::theApp->check.isOpen()) {
        web::theApp->check.cancel();
        return;
    }
    if (web::theApp && web::theApp->guide) web::theApp->guide->begun();
    if (web::theApp && web::theApp->engine) web::theApp->engine->runner().keyUp(engine::Key::Back);
}

EMSCRIPTEN_KEEPALIVE void icecream_visible(int shown) {
    if (!web::theApp || !web::theApp->engine) return;
    if (shown != 0) {
        web::theApp->engine->toForeground();
        web::theApp->lastTime = -1.0;
    } else {
        // A hold on the grown-up check does not last through a hidden tab.
        if (web::theApp->touchOnCheck) web::theApp->check.touchCancelled();
        web::theApp->touchOnCheck = false;
        web::theApp->engine->toBackground();
    }
}

// A new canvas size in pixels (a resize, a turn of the tablet, another devicePixelRatio).
EMSCRIPTEN_KEEPALIVE void icecream_resize(int width, int height) {
    if (!web::theApp || !web::theApp->engine || width <= 0 || height <= 0) return;
    const engine::Size view{static_cast<float>(width), static_cast<float>(height)};
    web::theApp->engine->runner().setViewSize(view);
    web::theApp->draw.size = {width, height};
}

// The state dump as JSON; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* icecream_dump() {
    static std::string text;
    text = web::theApp && web::theApp->engine ? web::theApp->engine->dumpState() : "{}";
    return text.c_str();
}

// Fixed steps run so far.
EMSCRIPTEN_KEEPALIVE double icecream_frames() {
    return web::theApp && web::theApp->engine
               ? static_cast<double>(web::theApp->engine->runner().frameCount())
               : 0.0;
}

// Runs `count` fixed steps now.
EMSCRIPTEN_KEEPALIVE void icecream_steps(int count) {
    for (int i = 0; web::theApp && web::theApp->engine && i < count; ++i)
        web::step(*web::theApp);
}

// The world centre of the box of the node `name`, in design units, as JSON [x, y] (null when there is no
// such node): where a finger aims at it. The grown-up check's nodes while it is open, else the running
// scene's.
EMSCRIPTEN_KEEPALIVE const char* icecream_node_centre(const char* name) {
    static std::string text;
    engine::Scene* scene =
        web::theApp && web::theApp->engine ? web::theApp->engine->runner().runningScene() : nullptr;
    const engine::Node* node = nullptr;
    if (scene && web::theApp->check.isOpen()) node = web::findNamed(web::theApp->check.root(), name);
    if (!node && scene) node = scene->find(name);
    if (!node) return "null";
    const engine::Rect box = node->box();
    const engine::Point local{box.centerX(), box.centerY()};
    const engine::Point world = node->parent() ? node->parent()->toWorld(local) : local;
    text = nlohmann::json{world.x, world.y}.dump();
    return text.c_str();
}

// 1 while the grown-up check is asking, else 0.
EMSCRIPTEN_KEEPALIVE int icecream_check_open() {
    return web::theApp && web::theApp->check.isOpen() ? 1 : 0;
}

// The label lines every autoplayed game showed so far, as JSON: [[name, size, text, width, lineHeight]].
EMSCRIPTEN_KEEPALIVE const char* icecream_seen_labels() {
    static std::string text;
    nlohmann::json out = nlohmann::json::array();
    if (web::theApp)
        for (const auto& [name, size, line, width, height] : web::theApp->seenLabels)
            out.push_back({name, size, line, width, height});
    text = out.dump();
    return text.c_str();
}

// Plays the whole game of `flavour` (5 or 7) with the autoplayer as fast as it goes, as the headless runner
// does, then one more second; with `toDecoration` 1 it stops in the first frame the decoration scene runs.
// Returns 0 when every move worked, 1 with the failure logged.
EMSCRIPTEN_KEEPALIVE int icecream_autoplay(int flavour, int toDecoration) {
    if (!web::theApp || !web::theApp->engine) return 1;
    struct Direct : autoplay::Input {
        engine::Engine& eng;
        explicit Direct(engine::Engine& e) : eng(e) {}
        engine::SceneRunner& runner() override { return eng.runner(); }
        void touchDown(engine::Point d) override { eng.runner().touchDown(eng.runner().designToView(d)); }
        void touchMove(engine::Point d) override { eng.runner().touchMove(eng.runner().designToView(d)); }
        void touchUp(engine::Point d) override { eng.runner().touchUp(eng.runner().designToView(d)); }
        void backKey() override { eng.runner().keyUp(engine::Key::Back); }
    } input(*web::theApp->engine);
    autoplay::Autoplayer player(autoplay::wholeGame(flavour), input);
    auto decorating = [] {
        const engine::Scene* scene = web::theApp->engine->runner().runningScene();
        return scene && scene->layer() && scene->layer()->className() == "IceCreamMakerClass2";
    };
    for (;;) {
        if (toDecoration != 0 && decorating()) return 0;
        if (player.tick() != autoplay::Autoplayer::Status::Running) break;
        web::step(*web::theApp);
        web::collectLabels(web::theApp->engine->runner(), web::theApp->seenLabels);
    }
    if (player.status() == autoplay::Autoplayer::Status::Failed) {
        engine::log("autoplay", player.failure());
        return 1;
    }
    const double dt = web::theApp->engine->runner().frameInterval();
    for (int i = 0; i < static_cast<int>(std::ceil(1.0 / dt - 1e-6)); ++i)
        web::step(*web::theApp);
    return 0;
}

// Starts guiding a whole game of `flavour` (5 or 7): the presses wait for the page to make them.
EMSCRIPTEN_KEEPALIVE void icecream_guide(int flavour) {
    if (!web::theApp || !web::theApp->engine) return;
    web::theApp->guide = std::make_unique<web::Guide>(web::theApp->engine->runner(), flavour);
}

// The guide's state as JSON: {"status": "running"|"done"|"failed", "moves", "failure", "press": {"kind":
// "tap"|"drag"|"back", "from": [x, y], "to": [x, y], "frames"} or null}, points in design units.
EMSCRIPTEN_KEEPALIVE const char* icecream_guide_state() {
    static std::string text;
    if (!web::theApp || !web::theApp->guide) return "{\"status\":\"none\"}";
    web::Guide& g = *web::theApp->guide;
    using Status = autoplay::Autoplayer::Status;
    const Status status = g.player().status();
    nlohmann::json out = {{"status", status == Status::Running ? "running"
                                     : status == Status::Done  ? "done"
                                                               : "failed"},
                          {"moves", g.player().movesDone()},
                          {"failure", g.player().failure()},
                          {"press", nullptr}};
    if (const auto& p = g.pending()) {
        using Kind = autoplay::AutoMove::Kind;
        out["press"] = {{"kind", p->kind == Kind::Back   ? "back"
                                 : p->kind == Kind::Drag ? "drag"
                                                         : "tap"},
                        {"from", {p->from.x, p->from.y}},
                        {"to", {p->to.x, p->to.y}},
                        {"frames", p->frames}};
    }
    text = out.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void icecream_guide_made() {
    if (web::theApp && web::theApp->guide) web::theApp->guide->made();
}

} // extern "C"
