// FieldNodes: the layout of the natural resource spots, their radii and points, wild seeds and
// the daily regrowth.
#include "game/vellmar/player/field_nodes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::FieldNodes {

namespace {

// Kinds by code; 0 is no spot. The layout is a table of codes so that the walkers' and the
// deposit rules' many lookups cost an array read.
enum Kind : std::uint8_t { NONE, TREE, BAMBOO, BUSH, OUTCROP, WEED, KIND_COUNT };

const std::string& name_of(int code) {
  static const std::array<std::string, KIND_COUNT> names = {"",     "tree",    "bamboo",
                                                            "bush", "outcrop", "weed"};
  return names[static_cast<std::size_t>(code)];
}

Kind code_of(std::string_view kind) {
  for (int k = TREE; k < KIND_COUNT; ++k) {
    if (name_of(k) == kind) return static_cast<Kind>(k);
  }
  return NONE;
}

// Trees of the old village's groves (every third tile bamboo), and the starter spots near the
// manor that the opening's lessons rely on.
constexpr int TREES[] = {1,   12,  14,  16,  23,  32,  42,  47,  56,  62,  78, 94, 103,
                         125, 142, 158, 174, 176, 177, 191, 192, 205, 206, 36, 85, 150};
constexpr Cell STARTER_TREES[] = {{2, 9}, {1, 5}, {3, 12}};
constexpr Cell STARTER_ROCKS[] = {{4, 9}, {0, 6}, {2, 4}};
constexpr Cell STARTER_WEEDS[] = {{3, 9}, {4, 10}, {4, 11}, {0, 10}};
// The western band from row 13 on and the whole eastern band: the wilder land.
constexpr int WILD_FROM = 208;

template <typename List, typename T>
bool listed(const List& list, const T& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

Kind wood_for(int tile) { return tile % 3 == 0 ? BAMBOO : TREE; }

// The layout's rule for one cell, first match wins.
Kind rule_kind(int tile) {
  const Cell c = Land::cell(tile);
  if ((c.x == 0 && c.y == 8) || Land::coastal_trail(c)) return NONE;  // the town road's mouth
  if (listed(STARTER_ROCKS, c)) return OUTCROP;
  if (listed(STARTER_TREES, c)) return TREE;
  if (listed(TREES, tile)) return wood_for(tile);
  if (listed(STARTER_WEEDS, c)) return WEED;
  const std::uint32_t roll = engine::stable_hash_of({c.x, c.y}) % 100u;
  const double grove = std::sin(0.43 * c.x + 0.24 * c.y) + std::cos(0.41 * c.y);
  if (tile >= WILD_FROM) {
    if (roll < 11 || (grove > 0.8 && roll < 26)) return wood_for(tile);
    if (roll >= 27 && roll <= 30) return OUTCROP;
  }
  if (roll >= 39 && roll <= 42) return WEED;
  if (c.y >= 13 && c.x >= 9) {
    if (roll >= 43 && roll <= 47) return OUTCROP;
    if (roll >= 48 && roll <= 57) return BUSH;
    if (grove > 0.35 && roll >= 58 && roll <= 65) return wood_for(tile);
  }
  if (c.y >= 10 && c.y <= 12 && c.x >= 1 && c.x <= 5 && roll < 85) return WEED;
  if ((c.x >= 8 || c.y >= 13) && std::sin(0.67 * c.x + 0.19 * c.y) + std::cos(0.54 * c.y) > 0.12 &&
      roll < 88) {
    return WEED;
  }
  return NONE;
}

struct Layout {
  std::array<std::uint8_t, Land::CELL_COUNT> generated{};
  std::array<std::uint8_t, Land::CELL_COUNT> kinds{};  // generated, or as fixtures set it
  Layout() {
    for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
      generated[static_cast<std::size_t>(tile)] = rule_kind(tile);
    }
    kinds = generated;
  }
};

Layout& layout() {
  static Layout table;
  return table;
}

// Raised whenever a fixture changes the layout, which the obstacles of a village read.
std::uint64_t g_layout_revision = 1;

// The spots walkers go around, asked for every cell of every walk planned: an answer stands
// until the land, the buildings, the player's strokes on the spots, the configuration or the
// layout change, which are all it reads. Never saved.
struct ObstacleMemo {
  std::int64_t land_revision = -1;
  const void* houses = nullptr;
  std::size_t house_count = 0;
  std::int64_t resource_revision = -1;
  std::uint64_t configuration = 0;
  std::uint64_t layout = 0;
  // Per cell: 0 not asked yet, 1 no spot to go around, 2 the spot in `spots`.
  std::vector<std::uint8_t> known;
  std::vector<SpotObstacle> spots;
};

const VlResourceNode* row_of(std::string_view kind) {
  return kind.empty() ? nullptr : ConfigDB::tables().tbResourceNode.get_item(kind);
}

// Cells a construction order will build on (a chest order names a quarter lot of its cell).
bool ordered(const Village& village, int tile) {
  if (!village.orders.is_array()) return false;
  for (const engine::Value& order : village.orders) {
    const engine::Value* cells = engine::find(order, "cells");
    if (cells == nullptr || !cells->is_array()) continue;
    for (const engine::Value& c : *cells) {
      const std::int64_t cell = engine::to_int(c, -1);
      if (cell >= 0 && cell % Land::CELL_COUNT == tile) return true;
    }
  }
  return false;
}

bool plant(int code) { return code == TREE || code == BAMBOO || code == WEED || code == BUSH; }

// A living plant spot beside the tile makes its regrowth likelier.
bool near_plant(const Village& village, int tile) {
  const Cell c = Land::cell(tile);
  for (const Cell step : Land::NEIGHBORS) {
    const int n = Land::index({c.x + step.x, c.y + step.y});
    if (n >= 0 && plant(code_of(kind_at(n))) && deposit_open(village, n)) return true;
  }
  return false;
}

}  // namespace

const std::string& kind_at(int tile) {
  if (tile < 0 || tile >= Land::CELL_COUNT) return name_of(NONE);
  return name_of(layout().kinds[static_cast<std::size_t>(tile)]);
}

void set_spot(int tile, std::string_view kind) {
  if (tile < 0 || tile >= Land::CELL_COUNT) return;
  layout().kinds[static_cast<std::size_t>(tile)] = code_of(kind);
  ++g_layout_revision;
}

void clear_spots() {
  layout().kinds.fill(NONE);
  ++g_layout_revision;
}

void reset_spots() {
  layout().kinds = layout().generated;
  ++g_layout_revision;
}

bool giant(int tile, std::string_view kind) {
  return tile >= WILD_FROM && (kind == "tree" || kind == "outcrop") &&
         engine::stable_hash_of({tile, "old growth"}) % 6u == 0;
}

double contact_distance(std::string_view kind, int) {
  const VlResourceNode* row = row_of(kind);
  return row ? row->contact_distance : 0.34;
}

int full_yield(std::string_view kind) {
  const VlResourceNode* row = row_of(kind);
  return row ? static_cast<int>(row->yield_count) : 0;
}

std::string seed_at(int tile, std::int64_t day) {
  const VlResourceNode* weed = row_of("weed");
  if (weed == nullptr || tile < 0) return {};
  const Cell c = Land::cell(tile);
  if (day == 1 && c == STARTER_WEEDS[0]) return weed->drop_item;
  const std::int64_t roll = engine::stable_hash_of({c.x, c.y, day, "wild seed"}) % 100u;
  return roll < ConfigDB::cfg().wild_seed_percent ? weed->drop_item : std::string();
}

double solid_radius(std::string_view kind, int tile) {
  if (kind.empty()) return 0.0;
  if (giant(tile, kind)) return 0.49;
  const VlResourceNode* row = row_of(kind);
  return row ? std::max(0.0, row->solid_radius) : 0.0;
}

MapPoint cell_point(Cell cell, int salt, double spread) {
  const std::uint32_t h = engine::stable_hash_of({cell.x, cell.y, salt});
  const double dx = ((h & 1023u) + 0.5) / 512.0 - 1.0;
  const double dy = (((h >> 10) & 1023u) + 0.5) / 512.0 - 1.0;
  return {cell.x + dx * spread, cell.y + dy * spread};
}

MapPoint deposit_point(int tile) {
  const double spread = std::min(0.14, 0.495 - solid_radius(kind_at(tile), tile));
  return cell_point(Land::cell(tile), 1273, spread);
}

void regrow(Village& village) {
  const engine::Value* nodes = engine::find(village.player, "nodes");
  if (nodes == nullptr || !nodes->is_object()) return;
  const std::int64_t limit = ConfigDB::cfg().regrow_daily_limit;
  std::vector<std::string> grown;
  // Records keep their keys in text order, so "100" is considered before "20".
  for (const auto& [key, left] : nodes->items()) {
    if (static_cast<std::int64_t>(grown.size()) >= limit) break;
    char* end = nullptr;
    const long parsed = std::strtol(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || parsed < 0 || parsed >= Land::CELL_COUNT) continue;
    const int t = static_cast<int>(parsed);
    const std::string& kind = kind_at(t);
    const VlResourceNode* row = row_of(kind);
    if (row == nullptr || !row->regrow_possible || giant(t, kind)) continue;
    if (engine::to_int(left, 1) > 0 || is_stump(village, t)) continue;
    if (village.land.ground[static_cast<std::size_t>(t)] != Land::GRASS ||
        village.building_at(t) >= 0 || listed(village.land.blocked, t) ||
        listed(village.land.walls, t) || ordered(village, t)) {
      continue;
    }
    const std::int64_t chance = near_plant(village, t) ? ConfigDB::cfg().regrow_near_percent
                                                       : ConfigDB::cfg().regrow_far_percent;
    const std::uint32_t roll =
        engine::stable_hash_of({village.weather_seed, village.day, t, "regrow"}) % 100u;
    if (roll < chance) grown.push_back(key);
  }
  if (grown.empty()) return;
  engine::Value& stored = village.player["nodes"];
  for (const std::string& key : grown) stored.erase(key);
  ++village.player_resource_revision;
}

bool valid_nodes(const engine::Value& data) {
  if (!data.is_object() || data.size() > static_cast<std::size_t>(Land::CELL_COUNT)) return false;
  for (const auto& [key, left] : data.items()) {
    char* end = nullptr;
    const long tile = std::strtol(key.c_str(), &end, 10);
    // Converting back must give the same text: no sign, no leading zero, no blanks.
    if (key.empty() || *end != '\0' || tile < 0 || tile >= Land::CELL_COUNT ||
        std::to_string(tile) != key) {
      return false;
    }
    const std::string& kind = kind_at(static_cast<int>(tile));
    if (kind.empty() || !left.is_number()) return false;
    const double value = left.get<double>();
    if (!std::isfinite(value) || value != std::floor(value)) return false;
    const double lowest = kind == "tree" || kind == "bamboo" ? -1.0 : 0.0;
    if (value < lowest || value > full_yield(kind)) return false;
  }
  return true;
}

std::array<std::array<double, 3>, 3> fit_cell(const CellModel& model) {
  constexpr double EDGE = 0.499;
  constexpr double SLACK = 0.001;
  const double offset[2] = {model.position.x - std::round(model.position.x),
                            model.position.y - std::round(model.position.y)};
  // The box's reach on the parent's x and z axes once turned and scaled.
  double low[2] = {0.0, 0.0};
  double high[2] = {0.0, 0.0};
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    double at[3] = {0.0, 0.0, 0.0};
    for (int axis = 0; axis < 3; ++axis) {
      const double local = (corner >> axis) & 1 ? model.box_max[axis] : model.box_min[axis];
      for (int k = 0; k < 3; ++k) at[k] += local * model.basis[axis][k];
    }
    for (int h = 0; h < 2; ++h) {
      const double v = at[h * 2];
      low[h] = first ? v : std::min(low[h], v);
      high[h] = first ? v : std::max(high[h], v);
    }
    first = false;
  }
  double factor = 1.0;
  for (int h = 0; h < 2; ++h) {
    if (high[h] > SLACK) factor = std::min(factor, (EDGE - offset[h]) / high[h]);
    if (low[h] < -SLACK) factor = std::min(factor, (EDGE + offset[h]) / -low[h]);
  }
  factor = std::max(0.0, factor);  // a model centred on a cell's edge shrinks to nothing
  std::array<std::array<double, 3>, 3> basis = model.basis;
  for (auto& axis : basis) {
    axis[0] *= factor;
    axis[2] *= factor;
  }
  return basis;
}

std::optional<SpotObstacle> obstacle(const Village& village, int tile) {
  // Off the map there is no spot.
  if (tile < 0 || tile >= Land::CELL_COUNT) return std::nullopt;
  ObstacleMemo& memo = village.attached.get<ObstacleMemo>();
  const auto* houses = village.houses.get_ptr<const engine::Value::object_t*>();
  const std::size_t house_count = houses != nullptr ? houses->size() : 0;
  if (memo.land_revision != village.land.revision || memo.houses != houses ||
      memo.house_count != house_count ||
      memo.resource_revision != village.player_resource_revision ||
      memo.configuration != ConfigDB::generation() || memo.layout != g_layout_revision) {
    memo.known.assign(Land::CELL_COUNT, 0);
    memo.spots.assign(Land::CELL_COUNT, SpotObstacle{});
    memo.land_revision = village.land.revision;
    memo.houses = houses;
    memo.house_count = house_count;
    memo.resource_revision = village.player_resource_revision;
    memo.configuration = ConfigDB::generation();
    memo.layout = g_layout_revision;
  }
  const auto cell = static_cast<std::size_t>(tile);
  if (memo.known[cell] == 0) {
    const double radius = solid_radius(kind_at(tile), tile);
    const bool stands = radius > 0.0 && deposit_open(village, tile);
    memo.known[cell] = stands ? 2 : 1;
    if (stands) memo.spots[cell] = SpotObstacle{deposit_point(tile), radius};
  }
  if (memo.known[cell] == 1) return std::nullopt;
  return memo.spots[cell];
}

}  // namespace vellmar::FieldNodes
