// The debug statistics overlay on screen: a layer above everything the game draws, holding the
// statistics label and the real-time timer that refreshes it.
#pragma once

#include "framework/runtime/debug_stats.hpp"

namespace engine {
class Node;
namespace ui {
class CanvasLayer;
}
}  // namespace engine

namespace framework {

// Adds the layer "DebugStats" (layer DebugStats::LAYER, running while the tree is paused) under
// `parent`: a label at (18, 0) that ignores the mouse, in font size 11 with a dark outline of 4,
// showing `stats` at once, and a repeating timer that refreshes it every 0.25 s of real time.
// `stats` must outlive the layer.
engine::ui::CanvasLayer* add_debug_overlay(engine::Node& parent, DebugStats& stats);

}  // namespace framework
