// What a test script's checkpoint records of the running program (--checkpoint).
#pragma once

#include "engine/platform/main_loop.hpp"

namespace engine {
class SceneTree;
}

namespace framework {
class GameMenuShell;
}

namespace game {

// The state line ("day=3 clock=06:00 copper=120 screen=play quest=guide") and the buttons a
// press at their centre would reach now, by name, at their window positions.
void record_checkpoint(engine::SceneTree& tree, const framework::GameMenuShell* shell,
                       engine::CheckpointRecord& out);

}  // namespace game
