// The village view's models: buildings and scenery from the model factory on their sites, kept
// while their identity holds and rebuilt when the world layer's map changes; ruins, embankments,
// natural variants, pick bodies and building lamps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/work_clock.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Keeps a scene node for each distinct world marker and rebuilds only what changed. rebuild_props
// turns each marker into a PropSpec whose identity string is the key of models; _add_prop keeps
// the node with that identity or builds a new one, and models whose identity was not met are
// dropped at the end. Meshes are shared through surfaces. specs_, ownership, uncut_, blockers and
// batches are filled by _add_prop and cleared by _drop_model, so the two must stay in step. A
// batched build may spread over several calls, with its progress held in shared state.
constexpr double QUARTER_TURN = std::numbers::pi / 2.0;

bool among(const std::string& kind, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

std::int64_t now_us() { return engine::work_clock_us(); }

// A size as text: whole numbers without a fraction, halves as "0.5".
std::string number_text(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%g", v);
  return out;
}

// Lamp boxes and where each kind hangs its lamp in the model.
struct LampPlace {
  const char* kind;
  engine::Vec3 at, size;
};
constexpr LampPlace LAMP_PLACES[] = {
    {"home", {0.16f, 0.375f, 0.309f}, {0.15f, 0.12f, 0.012f}},
    {"inn", {0.52f, 0.628f, 0.386f}, {0.085f, 0.105f, 0.013f}},
    {"clinic", {0.16f, 0.386f, 0.045f}, {0.15f, 0.12f, 0.012f}},
    {"smith", {0.55f, 0.146f, 0.34f}, {0.15f, 0.12f, 0.012f}},
    {"market", {-0.51f, 0.444f, 0.245f}, {0.085f, 0.105f, 0.013f}},
    {"armory", {-0.51f, 0.582f, 0.273f}, {0.29f, 0.045f, 0.013f}},
};

}  // namespace

// These kinds are tracked by resource_batches, fitted to their cell and listed in natural_models.
// Meadow, reeds and inlet also stand on the bed but get none of that.
bool VillageView::natural_kind(const std::string& kind) {
  return among(kind, {"tree", "bamboo", "weed", "bush", "outcrop"});
}

// Compares the same four values, in the same order, that _stamp_props stores; a value added to one
// must go into the other.
bool VillageView::_props_stale() const {
  if (!world_) return false;
  const std::array<std::int64_t, 4> now{world_->last_revision, world_->building_count,
                                        world_->last_appearance,
                                        std::int64_t(world_->scenery.size())};
  return now != prop_stamp_;
}

void VillageView::_stamp_props() {
  prop_stamp_ = {world_->last_revision, world_->building_count, world_->last_appearance,
                 std::int64_t(world_->scenery.size())};
}

VillageView::PropSpec VillageView::_spec(const WorldMarker& m) const {
  const Village& v = *world_->sim;
  PropSpec s;
  s.kind = s.visible = m.kind;
  s.site = m.site;
  s.location = m.position;
  s.flipped = m.flipped;
  const BuildingRecord* house = v.house(m.site);
  // A marker counts as a building only when the house record on its site has the same kind;
  // otherwise level, turn and ruin state keep their defaults.
  s.building = house && engine::get_text(*house, "kind") == m.kind;
  if (s.building) {
    s.level = int(std::clamp<std::int64_t>(engine::get_int(*house, "level", 1), 1, 3));
    s.rotated = engine::get_bool(*house, "rotated");
    if (among(m.kind, {"market", "irrigator", "water_pestle"}))
      s.dock_turn = int(engine::get_int(*house, "dock_turn", 0));
    if (engine::get_bool(*house, "ruined")) s.visible = "ruin";
  }
  if (m.kind == "bridge" || m.kind == "arch") s.variant = std::max(1, m.length);
  if (s.building && m.kind == "warehouse" && engine::get_bool(*house, "granary"))
    s.variant = VillageMesh::GRANARY_VARIANT;
  if (s.visible == "ruin") {
    // Sites from CELL_COUNT up take this half-sized ruin; a lower one takes its lot, unrotated,
    // since the node's yaw does the turning. A 2 by 1 lot gives the key ruin_2x1, so ruins of
    // equal size share a mesh whatever stood there.
    s.ruin_size = {0.5f, 0.5f};
    if (m.site < Land::CELL_COUNT) {
      const Extent lot = v.lot_size(m.site, m.kind, false);
      s.ruin_size = {float(lot.w), float(lot.h)};
    }
    s.mesh_key = "ruin_" + number_text(s.ruin_size.x) + "x" + number_text(s.ruin_size.y);
    s.variant = 0;
  } else {
    if (m.kind == "tree" && FieldNodes::giant(m.site, m.kind)) s.visible = "giant_tree";
    s.giant = FieldNodes::giant(m.site, m.kind);
    // Meadows keep the one look they have.
    if (among(m.kind, {"tree", "bamboo", "weed", "bush", "outcrop", "reeds"}))
      s.variant = int(engine::stable_hash(m.site) % (m.kind == "outcrop" ? 6u : 5u));
    // The key covers what _model passes to the mesh maker: a level 2 inn without a variant is
    // inn_2. The variant hashed from the site number comes out the same in each rebuild, so a tree
    // does not change its look.
    s.mesh_key = s.visible + "_" + std::to_string(s.level);
    if (s.variant != 0) s.mesh_key += "_" + std::to_string(s.variant);
  }
  // Whatever changes how or where the model stands belongs in this text. Raising a level changes
  // mesh_key and so the identity, which makes a new node and drops the old; a property left out
  // would let the old node stand unchanged.
  engine::Value identity = engine::Value::array();
  identity.push_back(s.site);
  identity.push_back(s.mesh_key);
  identity.push_back(engine::Value::array({m.position.x, m.position.y}));
  identity.push_back(s.flipped);
  identity.push_back(s.dock_turn);
  identity.push_back(s.rotated);
  s.identity = identity.dump();
  return s;
}

std::shared_ptr<engine::Mesh> VillageView::_model(const PropSpec& spec) {
  auto at = surfaces.find(spec.mesh_key);
  if (at != surfaces.end()) return at->second;
  ++counters.models_made;
  const Mesh made = spec.visible == "ruin"
                        ? make_ruin({spec.ruin_size.x, spec.ruin_size.y})
                        : VillageMesh::make(spec.visible, spec.level, spec.variant);
  auto mesh = engine_mesh(made, paints_);
  surfaces[spec.mesh_key] = mesh;
  if (spec.kind == "weed") grass_meshes_.insert(mesh.get());
  return mesh;
}

// Shares its cache with _model, and the key alone decides: a key already present returns its mesh
// and ignores kind, level and variant, so each key must stand for one combination.
std::shared_ptr<engine::Mesh> VillageView::surface(const std::string& key, const std::string& kind,
                                                   int level, int variant) {
  auto at = surfaces.find(key);
  if (at != surfaces.end()) return at->second;
  ++counters.models_made;
  auto mesh = engine_mesh(VillageMesh::make(kind, level, variant), paints_);
  surfaces[key] = mesh;
  return mesh;
}

double VillageView::_grounded(const std::string& kind, MapPoint p) const {
  if (!terrain_built_) return 0.0;
  const double h = terrain->bed_height(p);
  const bool wide = among(kind, {"outcrop", "locker"});
  if (!wide && !among(kind, {"tree", "bamboo"})) return h;
  // The lowest of four diagonal samples, so a prop on a slope does not float.
  const double r = wide ? 0.12 : 0.09;
  double low = h;
  for (const double dx : {-r, r})
    for (const double dz : {-r, r}) low = std::min(low, terrain->bed_height({p.x + dx, p.y + dz}));
  // Sinks at most 0.08 below the centre: with 0.30 there and 0.18 at the lowest corner the prop
  // stands at 0.22; with 0.27 at that corner it stands at 0.27.
  return std::max(low, h - 0.08);
}

// Gives a building a footing when the lowest of nine points across its lot lies below -0.015. It
// reads the model's global transform, so the node must already be in the world.
void VillageView::_fit_embankment(engine::NodeId model, const PropSpec& spec) {
  if (!terrain_built_ || spec.site >= Land::CELL_COUNT) return;
  const Village& v = *world_->sim;
  const Extent lot = v.lot_size(spec.site, spec.kind, spec.rotated);
  const engine::Vec3 o = engine::translation_of(world3d.global_transform(model));
  const double hx = std::max(0.36, 0.46 * lot.w), hz = std::max(0.36, 0.46 * lot.h);
  double low = 1e9;
  for (const double dx : {-hx, 0.0, hx})
    for (const double dz : {-hz, 0.0, hz})
      low = std::min(low, terrain->bed_height({o.x + dx, o.z + dz}));
  engine::NodeId& bank = embankments_[model];
  // The ground may have risen since the footing was made: it is hidden rather than removed, and
  // can be shown again.
  if (low >= -0.015) {
    if (bank && world3d.alive(bank)) world3d.node(bank)->visible = false;
    return;
  }
  // The footing in the model's own frame: a turned model swaps the lot's sides.
  const bool turned = spec.rotated != spec.flipped;
  const double lx = turned ? lot.h : lot.w, lz = turned ? lot.w : lot.h;
  const bool warehouse = spec.kind == "warehouse";
  // For a plain building on an unturned 2 by 1 lot, w is 1.94 and d is 0.94, and the key reads
  // embank_194_94_0. Rounding to hundredths lets equal footings share one mesh.
  const float w = float(warehouse ? 0.84 : std::max(0.84, lx - 0.06));
  const float d = float(warehouse ? 0.82 : std::max(0.84, lz - 0.06));
  const bool pilings = spec.kind == "timber" || spec.kind == "freight";
  const std::string key = "embank_" + std::to_string(std::lround(w * 100.0)) + "_" +
                          std::to_string(std::lround(d * 100.0)) + "_" + (pilings ? "1" : "0");
  auto mesh = surfaces[key];
  if (!mesh) {
    ++counters.models_made;
    mesh = surfaces[key] = engine_mesh(VillageMesh::make_embankment(w, d, pilings), paints_);
  }
  if (!bank || !world3d.alive(bank)) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "Embankment";
    n.parent = model;
    bank = world3d.add(std::move(n));
  }
  engine::Node3D* n = world3d.node(bank);
  n->mesh = mesh;
  n->visible = true;
}

void VillageView::_add_prop(const PropSpec& spec, bool terrain_changed) {
  const Village& v = *world_->sim;
  if (auto old = models.find(spec.identity); old != models.end()) {
    const engine::NodeId id = old->second;
    // rebuild_props emptied natural_models, so a kept natural node has to be listed again.
    if (uncut_.contains(id)) natural_models[spec.site] = id;
    if (!terrain_changed) return;
    if (among(spec.kind, {"tree", "bamboo", "weed", "bush", "outcrop", "meadow", "reeds", "inlet",
                          "farm", "locker"})) {
      // Only the height in m[13] changes; turn and fitted scale stay as they were built.
      engine::Mat4 t = world3d.node(id)->transform;
      const engine::Vec3 o = engine::translation_of(t);
      t.m[13] = float(_grounded(spec.kind, {o.x, o.z}));
      world3d.set_transform(id, t);
      // A blocker is indexed where it stands: moved, it registers anew.
      if (auto b = occlusion.blockers().find(id); b != occlusion.blockers().end())
        occlusion.register_blocker(id, b->second.lamp);
    } else if (spec.building && !among(spec.kind, {"farm", "market", "water_pestle", "irrigator",
                                                   "bridge", "arch", "wall", "locker"})) {
      _fit_embankment(id, spec);
    }
    return;
  }
  auto mesh = _model(spec);
  const engine::Vec3 g = grid_point({float(spec.location.x), float(spec.location.y)});
  MapPoint at{g.x, g.z};
  // Later tests win: a dock turn replaces both flags, and rotated overrides flipped. A dock_turn
  // of 3 gives three quarter turns.
  double yaw = spec.flipped ? -QUARTER_TURN : 0.0;
  if (among(spec.kind, {"market", "irrigator", "water_pestle"}))
    yaw = spec.dock_turn * QUARTER_TURN;
  else if (spec.rotated)
    yaw = QUARTER_TURN;
  engine::Vec3 scale{1.0f, 1.0f, 1.0f};
  const bool nature = natural_kind(spec.kind);
  if (spec.kind == "outcrop") {
    // The turn comes from the site number, so a rock faces the same way after each rebuild; abs
    // and fmod bring the hash into the range from 0 to 2 pi.
    yaw = std::fmod(double(std::abs(std::int64_t(engine::stable_hash_of({spec.site, "rock_yaw"})))),
                    2.0 * std::numbers::pi);
    if (spec.giant) scale = {1.65f, 1.75f, 1.65f};
  }
  bool hidden = false;
  if (spec.kind == "farm") {
    // Site numbers from CELL_COUNT up fall back on the same lots by the remainder and get half the
    // width and depth. The farm node is hidden but still added, so it keeps its entries in models
    // and specs_.
    const MapPoint lot = Land::lot_point(spec.site % Land::CELL_COUNT);
    at = lot;
    hidden = true;
    if (spec.site >= Land::CELL_COUNT) scale = {0.5f, 1.0f, 0.5f};
  }
  // Bridges and arches stay at height 0, as does everything while the terrain is not built. What
  // falls to the last case stands at the waterline or higher.
  double h = 0.0;
  if (spec.kind == "farm" && terrain_built_)
    h = terrain->bed_height(at);
  else if (among(spec.kind, {"tree", "bamboo", "weed", "bush", "outcrop", "meadow", "reeds",
                             "inlet", "locker"}))
    h = _grounded(spec.kind, at);
  else if (spec.kind != "bridge" && spec.kind != "arch" && terrain_built_)
    h = std::max(Terrain::WATERLINE, terrain->ground_height(at));
  engine::Mat4 basis =
      engine::multiply(engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f}), engine::scaling(scale));
  if (nature && mesh) {
    // Natural props shrink across so that they stay inside their cell.
    FieldNodes::CellModel cm;
    cm.position = at;
    // Mat4 keeps its columns one after another, so m[c * 4 + r] is row r of column c; only the 3
    // by 3 part is copied out and written back.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) cm.basis[std::size_t(c)][std::size_t(r)] = basis.m[c * 4 + r];
    const engine::Aabb b = mesh->bounds();
    cm.box_min = {b.min.x, b.min.y, b.min.z};
    cm.box_max = {b.max.x, b.max.y, b.max.z};
    const auto fitted = FieldNodes::fit_cell(cm);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r)
        basis.m[c * 4 + r] = float(fitted[std::size_t(c)][std::size_t(r)]);
  }
  engine::Node3D n;
  n.kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
  n.name = spec.kind;
  n.parent = props;
  n.mesh = mesh;
  n.visible = !hidden;
  n.transform = engine::multiply(engine::translation({float(at.x), float(h), float(at.y)}), basis);
  const engine::NodeId id = world3d.add(std::move(n));
  models[spec.identity] = id;
  specs_[id] = spec;
  ++counters.prop_nodes_added;
  if (nature) {
    natural_models[spec.site] = id;
    uncut_[id] = mesh;
    resource_batches.track(id);
    added_natural_.push_back(spec.site);
  }
  if (spec.building && !among(spec.kind, {"farm", "market", "water_pestle", "irrigator", "bridge",
                                          "arch", "wall", "locker"}))
    _fit_embankment(id, spec);
  if (spec.kind == "inlet") _add_inlet_label(id);
  if (spec.building && mesh) {
    // pick looks a hit node up here, so a building without an entry would be hit but give no site.
    ownership[id] = spec.site;
    // A box body over the model's bounds answers picks of the building; small models still get
    // a box big enough to hit.
    const engine::Aabb b = mesh->bounds();
    const engine::Vec3 size = engine::max3(b.size(), {0.12f, 0.06f, 0.12f});
    engine::PickBody body;
    body.id = std::uint32_t(spec.site);
    body.node = id;
    body.tags = {"building"};
    body.offset = b.center();
    body.box_size = size;
    world3d.picking.add(std::move(body));
  }
  engine::NodeId lamp = 0;
  if (spec.building && spec.visible != "ruin")
    for (const LampPlace& place : LAMP_PLACES)
      if (spec.kind == place.kind) {
        _add_lamp(id, place.at, place.size);
        lamp = lamps.back();
      }
  // Buildings, walls and the well open around the people behind them (a wall stands taller
  // than a person); people walk over bridges and arches.
  const bool blocks =
      spec.building ? !among(spec.kind, {"bridge", "arch"}) : among(spec.kind, {"wall", "well"});
  if (blocks && mesh && !hidden) occlusion.register_blocker(id, lamp);
  if (spec.building) _waterworks_added(id, spec);
  // The starter chest stands open once the welcome is over and until its tools are taken.
  if (spec.building && spec.kind == "locker" && engine::get_bool(*v.house(spec.site), "starter") &&
      engine::get_bool(v.player, "intro_seen") && !engine::get_bool(v.player, "starter_looted"))
    open_starter_chest(spec.site, false);
}

// Lamps share one material, and one mesh per box size. anchors_ holds a single place per building,
// so a second lamp on the same building would draw the first to its own place at the next sync.
void VillageView::_add_lamp(engine::NodeId building, engine::Vec3 at, engine::Vec3 size) {
  if (!lamp_paint_) {
    // Lit from inside, so drawn without shading.
    auto glow = std::make_shared<engine::Material>();
    glow->mode = engine::ShadingMode::UNSHADED;
    glow->albedo = engine::Color::rgb8(0xF1C987);
    lamp_paint_ = glow;
  }
  std::string error;
  auto& mesh = lamp_meshes_[{size.x, size.y, size.z}];
  if (!mesh) mesh = engine::Mesh::make(engine::box_mesh(size), &error);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "Lamp";
  n.parent = building;
  n.mesh = mesh;
  n.material_override = lamp_paint_;
  n.shadow = engine::ShadowCasting::OFF;
  anchors_[building] = at;
  n.transform = engine::translation(at);
  n.visible = lamp_scale(std::max(0.0, last_night)) > 0.0;
  lamps.push_back(world3d.add(std::move(n)));
  last_lamp_night_ = -1.0;  // the next sync applies the night to every lamp
}

double VillageView::lamp_scale(double night) {
  // No lamp up to 0.2, half size at 0.54, full size from 0.88.
  return night > 0.2 ? smoothstep(0.2, 0.88, night) : 0.0;
}

void VillageView::_sync_lamps(double night) {
  if (night == last_lamp_night_) return;
  last_lamp_night_ = night;
  const double scale = lamp_scale(night);
  // _drop_model does not take lamps off this list, so ids that are no longer alive are removed
  // before their nodes are used below.
  std::erase_if(lamps, [this](engine::NodeId id) { return !world3d.alive(id); });
  for (engine::NodeId id : lamps) {
    engine::Node3D* n = world3d.node(id);
    n->visible = scale > 0.0;
    // Kept above zero, because a zero scale would leave a transform that cannot be inverted.
    const float f = float(std::max(scale, 0.001));
    world3d.set_transform(
        id, engine::multiply(engine::translation(anchors_[n->parent]), engine::scaling({f, f, f})));
  }
}

// Takes the node out of each register before removing it from the world. The entry in models is
// left to the caller, which is walking that map. uncut_ is asked before it is erased, so that
// rebuild_props knows whether to prune the batches.
void VillageView::_drop_model(engine::NodeId id) {
  occlusion.unregister(id);
  if (uncut_.contains(id)) natural_removed_ = true;
  resource_batches.remove_prop(id);
  world3d.picking.remove_node(id);
  ownership.erase(id);
  anchors_.erase(id);
  embankments_.erase(id);
  uncut_.erase(id);
  specs_.erase(id);
  _waterworks_removed(id);
  world3d.remove(id);
}

// Builds in one go, or in slices of about BATCH_US when batched. done runs at the end, and at once
// when there is no world, but not when the view is destroyed midway.
void VillageView::rebuild_props(bool batched, bool terrain_changed, std::function<void()> done) {
  if (!world_ || !world_->sim) {
    if (done) done();
    return;
  }
  ++counters.prop_builds;
  // Stamped before the work starts: if one of the counters moves during a batched build,
  // _props_stale reports it and the change is not lost.
  _stamp_props();
  natural_models.clear();
  added_natural_.clear();
  natural_removed_ = false;
  // Held by shared pointers because step is copied into tasks_, and each copy must advance the
  // same index. The markers are copied since the world's list may change between slices.
  auto used = std::make_shared<std::set<std::string>>();
  auto next = std::make_shared<std::size_t>(0);
  auto markers = std::make_shared<std::vector<WorldMarker>>(world_->scenery);
  auto finish = [this, used, batched, done] {
    // Runs after the last marker, so outdated models stay up until the new ones stand.
    for (auto it = models.begin(); it != models.end();) {
      if (used->contains(it->first)) {
        ++it;
        continue;
      }
      _drop_model(it->second);
      it = models.erase(it);
    }
    if (batched) last_lamp_night_ = -1.0;
    if (batched || resource_revision_ < 0) {
      resource_revision_ = -1;
    } else {
      for (int tile : added_natural_) update_resource(tile);
      if (natural_removed_) resource_batches.prune();
    }
    if (done) done();
  };
  auto step = [this, markers, next, used, batched, terrain_changed, finish,
               alive = std::weak_ptr<bool>(alive_)] {
    // step captures a bare this, and the weak pointer tells whether the view still exists, so it
    // is tested before any member is used.
    if (alive.expired()) return true;  // the view went mid-build: nothing more to do
    const std::int64_t began = now_us();
    while (*next < markers->size()) {
      const WorldMarker& m = (*markers)[(*next)++];
      if (m.kind.empty()) continue;
      const PropSpec s = _spec(m);
      used->insert(s.identity);
      _add_prop(s, terrain_changed);
      // The clock is read after the prop, so a slice that stops here has placed at least one and
      // the build moves on. Returning false asks for another call.
      if (batched && now_us() - began >= BATCH_US) return false;
    }
    finish();
    return true;
  };
  if (!batched || !is_inside_tree()) {
    step();
    return;
  }
  if (!step()) tasks_.add(step);
}

}  // namespace vellmar
