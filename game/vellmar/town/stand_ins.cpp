// Stand-ins for the market town until the town is built: a small plan of ours on the 88 x 64
// grid with everything the village's screens read of it (streets, the river with an arch and a
// bridge, the market, plots with their doors, walls, groves, the mine camp), and its attire.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

const std::array<TownLayout::CampProp, 10> TownLayout::CAMP_PROPS{{
    {"ore_heap", {52.5, -9.2}, 1.2, 0},
    {"ore_heap", {57.2, -9.6}, 1.0, 1},
    {"supply_cart", {53.8, -5.2}, 1.1, 0},
    {"trail_crate", {51.2, -4.6}, 1.0, 0},
    {"trail_jar", {56.4, -4.3}, 1.0, 1},
    {"weapon_rack", {49.2, -9.8}, 1.0, 0},
    {"stump", {58.1, -6.8}, 1.3, 0},
    {"mine_boulder", {47.6, -7.2}, 1.4, 2},
    {"trail_f", {54.9, -10.6}, 1.0, 0},
    {"cart", {48.8, -3.7}, 1.0, 0},
}};

// The town wall: north, east and south runs with gaps for the river, the mine road and the
// east gate, and the west wall whole.
const std::array<TownLayout::WallRun, 8> TownLayout::WALL_RUNS{{
    {0, 0, 27, 0},
    {34, 0, 48, 0},
    {53, 0, 78, 0},
    {78, 0, 78, 42},
    {78, 46, 78, 63},
    {0, 63, 27, 63},
    {34, 63, 78, 63},
    {0, 0, 0, 63},
}};

const std::array<CellRect, 9> TownLayout::GROVES{{
    {{3, 3}, {6, 5}},
    {{10, 50}, {5, 6}},
    {{20, 5}, {5, 4}},
    {{38, 6}, {6, 5}},
    {{60, 6}, {8, 5}},
    {{68, 50}, {5, 6}},
    {{80, 10}, {6, 8}},
    {{81, 52}, {5, 8}},
    {{4, 27}, {5, 6}},
}};

Cell TownLayout::OUTWARD(std::string_view side) {
  if (side == "north") return {0, -1};
  if (side == "south") return {0, 1};
  if (side == "east") return {1, 0};
  if (side == "west") return {-1, 0};
  return {0, 0};
}

std::pair<int, int> TownLayout::river_span(int row) {
  return {30 + int(std::lround(1.5 * engine::steady_sin(0.11 * row))), 3};
}

namespace {

bool main_street(Cell c) { return c.y >= 43 && c.y <= 45; }
bool north_road(Cell c) { return c.x >= 49 && c.x <= 51; }

// Depth of a building's hall and first wing by its kind.
double depth_of(std::string_view kind) {
  if (kind == "hall") return 6.0;
  if (kind == "temple") return 7.0;
  if (kind == "inn") return 5.0;
  if (kind == "house") return 4.5;
  return kind.empty() ? 0.0 : 4.0;
}

}  // namespace

double total_depth(const PlotRecord& plot) { return depth_of(plot.kind); }

TownLayout::TownLayout() {
  ground.assign(std::size_t(SIZE.x * SIZE.y), Land::GRASS);
  for (int y = 0; y < SIZE.y; ++y) {
    const auto [river, width] = river_span(y);
    for (int x = 0; x < SIZE.x; ++x) {
      const Cell c{x, y};
      int kind = Land::GRASS;
      if (main_street(c) || (north_road(c) && y < 43) || (y >= 20 && y <= 21 && x >= 8 && x < 49))
        kind = Land::EARTH;
      if (x >= 57 && x <= 70 && y >= 27 && y <= 42) kind = Land::STONE;  // the market square
      if (x >= river && x < river + width) kind = Land::WATER;
      ground[std::size_t(y * SIZE.x + x)] = kind;
    }
  }
  // The arch carries the main street over the river, a plain bridge the lane to the landing.
  for (const int row : {43, 20}) {
    const auto [river, width] = river_span(row);
    bridges.push_back({{river - 1, row}, {width + 2, row == 43 ? 3 : 2}});
  }
  const auto building = [&](const char* id, const char* kind, const char* side, MapPoint door,
                            MapRect area) { plots.push_back({id, kind, side, door, area}); };
  building("yard", "", "south", {16.0, 42.0}, {{12.0, 36.0}, {8.0, 6.0}});
  building("landing", "", "west", {34.0, 23.0}, {{34.0, 21.0}, {4.0, 5.0}});
  building("rice_shop", "shop", "south", {40.0, 42.0}, {{37.5, 37.0}, {5.0, 5.0}});
  building("tailor", "shop", "south", {45.5, 42.0}, {{43.5, 37.0}, {4.5, 5.0}});
  building("pharmacy", "shop", "south", {54.0, 42.0}, {{52.5, 37.0}, {4.0, 5.0}});
  building("teahouse", "inn", "north", {40.0, 46.0}, {{37.0, 46.0}, {6.0, 6.0}});
  building("smithy", "house", "north", {46.0, 46.0}, {{44.0, 46.0}, {4.5, 5.5}});
  building("guild_hall", "hall", "north", {60.0, 46.0}, {{56.0, 46.0}, {8.0, 7.0}});
  building("temple", "temple", "south", {16.0, 19.0}, {{12.0, 11.0}, {8.0, 8.0}});
  building("customs", "hall", "south", {73.0, 42.0}, {{70.5, 35.0}, {5.0, 7.0}});
  for (const PlotRecord& p : plots) {
    if (p.kind.empty()) continue;
    for (int y = int(p.area.top()); y < int(std::ceil(p.area.bottom())); ++y)
      for (int x = int(p.area.left()); x < int(std::ceil(p.area.right())); ++x) occupied.insert({x, y});
  }
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 4; ++i) {
      occupied.insert({int(std::lround(STALL_ORIGIN.x + i * STALL_SPACING.x)),
                       int(std::lround(STALL_ORIGIN.y + row * STALL_SPACING.y))});
    }
  }
}

int TownLayout::index(Cell c) const {
  if (c.x < 0 || c.y < 0 || c.x >= SIZE.x || c.y >= SIZE.y) return -1;
  return c.y * SIZE.x + c.x;
}

int TownLayout::ground_at(Cell c) const {
  const int i = index(c);
  return i < 0 ? outside_ground(c) : ground[std::size_t(i)];
}

const PlotRecord* TownLayout::plot(std::string_view id) const {
  for (const PlotRecord& p : plots)
    if (p.id == id) return &p;
  return nullptr;
}

bool TownLayout::passable(Cell c) const {
  const int i = index(c);
  if (i < 0 || occupied.contains(c)) return false;
  if (ground[std::size_t(i)] != Land::WATER) return true;
  return std::any_of(bridges.begin(), bridges.end(), [&](const CellRect& b) { return b.contains(c); });
}

int TownLayout::outside_ground(Cell c) {
  const MapRect& camp = MINE_CLEARING;
  if (c.x >= camp.left() && c.x < camp.right() && c.y >= camp.top() && c.y < camp.bottom())
    return Land::EARTH;
  if (c.y < 0 && c.y >= -3 && c.x >= 49 && c.x <= 51) return Land::EARTH;  // the mine road
  const auto [river, width] = river_span(c.y);
  if (c.x >= river && c.x < river + width) return Land::WATER;
  if (c.x >= 78 && c.y >= 43 && c.y <= 45) return Land::EARTH;  // the east pass
  return Land::GRASS;
}

std::string TownLayout::plot_title(std::string_view id) {
  std::string key = "TOWN_PLOT_";
  for (char ch : id) key += char(std::toupper(static_cast<unsigned char>(ch)));
  return engine::tr(key);
}

}  // namespace vellmar

// --- Stand-in for the town attire (until the market town is built) ---------------------------
// The keys follow the town's naming; the town has made none of its pieces yet, so every key that
// names a piece is checked against an empty wardrobe and town looks go bare-headed and ungeared.
namespace vellmar::TownAttire {
namespace {

bool made(const std::string&) { return false; }  // the town's pieces: none yet

std::string sex_form(const engine::Value& look) {
  return engine::get_text(look, "sex") == "M" ? "_m" : "_f";
}

// The headpiece a profession names, before asking whether the town has it.
std::string head_name(const engine::Value& look) {
  const std::string job = engine::get_text(look, "uniform");
  if (job.empty()) return "";
  if (job == "scholar" && engine::get_text(look, "sex") == "M" &&
      engine::get_real(look, "silver") >= 0.75)
    return "head_scholar_elder";
  if (job == "doctor" || job == "cloth" || job == "merchant" || job == "scholar")
    return "head_" + job + sex_form(look);
  return "head_" + job;
}

}  // namespace

std::string gear_key_for(const engine::Value& look) {
  const std::string job = engine::get_text(look, "uniform");
  if (job.empty()) return "";
  if (job == "merchant") return "gear_merchant" + sex_form(look);
  const std::string key = "gear_" + job;
  return made(key) ? key : "";
}

std::string head_key_for(const engine::Value& look) {
  const std::string key = head_name(look);
  return !key.empty() && made(key) ? key : "";
}

bool keeps_full_hair(const engine::Value& look) {
  const std::string key = head_key_for(look);
  for (const char* over : {"head_maker", "head_smith", "head_doctor_f", "head_cloth_f",
                           "head_scholar_f", "head_kiln", "head_cook", "head_merchant_f",
                           "head_pupil"})
    if (key == over) return true;
  return key.empty();
}

}  // namespace vellmar::TownAttire
