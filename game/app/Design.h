// The design space every layout is given in: 1024 by 768 units, origin at the bottom left, y up.
#pragma once

#include "engine/Engine.h"

namespace design {

// The design resolution of the view and the space in which the scenes' positions are written.
inline constexpr engine::Size kSize{1024.0f, 768.0f};

// Design point (x, y) placed in a layout of size `layout`: (x * W / 1024, y * H / 768).
constexpr engine::Point place(engine::Size layout, float x, float y) {
    return {x * layout.width / kSize.width, y * layout.height / kSize.height};
}

// The x and y scales of a layout of size `layout` (W / 1024, H / 768).
constexpr engine::Point scales(engine::Size layout) {
    return {layout.width / kSize.width, layout.height / kSize.height};
}

} // namespace design
