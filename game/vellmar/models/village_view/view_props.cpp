// The village view's models: buildings and scenery from the model factory on their sites,
// rebuilt when the world layer's map changes.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/hash.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double QUARTER_TURN = 1.5707963267948966;

bool natural(const std::string& kind) {
  return kind == "tree" || kind == "rock" || kind == "bush" || kind == "weed" || kind == "bamboo" ||
         kind == "reed" || kind == "stump" || kind == "ore";
}

std::int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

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

std::vector<VillageView::PropSpec> VillageView::_prop_specs() const {
  std::vector<PropSpec> out;
  const Village& v = *world_->sim;
  for (const WorldMarker& m : world_->scenery) {
    if (m.kind.empty()) continue;
    PropSpec s;
    s.kind = m.kind;
    s.site = m.site;
    const engine::Vec3 g = grid_point({float(m.position.x), float(m.position.y)});
    const BuildingRecord* house = v.house(m.site);
    s.building = house && engine::get_text(*house, "kind") == m.kind;
    if (s.building) {
      s.level = int(std::clamp<std::int64_t>(engine::get_int(*house, "level", 1), 1, 3));
      if (engine::get_bool(*house, "rotated")) s.yaw = QUARTER_TURN;
    } else if (m.kind == "bridge" || m.kind == "arch") {
      s.variant = std::max(1, m.length);
    } else if (natural(m.kind)) {
      s.variant = int(engine::stable_hash(std::to_string(m.site)) % 5);
    }
    if (m.flipped) s.yaw = QUARTER_TURN;
    double h = 0.0;
    if (m.kind != "bridge" && m.kind != "arch" && terrain_built_)
      h = std::max(Terrain::WATERLINE, terrain->ground_height({g.x, g.z}));
    s.at = {g.x, float(h), g.z};
    s.key = std::to_string(m.site) + "|" + m.kind + "|" + std::to_string(s.level) + "|" +
            std::to_string(s.variant) + "|" + std::to_string(s.yaw) + "|" + std::to_string(s.at.x) +
            "," + std::to_string(s.at.y) + "," + std::to_string(s.at.z);
    out.push_back(std::move(s));
  }
  return out;
}

std::shared_ptr<engine::Mesh> VillageView::_model(const std::string& kind, int level, int variant) {
  const std::string key = kind + "|" + std::to_string(level) + "|" + std::to_string(variant);
  auto at = model_cache_.find(key);
  if (at != model_cache_.end()) return at->second;
  ++counters.models_made;
  auto mesh = engine_mesh(VillageMesh::make(kind, level, variant), paints_);
  model_cache_[key] = mesh;
  return mesh;
}

void VillageView::_add_prop(const PropSpec& spec) {
  auto mesh = _model(spec.kind, spec.level, spec.variant);
  engine::Node3D n;
  n.kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
  n.name = spec.kind;
  n.parent = props;
  n.mesh = mesh;
  n.transform = engine::multiply(engine::translation(spec.at),
                                 engine::rotation(float(spec.yaw), {0.0f, 1.0f, 0.0f}));
  const engine::NodeId id = world3d.add(std::move(n));
  models[spec.key] = id;
  ++counters.prop_nodes_added;
  if (spec.building && mesh && spec.site < Land::CELL_COUNT) _add_lamp(id, mesh->bounds());
  if (spec.building) {
    ownership[id] = spec.site;
    if (mesh) {
      // A box body over the model's bounds answers picks of the building.
      engine::PickBody body;
      body.id = std::uint32_t(spec.site);
      body.node = id;
      body.tags = {"building"};
      body.offset = mesh->bounds().center();
      body.box_size = mesh->bounds().size();
      world3d.picking.add(std::move(body));
    }
  }
}

void VillageView::_add_lamp(engine::NodeId building, const engine::Aabb& bounds) {
  if (!lamp_mesh_) {
    // A paper lantern under a short bracket; lit from inside, so drawn without shading.
    VillageMesh kit;
    kit.box(0.0f, 0.14f, -0.03f, 0.02f, 0.02f, 0.06f, VillageMesh::TIMBER);
    kit.round_form({0.0f, 0.0f, 0.0f}, 0.12f, 0.045f, 0.03f, color_hex("F2B45A"), 8);
    lamp_mesh_ = engine_mesh(kit.commit(), paints_);
    auto glow = std::make_shared<engine::Material>();
    glow->mode = engine::ShadingMode::UNSHADED;
    glow->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    glow->cull = engine::CullMode::NONE;
    lamp_paint_ = glow;
  }
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "Lamp";
  n.parent = building;
  n.mesh = lamp_mesh_;
  n.material_override = lamp_paint_;
  n.shadow = engine::ShadowCasting::OFF;
  const float h = std::clamp(bounds.size().y * 0.42f, 0.3f, 0.7f);
  anchors_[building] = {bounds.max.x * 0.55f, h, bounds.max.z + 0.05f};
  n.transform = engine::translation(anchors_[building]);
  const bool lit = lamp_scale(std::max(0.0, last_night)) > 0.0;
  n.visible = lit;
  lamps.push_back(world3d.add(std::move(n)));
  last_lamp_night_ = -1.0;  // the next sync applies the night to every lamp
}

double VillageView::lamp_scale(double night) {
  return night > 0.2 ? smoothstep(0.2, 0.88, night) : 0.0;
}

void VillageView::_sync_lamps(double night) {
  if (night == last_lamp_night_) return;
  last_lamp_night_ = night;
  const double scale = lamp_scale(night);
  std::erase_if(lamps, [this](engine::NodeId id) { return !world3d.alive(id); });
  for (engine::NodeId id : lamps) {
    engine::Node3D* n = world3d.node(id);
    n->visible = scale > 0.0;
    const float f = float(std::max(scale, 0.001));
    world3d.set_transform(
        id, engine::multiply(engine::translation(anchors_[n->parent]), engine::scaling({f, f, f})));
  }
}

void VillageView::rebuild_props(bool batched, bool terrain_changed, std::function<void()> done) {
  (void)terrain_changed;
  if (!world_ || !world_->sim) {
    if (done) done();
    return;
  }
  ++counters.prop_builds;
  _stamp_props();
  auto specs = std::make_shared<std::vector<PropSpec>>(_prop_specs());
  // Nodes whose key is still wanted stay; the others go.
  std::set<std::string> wanted;
  for (const PropSpec& s : *specs) wanted.insert(s.key);
  for (auto it = models.begin(); it != models.end();) {
    if (wanted.contains(it->first)) {
      ++it;
      continue;
    }
    world3d.picking.remove_node(it->second);
    ownership.erase(it->second);
    anchors_.erase(it->second);
    world3d.remove(it->second);
    it = models.erase(it);
  }
  auto next = std::make_shared<std::size_t>(0);
  auto step = [this, specs, next, done, batched] {
    const std::int64_t began = now_us();
    while (*next < specs->size()) {
      const PropSpec& s = (*specs)[(*next)++];
      if (!models.contains(s.key)) _add_prop(s);
      if (batched && now_us() - began >= BATCH_US) return false;
    }
    if (done) done();
    return true;
  };
  if (!batched || !is_inside_tree()) {
    step();
    return;
  }
  if (!step()) tasks_.add(step);
}

}  // namespace vellmar
