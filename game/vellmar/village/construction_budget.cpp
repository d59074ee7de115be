// Paying quotes from the village's cash and goods.
#include "game/vellmar/village/construction_budget.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Budget {
namespace {

// Standing warehouses holding stock that a walker reaches from the origin without wading,
// nearest by route first, ties to the lower site.
std::vector<int> reachable_warehouses(Village& village, int origin) {
  // Sorting pairs of route length and site gives both orders at once: (4, 9) comes before (4, 12),
  // and both before (7, 2).
  std::vector<std::pair<std::size_t, int>> found;
  for (const int site : village.sites("warehouse")) {
    const engine::Value* grid = engine::find(*village.house(site), "grid");
    const engine::Value* pieces = grid != nullptr ? engine::find(*grid, "pieces") : nullptr;
    if (pieces == nullptr || !pieces->is_array() || pieces->empty()) continue;
    // Only the route's length is kept, so no reference into the route cache outlives this turn of
    // the loop.
    const std::vector<Cell>& route = cached_route(village, origin, site, true);
    if (route.empty()) continue;
    found.emplace_back(route.size(), site);
  }
  std::sort(found.begin(), found.end());
  std::vector<int> out;
  for (const auto& [length, site] : found) out.push_back(site);
  return out;
}

}  // namespace

std::map<std::string, std::int64_t> amounts(const engine::Value& quote) {
  std::map<std::string, std::int64_t> need;
  // A "cost" key wins whenever it is present, even at 0. Copper is entered in every case, so pay
  // can book it without checking that the key exists.
  need["copper"] = engine::has(quote, "cost") ? engine::get_int(quote, "cost")
                                              : engine::get_int(quote, "copper");
  for (const char* item : {"wood", "rock"}) {
    const std::int64_t n = engine::get_int(quote, item);
    if (n > 0) need[item] = n;
  }
  return need;
}

// Gathers the boards in order of preference, then walks their pieces once to count the stock and
// choose the pulls. Nothing is taken here. The pulls point straight into the village's records, so
// a plan must be used before those boards are moved, replaced or removed.
Plan plan(Village& village, const engine::Value& quote, std::optional<int> origin) {
  Plan p;
  p.need = amounts(quote);
  p.have = {{"copper", village.copper}, {"wood", 0}, {"rock", 0}};
  std::vector<ItemGridRecord*> boards;
  for (const char* key : {"bag", "hotbar"}) {
    if (engine::Value* b = engine::find(village.player, key); b != nullptr && b->is_object()) {
      boards.push_back(b);
    }
  }
  if (!origin) {
    for (auto& [site, house] : village.houses.items()) {
      (void)site;
      if (engine::get_text(house, "kind") == "manor") continue;
      if (engine::Value* g = engine::find(house, "grid"); g != nullptr && g->is_object()) {
        boards.push_back(g);
      }
    }
  } else if (*origin >= 0) {
    for (const int site : reachable_warehouses(village, *origin)) {
      // reachable_warehouses passed this site only after finding its grid, so the lookup does not
      // add an empty one.
      boards.push_back(&(*village.house(site))["grid"]);
    }
  }
  for (ItemGridRecord* board : boards) {
    const engine::Value* pieces = engine::find(*board, "pieces");
    if (pieces == nullptr || !pieces->is_array()) continue;
    for (const engine::Value& piece : *pieces) {
      const std::string item = engine::get_text(piece, "item");
      if (item != "wood" && item != "rock") continue;
      const int amount = Grid::amount(piece);
      if (const auto need = p.need.find(item); need != p.need.end()) {
        // What is still open is the need less the stock counted so far. With 10 wood needed and
        // pieces of 6, 8 and 5, the first gives 6, the second min(8, 4) = 4, and the third finds
        // 10 - 14 = -4 open and is left alone.
        const std::int64_t take = std::min<std::int64_t>(amount, need->second - p.have[item]);
        if (take > 0) {
          p.pulls.push_back(
              {board, static_cast<int>(engine::get_int(piece, "id")), static_cast<int>(take)});
        }
      }
      // The whole piece is counted, not just the units pulled, and also when the quote asks for
      // none of it, so `have` reports the full stock on the boards visited.
      p.have[item] += amount;
    }
  }
  for (const char* item : {"copper", "wood", "rock"}) {
    const auto need = p.need.find(item);
    if (need != p.need.end() && p.have[item] < need->second) {
      p.missing.emplace_back(item, need->second - p.have[item]);
    }
  }
  return p;
}

Result pay(Village& village, const engine::Value& quote, std::optional<int> origin) {
  Plan p = plan(village, quote, origin);
  // Any shortfall ends the payment before the first unit is taken, so a quote is paid whole or not
  // at all.
  if (!p.missing.empty()) {
    std::string list;
    const std::string separator = engine::tr("UI_LIST_SEPARATOR");
    for (const auto& [item, shortfall] : p.missing) {
      if (!list.empty()) list += separator;
      list += item == "copper" ? engine::tr("MAT_COINS") : row_text(find_row("item", item));
      list += " " + engine::format(engine::tr("MAT_MISSING"), {shortfall});
    }
    return Result(false, "BUDGET_SHORT", {list});
  }
  // The boards have not changed since the plan was made, so its pointers still hold. Pieces are
  // named by id, not by position, so a pull does not depend on what earlier ones did to the order.
  for (const Pull& pull : p.pulls) Grid::take_units(*pull.board, pull.id, pull.amount);
  cash_change(village, "build", -p.need["copper"]);
  // A quote paid in copper alone moves no goods, so the inventory revision and the fit cache stay
  // as they are.
  if (!p.pulls.empty()) {
    ++village.inventory_revision;
    village.fit_cache.clear();
  }
  return Result(true);
}

}  // namespace vellmar::Budget
