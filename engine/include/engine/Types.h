// Small value types shared by the whole engine: points, sizes, rectangles, colours, 2D affine transforms.
#pragma once

#include <cstdint>

namespace engine {

// A point or vector in some node's space (design units unless stated).
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Point&) const = default;
};

// A width and height (design units unless stated).
struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle: origin is the bottom-left corner. Edges count as inside for every test.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float left() const { return origin.x; }
    constexpr float right() const { return origin.x + size.width; }
    constexpr float bottom() const { return origin.y; }
    constexpr float top() const { return origin.y + size.height; }
    constexpr float centerX() const { return origin.x + size.width * 0.5f; }
    constexpr float centerY() const { return origin.y + size.height * 0.5f; }
    // True when p lies inside or on the edge.
    constexpr bool contains(Point p) const {
        return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top();
    }
    // True when the two rectangles overlap or touch. Written as comparisons that must all hold, so a box that
    // overflowed (an infinite or NaN side) never counts as a hit.
    constexpr bool overlaps(const Rect& o) const {
        return left() <= o.right() && o.left() <= right() && bottom() <= o.top() && o.bottom() <= top();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// An 8-bit RGBA colour.
struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // This transform applied after `inner` (this * inner).
    Affine operator*(const Affine& inner) const;
    Point apply(Point p) const;
    Affine inverse() const;
    // Axis-aligned box around r after this transform.
    Rect apply(const Rect& r) const;
};

} // namespace engine
