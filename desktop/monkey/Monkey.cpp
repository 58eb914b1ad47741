// The monkey runner.
//
// Sections:
//   1. random numbers and the event log
//   2. the autoplayer's part: finding the move that fits the scene, playing it
//   3. the health checks after every event
//   4. the events and the run
//   5. the command line
#include "monkey/Monkey.h"

#include "CommandLine.h"
#include "Numbers.h"
#include "Session.h"
#include "app/Design.h"
#include "app/Flavour.h"
#include "autoplay/Autoplay.h"
#include "engine/Engine.h"
#include "engine/Files.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <unistd.h>
#include <unordered_map>

namespace monkey {

namespace {

namespace fs = std::filesystem;

// The most events one run may ask for (a billion: some hours of a release build).
constexpr std::uint64_t kMostEvents = 1000000000;

// True for a design point inside the screen (edges included).
bool onScreen(engine::Point p) {
    return p.x >= 0 && p.x <= design::kSize.width && p.y >= 0 && p.y <= design::kSize.height;
}

// ---- 1. random numbers and the event log ---------------------------------------------------------------

// The engine's 64-bit Mersenne twister is specified bit for bit, so a seed means the same events on every
// machine; the mappings below use plain arithmetic for the same reason.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : rng_(seed) {}
    // 0 .. n-1
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    // lo .. hi inclusive
    int between(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1)));
    }
    // [0, 1)
    double unit() { return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0); }
    // A point of the design space.
    engine::Point point() {
        return {static_cast<float>(unit() * double{design::kSize.width}),
                static_cast<float>(unit() * double{design::kSize.height})};
    }

private:
    std::mt19937_64 rng_;
};

std::string show(engine::Point p) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

engine::Point centreOf(const engine::Node& node) {
    const engine::Rect box = node.box();
    const engine::Point local{box.centerX(), box.centerY()};
    return node.parent() ? node.parent()->toWorld(local) : local;
}

void forEachNode(engine::Node* n, const std::function<bool(engine::Node*)>& visit) {
    if (!n || !visit(n)) return;
    for (engine::Node* c : n->children())
        forEachNode(c, visit);
}

// A chocolate ball of the decoration scene ("ball0", "ball1", ...): the player may add as many as they like.
bool isChocolateBall(const engine::Node& n) {
    const std::string& name = n.name();
    return name.size() > 4 && name.compare(0, 4, "ball") == 0 &&
           name.find_first_not_of("0123456789", 4) == std::string::npos;
}

std::string layerClass(engine::SceneRunner& d) {
    engine::Scene* s = d.runningScene();
    engine::Node* layer = s ? s->layer() : nullptr;
    return layer ? layer->className() : std::string();
}

engine::Inspector published(engine::SceneRunner& d) {
    engine::Inspector out;
    engine::Scene* s = d.runningScene();
    if (engine::Node* layer = s ? s->layer() : nullptr) layer->inspect(out);
    return out;
}

// ---- 2. the autoplayer's part ----------------------------------------------------------------------------

// True when `m` belongs to the scene's present state: its scene class and every awaited value hold now.
// (The gate and the node's stillness are left to the autoplayer, which waits for them.)
bool fits(const autoplay::AutoMove& m, engine::SceneRunner& d, const std::string& cls,
          const engine::Inspector& state) {
    if (!m.scene.empty() && cls != m.scene) return false;
    for (const autoplay::Await& a : m.until) {
        const auto v = state.number(a.key);
        if (!v || std::fabs(*v - a.value) > 1e-9) return false;
    }
    if (m.kind == autoplay::AutoMove::Kind::Tap || m.kind == autoplay::AutoMove::Kind::Drag) {
        engine::Scene* s = d.runningScene();
        if (!s || !s->find(m.node)) return false;
    }
    return true;
}

// ---- 3 and 4: the run ------------------------------------------------------------------------------------

class Run {
public:
    Run(frontend::Session& session, const Options& options)
        : session_(session), options_(options), dice_(options.seed), runner_(session.runner()),
          textures_(session.engine().textures()) {
        flavour_ = flavourId(options.seed % 2 ? Flavour::FuzzyPeach : Flavour::Chocolate);
        moves_ = autoplay::wholeGame(flavour_);
    }

    Result go() {
        for (long long i = 0; i < options_.events && result_.ok; ++i) {
            index_ = i;
            event();
            ++result_.eventsRun;
            check();
        }
        result_.frames = frames_;
        result_.gameSeconds = runner_.sceneTime();
        result_.lastEvents.assign(log_.begin(), log_.end());
        return result_;
    }

private:
    // ---- stepping and failing ----
    void step() {
        session_.step();
        ++frames_;
        noteScene();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    void fail(const std::string& what) {
        if (!result_.ok) return;
        result_.ok = false;
        result_.failedAt = index_;
        result_.failure = "seed " + std::to_string(options_.seed) + " event " + std::to_string(index_) +
                          " (" + kind_ + "): " + what;
    }
    void record(const std::string& kind, const std::string& what) {
        kind_ = kind;
        ++result_.kinds[kind];
        log_.push_back("event " + std::to_string(index_) + " " + kind + " " + what);
        if (log_.size() > 12) log_.pop_front();
    }
    // Scenes and stages reached; whole games counted when the decoration scene gives way to a making scene.
    void noteScene() {
        const std::string cls = layerClass(runner_);
        if (cls.empty()) return;
        result_.scenes.insert(cls);
        // The stage as the making scene publishes it (its layer's own values only, not the whole dump).
        if (cls == "IceCreamMakerClass1") {
            engine::Inspector published;
            runner_.runningScene()->layer()->inspect(published);
            if (const auto stage = published.number("stage"))
                result_.makingStages.insert(static_cast<int>(*stage));
        }
        if (cls != lastClass_) {
            if (lastClass_ == "IceCreamMakerClass2" && cls == "IceCreamMakerClass1") {
                ++result_.gamesFinished;
                flavour_ = flavourId(flavourFromId(flavour_) == Flavour::Chocolate ? Flavour::FuzzyPeach
                                                                                   : Flavour::Chocolate);
                moves_ = autoplay::wholeGame(flavour_);
                cursor_ = 0;
            }
            lastClass_ = cls;
        }
    }

    // ---- the events ----
    void event() {
        const std::uint64_t roll = dice_.below(100);
        if (roll < 30)
            autoplayMove();
        else if (roll < 50)
            tapAt(dice_.point(), "tap");
        else if (roll < 62)
            nodeTap();
        else if (roll < 72)
            drag();
        else if (roll < 77)
            back();
        else if (roll < 82)
            trip();
        else
            wait();
    }

    void press(engine::Point p, int frames) {
        session_.touchDown(p);
        steps(frames);
        session_.touchUp(p);
    }

    void tapAt(engine::Point p, const std::string& kind) {
        const int frames = dice_.between(1, 3);
        record(kind, "at " + show(p) + " for " + std::to_string(frames) + " frames");
        press(p, frames);
        step();
    }

    // A random named node of the running scene whose centre is on the screen; nullptr if none.
    engine::Node* randomNode() {
        std::vector<engine::Node*> candidates;
        forEachNode(runner_.runningScene(), [&](engine::Node* n) {
            if (!n->isVisible()) return false;
            if (!n->name().empty()) {
                const engine::Point c = centreOf(*n);
                if (onScreen(c)) candidates.push_back(n);
            }
            return true;
        });
        return candidates.empty() ? nullptr : candidates[dice_.below(candidates.size())];
    }

    void nodeTap() {
        engine::Node* n = randomNode();
        if (!n) return tapAt(dice_.point(), "nodeTap");
        // The tap may replace the scene and the node with it: take its name first.
        const std::string name = n->name();
        tapAt(centreOf(*n), "nodeTap");
        log_.back() += " on " + name;
    }

    void drag() {
        engine::Node* n = dice_.below(2) ? randomNode() : nullptr;
        const engine::Point from = n ? centreOf(*n) : dice_.point();
        const engine::Point to = dice_.point();
        const int frames = dice_.between(2, 40);
        record("drag", "from " + show(from) + (n ? " (" + n->name() + ")" : "") + " to " + show(to) + " in " +
                           std::to_string(frames) + " frames");
        session_.touchDown(from);
        for (int i = 1; i <= frames; ++i) {
            step();
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            session_.touchMove(from + (to - from) * t);
        }
        step();
        session_.touchUp(to);
        step();
    }

    void back() {
        record("back", "");
        session_.backKey();
        step();
    }

    void trip() {
        const int frames = dice_.between(0, 45);
        record("background", "for " + std::to_string(frames) + " frames");
        const double time = runner_.sceneTime();
        session_.background();
        for (int i = 0; i < frames && result_.ok; ++i) {
            step();
            if (runner_.sceneTime() != time) fail("scene time ran in the background");
        }
        session_.foreground();
        step();
    }

    void wait() {
        const int frames = dice_.between(1, 30);
        record("wait", std::to_string(frames) + " frames");
        steps(frames);
    }

    // Plays the next move of the whole-game table that fits the scene now (the one after the last played,
    // else the first fitting one after it, else before it); waits a little when none fits.
    void autoplayMove() {
        const std::optional<std::size_t> pick = pickMove();
        if (!pick) return noMoveFits();
        misses_ = 0;
        playMove(*pick);
    }

    // The index of the move autoplayMove plays, if any fits.
    std::optional<std::size_t> pickMove() const {
        const std::string cls = layerClass(runner_);
        const engine::Inspector state = published(runner_);
        auto usable = [&](std::size_t i) {
            // A bare wait fits every frame of its scene; only take it in its turn.
            return (i == cursor_ || moves_[i].kind != autoplay::AutoMove::Kind::Wait) &&
                   fits(moves_[i], runner_, cls, state);
        };
        for (std::size_t i = cursor_; i < moves_.size(); ++i)
            if (usable(i)) return i;
        for (std::size_t i = 0; i < cursor_; ++i)
            if (usable(i)) return i;
        return std::nullopt;
    }

    // Random taps can leave the decoration where no move of the table fits again (extra balls): after three
    // misses in a row, leave through its menu button. (The making scene's table always finds its way back by
    // itself.) Otherwise wait half a second.
    void noMoveFits() {
        engine::Node* menu = runner_.runningScene()->find("menuButton");
        if (++misses_ >= 3 && layerClass(runner_) == "IceCreamMakerClass2" && menu && menu->isVisible()) {
            const engine::Point c = centreOf(*menu);
            if (onScreen(c)) {
                misses_ = 0;
                record("autoplay", "no move fits; the menu button for a new game");
                press(c, 1);
                steps(30);
                return;
            }
        }
        record("autoplay", "no move fits; waiting");
        steps(30);
    }

    // Plays move `pick` of the table to its end (or its timeout).
    void playMove(std::size_t pick) {
        // A copy: finishing a game during the move puts the next game's table in place.
        const autoplay::AutoMove m = moves_[pick];
        const long long game = result_.gamesFinished;
        record("autoplay", "move " + std::to_string(pick) + " (" + m.note + ")");
        const long long limit = static_cast<long long>(options_.moveTimeout * 60.0);
        long long f = waitUntilFits(m, limit);
        autoplay::Autoplayer player({m}, session_, options_.moveTimeout);
        for (; f < limit && player.tick() == autoplay::Autoplayer::Status::Running; ++f)
            step();
        if (player.status() == autoplay::Autoplayer::Status::Done) {
            ++result_.movesPlayed;
            if (result_.gamesFinished == game) cursor_ = (pick + 1) % moves_.size();
        } else if (runner_.input().isTouchDown()) {
            // A timed-out move never leaves a finger on the screen.
            session_.touchUp(runner_.viewToDesign({0, 0}));
        }
        step();
    }

    // Lets the game play on until the move's conditions hold (at most `limit` frames), looking only every
    // fourth frame: the autoplayer would publish the whole scene every frame to find out. (The autoplayer
    // checks again before it acts.) The frames run.
    long long waitUntilFits(const autoplay::AutoMove& m, long long limit) {
        long long f = 0;
        for (; f < limit; ++f) {
            if (f % 4 == 0 && !runner_.isFading()) {
                const engine::Inspector now = published(runner_);
                const auto gate = now.number("touchGate");
                if (fits(m, runner_, layerClass(runner_), now) && (!m.gate || (gate && *gate != 0.0))) break;
            }
            step();
        }
        return f;
    }

    // ---- 3. the health checks ----
    void check() {
        if (!result_.ok) return;
        if (!runner_.runningScene()) return fail("no scene runs");
        if (runner_.sceneTime() < lastTime_) return fail("scene time went backwards");
        lastTime_ = runner_.sceneTime();
        if (runner_.input().isTouchDown()) return fail("a touch is still down after the event");
        checkNodes();
        checkTextures();
        checkSettings();
        if (result_.ok && options_.extraCheck) {
            if (std::string problem = options_.extraCheck(); !problem.empty()) fail(problem);
        }
    }

    void checkNodes() {
        std::size_t count = 0;
        forEachNode(runner_.runningScene(), [&](engine::Node* n) {
            if (isChocolateBall(*n)) return false;
            ++count;
            return true;
        });
        result_.peakNodes = std::max(result_.peakNodes, count);
        engine::Scene* scene = runner_.runningScene();
        const std::string cls = layerClass(runner_);
        if (scene != baselineScene_) {
            baselineScene_ = scene;
            baseline_ = count;
            auto [it, first] = classBaseline_.emplace(cls, count);
            if (!first && count > it->second + static_cast<std::size_t>(options_.nodeSlack))
                return fail("a new " + cls + " starts with " + std::to_string(count) +
                            " nodes, the first had " + std::to_string(it->second));
        }
        if (count > baseline_ + static_cast<std::size_t>(options_.nodeSlack))
            fail(cls + " grew from " + std::to_string(baseline_) + " to " + std::to_string(count) +
                 " nodes (chocolate balls aside)");
    }

    // What a release keeps is what something besides the cache holds. A texture that no node of the running
    // scene shows may be held by a playing flip-book, but not for longer than any flip-book lasts. Every
    // `kReleaseEvery` events the monkey releases for real and checks that the cache kept exactly those;
    // in between it only looks, so the game does not decode its pictures again after every event.
    static constexpr long long kReleaseEvery = 50;
    // The ids of the textures that the running scene's sprites and buttons show.
    std::unordered_map<std::uint64_t, bool> shownTextures() {
        std::unordered_map<std::uint64_t, bool> shown;
        forEachNode(runner_.runningScene(), [&](engine::Node* n) {
            if (auto* s = dynamic_cast<engine::Sprite*>(n)) {
                if (s->texture()) shown[s->texture()->id()] = true;
            } else if (auto* item = dynamic_cast<engine::ImageButton*>(n)) {
                for (const std::string* f : {&item->image(), &item->pressedImage()})
                    if (!f->empty() && textures_.contains(*f)) shown[textures_.load(*f)->id()] = true;
            }
            return true;
        });
        return shown;
    }

    void checkTextures() {
        const std::unordered_map<std::uint64_t, bool> shown = shownTextures();
        const double now = runner_.sceneTime();
        std::unordered_map<std::uint64_t, double> stillOrphaned;
        std::vector<std::string> held;
        std::size_t heldBytes = 0;
        for (const std::string& file : textures_.files()) {
            std::shared_ptr<engine::Texture> t = textures_.load(file);
            if (t.use_count() <= 2) continue; // the cache and this check: a release drops it
            held.push_back(file);
            heldBytes += t->bytes();
            if (shown.count(t->id())) continue;
            auto it = orphans_.find(t->id());
            const double since = it == orphans_.end() ? now : it->second;
            if (now - since > options_.orphanSeconds)
                return fail("texture " + file + " has been kept alive for " + std::to_string(now - since) +
                            " s of scene time with no node of the running scene showing it");
            stillOrphaned[t->id()] = since;
        }
        orphans_ = std::move(stillOrphaned);
        result_.peakTextureBytes = std::max(result_.peakTextureBytes, heldBytes);
        if (index_ % kReleaseEvery == 0) {
            textures_.releaseUnused();
            if (textures_.files() != held)
                return fail("after a release the cache holds " + std::to_string(textures_.count()) +
                            " textures, but " + std::to_string(held.size()) + " were in use");
        }
    }

    void checkSettings() {
        const std::string& path = session_.engine().settings().path();
        // Read as the game reads it: a FIFO or an endless file given as the settings must not hang the run.
        // The game never writes a settings file larger than this (nor reads one).
        constexpr std::size_t kMostSettingsBytes = std::size_t{1024} * 1024;
        const engine::FileRead read = engine::readRegularFile(path, kMostSettingsBytes);
        if (read.status != engine::ReadStatus::Ok)
            return fail("the settings file " + path + " cannot be read (" + read.reason + ")");
        const auto doc = nlohmann::json::parse(read.bytes, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) fail("the settings file " + path + " does not parse");
    }

    frontend::Session& session_;
    const Options& options_;
    Dice dice_;
    engine::SceneRunner& runner_;
    engine::TextureStore& textures_;
    Result result_;
    long long index_ = 0;
    std::string kind_;
    std::deque<std::string> log_;
    std::uint64_t frames_ = 0;
    double lastTime_ = 0.0;
    std::string lastClass_;
    int flavour_ = flavourId(Flavour::Chocolate);
    std::vector<autoplay::AutoMove> moves_;
    std::size_t cursor_ = 0;
    int misses_ = 0; // autoplayer events in a row that found no fitting move
    engine::Scene* baselineScene_ = nullptr;
    std::size_t baseline_ = 0;
    std::map<std::string, std::size_t> classBaseline_;
    std::unordered_map<std::uint64_t, double> orphans_;
};

// Swallows whatever is written to it (the session's host lines during a monkey run).
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

} // namespace

Result run(frontend::Session& session, const Options& options) {
    return Run(session, options).go();
}

void printSummary(const Result& r, const Options& o, std::ostream& out) {
    out << "monkey: seed " << o.seed << ", " << r.eventsRun << " events, " << r.frames << " frames, "
        << r.gameSeconds << " game seconds: " << (r.ok ? "healthy" : "FAILED") << "\n  events:";
    for (const auto& [kind, n] : r.kinds)
        out << " " << kind << " " << n;
    out << "\n  autoplayer moves " << r.movesPlayed << ", whole games " << r.gamesFinished << "\n  scenes:";
    for (const std::string& s : r.scenes)
        out << " " << s;
    out << "\n  making stages:";
    for (int s : r.makingStages)
        out << " " << s;
    out << "\n  peak nodes " << r.peakNodes << ", peak texture bytes in use " << r.peakTextureBytes
        << std::endl;
}

// ---- 5. the command line ---------------------------------------------------------------------------------

namespace {

// The asset folder beside the running program (args[0] when /proc does not say where it is).
std::string assetsBesideProgram(const std::vector<std::string>& args) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(args.empty() ? fs::path("icecream") : fs::path(args[0]), ec);
    return frontend::defaultAssetDir(exe.parent_path().string());
}

// A settings file of this process and seed in the temporary folder, removed after the run.
std::string scratchSettingsFile(std::uint64_t seed) {
    const std::string name = "icecream-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed);
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    return (folder / (name + ".json")).string();
}

// The failure, the command that replays it and the last events.
void printFailure(const Result& r, const Options& o, std::ostream& err) {
    err << "monkey: " << r.failure << "\n  replay: icecream --headless --monkey " << o.seed << " --events "
        << r.failedAt + 1 << "\n  last events:\n";
    for (const std::string& e : r.lastEvents)
        err << "    " << e << "\n";
    err.flush();
}

} // namespace

std::optional<int> runFromCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) {
    bool wanted = false;
    for (const std::string& a : args)
        wanted = wanted || a == "--monkey" || a.rfind("--monkey=", 0) == 0;
    if (!wanted) return std::nullopt;

    CLI::App app{"icecream --headless --monkey SEED --events N: random input against the game"};
    Options o;
    bool headless = false;
    std::string assets, settings;
    app.add_flag("--headless", headless, "Run without a window (required)")->required();
    app.add_option("--monkey", o.seed, "Seed of the random events")
        ->required()
        ->check(frontend::wholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--events", o.events, "Events to send (default 1000)")
        ->check(frontend::wholeNumber(1, kMostEvents));
    app.add_option("--assets", assets, "Asset folder (default: <exe dir>/assets)");
    app.add_option("--settings", settings, "Settings file (default: a scratch file, removed afterwards)");
    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end());
    try {
        app.parse(rest);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? 0 : 2;
    }

    if (assets.empty()) assets = assetsBesideProgram(args);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        err << "icecream: no asset folder at " << assets
            << "; build the game_assets target or pass --assets DIR" << std::endl;
        return 1;
    }
    const bool scratch = settings.empty();
    if (scratch) settings = scratchSettingsFile(o.seed);

    engine::setLogQuiet(true);
    NullBuffer nothing;
    std::ostream console(&nothing);
    Result r;
    {
        frontend::SessionOptions so;
        so.assetDir = assets;
        so.settingsFile = settings;
        frontend::Session session(so, console, err);
        r = run(session, o);
    }
    if (scratch) fs::remove(settings, ec);
    printSummary(r, o, out);
    if (r.ok) return 0;
    printFailure(r, o, err);
    return 1;
}

} // namespace monkey
