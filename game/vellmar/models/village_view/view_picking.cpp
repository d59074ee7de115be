// What lies under a point of the village view, and how high walkers stand: ground, water, docks
// and bridge decks.
#include <cmath>
#include <limits>

#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/scenery/bridge.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Answers what a screen point touches and how high a surface stands. pick_ground_point sends a ray
// through the point and walks down it in equal steps of height until it goes under
// _surface_height, which combines ground, water and bridge decks; pick_cell turns the result into
// a cell or quarter number. pick instead asks the 3D world for a hit and lets an actor win only
// when it is nearer.
constexpr double START = Bridge::DECK + Bridge::ARCH_RISE + 0.03;  // 0.69
// 57 samples 0.022 apart cover heights from 0.69 down to 0.69 - 56 * 0.022 = -0.542; a surface
// lower than that is not found.
constexpr int SAMPLES = 57;
constexpr double STEP = 0.022;

bool on_ground(Cell c) {
  return Land::index(c) >= 0 || Land::TOWN_PATH.contains(c) || Land::COAST_MOUTH.contains(c);
}

// Cells are centred on whole coordinates: x from 2.5 up to just under 3.5 is cell 3.
Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

}  // namespace

double VillageView::actor_height(MapPoint p) const {
  if (!world_ || !world_->sim) return 0.0;
  const Land& land = world_->sim->land;
  const double ground =
      terrain_built_ ? terrain->walking_height(p) : std::max(WATERLINE, land.bank_height(p));
  double h = land.dock_height(p, ground);
  if (auto at = world_->bridge_walks.find(cell_of(p)); at != world_->bridge_walks.end()) {
    // Each span starts from the height left by the one before, and the offset is swapped where
    // needed so that its x runs along the span.
    for (const Walkway& span : at->second) {
      MapPoint offset{p.x - span.center.x, p.y - span.center.y};
      if (!span.along_x) std::swap(offset.x, offset.y);
      h = Bridge::foot(h, offset, span.length, span.arch);
    }
  }
  return h;
}

engine::Ray VillageView::_ray(engine::ui::vec2 point) const {
  const engine::ui::vec2 s = size();
  return engine::screen_ray(camera, {point.x, point.y}, s.x, s.y);
}

// Uses the world and the terrain unchecked; pick_ground_point tests for both first.
double VillageView::_surface_height(MapPoint p) const {
  double h = terrain->ground_height(p);
  if (terrain->river_bed(p, true) < Terrain::WATERLINE) h = std::max(h, Terrain::WATERLINE);
  if (world_->bridge_walks.contains(cell_of(p))) h = std::max(h, actor_height(p));
  return h;
}

MapPoint VillageView::pick_ground_point(engine::ui::vec2 point) const {
  const double inf = std::numeric_limits<double>::infinity();
  const engine::ui::vec2 s = size();
  if (!world_ || !world_->sim || !terrain_built_ || s.x <= 1.0f || s.y <= 1.0f) return {inf, inf};
  const engine::Ray ray = _ray(point);
  if (std::abs(ray.direction.y) < 1e-6f) return {inf, inf};
  // March down the ray from above the highest deck: the first sample under a surface ends it.
  const double per_height = -1.0 / ray.direction.y;  // ray length per unit of descent
  const double t0 = (ray.origin.y - START) * per_height;
  for (int k = 0; k < SAMPLES; ++k) {
    const double t = t0 + k * STEP * per_height;
    const engine::Vec3 at = ray.at(float(t));
    const MapPoint p{at.x, at.z};
    if (!on_ground(cell_of(p))) continue;
    const double surface = _surface_height(p);
    if (at.y <= surface + 0.001) {
      // The sample may lie below the surface, so the hit goes back up the ray: for a surface at
      // 0.10 the sample at 0.096 is raised by 0.004. The clamp holds the correction to one step
      // where the surface jumps, as at the edge of a deck.
      const double back = std::clamp(surface - at.y, 0.0, STEP);
      const engine::Vec3 hit = ray.at(float(t - back * per_height));
      return {hit.x, hit.z};
    }
  }
  return {inf, inf};
}

int VillageView::pick_cell(engine::ui::vec2 point, bool quarter) const {
  const MapPoint p = pick_ground_point(point);
  // A miss comes back as infinities and must be caught before cell_of, which cannot round them to
  // an int.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
  if (quarter) return Land::quarter_at(p);
  return Land::index(cell_of(p));
}

ViewPick VillageView::pick(engine::ui::vec2 point) const {
  ViewPick out;
  const engine::ui::vec2 s = size();
  if (!world_ || s.x <= 1.0f || s.y <= 1.0f) return out;
  const engine::Ray ray = _ray(point);
  engine::PickQuery query;
  query.ray = ray;
  query.max_distance = 100.0f;
  query.back_faces = true;
  double depth = std::numeric_limits<double>::infinity();
  if (const auto hit = world3d.pick(query)) {
    depth = hit->distance;
    if (auto at = ownership.find(hit->node); at != ownership.end()) out.site = at->second;
  }
  // Pixels per world unit: 720 pixels over an ortho height of 9 give 80, so an actor's box is 24
  // wide and reaches from 32 above the foot to 3.2 below it.
  const double unit = s.y / std::max(0.001f, camera.ortho_height);
  for (const auto& [id, figure] : actors) {
    const engine::Vec3 at = figure.at;
    const std::optional<engine::ui::vec2> foot = project({at.x, at.y, at.z});
    if (!foot) continue;
    const engine::ui::vec2 corner{float(foot->x - 0.15 * unit), float(foot->y - 0.4 * unit)};
    if (point.x < corner.x || point.x > corner.x + 0.3 * unit || point.y < corner.y ||
        point.y > corner.y + 0.44 * unit)
      continue;
    const double distance = engine::dot(at - ray.origin, ray.direction);
    // Depth was set by whatever the ray hit, owned or not, so an actor behind a nearer hit is not
    // picked; among actors the nearest wins.
    if (distance < depth) {
      depth = distance;
      out = {-1, id};
    }
  }
  return out;
}

}  // namespace vellmar
