// Construction sites of the village view: sync with the orders and completions, the eased fill,
// the models and ground skins of each site, and the finish.
#include "game/vellmar/models/village_view/sites/construction_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Keeps one animated model per construction site in step with the village's orders and finished
// projects. Completion notices only queue up; sync turns them into finishes, then matches the
// sites to the current orders, drops those left without one and advances the finishes. create
// builds the nodes and materials of a site, set_fraction passes progress to its materials, and
// remove is where an entry leaves `active`. A real building hidden during its finish gets its
// visibility back in remove, so entries must not be erased directly. Until start has stored the
// view, sync does nothing.
bool among_structures(const std::string& kind) {
  return kind == "wall" || kind == "bridge" || kind == "arch";
}

constexpr float QUARTER = std::numbers::pi_v<float> / 2.0f;

// The low three bits of k choose max over min for x, y and z, so 0 to 7 visits each corner once: k
// = 5 gives max x, min y, max z.
engine::Vec3 bounds_corner(const engine::Aabb& b, int k) {
  return {k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
}

// The matrix is column-major with its translation in m[12] to m[14]. There is no perspective
// divide, so this suits affine placements only.
engine::Vec3 apply(const engine::Mat4& m, engine::Vec3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
          m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

// Entries that are not numbers are skipped, and a missing or non-array list gives an empty result,
// which create treats as a project without cells.
std::vector<int> cells_of(const engine::Value& project) {
  std::vector<int> out;
  if (const engine::Value* cells = engine::find(project, "cells"); cells && cells->is_array())
    for (const engine::Value& c : *cells)
      if (c.is_number()) out.push_back(int(engine::to_int(c)));
  return out;
}

void set_real(engine::Material& m, const char* name, double v) {
  m.set(name, engine::ShaderParam::real(float(v)));
}

}  // namespace

ConstructionView::~ConstructionView() {
  // Without a view no site can have been built. Otherwise the view's world must still exist here,
  // because remove works on its nodes.
  if (!view_) return;
  while (!active.empty()) remove(active.begin()->first);
}

bool ConstructionView::terrain_job(const std::string& kind) {
  return std::find(TERRAIN_JOBS.begin(), TERRAIN_JOBS.end(), kind) != TERRAIN_JOBS.end();
}

void ConstructionView::start(VillageView& view) {
  view_ = &view;
  if (view.world_ && view.world_->sim) {
    // The handler only stores the project, so no scene nodes change while the simulation is
    // sending its signal; the next sync builds them.
    finished_ = view.world_->sim->construction_finished.connect(
        [this](const engine::Value& project) { completed.push_back(project); });
  }
}

void ConstructionView::unregister(int site, engine::NodeId model) {
  auto at = installed.find(site);
  // The entry goes only if it still names this model, so a late call for an old model leaves its
  // replacement registered.
  if (at != installed.end() && at->second == model) installed.erase(at);
}

void ConstructionView::set_fraction(Site& e, double value, double dt, bool instant) {
  e.fraction = value;
  if (e.displayed == value) return;
  // A new site starts at -1, so its first value is shown at once: a site first seen half done
  // appears half full and does not fill up from zero.
  if (instant || e.displayed < 0.0) {
    e.displayed = value;
  } else if (dt > 0.0) {
    // The exponential makes the easing independent of frame rate. At dt = 1/60 the factor is about
    // 0.31, so a step from 0 toward 0.5 shows about 0.15. The gap would never quite close, so the
    // next line snaps to the target once it is under 0.0008.
    const double next = e.displayed + (value - e.displayed) * (1.0 - std::exp(-22.0 * dt));
    e.displayed = std::abs(next - value) < 0.0008 ? value : next;
  } else {
    // With no time passing the shown value stays put, and the materials already hold it.
    return;
  }
  if (e.fill) set_real(*e.fill, "progress", e.displayed);
  if (e.outline) set_real(*e.outline, "progress", e.displayed);
  if (engine::Node3D* g = view_ ? view_->world3d.node(e.ghost) : nullptr)
    g->visible = e.displayed < 1.0;
}

void ConstructionView::remove(int site) {
  auto at = active.find(site);
  if (at == active.end()) return;
  Site& e = at->second;
  engine::World& w = view_->world3d;
  // The real building must be shown again before the entry is erased, since only the entry
  // remembers which node was hidden and how it stood before.
  if (engine::Node3D* b = w.node(e.building)) b->visible = e.was_visible;
  if (w.alive(e.shape)) w.remove(e.shape);
  active.erase(at);
}

void ConstructionView::sync(double dt) {
  if (!view_ || !view_->world_ || !view_->world_->sim) return;
  const Village& v = *view_->world_->sim;
  // The prop builder's models of each building site (the mill's chest markers read them too).
  installed.clear();
  // Ownership entries are assigned, while the structures below use emplace, so a model from
  // ownership wins when both name the same site.
  for (const auto& [node, site] : view_->ownership)
    if (view_->world3d.alive(node)) installed[site] = node;
  // Walls, bridges and arches stand on their cells as placed models too.
  for (const auto& [node, spec] : view_->specs_)
    if (among_structures(spec.kind) && view_->world3d.alive(node))
      installed.emplace(spec.site, node);
  const bool orders = v.orders.is_array() && !v.orders.empty();
  // This exit comes after `installed` is rebuilt, so that map stays current even when nothing is
  // under construction.
  if (active.empty() && completed.empty() && !orders) return;
  // Completions: the finish plays over the full model.
  std::vector<engine::Value> done;
  // Swapping empties the queue before any work, so each notice is handled once.
  done.swap(completed);
  for (const engine::Value& project : done) {
    const int site = int(engine::get_int(project, "anchor", -1));
    if (site < 0) continue;
    const std::string kind = engine::get_text(project, "kind");
    auto at = active.find(site);
    // A site that was already filling is carried straight into its finish. It is built anew if it
    // is missing, already finishing or of another kind, if the project names a level, or if it is
    // ground work, whose skin comes from the project itself.
    const bool replace = at == active.end() || at->second.finish >= 0.0 ||
                         at->second.kind != kind || engine::find(project, "level") ||
                         terrain_job(kind);
    Site& e = replace ? create(project) : at->second;
    set_fraction(e, 1.0, dt, true);
    e.finish = 0.0;
  }
  // Orders: each anchor's site follows its work.
  std::set<int> ordered;
  if (orders) {
    for (const engine::Value& order : v.orders) {
      const int site = int(engine::get_int(order, "anchor", -1));
      if (site < 0) continue;
      ordered.insert(site);
      auto at = active.find(site);
      // A changed id or rotation means a different order on the same anchor, and a new order also
      // cuts short a finish still playing there.
      const bool replace = at == active.end() || at->second.finish >= 0.0 ||
                           at->second.kind != engine::get_text(order, "kind") ||
                           at->second.order_id != engine::get_int(order, "id", -1) ||
                           at->second.rotated != engine::get_bool(order, "rotated");
      Site& e = replace ? create(order) : at->second;
      // The floor of 0.001 avoids dividing by zero, and the clamp holds surplus work at full. Work
      // of 30 out of 120 gives 0.25.
      const double target = std::clamp(
          engine::get_real(order, "work") / std::max(0.001, required_work(order)), 0.0, 1.0);
      set_fraction(e, target, dt);
    }
  }
  // Sites are collected first because remove erases from the map being walked. Finishing sites are
  // exempt: their order may be gone while the animation still runs.
  std::vector<int> gone;
  for (const auto& [site, e] : active)
    if (e.finish < 0.0 && !ordered.contains(site)) gone.push_back(site);
  for (int site : gone) remove(site);
  // Finishes: the real model stays hidden until the shine has given way to it.
  gone.clear();
  for (auto& [site, e] : active) {
    if (e.finish < 0.0) continue;
    // The real model may appear or be swapped after the finish has begun. The one hidden earlier
    // is restored first, then the new one's visibility is saved and it is hidden.
    if (auto m = installed.find(site); m != installed.end() && m->second != e.building) {
      if (engine::Node3D* b = view_->world3d.node(e.building)) b->visible = e.was_visible;
      e.building = m->second;
      engine::Node3D* b = view_->world3d.node(e.building);
      e.was_visible = b->visible;
      b->visible = false;
    }
    e.finish += std::max(0.0, dt);
    const double t = std::min(e.finish / FINISH_SECONDS, 1.0);
    if (t >= 1.0) {
      gone.push_back(site);
      continue;
    }
    // Shine is full from t = 0.43 to 0.46, then fades exactly as reveal rises. At t = 0.73, about
    // 0.8 seconds in, both are 0.5.
    e.reveal = smoothstep(0.46, 1.0, t);
    e.shine = smoothstep(0.0, 0.43, t) * (1.0 - e.reveal);
    set_real(*e.fill, "reveal", e.reveal);
    set_real(*e.fill, "shine", e.shine);
  }
  for (int site : gone) remove(site);
}

ConstructionView::Site& ConstructionView::create(const engine::Value& project) {
  const int site = int(engine::get_int(project, "anchor", -1));
  // The old site goes first, so a building it had hidden is visible again and its nodes do not
  // linger beside the new ones.
  remove(site);
  VillageView& view = *view_;
  const Village& v = *view.world_->sim;
  Site e;
  e.kind = engine::get_text(project, "kind");
  e.order_id = engine::get_int(project, "id", -1);
  e.rotated = engine::get_bool(project, "rotated");
  const int level = int(std::clamp<std::int64_t>(engine::get_int(project, "level", 1), 1, 3));
  e.fill = view.paints_.program("construction_fill");
  e.outline = view.paints_.program("construction_ghost");
  e.fill->cull = engine::CullMode::NONE;
  e.outline->cull = engine::CullMode::NONE;
  e.outline->blend = engine::BlendMode::ALPHA;
  // The translucent outline leaves depth alone so that it cannot block surfaces drawn after it.
  e.outline->depth_write = false;
  std::shared_ptr<engine::Mesh> mesh;
  engine::Mat4 place;
  bool horizontal = false;
  if (terrain_job(e.kind)) {
    engine::MeshData skin = terrain_skin(project);
    if (!skin.positions.empty()) {
      std::string error;
      mesh = engine::Mesh::make(std::move(skin), &error);
      if (!mesh) engine::log_error("village view: construction skin refused: " + error);
    }
    // Only a small lift is applied and no move to the site, so the skin's points must already be
    // in their final places.
    place = engine::translation({0.0f, 0.008f, 0.0f});
    horizontal = true;
  } else {
    int number = 0;
    const std::vector<int> cells = cells_of(project);
    if (e.kind == "bridge" || e.kind == "arch") number = int(cells.size());
    if (e.kind == "water_pestle" || e.kind == "irrigator") number = -1;
    if (e.kind == "warehouse" && engine::get_bool(project, "granary"))
      number = VillageMesh::GRANARY_VARIANT;
    char key[96];
    // The number joins the key only when it is not zero: a level 1 bridge over 4 cells is
    // "bridge_1_4", a level 1 wall is "wall_1".
    if (number != 0)
      std::snprintf(key, sizeof key, "%s_%d_%d", e.kind.c_str(), level, number);
    else
      std::snprintf(key, sizeof key, "%s_%d", e.kind.c_str(), level);
    mesh = view.surface(key, e.kind, level, number);
    MapPoint at;
    float yaw = 0.0f;
    if ((e.kind == "bridge" || e.kind == "arch") && !cells.empty()) {
      const MapPoint a = Land::lot_point(cells.front()), b = Land::lot_point(cells.back());
      // The model is centred between its first and last cells, so the list must run from one end
      // to the other.
      at = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
      if (engine::get_text(project, "axis") == "y") yaw = -QUARTER;
    } else {
      const Extent size = v.lot_size(site, e.kind, e.rotated);
      const MapPoint p = Land::lot_point(site);
      // This moves from the anchor lot to the middle of the footprint: a 3 by 2 lot anchored at
      // (4, 7) is centred at (5, 7.5).
      at = {p.x + (size.w - 1) / 2.0, p.y + (size.h - 1) / 2.0};
      if (e.kind == "water_pestle" || e.kind == "irrigator" || e.kind == "market")
        yaw = QUARTER * float(engine::get_int(project, "dock_turn", 0));
      else if (e.rotated)
        yaw = QUARTER;
    }
    double h = 0.0;
    // Other buildings stand on the ground but never below the waterline. Bridges and arches stay
    // at height 0, as does everything until the terrain is built.
    if (e.kind != "bridge" && e.kind != "arch" && view.terrain_built_)
      h = std::max(Terrain::WATERLINE, view.terrain->ground_height(at));
    place = engine::multiply(engine::translation({float(at.x), float(h), float(at.y)}),
                             engine::rotation(yaw, {0.0f, 1.0f, 0.0f}));
  }
  engine::Vec2 extent{0.0f, 1.0f};
  if (mesh) {
    const engine::Aabb& b = mesh->bounds();
    if (horizontal) {
      extent = {b.min.x, std::max(1e-4f, b.max.x - b.min.x)};
    } else {
      // Extent is the start and length of the fill in the mesh's own coordinates, along x for
      // skins and y for models. Depth below -0.025 is left out so that buried parts use up no
      // progress: a mesh from -0.3 to 0.975 gives a base of -0.025 and a length of 1.
      const float base = std::max(b.min.y, -0.025f);
      extent = {base, std::max(1e-4f, b.max.y - base)};
    }
  }
  for (engine::Material* m : {e.fill.get(), e.outline.get()}) {
    m->set("extent", engine::ShaderParam::vec2(extent));
    set_real(*m, "horizontal", horizontal ? 1.0 : 0.0);
    set_real(*m, "progress", 0.0);
  }
  set_real(*e.fill, "shine", 0.0);
  set_real(*e.fill, "reveal", 0.0);
  engine::Node3D shape;
  // Without a mesh the site still gets its nodes, so the order is tracked and not rebuilt on every
  // sync.
  shape.kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
  shape.name = "Construction";
  shape.parent = view.props;
  shape.mesh = mesh;
  shape.material_override = e.fill;
  shape.transform = place;
  if (horizontal) shape.shadow = engine::ShadowCasting::OFF;
  e.shape = view.world3d.add(std::move(shape));
  engine::Node3D ghost;
  ghost.kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
  ghost.name = "Ghost";
  ghost.parent = e.shape;
  ghost.mesh = mesh;
  ghost.material_override = e.outline;
  ghost.shadow = engine::ShadowCasting::OFF;
  e.ghost = view.world3d.add(std::move(ghost));
  // The top centre of the placed shape's bounds.
  if (mesh) {
    engine::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // All eight corners are transformed because a turned box can swap its x and z extremes.
    for (int k = 0; k < 8; ++k) {
      const engine::Vec3 p = apply(place, bounds_corner(mesh->bounds(), k));
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    e.top = {(lo.x + hi.x) / 2.0f, hi.y, (lo.z + hi.z) / 2.0f};
  } else {
    const MapPoint p = Land::lot_point(std::max(0, site));
    e.top = {float(p.x), 0.0f, float(p.y)};
  }
  // The map owns the entry, and the returned reference holds until remove erases this site.
  return active[site] = std::move(e);
}

}  // namespace vellmar
