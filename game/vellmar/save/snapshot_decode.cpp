// Snapshot decoder: the 28 ordered stages from a section read from disk to installable data.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/save/save_checks.hpp"
#include "game/vellmar/save/snapshot_detail.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::Snapshot {
namespace {

using engine::Error;
using engine::Value;

constexpr Error BAD = Error::ERR_INVALID_DATA;

// The home chest: a valid grid of exactly the first chest size, sound cargo.
bool home_chest_ok(const Value* chest) {
  if (chest == nullptr || !Grid::valid(*chest)) return false;
  const Extent size = Village::LOCKER_SIZES[0];
  return engine::get_int(*chest, "w") == size.w && engine::get_int(*chest, "h") == size.h &&
         valid_rice_grid(*chest);
}

bool consignment_ok(const Value& data) {
  const Value* c = engine::find(data, "consignment");
  if (c == nullptr || !c->is_object() || !c->contains("collection_day")) return false;
  if (!Consignment::valid(*c, engine::get_int(data, "day", 1))) return false;
  return valid_rice_grid((*c)["box"]);
}

bool primary_sites_ok(const Value& data) {
  const Value* sites = engine::find(data, "primary_sites");
  const Value legacy = {
      {"inn", LEGACY_SITES.inn}, {"home", LEGACY_SITES.home}, {"armory", LEGACY_SITES.armory}};
  const Value& s = sites != nullptr ? *sites : legacy;
  if (!s.is_object()) return false;
  for (const char* kind : {"inn", "home", "armory"}) {
    const Value* v = engine::find(s, kind);
    if (v == nullptr || !detail::site_of_kind(*v, data["houses"], kind)) return false;
  }
  return true;
}

bool primary_dock_ok(const Value& data) {
  const Value* dock = engine::find(data, "primary_dock");
  const Value fallback = LEGACY_DOCK;
  return detail::site_of_kind(dock != nullptr ? *dock : fallback, data["houses"], "market");
}

Error run(Value& section, Value& data, std::int64_t& version) {
  // 1. Version gate.
  if (!section.is_object()) return Error::ERR_FILE_UNRECOGNIZED;
  const Value* v = engine::find(section, "version");
  double raw = 0;
  if (v != nullptr) {
    if (!v->is_number()) return Error::ERR_FILE_UNRECOGNIZED;
    raw = v->get<double>();
    if (!std::isfinite(raw)) return Error::ERR_FILE_UNRECOGNIZED;
  }
  const double floored = std::floor(raw);
  if (floored < 1 || floored > static_cast<double>(CURRENT_VERSION)) {
    return Error::ERR_FILE_UNRECOGNIZED;
  }
  version = static_cast<std::int64_t>(floored);
  // 2. The data object.
  if (Value* d = engine::find(section, "data")) {
    if (!d->is_object()) return BAD;
    data = std::move(*d);
  } else {
    data = Value::object();
  }
  // 3. Checksum, before any conversion.
  if (version >= CHECKSUM_VERSION) {
    const std::string stored = engine::get_text(section, "checksum");
    if (stored.empty() || stored != checksum(data)) return BAD;
  }
  // 4. Structure.
  if (!detail::legacy_stage(4, data, version)) return BAD;
  detail::complete_quest_book(data);
  if (!valid(data, version)) return BAD;
  // 5. Player flags.
  if (Value* p = engine::find(data, "player"); p && p->is_object() && !detail::player_flags(*p)) {
    return BAD;
  }
  // 6. Older versions only.
  if (!detail::legacy_stage(6, data, version)) return BAD;
  // 7. Weather seed.
  const Value* seed = engine::find(data, "weather_seed");
  if (version >= 20 && (seed == nullptr || !integer_in(*seed, 0, 2147483647))) return BAD;
  // 8. Older versions only.
  if (!detail::legacy_stage(8, data, version)) return BAD;
  // 9. The player record's body, bag and homestead.
  Value* player = engine::find(data, "player");
  if (player == nullptr || !detail::player_body(*player, version)) return BAD;
  // 10 to 12. Head, worn gear and craft job, name.
  if (!detail::player_head(*player) || !detail::player_gear(*player) ||
      !detail::player_name(*player)) {
    return BAD;
  }
  // 13. Required fields.
  for (const std::string_view key : FIELDS) {
    if (!data.contains(key)) return BAD;
  }
  for (const char* key : {"ground", "bridges", "walls", "blocked"}) {
    if (!data.contains(key)) return BAD;
  }
  if (data["ground"].size() != CELL_LIMIT || !data["people"].is_array() ||
      !data["houses"].is_object()) {
    return BAD;
  }
  // 14. Home chest.
  if (version >= 27 && !home_chest_ok(engine::find(data, "home_chest"))) return BAD;
  if (!detail::legacy_stage(14, data, version)) return BAD;
  // 15. Skills, then the consignment.
  const Value* skills = engine::find(*player, "proficiency");
  if (version >= 26 && (skills == nullptr || !Skills::valid(*skills))) return BAD;
  if (version >= 26 && !consignment_ok(data)) return BAD;
  // 16. Town visits, bonds, quests, economy, fishing.
  if (!detail::player_ledgers(*player)) return BAD;
  // 17. Primary dock.
  if (!primary_dock_ok(data)) return BAD;
  // 18. Industry guides.
  if (!detail::player_guides(*player)) return BAD;
  // 19. Primary sites.
  if (!primary_sites_ok(data)) return BAD;
  // 20. Older versions only.
  if (!detail::legacy_stage(20, data, version)) return BAD;
  // 21. Expedition survey.
  if (!detail::player_survey(*player)) return BAD;
  // 22. Buildings, in key order.
  for (auto& [key, house] : data["houses"].items()) {
    if (!detail::check_building(key, house, data, version)) return BAD;
  }
  // 23. Managed field groups (their rules hold in saves from version 58 on).
  if (version >= 58 && !Fields::valid_groups(data["houses"], data["people"])) return BAD;
  // 24. Ground piles.
  if (data.contains("ground_piles")) {
    if (!detail::check_piles(data["ground_piles"], data["houses"], version)) return BAD;
  }
  // 25. Cargo in the bag and on the residents.
  const bool legacy_cloth = version < 23;
  if (version >= 10 && !valid_rice_grid((*player)["bag"]) &&
      !(legacy_cloth && valid_rice_grid((*player)["bag"], true))) {
    return BAD;
  }
  for (const Value& r : data["people"]) {
    if (!r.is_object()) return BAD;
    if (version < 10) continue;
    const Value* cargo = engine::find(r, "cargo");
    if (cargo != nullptr && !cargo->is_string()) return BAD;
    const std::string item = cargo != nullptr ? cargo->get<std::string>() : "";
    if (!valid_rice(r, item)) return BAD;
    if (!valid_container(r, item) && !(legacy_cloth && valid_container(r, item, true))) return BAD;
  }
  // 26. Defence record.
  if (!detail::legacy_stage(26, data, version)) return BAD;
  const Value* defense = engine::find(*player, "defense");
  if (defense == nullptr || !SaveChecks::valid_defense(*defense, 9)) return BAD;
  // 27. Fleet.
  if (!Harbor::valid_save(data, version)) return BAD;
  // 28. Success.
  return Error::OK;
}

}  // namespace

DecodedSectionRecord decode_section(Value section) {
  Value data;
  std::int64_t version = 0;
  Error code = BAD;
  try {
    code = run(section, data, version);
  } catch (const std::exception&) {
    code = BAD;  // a value of an unexpected type deep inside a record
  }
  if (code != Error::OK) return code;
  return {std::move(data), version};
}

}  // namespace vellmar::Snapshot
