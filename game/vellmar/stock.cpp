// Stock grids of buildings: sizing, storing and counting.
#include "game/vellmar/stock.hpp"

#include <nlohmann/json.hpp>

namespace vellmar {

// Gives each building its stock grid, made on first use and sized by kind and level, through which
// both store functions write. Kinds without storage share one empty grid per thread, reset on each
// call, so nothing put there lasts. Counting reads the record directly and creates no grid.
ItemGridRecord& inventory_grid(BuildingRecord& house) {
  const Extent size =
      Village::storage_size(engine::get_text(house, "kind"), engine::get_int(house, "level", 1));
  if (size.w <= 0 || size.h <= 0) {
    static thread_local ItemGridRecord none;
    none = Grid::create(0, 0);
    return none;
  }
  if (!house.contains("grid") || !house["grid"].is_object())
    house["grid"] = Grid::create(size.w, size.h);
  ItemGridRecord& grid = house["grid"];
  // Levels only grow, so a grid never shrinks under its pieces.
  grid["w"] = std::max<std::int64_t>(size.w, engine::get_int(grid, "w"));
  // The larger value stays: a saved height of 6 survives a computed 4.
  grid["h"] = std::max<std::int64_t>(size.h, engine::get_int(grid, "h"));
  if (!grid.contains("pieces") || !grid["pieces"].is_array())
    grid["pieces"] = engine::Value::array();
  return grid;
}

bool store_one(Village& village, BuildingRecord& house, std::string_view item,
               const engine::Value& source) {
  return store_batch(village, house, item, source, 1);
}

bool store_batch(Village& village, BuildingRecord& house, std::string_view item,
                 const engine::Value& source, int quantity) {
  if (engine::get_bool(house, "ruined")) return false;
  if (!Village::uses_local_stock(engine::get_text(house, "kind"))) return false;
  if (!Grid::store_piece(inventory_grid(house), item, source, quantity)) return false;
  // Reached only after a successful store; cached fits predate the new piece and must go.
  ++village.inventory_revision;
  village.fit_cache.clear();
  return true;
}

int stored(const BuildingRecord& house, std::string_view item) {
  const engine::Value* grid = engine::find(house, "grid");
  // A building whose grid was never made counts as holding 0.
  return grid == nullptr ? 0 : Grid::count(*grid, item);
}

}  // namespace vellmar
