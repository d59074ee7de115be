// The floor build: the floor laid, its terrain, landmarks, camps, cart, railing, scatter and
// batches, in the order that keeps the barriers' passage test and the generator's draws fixed.
#include "game/vellmar/models/view/range/range_landscape_build.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

#include "engine/core/steady_math.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/scenery/landscape_props.hpp"
#include "game/vellmar/player/field_nodes.hpp"

namespace vellmar::view {

// Kinds that place() keeps out of the cutaway and scatter() hands to batch() for merging. Matching
// is by bare kind, without the variant number. A kind added here therefore loses its own node
// wherever two or more equal ones are scattered in one region.
const std::array<std::string_view, 16> RangeLandscapeBuild::LOW_PROPS = {
    "outcrop",       "rubble",       "bush",         "weed",        "trail_jar",   "trail_crate",
    "trail_f",       "trail_l",      "trail_w",      "scorched_sill", "seized_beams", "ore_heap",
    "weapon_rack",   "supply_cart",  "rickshaw_cart", "mine_boulder"};
const std::array<std::string_view, 6> RangeLandscapeBuild::RAILING_COLORS = {
    "#73865a", "#977353", "#777967", "#887356", "#816446", "#80817a"};

namespace {

using land_math::rounded;

// A rest camp on this floor number or beyond gets no exit gate in camp_furniture().
constexpr double FLOOR_COUNT = 120;

MapPoint add(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }
MapPoint scaled(MapPoint a, double s) { return {a.x * s, a.y * s}; }

engine::Color engine_color(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

// "#rrggbb" or "#rrggbbaa".
engine::Color hex_color(std::string_view hex) {
  // The leading # is optional. A missing pair of digits reads as 1.0, and alpha is read only when
  // all eight digits are present: "#90746a80" gives alpha 128 / 255, about 0.5, while "#ffae62" is
  // opaque. Characters that are not hex digits make std::stoi throw.
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  const auto byte = [&](std::size_t at) {
    return at + 2 <= hex.size() ? std::stoi(std::string(hex.substr(at, 2)), nullptr, 16) / 255.0f
                                : 1.0f;
  };
  return {byte(0), byte(2), byte(4), hex.size() >= 8 ? byte(6) : 1.0f};
}

// The basis is indexed column first, matching the matrix layout, where column c starts at element
// c * 4 and the translation sits in elements 12 to 14. fit() takes a node's transform apart in the
// same order, so the two must change together.
engine::Mat4 basis_matrix(const std::array<std::array<double, 3>, 3>& basis, engine::Vec3 at) {
  engine::Mat4 m;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) m.m[c * 4 + r] = static_cast<float>(basis[std::size_t(c)][std::size_t(r)]);
  }
  m.m[12] = at.x, m.m[13] = at.y, m.m[14] = at.z;
  return m;
}

// One row of the hearth's table.
struct FireLayer {
  // common() reads every field except width and height. The flame loop sizes its quads from those
  // two, while smoke and embers pass their size to puffs() separately.
  int count;
  float life;
  float width, height;
  float speed_min, speed_max;
  const char* hot;
  const char* cool;
};

}  // namespace

// The land, world, materials and stage are held or captured by reference, the materials also
// inside the cutaway's adopt callback, so all four must outlive this object. The three recognised
// materials are paired with the shader names the cutaway knows them by.
RangeLandscapeBuild::RangeLandscapeBuild(RangeLandscape& land, engine::World& world,
                                         ModelMaterials& materials, TerrainStage& stage)
    : land_(land), world_(world), materials_(materials), stage_(stage) {
  unit_box_ = engine::Mesh::make(engine::box_mesh({1.0f, 1.0f, 1.0f}));
  // The floors see through their rock and walls as well as their trees.
  cutaway.include_architecture = true;
  cutaway.recognise(materials.material(foliage_material()), "seasonal_foliage");
  cutaway.recognise(materials.material(evergreen_foliage_material()), "evergreen_foliage");
  cutaway.recognise(materials.material(architecture_material()), "architecture");
  cutaway.adopt = [&materials](const std::shared_ptr<engine::Material>& m, const std::string& s) {
    materials.adopt(m, s);
  };
}

bool RangeLandscapeBuild::low_prop(std::string_view kind) {
  return std::find(LOW_PROPS.begin(), LOW_PROPS.end(), kind) != LOW_PROPS.end();
}

// Tries the spot to the west of the entrance first, then its mirror to the east, and takes the
// first with at least ROOM of floor distance. From an entry at (10, 5) these are (7.8, 3.9) and
// (12.2, 3.9). If both are too tight the cart goes straight to (10, 2.8) without a distance test.
MapPoint RangeLandscapeBuild::station_cart(const MapGen::FloorMapRecord& map, MapPoint entry) {
  constexpr double ROOM = 1.3;
  const MapPoint west = add(entry, {-2.2, -1.1}), east = add(entry, {2.2, -1.1});
  if (MapGen::sample_dist(map, west) >= ROOM) return west;
  if (MapGen::sample_dist(map, east) >= ROOM) return east;
  return add(entry, {0.0, -2.2});
}

// Materials are cached under the text as written, so two spellings of one colour make two
// materials. The new one is filled in before it enters the map, which holds it as const.
const std::shared_ptr<const engine::Material>& RangeLandscapeBuild::solid(std::string_view hex) {
  auto& m = solids_[std::string(hex)];
  if (!m) {
    auto made = std::make_shared<engine::Material>();
    made->albedo_source = engine::AlbedoSource::COLOR;
    made->albedo = hex_color(hex);
    m = made;
  }
  return m;
}

engine::NodeId RangeLandscapeBuild::prop(engine::NodeId parent, std::string_view kind, MapPoint p,
                                         double factor, int variant) {
  return place(parent, kind, p, factor, variant);
}

// The one way scenery enters the floor. Meshes are cached by kind and variant, "bush" with 2
// becoming "bush2", and surround() does not clear that cache, so later floors reuse them. A map
// point's y becomes the world's z, and the height comes from the land's elevation, which means the
// floor must be laid before anything is placed.
engine::NodeId RangeLandscapeBuild::place(engine::NodeId parent, std::string_view kind, MapPoint p,
                                          double factor, int variant, double turn) {
  const std::string key = std::string(kind) + std::to_string(variant);
  std::shared_ptr<engine::Mesh>& mesh = scenery[key];
  if (!mesh) {
    mesh = materials_.mesh(VillageMesh::make(kind, 1, variant));
    ++meshes_made;
  }
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = key;
  n.parent = parent;
  n.mesh = mesh;
  const float s = static_cast<float>(factor);
  n.transform = engine::compose(
      {float(p.x), float(land_.elevation(p)), float(p.y)},
      turn != 0.0 ? engine::rotation(float(turn), {0, 1, 0}) : engine::Mat4{}, {s, s, s});
  const engine::NodeId id = world_.add(std::move(n));
  // Low props are never bound here, which lets batch() remove their nodes later without leaving
  // the cutaway holding a removed id. The uniform scale goes along with the mesh.
  if (mesh && !kind.starts_with("lode_") && !low_prop(kind)) cutaway.bind(world_, id, mesh, s);
  // batch() groups nodes by this key, so nodes with the same key must share the same mesh.
  kinds_[id] = key;
  placed.push_back({std::string(kind), variant, id, p});
  return id;
}

// Replaces the node's scale and rotation with what fit_cell() returns for its mesh bounds and
// position, and keeps the translation. Does nothing for a missing node or one without a mesh. It
// has to run before batch(), which copies the final transforms.
void RangeLandscapeBuild::fit(engine::NodeId id) {
  engine::Node3D* n = world_.node(id);
  if (!n || !n->mesh) return;
  FieldNodes::CellModel model;
  const engine::Vec3 at = engine::translation_of(n->transform);
  model.position = {at.x, at.z};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) model.basis[std::size_t(c)][std::size_t(r)] = n->transform.m[c * 4 + r];
  }
  const engine::Aabb& box = n->mesh->bounds();
  model.box_min = {box.min.x, box.min.y, box.min.z};
  model.box_max = {box.max.x, box.max.y, box.max.z};
  world_.set_transform(id, basis_matrix(FieldNodes::fit_cell(model), at));
}

// Rebuilds every piece of per-floor state, and the order of steps matters: lay() supplies the map,
// sites and elevations that later steps read, and scatter() draws from the generator in a fixed
// sequence. The same arguments and generator state lead to the same layout only while that order
// holds.
void RangeLandscapeBuild::surround(engine::NodeId parent, int biome, engine::Rng& generator,
                                   int season, bool camp, int depth, int layout_depth) {
  // 1-2. The floor's map, sites, ponds, entrance and gate; the cart's spot.
  if (hearth_light >= 0 && hearth_light < int(world_.point_lights.size())) {
    // hearth_light is an index into the world's light list, so the old light must go before
    // hearth() appends a new one. Erasing moves later lights down by one, which invalidates other
    // indices held past this point.
    world_.point_lights.erase(world_.point_lights.begin() + hearth_light);
  }
  hearth_light = -1;
  camp_hearth = 0;
  railing_posts = railing_rails = 0;
  batches.clear();
  placed.clear();
  kinds_.clear();
  land_.lay(depth, layout_depth);
  if (camp) {
    land_.elevator_cart = RangeLandscape::CART;
  } else {
    // Reads the map and the entrance that lay() has just set, so it cannot move above that call.
    land_.elevator_cart = station_cart(*land_.map_data, land_.entry_point);
  }
  // 3. Terrain.
  terrain = set_up_floor_terrain(land_, season, stage_);
  // 4. Landmarks; an ordinary floor's covers wait for the passage test.
  std::vector<std::size_t> covers;
  // Covers are remembered by index, so land_.sites must keep its order and length until
  // raise_covers() has run.
  for (std::size_t i = 0; i < land_.sites.size(); ++i) {
    const FloorSiteRecord site = land_.sites[i];
    if (!camp && FloorSites::is_cover(site.kind)) {
      covers.push_back(i);
      continue;
    }
    install_site(parent, site);
    if (FloorSites::is_ruin(site.kind)) {
      place(parent, "scorched_sill", add(site.p, {-0.5, 0.725}), 0.5, 0);
    }
  }
  // 5. The cargo boat in a coast floor's sea.
  if (!camp && Encounters::coast(depth)) {
    // The remainder spreads boats over z from -4 to 4: depth 13 gives 4 - 4 = 0, depth 17 gives 8
    // - 4 = 4. The shore is sampled at that same z, so the boat lies 2.8 beyond the local
    // coastline.
    const double z = (depth % 9) - 4;
    const engine::NodeId boat =
        place(parent, "cargo_boat", {land_.shore_x(z) + 2.8, z}, 1.75, 0, 1.25);
    engine::Node3D* n = world_.node(boat);
    // Overrides the terrain elevation that place() used, so the boat sits at a fixed height
    // whatever the ground beneath it.
    n->transform.m[13] = -0.16f;
  }
  // 6. A raider camp with its fire and seized timber.
  const int tier = camp ? 0 : Encounters::camp(depth);
  // Tier 0 means no raiders. The hearth is parented to the tent, so the fire inherits the tent's
  // 0.49 scale and its position.
  if (tier > 0) {
    const MapPoint c = land_.camp_point;
    const engine::NodeId tent = place(parent, "raider_camp", c, 0.49, tier);
    hearth(tent, tier, depth);
    place(parent, "seized_beams", add(c, {0.72, 0.52}), 0.62, 0);
    land_.barrier(add(c, {-0.29, 0.0}), add(c, {0.29, 0.0}), tier > 1 ? 0.38 : 0.22);
  }
  // 7. Walkable cells and the railing round them.
  land_.rebuild_trail_cells();
  // Needs the cells rebuilt just before, because it reads both the cell list and is_trail(). With
  // old cells the fence would follow the previous outline.
  railing(parent, biome);
  // 8-9. Scatter, low props merged by region and mesh.
  std::vector<engine::NodeId> low;
  scatter(parent, biome, generator, camp, low);
  batch(parent, low);
  // 10. The rest camp's furniture, or the cart of a station floor.
  if (camp) {
    camp_furniture(parent);
  } else if (depth % 5 == 0) {
    // Every fifth depth, such as 5 or 10, shows the cart at the spot chosen in the first step,
    // with its own barrier. That barrier is in place before the covers are tested.
    const MapPoint cart = land_.elevator_cart;
    place(parent, "rickshaw_cart", cart, 0.65, 0);
    land_.barrier(add(cart, {-0.12, 0.0}), add(cart, {0.12, 0.0}), 0.28);
  }
  // 11. The covers that leave a way from the entrance to the gate, on the axis that does.
  raise_covers(parent, covers);
}

// Covers are tried one at a time in site order, each after the accepted ones before it have been
// installed. The site is passed by reference, so install_site() sees it as the fitting call left
// it.
void RangeLandscapeBuild::raise_covers(engine::NodeId parent, const std::vector<std::size_t>& covers) {
  std::vector<bool> dropped(land_.sites.size(), false);
  for (const std::size_t i : covers) {
    if (i >= land_.sites.size()) continue;
    FloorSiteRecord& site = land_.sites[i];
    if (land_._fit_trail_barrier(site)) {
      install_site(parent, site);
    } else {
      // Only marked here, because erasing at once would shift the remaining indices: with covers 1
      // and 3, removing 1 would make index 3 point at the old site 4. The sites are compacted
      // after the loop with their order kept.
      dropped[i] = true;
    }
  }
  std::vector<FloorSiteRecord> kept;
  for (std::size_t i = 0; i < land_.sites.size(); ++i) {
    if (!dropped[i]) kept.push_back(land_.sites[i]);
  }
  land_.sites = std::move(kept);
}

// Turns a site into props and barriers by its kind letter. An unknown letter does nothing, so a
// new kind needs its own case here.
void RangeLandscapeBuild::install_site(engine::NodeId parent, const FloorSiteRecord& site) {
  const MapPoint axis = site.vertical ? MapPoint{0.0, 1.0} : MapPoint{1.0, 0.0};
  const int biome = site.biome;
  const MapPoint p = site.p;
  switch (site.kind) {
    case 'h':
    case 'r': {
      const bool ridge = site.kind == 'r';
      land_.barrier(add(p, scaled(axis, -1.65)), add(p, scaled(axis, 1.65)), ridge ? 0.95 : 1.24,
                    ridge ? "stone_hit" : "soil_hit");
      const std::string_view flora = RangeLandscape::FLORA[std::size_t(std::clamp(biome, 0, 5))];
      // Bamboo and trees are swapped for bushes on this kind of site, while any other flora of the
      // biome is used as it is.
      const std::string_view kind =
          ridge ? "outcrop" : (flora == "bamboo" || flora == "tree" ? "bush" : flora);
      for (int j = 0; j < (ridge ? 5 : 3); ++j) {
        // For a ridge the five offsets along the axis are -1.3, -0.54, 0.22, 0.98 and 1.74. Each
        // is then rounded to a cell and placed by cell_point().
        const MapPoint q = add(p, scaled(axis, 0.76 * j - 1.3));
        const MapPoint at =
            FieldNodes::cell_point({rounded(q.x), rounded(q.y)}, land_.floor_number, 0.14);
        fit(place(parent, kind, at, ridge ? 1.35 : 0.95, j % 4));
      }
      break;
    }
    case 'f':
    case 'l':
    case 'w': {
      const std::string kind = std::string("trail_") + site.kind;
      const engine::NodeId id =
          place(parent, kind, p, 1.0, biome, site.vertical ? std::numbers::pi / 2.0 : 0.0);
      engine::Node3D* n = world_.node(id);
      const float tall = site.kind == 'l' ? 0.8f : 0.48f;
      // Squashes only the height: elements 4 to 6 are the model's y column, which a turn about the
      // vertical leaves unchanged. An 'l' keeps 80 percent of its height, the other two 48.
      for (int r = 0; r < 3; ++r) n->transform.m[4 + r] *= tall;  // the model's own y axis
      land_._trail_barrier(site);
      break;
    }
    case 's':
    case 'H': {
      const bool large = site.kind == 'H';
      // Packs biome and floor into one variant number, so biome 2 on floor 4 gives 2 + 6 * 1 = 8.
      // The floor part repeats every three floors.
      place(parent, std::string("trail_") + site.kind, p, RangeLandscape::SHELTER_SCALE,
            biome + 6 * (land_.floor_number % 3));
      const MapPoint half = scaled(FloorSites::shelter_size(biome, large), 0.25);
      // The annex barrier stands at negative x for even biomes and at positive x for odd ones.
      const double side = biome % 2 == 0 ? -1.0 : 1.0;
      const MapPoint annex = add(p, {side * (half.x + 0.285), -0.44 * half.y});
      land_.barrier(add(annex, {0.0, -0.23}), add(annex, {0.0, 0.23}), 0.295);
      if (!large) {
        land_.barrier(add(p, {-0.25, 0.0}), add(p, {0.25, 0.0}), half.y);
        break;
      }
      constexpr double WALL = 0.075;
      // The door is scaled like the model, so the gap in the barriers follows the drawn opening.
      // The back and both sides are closed, and the front at +half.y is two pieces running from
      // the corners to -door and +door, leaving a way in 2 * door wide. The smaller shelter is one
      // solid barrier instead.
      const double door = VillageMesh::RUIN_DOOR_HALF_WIDTH * RangeLandscape::SHELTER_SCALE;
      land_.barrier(add(p, {-half.x, -half.y}), add(p, {half.x, -half.y}), WALL);
      for (const double s : {-1.0, 1.0}) {
        land_.barrier(add(p, {s * half.x, -half.y}), add(p, {s * half.x, half.y}), WALL);
        land_.barrier(add(p, {s * half.x, half.y}), add(p, {s * door, half.y}), WALL);
      }
      break;
    }
    default:
      break;
  }
}

// Fences each side of a trail cell whose neighbour is not trail. Every such side adds two rails,
// and posts stand at its ends. All pieces end up in two instanced nodes, whatever the floor's
// size.
void RangeLandscapeBuild::railing(engine::NodeId parent, int biome) {
  const glm::vec4 wood = color_hex(RAILING_COLORS[std::size_t(std::clamp(biome, 0, 5))]);
  std::vector<engine::Mat4> posts, rails;
  std::set<std::pair<int, int>> corners;  // end points in half cells
  const auto ground = [&](MapPoint q) { return float(land_.elevation(q)); };
  const MapPoint dirs[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const Cell cell : land_.trail_cells()) {
    for (const MapPoint dir : dirs) {
      if (land_.is_trail({cell.x + int(dir.x), cell.y + int(dir.y)})) continue;
      const MapPoint mid{cell.x + 0.5 * dir.x, cell.y + 0.5 * dir.y};
      const MapPoint tangent{dir.y * 0.5, -dir.x * 0.5};
      const MapPoint a{mid.x - tangent.x, mid.y - tangent.y}, b{mid.x + tangent.x, mid.y + tangent.y};
      for (const MapPoint end : {a, b}) {
        // Sides that meet share a corner, and the set keeps it to one post. Cell (2, 3) facing +x
        // ends at (2.5, 3.5) and (2.5, 2.5), keys (5, 7) and (5, 5); cell (2, 4) facing the same
        // way yields (5, 7) again and is skipped. Doubling makes the half-cell ends whole numbers,
        // so rounding cannot confuse neighbours.
        if (!corners.insert({rounded(end.x * 2.0), rounded(end.y * 2.0)}).second) continue;
        // A post 0.3 tall centred 0.13 above the ground reaches from 0.02 below it to 0.28 above.
        posts.push_back(engine::compose({float(end.x), ground(end) + 0.13f, float(end.y)},
                                        engine::Mat4{}, {0.049f, 0.3f, 0.049f}));
      }
      const engine::Vec3 a3{float(a.x), ground(a), float(a.y)}, b3{float(b.x), ground(b), float(b.y)};
      // The rail keeps its full length in this vector, slope included, while the two other axes
      // are cut to 0.031. Used as matrix columns they stretch and tilt the unit box so that it
      // spans both ends, centred on the side's midpoint at the mean ground height.
      const engine::Vec3 along = b3 - a3;
      const engine::Vec3 across = engine::normalize(engine::cross(along, {0, 1, 0})) * 0.031f;
      const engine::Vec3 up = engine::normalize(engine::cross(across, along)) * 0.031f;
      const float base = (a3.y + b3.y) * 0.5f;
      for (const float h : {0.1f, 0.225f}) {
        engine::Mat4 m;
        const engine::Vec3 axes[3] = {along, up, across};
        for (int c = 0; c < 3; ++c) {
          m.m[c * 4 + 0] = axes[c].x, m.m[c * 4 + 1] = axes[c].y, m.m[c * 4 + 2] = axes[c].z;
        }
        m.m[12] = float(mid.x), m.m[13] = base + h, m.m[14] = float(mid.y);
        rails.push_back(m);
      }
    }
  }
  const auto instanced = [&](const std::vector<engine::Mat4>& transforms, glm::vec4 colour,
                             const char* name) {
    auto mm = std::make_shared<engine::MultiMesh>(unit_box_, int(transforms.size()));
    for (std::size_t i = 0; i < transforms.size(); ++i) mm->set_transform(int(i), transforms[i]);
    auto paint = std::make_shared<engine::Material>();
    paint->albedo_source = engine::AlbedoSource::COLOR;
    paint->albedo = engine_color(colour);
    mm->material = paint;
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = name;
    n.parent = parent;
    n.multimesh = std::move(mm);
    return world_.add(std::move(n));
  };
  railing_posts = instanced(posts, darken(wood, 0.13f), "RailingPosts");
  railing_rails = instanced(rails, wood, "RailingRails");
}

void RangeLandscapeBuild::scatter(engine::NodeId parent, int biome, engine::Rng& generator,
                                  bool camp, std::vector<engine::NodeId>& low) {
  const int floor = land_.floor_number;
  const std::string_view flora = RangeLandscape::FLORA[std::size_t(std::clamp(biome, 0, 5))];
  // Marks the newest entry of placed, so it must be called straight after the place() it belongs
  // to, with no other placement in between.
  const auto keep = [&](engine::NodeId id, std::string_view kind) {
    placed.back().scattered = true;
    if (low_prop(kind)) low.push_back(id);
  };
  if (camp) {
    constexpr double TAU = 2.0 * std::numbers::pi;
    for (int i = 0; i < RING_PROPS; ++i) {
      const double a = TAU * i / RING_PROPS;
      const MapPoint dir{engine::steady_cos(a), engine::steady_sin(a)};
      // The ring's props start between 6.9 and 11.2 from the centre before being rounded to a
      // cell.
      const MapPoint p = scaled(dir, 6.4 + generator.range_real(0.5, 4.8));
      std::string_view kind;
      double scale = 0.0;
      // Divides the ring along a diagonal: the side toward positive x and y gets only bushes and
      // outcrops, the other side trees and the biome's flora at a larger scale.
      if (dir.x + dir.y >= 0.25) {
        kind = i % 2 == 0 ? "bush" : "outcrop";
        scale = generator.range_real(0.78, 1.15);
      } else {
        kind = i % 3 == 0 ? std::string_view("tree") : flora;
        scale = generator.range_real(1.25, 1.9);
      }
      const MapPoint at = FieldNodes::cell_point({rounded(p.x), rounded(p.y)}, floor, 0.15);
      const engine::NodeId id = place(parent, kind, at, scale, i % 4);
      fit(id);
      keep(id, kind);
    }
    return;
  }
  const MapGen::FloorMapRecord& map = *land_.map_data;
  const bool coast = Encounters::coast(floor);
  int n = 0;
  for (int y = -26; y <= 24; y += 2) {
    for (int x = -26; x <= 24; x += 2) {
      if (coast && x > land_.shore_x(y) - 1.5) continue;
      const double out = MapGen::sample_outside_dist(map, {double(x), double(y)});
      if (out < 1.35 || out > 6.2) continue;
      // Drops about a third of the candidates. The draw happens only for cells that passed the
      // tests above, so changing any of those tests changes how many numbers are drawn and shifts
      // every later prop on the floor.
      if (generator.range_real(0.0, 1.0) > 0.66) continue;
      const MapPoint j = FieldNodes::cell_point({x, y}, floor, 0.16);
      if (MapGen::sample_outside_dist(map, j) < 1.15 || land_.ground.relief.slope_at(j) > 0.36)
        continue;
      std::string_view kind;
      double scale = 0.0;
      // True close to the floor, and also where the point three cells toward negative x and y is
      // near it. There only bushes and outcrops grow, so trees and bamboo stay out of that strip.
      const bool corridor = out < 2.5 || MapGen::sample_outside_dist(map, add(j, {-3.0, -3.0})) < 2.0;
      if (corridor) {
        // n counts props placed, not cells visited, so the alternation of kinds and variants stays
        // even when cells are rejected.
        kind = biome == 1 || biome == 2 || biome == 5 ? "outcrop" : (n % 2 == 0 ? "bush" : "outcrop");
        scale = generator.range_real(0.78, 1.15);
      } else {
        switch (biome) {
          case 0: kind = n % 3 == 0 ? "tree" : "bamboo"; break;
          case 1: kind = n % 3 == 0 ? "tree" : "outcrop"; break;
          case 2: kind = n % 2 == 0 ? "outcrop" : "bush"; break;
          case 3: kind = n % 3 == 0 ? "tree" : "bush"; break;
          case 4: kind = n % 4 == 0 ? "outcrop" : "tree"; break;
          default: kind = n % 4 == 0 ? "rubble" : "outcrop"; break;
        }
        scale = kind == "bamboo" || kind == "tree" ? generator.range_real(1.15, 1.82)
                                                   : generator.range_real(0.92, 1.38);
      }
      const engine::NodeId id = place(parent, kind, j, scale, n % 4);
      fit(id);
      world_.node(id)->transform.m[13] -= 0.05f;
      keep(id, kind);
      ++n;
    }
  }
}

// Replaces equal low props of one region by a single instanced node. A lone prop stays as its own
// node, since merging it would save nothing.
void RangeLandscapeBuild::batch(engine::NodeId parent, const std::vector<engine::NodeId>& low) {
  // Region, then scenery key: a fixed order for the batches.
  std::map<std::tuple<int, int, std::string>, std::vector<engine::NodeId>> groups;
  for (const engine::NodeId id : low) {
    const engine::Vec3 at = engine::translation_of(world_.node(id)->transform);
    // floor() rather than a plain cast, because a cast rounds toward zero and would merge the
    // regions on either side of each axis into one of double width.
    const int rx = int(std::floor(at.x / REGION)), ry = int(std::floor(at.z / REGION));
    groups[{rx, ry, kinds_[id]}].push_back(id);
  }
  for (const auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    const engine::Node3D* first = world_.node(members.front());
    auto mm = std::make_shared<engine::MultiMesh>(first->mesh, int(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Transforms are copied unchanged, which is right because the batch node has the same parent
      // as the props and no transform of its own. The copy must precede the removal below.
      mm->set_transform(int(i), world_.node(members[i])->transform);
    }
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = "Scatter_" + std::get<2>(key);
    n.parent = parent;
    n.multimesh = std::move(mm);
    batches.push_back(world_.add(std::move(n)));
    for (const engine::NodeId id : members) {
      world_.remove(id);
      kinds_.erase(id);
      for (Placed& p : placed) {
        // The record of the prop's kind and place survives with node 0, meaning it no longer has a
        // node of its own. Readers of placed must check for 0 before looking a node up.
        if (p.node == id) p.node = 0;
      }
    }
  }
}

// The barriers are written by hand in floor coordinates and do not follow the models. Moving a
// piece means moving its barrier too: the supply cart at (2.6, 1.8) is covered by the one from
// (2.6, 1.66) to (2.6, 1.95).
void RangeLandscapeBuild::camp_furniture(engine::NodeId parent) {
  place(parent, "rickshaw_cart", RangeLandscape::CART, 0.65, 0);
  place(parent, "supply_cart", {2.6, 1.8}, 0.71, 0);
  place(parent, "weapon_rack", {2.8, -2.0}, 0.66, 0);
  place(parent, "ore_heap", {-1.8, -2.4}, 0.72, 0);
  if (land_.floor_number < FLOOR_COUNT) place(parent, "trail_gate", RangeLandscape::CAMP_EXIT, 0.72, 0);
  place(parent, "mining_outpost", {-3.8, -2.8}, 1.2, 0);
  land_.barrier({-4.08, -2.92}, {-3.51, -2.92}, 0.46);
  land_.barrier({-4.23, -2.45}, {-3.46, -2.45}, 0.18);
  land_.barrier({-1.9, 1.84}, {-1.9, 2.15}, 0.3);
  land_.barrier({2.6, 1.66}, {2.6, 1.95}, 0.32);
  land_.barrier({2.45, -2.0}, {3.15, -2.0}, 0.11);
  land_.barrier({-1.85, -2.4}, {-1.75, -2.4}, 0.3, "stone_hit");
}

void RangeLandscapeBuild::hearth(engine::NodeId camp, int tier, int depth) {
  const glm::vec3 site = camp_fire_site(tier);
  engine::Node3D holder;
  holder.name = "CampHearth";
  holder.parent = camp;
  holder.transform = engine::translation({site.x, site.y + 0.085f, site.z});
  camp_hearth = world_.add(std::move(holder));

  // Size over a particle's life: born at 55 percent, full at 27 percent of its life, then
  // shrinking to 7 percent at the end.
  const std::vector<std::pair<float, float>> swell = {{0.0f, 0.55f}, {0.27f, 1.0f}, {1.0f, 0.07f}};
  const auto ramp = [](engine::Color hot, engine::Color cool) {
    const engine::Color mid{hot.r + (cool.r - hot.r) * 0.52f, hot.g + (cool.g - hot.g) * 0.52f,
                            hot.b + (cool.b - hot.b) * 0.52f, hot.a + (cool.a - hot.a) * 0.52f};
    engine::Color gone = cool;
    gone.a = 0.0f;
    return std::vector<std::pair<float, engine::Color>>{{0.0f, hot}, {0.4f, mid}, {0.78f, cool}, {1.0f, gone}};
  };
  const auto common = [&](const FireLayer& row, std::uint32_t seed) {
    engine::ParticleEmitter e;
    e.continuous = true;
    e.count = row.count;
    e.lifetime = row.life;
    // Simulates one full lifetime in advance, so the fire is already burning when the floor first
    // appears.
    e.preprocess = row.life;
    e.lifetime_randomness = 0.3f;
    e.world_space = false;
    e.direction = {0, 1, 0};
    e.spread_degrees = 12.0f;
    e.gravity = {0.045f, 0.12f, 0.0f};
    e.shape = engine::ParticleEmitter::Shape::SPHERE;
    e.shape_radius = 0.035f;
    e.speed_min = row.speed_min, e.speed_max = row.speed_max;
    e.scale_min = 0.65f, e.scale_max = 1.18f;
    e.scale_curve = swell;
    e.color_ramp = ramp(hex_color(row.hot), hex_color(row.cool));
    e.seed = seed;
    return e;
  };
  constexpr double TAU = 2.0 * std::numbers::pi;
  const FireLayer flames[3] = {{8, 0.89f, 0.52f, 0.52f, 0.72f, 0.72f, "#ef5629", "#994233"},
                               {8, 0.72f, 0.43f, 0.48f, 0.66f, 0.66f, "#ff9e27", "#f57826"},
                               {8, 0.56f, 0.28f, 0.35f, 0.59f, 0.59f, "#fff3a4", "#ffd754"}};
  for (int layer = 0; layer < 3; ++layer) {
    const FireLayer& row = flames[layer];
    engine::ParticleEmitter e = common(row, 11u + std::uint32_t(layer));
    // Widens the row's single speed into a range: 0.72 becomes about 0.56 to 0.86.
    e.speed_min = 0.78f * row.speed_min, e.speed_max = 1.2f * row.speed_max;
    e.offset = {0.0f, 0.06f, 0.0f};
    e.shape_radius = 0.055f;
    e.mesh = engine::Mesh::make(engine::quad_mesh(row.width, row.height));
    MaterialDescription card;
    card.shader = "campfire";
    // Each layer needs a material of its own, because its phase differs and its blend settings are
    // changed just below. A shared one would carry those changes to its other users.
    card.shared = false;
    // Shifts the flicker by floor and layer, wrapped to one turn: depth 12, layer 1 gives 28.8 +
    // 2.1 = 30.9, which leaves about 5.77.
    card.values["phase"] = {float(std::fmod(2.4 * depth + 2.1 * layer, TAU))};
    const std::shared_ptr<engine::Material> paint = materials_.make(card);
    paint->blend = engine::BlendMode::ALPHA;
    paint->depth_write = false;
    paint->cull = engine::CullMode::NONE;
    paint->render_priority = layer;
    e.material = paint;
    world_.emit(e, camp_hearth, engine::Mat4{});
  }
  const auto puffs = [](float width, float height) {
    auto paint = std::make_shared<engine::Material>();
    paint->mode = engine::ShadingMode::UNSHADED;
    paint->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    paint->blend = engine::BlendMode::ALPHA;
    paint->depth_write = false;
    return std::make_pair(engine::Mesh::make(engine::ellipsoid_mesh(width * 0.5f, height, 7, 3)),
                          std::shared_ptr<const engine::Material>(paint));
  };
  {
    // The smoke fades from about half opacity to 0.14 and then to nothing, and starts 0.51 above
    // the holder, higher than the flames' origin at 0.06.
    engine::ParticleEmitter smoke =
        common({5, 1.05f, 0.17f, 0.15f, 0.3f, 0.45f, "#90746a80", "#aca29c24"}, 21u);
    smoke.offset = {0.0f, 0.51f, 0.0f};
    smoke.gravity = {0.085f, 0.1f, 0.02f};
    std::tie(smoke.mesh, smoke.material) = puffs(0.17f, 0.15f);
    world_.emit(smoke, camp_hearth, engine::Mat4{});
  }
  {
    engine::ParticleEmitter embers =
        common({4, 0.69f, 0.014f, 0.029f, 0.39f, 0.75f, "#ffdc7a", "#f0883e"}, 31u);
    embers.spread_degrees = 26.0f;
    std::tie(embers.mesh, embers.material) = puffs(0.014f, 0.029f);
    world_.emit(embers, camp_hearth, engine::Mat4{});
  }
  engine::PointLight light;
  // The light sits in the camp model's scaled frame, like the fire: its reach shrinks with it.
  const engine::Mat4 frame = world_.global_transform(camp_hearth);
  light.position = engine::transform_point(frame, {0.0f, 0.13f, 0.0f});
  light.color = hex_color("#ffae62");
  light.energy = 0.48f;
  // Measures the frame's scale by the length of its transformed x axis. With the tent at 0.49
  // under an unscaled parent the reach is 0.92 * 0.49, about 0.45. Position and reach are worked
  // out once, so moving the tent later does not move the light.
  light.range = 0.92f * engine::length(engine::transform_vector(frame, {1.0f, 0.0f, 0.0f}));
  // Taken before the push, so the size equals the new light's index, the one surround() erases on
  // the next build.
  hearth_light = int(world_.point_lights.size());
  world_.point_lights.push_back(light);
}

}  // namespace vellmar::view
