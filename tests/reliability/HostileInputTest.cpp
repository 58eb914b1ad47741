// What a hostile or unlucky user can hand the game: pictures whose header claims gigabytes, endless or
// oversized settings files and scripts, FIFOs, devices and folders where files belong, bytes that are not
// UTF-8, a full disk, a link planted where a temporary file will be made, a folder that vanished, numbers
// that are not numbers, sounds that do not decode, and calls from many threads at once. One row per case;
// each row returns what went wrong, or nothing.
#include "CommandLine.h"
#include "Session.h"
#include "SoundBackend.h"
#include "Window.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "monkey/Monkey.h"
#include "render/SdlRenderer.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Longest a row may take: a row that blocks on a FIFO is ended by the alarm and fails.
constexpr unsigned kRowSeconds = 60;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Failures of one row, in words.
struct Checks {
    std::string failures;
    void that(bool ok, const std::string& what) {
        if (!ok) failures += "\n  " + what;
    }
};

// One command-line run of the game in this process.
struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome cli(std::vector<std::string> args) {
    args.insert(args.begin(), "icecream");
    std::ostringstream out, err;
    Outcome r;
    r.status = frontend::runCommandLine(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A headless run on the generated assets with a settings file in `dir`, plus `more`.
Outcome headless(const fs::path& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings",
                                     (dir / "s.json").string()};
    args.insert(args.end(), more.begin(), more.end());
    return cli(args);
}

std::string said(const Outcome& r) {
    return " (status " + std::to_string(r.status) + ", stderr: " + r.err.substr(0, 300) + ")";
}

// The first 24 bytes of a PNG claiming `w` x `h` pixels, then `tail`.
std::string pngHeader(std::uint32_t w, std::uint32_t h, const std::string& tail = "") {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xff);
    return s + tail;
}

// A folder of links to the generated assets, with `replaced` swapped for what `make` puts there.
fs::path assetsWith(const fs::path& dir, const std::string& replaced,
                    const std::function<void(const fs::path&)>& make) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(ICECREAM_TEST_ASSET_DIR))
        if (entry.path().filename() != replaced)
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    make(assets / replaced);
    return assets;
}

bool isFifo(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A device node that reads as empty and swallows writes (a private copy of /dev/null when we may make one,
// else a link to the real one).
fs::path nullDevice(const fs::path& dir) {
    const fs::path node = dir / "null-device";
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) fs::create_symlink("/dev/null", node);
    return node;
}

// ---- bounded memory
// ----------------------------------------------------------------------------------------

std::string pictureHeaderOver4096IsRefused(const fs::path& dir) {
    put(dir / "huge.png", pngHeader(16384, 16384, "\0\0\0\0"));
    engine::Engine eng({dir.string(), (dir / "s.json").string()});
    auto tex = eng.textures().load("huge.png");
    Checks c;
    c.that(tex->isPlaceholder(), "a 16384x16384 header was accepted");
    c.that(tex->width() <= 64 && tex->height() <= 64,
           "texture of " + std::to_string(tex->width()) + "x" + std::to_string(tex->height()));
    c.that(eng.textures().missingFiles() == std::vector<std::string>{"huge.png"}, "not listed as missing");
    return c.failures;
}

std::string brokenPictureShowsASmallPlaceholder(const fs::path& dir) {
    put(dir / "torn.png", pngHeader(4000, 3000, std::string(200, '\x55')));
    engine::Engine eng({dir.string(), (dir / "s.json").string()});
    auto tex = eng.textures().load("torn.png");
    const engine::PixelRows px = tex->pixels();
    Checks c;
    c.that(tex->isPlaceholder(), "broken pixels were not noticed");
    c.that(px.data && px.width <= 64 && px.height <= 64,
           "placeholder of " + std::to_string(px.width) + "x" + std::to_string(px.height));
    c.that(tex->width() == 4000 && tex->height() == 3000, "the sprite lost the header's size");
    return c.failures;
}

std::string logAndHostRecordKeepAWindowAndCountAll(const fs::path& dir) {
    std::ostringstream out, err;
    frontend::SessionOptions so;
    so.assetDir = ICECREAM_TEST_ASSET_DIR;
    so.settingsFile = (dir / "s.json").string();
    frontend::Session session(so, out, err);
    const std::uint64_t linesBefore = engine::logLineCount(), callsBefore = bridge::hostCallCount();
    constexpr int kMany = 3 * static_cast<int>(engine::kLogWindow);
    for (int i = 0; i < kMany; ++i) {
        engine::log("flood", "line " + std::to_string(i) + std::string(5000, 'x'));
        bridge::callHost("AndroidJNI", "flood");
    }
    Checks c;
    const auto lines = engine::logLines();
    c.that(lines.size() == engine::kLogWindow, "log keeps " + std::to_string(lines.size()) + " lines");
    c.that(engine::logLineCount() == linesBefore + kMany,
           "log count " + std::to_string(engine::logLineCount()));
    c.that(!lines.empty() && lines.back().message.size() <= engine::kLogMessageBytes + 40,
           "a 5000-byte message was kept whole");
    c.that(bridge::hostCalls().size() == bridge::kHostCallWindow,
           "host record keeps " + std::to_string(bridge::hostCalls().size()) + " calls");
    c.that(bridge::hostCallCount() == callsBefore + kMany,
           "host count " + std::to_string(bridge::hostCallCount()));
    std::string problem;
    c.that(session.dump((dir / "d.json").string(), &problem), "dump failed: " + problem);
    const json doc = json::parse(slurp(dir / "d.json"), nullptr, false);
    c.that(doc.value("/log/count"_json_pointer, 0ull) == engine::logLineCount(),
           "the dump's log count is wrong");
    c.that(doc.contains("/log/lines"_json_pointer) && doc["log"]["lines"].size() == engine::kLogWindow,
           "the dump does not list the log's window");
    const std::uint64_t total = bridge::hostCallCount();
    c.that(doc.value("/host/count"_json_pointer, 0ull) == total, "the dump's host count is wrong");
    c.that(doc["host"].contains(std::to_string(total - 1)) && !doc["host"].contains("0"),
           "the dump's host calls are not the latest, under their number in the run");
    return c.failures;
}

std::string settingsOverOneMegabyteAreLeftAlone(const fs::path& dir) {
    const fs::path file = dir / "s.json";
    const std::string big = "{\"Scale_Ratio\": 0.5, \"padding\": \"" + std::string(2 << 20, 'p') + "\"}";
    put(file, big);
    engine::clearLog();
    const Outcome r = headless(dir, {"--seconds", "2"});
    Checks c;
    c.that(r.status == 0, "the run failed" + said(r));
    c.that(slurp(file) == big, "the 2 MB settings file was rewritten");
    int lines = 0;
    for (const auto& l : engine::logLines())
        lines += l.tag == "settings";
    c.that(lines >= 1 && lines <= 2, std::to_string(lines) + " settings log lines (one refusal, one note)");
    return c.failures;
}

std::string settingsThatCannotBeSavedAreLoggedOnce(const fs::path& dir) {
    put(dir / "file", "a file where the settings folder should be");
    engine::clearLog();
    const Outcome r = cli({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings",
                           (dir / "file" / "s.json").string()});
    Checks c;
    c.that(r.status == 0, "the run failed" + said(r));
    int lines = 0;
    for (const auto& l : engine::logLines())
        lines += l.tag == "settings";
    // The launch alone flushes three times, and the way out once more.
    c.that(lines == 1, std::to_string(lines) + " settings log lines for one cause");
    return c.failures;
}

std::string scriptFromDevZeroIsRefused(const fs::path& dir) {
    const Outcome r = headless(dir, {"--script", "/dev/zero"});
    Checks c;
    c.that(r.status == 2 && r.err.find("not a file") != std::string::npos,
           "/dev/zero ran as a script" + said(r));
    return c.failures;
}

std::string scriptLineOver4096BytesIsRefused(const fs::path& dir) {
    put(dir / "long.txt", "wait 0.1\ndump " + std::string(100000, 'a') + "\n");
    const Outcome r = headless(dir, {"--script", (dir / "long.txt").string()});
    Checks c;
    c.that(r.status == 2 && r.err.find(":2: the line is longer than 4096 bytes") != std::string::npos,
           "a 100 kB line was not refused by its number" + said(r));
    return c.failures;
}

std::string scriptOver4MegabytesIsRefused(const fs::path& dir) {
    std::string text;
    while (text.size() <= (4u << 20))
        text += "wait 0\n";
    put(dir / "big.txt", text);
    const Outcome r = headless(dir, {"--script", (dir / "big.txt").string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("larger than 4 MB") != std::string::npos,
           "a 4 MB script was not refused" + said(r));
    return c.failures;
}

// ---- bytes that are not UTF-8, folders that vanished --------------------------------------------------

std::string dumpReplacesBytesThatAreNotUtf8(const fs::path& dir) {
    std::ostringstream out, err;
    frontend::SessionOptions so;
    so.assetDir = ICECREAM_TEST_ASSET_DIR;
    so.settingsFile = (dir / "r\xe9glages.json").string(); // a Latin-1 file name
    frontend::Session session(so, out, err);
    bridge::getMorePath("\xed\xa0\xbd\xed\xb8\x80 more"); // an emoji in Java's modified UTF-8
    engine::log("test", "half a character: \xc3");
    Checks c;
    std::string problem, text;
    try {
        text = session.engine().dumpState();
    } catch (const std::exception& e) {
        return "\n  the dump threw: " + std::string(e.what());
    }
    const json doc = json::parse(text, nullptr, false);
    c.that(!doc.is_discarded(), "the dump is not JSON");
    c.that(doc.value("/settings/file"_json_pointer, std::string()).find("\xef\xbf\xbd") != std::string::npos,
           "the Latin-1 file name was not written with a replacement character");
    c.that(session.dump((dir / "d.json").string(), &problem), "the dump file was not written: " + problem);
    return c.failures;
}

std::string screenshotWithTheCurrentFolderDeleted(const fs::path& dir) {
    const fs::path gone = dir / "gone";
    fs::create_directories(gone);
    const fs::path back = fs::current_path();
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const std::string saved = pictures ? pictures : "";
    ::unsetenv("XDG_PICTURES_DIR");
    // Without a home the pictures folder falls back to the current one, which is gone.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::unsetenv("HOME");
    Checks c;
    if (::chdir(gone.c_str()) != 0) return "\n  cannot enter the folder";
    fs::remove(gone);
    std::string path, problem;
    try {
        path = frontend::Window::screenshotPath();
    } catch (const std::exception& e) {
        c.that(false, std::string("F12 threw: ") + e.what());
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    c.that(!render::savePNG(s, path.empty() ? "shot.png" : path, &problem), "a screenshot was saved nowhere");
    c.that(!problem.empty(), "no reason given");
    SDL_FreeSurface(s);
    if (::chdir(back.c_str()) != 0) c.that(false, "cannot go back");
    if (!saved.empty()) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
    return c.failures;
}

std::string screenshotIntoASymlinkLoop(const fs::path& dir) {
    fs::create_symlink(dir / "loop", dir / "loop");
    ::setenv("XDG_PICTURES_DIR", (dir / "loop").c_str(), 1);
    Checks c;
    std::string path, problem;
    try {
        path = frontend::Window::screenshotPath();
    } catch (const std::exception& e) {
        c.that(false, std::string("F12 threw: ") + e.what());
    }
    ::unsetenv("XDG_PICTURES_DIR");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    c.that(!render::savePNG(s, (dir / "loop" / "shot.png").string(), &problem), "saved into a link loop");
    SDL_FreeSurface(s);
    c.that(fs::is_symlink(dir / "loop"), "the link was replaced");
    return c.failures;
}

// ---- files that must not be damaged --------------------------------------------------------------------

std::string settingsPathIsAFifo(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const Outcome r = cli({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings", fifo.string()});
    Checks c;
    c.that(r.status == 0, "the run failed" + said(r));
    c.that(isFifo(fifo), "the FIFO was replaced by a file");
    return c.failures;
}

std::string settingsPathIsADevice(const fs::path& dir) {
    const fs::path device = nullDevice(dir);
    struct stat before {};
    ::stat(device.c_str(), &before);
    const Outcome r = cli({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings", device.string()});
    struct stat after {};
    Checks c;
    c.that(r.status == 0, "the run failed" + said(r));
    c.that(::stat(device.c_str(), &after) == 0 && S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev,
           "the device node was replaced by a file");
    return c.failures;
}

std::string linkPlantedAtTheTemporaryName(const fs::path& dir) {
    put(dir / "victim", "mine");
    const fs::path file = dir / "s.json";
    // Where a flush of this process used to write before renaming.
    fs::create_symlink(dir / "victim", dir / ("s.json.tmp-" + std::to_string(::getpid())));
    engine::Settings s(file.string());
    s.set("counter", 7);
    Checks c;
    c.that(s.flush(), "the flush failed");
    c.that(slurp(dir / "victim") == "mine", "the planted link's target was overwritten");
    c.that(json::parse(slurp(file), nullptr, false).value("counter", 0) == 7,
           "the settings were not written");
    return c.failures;
}

std::string screenshotToDevFullFails(const fs::path& dir) {
    const Outcome r = headless(dir, {"--screenshot", "/dev/full"});
    Checks c;
    c.that(r.status == 2 && r.err.find("/dev/full") != std::string::npos,
           "a screenshot to /dev/full" + said(r));
    return c.failures;
}

std::string fullDiskKeepsThePreviousDump(const fs::path& dir) {
    const fs::path dump = dir / "d.json";
    put(dump, "{\"previous\": true}\n");
    // A disk with room for half a kilobyte more: the dump's write fails part way.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 512;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Outcome r = headless(dir, {"--dump", dump.string()});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    Checks c;
    c.that(r.status == 2 && r.err.find("cannot write the dump") != std::string::npos,
           "a torn dump" + said(r));
    c.that(slurp(dump) == "{\"previous\": true}\n",
           "the previous dump was damaged: " + slurp(dump).substr(0, 80));
    for (const auto& entry : fs::directory_iterator(dir))
        c.that(entry.path().filename().string().find(".tmp-") == std::string::npos,
               "temporary file left: " + entry.path().filename().string());
    return c.failures;
}

std::string dumpToAFifoIsRefused(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const Outcome r = headless(dir, {"--dump", fifo.string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("FIFO") != std::string::npos, "a dump into a FIFO" + said(r));
    c.that(isFifo(fifo), "the FIFO was replaced");
    return c.failures;
}

std::string staleTemporariesOfDeadProcessesAreRemoved(const fs::path& dir) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0); // its id now belongs to no process
    const std::string dead = "s.json.tmp-" + std::to_string(child) + "-00000000deadbeef";
    const std::string alive = "s.json.tmp-1-00000000cafef00d"; // init never ends
    put(dir / dead, "{\"torn");
    put(dir / alive, "{\"being written");
    engine::Settings s((dir / "s.json").string());
    Checks c;
    c.that(!fs::exists(dir / dead), "the dead process's temporary file is still there");
    c.that(fs::exists(dir / alive), "a running process's temporary file was removed");
    return c.failures;
}

// A name "<file>.tmp-<pid>-..." whose process has ended: what a writer killed before its rename leaves.
std::string deadTemporary(const std::string& file) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return file + ".tmp-" + std::to_string(child) + "-00000000deadbeef";
}

std::string staleTemporariesBesideALinkedSettingsFile(const fs::path& dir) {
    // The settings path is a link into another folder: the temporary files lie beside the real file.
    fs::create_directories(dir / "real");
    put(dir / "real" / "s.json", "{\"Scale_Ratio\": 1.0}");
    fs::create_symlink(dir / "real" / "s.json", dir / "link.json");
    const std::string dead = deadTemporary("s.json");
    put(dir / "real" / dead, "{\"torn");
    engine::Settings s((dir / "link.json").string());
    Checks c;
    c.that(!fs::exists(dir / "real" / dead),
           "the dead process's temporary file beside the real file is still there");
    c.that(s.get<float>("Scale_Ratio") == 1.0f, "the linked file was not read");
    return c.failures;
}

std::string staleDumpTemporaryIsRemovedByTheNextDump(const fs::path& dir) {
    const std::string dead = deadTemporary("d.json");
    put(dir / dead, "{\"torn");
    const Outcome r = headless(dir, {"--dump", (dir / "d.json").string()});
    Checks c;
    c.that(r.status == 0, "the dump failed" + said(r));
    c.that(!fs::exists(dir / dead), "the dead process's temporary dump is still there");
    c.that(!json::parse(slurp(dir / "d.json"), nullptr, false).is_discarded(), "the dump is not JSON");
    return c.failures;
}

std::string dumpToAFolderIsRefused(const fs::path& dir) {
    fs::create_directories(dir / "out");
    put(dir / "out" / "note.txt", "mine");
    const Outcome r = headless(dir, {"--dump", (dir / "out").string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("folder") != std::string::npos, "a dump over a folder" + said(r));
    c.that(slurp(dir / "out" / "note.txt") == "mine", "the folder was touched");
    return c.failures;
}

std::string screenshotToAFifoIsRefused(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const Outcome r = headless(dir, {"--screenshot", fifo.string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("FIFO") != std::string::npos, "a screenshot into a FIFO" + said(r));
    c.that(isFifo(fifo), "the FIFO was replaced");
    return c.failures;
}

std::string unreadableSettingsAreNeverOverwritten(const fs::path& dir) {
    const fs::path file = dir / "s.json";
    const std::string stored = "{\"playerKey\": \"kept\"}";
    put(file, stored);
    ::chmod(file.c_str(), 0);
    ::chmod(dir.c_str(), 0777);
    // Root reads anything: read as somebody else, as a player whose file was left with the wrong owner.
    const bool root = ::geteuid() == 0;
    if (root && ::seteuid(65534) != 0) return "\n  cannot drop privileges";
    bool flushed = true;
    std::string reason;
    {
        engine::Settings s(file.string());
        s.set("Scale_Ratio", 1.0f);
        flushed = s.flush();
        reason = s.keptFileReason();
    }
    if (root && ::seteuid(0) != 0) std::abort();
    ::chmod(file.c_str(), 0600);
    Checks c;
    c.that(!flushed, "the flush went over a file it could not read");
    c.that(!reason.empty(), "no reason kept");
    c.that(slurp(file) == stored, "the stored values were overwritten: " + slurp(file));
    return c.failures;
}

// ---- hangs and wrong answers ----------------------------------------------------------------------------

std::string pictureThatIsAFifoDoesNotBlock(const fs::path& dir) {
    const fs::path assets =
        assetsWith(dir, "Splash.png", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); });
    const Outcome r = cli({"--headless", "--assets", assets.string(), "--settings", (dir / "s.json").string(),
                           "--seconds", "0.5", "--dump", (dir / "d.json").string()});
    Checks c;
    c.that(r.status == 0, "the run failed" + said(r));
    const json doc = json::parse(slurp(dir / "d.json"), nullptr, false);
    c.that(doc.value("/textures/missing"_json_pointer, json::array()) == json::array({"Splash.png"}),
           "the FIFO was not reported as a missing picture");
    return c.failures;
}

// Opening a device can do something by itself (a watchdog arms, a tape rewinds): what is not a regular file
// is refused on its type alone, never opened. inotify sees every open of the node.
std::string nodeThatIsNotAFileIsNeverOpened(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher < 0 || ::inotify_add_watch(watcher, fifo.c_str(), IN_OPEN) < 0) return "\n  no inotify";
    const engine::FileRead read = engine::readRegularFile(fifo.string(), 1024);
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watcher, events, sizeof events);
    ::close(watcher);
    Checks c;
    c.that(read.status == engine::ReadStatus::NotRegular, "a FIFO was not refused: " + read.reason);
    c.that(got <= 0, "the FIFO was opened to find out what it is");
    return c.failures;
}

std::string scriptThatIsAFolderIsRefused(const fs::path& dir) {
    const Outcome r = headless(dir, {"--script", dir.string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("folder") != std::string::npos, "a folder ran as a script" + said(r));
    return c.failures;
}

std::string scriptThatIsAFifoIsRefused(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const Outcome r = headless(dir, {"--script", fifo.string()});
    Checks c;
    c.that(r.status == 2 && r.err.find("FIFO") != std::string::npos, "a FIFO as a script" + said(r));
    return c.failures;
}

// `--seconds` with `value` is refused with a message of at most 200 characters.
std::string secondsRefused(const fs::path& dir, const std::string& value) {
    const Outcome r = headless(dir, {"--seconds", value});
    Checks c;
    c.that(r.status == 2, "--seconds " + value + " was accepted" + said(r));
    c.that(r.err.size() < 200,
           "a message of " + std::to_string(r.err.size()) + " characters: " + r.err.substr(0, 120));
    return c.failures;
}

// The monkey's command line with `args` is refused quickly.
std::string monkeyRefused(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"icecream", "--headless", "--assets", ICECREAM_TEST_ASSET_DIR};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    const auto status = monkey::runFromCommandLine(all, out, err);
    Checks c;
    c.that(status && *status == 2, "accepted; said: " + out.str().substr(0, 120));
    c.that(err.str().size() < 200, "a message of " + std::to_string(err.str().size()) + " characters");
    return c.failures;
}

std::string monkeyWithAFifoAsTheSettingsDoesNotHang(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    std::ostringstream out, err;
    const auto status =
        monkey::runFromCommandLine({"icecream", "--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--monkey",
                                    "1", "--events", "3", "--settings", fifo.string()},
                                   out, err);
    Checks c;
    c.that(status && *status != 0 && err.str().find("it is a FIFO") != std::string::npos,
           "the monkey did not name the FIFO; said: " + err.str().substr(0, 200));
    c.that(isFifo(fifo), "the FIFO was replaced");
    return c.failures;
}

std::string garbageSoundIsTriedAndLoggedOnce(const fs::path& dir) {
    put(dir / "garbage.mp3", std::string(4096, '\x42'));
    put(dir / "garbage-music.mp3", std::string(4096, '\x42'));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = engine::makeSdlSoundBackend();
    if (!backend) return "\n  the dummy audio driver did not open";
    engine::clearLog();
    Checks c;
    {
        engine::Sound sound(dir.string(), std::move(backend));
        for (int i = 0; i < 5; ++i)
            c.that(sound.playEffect("garbage.mp3") == 0, "a garbage sound was played");
        for (int i = 0; i < 5; ++i)
            sound.playMusic("garbage-music.mp3", true);
        c.that(sound.missingFiles() == std::vector<std::string>{"garbage.mp3", "garbage-music.mp3"},
               "not remembered as missing");
    }
    int effectLines = 0, musicLines = 0;
    for (const auto& l : engine::logLines()) {
        effectLines += l.message.find("'garbage.mp3'") != std::string::npos;
        musicLines += l.message.find("'garbage-music.mp3'") != std::string::npos;
    }
    c.that(effectLines == 1, std::to_string(effectLines) + " log lines for five plays of an effect");
    c.that(musicLines == 1, std::to_string(musicLines) + " log lines for five plays of music");
    return c.failures;
}

std::string soundThatIsAFifoDoesNotBlock(const fs::path& dir) {
    ::mkfifo((dir / "fifo.wav").c_str(), 0600);
    ::mkfifo((dir / "fifo.mp3").c_str(), 0600);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = engine::makeSdlSoundBackend();
    if (!backend) return "\n  the dummy audio driver did not open";
    Checks c;
    engine::Sound sound(dir.string(), std::move(backend));
    c.that(sound.playEffect("fifo.wav") == 0, "a FIFO was played as an effect");
    sound.playMusic("fifo.mp3", true);
    c.that(sound.missingFiles() == std::vector<std::string>{"fifo.wav", "fifo.mp3"}, "not listed as missing");
    return c.failures;
}

std::string homeUnsetKeepsSettingsOutOfTheCurrentFolder(const fs::path&) {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = home ? home : "", savedConfig = config ? config : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    const std::string path = engine::Settings::defaultPath("icecream");
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    if (config) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    Checks c;
    c.that(path.empty() || path.front() == '/', "settings would go to " + path);
    return c.failures;
}

std::string nulByteInADumpNameIsRefused(const fs::path& dir) {
    put(dir / "nul.txt", "dump " + (dir / "a").string() + std::string(1, '\0') + "b.json\n");
    const Outcome r = headless(dir, {"--script", (dir / "nul.txt").string()});
    Checks c;
    c.that(r.status == 2 && r.err.find(":1: the line holds a NUL byte") != std::string::npos,
           "a NUL byte in a file name" + said(r));
    c.that(!fs::exists(dir / "a"), "the name was cut at the NUL byte and written");
    std::string problem;
    c.that(!engine::writeFileAtomically((dir / "x").string() + std::string(1, '\0') + "y", "z", &problem),
           "the writer cut a name at a NUL byte");
    return c.failures;
}

// ---- threads and sound ids -----------------------------------------------------------------------------

std::string logAndHostRecordFromManyThreads(const fs::path&) {
    constexpr int kThreads = 4, kEach = 5000;
    engine::setLogQuiet(true);
    engine::clearLog();
    bridge::clearHostCalls();
    bridge::setHost(nullptr);
    std::atomic<bool> done{false};
    std::atomic<std::size_t> largest{0};
    std::thread reader([&] {
        while (!done.load()) {
            largest = std::max({largest.load(), engine::logLines().size(), bridge::hostCalls().size()});
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                engine::log("thread" + std::to_string(t), std::to_string(i));
                bridge::callHost("AndroidJNI", "InternetTrueCallback");
            }
        });
    for (auto& w : writers)
        w.join();
    done = true;
    reader.join();
    Checks c;
    c.that(engine::logLineCount() == std::uint64_t(kThreads) * kEach,
           "log count " + std::to_string(engine::logLineCount()));
    c.that(bridge::hostCallCount() == std::uint64_t(kThreads) * kEach,
           "host count " + std::to_string(bridge::hostCallCount()));
    c.that(largest.load() <= std::max(engine::kLogWindow, bridge::kHostCallWindow),
           "a window grew past its size");
    return c.failures;
}

// Host threads that all send their promotion set-up at once while the game reads it for a dump: no torn
// list, and every list is the whole of what one call sent.
std::string hostCallbacksFromManyThreads(const fs::path&) {
    constexpr int kThreads = 4, kEach = 2000;
    engine::setLogQuiet(true);
    bridge::setHost(nullptr);
    bridge::resetHostGlobals();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            engine::Inspector in;
            bridge::inspectHostGlobals(in);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            const std::string mine = "thread " + std::to_string(t) + std::string(40, 'x');
            for (int i = 0; i < kEach; ++i) {
                bridge::getMorePath(mine);
                bridge::getMoreAppImgPath({mine, mine, mine}, {mine, mine});
                bridge::getMoreAppExtras({t, t, t, t});
                bridge::ScaleMyView(std::to_string(t));
            }
        });
    for (auto& w : writers)
        w.join();
    done = true;
    reader.join();
    Checks c;
    const bool whole = MoreAppImgPath.size() == 3 && MoreAppImgUrl.size() == 2 &&
                       std::count(MoreAppImgPath.begin(), MoreAppImgPath.end(), MoreAppImgPath[0]) == 3 &&
                       std::count(MoreAppImgUrl.begin(), MoreAppImgUrl.end(), MoreAppImgUrl[0]) == 2;
    c.that(whole, "a list holds pieces of more than one call");
    c.that(MoreAppExtras.size() == 4 && MoreInterstitialDisplayRate == MoreAppExtras[0],
           "the rates are not those of the last extras");
    bridge::resetHostGlobals();
    return c.failures;
}

// A backend with one channel, which every new effect takes over; it records what it was told to stop.
class OneChannel : public engine::SoundBackend {
public:
    explicit OneChannel(std::vector<int>* stops) : stops_(stops) {}
    double loadEffect(const std::string&) override { return 1.0; }
    void unloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float) override { return 0; }
    void stopChannel(int channel) override { stops_->push_back(channel); }
    void pauseChannel(int) override {}
    void resumeChannel(int) override {}
    void setChannelVolume(int, float) override {}
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    std::string name() const override { return "one channel"; }

private:
    std::vector<int>* stops_;
};

std::string stoppingAnOldSoundSparesTheNewOne(const fs::path& dir) {
    put(dir / "a.wav", "a");
    put(dir / "b.wav", "b");
    std::vector<int> stops;
    engine::Sound sound(dir.string(), std::make_unique<OneChannel>(&stops));
    const unsigned first = sound.playEffect("a.wav");
    const unsigned second = sound.playEffect("b.wav"); // the mixer gave "a.wav"'s channel to this one
    sound.stopEffect(first);
    Checks c;
    c.that(first != second && first != 0 && second != 0,
           "ids " + std::to_string(first) + ", " + std::to_string(second));
    c.that(stops.empty(), "stopping the old effect stopped the channel the new one plays on");
    sound.stopEffect(second);
    c.that(stops == std::vector<int>{0}, "stopping the new effect did not stop its channel");
    return c.failures;
}

struct Hostile {
    const char* name;
    std::function<std::string(const fs::path& dir)> run;
};

const Hostile kHostile[] = {
    {"PictureHeaderOver4096IsRefused", pictureHeaderOver4096IsRefused},
    {"BrokenPictureShowsASmallPlaceholder", brokenPictureShowsASmallPlaceholder},
    {"LogAndHostRecordKeepAWindowAndCountAll", logAndHostRecordKeepAWindowAndCountAll},
    {"SettingsOverOneMegabyteAreLeftAlone", settingsOverOneMegabyteAreLeftAlone},
    {"SettingsThatCannotBeSavedAreLoggedOnce", settingsThatCannotBeSavedAreLoggedOnce},
    {"ScriptFromDevZeroIsRefused", scriptFromDevZeroIsRefused},
    {"ScriptLineOver4096BytesIsRefused", scriptLineOver4096BytesIsRefused},
    {"ScriptOver4MegabytesIsRefused", scriptOver4MegabytesIsRefused},
    {"DumpReplacesBytesThatAreNotUtf8", dumpReplacesBytesThatAreNotUtf8},
    {"ScreenshotWithTheCurrentFolderDeleted", screenshotWithTheCurrentFolderDeleted},
    {"ScreenshotIntoASymlinkLoop", screenshotIntoASymlinkLoop},
    {"SettingsPathIsAFifo", settingsPathIsAFifo},
    {"SettingsPathIsADevice", settingsPathIsADevice},
    {"LinkPlantedAtTheTemporaryName", linkPlantedAtTheTemporaryName},
    {"ScreenshotToDevFullFails", screenshotToDevFullFails},
    {"FullDiskKeepsThePreviousDump", fullDiskKeepsThePreviousDump},
    {"DumpToAFifoIsRefused", dumpToAFifoIsRefused},
    {"StaleTemporariesOfDeadProcessesAreRemoved", staleTemporariesOfDeadProcessesAreRemoved},
    {"StaleTemporariesBesideALinkedSettingsFile", staleTemporariesBesideALinkedSettingsFile},
    {"StaleDumpTemporaryIsRemovedByTheNextDump", staleDumpTemporaryIsRemovedByTheNextDump},
    {"DumpToAFolderIsRefused", dumpToAFolderIsRefused},
    {"ScreenshotToAFifoIsRefused", screenshotToAFifoIsRefused},
    {"UnreadableSettingsAreNeverOverwritten", unreadableSettingsAreNeverOverwritten},
    {"PictureThatIsAFifoDoesNotBlock", pictureThatIsAFifoDoesNotBlock},
    {"NodeThatIsNotAFileIsNeverOpened", nodeThatIsNotAFileIsNeverOpened},
    {"ScriptThatIsAFolderIsRefused", scriptThatIsAFolderIsRefused},
    {"ScriptThatIsAFifoIsRefused", scriptThatIsAFifoIsRefused},
    {"SecondsNaNIsRefused", [](const fs::path& d) { return secondsRefused(d, "nan"); }},
    {"SecondsBeyondADoubleHasAShortMessage", [](const fs::path& d) { return secondsRefused(d, "1e400"); }},
    {"MonkeySeedBelowZeroIsRefused",
     [](const fs::path&) {
         return monkeyRefused({"--monkey", "-1"});
     }},
    {"MonkeyEventsBeyondRangeAreRefused",
     [](const fs::path&) {
         return monkeyRefused({"--monkey", "1", "--events", "99999999999999999999999"});
     }},
    {"MonkeyWithAFifoAsTheSettingsDoesNotHang", monkeyWithAFifoAsTheSettingsDoesNotHang},
    {"GarbageSoundIsTriedAndLoggedOnce", garbageSoundIsTriedAndLoggedOnce},
    {"SoundThatIsAFifoDoesNotBlock", soundThatIsAFifoDoesNotBlock},
    {"HomeUnsetKeepsSettingsOutOfTheCurrentFolder", homeUnsetKeepsSettingsOutOfTheCurrentFolder},
    {"NulByteInADumpNameIsRefused", nulByteInADumpNameIsRefused},
    {"LogAndHostRecordFromManyThreads", logAndHostRecordFromManyThreads},
    {"HostCallbacksFromManyThreads", hostCallbacksFromManyThreads},
    {"StoppingAnOldSoundSparesTheNewOne", stoppingAnOldSoundSparesTheNewOne},
};

void PrintTo(const Hostile& row, std::ostream* os) {
    *os << row.name;
}

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, IsRefusedOrSurvivedWithoutDamage) {
    const Hostile& row = GetParam();
    engine::setLogQuiet(true);
    const fs::path dir = fs::temp_directory_path() / "icecream-tests" /
                         ("hostile-" + std::string(row.name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::alarm(kRowSeconds);
    const std::string failures = row.run(dir);
    ::alarm(0);
    EXPECT_EQ(failures, "") << row.name;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
