// Freight shelf jobs: what stations are short of, room at a target, and a driver's candidate jobs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Supply {

// Item -> (site -> units short), in site order.
using DemandTable = std::map<std::string, std::map<int, int>, std::less<>>;

// What the workers under contract still need beyond their rack, the goods on the way and claims.
DemandTable requests(Village& village);
// Units (0..amount) of the piece's item the target can still take once the cargos heading there
// and the claims delivering there are counted, all of them or none.
int receiving_room(Village& village, int target, const engine::Value& piece, int amount);
// {"dest", "qty"} of the best demanding site for the piece (or pile) from the origin site or
// cell, or an empty object.
engine::Value direct_load(Village& village, const DemandTable& demand, const engine::Value& piece,
                          int origin, int capacity, std::string_view preferred,
                          bool ground = false);
// Candidate jobs of a driver at the origin cell working for the post, in building order, then
// pile order.
std::vector<ShelfJobRecord> shelf_jobs(Village& village, int origin,
                                       const BuildingRecord& post = engine::Value::object());
// One step of a freight driver; false when it has nothing to do.
bool freight(Village& village, ResidentRecord& driver, double dt);

}  // namespace vellmar::Supply

namespace vellmar::Economy {
// The freight driver's step, passed through to the supply rules.
bool freight(Village& village, ResidentRecord& person, double seconds);
}  // namespace vellmar::Economy
