// Command-line options (CLI11), the headless run, and the hand-over to the window.
#include "CommandLine.h"

#include "Numbers.h"
#include "Script.h"
#include "Session.h"
#include "Window.h"
#include "app/Design.h"
#include "app/Flavour.h"
#include "engine/Log.h"
#include "monkey/Monkey.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>

#ifndef ICECREAM_VERSION
// Used only when the build passes no version of its own; --version then prints 0.
#define ICECREAM_VERSION "0"
#endif

namespace frontend {

namespace {

// The values as typed. An empty string means the option was not given, and the code below tests
// for that instead of keeping separate flags. CLI11 writes into these fields while parsing, so the
// object has to outlive the parse.
struct Options {
    std::string window;
    bool fullscreen = false;
    bool headless = false;
    std::string assets;
    std::string settings;
    std::string script;
    std::string dump;
    double seconds = 0.0;
    std::string autoplay;
    std::string until;
    std::string screenshot;
    std::string record;
    bool verbose = false;
    std::string monkeySeed, monkeyEvents; // documented here, run by the monkey's own command line
};

// The flavour id the autoplayer plays for --autoplay (chocolate unless "peach").
int autoplayFlavour(const Options& o) {
    // No check for other names is needed, since the option accepts just the two. Without
    // --autoplay this still yields chocolate, which the callers then leave unused.
    return flavourId(o.autoplay == "peach" ? Flavour::FuzzyPeach : Flavour::Chocolate);
}

// Asks Linux for the path of the running program first, then SDL, and settles for the current
// folder. The asset and icon lookups start from here, so they don't depend on where the program
// was launched from.
std::string exeDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string();
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        // SDL hands over ownership of the string, so it is copied before being freed.
        SDL_free(base);
        return dir;
    }
    return ".";
}

// "WxH" with both sides between 64 and 16384 pixels.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    // At most five digits a side, so std::stoi cannot overflow. The pattern alone lets 99999x800
    // through; the range test below turns it down.
    static const std::regex form(R"(^([0-9]{2,5})[xX]([0-9]{2,5})$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    // Both are written before the range is checked, so after a false result they may hold a
    // refused size.
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Reads the script and the goal before the session exists, so a mistake in either ends the run
// before any game starts. Then it plays, waits, and writes the dump and the picture, in that
// order.
int runHeadless(const Options& o, const std::string& assets, std::ostream& out, std::ostream& err) {
    // Headless runs never touch a display or a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Stays empty without --script; the runs below test the option, not this.
    ParsedScript script;
    if (!o.script.empty()) {
        std::string text, problem;
        if (!readScriptFile(o.script, &text, &problem)) {
            err << "icecream: " << problem << std::endl;
            return kExitUsage;
        }
        script = parseScript(text);
        if (script.error) {
            // Printed as file:line: message, for example demo.txt:7: followed by the problem.
            err << o.script << ":" << script.error->line << ": " << script.error->message << std::endl;
            return kExitUsage;
        }
    }
    StopGoal goal;
    if (!o.until.empty()) {
        std::string problem;
        // A goal that cannot be read comes back as kind None, the same value that stands for "no
        // goal" further down, so it has to be refused here.
        goal = StopGoal::parse(o.until, &problem);
        if (goal.kind == StopGoal::Kind::None) {
            err << "icecream: " << problem << std::endl;
            return kExitUsage;
        }
    }
    SessionOptions so;
    so.assetDir = assets;
    so.settingsFile = o.settings;
    so.hostLines = o.verbose;
    Session session(so, out, err);
    int status = kExitOk;
    const int flavour = autoplayFlavour(o);
    if (goal.kind != StopGoal::Kind::None) {
        // Reach the goal first; a script then runs from that moment.
        status = session.autoplayUntil(autoplay::wholeGame(flavour), goal);
        // Skipped when the goal was not reached, because the script's commands count on starting
        // from that stage.
        if (status == kExitOk && !o.script.empty()) status = session.run(script.commands, o.script);
    } else {
        // The options' callback refuses --autoplay with --script unless --until is given, so at
        // most one of these two lines plays something. With neither, the run goes straight to the
        // --seconds wait.
        if (!o.script.empty()) status = session.run(script.commands, o.script);
        if (status == kExitOk && !o.autoplay.empty()) status = session.autoplay(autoplay::wholeGame(flavour));
    }
    // A usage failure, unlike a failed autoplay, leaves no dump or picture.
    if (status == kExitUsage) return status;
    // A failed autoplay still leaves its dump and picture behind: they show where it got stuck.
    if (status == kExitOk) session.wait(o.seconds);
    // Both files show the same moment, as no game time passes between them. A file that cannot be
    // written replaces an earlier autoplay failure with the usage status, and a failed dump also
    // skips the picture.
    std::string problem;
    if (!o.dump.empty() && !session.dump(o.dump, &problem)) {
        err << "icecream: " << problem << std::endl;
        return kExitUsage;
    }
    if (!o.screenshot.empty() && !session.screenshot(o.screenshot, &problem)) {
        err << "icecream: " << problem << std::endl;
        return kExitUsage;
    }
    return status;
}

} // namespace

// When neither folder exists the result is a path that isn't there; assetsFound reports it before
// anything is loaded.
std::string defaultAssetDir(const std::string& exeDir) {
    namespace fs = std::filesystem;
    const fs::path beside = fs::path(exeDir) / "assets";
    const fs::path installed = fs::path(exeDir) / ".." / "share" / "icecream" / "assets";
    // With an error code, a folder that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside.string();
    // Normalised for messages and later use: /opt/bin/../share/icecream/assets becomes
    // /opt/share/icecream/assets.
    if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
    return beside.string();
}

std::string defaultIconFile(const std::string& exeDir) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(exeDir) / ".." / "packaging" / "icon" / "icecream-256.png";
    const fs::path installed =
        fs::path(exeDir) / ".." / "share" / "icons" / "hicolor" / "256x256" / "apps" / "icecream.png";
    std::error_code ec;
    // The order decides: an installed icon wins over the one from the build tree.
    for (const fs::path& p : {installed, built})
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    return {};
}

// CLI11 carries this text in the exception it throws for --version, and parseOptions prints it
// from there.
std::string versionText() {
    return std::string("icecream (Ice Cream Maker) ") + ICECREAM_VERSION +
           "\nCopyright (C) 2026 Ice Cream Maker developers\n"
           "License: MIT (Expat) <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

namespace {

// The random-input run's options: main() hands a command line with --monkey to its own parser
// (desktop/monkey); here they are only listed in --help.
void describeMonkeyOptions(CLI::App& app, Options& o) {
    // Taken as plain text with no check here, since the monkey's own parser reads the same
    // arguments again.
    auto* seed = app.add_option("--monkey", o.monkeySeed,
                                "Headless: send random input from this seed and check the game after "
                                "every event (with --events N, default 1000)");
    app.add_option("--events", o.monkeyEvents, "Headless, with --monkey: how many random events to send")
        ->needs(seed);
}

// The design size as "WxH" (the default window and the size of every headless run, in pixels).
std::string designPixels() {
    return std::to_string(static_cast<int>(design::kSize.width)) + "x" +
           std::to_string(static_cast<int>(design::kSize.height));
}

// The program's options, bound to the fields of `o`.
void describeOptions(CLI::App& app, Options& o) {
    // CLI11 enforces the needs and excludes links while parsing, so the code after it can rely on
    // them: --dump, for one, never arrives without --headless. Only options that others refer to
    // are kept in a variable.
    app.add_option("--window", o.window, "Window size in pixels, WxH (default " + designPixels() + ")");
    auto* full = app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    auto* headless = app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_option("--assets", o.assets, "Asset folder (default: <exe dir>/assets)");
    app.add_option("--settings", o.settings, "Settings file (default: the user's data folder)");
    app.add_option("--script", o.script, "Headless: run the commands of this script file")->needs(headless);
    app.add_option("--dump", o.dump, "Headless: write the state dump (JSON) here at the end")
        ->needs(headless);
    // The range is checked on the text, before CLI11 converts it to a double.
    app.add_option("--seconds", o.seconds, "Headless: game seconds to run after the script (default 0)")
        ->check(finiteNumber(0.0, 86400.0, "seconds"))
        ->needs(headless);
    auto* play = app.add_option("--autoplay", o.autoplay, "Play the whole game by itself")
                     ->check(CLI::IsMember({"chocolate", "peach"}));
    app.add_option("--until", o.until,
                   "Headless autoplay: stop at stage=N of the making scene or at decoration; "
                   "a --script then runs from there")
        ->needs(play)
        ->needs(headless);
    app.add_option("--screenshot", o.screenshot, "Headless: save a PNG of the last frame here")
        ->needs(headless);
    app.add_option("--record", o.record,
                   "Window: write the session's input to this script file (replay it with --headless "
                   "--script FILE)")
        ->excludes(headless)
        ->excludes(play);
    app.add_flag("--verbose", o.verbose, "Also print the host's calls and the engine's log lines");
    describeMonkeyOptions(app, o);
    app.set_version_flag("--version", versionText());
    full->excludes(headless);
    // A script runs either instead of the autoplayer, or after it stopped at --until.
    app.callback([&o]() {
        if (!o.autoplay.empty() && !o.script.empty() && o.until.empty())
            throw CLI::ExcludesError("--autoplay", "--script (give --until to run the script from a stage)");
    });
}

// Parses the arguments into the app's options; the exit status when the run ends here (help, version, a
// bad option).
std::optional<int> parseOptions(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err) {
    // Drops the program's name; an empty argument list gives an empty range instead of stepping
    // past the end.
    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end()); // CLI11 takes the arguments back to front
    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // come before the general one, or both would end as usage errors.
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << std::endl;
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "icecream: " << e.what() << "\nRun with --help for the options." << std::endl;
        return kExitUsage;
    }
    return std::nullopt;
}

// The window's size and mode from the options; false (with a message) for a bad --window.
bool windowFromOptions(const Options& o, WindowOptions& wo, std::ostream& err) {
    wo.fullscreen = o.fullscreen;
    // Leaves the default width and height of the window options in place.
    if (o.window.empty()) return true;
    // Refused here and not through an excludes link, so that the message can name the fixed
    // headless size.
    if (o.headless) {
        err << "icecream: --window does not go with --headless (headless runs are " << designPixels() << ")"
            << std::endl;
        return false;
    }
    if (!parseWindowSize(o.window, wo.width, wo.height)) {
        err << "icecream: --window wants WxH with each side 64 to 16384 pixels, got '" << o.window << "'"
            << std::endl;
        return false;
    }
    return true;
}

// False (with where the game looked and how to mend it) when `assets` is no folder.
bool assetsFound(const Options& o, const std::string& assets, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::is_directory(assets, ec)) return true;
    // Not a usage mistake but a broken installation.
    if (o.assets.empty())
        err << "icecream: no asset folder at " << assets << " nor in ../share/icecream/assets beside the "
            << "program; build the game_assets target, install the game, or pass --assets DIR" << std::endl;
    else
        err << "icecream: no asset folder at " << assets << " (given with --assets)" << std::endl;
    return false;
}

} // namespace

// Each stage may end the run with its own status: parsing, the random-input run, the window size,
// the assets, then the display.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Ice Cream Maker: make ice cream in eighteen kitchen steps, then decorate it.", "icecream"};
    Options o;
    describeOptions(app, o);
    if (const std::optional<int> status = parseOptions(app, args, out, err)) return *status;
    // Gets the untouched arguments and leaves before the window and asset checks below, which
    // therefore don't apply to it.
    if (!o.monkeySeed.empty()) return monkey::runFromCommandLine(args, out, err).value_or(kExitUsage);
    engine::setLogQuiet(!o.verbose);

    WindowOptions wo;
    if (!windowFromOptions(o, wo, err)) return kExitUsage;
    wo.recordFile = o.record;
    wo.iconFile = defaultIconFile(exeDirectory());
    const std::string assets = o.assets.empty() ? defaultAssetDir(exeDirectory()) : o.assets;
    // Exits with status 1, keeping 2 for mistakes in the command line.
    if (!assetsFound(o, assets, err)) return kExitAutoplayFailed;

    // Comes before the display check, so headless runs work on machines without a display.
    if (o.headless) return runHeadless(o, assets, out, err);
    if (!displayAvailable()) {
        err << kNoDisplayMessage << std::endl;
        return kExitAutoplayFailed;
    }
    SessionOptions so;
    so.assetDir = assets;
    so.settingsFile = o.settings;
    so.hostLines = o.verbose;
    // Flavour 0 stands for no autoplayer here.
    return runWindowed(wo, so, o.autoplay.empty() ? 0 : autoplayFlavour(o), out, err);
}

} // namespace frontend
