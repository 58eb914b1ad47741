// Draws the running scene on the page's canvas: one walk over the node tree that hands each picture and
// each label line, with its transform, to the page's drawing code (site/canvas.js).
#pragma once

#include "engine/SceneRunner.h"

#include <cstdint>
#include <map>
#include <string>

namespace web {

// Walks the running scene every frame. Pictures are named to the page once, by the file they show, when a
// scene first holds them (parked ones too), so a scene's pictures load while it slides in.
struct CanvasDraw {
    // Page ids of the picture files named so far (file as shown, with its density suffix).
    std::map<std::string, int> pictureIds;
    // Canvas size in pixels this frame.
    float width = 1024.0f, height = 768.0f;
};

// Clears the canvas, draws the running scene of `runner` stretched over the whole canvas and the fade.
void drawFrame(CanvasDraw& draw, const engine::SceneRunner& runner);

} // namespace web
