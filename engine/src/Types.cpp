// Affine transform arithmetic.
#include "engine/Types.h"

#include <algorithm>

namespace engine {

// Composes, applies and inverts 2D maps of the form x' = a*x + c*y + tx, y' = b*x + d*y + ty. In a
// product the right-hand operand acts first, so (m * n).apply(p) equals m.apply(n.apply(p)) up to
// rounding.
Affine Affine::operator*(const Affine& in) const {
    Affine r;
    r.a = a * in.a + c * in.b;
    r.b = b * in.a + d * in.b;
    r.c = a * in.c + c * in.d;
    r.d = b * in.c + d * in.d;
    r.tx = a * in.tx + c * in.ty + tx;
    r.ty = b * in.tx + d * in.ty + ty;
    return r;
}

Point Affine::apply(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Affine Affine::inverse() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // A collapsed transform (scale 0) has no inverse; identity keeps callers away from NaN.
    if (det == 0.0) return Affine{};
    const double k = 1.0 / det;
    Affine r;
    r.a = static_cast<float>(d * k);
    r.b = static_cast<float>(-b * k);
    r.c = static_cast<float>(-c * k);
    r.d = static_cast<float>(a * k);
    // The new translation undoes the old one through the inverted matrix: with a = d = 2, b = c =
    // 0 and tx = 6, k is 0.25 and r.tx is -3, so x = 6 maps back to 0.
    r.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) * k);
    r.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) * k);
    return r;
}

Rect Affine::apply(const Rect& r) const {
    // A turn or flip can make any corner the extreme one, so all four are mapped and their
    // axis-aligned bounds returned.
    const Point p[4] = {apply(Point{r.left(), r.bottom()}), apply(Point{r.right(), r.bottom()}),
                        apply(Point{r.left(), r.top()}), apply(Point{r.right(), r.top()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
