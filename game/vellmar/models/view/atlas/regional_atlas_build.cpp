// The regional atlas's stepped build, its light and framing, the hinterland with its trees, and
// the batching of repeated scenery.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar::view {

namespace {

// Assembles the atlas's world in seven steps, back to back or one a frame, and ends by setting the
// light and framing the regions. `build` stores the sources and places the regions first, so the
// later steps can work in region coordinates. Four steps add nodes and the last three merge
// repeated meshes under each region, so they have to come after. The painted hinterland mask and
// the trees both follow `hinterland_sampler`, which keeps trees off water and earth. `build` must
// come before `advance`, because the steps read the town it chose.
constexpr float PI = std::numbers::pi_v<float>;
// Must match the cases of `run_step`, whose `default` takes the last step, 6.
constexpr int STEPS = 7;

// Half open: with rx = -2 and w = 92, x = -2 is inside and x = 90 is outside.
bool in_rect(double x, double y, double rx, double ry, double w, double h) {
  return x >= rx && y >= ry && x < rx + w && y < ry + h;
}

Cell rounded(double x, double y) { return {land_math::rounded(x), land_math::rounded(y)}; }

}  // namespace

// The ids are 0 until they are set, so without the test for 0 an unset `city` would give node 0
// the name "city".
std::string RegionalAtlas::region_name(engine::NodeId region) const {
  if (region != 0 && region == city) return "city";
  if (region != 0 && region == village) return "village";
  if (region != 0 && region == coast) return "coast";
  return "";
}

engine::NodeId RegionalAtlas::region_named(const std::string& name) const {
  if (name == "city") return city;
  if (name == "village") return village;
  if (name == "coast") return coast;
  return 0;
}

// The struct is copied, but `village` and `town` stay plain pointers, so in a stepped build both
// objects must live until the last `advance`.
void RegionalAtlas::build(const Sources& sources, std::function<bool()> still_open) {
  sources_ = sources;
  place_regions();
  if (sources_.town) {
    town_ = sources_.town;
  } else {
    own_town_ = std::make_unique<TownLayout>();
    town_ = own_town_.get();
  }
  // A level of 0 becomes 1 and a level of 5 becomes 3, so `add_coast` passes on a level from 1 to
  // 3.
  sources_.fort_level = std::clamp(sources_.fort_level, 1, 3);
  still_open_ = std::move(still_open);
  next_step_ = 0;
  finished_ = false;
  if (still_open_) return;  // a step a frame, from the first `advance`
  for (int s = 0; s < STEPS; ++s) run_step(s);
  light_and_frame();
  finished_ = true;
}

// Asks before it works: if `still_open_` answers true twice and then false, the hinterland and the
// town are built and the third call ends the build. A full build takes seven calls, the seventh
// also lighting and framing. After a stop `finished()` is true as well, though nothing was framed.
bool RegionalAtlas::advance() {
  if (finished_) return true;
  if (still_open_ && !still_open_()) {
    finished_ = true;  // the page no longer wants it: left unfinished
    return true;
  }
  run_step(next_step_++);
  if (next_step_ == STEPS) {
    light_and_frame();
    finished_ = true;
  }
  return finished_;
}

void RegionalAtlas::run_step(int step) {
  switch (step) {
    case 0: add_hinterland(); break;
    case 1: add_city(); break;
    case 2: add_village(); break;
    case 3: add_coast(); break;
    case 4: batch_scenery(city); break;
    case 5: batch_scenery(village); break;
    default: batch_scenery(coast); break;
  }
}

void RegionalAtlas::light_and_frame() {
  engine::Environment& env = world.environment;
  env.background = engine::Color::rgb8(0xD9DDBF);
  env.transparent_background = false;
  env.ambient = engine::Color::rgb8(0xFFF5DF);
  env.ambient_energy = 0.85f;
  // The sun pitched 55 degrees down, then turned 25 degrees clockwise about the vertical.
  const float pitch = -55.0f * PI / 180.0f, yaw = -25.0f * PI / 180.0f;
  const engine::Vec3 pitched{0.0f, std::sin(pitch), -std::cos(pitch)};
  engine::DirectionalLight sun;
  // The unit vector along -z is pitched to (0, -0.819, -0.574) and then turned to about (0.242,
  // -0.819, -0.520).
  sun.direction = {std::sin(yaw) * pitched.z, pitched.y, std::cos(yaw) * pitched.z};
  sun.energy = 0.85f;
  world.lights = {sun};
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  // In an orthographic view the distance, about 191, changes no sizes; it has to keep the land in
  // front of the camera and within the far plane. Position, target and up must be set before the
  // two axes are read below.
  camera.position = engine::Vec3{-0.75f, 1.2f, 1.0f} * 110.0f;
  camera.target = {0.0f, 0.0f, 0.0f};
  camera.up = {0.0f, 1.0f, 0.0f};
  camera.far_plane = 600.0f;
  // Frame the nine points of the three regions on the camera's right and up axes.
  const engine::Vec3 right = engine::camera_right(camera), up = engine::camera_up(camera);
  const engine::Vec2 mouth{float(TownLayout::MINE_MOUTH.x), float(TownLayout::MINE_MOUTH.y)};
  const std::pair<engine::NodeId, engine::Vec2> points[] = {
      {city, {0, 0}},      {city, {80, 0}},      {city, {0, 64}}, {city, {80, 64}},
      {city, mouth},       {village, {32, 0}},   {village, {32, 48}},
      {coast, {-9, 11}},   {coast, {16, 11}}};
  // The limits start reversed, so the first point sets all four.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& [region, p] : points) {
    const engine::Vec3 w = world_point(region, p);
    const float a = engine::dot(w, right), b = engine::dot(w, up);
    x0 = std::min(x0, a), x1 = std::max(x1, a), y0 = std::min(y0, b), y1 = std::max(y1, b);
  }
  // The margin comes to 4 on the left and right and 3 above and below, since `center` is the
  // middle of the unpadded box.
  projected_span = {x1 - x0 + 8.0f, y1 - y0 + 6.0f};
  // Depth along the view is left out, as it would not move an orthographic picture. The camera
  // stays aimed at the origin here.
  center = right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f);
  camera.ortho_height = projected_span.y;
}

// The order of the tests matters: sea, then beach, then land. With the shore at 147.7875 and x =
// 0, row 148 is water, 147 and 146 are earth, and 145 falls through. The water line swings by at
// most 0.9, less than the beach's 2.0, so the beach never closes.
int RegionalAtlas::hinterland_sampler(const TownLayout& town, Cell p) {
  const double s = shore();
  if (p.y >= s + 0.9 * engine::steady_sin(0.44 * p.x)) return Land::WATER;
  if (p.y > s - 2.0) return Land::EARTH;
  if (p.x > 80) {
    const engine::Vec3 o = village_origin();
    // Undoes the village's place and scale so its base ground carries on outside it: atlas cell
    // (101, 40) gives (6.37, 4.54), which is village cell (6, 5).
    return Land::base_ground(rounded((p.x - o.x) / VILLAGE_SCALE, (p.y - o.z) / VILLAGE_SCALE));
  }
  (void)town;
  return TownLayout::outside_ground(p);
}

// One seeded generator serves the whole grid, and a skipped point draws fewer numbers than a
// planted one. Changing a skip rule or the order of draws therefore moves the trees that follow.
std::vector<RegionalAtlas::Tree> RegionalAtlas::hinterland_trees(const TownLayout& town) {
  std::vector<Tree> out;
  engine::Rng rng(4143);
  const engine::Vec3 v = village_origin(), c = coast_origin();
  const CellRect camp = TownLayout::MINE_CLEARING;
  const CellRect clearing{{camp.position.x - 1, camp.position.y - 1},
                          {camp.size.x + 2, camp.size.y + 2}};
  const int z_end = int(std::ceil(shore()));
  for (int z = -80; z < z_end; z += 3) {
    for (int x = -70; x < 220; x += 3) {
      // A shift of up to 0.8 on a step of 3 keeps neighbouring grid points at least 1.4 apart
      // along that axis.
      const double px = x + rng.range_real(-0.8, 0.8);
      const double py = z + rng.range_real(-0.8, 0.8);
      if (in_rect(px, py, -2, -2, 92, 68)) continue;  // the town
      if (in_rect((px - v.x) / VILLAGE_SCALE, (py - v.z) / VILLAGE_SCALE, -5, -1, 38, 50)) continue;
      if (in_rect((px - c.x) / COAST_SCALE, (py - c.z) / COAST_SCALE, -22, -42, 52, 60)) continue;
      const Cell cell = rounded(px, py);
      if (clearing.contains(cell)) continue;
      if (hinterland_sampler(town, cell) != Land::GRASS) continue;
      // Three waves, together between -2.7 and 2.7, make the trees clump into woods with open
      // grass between.
      const double density = engine::steady_cos(0.42 * px) + engine::steady_sin(0.36 * py) +
                             0.7 * engine::steady_cos(0.22 * px - 0.27 * py);
      if (density < 0.55) continue;
      if (rng.fraction() > 0.48) continue;
      Tree t;
      t.group = int(rng.range_int(0, 2));
      t.turn = float(rng.fraction() * 2.0 * std::numbers::pi);
      t.scale = float(rng.range_real(1.1, 2.1));
      t.at = {float(px), float(py)};
      out.push_back(t);
    }
  }
  return out;
}

void RegionalAtlas::add_hinterland() {
  engine::TextureId mask = load_texture_ ? load_texture_(HINTERLAND_MASK) : 0;
  // A mask of 0 means no picture was loaded. With no `make_texture_` either, the plane is still
  // laid with mask 0.
  if (mask == 0 && make_texture_) {
    // Without the prepared picture the same rules paint it now.
    const TownLayout& town = *town_;
    mask = make_texture_(HINTERLAND_SIZE.x, HINTERLAND_SIZE.y,
                         ground_mask(HINTERLAND_ORIGIN, HINTERLAND_SIZE,
                                     [&](Cell p) { return hinterland_sampler(town, p); }));
  }
  // Lies just below the regions' own ground at height 0, so they cover it where they overlap.
  ground_plane(0, HINTERLAND_ORIGIN, HINTERLAND_SIZE, mask, -0.11f);
  const std::vector<Tree> trees = hinterland_trees(*town_);
  for (int group = 0; group < 3; ++group) {
    int count = 0;
    // Counted first, because the batch is given its capacity when it is made.
    for (const Tree& t : trees) count += t.group == group;
    auto batch = std::make_shared<engine::MultiMesh>(kit_mesh("tree", 1, group), count);
    int i = 0;
    for (const Tree& t : trees) {
      if (t.group != group) continue;
      batch->set_transform(i++, engine::compose({t.at.x, -0.1f, t.at.y},
                                                engine::rotation(t.turn, {0.0f, 1.0f, 0.0f}),
                                                {t.scale, t.scale, t.scale}));
    }
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = "HinterlandTrees";
    n.multimesh = batch;
    world.add(std::move(n));
  }
}

// Gathers the nodes at any depth below the region before it adds or hides one, so the walk never
// meets a changing world. Hidden nodes are skipped, so a second call does not batch the same
// members again.
void RegionalAtlas::batch_scenery(engine::NodeId region) {
  if (region == 0) return;
  using Key = std::pair<const engine::Mesh*, const engine::Material*>;
  std::map<Key, std::vector<engine::NodeId>> groups;
  // The map sorts by address, which can differ between runs; this list keeps the order in which
  // the keys were first met.
  std::vector<Key> order;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind != engine::Node3D::Kind::MESH || !n.mesh || !n.visible) return;
    // Such a node stays on its own, since a batch here carries only `material_override`.
    if (!n.surface_overrides.empty() && n.surface_overrides[0]) return;
    for (engine::NodeId up = n.parent; up != 0;) {
      if (up == region) {
        const Key k{n.mesh.get(), n.material_override.get()};
        if (!groups.contains(k)) order.push_back(k);
        groups[k].push_back(id);
        return;
      }
      const engine::Node3D* p = world.node(up);
      up = p ? p->parent : 0;
    }
  });
  // The batch hangs under the region, whose transform applies again when drawn. A member at x = 2
  // in the coast is stored as 2, not as its world x of 95.7.
  const engine::Mat4 into_region = engine::inverse(world.global_transform(region));
  for (const Key& k : order) {
    const std::vector<engine::NodeId>& members = groups[k];
    if (members.size() < 3) continue;
    const engine::Node3D* first = world.node(members.front());
    auto batch = std::make_shared<engine::MultiMesh>(first->mesh, int(members.size()));
    batch->material = first->material_override;
    for (std::size_t i = 0; i < members.size(); ++i) {
      batch->set_transform(int(i), engine::multiply(into_region, world.global_transform(members[i])));
    }
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    n.name = "Batch";
    n.parent = region;
    n.multimesh = batch;
    world.add(std::move(n));
    // Members are hidden, not removed, so their ids still find them.
    for (engine::NodeId m : members)
      if (engine::Node3D* node = world.node(m)) node->visible = false;
  }
}

}  // namespace vellmar::view
