// Stand-ins for what the town frame calls of the town's parts still to come, under their final
// names; each says what it stands in for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/value.hpp"
#include "engine/render/types.hpp"

#include "game/vellmar/land/map_geometry.hpp"

namespace engine::ui {
class Control;
}

namespace vellmar {

class TownStage;

// --- What walking, the targets and the residents ask of the town's talks and input -------------
// Stands in for the ground's pace (town talks and input): 1 inside a room; outdoors the bridge
// speed on a crossing, else the speed of the ground kind under the player's cell.
double travel_rate(const TownStage& town);
// Stands in for click-to-walk (town talks and input): plans a click path on the street or room
// navigation; false when the point is not walkable (unless a landmark) or no path exists.
bool walk_to(TownStage& town, MapPoint point, bool landmark = false);
// Stands in for the grain stall's talk (town talks and input): outdoors, a seller on duty, the
// stall's hours and the player within its rectangle grown by 0.73.
bool at_morning_stall(const TownStage& town);
// Stands in for who may be talked to (town talks and input): outdoors anyone; inside anyone but
// a member of this house standing in its own locked bedroom.
bool awake_and_accessible(const TownStage& town, int resident);
// Stands in for the shop's keeper (town talks and input): the keeper's index while inside an
// open shop and the keeper is drawn, else -1.
int shopkeeper(const TownStage& town);
// Stands in for the talk prompt (town talks and input): {"kind": "talk", "id", "label"}.
engine::Value talk_target(const TownStage& town, int resident);
// Stands in for the room's household names (town talks and input): the display name of the
// resident of the current room's family slot, "" when none.
std::string room_owner(const TownStage& town, int slot);

}  // namespace vellmar
