// The player's moving about the market town and what the player can act on: where the hero may
// stand, the hero's walk by keys, stick or click path, the road home at the east trail, the map's
// route through the streets, the ferry on the river, the figures' gait switching, the mine mouth,
// the counter and table reach of shops and stalls, and the one target the prompt names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Actor;
class TownStage;

// What the player can act on now: {"kind", "label"} and, by kind, "id" (a pet adds "point" and
// "text"); `label` is the translated prompt after the interact hint. Empty: nothing to act on.
using InteractionTargetRecord = engine::Value;

namespace TownWalk {

// A frame never walks the hero further than this many seconds of walking.
inline constexpr double LONGEST_STRIDE = 0.075;
// The click path's tolerance: a waypoint closer than this is reached.
inline constexpr double PATH_TOLERANCE = 0.002;
inline constexpr double YAW_BLEND = 15.0;
// Structures keep the hero this far off on every side.
inline constexpr double STRUCTURE_MARGIN = 0.12;
// The east trail's last column: standing on it takes the road home.
inline constexpr int HOME_COLUMN = 87;
// The mine mouth's rectangle, 2.7 wide and 2.45 deep: its near corner west and north of the
// mouth and its far corner, as offsets from the mouth (so the far edges fall exactly).
inline constexpr MapPoint MINE_CORNER_OFFSET{-1.35, -2.35};
inline constexpr MapPoint MINE_FAR_OFFSET{1.35, 0.1};
// The ferry: its period, how long of it it is afloat, where its run begins and ends along the
// river and its stroke rate; an oar is heard within 15 units.
inline constexpr double BOAT_PERIOD = 82.0, BOAT_AFLOAT = 47.0;
inline constexpr double BOAT_NORTH = -3.0, BOAT_SOUTH = 66.0;
inline constexpr double BOAT_STROKE = 4.6;
inline constexpr double OAR_HEARD_SQUARED = 225.0;
// A clip change blends over this many seconds.
inline constexpr double CLIP_BLEND = 0.12;
// The eatery's two dining tables: centred on x -1.9 and 1.9, 0.68 wide, y -0.46 to 0.66.
inline constexpr double DINING_X = 1.9, DINING_HALF = 0.34, DINING_FRONT = -0.46,
                        DINING_DEPTH = 1.12;

}  // namespace TownWalk

// Whether the hero may stand there: inside, the room's own floor test; outdoors a passable cell
// clear of every structure grown by 0.12.
bool walkable(const TownStage& town, MapPoint p);
// One frame of the hero's walk: input or click path, sliding along what blocks it, facing, gait
// and the camera following.
void move_hero(TownStage& town, double dt);
// The east trail's last column: asks once for the road home; true when the frame should end.
bool take_east_exit(TownStage& town);
// A route through the streets from start to the destination (moved to walkable ground within
// 1.8), start first; empty when there is none.
std::vector<MapPoint> map_walk_route(const TownStage& town, MapPoint start, MapPoint destination);
// Poses the ferry for the town's `seconds`; with `play_foley` each new stroke near the player
// is heard and rings the water.
void update_boat(TownStage& town, bool play_foley = false);
// Plays the moving clip while moving, "Idle" otherwise, blending only on a change of clip;
// `current` holds the clip shown.
void animate(Actor& figure, std::string& current, std::string_view moving_clip, bool moving);
// The hero idles at the normal playback speed.
void stop_hero_motion(TownStage& town);
// Outdoors inside the mine mouth's rectangle (near edges included, far edges not).
bool near_mine_mouth(const TownStage& town);

// Counter and table reach inside a room with a counter (outside that false, infinity, -1).
bool behind_counter(const TownStage& town, int resident);
double counter_distance(const TownStage& town, MapPoint p);
int counter_target(const TownStage& town, MapPoint p);
bool across_table_reach(const TownStage& town, int resident);

// The target the prompt names and the interact command acts on; empty while the controls are
// held.
InteractionTargetRecord current_interaction(const TownStage& town);
// A plot's display title, translated.
std::string plot_title(std::string_view plot_id);

}  // namespace vellmar
