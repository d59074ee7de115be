// The sector yard stage: its world, terrain, sites, props, crops and fences, framing, outlines
// and picture.
#include "game/vellmar/models/village_view/yards/sector_stage.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/render/math3d.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/polygon.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/foliage/crop_plants.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/models/view/studio_light.hpp"
#include "game/vellmar/terrain/terrain.hpp"

namespace vellmar {

namespace {

// Builds a small 3D yard for a sector inside a UI control, renders it to a texture and draws that
// texture as the control's picture. build lays out terrain, props, crops and rails around one map
// cell; add_site then places buildings and records the boxes and outlines that frame and
// hit_polygon work from. Meshes, model materials and whole sector terrains sit in function-local
// statics, so later stages reuse them. The world, camera, water material and render target belong
// to the stage. build must run first, since add_site returns at once without a preset.
constexpr double PI = 3.14159265358979323846;
constexpr Cell C = SectorYards::CENTER;

engine::Mat4 to_engine(const glm::mat4& m) {
  engine::Mat4 out;
  const float* p = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) out.m[i] = p[i];
  return out;
}

glm::mat4 from_engine(const engine::Mat4& m) { return glm::make_mat4(m.m); }

// The materials and engine meshes every stage shares: model materials do not change between
// stages, so one set serves the whole run.
WorldPaints& shared_paints() {
  static WorldPaints paints;
  return paints;
}

std::map<std::string, std::shared_ptr<engine::Mesh>>& engine_meshes() {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  return cache;
}

// Props, crops and yard models share this one key space. References to a map's entries stay valid
// when others are inserted, which callers rely on when they hold a const Mesh& or a pointer to
// one.
std::map<std::string, Mesh>& kit_meshes() {
  static std::map<std::string, Mesh> cache;
  return cache;
}

// On a hit the mesh argument is ignored, so the key must name whatever shapes the mesh, such as
// its variant or ripeness.
std::shared_ptr<engine::Mesh> shared_mesh(const std::string& key, const Mesh& mesh) {
  auto& cache = engine_meshes();
  auto at = cache.find(key);
  if (at != cache.end()) return at->second;
  return cache[key] = engine_mesh(mesh, shared_paints());
}

// A terrain stage that only hands masks and values on to a sector's own ground paints: a later
// build of the sector updates its beds without making nodes.
class MaskStage final : public TerrainStage {
 public:
  explicit MaskStage(WorldPaints& paints) : paints_(paints) {}
  void set_ground(Cell, const IndexedSurface&, bool) override {}
  void set_water(Cell, const IndexedSurface*) override {}
  void set_paving(Cell, const IndexedSurface&) override {}
  void set_fence(Cell, const Mesh*) override {}
  void set_flora(Cell, const FloraSample*) override {}
  void set_woods(const std::vector<WoodBatch>&) override {}
  void set_mask(TerrainPaint paint, std::string_view name, const MaskImage& image) override {
    paints_.set_mask(paint, name, image);
  }
  void set_value(TerrainPaint paint, std::string_view name, std::vector<float> value) override {
    if (auto m = paints_.paint(paint)) {
      // Only single numbers are passed on; longer values are dropped here, and GLOBAL has no
      // material to take one.
      if (value.size() == 1) m->set(std::string(name), engine::ShaderParam::real(value[0]));
    }
  }

 private:
  WorldPaints& paints_;
};

// One recorded terrain node: what a later stage of the sector adds again.
struct Surface {
  engine::Node3D::Kind kind = engine::Node3D::Kind::MESH;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::MultiMesh> multimesh;
  // Filled for plain meshes only; multimesh nodes are recorded with null.
  std::shared_ptr<const engine::Material> material;
  std::uint32_t layers = 0;
  engine::ShadowCasting shadow = engine::ShadowCasting::ON;
};

// A sector's land, terrain and its ground paints (masks differ by sector), and its surfaces.
struct SectorGround {
  std::unique_ptr<Land> land;
  std::unique_ptr<WorldPaints> paints;
  std::unique_ptr<MaskStage> masks;
  std::unique_ptr<Terrain> terrain;
  std::vector<Surface> surfaces;
};

std::map<std::string, SectorGround>& terrains() {
  static std::map<std::string, SectorGround> cache;
  return cache;
}

std::map<std::string, std::vector<glm::vec2>>& site_outlines() {
  static std::map<std::string, std::vector<glm::vec2>> cache;
  return cache;
}

// Counts chunks over the whole run and all stages. A sector shown a second time adds nothing,
// because its terrain comes from the cache.
int& chunk_count() {
  static int n = 0;
  return n;
}

const Mesh& built_prop(const std::string& kind) {
  auto& cache = kit_meshes();
  if (auto at = cache.find(kind); at != cache.end()) return at->second;
  VillageMesh kit;
  if (kind == "dye_line") {
    for (float x : {-0.47f, 0.47f}) kit.box(x, 0.0f, 0.0f, 0.038f, 0.64f, 0.038f, VillageMesh::TIMBER);
    kit.box(0.0f, 0.6f, 0.0f, 0.98f, 0.026f, 0.026f, VillageMesh::WOOD);
    const char* inks[] = {"455e76", "a26062", "c7aa76"};
    const float xs[] = {-0.29f, 0.0f, 0.29f};
    for (int i = 0; i < 3; ++i) {
      const glm::vec4 ink = color_hex(inks[i]);
      kit.box(xs[i], 0.25f, 0.0f, 0.25f, 0.36f, 0.018f, ink);
      // The light stripe sits at z 0.014, beyond the cloth's half thickness of 0.009, so the two
      // faces do not share a plane.
      kit.box(xs[i], 0.26f, 0.014f, 0.25f, 0.019f, 0.005f, lighten(ink, 0.3f));
    }
  } else {  // "logpile"
    for (int i = 0; i < 4; ++i) {
      // Three logs lie side by side at z -0.14, 0 and 0.14. The fourth rests on them: 0.14 is
      // their base of 0.02 plus their height of 0.12.
      const float base = i < 3 ? 0.02f : 0.14f;
      const float z = i < 3 ? float(i - 1) * 0.14f : 0.01f;
      kit.box(0.0f, base, z, 0.65f, 0.12f, 0.125f, darken(VillageMesh::WOOD, 0.05f * float(i)));
    }
    for (float x : {-0.2f, 0.2f}) kit.box(x, 0.25f, 0.01f, 0.025f, 0.012f, 0.13f, VillageMesh::STRAW);
  }
  return cache[kind] = kit.commit(architecture_material());
}

const Mesh& crop_patch(const std::string& crop, bool ripe) {
  const std::string key = crop + (ripe ? "true" : "false");
  auto& cache = kit_meshes();
  if (auto at = cache.find(key); at != cache.end()) return at->second;
  return cache[key] = crop_mesh(crop, ripe);
}

glm::vec3 v3(engine::Vec3 v) { return {v.x, v.y, v.z}; }

// The first point sets both corners, so the default corner values of an unused box never count
// towards the bounds.
void merge(SectorStage::Box& box, glm::vec3 p, bool& any) {
  if (!any) {
    box.lo = box.hi = p;
    any = true;
    return;
  }
  box.lo = glm::min(box.lo, p);
  box.hi = glm::max(box.hi, p);
}

}  // namespace

const Mesh& yard_model_mesh(const std::string& kind, int variant) {
  // The variant is part of the key, so "bridge" with variant 1 is stored as "bridge1".
  const std::string key = kind + std::to_string(variant);
  auto& cache = kit_meshes();
  if (auto at = cache.find(key); at != cache.end()) return at->second;
  return cache[key] = VillageMesh::make(kind, 1, variant);
}

const std::vector<std::string>& SectorStage::SURFACES() {
  static const std::vector<std::string> kinds = {"ditch", "fill", "earth", "stone"};
  return kinds;
}

bool SectorStage::is_surface(std::string_view kind) {
  for (const std::string& k : SURFACES())
    if (k == kind) return true;
  return false;
}

// The screen's axes in world space, used by framing and outlines instead of the camera itself.
// They are perpendicular to each other (-1 + 0 + 1 = 0) and to the diagonal (1, 1, 1), so they fit
// only a camera looking along that diagonal. A change to EYE_OFFSET's direction needs new axes
// here.
glm::vec3 SectorStage::right_axis() { return glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f)); }
glm::vec3 SectorStage::up_axis() { return glm::normalize(glm::vec3(-1.0f, 2.0f, -1.0f)); }

int SectorStage::chunks_built() { return chunk_count(); }

SectorStage::SectorStage() : Control("SectorStage"), paints_(std::make_unique<WorldPaints>()) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  picture_update = Update::ALWAYS;
  add_to_group(game::WorldPicture::GROUP);
  set_process(true);
  resized.connect(tracker(), [this] { frame(); });
  // A quality change is applied to the existing target in place. Before the first render there is
  // none, and the stored quality is used when render_picture creates it.
  viewport_.setup([this](const game::ViewportQuality& q) {
    quality_ = q;
    if (renderer_ && target_)
      if (const engine::RenderTargetSettings* s = renderer_->render_target(target_))
        renderer_->set_render_target(target_, game::with_quality(*s, q));
  });
}

SectorStage::~SectorStage() {
  // The pointer is compared with the current picture renderer before it is used, so nothing is
  // called on a renderer that has since been replaced.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

std::shared_ptr<engine::Material> SectorStage::water_material() const { return paints_->water(); }

// Turns a yard position, relative to the centre cell, into a world point: map y becomes world z
// and the height is the terrain's bed. The lookup uses find because an inserted empty entry would
// make assemble_terrain take the sector for built. Without terrain the height is zero.
glm::vec3 SectorStage::feet(MapPoint p) const {
  const MapPoint at{C.x + p.x, C.y + p.y};
  const auto& cache = terrains();
  const auto it = cache.find(district);
  const double h = it == cache.end() ? 0.0 : it->second.terrain->bed_height(at);
  return {float(at.x), float(h), float(at.y)};
}

// Distances are measured from eye_target, which build sets, so results from before build do not
// fit the picture.
glm::vec2 SectorStage::camera_plane(glm::vec3 p) const {
  const glm::vec3 o = p - eye_target;
  return {glm::dot(o, right_axis()), glm::dot(o, up_axis())};
}

void SectorStage::build(const std::string& sector) {
  district = sector;
  preset = SectorYards::yard(sector);
  if (!preset) {
    // An unknown sector takes this yard instead, and district changes with it so that the terrain
    // cache is keyed by the yard really shown.
    district = "生活";
    preset = SectorYards::yard(district);
  }
  world.environment.transparent_background = false;
  world.lights.assign(1, engine::DirectionalLight{});
  view::studio_light(world.environment, world.lights[0]);
  engine::Node3D root;
  root.name = "YardRoot";
  const engine::NodeId r = world.add(std::move(root));
  // The ids go straight into the stage's members, which later calls use as parents for what they
  // add.
  for (auto [name, id] : {std::pair{"Terrain", &terrain_root}, std::pair{"Sites", &sites_root},
                          std::pair{"Props", &props_root}}) {
    engine::Node3D n;
    n.name = name;
    n.parent = r;
    *id = world.add(std::move(n));
  }
  // Must come before the props, crops and rails: they read heights from this sector's cached
  // terrain, and the crop loop reads the fields it fills.
  assemble_terrain();
  eye_target = {float(C.x), EYE_HEIGHT, float(C.y)};
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.target = {eye_target.x, eye_target.y, eye_target.z};
  camera.position = camera.target + EYE_OFFSET;
  camera.up = {0.0f, 1.0f, 0.0f};
  camera.near_plane = 0.5f;
  camera.far_plane = 60.0f;
  if (!muted_) {
    // One static material serves all stages, so the program is queued in the shared paints only
    // once.
    static std::shared_ptr<engine::Material> muted = shared_paints().program("sector_unavailable");
    muted_ = muted;
  }
  for (const YardProp& prop : preset->props) add_prop(prop);
  for (const auto& [site, bed] : fields)
    if (!bed.crop.empty()) plant_crop(site, bed);
  for (const YardRail& rail : preset->rails) add_rail(rail);
  frame();
}

void SectorStage::assemble_terrain() {
  auto& cache = terrains();
  // Has to be read before the next line, where the lookup itself creates the entry.
  const bool first = !cache.contains(district);
  SectorGround& g = cache[district];
  if (first) {
    g.land = std::make_unique<Land>();
    // Fills a window of 19 by 19 cells around the centre; cells outside the land have a negative
    // index and are skipped.
    for (int dy = -9; dy <= 9; ++dy)
      for (int dx = -9; dx <= 9; ++dx) {
        const int i = Land::index({C.x + dx, C.y + dy});
        if (i >= 0) g.land->ground[i] = SectorYards::ground(district, {dx, dy});
      }
    // No reconnect: the yard's channels hold water as the yard says, joined to no river.
    g.land->refresh();
    g.paints = std::make_unique<WorldPaints>();
    g.masks = std::make_unique<MaskStage>(*g.paints);
    g.terrain = std::make_unique<Terrain>();
    g.terrain->land = g.land.get();
  }
  Terrain& terrain = *g.terrain;
  // The beds, every build: their lots become tilled fields.
  fields.clear();
  std::map<int, int> levels;
  for (const YardField& bed : preset->fields)
    for (int z = 0; z < bed.size.y; ++z)
      for (int x = 0; x < bed.size.x; ++x) {
        // Beds are counted in half cells: x = 2 lies one whole cell from the corner. Where beds
        // overlap, the later one in the preset wins the lot.
        const MapPoint p{C.x + bed.corner.x + x * 0.5, C.y + bed.corner.y + z * 0.5};
        const int site = Land::quarter_at(p);
        if (site < 0) continue;
        fields[site] = {bed.crop, bed.growth, bed.moisture};
        levels[site] = soil_shade(bed.moisture);
      }
  if (!first) {
    // The recorded surfaces still carry the materials of g.paints, so new field values reach them
    // through the mask stage without any geometry being rebuilt.
    terrain.stage = g.masks.get();
    terrain.update_fields(levels);
    for (const Surface& s : g.surfaces) {
      engine::Node3D n;
      n.kind = s.kind;
      n.parent = terrain_root;
      n.mesh = s.mesh;
      n.multimesh = s.multimesh;
      n.layers = s.layers;
      n.shadow = s.shadow;
      n.material_override = s.material;
      // The recorded water belongs to the sector's shared paints; this stage puts in its own,
      // whose time _process advances.
      if (s.layers == engine::LAYER_WATER) n.material_override = paints_->water();
      world.add(std::move(n));
    }
    return;
  }
  // Lives only for this first build, so the terrain's stage pointer is switched to the mask stage
  // before the function ends.
  TerrainNodes nodes(world, terrain_root, *g.paints);
  terrain.stage = &nodes;
  terrain.update_fields(levels);
  terrain.update_road_mask();
  // The grass and meadow tints: a dry summer day, the yard's one season.
  terrain.set_pasture_weather(1, 0.0);
  // Keep grass off every site, offered or not.
  for (const auto& [kind, p] : preset->sites)
    for (double ox : {-0.46, 0.46})
      for (double oy : {-0.46, 0.46}) {
        const Cell c{SectorYards::round_half_away(C.x + p.x + ox),
                     SectorYards::round_half_away(C.y + p.y + oy)};
        const int i = Land::index(c);
        if (i >= 0) terrain.grass_exclusions().insert(i);
      }
  const int size = terrain.chunk_size;
  // Whole chunks that overlap the window are built, both ends included. With chunks of 8, cells 20
  // to 38 would give chunks 2 to 4.
  for (int cz = (C.y - 9) / size; cz <= (C.y + 9) / size; ++cz)
    for (int cx = (C.x - 9) / size; cx <= (C.x + 9) / size; ++cx) {
      terrain.update_chunk({cx, cz});
      ++chunk_count();
    }
  terrain.finish_rebuild();
  terrain.stage = g.masks.get();
  // Records what the terrain put under its root. The meshes are shared pointers, so later stages
  // add nodes without copying geometry.
  world.each([&](engine::NodeId, const engine::Node3D& n) {
    if (n.parent != terrain_root) return;
    if (n.kind != engine::Node3D::Kind::MESH && n.kind != engine::Node3D::Kind::MULTIMESH) return;
    Surface s;
    s.kind = n.kind;
    s.mesh = n.mesh;
    s.multimesh = n.multimesh;
    s.material = n.kind == engine::Node3D::Kind::MESH ? n.material_override : nullptr;
    s.layers = n.layers;
    s.shadow = n.shadow;
    g.surfaces.push_back(std::move(s));
  });
  // This stage's water moves on its own.
  std::vector<engine::NodeId> wet;
  // The walk gives const nodes, so the ids are gathered first and the materials changed
  // afterwards. This follows the recording, which keeps this stage's water out of the cache.
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.parent == terrain_root && n.layers == engine::LAYER_WATER) wet.push_back(id);
  });
  for (engine::NodeId id : wet) world.node(id)->material_override = paints_->water();
}

// The key is both the node's name and the cache key of its engine mesh; the mesh itself is
// converted only the first time that key is seen.
engine::NodeId SectorStage::place(const std::string& key, const Mesh& mesh, const glm::mat4& at,
                                  engine::NodeId parent) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = key;
  n.parent = parent;
  n.mesh = shared_mesh(key, mesh);
  n.transform = to_engine(at);
  return world.add(std::move(n));
}

void SectorStage::add_prop(const YardProp& prop) {
  const glm::vec3 at = feet(prop.at);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  // Finding the prefix at position 0 means the kind starts with it. The 6 is its length, so
  // "goods:salt" gives "salt".
  if (prop.kind.rfind("goods:", 0) == 0) {
    const std::string item = prop.kind.substr(6);
    place("goods:" + item, Goods::mesh(item), m, props_root);
    return;
  }
  if (prop.kind == "dye_line" || prop.kind == "logpile") {
    place(prop.kind, built_prop(prop.kind), m, props_root);
    return;
  }
  std::string kind = prop.kind == "shrub" ? "weed" : prop.kind;
  if (kind == "cargo_boat") {
    // The matrix is made anew because a boat floats at the waterline, not on the channel bed that
    // feet returned.
    m = glm::translate(glm::mat4(1.0f), {at.x, float(Terrain::WATERLINE), at.z});
    m = glm::rotate(m, float(PI / 2), {0.0f, 1.0f, 0.0f});
  } else if (kind == "tree" || kind == "bamboo") {
    // The turn comes from the position, in radians, so plants differ from one another but stand
    // the same in each build: (1.5, -0.5) turns by 1.
    m = glm::rotate(m, float(prop.at.x + prop.at.y), {0.0f, 1.0f, 0.0f});
  }
  const engine::NodeId id = place(kind + "0", yard_model_mesh(kind, 0), m, props_root);
  if (kind == "cargo_boat") world.node(id)->name = "MooredBoat";
}

// Needs the sector's terrain in the cache, as at throws without it. The scale is applied after the
// translation in the matrix product, so the plant grows from its own origin and its place stays
// fixed.
void SectorStage::plant_crop(int site, const Bed& bed) {
  const bool ripe = !bed.crop.empty() && bed.growth >= 1.0;
  const MapPoint p = Land::lot_point(site);
  const auto& g = terrains().at(district);
  const glm::vec3 s = crop_scale(site, bed.growth);
  glm::mat4 m = glm::translate(glm::mat4(1.0f),
                               {float(p.x), float(g.terrain->ground_height(p)), float(p.y)});
  m = glm::scale(m, s);
  // Ripe and unripe plants need separate keys, or shared_mesh would return whichever was converted
  // first.
  const std::string key = bed.crop + (ripe ? "true" : "false");
  crop_nodes.push_back(place(key, crop_patch(bed.crop, ripe), m, props_root));
}

void SectorStage::add_rail(const YardRail& rail) {
  VillageMesh kit;
  const float len = float(rail.length);
  for (float base : {0.12f, 0.27f}) kit.box(len / 2.0f, base, 0.0f, len, 0.028f, 0.035f, VillageMesh::WOOD);
  // Rounding up keeps posts at most 0.65 apart: a length of 2 gives 4 spans and 5 posts, 0.5
  // apart. The max below avoids dividing by zero when the length is zero.
  const int n = int(std::ceil(rail.length / 0.65));
  for (int i = 0; i <= n; ++i)
    kit.box(len * float(i) / float(std::max(n, 1)), 0.0f, 0.0f, 0.054f, 0.36f, 0.056f,
            VillageMesh::TIMBER);
  engine::Node3D node;
  node.kind = engine::Node3D::Kind::MESH;
  node.name = "Rail";
  node.parent = props_root;
  // Converted directly instead of through the mesh cache, since the mesh depends on this rail's
  // length.
  node.mesh = engine_mesh(kit.commit(architecture_material()), shared_paints());
  node.transform = to_engine(glm::translate(glm::mat4(1.0f), feet(rail.at)));
  world.add(std::move(node));
}

// Lays a tinted sheet over a surface site that cannot be afforded. Its 8 by 8 quads of 0.12 span
// 0.96, from -0.48 to 0.48 around the site. The corners follow the bed, raised by 0.014 so the
// sheet does not coincide with the ground, and are already in world space, so the node has no
// transform.
void SectorStage::mute_ground(MapPoint p) {
  const auto& g = terrains().at(district);
  VillageMesh kit;
  const double step = 0.12;
  auto corner = [&](int i, int j) {
    const MapPoint q{C.x + p.x - 0.48 + i * step, C.y + p.y - 0.48 + j * step};
    return glm::vec3(float(q.x), float(g.terrain->bed_height(q) + 0.014), float(q.y));
  };
  const glm::vec4 white(1.0f);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      kit.quad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), white);
  // The lambda runs once, so the blend settings are made a single time and all patches share the
  // material.
  static std::shared_ptr<engine::Material> tint = [] {
    auto m = shared_paints().program("sector_ground_tint");
    m->blend = engine::BlendMode::ALPHA;
    m->depth_write = false;
    m->cull = engine::CullMode::NONE;
    return m;
  }();
  engine::Node3D node;
  node.kind = engine::Node3D::Kind::MESH;
  node.name = "MutedGround";
  node.parent = sites_root;
  node.shadow = engine::ShadowCasting::OFF;
  node.mesh = engine_mesh(kit.commit(architecture_material()), tint);
  muted_patches.push_back(world.add(std::move(node)));
}

// Projects the vertices onto the camera plane and returns their convex hull in world units, not
// pixels. It therefore holds for whatever size the control takes; hit_polygon does the scaling.
std::vector<glm::vec2> SectorStage::model_outline(
    const std::string& kind, const glm::mat4& at,
    const std::vector<std::pair<const Mesh*, glm::mat4>>& parts) const {
  // These kinds have parts below y = 0 that should not widen the outline. The small tolerance
  // keeps vertices that rounding puts just under zero.
  const bool cut = kind == "bridge" || kind == "arch" || kind == "market";
  std::vector<engine::ui::vec2> points;
  for (const auto& [mesh, local] : parts) {
    const glm::mat4 m = at * local;
    for (const MeshSurface& s : mesh->surfaces)
      for (const MeshVertex& v : s.vertices) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(v.position, 1.0f));
        if (cut && w.y < -0.001f) continue;
        points.push_back(camera_plane(w));
      }
  }
  return engine::ui::convex_hull(std::move(points));
}

void SectorStage::add_site(const std::string& kind, bool affordable) {
  if (!preset) return;
  const MapPoint* spot = preset->site(kind);
  if (!spot) return;
  const glm::vec3 at = feet(*spot);
  if (is_surface(kind)) {
    // Surface kinds have no model, so a flat box of 0.9 by 0.9, 0.04 high, stands for them in
    // framing and in hit tests.
    bounds[kind] = {{at.x - 0.45f, at.y, at.z - 0.45f}, {at.x + 0.45f, at.y + 0.04f, at.z + 0.45f}};
    if (!affordable) mute_ground(*spot);
    frame();
    return;
  }
  const bool crossing = kind == "bridge" || kind == "arch";
  // Crossings use the model's variant 1 and stand at height zero below, because feet would put
  // them down on the bed.
  const int variant = crossing ? 1 : 0;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  if (kind == "market") {
    m = glm::translate(glm::mat4(1.0f), {at.x, 0.0f, at.z});
    m = glm::rotate(m, float(PI / 2), {0.0f, 1.0f, 0.0f});
  } else if (crossing) {
    m = glm::translate(glm::mat4(1.0f), {at.x, 0.0f, at.z});
  }
  const Mesh& model = yard_model_mesh(kind, variant);
  const engine::NodeId id = place(kind + std::to_string(variant), model, m, sites_root);
  site_nodes[kind] = id;
  // The override sits on the node, so the cached mesh keeps its own materials for other stages.
  if (!affordable) world.node(id)->material_override = muted_;
  // Each part is paired with its transform relative to the site's model, which the outline and the
  // bounds later multiply by the model's own.
  std::vector<std::pair<const Mesh*, glm::mat4>> parts = {{&model, glm::mat4(1.0f)}};
  if (kind == "water_pestle" || kind == "irrigator") {
    auto machine = std::make_unique<Waterworks>();
    machine->assemble(kind);
    machine->motion.powered = true;  // no simulation: it runs all the time, silently
    if (kind == "water_pestle") {
      int i = 0;
      for (const YardProp& prop : preset->props) {
        // The first two lockers of the yard, in preset order, become the ends of the chutes;
        // further ones are passed over.
        if (prop.kind != "locker" || i >= 2) continue;
        const glm::vec3 end = feet(prop.at);
        // Chutes are built in the model's own space, so the locker's world position goes through
        // the inverse of the site's transform.
        const glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(end, 1.0f));
        machine->append_chute(i++, local);
      }
    }
    Machine pieces;
    pieces.machine = machine.get();
    engine::Node3D piece;
    piece.kind = engine::Node3D::Kind::MESH;
    piece.name = "Mechanism";
    piece.parent = id;
    piece.mesh = engine_mesh(machine->mechanism(), shared_paints());
    piece.transform = to_engine(machine->mechanism_transform());
    if (!affordable) piece.material_override = muted_;
    pieces.piece = world.add(std::move(piece));
    // One mesh serves all planks; only their transforms differ.
    static const std::shared_ptr<engine::Mesh> board = engine_mesh(Waterworks::board(), shared_paints());
    for (const WaterworksChute& chute : machine->chutes())
      for (const glm::mat4& plank : chute) {
        engine::Node3D n;
        n.kind = engine::Node3D::Kind::MESH;
        n.name = "Chute";
        n.parent = id;
        n.mesh = board;
        n.transform = to_engine(plank);
        if (!affordable) n.material_override = muted_;
        world.add(std::move(n));
        parts.push_back({&Waterworks::board(), plank});
      }
    parts.push_back({&machine->mechanism(), machine->mechanism_transform()});
    machines.push_back(machine.get());
    machine_pieces_.push_back(pieces);
    // Ownership passes to the control tree here. The raw pointers stored above, and the
    // mechanism's mesh in parts, rely on the machine staying alive as a child.
    add_child(std::move(machine));
  }
  // The bound: the model and every part below it, in world space.
  Box box;
  bool any = false;
  for (const auto& [mesh, local] : parts)
    for (const MeshSurface& s : mesh->surfaces)
      for (const MeshVertex& v : s.vertices) merge(box, glm::vec3(m * local * glm::vec4(v.position, 1.0f)), any);
  // Matches the cut in model_outline, so what lies below ground does not make the camera draw
  // back.
  if (kind == "bridge" || kind == "arch" || kind == "market") box.lo.y = std::max(box.lo.y, 0.0f);
  bounds[kind] = box;
  auto& cache = site_outlines();
  auto found = cache.find(kind);
  if (found == cache.end()) found = cache.emplace(kind, model_outline(kind, m, parts)).first;
  outlines[kind] = found->second;
  frame();
}

// Chooses how many world units the picture shows from top to bottom. It starts from the yard:
// width 12, depth 6 and aspect 1.5 give max(6, 8) = 8. Box corners can only enlarge that. Offsets
// count from the centre, so a margin factor of 2 would put a corner exactly on the edge. It
// returns early without a size or preset, as when a resize arrives before build.
void SectorStage::frame() {
  const engine::ui::vec2 s = size();
  if (s.x < 2.0f || s.y < 2.0f || !preset) return;
  picture_width = int(s.x);
  picture_height = int(s.y);
  const float aspect = float(picture_width) / float(picture_height);
  float height = std::max(float(preset->depth), float(preset->width) / aspect);
  for (const auto& [kind, b] : bounds)
    for (int i = 0; i < 8; ++i) {
      // The three bits of i pick the high or low side per axis: i = 5 takes high x, low y and high
      // z.
      const glm::vec3 corner{i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y,
                             i & 4 ? b.hi.z : b.lo.z};
      const glm::vec2 o = camera_plane(corner);
      height = std::max({height, MARGIN_ACROSS * std::abs(o.x) / aspect, MARGIN_UP * std::abs(o.y)});
    }
  camera.ortho_height = height;
}

std::vector<engine::ui::vec2> SectorStage::hit_polygon(const std::string& kind) const {
  // The height is set by the first successful frame call; until then there is no scale to work
  // with.
  if (picture_height <= 0) return {};
  const float scale = float(picture_height) / camera.ortho_height;
  const engine::ui::vec2 centre{float(picture_width) * 0.5f, float(picture_height) * 0.5f};
  // World up is positive but canvas y grows downwards, hence the minus. At 600 pixels for 12 units
  // the scale is 50, so a point one unit above the centre lands at y = 250.
  auto to_pixels = [&](glm::vec2 p) { return centre + engine::ui::vec2(p.x, -p.y) * scale; };
  std::vector<engine::ui::vec2> out;
  if (is_surface(kind)) {
    const auto at = bounds.find(kind);
    if (at == bounds.end()) return {};
    const Box& b = at->second;
    for (int i = 0; i < 8; ++i)
      out.push_back(to_pixels(camera_plane({i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y,
                                            i & 4 ? b.hi.z : b.lo.z})));
    return engine::ui::convex_hull(std::move(out));
  }
  // An orthographic camera: depth does not move a point, so depth 8 stands only for "in front".
  const auto at = outlines.find(kind);
  if (at == outlines.end()) return {};
  for (const glm::vec2 p : at->second) out.push_back(to_pixels(p));
  return out;
}

void SectorStage::_process(double dt) {
  for (const Machine& m : machine_pieces_) {
    m.machine->motion.powered = true;
    // Machines are posed before the visibility test, so their transforms are kept up even while
    // the stage is hidden.
    world.set_transform(m.piece, to_engine(m.machine->mechanism_transform()));
  }
  if (!is_visible_in_tree()) return;
  clock += dt;
  // Wrapped at 86400 because a float loses fine steps as it grows, which would make the water move
  // in jerks. The clock stops while hidden, so the motion resumes where it left off.
  paints_->water()->set("water_time", engine::ShaderParam::real(float(std::fmod(clock, 86400.0))));
}

void SectorStage::render_picture(engine::Renderer& renderer) {
  if (picture_width < 2 || picture_height < 2) return;
  // The old id means nothing to another renderer, so it is forgotten here and not passed on for
  // destruction.
  if (renderer_ != &renderer) target_ = 0;
  // Three sets of materials meet in this world: the shared model paints, the sector's ground and
  // the stage's own water. They are resolved before the draw so that shader ids and masks are in
  // place.
  shared_paints().resolve(renderer);
  if (auto it = terrains().find(district); it != terrains().end()) it->second.paints->resolve(renderer);
  paints_->resolve(renderer);
  // Created on the first render and again when frame has changed the picture's size; otherwise the
  // target is kept.
  if (!target_ || target_w_ != picture_width || target_h_ != picture_height) {
    if (target_ && renderer_ == &renderer) renderer.destroy_render_target(target_);
    engine::RenderTargetSettings s;
    s.width = picture_width;
    s.height = picture_height;
    s.transparent = false;
    s.update = engine::TargetUpdate::ALWAYS;
    target_ = renderer.create_render_target(game::with_quality(s, quality_));
    target_w_ = picture_width;
    target_h_ = picture_height;
  }
  // Stored only now, since the checks above compare with the renderer of the previous call.
  renderer_ = &renderer;
  world.update(0.0f);
  renderer.render_world(world, camera, target_);
}

void SectorStage::_draw(engine::ui::Canvas& canvas) {
  // Draws nothing until render_picture has run once and a target exists.
  if (!target_ || !renderer_) return;
  const engine::ui::TextureInfo picture = engine::ui::render_target_picture(*renderer_, target_);
  canvas.texture({{0.0f, 0.0f}, size()}, picture.id, picture.uv);
}

}  // namespace vellmar
