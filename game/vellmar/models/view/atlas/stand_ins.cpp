// Stand-ins of the model views for parts other work will write.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

// --- Stand-ins for the town's meshes (until the market town is built) --------------------------
namespace vellmar::view {

Mesh stone_well() { return VillageMesh::make("well"); }

// A stall: four posts, a counter and an awning in the trade's colour.
Mesh market_stall(std::string_view trade) {
  const glm::vec4 awning = trade == "fish"    ? color_hex("5b7f8e")
                           : trade == "seeds" ? color_hex("8b9a4f")
                           : trade == "cloth" ? color_hex("a3503f")
                                              : color_hex("b98c53");
  VillageMesh kit;
  kit.start();
  for (float x : {-0.55f, 0.55f})
    for (float z : {-0.4f, 0.4f}) kit.box(x, 0, z, 0.07f, 0.95f, 0.07f, VillageMesh::TIMBER);
  kit.box(0, 0, 0.25f, 1.1f, 0.5f, 0.3f, VillageMesh::WOOD);
  kit.roof(1.4f, 1.0f, 0.95f, 0.22f, awning);
  return kit.commit();
}

Mesh notice_pavilion() {
  VillageMesh kit;
  kit.start();
  for (float x : {-0.6f, 0.6f}) kit.box(x, 0, 0, 0.09f, 1.3f, 0.09f, VillageMesh::TIMBER);
  kit.box(0, 0.45f, 0, 1.1f, 0.7f, 0.06f, color_hex("d8c9a3"));
  kit.roof(1.5f, 0.6f, 1.3f, 0.25f, VillageMesh::TILE);
  return kit.commit();
}

Mesh east_gate() {
  VillageMesh kit;
  kit.start();
  Gate::arch(kit, 1.6f, 1.0f, 1.6f, 0.8f);
  kit.roof(3.6f, 1.6f, 1.72f, 0.5f, VillageMesh::TILE);
  return kit.commit();
}

Mesh wall_segment(float length, bool start_pier, bool end_pier, bool merlons) {
  VillageMesh kit;
  kit.start();
  kit.box(0, 0, 0, length, 1.0f, 0.5f, Gate::WALL);
  kit.box(0, 1.0f, 0, length + 0.04f, 0.08f, 0.58f, Gate::COPING);
  if (merlons) Gate::merlons(kit, length, 1.08f, 0.12f);
  if (start_pier) kit.box(-length / 2.0f, 0, 0, 0.6f, 1.3f, 0.7f, darken(Gate::WALL, 0.06f));
  if (end_pier) kit.box(length / 2.0f, 0, 0, 0.6f, 1.3f, 0.7f, darken(Gate::WALL, 0.06f));
  return kit.commit();
}

namespace {

// The kit model standing for a plot's building: its village building kind; a home is the kit's
// cottage.
struct HouseModel {
  std::string kind;
  int level;
};
HouseModel house_model(const PlotRecord& p) { return {p.kind, 1}; }

void add_text(std::string& out, std::string_view t) {
  out.append(t);
  out.push_back('\0');
}

void add_number(std::string& out, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(char((bits >> (8 * i)) & 0xFFu));
}

// The kit model's ground extent: its width across x and depth along z.
glm::vec2 ground_extent(const Mesh& m) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const MeshSurface& s : m.surfaces)
    for (const MeshVertex& v : s.vertices) {
      low = glm::min(low, glm::vec2(v.position.x, v.position.z));
      high = glm::max(high, glm::vec2(v.position.x, v.position.z));
    }
  return high.x > low.x && high.y > low.y ? high - low : glm::vec2(1.0f);
}

// Where the building stands, which way it faces and how large: its middle set back from the door
// by half its length and a step, the kit model grown to fill the plot's footprint.
glm::mat4 house_place(const PlotRecord& p, const Mesh& model) {
  const TownFootprint f(p);
  const Cell out = TownLayout::OUTWARD(p.side);
  const double inward = 0.64 + f.total_depth() / 2.0;
  const glm::vec3 at{float(p.door.x - out.x * inward), 0.0f, float(p.door.y - out.y * inward)};
  const glm::vec2 size = ground_extent(model);
  const float grow = std::min(float(f.hall.size.x) / size.x, float(f.total_depth()) / size.y);
  return glm::rotate(glm::translate(glm::mat4(1.0f), at), float(TownLayout::DOOR_ROT(p.side)),
                     glm::vec3(0.0f, 1.0f, 0.0f)) *
         glm::scale(glm::mat4(1.0f), glm::vec3(grow));
}

}  // namespace

// Stand-in for the town's own house models: the kit model of each building plot's kind, facing
// its door and filling its footprint.
Mesh bake_house(std::string_view id, const TownLayout& town) {
  if (id != "atlas_city") return {};
  VillageMesh all;
  all.start();
  for (const PlotRecord& p : town.plots) {
    if (p.kind.empty()) continue;
    const HouseModel model = house_model(p);
    const Mesh house = VillageMesh::make(model.kind, model.level);
    const glm::mat4 place = house_place(p, house);
    for (const MeshSurface& s : house.surfaces) all.append(s, place);
  }
  return all.commit();
}

// Everything `bake_house` reads: the plots, and whether the building table makes each kit model
// a house (the kit draws a kind it does not list as scenery).
std::uint32_t house_plan_hash(const TownLayout& town) {
  std::string plan;
  for (const PlotRecord& p : town.plots) {
    add_text(plan, p.id);
    add_text(plan, p.kind);
    add_text(plan, p.side);
    for (double v : {double(p.door.x), double(p.door.y), double(p.area.position.x),
                     double(p.area.position.y), double(p.area.size.x), double(p.area.size.y)})
      add_number(plan, v);
    if (p.kind.empty()) continue;
    add_number(plan, TownFootprint(p).total_depth());
    add_number(plan, TownFootprint(p).hall.size.x);
    const HouseModel model = house_model(p);
    add_text(plan, model.kind);
    add_number(plan, model.level);
    add_text(plan, Catalog::BUILD().count(model.kind) > 0 ? "house" : "scenery");
  }
  return engine::stable_hash(std::string_view(plan));
}

}  // namespace vellmar::view
