// Older sections: goods records of earlier formats (tool data, crop ids, multi-cell boards,
// stock counts, grid sizes, piles and farms).
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::SaveLegacy {
namespace {

using engine::Value;

// Old crop id -> the id that replaced it.
const std::string* renamed_crop(const std::string& id) {
  // The table is static, so the returned pointer stays valid after the call. Ids match only as a
  // whole, which is why each seed has a row of its own.
  static const std::vector<std::pair<std::string, std::string>> renames = {
      {"sweet_potato", "soybean"},
      {"seed_sweet_potato", "seed_soybean"},
      {"corn", "millet"},
      {"seed_corn", "seed_millet"}};
  for (const auto& [old_id, new_id] : renames) {
    if (old_id == id) return &new_id;
  }
  return nullptr;
}

// Walks the whole tree and renames ids in two places: object keys, and strings stored under
// "crop", "item", "cargo" or "flag". Strings held directly in an array, or under another key, stay
// as they are.
void rename_crops_in(Value& v) {
  if (v.is_array()) {
    for (Value& e : v) {
      if (!e.is_string()) rename_crops_in(e);
    }
    return;
  }
  if (!v.is_object()) return;
  // The keys are copied first because the loop erases and inserts entries, which would upset a
  // running iteration over the object.
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  for (const std::string& key : keys) {
    if (const std::string* renamed = renamed_crop(key)) {
      Value moved = std::move(v[key]);
      v.erase(key);
      v[*renamed] = std::move(moved);  // replaces any value there, not searched further
      continue;
    }
    Value& value = v[key];
    if (value.is_string() && (key == "crop" || key == "item" || key == "cargo" || key == "flag")) {
      if (const std::string* renamed = renamed_crop(value.get<std::string>())) value = *renamed;
    } else {
      rename_crops_in(value);
    }
  }
}

// Tells a board by its shape, wherever it sits in the data. One without pieces has nothing to lay
// again and is passed over.
bool legacy_grid(const Value& v) {
  const Value* pieces = engine::find(v, "pieces");
  return v.contains("w") && v.contains("h") && pieces != nullptr && pieces->is_array() &&
         !pieces->empty();
}

// Lays every board below `v` again and stops at the first that fails. Boards handled before the
// failure stay converted, so the data must be discarded on false.
bool relay_boards(Value& v, bool old_shapes) {
  if (v.is_array()) {
    for (Value& e : v) {
      if (!relay_boards(e, old_shapes)) return false;
    }
    return true;
  }
  if (!v.is_object()) return true;
  // Children go first, so a board nested inside a piece is already converted when the outer board
  // takes its pieces out and stows them.
  for (auto& [key, value] : v.items()) {
    if (!relay_boards(value, old_shapes)) return false;
  }
  if (!legacy_grid(v)) return true;
  // The board has to pass the check for its era while its pieces are still in place; after that
  // they are moved out.
  if (!Grid::valid(v, old_shapes, true)) return false;
  const Value old = std::move(v["pieces"]);
  v["pieces"] = Value::array();
  for (const Value& piece : old) {
    // A piece the emptied board refuses fails the section instead of being lost silently.
    if (!Grid::stow(v, piece)) return false;
  }
  return true;
}

// A missing record passes. Otherwise each key must be an item known to Grid::PATTERNS with a whole
// count of zero or more: 0 passes, -1 fails.
bool stock_counts_ok(const Value& house, const char* key) {
  const Value* counts = engine::find(house, key);
  if (counts == nullptr) return true;
  if (!counts->is_object()) return false;
  for (const auto& [item, n] : counts->items()) {
    if (!Grid::PATTERNS.contains(item) || !Snapshot::integer(n) || n.get<double>() < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Tool data stays only with its own tool: "water" with the watering can, the three rod keys with
// the fishing rod. A record naming neither an item nor a cargo keeps its keys, but its children
// are still searched.
void repair_legacy_cargo(Value& v) {
  if (v.is_array()) {
    for (Value& e : v) repair_legacy_cargo(e);
    return;
  }
  if (!v.is_object()) return;
  const Value* item = engine::find(v, "item");
  if (item == nullptr) item = engine::find(v, "cargo");
  if (item != nullptr && item->is_string()) {
    const std::string id = item->get<std::string>();
    if (id != "watering_can") v.erase("water");
    if (id != "fishing_rod") {
      for (const char* key : {"rod_level", "bait", "float"}) v.erase(key);
    }
  }
  // Runs after the erasing above, so no key is removed from the object while it is being iterated.
  for (auto& [key, value] : v.items()) repair_legacy_cargo(value);
}

void migrate_crops(Value& data) { rename_crops_in(data); }

void grow_manor_grids(Value& data) {
  for (auto& [key, h] : data["houses"].items()) {
    if (engine::get_text(h, "kind") != "manor") continue;
    Value* grid = engine::find(h, "grid");
    if (grid == nullptr || !grid->is_object() || !grid->contains("h")) continue;
    const std::int64_t level = engine::get_int(h, "level", 1);
    // Only the exact old height grows, so a grid already enlarged is not enlarged twice. At level
    // 1 a height of 2 becomes 6, and a second pass finds 6 instead of 2 and leaves it.
    if (Snapshot::integer((*grid)["h"]) && engine::to_int((*grid)["h"]) == level + 1) {
      (*grid)["h"] = level + 5;
    }
  }
}

bool convert_old_boards(Value& data, std::int64_t version) {
  return relay_boards(data, version < 8);
}

bool legacy_goods_ok(const Value& h, std::string_view kind, std::int64_t level,
                     std::int64_t version) {
  // Before version 5 goods are judged as plain counts per item, and no grid is looked at.
  if (version < 5) return stock_counts_ok(h, "stock") && stock_counts_ok(h, "rack");
  const Value* grid = engine::find(h, "grid");
  // From version 25 a manor must have no grid. Before that it may lack one, but a grid that is
  // present goes on to the size checks below.
  if (kind == "manor" && (version >= 25 || grid == nullptr)) return grid == nullptr;
  const Extent size = Village::storage_size(kind, level, version < 25);
  // A kind that keeps no stock needs no grid; one that is there must be a sound board.
  if (!Village::uses_local_stock(kind)) return grid == nullptr || Grid::valid(*grid);
  if (grid == nullptr || !Grid::valid(*grid)) return false;
  // `level` must lie within the locker table, since level 1 reads entry 0. The entry is read for
  // every kind that reaches this line, not just for lockers.
  const Extent old_locker = Village::OLD_LOCKER_SIZES[static_cast<std::size_t>(level - 1)];
  const Extent have{static_cast<int>(engine::get_int(*grid, "w")),
                    static_cast<int>(engine::get_int(*grid, "h"))};
  // A locker may have its old size, or below version 25 also the size from storage_size. Other
  // kinds must match storage_size exactly.
  const bool fits =
      kind == "locker" ? have == old_locker || (version < 25 && have == size) : have == size;
  if (!fits) return false;
  // The rice rule starts at version 10. Versions 10 to 22 may pass in either form, later ones only
  // in the stricter call.
  return version < 10 || Snapshot::valid_rice_grid(*grid) ||
         (version < 23 && Snapshot::valid_rice_grid(*grid, true));
}

int pile_limit(std::string_view item, std::int64_t version) {
  if (version >= 15) return Grid::stack_limit(item);
  // Versions 5 to 14 allow one item per pile, versions before 5 up to 100.
  return version >= 5 ? 1 : 100;
}

void restore_legacy_farm(Value& farm, std::int64_t version) {
  // The key's presence is enough, whatever its value; the farm becomes active again.
  if (version < 45 && farm.contains("ruined")) {
    farm.erase("ruined");
    farm["active"] = true;
  }
  if (version < 14) {
    farm["crop"] = "rice";
    // A missing growth starts at 0, and a stored 1.4 is cut to 1.
    farm["growth"] = std::clamp(engine::get_real(farm, "growth", 0.0), 0.0, 1.0);
    farm["moisture"] = Crops::WATERED;
  }
  // Any positive moisture, say 0.2, becomes the full watered level, while a dry farm stays dry.
  if (version < 25 && engine::get_real(farm, "moisture", 0.0) > 0)
    farm["moisture"] = Crops::WATERED;
}

}  // namespace vellmar::SaveLegacy
