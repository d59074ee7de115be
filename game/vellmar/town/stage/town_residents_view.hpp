// The town's residents on view: each frame, where every resident stands at the village clock's
// minute, who is drawn, inside a room where and how (standing, sitting at a table, asleep), which
// way they face, the status bubbles over their heads and the cut-aways around them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>  // the entry holds its content by value

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"

namespace vellmar {

class TownStage;

// A bubble's content as the bubble rules give it: {icon, glyph, badge, tone, priority}.
using IntentSpecRecord = engine::Value;

// One bubble to draw: the 3D point above the head, its content, and the seed that offsets its
// bobbing.
struct IntentEntryRecord {
  engine::Vec3 world_pos{0.0f};
  IntentSpecRecord spec;
  double seed = 0.0;
};

namespace ResidentsView {

// Residents are awake at home from 06:00 up to 21:00.
inline constexpr double AWAKE_FROM = 360.0, AWAKE_UNTIL = 1260.0;
inline constexpr double PILLOW_HEIGHT = 0.35;
inline constexpr double YAW_BLEND = 16.0;
// The figure's height in world units, and the bubbles' heights over the feet.
inline constexpr double FIGURE_HEIGHT = 0.49;
inline constexpr double ADULT_BUBBLE = 1.08, PUPIL_BUBBLE = 0.88, SLEEPER_BUBBLE = 0.36;
// Bubbles of people within 7.5 units of the player say more.
inline constexpr double NEAR_SQUARED = 56.25;
inline constexpr double SEED_STEP = 0.61;
// Pupils chatting at the well turn this much off the line between them.
inline constexpr double CHAT_TURN = 0.14;
// The foliage opens this far around each centre.
inline constexpr double FOLIAGE_RADIUS = 0.46;
// Outdoors, residents farther than zoom x max(1, aspect) x CULL_SCALE + CULL_MARGIN are not drawn.
inline constexpr double CULL_SCALE = 0.83, CULL_MARGIN = 2.0;

}  // namespace ResidentsView

// The minute of the day on the village clock (0 at midnight, a real number).
double minute(const TownStage& town);
// The residents' pass of a frame: who is drawn where, the crowd's bodies, the bubbles handed to
// the overlay, the bedroom locks and the cut-aways.
void refresh_residents(TownStage& town, double dt = 0.0);
// The points around which tall foliage turns see-through.
std::vector<engine::Vec3> cutaway_centers(const TownStage& town);
// The board guide's and the gate guide's feet while they stand visible; none while hidden.
std::optional<engine::Vec3> board_guide_point(const TownStage& town);
std::optional<engine::Vec3> gate_guide_point(const TownStage& town);
// The bubbles the pass would hand the overlay (without drawing), for the pass and its checks.
bool collects_bubbles(const TownStage& town);

}  // namespace vellmar
