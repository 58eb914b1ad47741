// Draws the running scene on the page's canvas from the draw list of the shared scene walk: each picture and
// each label line, through the canvas's own transform, by the page's drawing code (site/host.js).
#pragma once

#include "engine/SceneRunner.h"
#include "render/DrawList.h"
#include "render/SceneWalk.h"

#include <map>
#include <string>

namespace web {

// Label lines measured as the page draws them: the game's font, whole-pixel glyph advances.
class PageLineMeasure : public render::LineMeasure {
public:
    bool measure(const render::TextLine& line, int* width, int* height) override;
};

// All state of the canvas backend. Pictures are named to the page once, by the file they show, when a scene
// first holds them (parked ones too), so a scene's pictures load while it slides in.
struct CanvasDraw {
    // Page ids of the picture files named so far (file as shown, with its density suffix).
    std::map<std::string, int> pictureIds;
    PageLineMeasure lines;
    render::DrawList list;
    // Canvas size in pixels.
    render::PixelSize size{1024, 768};
};

// Clears the canvas and draws the running scene of `runner` stretched over the whole canvas, the fade, then
// `overlay` (not owned, nullptr for none: the grown-up check's panel) over it in the design space.
void drawFrame(CanvasDraw& draw, const engine::SceneRunner& runner, const engine::Node* overlay);

} // namespace web
