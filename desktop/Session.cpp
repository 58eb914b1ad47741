// The session: start-up and shut-down of the game, input by design point, dumps, screenshots and scripts.
#include "Session.h"

#include "Services.h"
#include "app/AppInit.h"
#include "app/Design.h"
#include "engine/Files.h"
#include "render/SdlRenderer.h"

#include <cmath>
#include <ostream>

namespace frontend {

Session::Session(SessionOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {
    // A session is one run: the dump's log section lists this run's lines only, from the engine's start.
    engine::clearLog();
    // A stream with no buffer drops everything written to it.
    if (!options_.hostLines) silent_ = std::make_unique<std::ostream>(nullptr);
    // The host and the headless platform are both built on this reference, so silent_ must not be
    // replaced while they are in use.
    std::ostream& hostOut = silent_ ? *silent_ : out_;
    host_ = std::make_unique<ConsoleHost>(hostOut);
    engine::Platform* platform = options_.platform;
    if (!platform) {
        ownPlatform_ = std::make_unique<HeadlessPlatform>(hostOut);
        platform = ownPlatform_.get();
    }
    engine::EngineConfig config;
    config.assetDir = options_.assetDir;
    config.settingsFile = options_.settingsFile;
    config.language = options_.language;
    // With firstFrameFirst the engine starts without sound even if audio was asked for;
    // firstFrameShown() opens the device later.
    config.audio = options_.audio && !options_.firstFrameFirst;
    config.designSize = design::kSize;
    engine_ = std::make_unique<engine::Engine>(config, platform);
    // The front end supplies the view before the launch, so the launch handler uses it.
    runner().setView(options_.title, options_.view);
    runner().setViewSize(options_.view);
    // A session is one run: the dump's host section lists this run's calls only.
    bridge::clearHostCalls();
    // Set before the launch, so that host calls made by the launch handler already reach this
    // session's host.
    bridge::setHost(host_.get());
    if (!options_.launch) return;
    icecream_app_init();
    // Tells the destructor to pair icecream_app_init() with the shutdown; a session with launch
    // off returned above and skips both.
    launched_ = true;
    // The hold must come before launch(), or the launch's settings writes would reach the disk
    // before the first frame.
    if (options_.firstFrameFirst) engine_->settings().holdFlushes();
    engine_->launch();
}

void Session::firstFrameShown() {
    if (!options_.firstFrameFirst) return;
    engine_->settings().releaseFlushes();
    // Reads options_.audio, not the engine's config, where the constructor had turned audio off
    // for this case.
    if (options_.audio) engine_->openAudio();
}

Session::~Session() {
    // A session that ends before firstFrameShown() still holds its flushes, so the hold is lifted
    // first and the flush then writes.
    engine_->settings().releaseFlushes();
    engine_->settings().flush();
    if (launched_) icecream_app_shutdown();
    canvas_.reset();
    // Clears the bridge only if it still points at this session's host; one set by somebody else
    // since then stays.
    if (bridge::host() == host_.get()) bridge::setHost(nullptr);
    // Ended here rather than by member destruction, which would destroy silent_ first, while the
    // engine still had its platform.
    engine_.reset();
}

void Session::step() {
    engine_->step();
}

void Session::wait(double seconds) {
    const double dt = runner().frameInterval();
    // The 1e-6 absorbs rounding noise: at 1/60 s a frame, a script's 0.1 arrives as a float
    // slightly above 0.1 and gives 6.00000009, which must stay 6 steps and not become 7. A real
    // remainder still rounds up (0.11 s is 6.6, so 7), and 0 s runs no step.
    const long long n = static_cast<long long>(std::ceil(seconds / dt - 1e-6));
    for (long long i = 0; i < n; ++i)
        step();
}

void Session::touchDown(engine::Point design) {
    runner().touchDown(runner().designToView(design));
}

void Session::touchMove(engine::Point design) {
    runner().touchMove(runner().designToView(design));
}

void Session::touchUp(engine::Point design) {
    runner().touchUp(runner().designToView(design));
}

void Session::backKey() {
    // Only the release is sent, as the window does for its own Back keys.
    runner().keyUp(engine::Key::Back);
}

void Session::tap(engine::Point design) {
    touchDown(design);
    // Gives the game one frame with the touch held. No step follows the release, so game time
    // moves on only with the next command.
    step();
    touchUp(design);
}

void Session::drag(engine::Point from, engine::Point to, double seconds) {
    touchDown(from);
    const double dt = runner().frameInterval();
    // At least one move, so a drag of 0 seconds still travels to its end point. At 1/60 s a frame,
    // 0.5 s gives 30 moves and, with the step before the release, 31 steps.
    const int n = std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-6)));
    for (int i = 1; i <= n; ++i) {
        step();
        // Runs from 1/n to exactly 1: the touch already lies at `from`, and the last move covers
        // the whole distance.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        touchMove(from + (to - from) * t);
    }
    // One more frame with the touch resting at the end, so the last move is stepped before the
    // release.
    step();
    touchUp(to);
}

void Session::background() {
    engine_->toBackground();
}

void Session::foreground() {
    engine_->toForeground();
}

bool Session::dump(const std::string& path, std::string* error) {
    std::string cause;
    if (!engine::writeFileAtomically(path, engine_->dumpState() + "\n", &cause)) {
        if (error) *error = "cannot write the dump to " + engine::printablePath(path) + ": " + cause;
        return false;
    }
    return true;
}

bool Session::screenshot(const std::string& path, std::string* error) {
    const int w = static_cast<int>(std::lround(options_.view.width));
    const int h = static_cast<int>(std::lround(options_.view.height));
    // Made at the first screenshot and kept for later ones, even if it failed; its size fits
    // because options_.view does not change during a session.
    if (!canvas_) canvas_ = std::make_unique<render::OffscreenCanvas>(w, h);
    if (!canvas_->ok()) {
        if (error) *error = canvas_->error();
        return false;
    }
    canvas_->draw(runner());
    return canvas_->savePNG(path, error);
}

int Session::run(const std::vector<Command>& commands, const std::string& scriptName) {
    for (const Command& c : commands) {
        // The arguments are read by fixed index without a size check, so each command must carry
        // the count that Script.h lists for its kind.
        const auto& a = c.args;
        std::string problem;
        switch (c.kind) {
        case Command::Kind::Wait:
            wait(a[0]);
            break;
        case Command::Kind::Down:
            touchDown({a[0], a[1]});
            break;
        case Command::Kind::Move:
            touchMove({a[0], a[1]});
            break;
        case Command::Kind::Up:
            touchUp({a[0], a[1]});
            break;
        case Command::Kind::Tap:
            tap({a[0], a[1]});
            break;
        case Command::Kind::Drag:
            drag({a[0], a[1]}, {a[2], a[3]}, a[4]);
            break;
        case Command::Kind::KeyBack:
            backKey();
            break;
        case Command::Kind::Background:
            background();
            break;
        case Command::Kind::Foreground:
            foreground();
            break;
        case Command::Kind::Dump:
            dump(c.file, &problem);
            break;
        case Command::Kind::Screenshot:
            screenshot(c.file, &problem);
            break;
        }
        // The results of dump() and screenshot() are not looked at: a non-empty message is what
        // marks a failure, so any new way for them to fail must fill it in.
        if (!problem.empty()) {
            err_ << scriptName << ":" << c.line << ": " << problem << std::endl;
            return kExitUsage;
        }
    }
    return kExitOk;
}

StopGoal StopGoal::parse(const std::string& text, std::string* error) {
    StopGoal g;
    if (text == "decoration") {
        g.kind = Kind::Decoration;
        return g;
    }
    static const std::string prefix = "stage=";
    // One to three digits and nothing else, which keeps std::stoi from throwing or overflowing:
    // "stage=12" gives 12, while "stage=", "stage=-1" and "stage=1000" fall through to the error.
    if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() && text.size() <= prefix.size() + 3 &&
        text.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
        g.kind = Kind::Stage;
        g.stage = std::stoi(text.substr(prefix.size()));
        return g;
    }
    if (error) *error = "--until wants stage=N or decoration, got '" + text + "'";
    return g;
}

bool StopGoal::reached(engine::SceneRunner& runner) const {
    engine::Scene* scene = runner.runningScene();
    engine::Node* layer = scene ? scene->layer() : nullptr;
    // During a fade no goal counts, even if the wanted scene is already the running one.
    if (!layer || runner.isFading()) return false;
    switch (kind) {
    case Kind::Decoration:
        return layer->className() == "IceCreamMakerClass2";
    case Kind::Stage: {
        if (layer->className() != "IceCreamMakerClass1") return false;
        engine::Inspector state;
        layer->inspect(state);
        auto reached = state.number("stage");
        // Only an exact match counts: with a goal of 3, a stage that goes from 2 to 4 between two
        // checks is never seen as reached. A layer that reports no stage gives false.
        return reached && static_cast<int>(*reached) == stage;
    }
    case Kind::None:
        break;
    }
    return false;
}

std::string StopGoal::describe() const {
    return kind == Kind::Decoration ? "the decoration scene" : "stage " + std::to_string(stage);
}

int Session::autoplayUntil(std::vector<autoplay::AutoMove> moves, const StopGoal& goal) {
    autoplay::Autoplayer player(std::move(moves), *this);
    for (;;) {
        // Tested before the tick, so a goal that already holds ends the run after 0 moves, and one
        // brought about by the last step is seen before the player can report that it is done.
        if (goal.reached(runner())) {
            out_ << "autoplay: reached " << goal.describe() << " after " << player.movesDone() << " moves"
                 << std::endl;
            return kExitOk;
        }
        if (player.tick() != autoplay::Autoplayer::Status::Running) break;
        step();
    }
    if (player.status() == autoplay::Autoplayer::Status::Failed) {
        err_ << "autoplay: " << player.failure() << std::endl;
        return kExitAutoplayFailed;
    }
    err_ << "autoplay: every move played without reaching " << goal.describe() << std::endl;
    return kExitAutoplayFailed;
}

int Session::autoplay(std::vector<autoplay::AutoMove> moves) {
    autoplay::Autoplayer player(std::move(moves), *this);
    // Each tick lets the player act through this session's input methods, and the step then
    // advances the game by one frame; the tick that ends the run gets no step here.
    while (player.tick() == autoplay::Autoplayer::Status::Running)
        step();
    if (player.status() == autoplay::Autoplayer::Status::Failed) {
        err_ << "autoplay: " << player.failure() << std::endl;
        return kExitAutoplayFailed;
    }
    // Let the last move's answer (a scene change, a fade) play out.
    wait(1.0);
    out_ << "autoplay: all " << player.moveCount() << " moves played" << std::endl;
    return kExitOk;
}

} // namespace frontend
