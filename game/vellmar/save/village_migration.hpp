// Migration: installing a decoded village section into a fresh village, with the conversions of
// older versions that need a running village.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar {
class Village;
namespace Snapshot {
struct DecodedSectionRecord;
}
}  // namespace vellmar

namespace vellmar::Migration {

// Installs a successful decode into `sim`, made fresh with weather seed 0. The decoded data's
// arrays and objects become the village's own (moved out of `result`). `slot` seeds the weather
// of saves without a seed. False when a building's gathered inputs fail the supply check; the
// caller then discards the half-installed village.
bool restore_sim(Village& sim, Snapshot::DecodedSectionRecord& result, std::string_view slot);
// The blocked cells rebuilt from the started construction orders.
void restore_order_footprints(Village& sim);
// The first walkable door of the building at the site, else the site's own cell.
int store_door(const Village& sim, int site);
// Lays a legacy-size cloth pocket onto the current size; what finds no place is dropped at the
// cell (negative: the manor's cell) for the destination. Answers the pieces dropped.
int spill_resize(Village& sim, engine::Value& board, int cell, int destination);

// Conversions of older versions, each run only below its version.
void migrate_stores(Village& sim);                         // below 5
void migrate_shapes(Village& sim);                         // 5 to 7
void migrate_harvest(Village& sim, std::int64_t version);  // below 10
void migrate_construction(Village& sim);                   // below 18
void migrate_homestead(Village& sim);                      // below 22
void migrate_equipment(Village& sim);                      // below 23
void migrate_rest_state(Village& sim);                     // below 24
void migrate_chests(Village& sim);                         // below 25
void migrate_academies(Village& sim);                      // below 42

}  // namespace vellmar::Migration
