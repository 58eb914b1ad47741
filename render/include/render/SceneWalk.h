// The one walk of the node tree that turns the running scene into a draw list, shared by every backend.
#pragma once

#include "render/DrawList.h"

#include "engine/Node.h"
#include "engine/SceneRunner.h"

#include <memory>
#include <vector>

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

// When the first item of `list` is an upright picture as wide as the `out` pixels that stops short of the
// top or the bottom edge (a scene drawn at less than its height, as the first home screen is), puts before
// it its first row stretched up to the top edge and its last row down to the bottom edge: the band shows
// the scene's own backdrop colours instead of black. The fade's place moves with the items.
void extendBackdrop(DrawList& list, PixelSize out);

// Appends the subtree of `root` (in world space) to `list`, for a design space of `design` drawn over
// `out` pixels; the opacity of root's ancestors counts as full.
void walkTree(const engine::Node& root, engine::Size design, PixelSize out, LineMeasure& lines,
              DrawList& list);

// As walkTree, but only the subtrees of `chosen` (nodes of root's tree, not owned) are appended, in the
// order the whole tree draws them; the rest of the tree is left out.
void walkChosen(const engine::Node& root, const std::vector<const engine::Node*>& chosen, engine::Size design,
                PixelSize out, LineMeasure& lines, DrawList& list);

// Pictures `runner` may show soon, to get ready ahead of the frame that shows them: during a fade, those of
// the incoming scene; then those of the running scene's visible nodes, on screen or parked off it (the panels
// and lists a scene builds at its start and slides in later). In drawing order, each once.
void comingPictures(const engine::SceneRunner& runner, std::vector<std::shared_ptr<engine::Texture>>& out);

} // namespace render
