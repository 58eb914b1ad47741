// What the player sees of the running scene: the opaque pixels of the generated pictures, placed by the
// nodes' transforms. Tests aim with it the way a player does (at drawn things, not at node positions):
// the centre of an object's opaque pixels, the upper half of a bowl, the first opaque pixel under an arrow.
#pragma once

#include "engine/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eye {

// Pixels with at least this alpha count as drawn.
constexpr unsigned kOpaque = 128;

// The alpha channel of one picture and the box of its opaque pixels (picture pixels, y down).
struct Alpha {
    int width = 0, height = 0;
    std::vector<unsigned char> a;
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // inclusive; maxX < minX when nothing is drawn
    bool empty() const { return maxX < minX; }
    bool opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && a[std::size_t(y) * width + x] >= kOpaque;
    }
};

// Generated pictures by file name, decoded once.
class Pictures {
public:
    explicit Pictures(std::string dir) : dir_(std::move(dir)) {}
    // The picture's alpha; an empty picture when the file cannot be read.
    const Alpha& get(const std::string& file) {
        auto it = cache_.find(file);
        if (it != cache_.end()) return it->second;
        Alpha& out = cache_[file];
        SDL_Surface* raw = IMG_Load((dir_ + "/" + file).c_str());
        if (!raw) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return out;
        out.width = s->w;
        out.height = s->h;
        out.a.resize(std::size_t(s->w) * s->h);
        out.minX = s->w;
        out.minY = s->h;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const unsigned char v = static_cast<unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
                out.a[std::size_t(y) * s->w + x] = v;
                if (v < kOpaque) continue;
                out.minX = std::min(out.minX, x);
                out.maxX = std::max(out.maxX, x);
                out.minY = std::min(out.minY, y);
                out.maxY = std::max(out.maxY, y);
            }
        SDL_FreeSurface(s);
        return out;
    }

private:
    std::string dir_;
    std::map<std::string, Alpha> cache_;
};

// An axis-aligned rectangle in the scene's (design) space, y up.
struct Box {
    float l = 0, b = 0, r = -1, t = -1;
    bool empty() const { return r < l || t < b; }
    float width() const { return r - l; }
    float height() const { return t - b; }
    engine::Point centre() const { return {(l + r) / 2, (b + t) / 2}; }
    bool intersects(const Box& o) const { return l <= o.r && o.l <= r && b <= o.t && o.b <= t; }
    bool contains(engine::Point p) const { return p.x >= l && p.x <= r && p.y >= b && p.y <= t; }
    bool inside(const Box& o) const { return l >= o.l && r <= o.r && b >= o.b && t <= o.t; }
    Box clippedTo(const Box& o) const {
        return {std::max(l, o.l), std::max(b, o.b), std::min(r, o.r), std::min(t, o.t)};
    }
    // The upper half: the mouth of a bowl, the inside of an open box.
    Box upperHalf() const { return {l, (b + t) / 2, r, t}; }
};

inline std::string describe(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "[%.0f..%.0f x %.0f..%.0f]", b.l, b.r, b.b, b.t);
    return s;
}

// The screen in the scene's space (the making scene's layer spans 1026 units; the others 1024).
inline Box screen(float width = 1026.0f) {
    return {0, 0, width, 768};
}

// The node's bounding box in world space (the box the game's hit and drop tests use).
inline Box boundsOf(const engine::Node& n) {
    const engine::Size s = n.size();
    const engine::Affine m = n.worldTransform();
    const engine::Point c[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({0, s.height}),
                                m.apply({s.width, s.height})};
    Box out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        out.l = std::min(out.l, p.x), out.r = std::max(out.r, p.x);
        out.b = std::min(out.b, p.y), out.t = std::max(out.t, p.y);
    }
    return out;
}

// Looks at the running scene's nodes through their pictures.
class Looker {
public:
    explicit Looker(Pictures& pictures) : pictures_(pictures) {}

    // World box of the node's opaque pixels; empty for a node without drawn pixels.
    Box opaqueBox(const engine::Node& n) {
        const Alpha* a = alphaOf(n);
        if (!a || a->empty()) return {};
        // picture pixels (y down) -> content space (y up)
        const float x0 = float(a->minX), x1 = float(a->maxX + 1);
        const float y0 = float(a->height - 1 - a->maxY), y1 = float(a->height - a->minY);
        const engine::Affine m = n.worldTransform();
        const engine::Point c[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x0, y1}),
                                    m.apply({x1, y1})};
        Box out{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const auto& p : c) {
            out.l = std::min(out.l, p.x), out.r = std::max(out.r, p.x);
            out.b = std::min(out.b, p.y), out.t = std::max(out.t, p.y);
        }
        return out;
    }
    // True when the node draws an opaque pixel at world point p (its own picture, ignoring what covers it).
    bool opaqueAt(const engine::Node& n, engine::Point p) {
        const Alpha* a = alphaOf(n);
        if (!a || a->empty() || n.opacity() < kOpaque) return false;
        const engine::Point local = n.worldTransform().inverse().apply(p);
        const int px = int(std::floor(local.x)), row = a->height - 1 - int(std::floor(local.y));
        return a->opaque(px, row);
    }
    // Visible nodes with a picture, in drawing order (first drawn first).
    std::vector<const engine::Node*> drawn(const engine::Node& root) {
        std::vector<const engine::Node*> out;
        collect(root, out);
        return out;
    }
    // The topmost drawn node with an opaque pixel at p, skipping `skip`; nullptr if none.
    const engine::Node* topAt(const engine::Node& root, engine::Point p,
                              const std::set<const engine::Node*>& skip) {
        const auto order = drawn(root);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (!skip.count(*it) && opaqueAt(**it, p)) return *it;
        return nullptr;
    }

private:
    const Alpha* alphaOf(const engine::Node& n) {
        const std::string file = n.imageFile();
        if (file.empty()) return nullptr;
        const Alpha& a = pictures_.get(file);
        return a.width > 0 ? &a : nullptr;
    }
    void collect(const engine::Node& n, std::vector<const engine::Node*>& out) {
        if (!n.isVisible()) return;
        if (!n.imageFile().empty()) out.push_back(&n);
        for (const engine::Node* c : n.children())
            collect(*c, out);
    }
    Pictures& pictures_;
};

// The pointer arrow's tip (the lowest opaque pixel of its picture, which points down unturned) and the
// direction it points in, in world space.
struct Pointer {
    engine::Point tip, direction;
};

inline Pointer pointerOf(const engine::Node& arrow, Pictures& pictures) {
    const Alpha& a = pictures.get(arrow.imageFile());
    const engine::Affine m = arrow.worldTransform();
    const float tipY = float(a.height - 1 - a.maxY);
    const engine::Point tip = m.apply({static_cast<float>(a.width) / 2.0f, tipY});
    const engine::Point tail = m.apply({static_cast<float>(a.width) / 2.0f, tipY + 10.0f});
    engine::Point d{tip.x - tail.x, tip.y - tail.y};
    const float len = std::hypot(d.x, d.y);
    if (len > 0) d = {d.x / len, d.y / len};
    return {tip, d};
}

} // namespace eye
