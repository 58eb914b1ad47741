// Pixel densities of pictures: which picture file serves a density, and which density a view of a given size
// shows. Header-only, so that the asset generator names its files by the same rule as the engine reads them.
#pragma once

#include <string>

namespace engine {

// Densities the pictures come in: 1 pixel per design unit, and 2 pixels per design unit for large views.
constexpr int kDensity1x = 1;
constexpr int kDensity2x = 2;
// A view at least this many times the design size in either direction shows the 2x pictures.
constexpr float kDensity2xFromScale = 1.5f;

// The file holding picture `file` at `density`: `file` itself at 1x; otherwise "@<density>x" put before
// the file's extension ("bowl.png" -> "bowl@2x.png", "a.b/c" -> "a.b/c@2x"). Folders keep their names.
inline std::string densityFileName(const std::string& file, int density) {
    if (density <= kDensity1x) return file;
    const std::string mark = "@" + std::to_string(density) + "x";
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                              dot != (slash == std::string::npos ? 0 : slash + 1);
    if (!hasExtension) return file + mark;
    return file.substr(0, dot) + mark + file.substr(dot);
}

// The density for a view of `viewWidth` x `viewHeight` pixels showing a design space of `designWidth` x
// `designHeight` units: 2x when the view is at least kDensity2xFromScale times the design size in either
// direction, else 1x. A size without area shows 1x.
inline int densityForView(float viewWidth, float viewHeight, float designWidth, float designHeight) {
    if (viewWidth <= 0.0f || viewHeight <= 0.0f || designWidth <= 0.0f || designHeight <= 0.0f)
        return kDensity1x;
    const bool large =
        viewWidth >= kDensity2xFromScale * designWidth || viewHeight >= kDensity2xFromScale * designHeight;
    return large ? kDensity2x : kDensity1x;
}

} // namespace engine
