// Fuzz target for the phone library's natives: any bytes as a sequence of calls a host could make, with any
// values on an empty asset folder (sizes, clocks from one end of the range to the other, touch points of any
// float bits, pixel buffers of any capacity, node names, host callbacks with any text). Nothing may crash or
// trip a sanitizer; a taken readPixels had room for the frame; a dump is JSON; the game is stopped at the
// end.
#include "Surface.h"
#include "bridge/CallbackQueue.h"
#include "bridge/HostCallbacks.h"
#include "engine/Log.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Surfaces stay small so that an input runs many calls; a side past the accepted range is tried too.
constexpr int kSmallestTried = -2, kLargestTried = 96;
constexpr std::size_t kMostCalls = 64;
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestText = 9000;

enum class Call : std::uint8_t {
    Start,
    Resize,
    DrawFrame,
    Touch,
    BackKey,
    Pause,
    Resume,
    Stop,
    ReadPixels,
    Dump,
    NodeBounds,
    Callback,
    kMaxValue = Callback
};

const std::string& dataDir() {
    static const std::string dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("icecream-fuzz-surface-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

int side(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange<int>(kSmallestTried, kLargestTried);
}

// Any 32 bits as a float: NaN, infinities and the far ends of the range included.
float anyFloat(FuzzedDataProvider& in) {
    const auto bits = in.ConsumeIntegral<std::uint32_t>();
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void readPixels(FuzzedDataProvider& in) {
    std::vector<std::uint32_t> buffer(
        in.ConsumeIntegralInRange<std::size_t>(0, kLargestTried * kLargestTried));
    bridge::PixelDestination into;
    into.lend = [&] { return buffer.data(); };
    std::size_t asked = 0;
    into.giveBack = [&](std::uint32_t*) { ++asked; };
    if (bridge::surfaceReadPixels(buffer.size(), into) && asked != 1) std::abort();
}

void dump() {
    if (const auto text = bridge::surfaceDump())
        if (nlohmann::json::parse(*text, nullptr, false).is_discarded()) std::abort();
}

void callback(FuzzedDataProvider& in) {
    bridge::HostCallback cb("getMorePath");
    const auto kind = in.ConsumeIntegralInRange<int>(0, 2);
    cb.request = static_cast<bridge::HostRequest>(kind);
    std::string text = in.ConsumeRandomLengthString(kLongestText);
    cb.carrying(text);
    if (cb.request == bridge::HostRequest::Pause)
        cb.apply = &bridge::PauseView;
    else if (cb.request == bridge::HostRequest::Resume)
        cb.apply = &bridge::ResumeView;
    else
        cb.apply = [text = std::move(text)] { bridge::getMorePath(text); };
    bridge::deliverHostCallback(std::move(cb));
}

void start(FuzzedDataProvider& in) {
    bridge::SurfaceStart s;
    s.assetDir = dataDir() + "/assets";
    s.dataDir = dataDir();
    s.width = side(in);
    s.height = side(in);
    s.sound = false;
    bridge::surfaceStart(s);
}

void one(FuzzedDataProvider& in) {
    switch (in.ConsumeEnum<Call>()) {
    case Call::Start:
        start(in);
        break;
    case Call::Resize:
        bridge::surfaceResize(side(in), side(in));
        break;
    case Call::DrawFrame:
        bridge::surfaceDrawFrame(in.ConsumeIntegral<std::int64_t>());
        break;
    case Call::Touch: {
        const auto phase = static_cast<bridge::TouchPhase>(in.ConsumeIntegralInRange<int>(0, 3));
        const int pointer = in.ConsumeIntegral<int>();
        const float x = anyFloat(in), y = anyFloat(in);
        bridge::surfaceTouch(phase, pointer, x, y);
        break;
    }
    case Call::BackKey:
        bridge::surfaceBackKey();
        break;
    case Call::Pause:
        bridge::surfacePause();
        break;
    case Call::Resume:
        bridge::surfaceResume();
        break;
    case Call::Stop:
        bridge::surfaceStop();
        break;
    case Call::ReadPixels:
        readPixels(in);
        break;
    case Call::Dump:
        dump();
        break;
    case Call::NodeBounds:
        bridge::surfaceNodeBounds(in.ConsumeRandomLengthString(kLongestName));
        break;
    case Call::Callback:
        callback(in);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::setLogQuiet(true);
    FuzzedDataProvider in(data, size);
    for (std::size_t calls = 0; calls < kMostCalls && in.remaining_bytes() > 0; ++calls)
        one(in);
    bridge::surfaceStopIfRunning();
    bridge::applyHostCallbacks();
    engine::clearLog();
    return 0;
}
