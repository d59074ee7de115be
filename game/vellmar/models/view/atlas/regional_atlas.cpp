// The regional atlas: the regions' placement, the stepped build, light and framing, the ground
// planes and masks, the hinterland and the batching of repeated scenery.
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar::view {

namespace {


// Joins three maps made at different scales into one world. Each map gets a region node, and
// scenery, ground and labels are given in that region's own coordinates, so place_regions() has to
// run before its node ids are handed to the other methods. The origins form a chain, the village
// being fitted to the town's exit and the coast to the village's entrance. Map points are flat:
// their y becomes the world's z, and the height is passed separately.
engine::Vec3 to3(engine::Vec2 p, float h = 0.0f) { return {p.x, h, p.y}; }

// One scale for all axes and no rotation, so directions on a region's map hold in the world too.
engine::Mat4 placed(engine::Vec3 origin, float scale) {
  return engine::compose(origin, engine::Mat4{}, {scale, scale, scale});
}

}  // namespace

RegionalAtlas::RegionalAtlas(ModelMaterials& materials, TextureMaker make_texture,
                             TextureLoader load_texture)
    : materials_(materials),
      make_texture_(std::move(make_texture)),
      load_texture_(std::move(load_texture)) {}

RegionalAtlas::~RegionalAtlas() = default;

engine::Vec3 RegionalAtlas::village_origin() {
  // The village's town-path end meets the town's east exit.
  const double x = Land::TOWN_PATH.position.x, y = Land::TOWN_PATH.position.y + 0.5;
  // Solves origin + scale * point = exit for the origin. With a scale of 0.5, a point at 10 and an
  // exit at 20 the origin is 15, and 15 + 0.5 * 10 is 20 again.
  return {float(TownLayout::RETURN.x - VILLAGE_SCALE * x), 0.0f,
          float(TownLayout::RETURN.y - VILLAGE_SCALE * y)};
}

engine::Vec3 RegionalAtlas::coast_origin() {
  // The coast road's exit meets the village's coast entrance.
  const engine::Vec3 v = village_origin();
  // The village's entrance is first carried into the world, then the coast's own exit is taken off
  // at the coast's scale. Moving or rescaling the village therefore moves the coast as well.
  return {float(v.x + VILLAGE_SCALE * Land::COAST_ENTRANCE.x - COAST_SCALE * Land::COAST_ROAD_EXIT.x),
          0.0f,
          float(v.z + VILLAGE_SCALE * Land::COAST_ENTRANCE.y - COAST_SCALE * Land::COAST_ROAD_EXIT.y)};
}

void RegionalAtlas::place_regions() {
  // An id of 0 means not placed yet, so a second call adds no second set of regions.
  if (city != 0) return;
  engine::Node3D n;
  n.name = "city";
  // The city is added before the node gets a transform, so the town's coordinates serve as world
  // coordinates. The same node is then changed and added again for the other two.
  city = world.add(n);
  n.name = "village";
  n.transform = placed(village_origin(), VILLAGE_SCALE);
  village = world.add(n);
  n.name = "coast";
  n.transform = placed(coast_origin(), COAST_SCALE);
  coast = world.add(n);
}

engine::Vec3 RegionalAtlas::world_point(engine::NodeId region, engine::Vec2 point,
                                        float height) const {
  return engine::transform_point(world.global_transform(region), to3(point, height));
}

// Records a label with two positions: the anchor in the world, with the region's scale applied,
// and the map point in the region's own coordinates, which is the given point unless another is
// passed.
void RegionalAtlas::pin(engine::NodeId region, const std::string& title, engine::Vec2 point,
                        bool major, float height, const std::string& kind,
                        std::optional<engine::Vec2> map_point) {
  AtlasPlaceRecord p;
  p.title = title;
  p.anchor = world_point(region, point, height);
  p.major = major;
  p.kind = kind;
  p.region = region_name(region);
  p.map_point = map_point.value_or(point);
  places.push_back(std::move(p));
}

float RegionalAtlas::fit_height(engine::Vec2 screen) const {
  // A screen without width (a page not laid out yet) shows the span's height.
  if (screen.x <= 0.0f) return projected_span.y;
  // Returns the height that shows the span in both directions. A span of 30 by 10 needs 30 * 600 /
  // 800 = 22.5 on an 800 by 600 screen; at 1600 by 400 the width needs only 7.5, so the span's own
  // 10 wins.
  return std::max(projected_span.y, projected_span.x * screen.y / screen.x);
}

engine::NodeId RegionalAtlas::put(engine::NodeId parent, std::shared_ptr<engine::Mesh> mesh,
                                  engine::Vec2 point, float yaw, float height) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.parent = parent;
  n.mesh = std::move(mesh);
  // The node's own scale is 1, so its size in the world comes from the parent region.
  n.transform =
      engine::compose(to3(point, height), engine::rotation(yaw, {0.0f, 1.0f, 0.0f}), {1, 1, 1});
  return world.add(std::move(n));
}

std::shared_ptr<engine::Mesh> RegionalAtlas::kit_mesh(const std::string& kind, int level,
                                                      int variant) {
  // The slot is a reference into the cache, so filling it stores the mesh. Later calls with the
  // same three values return the same shared mesh, and a change made to it shows wherever it is
  // used.
  auto& slot = meshes_[{kind, level, variant}];
  if (!slot) slot = materials_.mesh(VillageMesh::make(kind, level, variant));
  return slot;
}

std::vector<std::uint8_t> RegionalAtlas::ground_mask(Cell origin, Cell extent,
                                                     const Sampler& sampler) {
  // A negative extent counts as 0 here and skips the loops below, so the mask comes out empty.
  std::vector<std::uint8_t> rgba(std::size_t(std::max(0, extent.x) * std::max(0, extent.y)) * 4, 0);
  for (int z = 0; z < extent.y; ++z) {
    for (int x = 0; x < extent.x; ++x) {
      const int kind = sampler({origin.x + x, origin.y + z});
      // Cells lie row by row, four bytes each: in a mask 3 wide, the cell x = 1, z = 1 starts at
      // (1 * 3 + 1) * 4 = 16.
      std::uint8_t* p = &rgba[std::size_t(z * extent.x + x) * 4];
      // Water, bare ground and paving each have a colour channel of their own; any other kind
      // leaves all three at 0.
      p[0] = kind == Land::WATER ? 255 : 0;
      p[1] = kind == Land::DRY || kind == Land::EARTH ? 255 : 0;
      p[2] = kind == Land::STONE ? 255 : 0;
      p[3] = 255;
    }
  }
  return rgba;
}

engine::NodeId RegionalAtlas::ground(engine::NodeId region, Cell origin, Cell extent,
                                     const Sampler& sampler, float height) {
  const auto mask = ground_mask(origin, extent, sampler);
  // The callback may be empty; the plane is then still built, with texture id 0.
  const engine::TextureId tex = make_texture_ ? make_texture_(extent.x, extent.y, mask) : 0;
  return ground_plane(region, origin, extent, tex, height);
}

engine::NodeId RegionalAtlas::ground_plane(engine::NodeId region, Cell origin, Cell extent,
                                           engine::TextureId mask, float height) {
  // One quad: each mask pixel covers the cell centred on its whole coordinates.
  const float x0 = float(origin.x) - 0.5f, z0 = float(origin.y) - 0.5f;
  // With an origin of 0 and an extent of 10 the plane runs from -0.5 to 9.5.
  const float x1 = x0 + float(extent.x), z1 = z0 + float(extent.y);
  engine::MeshData quad;
  quad.positions = {{x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1}};
  quad.normals.assign(4, {0.0f, 1.0f, 0.0f});
  quad.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both triangles wind counter-clockwise seen from above, which agrees with the upward normals.
  quad.indices = {0, 2, 1, 0, 3, 2};
  MaterialDescription d;
  d.shader = "atlas_terrain";
  d.shared = false;
  // The material is copied before the mask is set, so each plane keeps its own mask and the source
  // material stays unchanged.
  auto paint = std::make_shared<engine::Material>(*materials_.material(d));
  paint->textures["land_use"] = mask;
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.parent = region;
  n.mesh = engine::Mesh::make(quad);
  n.material_override = paint;
  n.layers = engine::LAYER_GROUND;
  n.shadow = engine::ShadowCasting::OFF;
  return world.add(std::move(n));
}

// Works from constants and coast_origin() alone, so it doesn't need the regions to be placed
// first.
double RegionalAtlas::shore() {
  // The coast's origin z plus the board's shore line (its rows + 1.2) at the coast's scale.
  return double(coast_origin().z) + (COAST_ROWS + 1.2) * double(COAST_SCALE);
}

}  // namespace vellmar::view
