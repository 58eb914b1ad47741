// A making-scene move as a constant row of a table: the gesture, the node (and a drag's target), the stage
// and the sub-state it waits for, and what it does. The making tables are arrays of these rows.
#pragma once

#include "autoplay/Autoplay.h"

#include <cstddef>
#include <vector>

namespace autoplay {

struct StepMove {
    AutoMove::Kind kind;
    const char* node;
    // Drags: the node whose box centre the drag ends on; "" ends at the node's centre plus `offset`.
    const char* target;
    int stage; // the making scene's stage, from the table of steps: making::stageOf(step)
    // The published sub-state the move waits for, and its value.
    const char* key;
    int value;
    const char* note;
    // Added to the tap point or to the drag's end point, design units.
    engine::Point offset{};
    // A second published value the move waits for (nullptr: none).
    const char* alsoKey = nullptr;
    int alsoValue = 0;
};

inline constexpr AutoMove::Kind kTap = AutoMove::Kind::Tap;
inline constexpr AutoMove::Kind kDrag = AutoMove::Kind::Drag;

// The move of one row, in the making scene: waits for `stage`, `key` == `value` (and `alsoKey`).
inline AutoMove stepMove(const StepMove& row) {
    AutoMove m = row.kind == kDrag ? drag(row.node, row.target) : tap(row.node);
    m.in("IceCreamMakerClass1").when("stage", row.stage).when(row.key, row.value);
    if (row.alsoKey) m.when(row.alsoKey, row.alsoValue);
    if (row.offset != engine::Point{}) m.by(row.offset.x, row.offset.y);
    return m.says(row.note);
}

// The moves of a table's rows, in order, after those already in `moves`.
template <std::size_t N> void addStepMoves(std::vector<AutoMove>& moves, const StepMove (&rows)[N]) {
    for (const StepMove& row : rows)
        moves.push_back(stepMove(row));
}

} // namespace autoplay
