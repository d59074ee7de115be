// SaveChecks: the load-time checks of the records other rule modules keep inside a village save.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"

// Each check answers whether a record read from a save may be installed as it stands. They look
// at keys, types and ranges only and never change the record. The owning modules may take them
// over under their own names as they grow (the player record's and the pack's checks are
// Pack::valid and Pack::valid_pocket, the skills' Skills::valid, the homestead's
// Homestead::valid, the resource spots' FieldNodes::valid_nodes, crafting's Craft::valid, the
// consignment crate's Consignment::valid, a mine's miners Mining::valid_workers, an inn's
// Inn::valid, the town diners' records Visits::valid, the managed fields' Fields::valid and
// Fields::valid_groups, the mountain's day record Mining::valid_survey).
namespace vellmar::SaveChecks {

// The defence record with `rows` board rows.
bool valid_defense(const engine::Value& state, std::int64_t rows = 9);
// A resident's militia keys.
bool valid_militia(const engine::Value& resident);
// Friendships with the town's residents, as the town checks them.
bool valid_town_bonds(const engine::Value& bonds);

}  // namespace vellmar::SaveChecks
