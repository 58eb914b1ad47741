// The library as a phone host drives it, inside a real JVM: the test host's Java classes (GameSurface, the
// render loop and player of SurfaceHost, the four threads of CallbackHammer) call the natives; the test
// only starts the JVM, hands the host the autoplayer's table of moves and checks what the game did.
#include "JavaVm.h"

#include "autoplay/Autoplay.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jni.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// posix_spawn in runDesktop takes the environment explicitly, so passing this makes the desktop
// run inherit the test's own variables.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using javavm::hostClass;
using javavm::staticMethod;
using javavm::threw;
using nlohmann::json;

// The default surface size of hostStart. savePicture and difference assume pictures of this width,
// and the refusal texts for reading pixels quote the product 1024 * 768 = 786432, so a change here
// has to reach those strings too.
constexpr int kWidth = 1024, kHeight = 768;
// Frames between the decoration scene's first frame and the frame compared with the desktop's picture.
constexpr int kDecorationFrames = 90;
// At 60 steps a second, 1.5 s is 90 frames. It has to change together with kDecorationFrames, or
// the two pictures show different moments of the scene.
constexpr const char* kDecorationWait = "1.5"; // the same 90 frames in the desktop's script

// The helpers below reach Java through this, so the JVM and the library are there whichever of
// them runs first. loadGame is therefore called again and again in one process. A JNIEnv belongs
// to the thread that asked for it and must not be handed to another.
JNIEnv* env() {
    JNIEnv* e = javavm::jvm();
    javavm::loadGame(e);
    return e;
}

// A fresh, empty folder of this test process.
fs::path scratch(const std::string& name) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path dir =
        fs::temp_directory_path() / "icecream-tests" / (name + "-" + std::to_string(::getpid()));
    // The same name can come back within one process, as in the language test, which asks for its
    // folder once per row. Deleting first means no settings.json of an earlier start is read by
    // the next one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Calls static boolean `name` of GameSurface (or `cls`) with `args`.
template <typename... Args> bool surfaceCall(const char* name, const char* signature, Args... args) {
    // The arguments travel as C varargs, so nothing converts them to what `signature` says: an (J)
    // parameter needs a real jlong, while a float is promoted to double, which is what JNI reads
    // for F.
    JNIEnv* e = env();
    jclass c = hostClass(e, "GameSurface");
    jmethodID m = staticMethod(e, c, name, signature);
    // A null method ID must not reach the JVM, so a missing method ends here as false, the same
    // answer as a refused call. A caller that expects a refusal therefore has to look at the log
    // as well.
    const bool taken = m && e->CallStaticBooleanMethod(c, m, args...) == JNI_TRUE;
    threw(e);
    // The test thread does not return to Java between calls, so the JVM has no moment to free its
    // local references by itself. The helpers delete the ones they make, or loops over frames and
    // moves would pile them up.
    e->DeleteLocalRef(c);
    return taken;
}

// Makes a new local reference that belongs to the caller. NewStringUTF reads modified UTF-8, which
// is the same as plain UTF-8 for the ASCII paths, node names and moves passed here.
jstring text(const std::string& s) {
    return env()->NewStringUTF(s.c_str());
}

// Starts the game through the Java host rather than the bare native, so that the host's own clock
// and frame loop go with it. `data` has to exist already, which scratch sees to, and is where
// settings.json appears. False means the start was refused.
bool hostStart(const fs::path& data, int width = kWidth, int height = kHeight) {
    JNIEnv* e = env();
    jclass c = hostClass(e, "SurfaceHost");
    jmethodID m = staticMethod(e, c, "start", "(Ljava/lang/String;Ljava/lang/String;II)Z");
    const bool taken = e->CallStaticBooleanMethod(c, m, text(ICECREAM_TEST_ASSET_DIR), text(data.string()),
                                                  width, height) == JNI_TRUE;
    threw(e);
    e->DeleteLocalRef(c);
    return taken;
}

// `n` frames of the host's render loop (one fixed step each).
void hostFrames(int n) {
    JNIEnv* e = env();
    jclass c = hostClass(e, "SurfaceHost");
    // The first frame after a start only sets the clock and runs no step, so `n` frames right
    // after hostStart give n - 1 steps: 75 frames leave the game's frame counter at 74.
    e->CallStaticVoidMethod(c, staticMethod(e, c, "frames", "(I)V"), n);
    threw(e);
    e->DeleteLocalRef(c);
}

// Draws one frame at a clock value of the test's choosing, past the host's loop. The clock decides
// how many steps run, from none to four, so a test can draw without moving the game on.
bool drawFrameAt(long long clockNanos) {
    return surfaceCall("drawFrame", "(J)Z", static_cast<jlong>(clockNanos));
}

// False when no game is running, and that refusal is logged, so callers that are unsure ask dump()
// first. A stop that is taken also writes the settings file.
bool stopGame() {
    return surfaceCall("stop", "()Z");
}

// Takes over the local reference `s` and deletes it, so the caller must not use it afterwards.
// Null gives an empty string. The characters are copied before they are released, because the
// JVM's buffer is invalid after that.
std::string javaText(JNIEnv* e, jstring s) {
    if (!s) return {};
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    return out;
}

// The game's state dump through the dumpState native; null JSON when refused.
json dump() {
    JNIEnv* e = env();
    jclass c = hostClass(e, "GameSurface");
    // With no game running the native answers null and logs a refusal under the tag "surface".
    // Code that compares surfaceLog() must therefore clear the log after its last dump and before
    // the call it examines.
    auto s = static_cast<jstring>(
        e->CallStaticObjectMethod(c, staticMethod(e, c, "dumpState", "()Ljava/lang/String;")));
    threw(e);
    e->DeleteLocalRef(c);
    // The null JSON doubles as the tests' question whether a game is running: is_null() is true
    // before a start and after a stop.
    return s ? json::parse(javaText(e, s)) : json();
}

// What the Java host received from the game since the last call.
std::vector<std::string> hostReceived() {
    JNIEnv* e = env();
    jclass c = hostClass(e, "HostLog");
    auto s = static_cast<jstring>(
        e->CallStaticObjectMethod(c, staticMethod(e, c, "take", "()Ljava/lang/String;")));
    e->DeleteLocalRef(c);
    std::vector<std::string> out;
    std::string all = javaText(e, s);
    for (std::size_t at = 0; at < all.size();) {
        // find gives npos when the last line has no newline, and min turns that into the end of
        // the text. "a\nb" gives "a" from 0 to 1 and "b" from 2 to 3, then `at` is 4 and the loop
        // ends. A newline at the very end adds no empty entry.
        const std::size_t end = std::min(all.find('\n', at), all.size());
        out.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Only the lines the surface natives log about themselves, oldest first, so that a test can demand
// exactly one refusal and ignore what the game logs beside it.
std::vector<std::string> surfaceLog() {
    std::vector<std::string> out;
    for (const auto& l : engine::logLines())
        if (l.tag == "surface") out.push_back(l.message);
    return out;
}

// One move as the Java player reads it (see SurfaceHost.java).
std::string moveLine(const autoplay::AutoMove& m) {
    // at() below throws for a kind that is not in this table, so a new kind of move has to be
    // added here and taught to the Java player as well.
    static const std::map<autoplay::AutoMove::Kind, const char*> kinds = {
        {autoplay::AutoMove::Kind::Tap, "tap"},
        {autoplay::AutoMove::Kind::Drag, "drag"},
        {autoplay::AutoMove::Kind::Wait, "wait"},
        {autoplay::AutoMove::Kind::Back, "back"}};
    // Seventeen significant digits bring a double back bit for bit when Java parses it, so the
    // host plays the same offsets and waits as the table holds. The longest such text has 24
    // characters and fits the buffer.
    auto number = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return std::string(buffer);
    };
    // The conditions become one field of the form key=value;key=value, and stay empty when the
    // move has none.
    std::string until;
    for (const auto& a : m.until)
        until += (until.empty() ? "" : ";") + a.key + "=" + number(a.value);
    // The order of these eleven fields is the agreement with the Java player, which gets no names
    // with them. A field added or moved here has to be added or moved there.
    const std::string fields[] = {kinds.at(m.kind),
                                  m.node,
                                  m.target,
                                  number(m.offset.x),
                                  number(m.offset.y),
                                  m.scene,
                                  number(m.seconds),
                                  m.gate ? "1" : "0",
                                  m.still ? "1" : "0",
                                  m.note,
                                  until};
    // The first field is the kind and is never empty, so from the second one on each field gets
    // its tab, even when it is empty itself. A wait without node and target starts "wait", tab,
    // tab, tab, and the columns keep their places. A tab inside a note or a name would shift them.
    std::string line;
    for (const auto& f : fields)
        line += (line.empty() ? "" : "\t") + f;
    return line;
}

// Plays `moves` through the Java host; "" or the failing move.
std::string hostPlayMoves(const std::vector<autoplay::AutoMove>& moves, int captureFrames) {
    JNIEnv* e = env();
    jclass stringClass = e->FindClass("java/lang/String");
    // The array starts out filled with null; the loop below replaces each element, so the host
    // sees one line per move in the order of the table.
    jobjectArray lines = e->NewObjectArray(static_cast<jsize>(moves.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        jstring line = text(moveLine(moves[i]));
        e->SetObjectArrayElement(lines, static_cast<jsize>(i), line);
        // The array holds the string by now, so the local reference can go. Without this, one
        // reference per move would stay alive for the whole play.
        e->DeleteLocalRef(line);
    }
    jclass c = hostClass(e, "SurfaceHost");
    jmethodID play = staticMethod(e, c, "play", "([Ljava/lang/String;I)Ljava/lang/String;");
    auto result = static_cast<jstring>(e->CallStaticObjectMethod(c, play, lines, captureFrames));
    // The exception is asked for before `result` is used, because the return value of a call that
    // threw means nothing. The text returned in that case is not empty, so callers that compare
    // with "" report it like a failed move.
    const bool failed = threw(e);
    e->DeleteLocalRef(c);
    e->DeleteLocalRef(lines);
    e->DeleteLocalRef(stringClass);
    return failed ? "the Java host threw" : javaText(e, result);
}

// Plays the whole game for `flavour` through the Java host; "" or the failing move.
std::string hostPlay(int flavour, int captureFrames) {
    return hostPlayMoves(autoplay::wholeGame(flavour), captureFrames);
}

// The first part of a game: splash, home, the flavour choice and the kitchen's first four steps (two scene
// changes, every kind of move).
std::vector<autoplay::AutoMove> openingMoves(int flavour) {
    // The order matters: the shell's moves bring the game from the splash to the kitchen, where
    // the steps appended after them begin.
    auto moves = autoplay::shellMoves(flavour);
    const auto steps = autoplay::makingSteps1To4(flavour);
    moves.insert(moves.end(), steps.begin(), steps.end());
    return moves;
}

// The frame the Java host read at the decoration, 0xAARRGGBB.
std::vector<std::uint32_t> decorationFrame() {
    JNIEnv* e = env();
    jclass c = hostClass(e, "SurfaceHost");
    auto frame =
        static_cast<jintArray>(e->GetStaticObjectField(c, e->GetStaticFieldID(c, "decorationFrame", "[I")));
    e->DeleteLocalRef(c);
    std::vector<std::uint32_t> out;
    // Null means that the host captured nothing. The empty vector then fails the caller's size
    // check with a clear message instead of crashing the comparison.
    if (!frame) return out;
    std::vector<jint> values(static_cast<std::size_t>(e->GetArrayLength(frame)));
    e->GetIntArrayRegion(frame, 0, static_cast<jsize>(values.size()), values.data());
    e->DeleteLocalRef(frame);
    // Java's int is signed; the conversion to uint32_t keeps the bits, so an opaque white pixel,
    // -1 in Java, becomes 0xffffffff.
    out.assign(values.begin(), values.end());
    return out;
}

// Runs the desktop's headless game with `args`; its exit status.
int runDesktop(std::vector<std::string> args) {
    // By convention the first argument is the program itself. It has to go in before the pointers
    // are taken below, since an insertion moves the strings and would leave those pointers
    // dangling.
    args.insert(args.begin(), ICECREAM_TEST_GAME);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number and does not set errno, so anything but 0 means that no
    // child exists and there is nothing to wait for.
    if (posix_spawn(&pid, ICECREAM_TEST_GAME, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child that was ended by a signal has no exit status. It gives -1, so a crash of the
    // desktop's game is not mistaken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The desktop's offscreen picture of the decoration scene, the same frames after it first ran.
std::vector<std::uint32_t> desktopDecoration(int flavour, const fs::path& dir) {
    const fs::path script = dir / "shot.txt", picture = dir / "desktop.png";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the child process opens it.
    std::ofstream(script) << "wait " << kDecorationWait << "\nscreenshot " << picture.string() << "\n";
    // The desktop's run gets a settings file of its own in `dir`, because settings.json there
    // belongs to the library's game, which is still running while the child plays.
    const int status = runDesktop({"--headless", "--assets", ICECREAM_TEST_ASSET_DIR, "--settings",
                                   (dir / "desktop-settings.json").string(), "--autoplay",
                                   flavour == 7 ? "peach" : "chocolate", "--until", "decoration", "--script",
                                   script.string()});
    EXPECT_EQ(status, 0) << "the desktop's headless run";
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(picture.string().c_str());
    // A run that failed leaves no picture, and the empty result then shows up in the comparison as
    // "786432 pixels against 0".
    if (!loaded) return out;
    // In this format each 32-bit word reads 0xAARRGGBB, the same layout as the ints Java hands
    // over, so the two pictures can be compared word by word whatever format the PNG was loaded
    // in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // A failed conversion leaves `argb` null, which ends the loop before it begins;
    // SDL_FreeSurface accepts null too.
    for (int y = 0; argb && y < argb->h; ++y) {
        // Rows are found by the surface's pitch in bytes, not by width times four, because SDL may
        // pad them. Only the `w` real pixels of each row are copied, so the result has no gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return out;
}

// Keeps the frame the library drew as a PNG beside the other screenshots.
void savePicture(const std::vector<std::uint32_t>& argb, const std::string& name) {
    fs::create_directories(ICECREAM_TEST_SCREENSHOT_DIR);
    // The surface borrows the pixels of `argb` and SDL does not free them with it. The const_cast
    // only satisfies the signature, as saving just reads. `argb` must hold kWidth * kHeight
    // pixels, since nothing here checks that.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), kWidth,
                                                        kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    IMG_SavePNG(s, (fs::path(ICECREAM_TEST_SCREENSHOT_DIR) / name).string().c_str());
    SDL_FreeSurface(s);
}

// How many pixels differ, and where the first one is.
std::string difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // An empty text means equal, so tests compare the result with "" and get the description
    // printed when it is something else.
    if (a.size() != b.size()) return std::to_string(a.size()) + " pixels against " + std::to_string(b.size());
    std::size_t count = 0, first = 0;
    // The counter is only touched for a pixel that differs, and its old value 0 marks the first
    // one.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && count++ == 0) first = i;
    if (count == 0) return {};
    char where[120];
    // The index is turned back into a position by the row width: index 2050 is at (2050 % 1024,
    // 2050 / 1024) = (2, 2).
    std::snprintf(where, sizeof where, "%zu pixels differ, the first at (%zu, %zu): %08x against %08x", count,
                  first % kWidth, first / kWidth, a[first], b[first]);
    return where;
}

// The game, its log and the host's record of calls are process-wide, and the tests share them.
// SetUp empties the two records and TearDown stops a game that still runs, so that no test sees
// what another one left.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        engine::clearLog();
        env();
        // Taking the lines and dropping them empties the host's record, so a test reads only the
        // calls made since its own start.
        hostReceived();
    }
    void TearDown() override {
        // A test that leaves early through a failed ASSERT keeps its game running, and the next
        // start would then be refused as a second one. The dump is asked first because a stop
        // without a game is itself a refusal.
        if (!dump().is_null()) stopGame();
    }
};

} // namespace

// --- the whole game -------------------------------------------------------------------------------------

class WholeGameThroughTheNatives : public SurfaceTest, public ::testing::WithParamInterface<int> {};

// One game is played from splash to the decoration's menu button. The checks then go from the end
// state through the calls the host received and the frame caught on the way to the settings
// written by the stop. The desktop's program plays the same game for the comparison.
TEST_P(WholeGameThroughTheNatives, PlaysEveryStepAndDrawsTheDesktopsPicture) {
    const int flavour = GetParam();
    const std::string name = flavour == 7 ? "peach" : "chocolate";
    const fs::path dir = scratch("surface-game-" + name);
    ASSERT_TRUE(hostStart(dir));
    ASSERT_EQ(hostPlay(flavour, kDecorationFrames), "") << "the Java host's move that failed";

    const json state = dump();
    EXPECT_EQ(state["scene"], "IceCreamMakerClass1") << "the decoration's menu button starts a new kitchen";
    EXPECT_EQ(state["state"]["stage"], 0);
    EXPECT_EQ(state["globals"]["flavour_global"], flavour);
    std::vector<std::string> screens;
    bool advert = false;
    // hostReceived empties the record, so both questions, the order of the screens and the
    // advertisement, are answered in this single pass.
    for (const auto& call : hostReceived()) {
        if (call.rfind("AppActivity.mainScreen", 0) == 0) screens.push_back(call);
        advert = advert || call == "QelActivity.showInterstitialAd";
    }
    EXPECT_EQ(screens,
              (std::vector<std::string>{"AppActivity.mainScreenTrue", "AppActivity.mainScreenFalse",
                                        "AppActivity.mainScreenFalse", "AppActivity.mainScreenFalse"}))
        << "home, making, decoration, the new making scene: each reached the Java host from the game thread";
    EXPECT_TRUE(advert) << "the decoration's menu button asks the host for its advertisement";

    const auto frame = decorationFrame();
    // This has to stop the test rather than just note the failure, because savePicture reads the
    // full number of pixels from the vector whatever its size is.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight));
    savePicture(frame, "jni-decoration-" + name + ".png");
    // Counts pixels that are fully opaque and not black. More than 707788 of the 786432 must
    // qualify, so an empty or black frame fails here, where the reason is plain, and not only in
    // the comparison.
    std::size_t opaque = 0;
    for (std::uint32_t p : frame)
        opaque += (p >> 24) == 0xff && (p & 0xffffff) != 0;
    EXPECT_GT(opaque, frame.size() * 9 / 10) << "the decoration scene fills the picture";
    EXPECT_EQ(difference(frame, desktopDecoration(flavour, dir)), "")
        << "the library's frame against the desktop's offscreen screenshot of the same moment";

    // The stop comes before the file is opened because it is what flushes the settings to disk.
    ASSERT_TRUE(stopGame());
    std::ifstream settings(dir / "settings.json");
    ASSERT_TRUE(settings) << "the settings live in the host's data folder";
    const json stored = json::parse(settings);
    EXPECT_EQ(stored["Ad_Gravity_Bottom"], true);
    EXPECT_TRUE(stored.contains("AdScaleRatio") && stored.contains("Scale_Ratio"));
}

INSTANTIATE_TEST_SUITE_P(Flavours, WholeGameThroughTheNatives, ::testing::Values(5, 7),
                         [](const ::testing::TestParamInfo<int>& testInfo) {
                             // The text becomes part of the test's name, where googletest allows
                             // letters and digits only, and it has to differ for each value.
                             return testInfo.param == 7 ? std::string("FuzzyPeach")
                                                        : std::string("Chocolate");
                         });

// --- host callbacks from the host's threads -----------------------------------------------------------

// Every AndroidJNI native and every GameSurface native that cannot steer the game, from four Java threads
// at once while the game's first part is played (the tsan preset runs this under ThreadSanitizer).
TEST_F(SurfaceTest, CallbacksFromFourHostThreadsDuringPlayArriveInOrderOnTheGameThread) {
    constexpr int kThreads = 4;
    ASSERT_TRUE(hostStart(scratch("surface-hammer")));
    JNIEnv* e = env();
    jclass hammer = hostClass(e, "CallbackHammer");
    // The log keeps only its latest lines, so the lines that tell what was applied are followed as they
    // come, with the thread that logged them.
    static const std::string prefix = "MoreAppExtras : ";
    std::vector<engine::LogLine> extrasLines;
    bool otherThread = false;
    // The Java host plays on the thread that calls it, so the test's own thread is the game's
    // thread for the whole run.
    const std::thread::id gameThread = std::this_thread::get_id();
    // The watcher runs on whichever thread logs the line. That is what makes the comparison of
    // thread ids below say where a callback was applied.
    engine::setLogWatcher([&](const engine::LogLine& line) {
        if (line.message != "img Path" && line.message.rfind(prefix, 0) != 0) return;
        extrasLines.push_back(line);
        if (std::this_thread::get_id() != gameThread) otherThread = true;
    });
    // The four threads begin before the first move and end after the last one, so their calls fall
    // on the splash, the scene changes and the kitchen steps alike.
    e->CallStaticVoidMethod(hammer, staticMethod(e, hammer, "start", "(I)V"), kThreads);
    // Beside the game's first part: the whole game through the natives is played above, and beside it the
    // threads would only send more rounds of the same calls (six minutes of two cores under ThreadSanitizer).
    const std::string played = hostPlayMoves(openingMoves(5), 0);
    e->CallStaticVoidMethod(hammer, staticMethod(e, hammer, "stop", "()V"));
    ASSERT_FALSE(threw(e));
    hostFrames(1); // the step that applies what the threads sent last
    engine::setLogWatcher({});
    EXPECT_FALSE(otherThread) << "a callback was applied on a host thread, not on the game's";
    EXPECT_EQ(played, "") << "the game went on while the host's threads sent their callbacks";

    // The hammer counts for each thread how many rounds it sent. These counts, read after its
    // stop, are what the applied rounds are measured against.
    auto roundsArray =
        static_cast<jintArray>(e->GetStaticObjectField(hammer, e->GetStaticFieldID(hammer, "rounds", "[I")));
    std::vector<jint> rounds(kThreads);
    e->GetIntArrayRegion(roundsArray, 0, kThreads, rounds.data());
    auto surprisesArray = static_cast<jintArray>(
        e->GetStaticObjectField(hammer, e->GetStaticFieldID(hammer, "surprises", "[I")));
    std::vector<jint> surprises(kThreads);
    e->GetIntArrayRegion(surprisesArray, 0, kThreads, surprises.data());
    e->DeleteLocalRef(hammer);
    EXPECT_EQ(surprises, std::vector<jint>(kThreads, 0))
        << "the surface natives from the host's other threads: refused start and resume, a taken resize, "
           "foreign touches taken and ignored, a dump every time";

    // Each round's getMoreAppExtras({thread, round}) logs "img Path" and its two values when applied.
    std::vector<std::vector<int>> applied(kThreads);
    std::string lastExtras;
    const auto& lines = extrasLines;
    // A round shows as three lines in a row: "img Path", the thread, the round. With
    // "MoreAppExtras : 2" and "MoreAppExtras : 17" after the marker, 17 goes to applied[2] and
    // lastExtras becomes "2,17". The three lines stay together because one thread applies the
    // callbacks one after another. Writing the bound as i + 2 also copes with fewer than three
    // lines.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].message != "img Path" || lines[i + 1].message.rfind(prefix, 0) != 0) continue;
        const int thread = std::stoi(lines[i + 1].message.substr(prefix.size()));
        const int round = std::stoi(lines[i + 2].message.substr(prefix.size()));
        // The number comes out of a log text and is used as an index on the next line, so a wrong
        // one has to end the test here.
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << lines[i + 1].message;
        applied[thread].push_back(round);
        lastExtras = std::to_string(thread) + "," + std::to_string(round);
    }
    for (int t = 0; t < kThreads; ++t) {
        // With hardly any rounds the order check below would pass without having tested much, so a
        // minimum is asked for first.
        EXPECT_GT(rounds[t], 20) << "thread " << t << " sent few rounds";
        // Three rounds sent must give exactly {0, 1, 2}. Comparing whole lists catches a lost
        // round, one applied twice and two that changed places. The order between different
        // threads is left open.
        std::vector<int> expected(static_cast<std::size_t>(rounds[t]));
        for (int r = 0; r < rounds[t]; ++r)
            expected[static_cast<std::size_t>(r)] = r;
        EXPECT_EQ(applied[t], expected) << "thread " << t << ": every round applied once, in the order sent";
    }
    const json state = dump();
    EXPECT_EQ(state["globals"]["MoreAppExtras"], lastExtras) << "the globals hold the last callback applied";
    EXPECT_EQ(state["paused"], false) << "every thread's PauseView was followed by its ResumeView";
    bool homeReported = false;
    for (const auto& call : hostReceived())
        homeReported = homeReported || call == "AppActivity.mainScreenTrue";
    EXPECT_TRUE(homeReported) << "the game's calls into the host still reach it";
}

TEST_F(SurfaceTest, CallbacksWhileTheGameRunsWaitForTheStartOfTheNextStep) {
    ASSERT_TRUE(hostStart(scratch("surface-queue")));
    // The first frame runs no step and the second one runs the first step, so the game is properly
    // under way when the callbacks come.
    hostFrames(2);
    JNIEnv* e = env();
    jclass bridge = hostClass(e, "AndroidJNI");
    e->CallStaticVoidMethod(bridge, staticMethod(e, bridge, "getMorePath", "(Ljava/lang/String;)V"),
                            text("/queued"));
    // An int array {8, 9} arrives in the globals as the text "8,9", which is what the check after
    // the step looks for.
    jintArray extras = e->NewIntArray(2);
    const jint values[2] = {8, 9};
    e->SetIntArrayRegion(extras, 0, 2, values);
    e->CallStaticVoidMethod(bridge, staticMethod(e, bridge, "getMoreAppExtras", "([I)V"), extras);
    e->CallStaticVoidMethod(bridge, staticMethod(e, bridge, "PauseView", "()V"));
    e->DeleteLocalRef(bridge);
    ASSERT_FALSE(threw(e));

    json state = dump();
    // The value before the step is kept instead of assuming that it is empty; the frame without a
    // step has to leave exactly this value.
    const json before = state["globals"]["MoreAppPath"];
    EXPECT_NE(before, "/queued");
    EXPECT_EQ(state["paused"], false) << "nothing is applied on the host's thread";
    JNIEnv* j = env();
    jclass host = hostClass(j, "SurfaceHost");
    // Drawing at the clock value of the host's last frame means that no time has passed, so a
    // frame is drawn but no step is due. That separates "applied by a step" from "applied by a
    // frame".
    const jlong clock = j->GetStaticLongField(host, j->GetStaticFieldID(host, "clock", "J"));
    j->DeleteLocalRef(host);
    ASSERT_TRUE(drawFrameAt(clock)) << "a frame with no step due";
    EXPECT_EQ(dump()["globals"]["MoreAppPath"], before) << "a frame without a step applies nothing";
    // One regular frame runs one step, and all three calls made above take effect at its start,
    // PauseView included.
    hostFrames(1);
    state = dump();
    EXPECT_EQ(state["globals"]["MoreAppPath"], "/queued");
    EXPECT_EQ(state["globals"]["MoreAppExtras"], "8,9");
    EXPECT_EQ(state["paused"], true) << "PauseView paused the game at the start of the step";
    // Read after the step that applied the pause, so that step's own effect on the time is already
    // in it.
    const double time = state["time"];
    hostFrames(3);
    EXPECT_EQ(dump()["time"], time) << "scene time stands while PauseView holds it";
}

// --- lifecycle ------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, StartsAgainAfterAStopInTheSameProcess) {
    struct Run {
        int width, height;
        double scaleRatio; // only the process's first home screen scales itself and stores 0.85
    };
    // The third run repeats the first one's size but expects 1.0, which shows that the stored
    // ratio depends on what the process did before and not on the surface. The first row needs a
    // process in which no home screen has appeared yet.
    const Run runs[] = {{kWidth, kHeight, 0.85}, {800, 600, 1.0}, {kWidth, kHeight, 1.0}};
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const fs::path data = scratch("surface-restart-" + std::to_string(i));
        ASSERT_TRUE(hostStart(data, run.width, run.height));
        hostFrames(75); // the splash's second, then the home screen
        const json state = dump();
        EXPECT_EQ(state["scene"], "HelloWorld");
        EXPECT_EQ(state["frames"], 74) << "the first frame after a start runs no step";
        const auto received = hostReceived();
        // Guards the front and back accesses below, which would be undefined on an empty list.
        ASSERT_GE(received.size(), 3u);
        EXPECT_EQ(received[0], "AppActivity.hideMore") << "a fresh splash screen";
        EXPECT_EQ(received.back(), "AppActivity.mainScreenTrue");

        JNIEnv* e = env();
        // The array has exactly one int per pixel of this run's surface, so a picture still sized
        // for the run before would not pass as this one's.
        jintArray pixels = e->NewIntArray(run.width * run.height);
        EXPECT_TRUE(surfaceCall("readPixels", "([I)Z", pixels)) << "a frame of the surface's size";
        e->DeleteLocalRef(pixels);
        ASSERT_TRUE(stopGame());
        EXPECT_TRUE(dump().is_null()) << "nothing runs after the stop";

        std::ifstream file(data / "settings.json");
        ASSERT_TRUE(file) << "the stop flushed the settings";
        const json stored = json::parse(file);
        EXPECT_NEAR(stored["Scale_Ratio"].get<double>(), run.scaleRatio, 1e-6);
    }
}

TEST_F(SurfaceTest, TheDevicesLanguagesChooseTheGamesLanguage) {
    struct Case {
        const char* tags;
        const char* language; // the dump's language; nullptr for English (no field)
    };
    // The tags are tried in order and the first one the game can use decides: "ja-JP,pt-BR" skips
    // Japanese and ends at pt_BR, while "en-GB,fr-FR" stops at English. An unsupported or empty
    // list gives English, and since those rows follow others, they also show that an earlier
    // choice does not stick.
    const Case cases[] = {
        {"de-AT,en-US", "de"}, {"ja-JP,pt-BR", "pt_BR"}, {"en-GB,fr-FR", nullptr}, {"zh-CN", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        // The languages are handed over before the start. Unlike most of the surface's natives,
        // this one is taken while no game runs.
        ASSERT_TRUE(surfaceCall("language", "(Ljava/lang/String;)Z", text(c.tags)));
        ASSERT_TRUE(hostStart(scratch("surface-language")));
        hostFrames(2);
        const json state = dump();
        if (c.language) {
            EXPECT_EQ(state.value("language", ""), c.language);
        } else {
            EXPECT_FALSE(state.contains("language"));
        }
        ASSERT_TRUE(stopGame());
    }
}

TEST_F(SurfaceTest, FramesRunTheStepsDueByTheHostsClock) {
    ASSERT_TRUE(hostStart(scratch("surface-clock")));
    // A sixtieth of a second is 16,666,666.67 ns. The value is rounded up, so one kFrame is enough
    // for one step and never falls a fraction short.
    constexpr long long kFrame = 16'666'667, kSecond = 1'000'000'000;
    struct Case {
        const char* what;
        long long advance; // nanoseconds since the last frame
        int steps;
    };
    // The rows build on each other, since the time left over from one frame counts in the next.
    // Half a frame is 8,333,333 ns and runs nothing; 8,333,334 more make it 16,666,667 and run one
    // step. After the clock went back, counting goes on from the lower value. Of the 600 steps in
    // the stall four run and one is kept, which is why the frame after it runs two.
    const Case cases[] = {
        {"the first frame after the start", 0, 0},
        {"one frame later", kFrame, 1},
        {"the same clock again", 0, 0},
        {"three frames later", 3 * kFrame, 3},
        {"a clock that went back", -kSecond, 0},
        {"half a frame", kFrame / 2, 0},
        {"the other half", kFrame / 2 + 1, 1},
        {"a ten-second stall: at most four steps, the rest dropped", 10 * kSecond, 4},
        {"the next frame: one step and the step kept from the stall", kFrame, 2},
        {"then the clock as usual", kFrame, 1},
    };
    // Starting at five seconds shows that the first clock value is only a reference: it is not
    // taken for five seconds that have passed.
    long long clock = 5 * kSecond;
    // Minus one says that there is no earlier frame. The first row is then compared with the
    // counter itself, later rows with its growth.
    long long frames = -1;
    for (const Case& c : cases) {
        clock += c.advance;
        ASSERT_TRUE(drawFrameAt(clock)) << c.what;
        const long long now = dump()["frames"];
        EXPECT_EQ(frames >= 0 ? now - frames : now, c.steps) << c.what;
        frames = now;
    }
}

TEST_F(SurfaceTest, PauseAndResumeAreTheTripToTheBackgroundAndBack) {
    ASSERT_TRUE(hostStart(scratch("surface-pause")));
    // Eighty frames take the game past the splash to the home screen, where music plays whose
    // volume can be checked.
    hostFrames(80);
    ASSERT_EQ(dump()["scene"], "HelloWorld");
    ASSERT_TRUE(surfaceCall("pause", "()Z"));
    json state = dump();
    EXPECT_EQ(state["paused"], true);
    // In the background the music is turned down to a millionth and not to zero, so the test
    // compares with that value within a narrow tolerance.
    EXPECT_NEAR(state["sound"]["musicVolume"].get<double>(), 0.000001, 1e-9);
    const double time = state["time"];
    hostFrames(30);
    EXPECT_EQ(dump()["time"], time) << "frames drawn in the background do not move the game on";
    ASSERT_TRUE(surfaceCall("resume", "()Z"));
    // One frame after the resume is enough to see the scene's time move on again.
    hostFrames(1);
    state = dump();
    EXPECT_EQ(state["paused"], false);
    EXPECT_NEAR(state["sound"]["musicVolume"].get<double>(), 1.0, 1e-9);
    EXPECT_GT(state["time"].get<double>(), time);
}

TEST_F(SurfaceTest, TouchesFollowOneFingerInViewPixelsOfTheResizedSurface) {
    ASSERT_TRUE(hostStart(scratch("surface-touch"), 640, 480));
    hostFrames(80);
    // The new size has the same 4:3 shape as the start's 640 x 480, so the picture only shrinks.
    // The touches that follow must be read in the new surface's pixels; with the old scale they
    // would miss the button.
    ASSERT_TRUE(surfaceCall("resize", "(II)Z", 512, 384));
    hostFrames(1);
    JNIEnv* e = env();
    jclass c = hostClass(e, "GameSurface");
    auto box = static_cast<jfloatArray>(e->CallStaticObjectMethod(
        c, staticMethod(e, c, "nodeBounds", "(Ljava/lang/String;)[F"), text("playButton")));
    e->DeleteLocalRef(c);
    ASSERT_NE(box, nullptr);
    jfloat b[4];
    e->GetFloatArrayRegion(box, 0, 4, b);
    // The four numbers are the left and top edge, the width and the height in view pixels, so this
    // is the middle of the button, the point pressed from here on.
    const float x = b[0] + b[2] / 2, y = b[1] + b[3] / 2;
    EXPECT_TRUE(x > 0 && x < 512 && y > 0 && y < 384) << "the play button lies on the 512 x 384 surface";
    // The cast gives null the same type as the other element, without which the list's type could
    // not be deduced. Null and "" both have to give null rather than the bounds of some nameless
    // node.
    for (jstring nameless : {static_cast<jstring>(nullptr), text("")}) {
        jclass gs = hostClass(e, "GameSurface");
        jobject none = e->CallStaticObjectMethod(
            gs, staticMethod(e, gs, "nodeBounds", "(Ljava/lang/String;)[F"), nameless);
        e->DeleteLocalRef(gs);
        EXPECT_EQ(none, nullptr) << "a node without a name has bounds (the scene root's)";
    }

    // While a first finger rests on an empty spot, a second one presses play: only the first one counts.
    EXPECT_TRUE(surfaceCall("touchDown", "(IFF)Z", 3, 5.0f, 5.0f));
    hostFrames(1);
    // The native answers true because the call fits the game's state, though the game goes on
    // following finger 3 and ignores this one.
    EXPECT_TRUE(surfaceCall("touchDown", "(IFF)Z", 4, x, y));
    hostFrames(1);
    EXPECT_TRUE(surfaceCall("touchUp", "(IFF)Z", 4, x, y));
    // The same number of frames as after the successful press below, so the unchanged scene means
    // that nothing was pressed and not that the change was still on its way.
    hostFrames(30);
    EXPECT_EQ(dump()["scene"], "HelloWorld") << "the second finger's press did not reach the play button";
    // Lifting the first finger frees the game to follow another one; until then finger 4 would go
    // on being ignored.
    EXPECT_TRUE(surfaceCall("touchUp", "(IFF)Z", 3, 5.0f, 5.0f));
    EXPECT_TRUE(surfaceCall("touchDown", "(IFF)Z", 4, x, y));
    hostFrames(1);
    EXPECT_TRUE(surfaceCall("touchUp", "(IFF)Z", 4, x, y));
    hostFrames(30);
    EXPECT_EQ(dump()["scene"], "IceCreamMakerClass1") << "alone, the same finger presses play";

    jintArray small = e->NewIntArray(512 * 384);
    EXPECT_TRUE(surfaceCall("readPixels", "([I)Z", small)) << "the frame has the new size";
    e->DeleteLocalRef(small);
}

// --- calls that do not fit the game's state ------------------------------------------------------------

namespace {

// phaseName uses these values as indexes into its table, so the order of the two has to stay the
// same.
enum class Phase { NotStarted, StartedNoFrame, Running, Background, Stopped };

const char* phaseName(Phase p) {
    static const char* const names[] = {"not started", "started, no frame yet", "running",
                                        "in the background", "stopped"};
    return names[static_cast<int>(p)];
}

// Brings the game into `phase` from whatever state the last row left. It returns void because
// googletest's ASSERT macros need that; a failure leaves only this function, not the test that
// called it.
void enter(Phase phase, const fs::path& data) {
    // Each row begins with a game of its own, since a start on top of a running one would be
    // refused.
    if (!dump().is_null()) stopGame();
    if (phase != Phase::NotStarted) {
        ASSERT_TRUE(hostStart(data));
    }
    // Two frames, so that at least one step has run. StartedNoFrame is left out on purpose: its
    // row needs a surface on which nothing has been drawn yet.
    if (phase == Phase::Running || phase == Phase::Background || phase == Phase::Stopped) hostFrames(2);
    if (phase == Phase::Background) {
        ASSERT_TRUE(surfaceCall("pause", "()Z"));
    }
    if (phase == Phase::Stopped) {
        ASSERT_TRUE(stopGame());
    }
    engine::clearLog();
}

// Calls the start native directly, since these arguments are meant to be refused. A null pointer
// here becomes a null Java string, which is a different case from a folder that does not exist.
bool startWith(const char* assets, const char* data, int width, int height) {
    return surfaceCall("start", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z", assets ? text(assets) : nullptr,
                       data ? text(data) : nullptr, width, height, JNI_FALSE);
}

bool readInto(int length) {
    JNIEnv* e = env();
    // A negative length stands for a null array; zero would be a real but empty one.
    jintArray buffer = length >= 0 ? e->NewIntArray(length) : nullptr;
    const bool taken = surfaceCall("readPixels", "([I)Z", buffer);
    if (buffer) e->DeleteLocalRef(buffer);
    return taken;
}

bool objectCall(const char* name, const char* signature, jstring arg = nullptr) {
    JNIEnv* e = env();
    jclass c = hostClass(e, "GameSurface");
    jmethodID m = staticMethod(e, c, name, signature);
    // Without an argument the method is called with none, so a null `arg` does not test a null
    // string; it chooses the methods that take no parameter.
    jobject out = arg ? e->CallStaticObjectMethod(c, m, arg) : e->CallStaticObjectMethod(c, m);
    threw(e);
    e->DeleteLocalRef(c);
    if (out) e->DeleteLocalRef(out);
    // Only tells whether something came back. The reference is already deleted, and its value is
    // compared with null but not used.
    return out != nullptr;
}

struct WrongCall {
    Phase phase;
    const char* what;
    // Kept as a function so that it runs only after enter() has brought the game into the row's
    // phase, not while the table is built.
    std::function<bool()> call;
    std::string logged; // the one line under the tag "surface"
};

// A call of the touch native `name` at (x, y), and of the plain native `name`.
std::function<bool()> touch(const char* name, float x, float y) {
    // The lambda keeps the pointer `name` and not the text, so it has to be a string literal or
    // something else that outlives the table.
    return [=] { return surfaceCall(name, "(IFF)Z", 0, x, y); };
}
std::function<bool()> plain(const char* name) {
    return [=] { return surfaceCall(name, "()Z"); };
}
const std::string kNotStarted = " refused: the game is not started";

// Calls made before the game starts, the wrong starts among them.
std::vector<WrongCall> wrongCallsBeforeStart(const std::string& data) {
    const char* assets = ICECREAM_TEST_ASSET_DIR;
    const std::string& notStarted = kNotStarted;
    // The lambdas that use `data` capture a copy of the string, so its c_str() is still valid when
    // the row runs, long after this function returned. The sizes 0, -5 and 9000 lie on both sides
    // of the allowed 1 to 8192, and a null folder is reported like an empty name.
    return {
        {Phase::NotStarted, "a frame", [] { return drawFrameAt(1); }, "drawFrame" + notStarted},
        {Phase::NotStarted, "a resize", [] { return surfaceCall("resize", "(II)Z", 800, 600); },
         "resize" + notStarted},
        {Phase::NotStarted, "a touch down", touch("touchDown", 10, 10), "touchDown" + notStarted},
        {Phase::NotStarted, "a touch move", touch("touchMove", 10, 10), "touchMove" + notStarted},
        {Phase::NotStarted, "a touch up", touch("touchUp", 10, 10), "touchUp" + notStarted},
        {Phase::NotStarted, "a touch cancel", [] { return surfaceCall("touchCancel", "(I)Z", 0); },
         "touchCancel" + notStarted},
        {Phase::NotStarted, "the Back key", plain("backKey"), "backKey" + notStarted},
        {Phase::NotStarted, "a pause", plain("pause"), "pause" + notStarted},
        {Phase::NotStarted, "a resume", plain("resume"), "resume" + notStarted},
        {Phase::NotStarted, "a stop", plain("stop"), "stop" + notStarted},
        {Phase::NotStarted, "reading pixels", [] { return readInto(1); }, "readPixels" + notStarted},
        {Phase::NotStarted, "the state dump", [] { return objectCall("dumpState", "()Ljava/lang/String;"); },
         "dumpState" + notStarted},
        {Phase::NotStarted, "a node's bounds",
         [] { return objectCall("nodeBounds", "(Ljava/lang/String;)[F", text("playButton")); },
         "nodeBounds" + notStarted},
        {Phase::NotStarted, "a start with no width", [=] { return startWith(assets, data.c_str(), 0, 768); },
         "start refused: surface size 0 x 768 is not 1 to 8192 pixels each way"},
        {Phase::NotStarted, "a start with a negative height",
         [=] { return startWith(assets, data.c_str(), 1024, -5); },
         "start refused: surface size 1024 x -5 is not 1 to 8192 pixels each way"},
        {Phase::NotStarted, "a start on a giant surface",
         [=] { return startWith(assets, data.c_str(), 9000, 768); },
         "start refused: surface size 9000 x 768 is not 1 to 8192 pixels each way"},
        {Phase::NotStarted, "a start without assets",
         [=] { return startWith("/nonexistent/assets", data.c_str(), 1024, 768); },
         "start refused: no asset folder at '/nonexistent/assets'"},
        {Phase::NotStarted, "a start with a null asset folder",
         [=] { return startWith(nullptr, data.c_str(), 1024, 768); }, "start refused: no asset folder at ''"},
        {Phase::NotStarted, "a start without a data folder",
         [=] { return startWith(assets, "/nonexistent/data", 1024, 768); },
         "start refused: no data folder at '/nonexistent/data'"},
    };
}

// Calls made once the game has started: before its first frame, while it runs, in the background, stopped.
std::vector<WrongCall> wrongCallsOnceStarted(const std::string& data) {
    const char* assets = ICECREAM_TEST_ASSET_DIR;
    const float nan = std::nanf(""), inf = INFINITY;
    const std::string& notStarted = kNotStarted;
    const std::string background = " refused: the game is in the background";
    // The read before the first frame passes a buffer of the right size, so the missing frame is
    // the only reason left to refuse it. 3.4e38 is still a finite float and passes the number
    // check, which leaves it to the distance limit. The 786432 in the texts is the default
    // surface, 1024 * 768.
    return {
        {Phase::StartedNoFrame, "reading pixels before the first frame",
         [] { return readInto(kWidth * kHeight); },
         "readPixels refused: no frame has been drawn at this size yet"},
        {Phase::Running, "a second start", [=] { return startWith(assets, data.c_str(), 1024, 768); },
         "start refused: the game is already running (stop it first)"},
        {Phase::Running, "a resume", plain("resume"), "resume refused: the game is not in the background"},
        {Phase::Running, "a resize to nothing", [] { return surfaceCall("resize", "(II)Z", 0, 10); },
         "resize refused: surface size 0 x 10 is not 1 to 8192 pixels each way"},
        {Phase::Running, "a touch at no number", touch("touchDown", nan, 10),
         "touchDown refused: the touch point is not a number"},
        {Phase::Running, "a move to infinity", touch("touchMove", 10, inf),
         "touchMove refused: the touch point is not a number"},
        {Phase::Running, "a touch far beyond any screen", touch("touchDown", 3.4e38f, 3.4e38f),
         "touchDown refused: the touch point is more than 1000000 pixels from the origin"},
        {Phase::Running, "reading pixels into null", [] { return readInto(-1); },
         "readPixels refused: the buffer holds 0 pixels, the frame has 786432"},
        {Phase::Running, "reading pixels into a short buffer", [] { return readInto(100); },
         "readPixels refused: the buffer holds 100 pixels, the frame has 786432"},
        {Phase::Background, "a touch down", touch("touchDown", 10, 10), "touchDown" + background},
        {Phase::Background, "a touch move", touch("touchMove", 10, 10), "touchMove" + background},
        {Phase::Background, "a touch up", touch("touchUp", 10, 10), "touchUp" + background},
        {Phase::Background, "a touch cancel", [] { return surfaceCall("touchCancel", "(I)Z", 0); },
         "touchCancel" + background},
        {Phase::Background, "the Back key", plain("backKey"), "backKey" + background},
        {Phase::Background, "a second pause", plain("pause"),
         "pause refused: the game is already in the background"},
        {Phase::Stopped, "a touch after the stop", touch("touchDown", 10, 10), "touchDown" + notStarted},
        {Phase::Stopped, "a frame after the stop", [] { return drawFrameAt(1); }, "drawFrame" + notStarted},
        {Phase::Stopped, "a second stop", plain("stop"), "stop" + notStarted},
    };
}

std::vector<WrongCall> wrongCalls(const std::string& data) {
    std::vector<WrongCall> rows = wrongCallsBeforeStart(data);
    for (WrongCall& row : wrongCallsOnceStarted(data))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace

TEST_F(SurfaceTest, EveryCallThatDoesNotFitTheStateIsRefusedWithItsReason) {
    const fs::path data = scratch("surface-wrong");
    for (const WrongCall& row : wrongCalls(data.string())) {
        SCOPED_TRACE(std::string(row.what) + " (" + phaseName(row.phase) + ")");
        enter(row.phase, data);
        // In the two phases without a game there is no state to compare, and the check is instead
        // that the refused call did not start one.
        const bool runs = row.phase != Phase::NotStarted && row.phase != Phase::Stopped;
        const json before = runs ? dump() : json();
        // Clears what enter() and the dump for `before` may have logged, so the comparison sees
        // the lines of this one call only.
        engine::clearLog();
        EXPECT_FALSE(row.call()) << "the call was taken";
        // Comparing the whole list demands one line with exactly this text: a refusal that logs
        // nothing, logs twice or gives another reason fails.
        EXPECT_EQ(surfaceLog(), std::vector<std::string>{row.logged});
        if (!runs) {
            engine::clearLog();
            EXPECT_TRUE(dump().is_null()) << "the refused call started nothing";
            continue;
        }
        // A refusal must leave the game as it was: no step run, no scene change, no pause set or
        // lifted.
        const json after = dump();
        EXPECT_EQ(after["frames"], before["frames"]);
        EXPECT_EQ(after["scene"], before["scene"]);
        EXPECT_EQ(after["paused"], before["paused"]);
    }
    engine::clearLog();
    if (!dump().is_null()) stopGame();
}

// A resize makes a new picture only for a new size, and the size picks the pictures' density: 2x from one and
// a half times the design size in either direction.
TEST_F(SurfaceTest, AResizeMakesThePictureAnewOnlyWhenTheSizeChangesAndPicksTheDensity) {
    ASSERT_TRUE(hostStart(scratch("surface-resize"), 640, 480));
    hostFrames(2);
    struct Case {
        const char* what;
        int width, height;
        bool readableAtOnce; // the last frame can be read before the next one is drawn
        int density;
    };
    // Each row starts from the size the row before it left, so their order matters. The design
    // size is 1024 x 768, and density 2 begins at 1536 wide or 1152 tall: 2400 x 1080 gets it by
    // width alone, 1024 x 1152 by height alone, and 1535 x 1151 misses both by one pixel.
    const Case cases[] = {
        {"the size the surface has (a re-created surface)", 640, 480, true, 1},
        {"a new size", 800, 600, false, 1},
        {"the new size again", 800, 600, true, 1},
        {"back to the first size", 640, 480, false, 1},
        {"twice the design size", 2048, 1536, false, 2},
        {"a phone's landscape screen", 2400, 1080, false, 2},
        {"just under one and a half times", 1535, 1151, false, 1},
        {"one and a half times as tall", 1024, 1152, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(surfaceCall("resize", "(II)Z", c.width, c.height));
        // Asked before another frame is drawn: an unchanged size keeps the last picture readable,
        // while a new size has no picture until the next frame. The buffer always fits the new
        // size, so its length is not what decides.
        EXPECT_EQ(readInto(c.width * c.height), c.readableAtOnce);
        hostFrames(1);
        EXPECT_TRUE(readInto(c.width * c.height)) << "a frame at the size";
        // A buffer one pixel short must be refused, which shows that the picture is no smaller
        // than the size asked for.
        EXPECT_FALSE(readInto(c.width * c.height - 1)) << "the picture has exactly the size";
        EXPECT_EQ(dump()["textures"]["density"], c.density);
    }
}
