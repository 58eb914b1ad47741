// Where a frame differs from the last: the quads that changed between two frames, as few rectangles.
#include "render/Damage.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// Pixels added around a quad's corners: drawing rounds its edges to whole pixels and filters a turned
// picture's edge over the next pixel.
constexpr int kMargin = 2;
// Rectangles this close are joined: a copy to the screen costs per rectangle as well as per pixel.
constexpr int kJoinGap = 16;
// Changes covering this share of the output (in parts of 8) are copied as the whole output at once.
constexpr long long kMostlyWholeEighths = 6;
// Past this many changed quads their bounding box is taken without looking further.
constexpr std::size_t kMostRawRects = 64;

PixelRect whole(PixelSize size) {
    return {0, 0, size.width, size.height};
}

bool isEmpty(const PixelRect& r) {
    return r.width <= 0 || r.height <= 0;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// True when a and b overlap or lie within `gap` pixels of each other.
bool near(const PixelRect& a, const PixelRect& b, int gap) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

// The pixels a quad may touch, within the output.
PixelRect bounds(const DrawnLook& look, PixelSize size) {
    const auto [xMin, xMax] = std::minmax_element(look.at.x.begin(), look.at.x.end());
    const auto [yMin, yMax] = std::minmax_element(look.at.y.begin(), look.at.y.end());
    // Corners far outside the output (parked nodes are culled before, but a huge one may cross it) are
    // clamped before the conversion to whole pixels.
    const auto clampTo = [](float v, int most) {
        return static_cast<int>(
            std::clamp(v, -static_cast<float>(kMargin), static_cast<float>(most + kMargin)));
    };
    const int x0 = std::max(0, clampTo(std::floor(*xMin), size.width) - kMargin);
    const int y0 = std::max(0, clampTo(std::floor(*yMin), size.height) - kMargin);
    const int x1 = std::min(size.width, clampTo(std::ceil(*xMax), size.width) + kMargin);
    const int y1 = std::min(size.height, clampTo(std::ceil(*yMax), size.height) + kMargin);
    return {x0, y0, x1 - x0, y1 - y0};
}

void add(std::vector<PixelRect>& rects, const DrawnLook& look, PixelSize size) {
    const PixelRect r = bounds(look, size);
    if (!isEmpty(r)) rects.push_back(r);
}

// The bounds of every quad that differs. The two frames' quads are walked side by side: a quad equal to its
// counterpart is passed over, one that came or went (the next quad of the other frame is its counterpart)
// is taken at its one place, and one that changed at its old and its new places. Whatever pairs up keeps its
// order, so outside the quads taken each pixel is covered by the same quads in the same order as before.
std::vector<PixelRect> changedQuads(const FrameLook& before, const FrameLook& now) {
    std::vector<PixelRect> rects;
    const std::vector<DrawnLook>& a = before.looks;
    const std::vector<DrawnLook>& b = now.looks;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j + 1 < b.size() && a[i] == b[j + 1]) {
            add(rects, b[j++], now.size); // came
        } else if (i + 1 < a.size() && a[i + 1] == b[j]) {
            add(rects, a[i++], now.size); // went
        } else {
            add(rects, a[i++], now.size);
            add(rects, b[j++], now.size);
        }
    }
    for (; i < a.size(); ++i)
        add(rects, a[i], now.size);
    for (; j < b.size(); ++j)
        add(rects, b[j], now.size);
    return rects;
}

// Joins rectangles that overlap or nearly touch until none do.
void join(std::vector<PixelRect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!near(rects[i], rects[j], kJoinGap)) continue;
                rects[i] = unite(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
    }
}

long long area(const PixelRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

std::vector<PixelRect> boundingBox(const std::vector<PixelRect>& rects) {
    PixelRect box = rects.front();
    for (const PixelRect& r : rects)
        box = unite(box, r);
    return {box};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

// Grows every rectangle that cuts `b` to take it in whole; true when one grew.
bool takeInWhole(std::vector<PixelRect>& rects, const PixelRect& b) {
    bool grown = false;
    for (PixelRect& r : rects)
        if (near(r, b, 0) && !contains(r, b)) {
            r = unite(r, b);
            grown = true;
        }
    return grown;
}

} // namespace

std::vector<PixelRect> coverWhole(std::vector<PixelRect> rects, const FrameLook& now,
                                  const std::vector<bool>& keepWhole) {
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < now.looks.size() && i < keepWhole.size(); ++i) {
            const PixelRect b = bounds(now.looks[i], now.size);
            if (keepWhole[i] && !isEmpty(b)) grown = takeInWhole(rects, b) || grown;
        }
        if (grown) join(rects);
    }
    return rects;
}

std::vector<PixelRect> damageBetween(const FrameLook& before, const FrameLook& now) {
    const PixelRect all = whole(now.size);
    if (isEmpty(all)) return {};
    // The fade darkens every pixel under it, those no quad covers included.
    if (before.size.width != now.size.width || before.size.height != now.size.height ||
        before.fade != now.fade)
        return {all};
    std::vector<PixelRect> rects = changedQuads(before, now);
    if (rects.size() > kMostRawRects) rects = boundingBox(rects);
    join(rects);
    if (rects.size() > kMostDamageRects) rects = boundingBox(rects);
    if (mostlyWhole(rects, now.size)) return {all};
    return rects;
}

bool mostlyWhole(const std::vector<PixelRect>& rects, PixelSize size) {
    long long covered = 0;
    for (const PixelRect& r : rects)
        covered += area(r);
    return covered * 8 >= area(whole(size)) * kMostlyWholeEighths;
}

} // namespace render
