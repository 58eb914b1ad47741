// What a hostile or unlucky user can hand the game: pictures whose header claims gigabytes, endless or
// oversized settings files and scripts, FIFOs, devices and folders where files belong, bytes that are not
// UTF-8, a full disk, a link planted where a temporary file will be made, a folder that vanished, numbers
// that are not numbers, sounds that do not decode, and calls from many threads at once. One row per case;
// each row returns what went wrong, or nothing.
#include "CommandLine.h"
#include "Recorder.h"
#include "Script.h"
#include "Session.h"
#include "SoundBackend.h"
#include "Surface.h"
#include "Window.h"
#include "autoplay/Autoplay.h"
#include "bridge/CallbackQueue.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "bridge/HostText.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "monkey/Monkey.h"
#include "render/SdlRenderer.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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

// The whole content comes back in one string, read in binary so that it can be compared byte for
// byte. A file that is absent or cannot be opened gives an empty string and throws nothing, so the
// caller's comparison with the expected bytes fails in its place.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary object: it is flushed and closed at the end of this statement, so the
// bytes are in place before the caller's next line. An existing file is cut to nothing first. The
// parent folder must exist, and a failed open is not reported here.
void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Failures of one row, in words.
struct Checks {
    // Each entry starts with a line break and two spaces, so entries line up under the test's
    // message. Empty means that the row passed. Rows that give up early return a string built the
    // same way, because the test looks at nothing but whether the result is empty.
    std::string failures;
    // A failed check does not end the row: the ones after it still run and add their own text, so
    // a check that depends on an earlier one must guard itself, as those on `lines.back()` do. The
    // text in `what` is built by the caller even when the check passes.
    void that(bool ok, const std::string& what) {
        if (!ok) failures += "\n  " + what;
    }
};

// One command-line run of the game in this process.
struct Outcome {
    // The value before a run has ended. It is none of the statuses the rows compare with: 0 for a
    // run that went through, 2 for a refusal.
    int status = -1;
    std::string out, err;
};

// `args` comes without the program's name, which is put in front here as argument zero. The game
// runs inside the test process, so its log, the environment variables and the current folder are
// shared with the row: that is why rows can read `engine::logLines()` after the run.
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
    // The settings path lies in the row's own folder, so rows do not read each other's settings. A
    // row that needs another settings path or other assets calls cli() directly instead of giving
    // the same option a second time.
    std::vector<std::string> args = {"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings",
                                     (dir / "s.json").string()};
    args.insert(args.end(), more.begin(), more.end());
    return cli(args);
}

// Appended to a failure so that the status and the start of the error text show up in the test's
// report. Standard error is cut to 300 bytes, because some rows provoke long messages.
std::string said(const Outcome& r) {
    return " (status " + std::to_string(r.status) + ", stderr: " + r.err.substr(0, 300) + ")";
}

// The first 24 bytes of a PNG claiming `w` x `h` pixels, then `tail`.
std::string pngHeader(std::uint32_t w, std::uint32_t h, const std::string& tail = "") {
    // The signature is 8 bytes, the chunk length and type another 8, the two sizes 4 each: 24 in
    // all. Nothing after the sizes is written unless the caller passes it as `tail`, so such a
    // picture can be measured but has no valid pixel data.
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length 8 is given explicitly because the literal starts with NUL bytes: built from the
    // pointer alone, the string would end at the first of them and be empty. The four bytes before
    // the type spell 13, the length of the header chunk's data.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first, hence the shifts 24, 16, 8, 0. A width of
    // 16384 is 0x4000 and comes out as the bytes 00 00 40 00.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xff);
    return s + tail;
}

// A folder of links to the generated assets, with `replaced` swapped for what `make` puts there.
fs::path assetsWith(const fs::path& dir, const std::string& replaced,
                    const std::function<void(const fs::path&)>& make) {
    // Links spare copying the whole asset folder for each row. A link's target is resolved from
    // the folder the link lies in, so the asset directory has to be an absolute path for the links
    // to lead anywhere.
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(ICECREAM_TEST_ASSET_DIR))
        if (entry.path().filename() != replaced)
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    // Called after the loop, with a path at which nothing exists yet: the loop skipped that name.
    // Had it been linked as well, a call such as mkfifo would fail because the name is taken, and
    // the row would run on the ordinary picture.
    make(assets / replaced);
    return assets;
}

// lstat looks at the name itself and does not follow links, so a link that leads to a FIFO counts
// as false, and so does a name that is gone. Nothing is opened, which matters because opening a
// FIFO can block.
bool isFifo(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A device node that reads as empty and swallows writes (a private copy of /dev/null when we may make one,
// else a link to the real one).
fs::path nullDevice(const fs::path& dir) {
    // Creating a device node needs a privilege that an ordinary user lacks, so a failed mknod is
    // expected and the link takes its place. Major 1, minor 3 is the null device on Linux. The
    // caller examines the path with stat, which follows links, so both forms look alike to it.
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
    // The checks come straight after load(), with no call to pixels(), so the refusal has to rest
    // on the header. At four bytes a pixel, 16384 x 16384 would take 1 GiB.
    c.that(tex->isPlaceholder(), "a 16384x16384 header was accepted");
    c.that(tex->width() <= 64 && tex->height() <= 64,
           "texture of " + std::to_string(tex->width()) + "x" + std::to_string(tex->height()));
    c.that(eng.textures().missingFiles() == std::vector<std::string>{"huge.png"}, "not listed as missing");
    return c.failures;
}

// A folder holding the generated picture `file` at both densities, the one named `cut` cut short.
fs::path bothDensities(const fs::path& dir, const std::string& file, const std::string& cut) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    for (const std::string& name : {file, engine::densityFileName(file, engine::kDensity2x)}) {
        // The first quarter keeps the PNG's header and loses most of the pixel data, so the size
        // can be read but the decoding fails. `cut` has to equal one of the two names exactly:
        // with any other text both files are copied whole and the calling row tests nothing.
        const std::string bytes = slurp(fs::path(ICECREAM_TEST_ASSET_DIR) / name);
        put(assets / name, name == cut ? bytes.substr(0, bytes.size() / 4) : bytes);
    }
    return assets;
}

// The name is searched with its quotes, so a line that mentions it inside a longer path is not
// counted. Each line adds 0 or 1, however often it holds the name. Only lines still in the log's
// window are seen, which is why callers clear the log first.
std::size_t logLinesNaming(const std::string& text) {
    std::size_t n = 0;
    for (const auto& l : engine::logLines())
        n += l.message.find("'" + text + "'") != std::string::npos;
    return n;
}

// A cut 2x picture: the good 1x file is shown (one line naming the broken file), and it stays that way over
// trips between the densities.
std::string brokenDensePictureFallsBackTo1x(const fs::path& dir) {
    const std::string file = "main_bg_ipad.png", dense = "main_bg_ipad@2x.png";
    const fs::path assets = bothDensities(dir, file, dense);
    engine::clearLog();
    engine::TextureStore store(assets.string());
    store.setDensity(engine::kDensity2x);
    const auto tex = store.load(file);
    Checks c;
    // The visit to 2x is made twice on purpose. On the way back the store meets the broken file
    // again, and the check after the loop still allows a single line about it in the log.
    for (const int density : {engine::kDensity2x, engine::kDensity1x, engine::kDensity2x}) {
        store.setDensity(density);
        const engine::PixelRows px = tex->pixels();
        const std::string at = " at " + std::to_string(density) + "x";
        c.that(!tex->isPlaceholder(), "the placeholder is shown" + at);
        // At 2x a good dense file would give pixels twice the texture's width. Here they must
        // equal it at both densities, which shows that the 1x pixels are in use, and the byte
        // count below follows from the same size.
        c.that(px.width == tex->width() && px.height == tex->height(),
               "pixels of " + std::to_string(px.width) + "x" + std::to_string(px.height) + at);
        c.that(store.bytes() == tex->bytes() && tex->bytes() == std::size_t(tex->width()) * tex->height() * 4,
               "counted as " + std::to_string(store.bytes()) + " bytes" + at);
    }
    c.that(logLinesNaming(dense) == 1,
           std::to_string(logLinesNaming(dense)) + " lines name the broken 2x file");
    c.that(logLinesNaming(file) == 0, "a line names the good 1x file");
    return c.failures;
}

// A cut 1x picture shows the placeholder, counted as its own size; at 2x, where the file is good, the picture
// comes back, and at 1x again the placeholder.
std::string brokenPictureRecoversAtTheOtherDensity(const fs::path& dir) {
    // The same name is passed as the picture and as the one to cut, so the 1x file is broken and
    // the 2x file is whole: the reverse of the row above.
    const std::string file = "main_bg_ipad.png";
    const fs::path assets = bothDensities(dir, file, file);
    engine::TextureStore store(assets.string());
    const auto tex = store.load(file);
    Checks c;
    // The pixels are asked for and thrown away so that the damage is found whether the store
    // decodes a picture at load or on first use. Without the call, the check on the placeholder
    // could come before any decoding.
    tex->pixels();
    c.that(tex->isPlaceholder(), "a cut file was shown");
    // 64 x 64 pixels of four bytes are 16384 bytes. The store's total has to be that of the
    // placeholder it now holds, not that of the size the file's header promised.
    c.that(store.bytes() == 64u * 64u * 4u,
           "the placeholder counts " + std::to_string(store.bytes()) + " bytes");
    store.setDensity(engine::kDensity2x);
    const engine::PixelRows px = tex->pixels();
    // width() stays in 1x units while the pixel rows have the density's real size, so the good 2x
    // file shows as rows twice as wide. The byte count is therefore taken from the rows and not
    // from the texture's width.
    c.that(!tex->isPlaceholder() && px.width == 2 * tex->width(), "the good 2x picture did not come back");
    c.that(store.bytes() == std::size_t(px.width) * px.height * 4,
           "2x counted as " + std::to_string(store.bytes()));
    store.setDensity(engine::kDensity1x);
    tex->pixels();
    c.that(tex->isPlaceholder(), "the cut 1x file was shown at 1x again");
    return c.failures;
}

std::string brokenPictureShowsASmallPlaceholder(const fs::path& dir) {
    // The header is readable and its size is acceptable, but the 200 bytes that follow are no
    // valid PNG data. The refusal can thus come from the decoder alone, unlike the row with the
    // huge header.
    put(dir / "torn.png", pngHeader(4000, 3000, std::string(200, '\x55')));
    engine::Engine eng({dir.string(), (dir / "s.json").string()});
    auto tex = eng.textures().load("torn.png");
    const engine::PixelRows px = tex->pixels();
    Checks c;
    c.that(tex->isPlaceholder(), "broken pixels were not noticed");
    c.that(px.data && px.width <= 64 && px.height <= 64,
           "placeholder of " + std::to_string(px.width) + "x" + std::to_string(px.height));
    // The placeholder's pixels are small, yet the texture goes on reporting 4000 x 3000, so what
    // is laid out by the picture's size keeps its place. When the header itself is refused, the
    // texture's own size is at most 64 as well.
    c.that(tex->width() == 4000 && tex->height() == 3000, "the sprite lost the header's size");
    return c.failures;
}

std::string logAndHostRecordKeepAWindowAndCountAll(const fs::path& dir) {
    std::ostringstream out, err;
    frontend::SessionOptions so;
    so.assetDir = ICECREAM_TEST_ASSET_DIR;
    so.settingsFile = (dir / "s.json").string();
    frontend::Session session(so, out, err);
    // Both counters run for the whole process and the session's start may already have moved them,
    // so the row compares differences. They are read after the session exists and before the flood
    // begins.
    const std::uint64_t linesBefore = engine::logLineCount(), callsBefore = bridge::hostCallCount();
    // Three times the log's window, so that the oldest lines must have been pushed out by the end.
    // The same number of host calls is made, and it has to be at least kHostCallWindow for the
    // check on that window's size to hold.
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
    // The number in the dump is compared with the live counter read afterwards, so nothing may
    // write to the log between the dump and this line. Adding a log call in between would make the
    // row fail.
    c.that(doc.value("/log/count"_json_pointer, 0ull) == engine::logLineCount(),
           "the dump's log count is wrong");
    c.that(doc.contains("/log/lines"_json_pointer) && doc["log"]["lines"].size() == engine::kLogWindow,
           "the dump does not list the log's window");
    const std::uint64_t total = bridge::hostCallCount();
    c.that(doc.value("/host/count"_json_pointer, 0ull) == total, "the dump's host count is wrong");
    // Calls are keyed by their number in the run, counted from zero: with a total of 5000 the
    // newest is "4999". The newest key must be there, while "0" must have left the window. A key
    // that restarted with the window would still show "0".
    c.that(doc["host"].contains(std::to_string(total - 1)) && !doc["host"].contains("0"),
           "the dump's host calls are not the latest, under their number in the run");
    return c.failures;
}

std::string settingsOverOneMegabyteAreLeftAlone(const fs::path& dir) {
    const fs::path file = dir / "s.json";
    // The text is valid JSON with a known setting in it, so its size is the one ground for
    // refusing it. The padding alone is 2 << 20, or 2097152 bytes, twice the limit.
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
    // A regular file stands where the path needs a folder, so the settings can neither be read nor
    // created there. This holds for root too, where taking away permissions would not stop the
    // write.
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
    // /dev/zero never reports an end of file, so a reader that went on to the end would not come
    // back. The row wants the refusal to name the kind of thing the path is.
    const Outcome r = headless(dir, {"--script", "/dev/zero"});
    Checks c;
    c.that(r.status == 2 && r.err.find("not a file") != std::string::npos,
           "/dev/zero ran as a script" + said(r));
    return c.failures;
}

std::string scriptLineOver4096BytesIsRefused(const fs::path& dir) {
    // The first line is a valid command, so the message has to count lines correctly and say 2.
    // The long line is a well-formed dump command as well: its length is what is wrong with it.
    put(dir / "long.txt", "wait 0.1\ndump " + std::string(100000, 'a') + "\n");
    const Outcome r = headless(dir, {"--script", (dir / "long.txt").string()});
    Checks c;
    c.that(r.status == 2 && r.err.find(":2: the line is longer than 4096 bytes") != std::string::npos,
           "a 100 kB line was not refused by its number" + said(r));
    return c.failures;
}

std::string scriptOver4MegabytesIsRefused(const fs::path& dir) {
    // Each line is 7 bytes, so the loop stops after 599187 lines at 4194309 bytes, just 5 over 4
    // MB. The lines are short and valid and wait no time, which leaves the total size as the
    // reason for the refusal.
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
    // Java writes the two halves of a surrogate pair as three bytes each: ED A0 BD for D83D and ED
    // B8 80 for DE00. Standard UTF-8 forbids both sequences. The log line below ends in C3, the
    // first byte of a pair whose second never comes.
    bridge::getMorePath("\xed\xa0\xbd\xed\xb8\x80 more"); // an emoji in Java's modified UTF-8
    engine::log("test", "half a character: \xc3");
    Checks c;
    std::string problem, text;
    // nlohmann's dump() throws by default when a string is not valid UTF-8, so an exception is the
    // expected way for this row to fail. Catching it puts its text into the row's result.
    try {
        text = session.engine().dumpState();
    } catch (const std::exception& e) {
        return "\n  the dump threw: " + std::string(e.what());
    }
    const json doc = json::parse(text, nullptr, false);
    c.that(!doc.is_discarded(), "the dump is not JSON");
    // EF BF BD is the replacement character U+FFFD in UTF-8. Finding it in the settings path shows
    // that the byte E9 was replaced and that the rest of the document was still written.
    c.that(doc.value("/settings/file"_json_pointer, std::string()).find("\xef\xbf\xbd") != std::string::npos,
           "the Latin-1 file name was not written with a replacement character");
    c.that(session.dump((dir / "d.json").string(), &problem), "the dump file was not written: " + problem);
    return c.failures;
}

std::string screenshotWithTheCurrentFolderDeleted(const fs::path& dir) {
    const fs::path gone = dir / "gone";
    fs::create_directories(gone);
    // Read before the move, since current_path() throws once the folder is gone. The current
    // folder and the environment belong to the process, so both are put back at the end for the
    // rows that follow. The variables are copied into strings because unsetenv may invalidate the
    // pointers from getenv.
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
    // Linux lets a process remove the folder it stands in. It then stays in a folder without a
    // name, where asking for the current path fails and no new file can be created.
    fs::remove(gone);
    std::string path, problem;
    try {
        path = frontend::Window::screenshotPath();
    } catch (const std::exception& e) {
        c.that(false, std::string("F12 threw: ") + e.what());
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // An empty path is an acceptable answer from screenshotPath(). The relative name used in that
    // case leads into the removed folder, so the save has to fail either way and has to give a
    // reason.
    c.that(!render::savePNG(s, path.empty() ? "shot.png" : path, &problem), "a screenshot was saved nowhere");
    c.that(!problem.empty(), "no reason given");
    SDL_FreeSurface(s);
    if (::chdir(back.c_str()) != 0) c.that(false, "cannot go back");
    if (!saved.empty()) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
    return c.failures;
}

std::string screenshotIntoASymlinkLoop(const fs::path& dir) {
    // A link to itself can be created because the target is not looked up at that moment. Any
    // later attempt to follow it ends with the error for too many links, both when the pictures
    // folder is examined and when a file below it is opened.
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
    // is_symlink examines the link without following it, so it works on a loop. It would turn
    // false if the save had put a file or a folder in the link's place.
    c.that(fs::is_symlink(dir / "loop"), "the link was replaced");
    return c.failures;
}

// ---- files that must not be damaged --------------------------------------------------------------------

std::string settingsPathIsAFifo(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    // Nobody holds the FIFO's other end, so a plain open for reading would wait until the row's
    // alarm. The run still has to succeed, status 0: a settings path that cannot be used does not
    // keep the game from starting, in contrast to a script or dump path.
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
    // The type and the device number are both compared, so a different device under the same name
    // is noticed too. stat follows the link used when no node could be made: a regular file put in
    // the link's place would fail the type check.
    c.that(::stat(device.c_str(), &after) == 0 && S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev,
           "the device node was replaced by a file");
    return c.failures;
}

std::string linkPlantedAtTheTemporaryName(const fs::path& dir) {
    // The victim's bytes tell whether the link was followed: a writer that opened the planted name
    // would cut this file and fill it with settings. The flush must still succeed, so the row also
    // rules out giving up because of the link.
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

// On /dev/full the open succeeds and each write fails for lack of space, so a writer that checks
// nothing but the open would claim success. The row wants status 2 and the path in the message.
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
    // Only the soft limit is lowered, so the process may raise it again without privileges. A
    // write past 512 bytes also sends SIGXFSZ, which ends the process by default, so the signal is
    // ignored before the limit drops and its handler returns after the limit is back. The limit
    // covers every file written in between.
    small.rlim_cur = 512;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Outcome r = headless(dir, {"--dump", dump.string()});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    Checks c;
    c.that(r.status == 2 && r.err.find("cannot write the dump") != std::string::npos,
           "a torn dump" + said(r));
    // The old dump has to be there in full. That means that the new bytes went somewhere else
    // until they were complete, and the loop below checks that this other file was removed after
    // the failure.
    c.that(slurp(dump) == "{\"previous\": true}\n",
           "the previous dump was damaged: " + slurp(dump).substr(0, 80));
    for (const auto& entry : fs::directory_iterator(dir))
        c.that(entry.path().filename().string().find(".tmp-") == std::string::npos,
               "temporary file left: " + entry.path().filename().string());
    return c.failures;
}

// Names of 230 to 255 bytes, the longest the file system takes: settings, dumps and screenshots are written
// under them, and a killed writer's temporary file of such a name is cleaned up like any other.
std::string longestFileNamesCanBeWritten(const fs::path& dir) {
    Checks c;
    for (const std::size_t length : {230u, 240u, 254u, 255u}) {
        // ".json" takes 5 of the bytes and ".png" 4, so each finished name has exactly `length`
        // bytes: 250 + 5 = 255 for the longest. At that length nothing can be appended, so a
        // temporary name made of the target's name and a suffix would be too long to create.
        const std::string stem(length - 5, 'n');
        const fs::path settings = dir / (stem + ".json");
        {
            // The block ends the settings object before the file is read back, so what is checked
            // is what lies on the disk and not a value still held in memory.
            engine::Settings s(settings.string());
            s.set("counter", 7);
            c.that(s.flush(), std::to_string(length) + "-byte settings name was not saved");
        }
        c.that(json::parse(slurp(settings), nullptr, false).value("counter", 0) == 7,
               std::to_string(length) + "-byte settings file does not hold the value");
        const fs::path dump = dir / (std::string(length - 5, 'd') + ".json");
        const fs::path shot = dir / (std::string(length - 4, 's') + ".png");
        const Outcome r = headless(dir, {"--dump", dump.string(), "--screenshot", shot.string()});
        c.that(r.status == 0 && fs::is_regular_file(dump) && fs::is_regular_file(shot),
               std::to_string(length) + "-byte dump and screenshot names" + said(r));
    }
    // A writer of the 255-byte settings killed as soon as its temporary file appears.
    const fs::path settings = dir / (std::string(250, 'n') + ".json");
    // The watch is set before the fork, so the creation of the child's temporary file cannot slip
    // by unseen. IN_CREATE reports a new name and not a rename. The settings file already exists
    // from the loop's last turn, so the first event belongs to the temporary file.
    const int watcher = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watcher, dir.c_str(), IN_CREATE);
    const pid_t child = ::fork();
    if (child == 0) {
        // 256 MB make the write take long enough for the kill to arrive before the rename. With a
        // short text the child could be finished first, and no temporary file would be left to
        // clean up.
        const std::string big(std::size_t{256} << 20, 'x');
        engine::writeFileAtomically(settings.string(), big, nullptr);
        ::_exit(0);
    }
    char events[4096];
    // This read blocks until the child has created a file, and the kill follows at once. The
    // content of the event does not matter: a positive size says that something was created.
    const ssize_t got = ::read(watcher, events, sizeof events);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(watcher);
    auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    };
    c.that(got > 0 && temporaries() == 1, "the killed writer left no temporary file to clean up");
    // Opening the settings is what triggers the cleaning; nothing is flushed here. The child has
    // been waited for by now, which is needed because a killed process that nobody has collected
    // still owns its id and would pass for a running writer.
    engine::Settings s(settings.string());
    c.that(temporaries() == 0, "the killed writer's temporary file was not removed");
    return c.failures;
}

std::string dumpToAFifoIsRefused(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    // Opening a FIFO for writing waits for a reader, and renaming a file over it would destroy it.
    // The row rules out both: the refusal has to come back by itself and the FIFO has to be there
    // afterwards.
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
    // Process 1 exists as long as the system runs, so this name stands for a writer still at work.
    // An ordinary user may not signal it, and that refusal also means that the process exists: a
    // test for life has to tell it apart from "no such process".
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
    // The temporary name is built from "s.json", the name of the real file, and not from
    // "link.json". Cleaning must therefore follow the link first and take both the folder and the
    // name from where it leads.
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
    // The stale file belongs to the dump's name and not to the settings file's, so opening the
    // settings does not account for its removal: the writing of the new dump has to do it.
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
    // Only the effective user changes. The real user stays root, which is what lets the process
    // return to it below.
    if (root && ::seteuid(65534) != 0) return "\n  cannot drop privileges";
    bool flushed = true;
    std::string reason;
    {
        // The object lives in its own block, so its destructor also runs as the other user, before
        // root is restored. What the checks need is copied out of it first.
        engine::Settings s(file.string());
        s.set("Scale_Ratio", 1.0f);
        flushed = s.flush();
        reason = s.keptFileReason();
    }
    // If the process cannot become root again, the rows after this one would run as the wrong user
    // and fail for reasons of their own, so the whole run stops. The file becomes readable again
    // on the next line, because slurp() would otherwise return nothing to a user who is not root.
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
    // The list has to hold exactly this one name. The other pictures are links to good files, so a
    // further entry would mean that the damage had spread beyond the FIFO.
    c.that(doc.value("/textures/missing"_json_pointer, json::array()) == json::array({"Splash.png"}),
           "the FIFO was not reported as a missing picture");
    return c.failures;
}

// Opening a device can do something by itself (a watchdog arms, a tape rewinds): what is not a regular file
// is refused on its type alone, never opened. inotify sees every open of the node.
std::string nodeThatIsNotAFileIsNeverOpened(const fs::path& dir) {
    const fs::path fifo = dir / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    // Non-blocking, because the good result is that no event comes: the read below then fails at
    // once instead of waiting. Asking for a file's type with stat does not count as an open, so a
    // check of the type alone leaves the watch silent.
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
    // Both values get past simple checks. A NaN compares false with everything, so a test such as
    // "below zero" does not catch it, and 1e400 is beyond the largest double, about 1.8e308. The
    // length is checked because a very large number printed in full runs to hundreds of digits.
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
    // The result may be empty, so it is tested before its value is read. An empty one counts as a
    // failure, since these arguments ask for the monkey and must be answered with status 2.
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
    // A status other than 0 is wanted here, while the same FIFO given to the game itself lets the
    // run go through with 0. The monkey has to say why it stopped, not run without its settings.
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
        // An effect that is not played returns the id 0. The first attempt has to fail in the
        // decoder; the other four must give the same answer without adding a line to the log.
        // Music returns no id here, so it is judged by the list of missing files and by its log
        // lines.
        for (int i = 0; i < 5; ++i)
            c.that(sound.playEffect("garbage.mp3") == 0, "a garbage sound was played");
        for (int i = 0; i < 5; ++i)
            sound.playMusic("garbage-music.mp3", true);
        // The comparison covers order and number: each name stands once, in the order in which it
        // first failed, although each was played five times.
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
    // Nothing is checked straight after this call: its return is the result, since opening a FIFO
    // without a writer would block until the alarm. The list below then shows that both names were
    // given up.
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
    // Without the two variables there may be no place for the settings, and an empty path is
    // accepted as that answer. A relative path is not: it would put the file in whichever folder
    // the game was started from.
    c.that(path.empty() || path.front() == '/', "settings would go to " + path);
    return c.failures;
}

std::string nulByteInADumpNameIsRefused(const fs::path& dir) {
    // The NUL is added as a one-character string, because inside a literal it would end the text.
    // System calls read a name up to the first NUL, so this one would silently become ".../a", the
    // file whose absence is checked below.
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

// ---- touches far off the screen, names that are empty ---------------------------------------------------

// The making scene in step 1 with its touch gate open: the powder pack waits to be dragged over the bowl.
struct PowderStep {
    // The streams are declared before the session that writes to them. Members are destroyed in
    // reverse order, so the session ends while both still exist.
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    std::string problem;

    explicit PowderStep(const fs::path& dir) {
        frontend::SessionOptions so;
        so.assetDir = ICECREAM_TEST_ASSET_DIR;
        so.settingsFile = (dir / "s.json").string();
        session = std::make_unique<frontend::Session>(so, out, err);
        // A goal that cannot be parsed leaves its reason in `problem`, and a run that stops short
        // replaces it with the session's errors. The constructor does not throw, so users of this
        // struct have to look at `problem` before they touch anything.
        const auto goal = frontend::StopGoal::parse("stage=2", &problem);
        if (session->autoplayUntil(autoplay::wholeGame(5), goal) != frontend::kExitOk)
            problem = "step 1 was not reached: " + err.str();
        session->wait(1.0);
    }
    std::string hint() {
        const json doc = json::parse(session->engine().dumpState(), nullptr, false);
        return doc.value("/state/hint"_json_pointer, std::string());
    }
    // The pack's centre in design space.
    engine::Point pack() {
        engine::Node* node = session->runner().runningScene()->find("flavourPack");
        if (!node) return {};
        // The box is given in the coordinates of the node's parent, so the centre is converted by
        // the parent and not by the node itself. For a node without a parent it is already in the
        // outermost space.
        const engine::Rect box = node->box();
        const engine::Point centre{box.centerX(), box.centerY()};
        return node->parent() ? node->parent()->toWorld(centre) : centre;
    }
};

std::string packDraggedFarOffTheScreenIsNoDrop(const fs::path& dir) {
    constexpr float kFar = 3.4e38f;
    Checks c;
    // The first three points lie near the largest float, about 3.4028e38, in different corners.
    // 1e20 is an ordinary float, but its square, 1e40, overflows to infinity, so it reaches
    // distance calculations that the range of the coordinates alone would not reveal.
    const engine::Point far[] = {{kFar, kFar}, {-kFar, kFar}, {kFar, -kFar}, {1e20f, 1e20f}};
    for (const engine::Point to : far) {
        // Each target gets a session of its own, so a drop wrongly accepted for one point cannot
        // change the starting state of the next.
        PowderStep step(dir);
        if (!step.problem.empty()) return "\n  " + step.problem;
        const std::string before = step.hint();
        step.session->touchDown(step.pack());
        step.session->step();
        step.session->touchMove(to);
        step.session->step();
        const std::string where = "(" + std::to_string(to.x) + ", " + std::to_string(to.y) + ")";
        c.that(step.hint() == before, "a move to " + where + " changed the hint to '" + step.hint() + "'");
        step.session->touchUp(to);
        // The drop is given half a second to take effect before the hint is read again: a change
        // that comes some steps later would be missed by a check made at once.
        step.session->wait(0.5);
        c.that(step.hint() == before, "a drop at " + where + " changed the hint to '" + step.hint() + "'");
    }
    return c.failures;
}

std::string scriptTouchBeyondAnyScreenIsRefused(const fs::path& dir) {
    Checks c;
    for (const std::string line : {"tap 3.4e38 3.4e38", "move 100 -2e6", "drag 0 0 1e7 0 1"}) {
        put(dir / "far.txt", "wait 0.1\n" + line + "\n");
        const Outcome r = headless(dir, {"--script", (dir / "far.txt").string()});
        c.that(r.status == 2 && r.err.find(":2: ") != std::string::npos &&
                   r.err.find("farthest touch") != std::string::npos,
               "'" + line + "' was not refused by its line" + said(r));
    }
    // Exactly one million in both directions is still accepted, so the limit includes its end.
    // Together with the refused -2e6 above, this fixes where the range may end.
    put(dir / "near.txt", "drag 0 0 1000000 -1000000 0.1\n");
    const Outcome r = headless(dir, {"--script", (dir / "near.txt").string()});
    c.that(r.status == 0, "a drag to the edge of the range was refused" + said(r));
    return c.failures;
}

std::string emptyNodeNameFindsNothing(const fs::path& dir) {
    std::ostringstream out, err;
    frontend::SessionOptions so;
    so.assetDir = ICECREAM_TEST_ASSET_DIR;
    so.settingsFile = (dir / "s.json").string();
    frontend::Session session(so, out, err);
    session.wait(2.0);
    engine::Scene* scene = session.runner().runningScene();
    Checks c;
    // A scene has to be running for the answer to mean anything, so a null scene fails the check
    // as well. The root has no name of its own, and a plain comparison of names would match it.
    c.that(scene && scene->find("") == nullptr, "an empty name found a node (the scene root)");
    return c.failures;
}

// ---- the host's callback queue -------------------------------------------------------------------------

// What the game applied of a flood, in order: value callbacks by number, pause and resume as -1 and -2.
struct Applied {
    // The queued callbacks hold a bare pointer to this object, so it has to live until the queue
    // is empty or they have been dropped. The set-ups are numbered from zero, which keeps -1 and
    // -2 free for the two requests.
    std::vector<long> order;
    std::size_t bytes = 0;
};

bridge::HostCallback valueCallback(Applied* applied, long number, const std::string& text) {
    bridge::HostCallback cb("getMoreAppImgPath");
    std::vector<std::string> lists = {text, text};
    // This must stay above the line that builds `apply`: the lists are moved into the lambda there
    // and would have nothing left to declare afterwards. Each set-up carries the text twice, so
    // 4000 characters count as 8000 bytes.
    cb.carrying(lists);
    cb.apply = [applied, number, lists = std::move(lists)] {
        applied->order.push_back(number);
        applied->bytes += lists[0].size() + lists[1].size();
    };
    return cb;
}

bridge::HostCallback lifecycleCallback(Applied* applied, bridge::HostRequest request) {
    bridge::HostCallback cb(request == bridge::HostRequest::Pause ? "PauseView" : "ResumeView");
    cb.request = request;
    cb.apply = [applied, request] {
        applied->order.push_back(request == bridge::HostRequest::Pause ? -1 : -2);
    };
    return cb;
}

// 100,000 promotion set-ups of two 4,000-character strings while no step runs, with a pause before and a
// resume in the middle: the queue holds at most its budget, keeps both requests, and the steps apply the
// rest a bounded piece at a time.
std::string callbackFloodIsBoundedInBytes(const fs::path&) {
    // The queue is shared by the whole process. What earlier rows left in it is applied first, so
    // that the sizes and the order measured here belong to this row.
    bridge::applyHostCallbacks();
    engine::clearLog();
    constexpr long kFlood = 100000;
    const std::string text(4000, 'u');
    Applied applied;
    Checks c;
    bridge::postHostCallback(lifecycleCallback(&applied, bridge::HostRequest::Pause));
    std::size_t largest = 0;
    for (long i = 0; i < kFlood; ++i) {
        if (i == kFlood / 2)
            bridge::postHostCallback(lifecycleCallback(&applied, bridge::HostRequest::Resume));
        // Every set-up has to be accepted, although together they come to 800 MB, far over the
        // budget. The room must therefore be made by dropping older set-ups that still wait, and
        // not by turning new ones away.
        c.that(bridge::postHostCallback(valueCallback(&applied, i, text)), "a set-up was refused");
        largest = std::max(largest, bridge::pendingHostCallbackBytes());
    }
    c.that(largest <= bridge::kMostWaitingBytes, std::to_string(largest) + " bytes waited (budget " +
                                                     std::to_string(bridge::kMostWaitingBytes) + ")");
    int steps = 0;
    std::size_t before = 0, biggestStep = 0;
    // The limit of 10000 steps ends the loop even if the queue never gets shorter. What a step
    // applied is the growth of `bytes` since the step before, and the largest such growth is held
    // against the budget for one step.
    while (bridge::pendingHostCallbacks() > 0 && steps < 10000) {
        bridge::applyHostCallbacksForOneStep();
        biggestStep = std::max(biggestStep, applied.bytes - before);
        before = applied.bytes;
        ++steps;
    }
    c.that(steps > 1, "the flood was applied in " + std::to_string(steps) + " step");
    c.that(biggestStep <= bridge::kMostBytesAppliedPerStep,
           "one step applied " + std::to_string(biggestStep) + " bytes of callbacks");
    c.that(!applied.order.empty() && applied.order.front() == -1, "the pause asked for first was dropped");
    c.that(std::count(applied.order.begin(), applied.order.end(), -2) == 1, "the resume was dropped");
    c.that(!applied.order.empty() && applied.order.back() == kFlood - 1,
           "the latest set-up was not applied last");
    // The two requests are taken out before the order is checked, since their negative numbers
    // would break it. Gaps are allowed, because set-ups were dropped, but a later one must never
    // run before an earlier one.
    std::vector<long> values;
    std::copy_if(applied.order.begin(), applied.order.end(), std::back_inserter(values),
                 [](long v) { return v >= 0; });
    c.that(std::is_sorted(values.begin(), values.end()), "the set-ups were applied out of order");
    return c.failures;
}

// A string longer than the limit is refused with one line for a whole run of them; one at the limit is taken.
std::string overlongHostStringIsRefused(const fs::path&) {
    bridge::applyHostCallbacks();
    engine::clearLog();
    Applied applied;
    Checks c;
    for (int i = 0; i < 1000; ++i)
        c.that(!bridge::postHostCallback(
                   valueCallback(&applied, i, std::string(bridge::kLongestHostString + 1, 'x'))),
               "an overlong string was taken");
    // One byte less than the refused strings, so the limit itself is allowed. Its number, 7, is
    // also the sole entry expected at the end: anything more would mean that a refused callback
    // had been queued after all.
    c.that(bridge::postHostCallback(valueCallback(&applied, 7, std::string(bridge::kLongestHostString, 'x'))),
           "a string at the limit was refused");
    std::size_t lines = 0;
    // The message is matched with the figure 8192 written out, so a change of the limit needs a
    // change here too. The log must hold one such line for the whole run of refusals, not a
    // thousand.
    for (const auto& l : engine::logLines())
        lines += l.message.find("getMoreAppImgPath refused: a string over 8192 bytes") != std::string::npos;
    c.that(lines == 1, std::to_string(lines) + " lines for 1,000 refusals");
    bridge::applyHostCallbacks();
    c.that(applied.order == std::vector<long>{7}, "the refused callbacks ran");
    return c.failures;
}

// ---- the input recorder --------------------------------------------------------------------------------

// `--record` at what is not a regular file of its own: refused at once with status 2, left as it was.
std::string recordingIntoWhatIsNoFileIsRefused(const fs::path& dir) {
    put(dir / "victim", "mine");
    fs::create_symlink(dir / "victim", dir / "link.txt");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_directories(dir / "folder");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Checks c;
    // A link to a regular file is refused along with the FIFO, the device and the folder, although
    // the settings may be read through a link. These runs lack --headless, so the dummy video and
    // audio drivers set above let them start on a machine without a screen or sound.
    for (const fs::path& target : {dir / "fifo", fs::path("/dev/full"), dir / "link.txt", dir / "folder"}) {
        const Outcome r = cli({"--assets", ICECREAM_TEST_ASSET_DIR, "--settings", (dir / "s.json").string(),
                               "--record", target.string()});
        c.that(r.status == 2 && r.err.find("cannot write the recording") != std::string::npos,
               "--record " + target.string() + said(r));
    }
    c.that(isFifo(dir / "fifo"), "the FIFO was replaced");
    c.that(slurp(dir / "victim") == "mine", "the link's target was truncated");
    ::unsetenv("SDL_VIDEODRIVER");
    return c.failures;
}

// A disk that fills up while recording: the error is kept and logged, nothing claims success.
std::string recordingOnAFullDiskIsReported(const fs::path& dir) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The thousand presses and releases come to far more than 4096 bytes, so the limit is met in
    // the middle of the recording. As in the row for the dump, the signal is ignored before the
    // limit is lowered.
    small.rlim_cur = 4096;
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    engine::clearLog();
    std::string problem, error;
    {
        auto recorder = frontend::Recorder::open((dir / "play.txt").string(), &problem);
        if (recorder) {
            for (int i = 0; i < 1000; ++i) {
                recorder->step();
                recorder->down({float(i), 10.0f});
                recorder->up({float(i), 10.0f});
            }
            // The error is read while the recorder exists. It is destroyed at the end of this
            // block, before the limit is lifted, so whatever it still writes on closing meets the
            // full disk too.
            error = recorder->error();
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    Checks c;
    c.that(problem.empty(), "the recording did not start: " + problem);
    c.that(!error.empty(), "a recording cut at 4 kB claimed to be whole");
    std::size_t lines = 0;
    for (const auto& l : engine::logLines())
        lines += l.tag == "record";
    c.that(lines == 1, std::to_string(lines) + " log lines for the lost recording");
    return c.failures;
}

// A window killed while it records (here: a child process that records and is killed): the file is a
// script that parses, with every input line written before the kill.
std::string killedRecordingReplays(const fs::path& dir) {
    const fs::path file = dir / "play.txt";
    int ready[2];
    if (::pipe(ready) != 0) return "\n  no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        std::string problem;
        auto recorder = frontend::Recorder::open(file.string(), &problem);
        // Seven steps before each of the 100 clicks make 700 frames. Each press has its own
        // position, and the 150 steps after the last one test that waiting is written down even
        // when no further input comes.
        for (int i = 0; recorder && i < 100; ++i) {
            for (int f = 0; f < 7; ++f)
                recorder->step();
            recorder->down({100.0f + float(i), 200.0f});
            recorder->up({100.0f + float(i), 200.0f});
        }
        for (int f = 0; f < 150; ++f) // frames after the last click: written once a second
            recorder->step();
        // The byte tells the parent that everything was recorded. The child then sleeps until it
        // is killed, so the recorder's destructor never runs and the file holds just what had been
        // written before the kill.
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    const bool recorded = ::read(ready[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const frontend::ParsedScript script = frontend::parseScript(slurp(file));
    Checks c;
    c.that(recorded, "the recording did not start");
    c.that(!script.error,
           "the killed recording does not parse: " + (script.error ? script.error->message : ""));
    int downs = 0;
    double waited = 0.0;
    for (const frontend::Command& cmd : script.commands) {
        downs += cmd.kind == frontend::Command::Kind::Down;
        // Waits are stored in seconds and turned back into frames, rounded up. The small amount
        // taken off first absorbs rounding errors: seven sixtieths times 60 may come out a hair
        // above 7 and would otherwise count as 8.
        if (cmd.kind == frontend::Command::Kind::Wait) waited += std::ceil(cmd.args[0] * 60.0 - 1e-6);
    }
    c.that(downs == 100, std::to_string(downs) + " of 100 presses in the killed recording");
    // 700 frames lie before and between the clicks. Of the 150 after them, two full seconds, 120
    // frames, must be in the file, while the remaining 30 may be lost because waiting is written
    // once a second.
    c.that(waited >= 700 + 120, "only " + std::to_string(waited) + " frames of waits were written");
    return c.failures;
}

// ---- the phone library's natives -----------------------------------------------------------------------

// A game started on a small drawing surface through the natives, stopped at the end.
struct PhoneGame {
    bool started = false;
    PhoneGame(const fs::path& dir, int width, int height) {
        bridge::SurfaceStart start;
        start.assetDir = ICECREAM_TEST_ASSET_DIR;
        start.dataDir = dir.string();
        start.width = width;
        start.height = height;
        start.sound = false;
        started = bridge::surfaceStart(start);
    }
    // A start that failed is not followed by a stop. Copying is forbidden below because two
    // objects for one game would stop it twice.
    ~PhoneGame() {
        if (started) bridge::surfaceStop();
    }
    PhoneGame(const PhoneGame&) = delete;
    PhoneGame& operator=(const PhoneGame&) = delete;
    // The count comes from the game's own dump, and is 0 when there is none. Callers take the
    // difference of two readings, since the number of frames at the start need not be zero.
    std::uint64_t frames() {
        const auto dump = bridge::surfaceDump();
        return dump ? json::parse(*dump, nullptr, false).value("frames", std::uint64_t{0}) : 0;
    }
};

// One sequence of host clock values and the fixed steps the frames at them must run in all.
struct ClockCase {
    const char* name;
    std::vector<std::int64_t> clocks;
    std::uint64_t steps;
};

std::string clockSequencesRunTheRightSteps(const fs::path& dir) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // A sixtieth of a second is 16666666.67 ns. Rounded down, each frame would fall short and
    // three of them would run fewer than three steps; this value is slightly over, so each frame
    // is worth one whole step.
    constexpr std::int64_t kStep = 16666668; // one 1/60 s step and a little
    constexpr std::int64_t kSecond = 1000000000;
    std::vector<std::int64_t> tiny(1000);
    for (std::size_t i = 0; i < tiny.size(); ++i)
        tiny[i] = static_cast<std::int64_t>(i);
    // A stall runs at most four steps and keeps one owed. After {0, 1 s, 0.5 s} the total is 4,
    // since going back runs nothing; the next ordinary frame adds its own step and the owed one,
    // hence 6. Equal clocks do not release the owed step. MAX minus MIN does not fit in 64 signed
    // bits, yet must count as a stall.
    const ClockCase cases[] = {
        {"first frame runs nothing", {123}, 0},
        {"60 Hz", {0, kStep, 2 * kStep, 3 * kStep}, 3},
        {"extremes: MIN then MAX is a stall", {kMin, kMax}, 4},
        {"extremes: MAX then MIN goes back", {kMax, kMin}, 0},
        {"extremes: MIN, MAX, MIN, MAX", {kMin, kMax, kMin, kMax}, 8},
        {"backwards after a stall", {0, kSecond, kSecond / 2}, 4},
        {"backwards after a stall, then on: the step kept from the stall",
         {0, kSecond, kSecond / 2, kSecond / 2 + kStep},
         6},
        {"equal values", {5, 5, 5, 5}, 0},
        {"equal values after a stall", {0, kSecond, kSecond, kSecond}, 4},
        {"tiny steps", tiny, 0},
        {"a step owed in halves", {0, kStep / 2, kStep + 1}, 1},
    };
    Checks c;
    for (const ClockCase& k : cases) {
        // A new game for each case, so that neither the last clock value nor time still owed
        // carries over from the case before.
        PhoneGame game(dir, 64, 48);
        if (!game.started) return "\n  the game did not start";
        const std::uint64_t before = game.frames();
        for (const std::int64_t clock : k.clocks)
            bridge::surfaceDrawFrame(clock);
        const std::uint64_t ran = game.frames() - before;
        c.that(ran == k.steps, std::string(k.name) + ": " + std::to_string(ran) + " steps, expected " +
                                   std::to_string(k.steps));
    }
    return c.failures;
}

std::string nativeTouchBeyondAnyScreenIsRefused(const fs::path& dir) {
    PhoneGame game(dir, 64, 48);
    Checks c;
    c.that(game.started, "the game did not start");
    for (const auto& [x, y] : {std::pair{3.4e38f, 3.4e38f}, {-3.4e38f, 3.4e38f}, {10.0f, -2e6f}})
        c.that(!bridge::surfaceTouch(bridge::TouchPhase::Down, 0, x, y),
               "a touch at (" + std::to_string(x) + ", " + std::to_string(y) + ") was taken");
    // The same edge as in scripts: one million is taken in either direction, even on a surface of
    // 64 x 48.
    c.that(bridge::surfaceTouch(bridge::TouchPhase::Down, 0, 1e6f, -1e6f), "a touch at the edge was refused");
    return c.failures;
}

std::string nodeBoundsOfAnEmptyNameIsNothing(const fs::path& dir) {
    PhoneGame game(dir, 64, 48);
    // Ninety frames one step apart make a second and a half of play, so a scene is running when
    // its nodes are asked for.
    for (std::int64_t t = 0; t < 90; ++t)
        bridge::surfaceDrawFrame(t * 16666668);
    Checks c;
    c.that(!bridge::surfaceNodeBounds(""), "an empty name has bounds (the scene root's)");
    return c.failures;
}

// Linux reports this figure in units of 1024 bytes. It is the highest value the process ever
// reached and does not fall when memory is freed, so it shows growth only beyond the earlier peak.
std::size_t peakResidentBytes() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return static_cast<std::size_t>(use.ru_maxrss) * 1024;
}

// The frame into the host's own array in one pass: right pixels, and at 8192 x 8192 no native copy of the
// frame (256 MB) beside the canvas and the host's array.
std::string readPixelsFillsTheHostsArrayInPlace(const fs::path& dir) {
    Checks c;
    {
        PhoneGame game(dir, 40, 30);
        bridge::surfaceDrawFrame(0);
        // Filled with zeros, so a pixel that was never written has the alpha 0 and is missed in
        // the count of opaque ones. The count has to reach all 1200.
        std::vector<std::uint32_t> argb(40 * 30, 0);
        bridge::PixelDestination into;
        into.lend = [&] { return argb.data(); };
        c.that(bridge::surfaceReadPixels(argb.size(), into), "readPixels was refused");
        const std::size_t opaque =
            std::count_if(argb.begin(), argb.end(), [](std::uint32_t v) { return v >> 24 == 0xff; });
        c.that(opaque == argb.size(), std::to_string(opaque) + " of the splash frame's pixels are opaque");
        // On a little-endian machine this number lies in memory as 11 22 33 44, that is R, G, B,
        // A. The host wants alpha in the top byte, followed by red, green and blue: 0x44112233.
        const std::uint32_t rgba = 0x44332211u; // R 0x11, G 0x22, B 0x33, A 0x44 in memory
        std::uint32_t out = 0;
        bridge::argbFromRgbaRow(&rgba, &out, 1);
        c.that(out == 0x44112233u, "RGBA bytes became " + std::to_string(out));
    }
    constexpr int kSide = 8192;
    constexpr std::size_t kFrame = std::size_t{kSide} * kSide * 4;
    PhoneGame game(dir, kSide, kSide);
    if (!game.started) return c.failures + "\n  no 8192 x 8192 game";
    bridge::surfaceDrawFrame(0);
    // The array is filled before the first reading of the peak, so its 256 MB are already counted,
    // as is the canvas after the frame was drawn. What is added later comes from readPixels.
    std::vector<std::uint32_t> host(std::size_t{kSide} * kSide, 1); // the host's array, every page touched
    const std::size_t before = peakResidentBytes();
    bridge::PixelDestination into;
    into.lend = [&] { return host.data(); };
    c.that(bridge::surfaceReadPixels(host.size(), into), "readPixels at 8192 x 8192 was refused");
    const std::size_t grew = peakResidentBytes() - before;
    // A frame is 8192 x 8192 x 4 bytes, or 256 MB. An eighth of it, 32 MB, is allowed for row
    // buffers and the like, so a second copy of the frame would be far over.
    c.that(grew < kFrame / 8, "readPixels raised the peak by " + std::to_string(grew >> 20) + " MB");
    return c.failures;
}

std::string hostStringWithAnEmojiSurvives(const fs::path&) {
    // "more 😀" as Java holds it, plus a half of a pair on its own.
    const std::u16string units = u"more \xd83d\xde00 and \xd83d";
    const std::string text = bridge::utf8FromUtf16(units);
    Checks c;
    c.that(text == "more \xf0\x9f\x98\x80 and \xef\xbf\xbd", "UTF-16 became '" + text + "'");
    bridge::getMorePath(text);
    engine::Inspector in;
    bridge::inspectHostGlobals(in);
    c.that(MoreAppPath == text, "the path was changed on its way in");
    bridge::resetHostGlobals();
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
            // Loading and storing in two steps is enough because this thread is the only one that
            // writes `largest`. It samples both windows while the writers are busy, so a window
            // that grows too far for a moment can be caught.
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
    // Set after the writers have ended and before the reader is joined: the reader loops until it
    // sees this, so joining it first would never return.
    done = true;
    reader.join();
    Checks c;
    // Four threads with 5000 calls each must give exactly 20000. A counter raised without
    // protection would lose some of them, which the size of the windows would not show.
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
            // Each thread fills its lists with copies of one text that no other thread uses. A
            // list put together from two calls therefore holds unequal entries, and this is what
            // the counts at the end look for.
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
    // The sizes are tested first, so the first entries are read only when they exist. Which thread
    // came last does not matter: all entries of a list must simply be equal.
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
    // The vector belongs to the row and not to the backend, because the sound object takes the
    // backend over and the row still has to read the record. It must outlive the sound object.
    explicit OneChannel(std::vector<int>* stops) : stops_(stops) {}
    double loadEffect(const std::string&) override { return 1.0; }
    void unloadEffect(const std::string&) override {}
    // Each effect lands on channel 0, whatever still plays there. loadEffect() takes any file, so
    // the one-letter files of the row below are never decoded.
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
    // Both effects were given channel 0, yet their ids differ. Stopping the first must not reach
    // the backend, because its channel has passed to the second; stopping the second then records
    // exactly one stop, of channel 0. An id that was merely the channel number would fail here.
    sound.stopEffect(first);
    Checks c;
    c.that(first != second && first != 0 && second != 0,
           "ids " + std::to_string(first) + ", " + std::to_string(second));
    c.that(stops.empty(), "stopping the old effect stopped the channel the new one plays on");
    sound.stopEffect(second);
    c.that(stops == std::vector<int>{0}, "stopping the new effect did not stop its channel");
    return c.failures;
}

// The name becomes part of the test's name and of the folder's, so it has to be unique and made of
// letters, digits and underscores. The function gets a fresh, empty folder and returns an empty
// string when all is well.
struct Hostile {
    const char* name;
    std::function<std::string(const fs::path& dir)> run;
};

// A row runs only if it stands here; writing its function is not enough. Rows share one process
// when the executable runs them together, so each has to undo what it changes there, such as
// limits, the current folder or the user.
const Hostile kHostile[] = {
    {"PictureHeaderOver4096IsRefused", pictureHeaderOver4096IsRefused},
    {"BrokenPictureShowsASmallPlaceholder", brokenPictureShowsASmallPlaceholder},
    {"BrokenDensePictureFallsBackTo1x", brokenDensePictureFallsBackTo1x},
    {"BrokenPictureRecoversAtTheOtherDensity", brokenPictureRecoversAtTheOtherDensity},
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
    {"LongestFileNamesCanBeWritten", longestFileNamesCanBeWritten},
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
         // A parser for unsigned numbers such as strtoull accepts a minus sign and wraps the value
         // round, so -1 would become a huge seed and not an error.
         return monkeyRefused({"--monkey", "-1"});
     }},
    {"MonkeyEventsBeyondRangeAreRefused",
     [](const fs::path&) {
         // Far above 18446744073709551615, the largest unsigned 64-bit number, so it cannot be
         // stored and must not be cut to the nearest value that can.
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
    {"PackDraggedFarOffTheScreenIsNoDrop", packDraggedFarOffTheScreenIsNoDrop},
    {"ScriptTouchBeyondAnyScreenIsRefused", scriptTouchBeyondAnyScreenIsRefused},
    {"EmptyNodeNameFindsNothing", emptyNodeNameFindsNothing},
    {"CallbackFloodIsBoundedInBytes", callbackFloodIsBoundedInBytes},
    {"OverlongHostStringIsRefused", overlongHostStringIsRefused},
    {"RecordingIntoWhatIsNoFileIsRefused", recordingIntoWhatIsNoFileIsRefused},
    {"RecordingOnAFullDiskIsReported", recordingOnAFullDiskIsReported},
    {"KilledRecordingReplays", killedRecordingReplays},
    {"ClockSequencesRunTheRightSteps", clockSequencesRunTheRightSteps},
    {"NativeTouchBeyondAnyScreenIsRefused", nativeTouchBeyondAnyScreenIsRefused},
    {"NodeBoundsOfAnEmptyNameIsNothing", nodeBoundsOfAnEmptyNameIsNothing},
    {"ReadPixelsFillsTheHostsArrayInPlace", readPixelsFillsTheHostsArrayInPlace},
    {"HostStringWithAnEmojiSurvives", hostStringWithAnEmojiSurvives},
};

// Without this, GoogleTest would print the raw bytes of the struct, function object included, when
// it describes a failing parameter.
void PrintTo(const Hostile& row, std::ostream* os) {
    *os << row.name;
}

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, IsRefusedOrSurvivedWithoutDamage) {
    const Hostile& row = GetParam();
    engine::setLogQuiet(true);
    const fs::path dir = fs::temp_directory_path() / "icecream-tests" /
                         ("hostile-" + std::string(row.name) + "-" + std::to_string(::getpid()));
    // A folder of this name can remain from a run that was killed and had the same process id. It
    // is removed first, since a leftover FIFO or link would make the row's own set-up fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::alarm(kRowSeconds);
    // The alarm signal ends the whole process by default, which is the way out of a blocking
    // system call that no check could interrupt. It is switched off right after the row, so the
    // time spent on cleaning up and on the next row's set-up does not count.
    const std::string failures = row.run(dir);
    ::alarm(0);
    EXPECT_EQ(failures, "") << row.name;
    // Taking the error code keeps a failed clean-up from throwing, so what the row found stays the
    // test's result.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
