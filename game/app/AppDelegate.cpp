#include "app/AppDelegate.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SceneTable.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"

namespace {

// The state-dump sections of the game: the shared globals (with the host-filled ones) and the host calls.
void registerDumpSections(engine::Engine& eng) {
    if (eng.hasDumpSection("globals")) return; // a second launch on the same engine
    eng.addDumpSection("globals", [](engine::Inspector& out) {
        out.set("check", check);
        out.set("flavour_global", flavour_global);
        out.set("temp", temp);
        out.set("music", music);
        out.set("effects", effects);
        out.set("isFirstTimeScale", isFirstTimeScale);
        bridge::inspectHostGlobals(out);
    });
    eng.addDumpSection("host", [](engine::Inspector& out) {
        // Every call is counted; the latest are listed under their number in the run.
        std::uint64_t total = 0;
        const std::vector<bridge::HostCall> calls = bridge::hostCalls(&total);
        out.set("count", static_cast<long long>(total));
        const std::uint64_t first = total - calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto& c = calls[i];
            out.set(std::to_string(first + i),
                    c.hostClass + "." + c.method + (c.delivered ? "" : " (missing)"));
        }
    });
}

} // namespace

bool AppDelegate::onLaunch(engine::Engine& eng) {
    auto& runner = eng.runner();
    // On the phone the host has always supplied the view; a bare run gets its own.
    if (!runner.hasView()) runner.setView("AndroidSampleProject", design::kSize);

    auto& settings = eng.settings();
    settings.set("AdScaleRatio", 1.0f);
    settings.flush();
    settings.set("Scale_Ratio", 1.0f);
    settings.flush();
    settings.set("Ad_Gravity_Bottom", true);
    settings.flush();

    runner.setStatsOverlay(false);
    runner.setFrameInterval(1.0 / 60.0);
    runner.setDesignSize(design::kSize);

    flavour_global = 0;
    check = 1;

    registerDumpSections(eng);
    runner.run(scenes::create(eng, scenes::SceneId::Splash));
    return true;
}

void AppDelegate::onBackground(engine::Engine& eng) {
    eng.runner().pause();
    auto& sound = eng.sound();
    sound.pauseEffects();
    sound.setEffectsVolume(0.00001f);
    sound.setMusicVolume(0.000001f);
}

void AppDelegate::onForeground(engine::Engine& eng) {
    eng.runner().resume();
    auto& sound = eng.sound();
    sound.resumeEffects();
    if (music == 1) sound.setMusicVolume(1.0f);
    if (effects == 1) sound.setEffectsVolume(1.0f);
}

void AppDelegate::onSurfaceRequest(engine::SurfaceFormat& a) {
    a.red = 8;
    a.green = 8;
    a.blue = 8;
    a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.samples = 0;
}
