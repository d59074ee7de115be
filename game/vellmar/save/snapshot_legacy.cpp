// Snapshot stages of older versions: the rules and conversions of sections below the current one.
#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/save/snapshot_detail.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Snapshot::detail {
namespace {

using engine::Value;

// Gives null when the player is missing or no object, because stages 4 and 6 run before the record
// itself has been checked; stage 26 turns that null into a refusal.
Value* player_of(Value& data) {
  Value* p = engine::find(data, "player");
  return p != nullptr && p->is_object() ? p : nullptr;
}

// Statuses of before 48 meant something else; the installer makes everyone idle anyway.
void idle_statuses(Value& data) {
  for (const char* key : {"people", "enemies"}) {
    Value* list = engine::find(data, key);
    // Runs ahead of `valid`, so no shape is assured yet: a list or entry of the wrong type is
    // skipped here and left for `valid` to refuse.
    if (list == nullptr || !list->is_array()) continue;
    for (Value& a : *list) {
      if (a.is_object()) Work::set_status(a, "RESIDENT_IDLE");
    }
  }
  Value* official = engine::find(data, "official");
  // An empty official stays empty, which `valid` accepts without a status.
  if (official != nullptr && official->is_object() && !official->empty()) {
    Work::set_status(*official, "RESIDENT_IDLE");
  }
}

bool structure(Value& data, std::int64_t version) {
  // The ground has to be extended first, since `valid` refuses any ground that does not hold
  // exactly CELL_LIMIT cells.
  if (version < 3 && !SaveLegacy::extend_small_ground(data, version)) return false;
  // Before 9 the player lived outside the section; the checks read a fresh player, which the
  // installer sets aside for these versions.
  if (version < 9) data["player"] = Village(0).player;
  if (version < 48) idle_statuses(data);
  if (version < 44) SaveLegacy::repair_legacy_cargo(data);
  // Comes after the fresh player is put in, so below version 9 it is that record which is
  // backfilled, and before stage 5 reads the flags.
  if (Value* p = player_of(data)) SaveLegacy::backfill_player_flags(*p, version);
  return true;
}

bool resources(Value& data, std::int64_t version) {
  Value* p = player_of(data);
  if (version < 35 && p != nullptr) SaveLegacy::move_legacy_node(*p);
  if (version < 34 && data["houses"].is_object()) SaveLegacy::drop_survey_floors(data);
  return true;
}

bool goods(Value& data, std::int64_t version) {
  if (version < 16) {
    SaveLegacy::migrate_crops(data);
    SaveLegacy::grow_manor_grids(data);
    SaveLegacy::clear_older_raid(data);
  }
  // The limits are independent: version 15 takes the crop steps above but skips the boards, and
  // version 20 only reaches the last call.
  if (version < 15 && !SaveLegacy::convert_old_boards(data, version)) return false;
  return SaveLegacy::relax_old_player(data, version);
}

bool home_chest(Value& data, std::int64_t version) {
  // Version 27 on is checked by the decoder against the newer locker size; below 25 no chest is
  // asked for.
  if (version != 25 && version != 26) return true;
  const Value* chest = engine::find(data, "home_chest");
  if (chest == nullptr || !Grid::valid(*chest)) return false;
  const Extent size = Village::OLD_LOCKER_SIZES[0];
  return engine::get_int(*chest, "w") == size.w && engine::get_int(*chest, "h") == size.h &&
         valid_rice_grid(*chest, true);
}

bool sites_and_buildings(Value& data, std::int64_t version) {
  // Stages 17 and 19 have already passed a site of -1, because `site_of_kind` accepts it; below
  // version 15 it is refused here after all. A missing dock still passes.
  if (version < 15) {
    const Value* dock = engine::find(data, "primary_dock");
    if (dock != nullptr && engine::to_int(*dock) == -1) return false;
    if (const Value* sites = engine::find(data, "primary_sites")) {
      for (const auto& [kind, site] : sites->items()) {
        if (engine::to_int(site) == -1) return false;
      }
    }
  }
  if (version == 3) SaveLegacy::flood_version3_cells(data);
  Value& player = data["player"];
  // Erased before stage 21, so an old survey in the player record is never judged by
  // `player_survey`.
  if (version < 36) player.erase("range_survey");
  if (version >= 9 && version < 36 && !SaveLegacy::move_mine_surveys(data)) return false;
  for (auto& [key, h] : data["houses"].items()) {
    const std::string kind = engine::get_text(h, "kind");
    if (version < 21 && kind == "locker") return false;
    // Farms are restored before stage 22, where `check_building` runs the crop and field rules on
    // them.
    if (kind == "farm") SaveLegacy::restore_legacy_farm(h, version);
  }
  return true;
}

}  // namespace

bool legacy_stage(int stage, Value& data, std::int64_t version) {
  // The stage numbers are those of the decoder's steps, so renumbering there has to be matched in
  // this switch; a number without a case passes unchanged.
  if (version >= CURRENT_VERSION) return true;
  switch (stage) {
    case 4:
      return structure(data, version);
    case 6:
      return resources(data, version);
    case 8:
      return goods(data, version);
    case 14:
      return home_chest(data, version);
    case 20:
      return sites_and_buildings(data, version);
    case 26: {
      Value* p = player_of(data);
      return p != nullptr && SaveLegacy::convert_legacy_defense(*p, version);
    }
    default:
      return true;
  }
}

}  // namespace vellmar::Snapshot::detail
