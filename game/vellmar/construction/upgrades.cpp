// Building upgrades: their price and raising a building one level.
#include "game/vellmar/construction/upgrades.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

// Rounds up, but a product that lands a hair above a whole number (20 x 1.35) stays on it.
std::int64_t round_up(double value) { return static_cast<std::int64_t>(std::ceil(value - 1e-9)); }

}  // namespace

// Each part of the price falls back separately: a row may fix the wood and still leave copper to
// the scaled catalogue price. A negative amount in a row means "not given", whereas 0 is a real
// price.
UpgradeQuoteRecord upgrade_quote(std::string_view kind, std::int64_t level) {
  // Level 0 is priced as step 1 and level 3 as step 2, so the lookup key never names a step beyond
  // the top level.
  const std::int64_t from = std::clamp<std::int64_t>(level, 1, TOP_LEVEL - 1);
  const auto& table = ConfigDB::tables().tbBuildingUpgrade;
  const std::string step = "_" + std::to_string(from);
  const VlBuildingUpgrade* rule = table.get_item(std::string(kind) + step);
  if (rule == nullptr) rule = table.get_item("default" + step);
  // A scale of 0 or less counts as unset.
  const double scale =
      rule != nullptr && rule->cost_scale > 0.0 ? rule->cost_scale : (from == 1 ? 1.0 : 1.75);
  const std::int64_t cap = rule != nullptr && rule->material_cap >= 0 ? rule->material_cap : 3;
  // A kind missing from the catalogue is priced from a default-constructed Build.
  Catalog::Build base;
  if (const auto it = Catalog::BUILD().find(kind); it != Catalog::BUILD().end()) base = it->second;
  const auto scaled = [scale](std::int64_t amount) {
    return round_up(static_cast<double>(amount) * scale);
  };
  // The cap limits just the scaled amount; an amount given by the row passes through unchanged.
  const auto material = [&](std::int64_t given, std::int64_t amount) {
    return rule != nullptr && given >= 0 ? given : std::min(cap, scaled(amount));
  };
  const std::int64_t copper = rule != nullptr && rule->cost >= 0 ? rule->cost : scaled(base.cost);
  // Copper is rounded up twice. A base of 23 at level 2 gives 40.25, so 41, then 57.4, so 58; a
  // single rounding at the end would give 57.
  return {{"cost", round_up(static_cast<double>(copper) * (from == 1 ? 1.2 : 1.4))},
          {"wood", material(rule ? rule->wood : -1, base.wood)},
          {"rock", material(rule ? rule->rock : -1, base.rock)}};
}

// Every refusal comes before the payment, and the payment before the first change to the building,
// so an early return leaves its level as it was.
std::string upgrade(Village& village, int site) {
  BuildingRecord* house = village.house(site);
  // An empty site yields an empty kind, which lets the manor test run before the null test.
  const std::string kind = house != nullptr ? engine::get_text(*house, "kind") : std::string();
  if (kind == "manor") return "家宅为固定建筑";
  if (house == nullptr) return "请选择建筑";
  if (engine::get_bool(*house, "ruined")) return "请先重建废墟";
  if (kind == "farm") return "耕地无需升级";
  const std::int64_t level = engine::get_int(*house, "level", 1);
  if (level >= TOP_LEVEL) return "已达三级";
  if (const Result paid = Budget::pay(village, upgrade_quote(kind, level)); !paid.ok) {
    return paid.message();
  }
  // Paying may have taken goods from this very building's stock, so look it up again.
  house = village.house(site);
  (*house)["level"] = level + 1;
  // The grid is worked out from the record alone, so the new level must already be stored in it.
  if (Village::uses_local_stock(kind)) inventory_grid(*house);
  village.fit_cache.clear();
  ++village.inventory_revision;
  ++village.appearance_revision;
  // The added beds are handed out at once to residents without a home.
  if (kind == "home") Work::homes(village);
  const UpgradeNoticeRecord notice = {{"kind", kind},
                                      {"anchor", site},
                                      {"cells", engine::Value::array({site})},
                                      {"level", level + 1},
                                      {"rotated", engine::get_bool(*house, "rotated")},
                                      {"dock_turn", engine::get_int(*house, "dock_turn", 0)}};
  // Emitted last, so listeners find the new level, grid and homes in place.
  village.construction_finished.emit(notice);
  return engine::format("已升级至%d级", {level + 1});
}

}  // namespace vellmar
