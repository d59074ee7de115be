// The fishing rules: which fish bite at a water now, the pool a cast draws from, the cast itself
// (stamina, bait, driftwood, speed and bite delay), the landed catch and the fish journal's
// questions. Static rules over the village's records; no state of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Fishing {

inline constexpr int CHAMPION_SKILL = 10;
inline constexpr int CHAMPION_ROD = 3;

// A cast offer: either {"error": message} or {"rod_level", "float", "sea", "item", "speed",
// "delay", "roll"} with "water" ([x, y, z], where the float lands) and "mountain_pool" set by
// the caller that knows them.
using CastOfferRecord = engine::Value;

// A 3D point or direction of the world: x and z on the ground, y up.
struct CastPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};
// A camera ray through a screen point.
struct CastRay {
  CastPoint origin, direction;
};
// The camera as a cast sees it: the ray through a screen point (view pixels).
using CastCamera = std::function<CastRay(MapPoint screen)>;
// A terrain with a water line as a cast sees it: its own space is the world shifted by `origin`;
// `bed_height` (own-space ground point, wet only) is below `waterline` where there is water.
struct CastTerrain {
  CastPoint origin;
  Cell map_size{32, 48};
  double waterline = -0.18;
  std::function<double(MapPoint, bool)> bed_height;
};

// Fish id -> difficulty, for every row of the fish table: what makes a caught item a fish.
const std::map<std::string, double, std::less<>>& DIFFICULTY();
// The casting reach in cells (`fishing_reach`); 3.0 until the configuration is loaded.
double REACH();

// The row exists, and its waters hold "sea" and neither "river" nor "pond".
bool sea_only(std::string_view item);
bool is_champion(std::string_view item);
// The highest rod level (absent counts 1) among the rods in the bag and the hotbar; 0 for none.
int best_rod(const Village& sim);
// The fish could come onto the hook now with the best rod carried (bank cell (0, 48)).
bool can_catch(const Village& sim, std::string_view item);
// {"ids": every fish in journal order, "available": the river then the sea fish biting now}.
engine::Value journal_order(const Village& sim);
// Fish ids biting now at a cell of a water, in table order. Downstream is y >= river_height / 2.
std::vector<std::string> compatible_fish(const Village& sim, Cell cell, bool sea = false,
                                         int river_height = 48, bool pond = false);
// One display line: waters, seasons, hours ("%02d:00–%02d:00" or all day) and wet weather.
std::string habitat(std::string_view item);

// The first wet point ahead of the bank: sixteen headings turned in steps of 22.5° (0, +, -, ...,
// +180°), each tried at 0.8, 0.5, 0.98 and 0.25 of the reach; else 0.8 of the reach straight
// ahead. `forward` is on the ground plane (x, z); the point comes back at `height`.
CastPoint facing_cast_point(CastPoint bank, MapPoint forward, double height,
                            const std::function<bool(CastPoint)>& wet);
// The same over a terrain: its water height, wet where its water-only bed is below the line.
CastPoint terrain_cast_point(CastPoint bank, MapPoint forward, const CastTerrain& terrain);

// The cast at a screen point: the camera's ray meets the terrain's water plane within the reach
// of the bank, over water; else the error "FISH_NEAR_WATER". The offer's "water" is the meeting
// point (on an error offer too, when the ray met the plane).
CastOfferRecord cast_at_surface(Village& sim, const CastTerrain& terrain, const CastCamera& camera,
                                MapPoint screen, CastPoint bank, bool sea = false,
                                bool pond = false);
// The cast at a water tile of the village's land, within the reach of the player.
CastOfferRecord prepare(Village& sim, int tile);
// The weighted list a cast draws from: champions only for rod 3 and level 10; a training rod
// draws easy fish (beginner-easy ones several times), a level-2 rod easy and medium fish twice
// and hard ones from a skill level on, a level-3 rod every fish once.
std::vector<std::string> weighted_pool(const std::vector<std::string>& fish, int rod_level,
                                       int skill_level);
// A cast from the bank: spends the stamina, counts the cast, draws the fish, takes the bait,
// rolls driftwood, the speed and the delay. Errors come back as {"error": message}.
CastOfferRecord cast_from_bank(Village& sim, std::int64_t tile,
                               const std::vector<std::string>& fish, bool sea = false);
// Gives the landed catch (accuracy 0 to 1: the share of the fight with the fish in the zone):
// the bag or the ground for the manor, the journal, the counters and the experience. The message.
std::string land_catch(Village& sim, const CastOfferRecord& cast, double accuracy);

}  // namespace vellmar::Fishing
