// Ground goods, parcels and field crops of the village view.
#include "game/vellmar/models/village_view/sites/field_goods.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/foliage/crop_plants.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Mirrors the village's ground piles, waiting parcels and growing crops as nodes under one root.
// update is the entry point: it rebuilds piles only when the goods revision changes, then runs the
// drop animation, parcels and plots on every call. update_piles fills `falling` and
// update_settling drains it, so the first must run before the second. Each group ends with a sweep
// that frees nodes whose source is gone. The crop meshes built here share one static material, so
// rainfall and sway time reach them all at once, across instances too.
constexpr double SETTLE = Village::DROP_SETTLE_SECONDS;

// An S-curve from 0 at a to 1 at b, flat at both ends; a and b must differ. Halfway between them
// it gives 0.5.
double smooth(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

engine::Mat4 place(engine::Vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
  // Scaling is applied before the move, so a model grows or squashes about its own origin and its
  // position is unaffected.
  return engine::multiply(engine::translation(at), engine::scaling({scale.x, scale.y, scale.z}));
}

// The first pile in list order that settles longest, per cell.
std::map<int, const engine::Value*> kept_piles(const Village& v) {
  // The pointers lead into the village's own list, so the result must be used before that list
  // changes.
  std::map<int, const engine::Value*> out;
  if (!v.ground_piles.is_array()) return out;
  for (const engine::Value& pile : v.ground_piles) {
    const int cell = int(engine::get_int(pile, "cell", -1));
    if (cell < 0 || cell >= Land::CELL_COUNT) continue;
    auto at = out.find(cell);
    if (at == out.end() ||
        engine::get_real(pile, "settle") > engine::get_real(*at->second, "settle"))
      out[cell] = &pile;
  }
  return out;
}

}  // namespace

FieldGoods::FieldGoods(engine::World& world, engine::NodeId parent, WorldPaints& paints)
    : world_(world), paints_(paints) {
  engine::Node3D n;
  n.name = "FieldGoods";
  n.parent = parent;
  root_ = world_.add(std::move(n));
  // The shared material is created without a program; adopting it here ties it to "crop_foliage"
  // before this object builds any crop mesh.
  paints_.adopt(crop_material(), "crop_foliage");
}

FieldGoods::~FieldGoods() {
  if (world_.alive(root_)) world_.remove(root_);
}

// The namespace prefix is needed: a bare soil_shade would find this member and call itself without
// end. The same goes for crop_scale and crop_mesh below.
int FieldGoods::soil_shade(double moisture) { return vellmar::soil_shade(moisture); }

glm::vec3 FieldGoods::crop_scale(int site, double growth) {
  return vellmar::crop_scale(site, growth);
}

Mesh FieldGoods::crop_mesh(std::string_view crop, bool ripe, const Terrain* terrain,
                           MapPoint centre, double width, double vertical_scale) {
  return vellmar::crop_mesh(crop, ripe, terrain, centre, width, vertical_scale);
}

std::shared_ptr<engine::Material> FieldGoods::crop_material() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto paint = std::make_shared<engine::Material>();
    paint->mode = engine::ShadingMode::SHADER;
    paint->cull = engine::CullMode::NONE;
    paint->set("rainfall", engine::ShaderParam::real(0.0f));
    paint->set("sway_time", engine::ShaderParam::real(0.0f));
    return paint;
  }();
  return m;
}

std::shared_ptr<engine::Mesh> FieldGoods::crop_engine_mesh(const Mesh& kit) {
  engine::MeshData data;
  data.winding = engine::Winding::CLOCKWISE;
  // All kit surfaces are joined into one, since they share a single material. Vertices are copied
  // in order without indices, so each surface must already list its triangles in full.
  for (const MeshSurface& s : kit.surfaces) {
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
      const MeshVertex& v = s.vertices[i];
      data.positions.push_back({v.position.x, v.position.y, v.position.z});
      data.normals.push_back({v.normal.x, v.normal.y, v.normal.z});
      data.colors.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
      // A surface may carry fewer texture coordinates than vertices; the rest get zero, which
      // keeps the arrays the same length.
      const glm::vec2 t = i < s.uv.size() ? s.uv[i] : glm::vec2(0.0f);
      data.uvs.push_back({t.x, t.y});
    }
  }
  if (data.positions.empty()) return nullptr;
  engine::MeshSurface all;
  all.count = std::uint32_t(data.positions.size());
  all.material = crop_material();
  data.surfaces.push_back(std::move(all));
  std::string error;
  auto mesh = engine::Mesh::make(std::move(data), &error);
  if (!mesh) engine::log_error("village view: crop mesh refused: " + error);
  return mesh;
}

void FieldGoods::set_rainfall(double wetness) {
  crop_material()->set("rainfall", engine::ShaderParam::real(float(std::clamp(wetness, 0.0, 1.0))));
}

void FieldGoods::set_sway_time(double seconds) {
  // Wrapping each hour keeps the float precise: below 3600 its steps are under 0.00025 seconds,
  // while at a million seconds they would be 0.0625 and the sway would stutter.
  crop_material()->set("sway_time", engine::ShaderParam::real(float(std::fmod(seconds, 3600.0))));
}

FieldGoods::Drop FieldGoods::settle_curve(double remaining) {
  Drop d;
  d.progress = std::clamp(1.0 - remaining / SETTLE, 0.0, 1.0);
  const double p = d.progress;
  // The fall takes the first 62 percent of the time and speeds up as it goes: at p = 0.31, descent
  // is 0.5 and the lift 0.0975. The rebound that follows peaks at 0.032 when p = 0.81 and is back
  // to zero at the end.
  const double descent = std::min(p / 0.62, 1.0);
  const double rebound = std::clamp((p - 0.62) / 0.38, 0.0, 1.0);
  d.lift = 0.13 * (1.0 - descent * descent) + 0.128 * rebound * (1.0 - rebound);
  const double unfold = 0.78 + 0.22 * smooth(0.0, 0.42, p);
  // The squash is strongest at impact, p = 0.62, and gone 0.13 to either side. At impact the pile
  // is 0.86 high and 1.07 wide, and by p = 1 the scale is exactly 1.
  const double squash = 0.14 * (1.0 - smooth(0.0, 0.13, std::abs(p - 0.62)));
  d.scale = glm::vec3(float((1.0 + squash / 2.0) * unfold), float((1.0 - squash) * unfold),
                      float((1.0 + squash / 2.0) * unfold));
  return d;
}

std::shared_ptr<engine::Mesh> FieldGoods::goods(const std::string& item, int amount) {
  auto at = goods_.find(item);
  if (at != goods_.end()) return at->second;
  auto mesh = engine_mesh(Goods::mesh(item, amount), paints_);
  goods_[item] = mesh;
  return mesh;
}

engine::NodeId FieldGoods::add_node(const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
  engine::Node3D n;
  // A null mesh gives an empty node; crops start that way and receive their mesh later in the same
  // call.
  n.kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
  n.name = name;
  n.parent = root_;
  n.mesh = std::move(mesh);
  return world_.add(std::move(n));
}

void FieldGoods::free_node(engine::NodeId id) {
  if (world_.alive(id)) world_.remove(id);
}

void FieldGoods::update(const Village& village, Terrain& terrain, double remainder) {
  // The settle countdown does not raise this revision, which is why update_settling reads the
  // piles again by itself.
  if (village.goods_revision != last_revision) {
    last_revision = village.goods_revision;
    update_piles(village, terrain);
  }
  update_settling(village, remainder);
  update_parcels(village, terrain);
  update_plots(village, terrain);
  // This is stored last because update_plots compares against the previous value to see whether
  // the land has moved.
  last_land_revision = village.land.revision;
}

void FieldGoods::update_piles(const Village& village, const Terrain& terrain) {
  // Piles still dropping are entered again below with their current record and resting point, so
  // nothing is lost by clearing.
  falling.clear();
  const auto kept = kept_piles(village);
  for (const auto& [cell, pile] : kept) {
    const std::string item = engine::get_text(*pile, "item");
    auto mesh = goods(item, int(engine::get_int(*pile, "amount", 1)));
    engine::NodeId& node = piles[cell];
    if (!world_.alive(node)) node = add_node("Pile", mesh);
    // An existing node may now stand for another item, so the mesh and kind are set every time,
    // not just on creation.
    world_.node(node)->mesh = mesh;
    world_.node(node)->kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
    // On a bank the pile moves to the highest of five spots of its cell.
    const Cell c = Land::cell(cell);
    const MapPoint centre = Land::lot_point(Land::index(c));
    MapPoint spot{centre.x + 0.19, centre.y + 0.21};
    double bed = terrain.bed_height(spot);
    // The search runs only when the usual spot lies deep, and it stops at the first spot that
    // brings the bed to -0.02. With the usual spot at -0.10, the centre at -0.05 and the next at
    // -0.01, that third spot is taken and the last two are not read. The highest of all is used
    // only if none reaches -0.02.
    if (bed < -0.03) {
      static constexpr double TRIES[4][2] = {{0, 0}, {-0.19, 0.21}, {0.19, -0.21}, {-0.19, -0.21}};
      for (const auto& t : TRIES) {
        const MapPoint p{centre.x + t[0], centre.y + t[1]};
        const double h = terrain.bed_height(p);
        if (h > bed) bed = h, spot = p;
        if (bed >= -0.02) break;
      }
    }
    const double low = mesh ? mesh->bounds().min.y : 0.0;
    // Subtracting the mesh's lowest point puts its underside, not its origin, 0.002 above the
    // surface. On a surface at 0.10 with low = -0.05, the origin rests at 0.152.
    const double rest = village.land.dock_height(spot, terrain.ground_height(spot)) - low + 0.002;
    const engine::Vec3 at{float(spot.x), float(rest), float(spot.y)};
    world_.set_transform(node, place(at));
    shown[cell] = {item, rest};
    // The record is copied, so `falling` can outlast changes to the village's list.
    if (engine::get_real(*pile, "settle") > 0.0) falling[cell] = {*pile, rest, at};
  }
  for (auto it = piles.begin(); it != piles.end();) {
    if (kept.contains(it->first)) {
      ++it;
      continue;
    }
    free_node(it->second);
    shown.erase(it->first);
    it = piles.erase(it);
  }
}

void FieldGoods::update_settling(const Village& village, double remainder) {
  // The time not yet stepped moves the drop on between steps; the cap of 0.05 seconds keeps a
  // large remainder from running it far ahead.
  const double ahead = std::clamp(remainder, 0.0, 0.05);
  for (auto it = falling.begin(); it != falling.end();) {
    Settling& s = it->second;
    // The pile's settle time now: the step counts it down without a new goods revision.
    const std::int64_t id = engine::get_int(s.pile, "id", -1);
    if (village.ground_piles.is_array()) {
      for (const engine::Value& pile : village.ground_piles) {
        // The differing defaults, -1 and -2, keep two piles without ids from matching. When
        // nothing matches, the record last read stays in use.
        if (engine::get_int(pile, "id", -2) == id &&
            engine::get_int(pile, "cell", -1) == it->first) {
          s.pile = pile;
          break;
        }
      }
    }
    const double settle = engine::get_real(s.pile, "settle");
    const Drop d = settle_curve(std::max(0.0, settle - ahead));
    auto node = piles.find(it->first);
    if (node == piles.end()) {
      it = falling.erase(it);
      continue;
    }
    world_.set_transform(node->second, place({s.at.x, float(s.rest + d.lift), s.at.z}, d.scale));
    // The look-ahead can complete the curve before the simulation does: with 0.01 left and 0.02
    // ahead, progress is already 1. The entry stays until the village's own countdown reaches
    // zero, then the pile is set exactly at rest.
    if (d.progress >= 1.0 && settle <= 0.0) {
      world_.set_transform(node->second, place(s.at));
      it = falling.erase(it);
    } else {
      ++it;
    }
  }
}

void FieldGoods::update_parcels(const Village& village, const Terrain& terrain) {
  std::set<std::string> waiting;
  if (village.orders.is_array()) {
    for (const engine::Value& order : village.orders) {
      const engine::Value* parcels = engine::find(order, "parcels");
      if (!parcels || !parcels->is_array()) continue;
      const std::int64_t id = engine::get_int(order, "id", -1);
      for (const engine::Value& parcel : *parcels) {
        // A missing or zero carrier means the parcel has not been picked up; once one is set, the
        // key is no longer collected and the sweep below frees the model.
        if (engine::get_int(parcel, "carrier", 0) != 0) continue;
        const int site = int(engine::get_int(parcel, "site", -1));
        const std::string item = engine::get_text(parcel, "item");
        if (site < 0 || item.empty()) continue;
        const std::string key = std::to_string(id) + "|" + std::to_string(site) + "|" + item;
        // The key is recorded before the check for an existing model, or the sweep would remove
        // every parcel already shown. Parcels with the same order, site and item share one model.
        waiting.insert(key);
        if (reserved_piles.contains(key)) continue;
        const int front = Economy::station(village, site);
        // No model is made without a station, and the next update tries again.
        if (front < 0) continue;
        const Cell c = Land::cell(front);
        const MapPoint centre = Land::lot_point(Land::index(c));
        // Wood lies on the opposite side from other goods, so the two do not overlap in front of
        // the same building.
        const double x = centre.x + (item == "wood" ? 0.24 : -0.24);
        const double h = terrain.bed_height(centre) + 0.04;
        const engine::NodeId node =
            add_node("Parcel", goods(item, int(engine::get_int(parcel, "amount", 1))));
        world_.set_transform(node, place({float(x), float(h), float(centre.y - 0.13)}));
        reserved_piles[key] = node;
      }
    }
  }
  for (auto it = reserved_piles.begin(); it != reserved_piles.end();) {
    if (waiting.contains(it->first)) {
      ++it;
      continue;
    }
    free_node(it->second);
    it = reserved_piles.erase(it);
  }
}

void FieldGoods::update_plots(const Village& village, Terrain& terrain) {
  const std::vector<int> farms = village.sites("farm");
  std::map<int, int> levels;
  for (int site : farms) {
    if (const BuildingRecord* plot = village.house(site))
      levels[site] = soil_shade(engine::get_real(*plot, "moisture"));
  }
  terrain.update_fields(levels);
  // The stored revision starts at -1, so a first update normally counts as moved land.
  const bool land_moved = village.land.revision != last_land_revision;
  std::set<int> growing;
  for (int site : farms) {
    const BuildingRecord* plot = village.house(site);
    if (!plot) continue;
    const std::string crop = engine::get_text(*plot, "crop");
    // A plot without a crop stays out of `growing`, so the sweep at the end removes any model left
    // from an earlier crop.
    if (crop.empty()) continue;
    growing.insert(site);
    const double growth = std::clamp(engine::get_real(*plot, "growth"), 0.0, 1.0);
    const bool ripe = Crops::ripe(*plot);
    const MapPoint centre = Land::lot_point(site);
    // Sites numbered from CELL_COUNT upward are plots of half width, which also narrows the bank
    // test below.
    const double width = site >= Land::CELL_COUNT ? 0.5 : 1.0;
    const glm::vec3 scale = crop_scale(site, growth);
    auto found = ears.find(site);
    const bool fresh = found == ears.end() || !world_.alive(found->second);
    if (fresh) ears[site] = add_node("Crop", nullptr);
    const engine::NodeId node = ears[site];
    // A plot by the water gets plants of its own that follow the bank.
    const double r = 0.46 * width;
    // Nine points, at the centre and 0.46 of the width to each side, are tested; one below -0.008
    // is enough to make this a bank plot.
    bool bank = false;
    for (double dx : {-r, 0.0, r})
      for (double dz : {-r, 0.0, r})
        bank = bank || terrain.bed_height({centre.x + dx, centre.y + dz}) < -0.008;
    std::shared_ptr<engine::Mesh> mesh;
    if (bank) {
      // The key holds whatever should force a new mesh. Growth counts in eighths, so 0.53 becomes
      // 4.24 and then 4, and the mesh is not rebuilt for every small gain. A new land revision
      // rebuilds it because its plants follow the terrain.
      const std::string key = crop + "|" + (ripe ? "1" : "0") + "|" +
                              std::to_string(nint(growth * 8.0)) + "|" +
                              std::to_string(village.land.revision);
      BankMesh& own = bank_crop_meshes[site];
      if (own.key != key) {
        own.key = key;
        own.mesh = crop_engine_mesh(crop_mesh(crop, ripe, &terrain, centre, width, scale.y));
      }
      mesh = own.mesh;
    } else {
      // Away from the water, plots share one mesh per crop and ripeness, and growth shows only in
      // the node's scale. A plot that has left the bank gives up its own mesh here.
      bank_crop_meshes.erase(site);
      const std::string key = crop + "|" + (ripe ? "1" : "0");
      auto at = crop_meshes.find(key);
      // A null result is stored as well, so an empty or refused mesh is not built again on each
      // update.
      if (at == crop_meshes.end())
        at = crop_meshes.emplace(key, crop_engine_mesh(crop_mesh(crop, ripe))).first;
      mesh = at->second;
    }
    engine::Node3D* n = world_.node(node);
    n->mesh = mesh;
    n->kind = mesh ? engine::Node3D::Kind::MESH : engine::Node3D::Kind::EMPTY;
    // The model keeps its place until the land changes, so terrain edits re-seat it.
    const engine::Mat4 now = world_.node(node)->transform;
    engine::Vec3 at{float(centre.x), float(terrain.ground_height(centre)), float(centre.y)};
    // The old position is read back from the translation part of the matrix, so only the scale
    // follows growth while the land stays the same.
    if (!fresh && !land_moved) at = {now.m[12], now.m[13], now.m[14]};
    const engine::Mat4 next = place(at, scale);
    // A byte comparison is enough, as the same inputs build the same matrix; unchanged plots cause
    // no transform update.
    if (fresh || std::memcmp(next.m, now.m, sizeof next.m) != 0) world_.set_transform(node, next);
  }
  for (auto it = ears.begin(); it != ears.end();) {
    if (growing.contains(it->first)) {
      ++it;
      continue;
    }
    free_node(it->second);
    // The bank mesh goes with the node, so a later crop on this site starts without an old key.
    bank_crop_meshes.erase(it->first);
    it = ears.erase(it);
  }
}

}  // namespace vellmar
