// Budget: pays a quote of copper, wood and rock from the cash and the carried and stored goods.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Budget {

// Units to take from one piece of a board.
struct Pull {
  ItemGridRecord* board = nullptr;
  int id = 0;
  int amount = 0;
};

struct Plan {
  std::map<std::string, std::int64_t> need;  // always copper; wood and rock when asked
  std::map<std::string, std::int64_t> have;  // copper, wood and rock held
  std::vector<std::pair<std::string, std::int64_t>> missing;  // copper, wood, rock order
  std::vector<Pull> pulls;
};

// What a quote asks: copper from "cost" (or "copper"), wood and rock above 0.
std::map<std::string, std::int64_t> amounts(const engine::Value& quote);
// Where the quote would be paid from: the bag, the hotbar, then without an origin every
// building's stock but the manor's, in house order; from an origin site of 0 or more the
// warehouses with stock reachable from it on foot, nearest first; from a negative origin nothing
// more.
Plan plan(Village& village, const engine::Value& quote, std::optional<int> origin = std::nullopt);
// Pays the quote, or answers "BUDGET_SHORT" with the shortfalls and takes nothing.
Result pay(Village& village, const engine::Value& quote, std::optional<int> origin = std::nullopt);

}  // namespace vellmar::Budget
