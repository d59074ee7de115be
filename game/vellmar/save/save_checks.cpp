// SaveChecks: key, type and range checks of the neighbouring records inside a village save.
#include "game/vellmar/save/save_checks.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/town/town_social.hpp"

namespace vellmar::SaveChecks {
using engine::Value;

// Only forwards to the module that owns the record and returns its verdict. Passing `rows` through
// lets convert_legacy_defense check a version 16 board against six rows before it moves the foes.
bool valid_defense(const Value& d, std::int64_t rows) { return Defense::valid_snapshot(d, rows); }

// Takes the whole resident, since the militia module reads its keys from that record.
bool valid_militia(const Value& r) { return Militia::valid_actor(r); }

// An answer of false leaves the bonds as they were; replacing them is up to the caller.
bool valid_town_bonds(const Value& bonds) { return TownSocial::valid(bonds); }

}  // namespace vellmar::SaveChecks
