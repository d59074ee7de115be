// The floors' landmark table, the camp floors' landmark and the shelters' footprints.
#include "game/vellmar/expedition/floors/floor_sites.hpp"

#include <numbers>

#include "engine/core/steady_math.hpp"

namespace vellmar {

namespace FloorSites {

// clang-format off
const std::array<std::string_view, 120> FLOORS = {
    "s/f",   "H/f",  "-/flf", "H/f",  "-/ffw", "s/f",   "H/f",  "-/fl",  "H/fl",  "camp h",
    "s/f",   "H/ff", "-/ff",  "s/-",  "-/fw",  "s/fl",  "s/-",  "-/ffl", "H/f",   "camp r",
    "H/-",   "-/lf", "H/-",   "-/fw", "s/-",   "H/-",   "-/l",  "H/l",   "s/-",   "camp h",
    "H/f",   "-/f",  "H/-",   "s/w",  "s/l",   "H/-",   "s/fl", "H/-",   "s/-",   "camp r",
    "-/wlf", "H/w",  "-/wfw", "s/w",  "H/w",   "-/wl",  "H/wl", "s/w",   "H/wf",  "camp h",
    "-/wf",  "H/w",  "-/ww",  "s/l",  "H/w",   "-/wfl", "s/-",  "s/w",   "H/w",   "camp r",
    "H/l",   "-/lfw", "s/l",  "H/l",  "-/ll",  "H/ll",  "s/l",  "H/lf",  "-/lf",  "camp h",
    "H/l",   "-/lw", "s/ll",  "s/-",  "-/lfl", "H/l",   "s/-",  "H/l",   "-/llf", "camp r",
    "-/lfw", "s/l",  "H/l",   "-/ll", "H/ll",  "s/l",   "H/lf", "-/lf",  "H/l",   "camp h",
    "-/lw",  "s/ll", "H/l",   "s/fl", "H/l",   "s/l",   "s/-",  "-/llf", "H/l",   "camp r",
    "s/w",   "H/w",  "-/wl",  "H/wl", "s/w",   "H/wf",  "-/wf", "H/w",   "-/ww",  "camp h",
    "s/wl",  "H/w",  "-/wfl", "s/-",  "s/w",   "H/w",   "s/lf", "H/w",   "-/wfw", "camp r",
};
// clang-format on

bool is_cover(char kind) { return kind == 'f' || kind == 'l' || kind == 'w'; }
bool is_ruin(char kind) { return kind == 's' || kind == 'H'; }

// A depth outside 1 to 120 gives an empty list. On ordinary floors the points stay at their
// defaults, because the table holds kinds only.
std::vector<FloorSiteRecord> sites(int depth) {
  if (depth < 1 || depth > static_cast<int>(FLOORS.size())) return {};
  // Twenty floors share a biome: depth 20 gives 0, 21 gives 1 and 120 gives 5.
  const int biome = (depth - 1) / 20;
  const std::string_view entry = FLOORS[static_cast<std::size_t>(depth - 1)];
  // Camp entries have no slash form, so they must be caught before the ruin and cover characters
  // are read by position.
  if (entry.starts_with("camp")) {
    // Camp floors alternate their landmark east (odd tens) and west, swinging north and south.
    const int k = depth / 10;
    // One full swing takes twelve camps. Floor 40 has k = 4 and a quarter turn, which puts its
    // landmark at (-5.9, 2.3).
    const double a = 2.0 * std::numbers::pi * (k - 1) / 12.0;
    const double x = depth % 20 != 0 ? 5.9 : -5.9;
    return {{{x, 2.3 * engine::steady_sin(a)}, entry.back(), false, biome}};
  }
  std::vector<FloorSiteRecord> out;
  if (is_ruin(entry[0])) out.push_back({{}, entry[0], false, biome});
  // Skips the ruin character and the slash; a "-" fails `is_cover` and adds nothing. Repeats stay
  // separate, so "H/ff" gives one ruin and two fences.
  for (const char kind : entry.substr(2)) {
    if (is_cover(kind)) out.push_back({{}, kind, false, biome});
  }
  return out;
}

bool in_pond(MapPoint q, MapPoint centre) {
  // Scaling the offsets turns the ellipse into a circle test without a square root. The pond
  // reaches about 2.73 along x and 1.91 along y, its edge excluded.
  const double dx = (q.x - centre.x) * 0.77, dy = (q.y - centre.y) * 1.1;
  return dx * dx + dy * dy < 2.1 * 2.1;
}

MapPoint shelter_size(int biome, bool large) {
  static constexpr MapPoint SMALL[6] = {{3.0, 2.3},  {3.4, 2.7}, {2.7, 2.6},
                                        {3.55, 1.9}, {3.3, 2.4}, {2.45, 2.55}};
  static constexpr MapPoint LARGE[6] = {{5.2, 4.2}, {5.9, 3.8}, {4.5, 4.6},
                                        {6.1, 3.5}, {5.6, 4.3}, {4.6, 4.2}};
  // The second modulo brings negative biomes into range: -1 becomes 5.
  const int i = ((biome % 6) + 6) % 6;
  return (large ? LARGE : SMALL)[i];
}

}  // namespace FloorSites

}  // namespace vellmar
