// Helpers of the asset tests: the manifest, decoded pictures and bounding boxes in design space.
#pragma once

#include "manifest.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace assettest {

/// The manifest rows (loaded once; the test fails if the manifest cannot be read).
const std::vector<assetgen::ManifestRow>& manifest();
/// The manifest row of `file`, or nullptr.
const assetgen::ManifestRow* row(const std::string& file);
/// Full path of a generated file.
std::string assetPath(const std::string& file);

/// A decoded picture as RGBA bytes.
struct Picture {
    int width = 0, height = 0;
    bool hasAlpha = false;
    std::vector<unsigned char> rgba; // width * height * 4
    unsigned alphaAt(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};
/// Decodes a generated PNG with SDL2_image; false if it cannot be read.
bool loadPicture(const std::string& file, Picture& out);

/// Axis-aligned box in the layer's space, edges inside.
struct Box {
    double l, b, r, t;
    bool intersects(const Box& o) const { return l <= o.r && o.l <= r && b <= o.t && o.b <= t; }
    bool contains(double x, double y) const { return x >= l && x <= r && y >= b && y <= t; }
};
std::string describe(const Box& b);

/// Box of a picture of w x h centred at design point (x, y) with uniform `scale`, turned by `deg`
/// clockwise; `stretchX` maps design x to layer x (1026/1024 in the making scene).
Box boxAt(double w, double h, double x, double y, double scale = 1.0, double deg = 0.0,
          double stretchX = 1.0);
/// The same, with the size read from the manifest row of `file` (the test fails when it is missing).
Box boxOf(const std::string& file, double x, double y, double scale = 1.0, double deg = 0.0,
          double stretchX = 1.0);

} // namespace assettest
