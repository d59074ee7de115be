// Migration: conversions of saves of older versions that need a running village.
#include <nlohmann/json.hpp>

#include "game/vellmar/village.hpp"
#include "game/vellmar/village_migration.hpp"

namespace vellmar::Migration {

// The conversions of versions 1 to 41 join here with their fixtures; until then an older
// village is installed as the current rules read it.
void migrate_stores(Village&) {}
void migrate_shapes(Village&) {}
void migrate_harvest(Village&, std::int64_t) {}
void migrate_construction(Village&) {}
void migrate_homestead(Village&) {}
void migrate_equipment(Village&) {}
void migrate_rest_state(Village&) {}
void migrate_chests(Village&) {}
void migrate_academies(Village&) {}

int spill_resize(Village&, engine::Value&, int, int) { return 0; }

}  // namespace vellmar::Migration
