// The story sets' gallery: `story_set_shots --offscreen --out=DIR [--shot=NAME]` draws at
// 1280 x 720 the manor room bare and dressed for the birth, the birth quilt, the oil lamp and the
// litter close up, the woods and river backdrops on their story terrain from the journey's
// cameras, the court's terrain, and the audience chamber (read from its baked file) with its
// glows, its drape, its dais and a crane close up, under the story stage's lights; writes
// DIR/<shot>.png. Exit 1 when a picture cannot be written or shows nothing.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/story/stage/audience_chamber.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"

namespace {

using vellmar::ManorSets;
using vellmar::StoryTerrain;

constexpr float W = 1280.0f, H = 720.0f, PI = 3.14159265f;

// A light turned (pitch, yaw) degrees, as the stage turns its sun, points along its turned -z.
engine::Vec3 sun_direction(float pitch_degrees, float yaw_degrees) {
  const float x = pitch_degrees * PI / 180.0f, y = yaw_degrees * PI / 180.0f;
  const engine::Vec3 pitched{0.0f, std::sin(x), -std::cos(x)};
  return {std::sin(y) * pitched.z, pitched.y, std::cos(y) * pitched.z};
}

engine::Vec3 v3(glm::vec3 v) { return {v.x, v.y, v.z}; }

// The terrain nodes of the shot's set root: each story terrain a node of its own at its place.
class SetNodes final : public StoryTerrain::SetRoot {
 public:
  SetNodes(engine::World& world, vellmar::WorldPaints& paints) : world_(world), paints_(paints) {}
  vellmar::TerrainStage& add_terrain(glm::vec3 position) override {
    engine::Node3D n;
    n.name = "StoryTerrain";
    n.transform = engine::translation(v3(position));
    nodes_.push_back(std::make_unique<vellmar::TerrainNodes>(world_, world_.add(std::move(n)), paints_));
    return *nodes_.back();
  }
  void hand_globals(engine::Renderer& r) const {
    for (const auto& nodes : nodes_)
      for (const auto& [name, value] : nodes->globals) r.set_global(name, value);
  }

 private:
  engine::World& world_;
  vellmar::WorldPaints& paints_;
  std::vector<std::unique_ptr<vellmar::TerrainNodes>> nodes_;
};

// One picture: its world, camera and what is placed in it.
struct Stage {
  engine::World world;
  vellmar::WorldPaints paints;
  SetNodes sets{world, paints};
  engine::Camera camera;
  std::vector<std::unique_ptr<StoryTerrain>> terrains;

  // The story stage's own lights: ambient "#e4e7e9" at 0.57 and a sun turned (-54, -32).
  void light(engine::Color background, engine::Color sun_color, float energy, bool shadows) {
    world.environment.background = background;
    world.environment.ambient = engine::Color::rgb8(0xE4E7E9);
    world.environment.ambient_energy = 0.57f;
    engine::DirectionalLight sun;
    sun.direction = sun_direction(-54.0f, -32.0f);
    sun.color = sun_color;
    sun.energy = energy;
    sun.shadows = shadows;
    sun.shadow_opacity = 0.7f;
    sun.max_distance = 38.0f;
    sun.pancake = 12.0f;
    sun.bias = 0.05f;
    sun.normal_bias = 1.2f;
    world.lights = {sun};
  }
  engine::NodeId place(const vellmar::Mesh& mesh, engine::Mat4 at, bool shadows = true,
                       engine::NodeId parent = 0) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = vellmar::engine_mesh(mesh, paints);
    n.transform = at;
    n.parent = parent;
    n.shadow = shadows ? engine::ShadowCasting::ON : engine::ShadowCasting::OFF;
    return world.add(std::move(n));
  }
  // The orthographic camera the stage aims: size `span`, from aim + `from`.
  void iso(engine::Vec3 aim, float span, engine::Vec3 from = {8.0f, 8.0f, 8.0f}) {
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.ortho_height = span;
    camera.position = aim + from;
    camera.target = aim;
    camera.near_plane = 0.05f;
    camera.far_plane = 80.0f;
  }
  void lens(engine::Vec3 at, engine::Vec3 aim, float fov) {
    camera.projection = engine::Camera::Projection::PERSPECTIVE;
    camera.fov_y_degrees = fov;
    camera.position = at;
    camera.target = aim;
    camera.near_plane = 0.024f;
    camera.far_plane = 120.0f;
  }
  StoryTerrain& terrain(bool river, bool court) {
    terrains.push_back(StoryTerrain::build(sets, river, court));
    StoryTerrain& t = *terrains.back();
    t.terrain.set_pasture_weather(1, 0.0);  // a summer day, as the journey has it
    t.set_water_time(2.0);
    return t;
  }
};

const engine::Color INDOOR = engine::Color::rgb8(0x000000);
const engine::Color OUTDOOR = engine::Color::rgb8(0xBFD0CB);
const engine::Color DAYLIGHT = engine::Color::rgb8(0xFFEFCC);
const engine::Mat4 ROOM = engine::scaling({ManorSets::ROOM_SCALE, ManorSets::ROOM_SCALE,
                                           ManorSets::ROOM_SCALE});

vellmar::Mesh set(const char* kind) { return ManorSets().build(kind); }

// A plain floor under a piece shown on its own.
void floor_slab(Stage& s, float top) {
  vellmar::VillageMesh kit;
  kit.box(0.0f, top - 0.05f, 0.0f, 6.0f, 0.05f, 6.0f, vellmar::color_hex("8d7c66"));
  s.place(kit.commit(), engine::Mat4{});
}

void room_shot(Stage& s, bool birth) {
  s.light(INDOOR, DAYLIGHT, 0.64f, birth);
  const engine::NodeId room = s.place(set("room"), ROOM, birth);
  if (birth) {
    s.place(set("apothecary"), engine::Mat4{}, true, room);
    s.place(set("oil_lamp"), engine::translation({-0.52f, 0.31f, -0.59f}), true, room);
  }
  s.place(set("oil_lamp"), engine::translation(v3(ManorSets::LAMP_POSITION)), true, room);
  if (birth) {
    s.iso({-0.23f, 0.18f, -0.24f}, 3.35f);
  } else {
    // The home camera: ROOM_AIM from (4, 4, 4), as wide as the stage's landscape picture asks.
    const float size = std::max(4.0f, 5.15f * H / W) * 0.92f;
    s.iso({0.0f, 0.49f * ManorSets::ROOM_SCALE, 0.0f}, size, {4.0f, 4.0f, 4.0f});
  }
}

struct Shot {
  const char* name;
  std::function<void(Stage&)> setup;
};

std::vector<Shot> shots() {
  std::vector<Shot> out;
  out.push_back({"room", [](Stage& s) { room_shot(s, false); }});
  out.push_back({"birth_room", [](Stage& s) { room_shot(s, true); }});
  out.push_back({"birth_quilt", [](Stage& s) {
                   room_shot(s, true);
                   const float k = ManorSets::ROOM_SCALE;
                   s.iso({-1.3f * k, 0.3f * k, -0.62f * k}, 0.95f, {6.0f, 5.0f, 3.0f});
                 }});
  out.push_back({"oil_lamp", [](Stage& s) {
                   s.light(INDOOR, DAYLIGHT, 0.64f, true);
                   floor_slab(s, 0.0f);
                   s.place(set("oil_lamp"), engine::Mat4{});
                   s.iso({0.0f, 0.06f, 0.0f}, 0.26f, {6.0f, 3.5f, 6.0f});
                 }});
  out.push_back({"litter", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   floor_slab(s, 0.0f);
                   s.place(set("litter"), engine::translation({0.0f, 0.02f, 0.0f}));
                   s.iso({0.0f, 0.0f, 0.0f}, 1.0f, {6.0f, 6.0f, 4.0f});
                 }});
  out.push_back({"woods", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   s.terrain(false, false);
                   s.place(set("woods"), engine::Mat4{});
                   // The woods shot: the stage's camera on the walking hero, raised 0.22.
                   s.iso({0.0f, 0.22f, -1.9f}, 4.6f);
                 }});
  out.push_back({"woods_wide", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   s.terrain(false, false);
                   s.place(set("woods"), engine::Mat4{});
                   s.iso({0.0f, 0.8f, 0.0f}, 17.0f);
                 }});
  out.push_back({"river", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   s.terrain(true, false);
                   s.place(set("river"), engine::Mat4{});
                   // The river shot's opening lens, the skiff at the start of its run.
                   const float x = -5.6f;
                   const engine::Vec3 aim{x, 0.3f, float(0.42 * StoryTerrain::bend(x))};
                   s.lens(aim + engine::Vec3{2.85f, 2.25f, 5.1f}, aim + engine::Vec3{0.35f, 0.0f, -0.15f},
                          38.0f);
                 }});
  out.push_back({"river_bank", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   StoryTerrain& t = s.terrain(true, false);
                   s.place(set("river"), engine::Mat4{});
                   // The lens fixed on the +z bank, looking at the skiff halfway.
                   const float x = 1.32f;
                   const engine::Vec3 aim{x, 0.3f, float(0.42 * StoryTerrain::bend(x))};
                   s.lens({0.35f, float(t.height_at(0.35, 4.42)) + 0.62f, 4.42f}, aim, 38.0f);
                 }});
  out.push_back({"court", [](Stage& s) {
                   s.light(OUTDOOR, DAYLIGHT, 0.64f, true);
                   s.terrain(false, true);
                   s.iso({0.0f, 0.0f, -1.5f}, 15.0f);
                 }});
  // The hall as the prologue enters it: a black background, a cool dim sun, nothing casting
  // shadows.
  auto hall = [](Stage& s) {
    s.light(INDOOR, engine::Color::rgb8(0xCED7DF), 0.4f, false);
    s.place(vellmar::audience_chamber(), engine::Mat4{}, false);
  };
  auto glows = [](Stage& s) { s.place(set("audience_glow"), engine::Mat4{}, false); };
  const engine::Vec3 focus{0.08f, 0.12f, 0.16f}, view{8.6f, 7.5f, 7.2f};
  out.push_back({"audience", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   s.iso(focus, 3.15f, view);
                 }});
  // Every heart drawn over the hall, to see that each sits within its lantern: they lie inside
  // the paper, which hides them from a depth-tested draw.
  out.push_back({"audience_glow_fit", [=](Stage& s) {
                   hall(s);
                   const engine::NodeId id = s.place(set("audience_glow"), engine::Mat4{}, false);
                   auto over = s.paints.program("lantern_glow");
                   over->depth_test = false;
                   over->cull = engine::CullMode::NONE;
                   over->render_priority = 10;
                   s.world.node(id)->material_override = over;
                   s.iso(focus, 3.15f, view);
                 }});
  out.push_back({"audience_drape", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   s.iso({0.04f, 0.85f, -0.92f}, 2.0f, {0.0f, 1.2f, 8.0f});
                 }});
  out.push_back({"audience_opening", [=](Stage& s) {
                   hall(s);
                   s.iso({0.04f, 1.2f, -0.92f}, 0.8f, {0.0f, 0.6f, 8.0f});
                 }});
  out.push_back({"audience_dais", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   // From the front, the near plane cutting away everything before z -1.
                   s.iso({0.0f, 0.75f, -1.45f}, 2.3f, {0.0f, 0.9f, 4.5f});
                   s.camera.near_plane = 4.32f;
                 }});
  out.push_back({"audience_lanterns", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   s.iso({1.28f, 0.95f, -1.0f}, 1.1f, view);
                 }});
  out.push_back({"audience_crane", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   s.iso({0.72f, 0.28f, -0.38f}, 0.62f, view);
                 }});
  out.push_back({"audience_crane_side", [=](Stage& s) {
                   hall(s);
                   glows(s);
                   s.iso({0.67f, 0.27f, -0.35f}, 0.42f, {-4.0f, 1.5f, 7.0f});
                 }});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("story_set_shots");
  if (!check.parse(argc, argv)) return 2;
  std::string out = ".", only;
  for (const std::string& a : check.options.start_arguments) {
    if (a.rfind("--out=", 0) == 0)
      out = a.substr(6);
    else if (a.rfind("--shot=", 0) == 0)
      only = a.substr(7);
    else
      return check.fail("unknown option " + a, 2);
  }
  if (!check.start("故事布景")) return 1;
  engine::Renderer& r = check.renderer();
  bool failed = false;
  for (const Shot& shot : shots()) {
    if (!only.empty() && only != shot.name) continue;
    Stage s;
    shot.setup(s);
    s.paints.resolve(r);
    s.sets.hand_globals(r);
    r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
    r.begin_frame(int(W), int(H));
    r.clear(s.world.environment.background);
    r.render_world(s.world, s.camera);
    const engine::Image picture = r.read_pixels();
    const std::string path = out + "/" + shot.name + ".png";
    if (r.save_screenshot(path) != engine::Error::OK) {
      std::fprintf(stderr, "story_set_shots: cannot write %s\n", path.c_str());
      failed = true;
    }
    check.platform->present();
    int differing = 0;
    for (std::size_t i = 4; i < picture.rgba.size(); i += 4 * 97)
      if (picture.rgba[i] != picture.rgba[0] || picture.rgba[i + 1] != picture.rgba[1]) ++differing;
    if (differing < 100) {
      std::printf("FAIL %s: the picture is blank\n", path.c_str());
      failed = true;
    }
    std::printf("story_set_shots: %s (%d draw calls, %llu triangles)\n", path.c_str(),
                r.world_stats().color.draw_calls,
                static_cast<unsigned long long>(r.world_stats().color.triangles));
  }
  return failed ? 1 : 0;
}
