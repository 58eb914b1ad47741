// The one walk of the node tree that turns the running scene into a draw list, shared by every backend.
#pragma once

#include "render/DrawList.h"

#include "engine/Node.h"
#include "engine/SceneRunner.h"

namespace render {

// What the walk needs from a backend to place text: the pixel size of a rasterised line.
class LineMeasure {
public:
    virtual ~LineMeasure() = default;
    // Pixel size of `line` rasterised at line.points into *width, *height; false when it cannot be drawn
    // (no font): the line is left out of the list.
    virtual bool measure(const TextLine& line, int* width, int* height) = 0;
};

// Replaces `list` with the running scene of `runner` stretched over an output of `out` pixels (x and y each
// to fit its design size), its fade, then `overlay` (not owned, nullptr for none) in the design space.
// Invisible nodes, fully transparent ones and pictures wholly outside the design rectangle are left out.
void walkScene(const engine::SceneRunner& runner, const engine::Node* overlay, PixelSize out,
               LineMeasure& lines, DrawList& list);

// Appends the subtree of `root` (in world space) to `list`, for a design space of `design` drawn over
// `out` pixels; the opacity of root's ancestors counts as full.
void walkTree(const engine::Node& root, engine::Size design, PixelSize out, LineMeasure& lines,
              DrawList& list);

} // namespace render
