// The figure's clips: the gaits "Idle", "Walk" and "Run" (feet planted through each stance,
// stride measured from the feet) and the work, combat, meal, seated and talk motions, keyed densely
// from poses written as bone turns.
#pragma once

#include <vector>

#include "engine/anim/clip.hpp"

namespace character_content {

inline constexpr float CLIP_FPS = 30.0f;

std::vector<engine::Clip> build_gaits();
std::vector<engine::Clip> build_motions();
// The expedition's fighting clips, played as "combat/<clip>": the sword's guard, three cuts and
// the dash strike; the bow's draw, hold and release; the dodge and the hurt reaction.
std::vector<engine::Clip> build_combat_motions();
// The ground covered in one cycle of a gait clip, measured from its supporting foot.
float measure_stride(const engine::Clip& clip);

}  // namespace character_content
