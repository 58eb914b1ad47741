// Render cost of the busiest frames with SDL's software renderer at 1024x768: our scene renderer (tree walk,
// transforms, caches) against two loops of plain SDL calls drawing the same pictures at the same places:
// "stretched" hands SDL the pictures at their own size (SDL scales them every frame), the floor "prescaled"
// draws copies made once at the size they are drawn (what the frame costs at best). Prints median and 99th
// percentile per frame and our median against each.
//
//   render_bench [ASSET_DIR] [FRAMES]
#include "Session.h"
#include "autoplay/Autoplay.h"
#include "render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ICECREAM_BENCH_ASSET_DIR
#define ICECREAM_BENCH_ASSET_DIR "assets"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
    double median = 0, p99 = 0;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1,
                          static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1))))];
    };
    return {at(0.5), at(0.99)};
}

bool upright(const render::DrawnQuad& q) {
    return q.y[0] == q.y[1] && q.x[0] == q.x[3] && q.x[1] >= q.x[0] && q.y[3] <= q.y[0];
}

// The same frame with nothing but SDL calls: clear, one copy (or two triangles when turned) per quad, flush.
void plainFrame(SDL_Renderer* r, const std::vector<render::DrawnQuad>& quads) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (const auto& q : quads) {
        SDL_SetTextureAlphaMod(q.texture, q.alpha);
        SDL_SetTextureBlendMode(q.texture, q.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (upright(q)) {
            const SDL_FRect dst{q.x[0], q.y[3], q.x[1] - q.x[0], q.y[0] - q.y[3]};
            SDL_RenderCopyF(r, q.texture, nullptr, &dst);
        } else {
            SDL_Vertex v[4] = {{{q.x[0], q.y[0]}, {255, 255, 255, 255}, {0, 1}},
                               {{q.x[1], q.y[1]}, {255, 255, 255, 255}, {1, 1}},
                               {{q.x[2], q.y[2]}, {255, 255, 255, 255}, {1, 0}},
                               {{q.x[3], q.y[3]}, {255, 255, 255, 255}, {0, 0}}};
            SDL_RenderGeometry(r, q.texture, v, 4, indices, 6);
        }
    }
    SDL_RenderFlush(r);
}

// The quads with every upright picture replaced by a copy already scaled to its drawn whole-pixel size
// (made here, outside any timing); the copies are appended to `made` for the caller to destroy.
std::vector<render::DrawnQuad> prescaled(SDL_Renderer* r, std::vector<render::DrawnQuad> quads,
                                         std::vector<SDL_Texture*>& made) {
    for (auto& q : quads) {
        if (!upright(q)) continue;
        const int w = static_cast<int>(q.x[1] - q.x[0]), h = static_cast<int>(q.y[0] - q.y[3]);
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_QueryTexture(q.texture, &format, nullptr, &tw, &th);
        if (w <= 0 || h <= 0 || (w == tw && h == th)) continue;
        SDL_Texture* copy = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!copy) continue;
        SDL_SetRenderTarget(r, copy);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureAlphaMod(q.texture, 255);
        SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, q.texture, nullptr, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        made.push_back(copy);
        q.texture = copy;
        q.x[1] = q.x[2] = q.x[0] + static_cast<float>(w);
        q.y[2] = q.y[3] = q.y[0] - static_cast<float>(h);
    }
    return quads;
}

struct Scenario {
    const char* name;
    std::vector<autoplay::AutoMove> moves; // played from the launch to reach the frame
    double settle;                         // seconds run after the moves
};

// Reaches the scenario's frame and prints its line of the table; false when the frame cannot be reached.
bool measure(const Scenario& sc, const std::string& assets, int frames) {
    std::ostringstream quiet;
    frontend::SessionOptions o;
    o.assetDir = assets;
    o.settingsFile = "/tmp/icecream-render-bench-settings.json";
    frontend::Session session(o, quiet, quiet);
    if (session.autoplay(sc.moves) != frontend::kExitOk) {
        std::fprintf(stderr, "render_bench: could not reach '%s'\n", sc.name);
        return false;
    }
    session.wait(sc.settle);

    render::OffscreenCanvas canvas(1024, 768);
    SDL_Renderer* r = canvas.renderer().target();
    // Recording from the start keeps every picture's upload (the plain loops draw from them).
    canvas.renderer().setRecording(true);
    for (int i = 0; i < 20; ++i)
        canvas.renderer().drawFrame(session.runner());
    canvas.renderer().drawFrame(session.runner());
    const std::vector<render::DrawnQuad> quads = canvas.renderer().recorded();
    canvas.renderer().setRecording(false);
    SDL_RenderFlush(r);
    std::vector<SDL_Texture*> made;
    const std::vector<render::DrawnQuad> floorQuads = prescaled(r, quads, made);

    std::vector<double> ours, plain, floor;
    for (int i = 0; i < frames; ++i) {
        // Interleaved so that both loops see the same machine noise.
        auto t0 = Clock::now();
        canvas.renderer().drawFrame(session.runner());
        SDL_RenderFlush(r);
        auto t1 = Clock::now();
        plainFrame(r, quads);
        auto t2 = Clock::now();
        plainFrame(r, floorQuads);
        auto t3 = Clock::now();
        ours.push_back(ms(t1 - t0));
        plain.push_back(ms(t2 - t1));
        floor.push_back(ms(t3 - t2));
    }
    for (SDL_Texture* t : made)
        SDL_DestroyTexture(t);
    const Stats a = stats(ours), b = stats(plain), c = stats(floor);
    std::printf("%-24s %5zu %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %8.2f %8.2f\n", sc.name, quads.size(),
                a.median, a.p99, b.median, b.p99, c.median, c.p99, a.median / b.median, a.median / c.median);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string assets = argc > 1 ? argv[1] : ICECREAM_BENCH_ASSET_DIR;
    const int frames = argc > 2 ? std::max(20, std::atoi(argv[2])) : 400;
    engine::setLogQuiet(true);

    // The kitchen with step 1 on show; the decoration scene with the cup list open.
    std::vector<autoplay::AutoMove> toDecoration;
    for (const auto& m : autoplay::wholeGame(5)) {
        toDecoration.push_back(m);
        if (m.scene == "IceCreamMakerClass2") break;
    }
    std::vector<Scenario> scenarios = {{"making scene, kitchen", autoplay::shellMoves(5), 3.0},
                                       {"decoration, list open", toDecoration, 1.5}};

    std::printf("%-24s %5s %9s %9s %9s %9s %9s %9s %8s %8s\n", "frame", "quads", "ours med", "ours p99",
                "strch med", "strch p99", "floor med", "floor p99", "ours/str", "ours/flr");
    int status = 0;
    for (auto& sc : scenarios)
        if (!measure(sc, assets, frames)) status = 1;
    return status;
}
