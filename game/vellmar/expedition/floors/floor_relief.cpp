// The floor's relief field, its sampling and the laying of a floor's ground kinds and heights.
#include "game/vellmar/expedition/floors/floor_relief.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar {

// Builds a floor's terrain in one pass over the cells. `lay_ground` starts from sculpted mounds,
// picks a kind for each cell, adds the camp rim or valley wall to the same height field and blurs
// the result at the end. `trail_ground` and `shore_x` supply the decisions from floor points,
// while `rise` and `slope_at` read heights back out between cells. `sculpt` has to run first,
// because it sizes the field and `at` writes into it without a bounds check.
const std::array<std::string_view, 6> SOILS = {"687b50", "ae845c", "646b67",
                                               "657c64", "7d8060", "92938a"};

namespace {

using land_math::smoothstep;
using engine::steady_cos;
using engine::steady_sin;

double length(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace

// The two waves add at most 2.1 either way, so the line stays between x 19.4 and 23.6. Depth
// shifts only the first wave, which gives each floor its own coast.
double shore_x(double y, int depth) {
  return 21.5 + 1.4 * steady_sin(0.22 * y + 0.31 * depth) + 0.7 * steady_cos(0.48 * y);
}

void FloorRelief::sculpt(const std::vector<FloorSiteRecord>& sites) {
  // Starts over from zeros, so a second call replaces the earlier mounds instead of adding to
  // them.
  relief.assign(static_cast<std::size_t>(MAP_W * MAP_W), 0.0f);
  for (const FloorSiteRecord& site : sites) {
    if (site.kind != 'h' && site.kind != 'r') continue;
    const bool hill = site.kind == 'h';
    const MapPoint c{site.p.x + OFFSET.x, site.p.y + OFFSET.y};
    MapPoint half = hill ? MapPoint{4.6, 2.8} : MapPoint{4.0, 2.1};
    // Turns the mound by swapping its half extents: a hill of 4.6 by 2.8 becomes 2.8 by 4.6.
    if (site.vertical) std::swap(half.x, half.y);
    const double summit = hill ? 1.75 : 1.32;
    // The box reaches one cell past the half extents because the wobble below can push the mound's
    // edge out by up to 0.05 of them. Clamping to the grid leaves an empty loop for a mound that
    // lies wholly outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - half.x - 1.0)));
    const int x1 = std::min(MAP_W - 1, static_cast<int>(std::ceil(c.x + half.x + 1.0)));
    const int z0 = std::max(0, static_cast<int>(std::floor(c.y - half.y - 1.0)));
    const int z1 = std::min(MAP_W - 1, static_cast<int>(std::ceil(c.y + half.y + 1.0)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const double qx = (x - c.x) / half.x, qy = (z - c.y) / half.y;
        const double d = length(qx, qy) + 0.05 * steady_sin(2.4 * qx + 1.8 * qy);
        // Full height up to d = 0.18, nothing from d = 1. Halfway, at d = 0.59, a hill stands at
        // 0.875 of its 1.75.
        const float h = static_cast<float>(summit * (1.0 - smoothstep(0.18, 1.0, d)));
        at(x, z) = std::max(at(x, z), h);
      }
    }
  }
}

void FloorRelief::smooth_relief(int passes) {
  if (relief.size() != static_cast<std::size_t>(MAP_W * MAP_W)) return;
  // Each pass writes to a second buffer, so no cell mixes already blurred neighbours with old
  // ones.
  std::vector<float> next(relief.size());
  const auto clamp = [](int v) { return std::clamp(v, 0, MAP_W - 1); };
  static constexpr float W[3] = {1.0f, 2.0f, 1.0f};
  for (int pass = 0; pass < passes; ++pass) {
    for (int z = 0; z < MAP_W; ++z) {
      for (int x = 0; x < MAP_W; ++x) {
        float sum = 0.0f;
        for (int dz = -1; dz <= 1; ++dz) {
          const int row = clamp(z + dz) * MAP_W;
          for (int dx = -1; dx <= 1; ++dx) {
            sum += W[dz + 1] * W[dx + 1] * relief[static_cast<std::size_t>(row + clamp(x + dx))];
          }
        }
        // The nine weights add up to 16, so level ground keeps its height. A lone cell of 1.6
        // drops to 0.4 after one pass.
        next[static_cast<std::size_t>(z * MAP_W + x)] = sum / 16.0f;
      }
    }
    relief.swap(next);
  }
}

double FloorRelief::rise(MapPoint p) const {
  if (relief.empty()) return 0.0;
  const double fx = std::floor(p.x), fz = std::floor(p.y);
  // The blend reads one cell further on both axes, so 94.9 is the kind of coordinate still
  // accepted and 95.0 is not. Written as a negated test, it also turns NaN away before the casts.
  if (!(fx >= 0.0 && fz >= 0.0 && fx < MAP_W - 1 && fz < MAP_W - 1)) return 0.0;
  const int bx = static_cast<int>(fx), bz = static_cast<int>(fz);
  const double tx = p.x - fx, tz = p.y - fz;
  const float* row = relief.data() + bz * MAP_W + bx;
  const double north = row[0] + (row[1] - row[0]) * tx;
  const double south = row[MAP_W] + (row[MAP_W + 1] - row[MAP_W]) * tx;
  return north + (south - north) * tz;
}

double FloorRelief::slope_at(MapPoint w) const {
  const MapPoint p{w.x + OFFSET.x, w.y + OFFSET.y};
  // Central differences over a span of 1.4 cells; dividing by that span below gives height per
  // cell.
  const double hx = rise({p.x + 0.7, p.y}) - rise({p.x - 0.7, p.y});
  const double hz = rise({p.x, p.y + 0.7}) - rise({p.x, p.y - 0.7});
  return length(hx, hz) / 1.4;
}

bool trail_ground(const FloorGroundPlan& plan, MapPoint p) {
  // A camp is decided here alone: a round plaza of radius 3.4 and a lane 2.6 wide from y -4.4 to
  // 5.2. Roads and sites are not consulted.
  if (plan.camp) return length(p.x, p.y) < 3.4 || (std::abs(p.x) < 1.3 && p.y > -4.4 && p.y < 5.2);
  if (plan.map && MapGen::is_road(*plan.map, p)) return true;
  if (plan.sites) {
    for (const FloorSiteRecord& site : *plan.sites) {
      const double lx = p.x - site.p.x, ly = p.y - site.p.y;
      if (length(lx, ly) >= 6.0) continue;
      if (FloorSites::is_ruin(site.kind)) {
        const MapPoint size = FloorSites::shelter_size(site.biome, site.kind == 'H');
        // Half extents are 0.325 of the model size, so a 5.2 by 4.2 shelter covers 1.69 either
        // side in x and 1.365 in y.
        const double hw = size.x * 0.5 * 1.3 / 2.0, hd = size.y * 0.5 * 1.3 / 2.0;
        if (lx >= -hw && lx < hw && ly >= -hd && ly < hd) return true;
      }
      if (site.kind == 'H' && ly > 1.2 && ly < 4.0 && std::abs(lx) < 1.1) return true;
    }
  }
  return plan.raider_camp &&
         length(p.x - plan.raider_camp->x, p.y - plan.raider_camp->y) < 3.2;
}

FloorGround lay_ground(const FloorGroundPlan& plan) {
  FloorGround out;
  static const std::vector<FloorSiteRecord> NO_SITES;
  // Must come before the cell loop, which adds rim and wall heights on top of the mounds.
  out.relief.sculpt(plan.sites ? *plan.sites : NO_SITES);
  out.kinds.assign(static_cast<std::size_t>(MAP_W * MAP_W), Land::GRASS);
  const double amplitude = plan.biome == 1 || plan.biome == 2 || plan.biome == 5 ? 1.68 : 1.28;
  static const MapGen::FloorMapRecord EMPTY;
  const MapGen::FloorMapRecord& map = plan.map ? *plan.map : EMPTY;
  for (int z = 0; z < MAP_W; ++z) {
    for (int x = 0; x < MAP_W; ++x) {
      const MapPoint p{x - OFFSET.x, z - OFFSET.y};
      int kind = trail_ground(plan, p) ? Land::EARTH : Land::GRASS;
      if (plan.biome == 3 && !plan.camp && plan.ponds) {
        for (const MapPoint pond : *plan.ponds) {
          // A pond overrides trail earth, so a road that crosses one turns to water there.
          if (FloorSites::in_pond(p, pond)) kind = Land::WATER;
        }
      }
      float& relief = out.relief.at(x, z);
      if (plan.camp) {
        // Flat within 6.8 of the centre and at full strength from 11.5, which keeps the camp's
        // middle level.
        const double rim = smoothstep(6.8, 11.5, length(p.x, p.y));
        const double waves = 0.9 + 0.38 * steady_sin(0.36 * p.x + plan.depth) +
                             0.27 * steady_cos(0.47 * p.y);
        // The rim is scaled by 1.35 where x + y is at most -3 and by 0.35 from 4 on, so it stands
        // higher to the north-west.
        relief += static_cast<float>(rim * waves *
                                     land_math::lerp(1.35, 0.35, smoothstep(-3.0, 4.0, p.x + p.y)));
      } else {
        const double out_dist = MapGen::sample_outside_dist(map, p);
        const double shore = plan.coast ? shore_x(p.y, plan.depth) : 0.0;
        // The shore is tested before the walls, so the beach, two units wide, and the sea get no
        // wall height, and they replace a road or pond kind.
        if (plan.coast && p.x > shore - 2.0) {
          kind = p.x > shore ? Land::WATER : Land::EARTH;
        } else if (out_dist > 0.85) {
          // The distance is 0 on open cave floor and 8 beyond the cave grid, so the wall is at
          // full height there.
          const double slope_t = smoothstep(0.85, 5.2, out_dist);
          // Raises ground far from the centre even where the cave is near; the folds follow
          // `slope_t` alone.
          const double outer = smoothstep(23.0, 34.0, length(p.x, p.y));
          // Walls shrink towards the south, down to 0.52 of their height from y = 28, so an
          // amplitude of 1.28 becomes about 0.67.
          const double crest =
              (amplitude + 0.36 * steady_sin(0.14 * z + 0.11 * x) +
               0.22 * steady_cos(0.1 * x - 0.13 * z)) *
              (1.0 - 0.48 * smoothstep(6.0, 28.0, p.y));
          const double folds =
              0.35 + 0.32 * steady_sin(0.51 * p.x + plan.depth) * steady_cos(0.39 * p.y);
          relief += static_cast<float>(std::max(slope_t, outer) * crest + slope_t * folds);
        }
      }
      out.kinds[static_cast<std::size_t>(z * MAP_W + x)] = kind;
    }
  }
  // Runs last so that mounds, walls and the cut at the shore blend into each other. The kinds stay
  // as they were chosen.
  out.relief.smooth_relief(3);
  return out;
}

}  // namespace vellmar
