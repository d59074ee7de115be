// The sector yards' layouts and their ground rule.
#include "game/vellmar/models/scenery/sector_yards.hpp"

#include <cmath>

#include "game/vellmar/land/land.hpp"

namespace vellmar {

// Returns the first entry of that kind, or null when there is none. The pointer leads into this
// record's own list, so it lasts only as long as that list is unchanged.
const MapPoint* YardRecord::site(std::string_view kind) const {
  for (const auto& [k, at] : sites)
    if (k == kind) return &at;
  return nullptr;
}

namespace SectorYards {

namespace {

YardRecord living() {
  YardRecord r;
  r.width = 9.2, r.depth = 6.0;
  r.sites = {{"warehouse", {-3.1, -1.55}},
             {"locker", {-3.1, 0.8}},
             {"home", {-1.1, -1.65}},
             {"canteen", {1.85, -1.25}},
             {"clinic", {-1.05, 1.65}}};
  // Each strip is a first cell and a size in cells: the first one starts at x = -4 and is nine
  // cells long, so it ends at x = 4.
  r.paving = {{{-4, 0}, {9, 1}, "stone"}, {{-2, -3}, {1, 6}, "stone"}, {{1, -1}, {1, 3}, "stone"}};
  r.props = {{"tree", {-4.0, -2.7}},    {"bamboo", {3.8, -2.7}},       {"tree", {4.1, 1.9}},
             {"cart", {-2.05, 0.25}},   {"well", {-0.35, 0.1}},        {"goods:grain", {-3.55, -0.55}},
             {"shrub", {-3.75, 1.45}},  {"shrub", {3.65, 0.05}}};
  r.rails = {{{-3.75, -2.45}, 2.4}};
  return r;
}

YardRecord business() {
  YardRecord r;
  r.width = 7.5, r.depth = 4.65;
  r.sites = {{"inn", {-1.94, -0.64}}, {"restaurant", {1.32, -0.4}}};
  r.paving = {{{-3, 1}, {7, 1}, "stone"}, {{0, -2}, {1, 3}, "stone"}};
  r.props = {{"tree", {-3.28, -1.22}},
             {"bamboo", {3.1, -1.68}},
             {"cart", {-2.7, 1.72}},
             {"goods:grain", {-0.63, 0.22}},
             {"shrub", {3.14, 1.48}}};
  r.rails = {{{-1.5, -2.0}, 2.4}};
  return r;
}

YardRecord water() {
  YardRecord r;
  r.width = 4.3, r.depth = 3.55;
  r.sites = {{"water_pestle", {0.14, -1.08}}, {"irrigator", {0.14, 1.1}}};
  // This path at x = -1 stays clear of the channel, whose near bank in ground lies between 0 and
  // 2.
  r.paving = {{{-1, -3}, {1, 7}, "earth"}};
  r.fields = {{{-1.75, 0.25}, {1, 3}, "rice", 0.85, 18.0}};
  // The two chests are where the water pestle shows its chutes.
  r.props = {{"locker", {-0.66, -1.52}},     {"locker", {-0.79, -0.51}}, {"goods:paddy", {-0.87, -1.46}},
             {"reeds", {0.48, -2.18}},       {"reeds", {0.48, 2.35}},    {"bamboo", {-1.65, -2.18}},
             {"tree", {3.55, -2.0}},         {"reeds", {2.6, 0.48}}};
  return r;
}

// This yard has no sites, so site returns null for every kind.
YardRecord farming() {
  YardRecord r;
  r.width = 4.4, r.depth = 3.25;
  // The strip begins at x = -3, but ground tests the water column there first, so that cell is
  // water and the path really starts at x = -2.
  r.paving = {{{-3, -1}, {7, 1}, "earth"}};
  r.fields = {{{-1.25, -0.25}, {2, 2}, "rice", 1.0, 5.0},   {{-0.25, -0.25}, {2, 2}, "wheat", 0.67, 12.0},
              {{0.75, -0.25}, {1, 2}, "", 0.0, 0.0},        {{-1.25, 0.75}, {2, 1}, "soybean", 0.8, 9.0},
              {{-0.25, 0.75}, {2, 1}, "millet", 1.0, 0.0},  {{0.75, 0.75}, {1, 1}, "rice", 0.15, 18.0}};
  r.props = {{"cart", {1.6, -0.95}},
             {"goods:grain", {1.16, -0.95}},
             {"bamboo", {-2.0, -1.77}},
             {"tree", {1.9, -2.15}}};
  r.rails = {{{-1.65, -0.42}, 2.0}, {{0.56, -0.42}, 1.2}};
  return r;
}

YardRecord weaving() {
  YardRecord r;
  r.width = 5.7, r.depth = 3.8;
  r.sites = {{"pasture", {-1.48, 0.82}}, {"weaver", {-0.72, -1.17}}, {"workshop", {1.62, 0.2}}};
  r.paving = {{{0, -2}, {1, 6}, "earth"}};
  r.props = {{"dye_line", {0.5, 1.3}},       {"dye_line", {1.57, 1.3}}, {"goods:cloth", {-0.95, -0.42}},
             {"goods:cloth", {-0.66, -0.41}}, {"cart", {2.35, 0.99}},   {"bamboo", {1.98, -1.9}},
             {"tree", {-2.3, -2.05}},         {"weed", {-1.94, 1.7}}};
  r.rails = {{{-2.3, -0.15}, 1.45}};
  return r;
}

YardRecord smithing() {
  YardRecord r;
  r.width = 6.6, r.depth = 4.5;
  r.sites = {{"quarry", {-1.95, -0.94}},
             {"kiln", {0.11, -1.52}},
             {"smith", {1.75, 0.32}},
             {"armory", {-1.0, 1.42}},
             {"mine", {1.15, -1.05}}};
  // The two strips cross at (0, 0). ground takes the first match, so the crossing is stone;
  // swapping the entries would make it earth.
  r.paving = {{{-2, 0}, {6, 1}, "stone"}, {{0, -1}, {1, 4}, "earth"}};
  r.props = {{"outcrop", {-2.55, -1.94}},  {"outcrop", {-1.9, -2.0}}, {"rubble", {-2.7, -0.56}},
             {"goods:rock", {-1.54, -0.19}}, {"goods:wood", {0.56, -1.54}}, {"cart", {-0.32, 0.6}},
             {"tree", {2.85, -1.85}},      {"outcrop", {-2.16, 1.82}}};
  return r;
}

YardRecord forestry() {
  YardRecord r;
  r.width = 5.9, r.depth = 4.2;
  r.sites = {{"timber", {-1.28, -0.48}}, {"freight", {1.02, 1.05}}};
  r.paving = {{{-3, 1}, {5, 1}, "earth"}, {{0, -2}, {1, 4}, "earth"}};
  r.props = {{"tree", {-2.22, -1.76}},   {"tree", {-1.35, -2.26}},  {"bamboo", {-2.38, 0.55}},
             {"tree", {-0.37, -2.44}},   {"tree", {2.54, -1.9}},    {"stump", {-2.05, 1.52}},
             {"logpile", {-0.87, 0.72}}, {"logpile", {-1.68, 0.7}}, {"cart", {1.92, 0.9}},
             {"goods:wood", {1.33, 1.73}}};
  return r;
}

YardRecord river() {
  YardRecord r;
  r.width = 8.4, r.depth = 6.3;
  // The four ground works stand on their own paving; the bridge and the arch span the channel.
  r.sites = {{"market", {-1.02, -2.41}}, {"ditch", {-2.0, 1.0}}, {"fill", {2.0, 1.0}},
             {"earth", {-2.0, -1.0}},    {"stone", {2.0, -2.0}}, {"bridge", {0.0, -0.48}},
             {"arch", {0.0, 2.93}}};
  // The surface names select the ground: "ditch" becomes dry ground, while "fill" and "earth" both
  // end as earth.
  r.paving = {{{-3, -1}, {3, 1}, "earth"},
              {{1, -2}, {3, 1}, "stone"},
              {{-3, 1}, {2, 1}, "ditch"},
              {{2, 1}, {1, 1}, "fill"},
              {{3, 1}, {3, 1}, "ditch"}};
  r.props = {{"cargo_boat", {-0.07, -2.67}}, {"cart", {2.86, -2.03}},  {"reeds", {-0.57, 1.36}},
             {"reeds", {0.57, -1.8}},        {"tree", {-3.1, -2.9}},   {"bamboo", {3.27, 1.85}},
             {"goods:wood", {-2.06, -2.42}}};
  return r;
}

}  // namespace

// Gives the sectors their sequence, which the map in yards cannot, since it sorts by key. The
// names have to match its keys exactly, or yard finds nothing.
const std::vector<std::string>& sectors() {
  static const std::vector<std::string> order = {"生活", "经营", "水动力", "种植",
                                                 "纺织", "铁匠", "林务",   "河工"};
  return order;
}

const std::map<std::string, YardRecord, std::less<>>& yards() {
  // Built once on first use and never changed, so pointers handed out by yard stay valid while the
  // program runs. std::less<> allows lookups by string_view without building a string.
  static const std::map<std::string, YardRecord, std::less<>> table = {
      {"生活", living()},   {"经营", business()}, {"水动力", water()}, {"种植", farming()},
      {"纺织", weaving()},  {"铁匠", smithing()}, {"林务", forestry()}, {"河工", river()}};
  return table;
}

// An unknown sector gives null, which callers must check for.
const YardRecord* yard(std::string_view sector) {
  const auto& table = yards();
  const auto at = table.find(sector);
  return at == table.end() ? nullptr : &at->second;
}

int round_half_away(double v) { return int(std::round(v)); }  // std::round rounds halves away

// The two early returns come before the division, so equal edges act as a plain step instead of
// dividing by zero.
double smooth_step(double a, double b, double v) {
  if (v <= a) return 0.0;
  if (v >= b) return 1.0;
  const double t = (v - a) / (b - a);
  return t * t * (3.0 - 2.0 * t);
}

// Water is decided first, then paving in list order, then grass, so a channel cuts through any
// strip it crosses. An unknown sector is grass everywhere.
int ground(std::string_view sector, Cell offset) {
  const double y = offset.y;
  if (sector == "水动力") {
    // A channel two cells wide, swinging with the rows away from the middle.
    const int bank =
        1 + round_half_away(0.8 * std::sin((y + 1.0) * 0.56) * smooth_step(1.0, 4.0, std::abs(y)));
    // The swing is 0 in rows -1 to 1, where water fills x = 1 and 2. At y = -3 it is about -0.53,
    // which rounds to -1 and moves the water to x = 0 and 1.
    if (offset.x >= bank && offset.x < bank + 2) return Land::WATER;
  }
  // Rounding keeps the stream at x = 0 for rows up to 6 from the middle. At y = 7 the offset is
  // about -0.52, so it moves to x = -1, and at y = -7 to x = 1.
  if (sector == "河工") {
    // One cell wide, straight near the middle rows.
    if (offset.x == round_half_away(0.8 * std::sin(y * 0.55) * smooth_step(3.0, 6.0, std::abs(y))))
      return Land::WATER;
  }
  if (sector == "种植" && offset.x == -3) return Land::WATER;
  if (const YardRecord* r = yard(sector)) {
    // The first strip containing the cell decides, so the order of the paving list matters
    // wherever strips overlap.
    for (const YardPaving& strip : r->paving) {
      if (!CellRect{strip.first, strip.size}.contains(offset)) continue;
      if (strip.surface == "stone") return Land::STONE;
      if (strip.surface == "ditch") return Land::DRY;
      return Land::EARTH;  // "earth" and "fill"
    }
  }
  return Land::GRASS;
}

}  // namespace SectorYards

}  // namespace vellmar
