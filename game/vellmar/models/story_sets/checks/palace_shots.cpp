// The palace court's pictures: `palace_shots --offscreen --out=DIR` draws the five sets together
// at 1280 x 720 on the court's story terrain (its grass, paved walks, jade stream and two ponds)
// in the story stage's daylight, the glows without shadows:
// - DIR/walk_start.png: the hero's first view, orthographic 5.2 from aim + (8, 8, 8);
// - DIR/court.png: the whole court from the entrance to the pavilions behind the back wall;
// - DIR/hall_roofs.png: the hall's two roofs with their ridge beasts and cornices;
// - DIR/gate.png: the gate with its plaque, lanterns and the studded leaves opened inward;
// - DIR/bridge.png: the arched bridge over the stream with its parapets and lotus;
// - DIR/censer.png, DIR/censer_west.png: the sooted east censer's crane and the bronze west one;
// - DIR/furnace.png: the alchemy furnace with its fire door, fuel box and gourd;
// - DIR/east_wing.png: the waiting room's front with its lattice windows, door and lantern;
// - DIR/hall_front.png: the hall's stairs, open studded door leaves, lanterns and windows.
// Checks that every set drew and that the wing's window glows show in their own colour.
// Exit 1 when a check fails.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/story/stage/story_terrain.hpp"

namespace {

constexpr int W = 1280, H = 720;
using vellmar::StoryTerrain;
using vellmar::WestGardenSets;

engine::Vec3 v3(glm::vec3 v) { return {v.x, v.y, v.z}; }

// A light turned (pitch, yaw) degrees, as the story stage turns its sun, points along its
// turned -z.
engine::Vec3 sun_direction(float pitch_degrees, float yaw_degrees) {
  const float pi = 3.14159265f;
  const float x = pitch_degrees * pi / 180.0f, y = yaw_degrees * pi / 180.0f;
  const engine::Vec3 pitched{0.0f, std::sin(x), -std::cos(x)};
  return {std::sin(y) * pitched.z, pitched.y, std::cos(y) * pitched.z};
}

// The court's terrain node in the picture's world.
class CourtRoot final : public StoryTerrain::SetRoot {
 public:
  CourtRoot(engine::World& world, vellmar::WorldPaints& paints) : world_(world), paints_(paints) {}
  vellmar::TerrainStage& add_terrain(glm::vec3 position) override {
    engine::Node3D n;
    n.name = "StoryTerrain";
    n.transform = engine::translation(v3(position));
    nodes_.push_back(
        std::make_unique<vellmar::TerrainNodes>(world_, world_.add(std::move(n)), paints_));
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

struct View {
  const char* name;
  glm::vec3 aim;
  float size;
  glm::vec3 from;     // the camera stands at aim + from
  float keep = 40.0f;  // how far before the aim the view still draws (close views clip there)
  bool without_gate = false;  // looking through the gate at what stands behind it
};

engine::Camera camera_of(const View& v) {
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = v.size;
  cam.target = {v.aim.x, v.aim.y, v.aim.z};
  cam.position = {v.aim.x + v.from.x, v.aim.y + v.from.y, v.aim.z + v.from.z};
  cam.near_plane = std::max(0.5f, glm::length(v.from) - v.keep);
  cam.far_plane = 80.0f;
  return cam;
}

// Pixels that differ from the background.
int drawn(const engine::Image& img, engine::Color background) {
  const int br = int(std::lround(background.r * 255.0f)), bg = int(std::lround(background.g * 255.0f)),
            bb = int(std::lround(background.b * 255.0f));
  int n = 0;
  for (int py = 0; py < H; ++py) {
    for (int px = 0; px < W; ++px) {
      const std::uint8_t* p = img.pixel(px, py);
      n += std::abs(p[0] - br) + std::abs(p[1] - bg) + std::abs(p[2] - bb) > 24;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("palace_shots");
  if (!check.parse(argc, argv)) return 2;
  const std::string out = check.argument("--out=", ".");
  if (!check.start("宫苑", W, H)) return 1;
  engine::Renderer& r = check.renderer();
  engine::World world;
  vellmar::WorldPaints paints;
  // The story stage's daylight: ambient "#e4e7e9" at 0.57 and a shadowed sun turned (-54, -32).
  world.environment.background = engine::Color::rgb8(0xBFD0CB);
  world.environment.ambient = engine::Color::rgb8(0xE4E7E9);
  world.environment.ambient_energy = 0.57f;
  engine::DirectionalLight sun;
  sun.direction = sun_direction(-54.0f, -32.0f);
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = 0.64f;
  sun.shadows = true;
  sun.shadow_opacity = 0.7f;
  sun.max_distance = 38.0f;
  sun.pancake = 12.0f;
  sun.bias = 0.05f;
  sun.normal_bias = 1.2f;
  world.lights = {sun};
  // The court's story terrain on a summer day, as the prologue lays the sets on it.
  CourtRoot root(world, paints);
  const std::unique_ptr<StoryTerrain> court = StoryTerrain::build(root, false, true);
  court->terrain.set_pasture_weather(1, 0.0);
  court->set_water_time(2.0);
  engine::NodeId gate = 0;
  const auto add = [&](const vellmar::Mesh& mesh, bool shadows) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = vellmar::engine_mesh(mesh, paints);
    if (!shadows) n.shadow = engine::ShadowCasting::OFF;
    const bool drawable = n.mesh != nullptr;
    return drawable ? world.add(std::move(n)) : engine::NodeId(0);
  };
  bool ok = true;
  // Each kind on a fresh builder, as the court builds them when it begins.
  for (std::string_view kind : WestGardenSets::KINDS) {
    WestGardenSets sets;
    const vellmar::Mesh mesh = sets.build(kind);
    std::printf("palace_shots: %.*s %zu triangles\n", int(kind.size()), kind.data(),
                mesh.triangle_count());
    const engine::NodeId id = add(mesh, kind != "lantern_glows");
    if (!id) {
      std::printf("FAIL %.*s has nothing to draw\n", int(kind.size()), kind.data());
      ok = false;
    }
    if (kind == "palace_gate") gate = id;
  }
  const glm::vec3 iso(8.0f, 8.0f, 8.0f);
  const View views[] = {
      {"walk_start", {0.0f, 0.0f, 3.7f}, 5.2f, iso},
      {"court", {0.0f, 0.0f, -2.2f}, 17.0f, iso * 1.6f},
      {"hall_roofs", {0.0f, 2.0f, -6.5f}, 5.6f, iso},
      {"gate", {0.0f, 0.9f, -3.6f}, 2.4f, {3.0f, 1.6f, 9.0f}, 3.0f},
      {"bridge", {0.0f, 0.1f, 2.15f}, 3.4f, iso},
      {"censer", {1.6f, 0.38f, -1.9f}, 1.25f, {0.8f, 3.5f, 9.0f}},
      {"censer_west", {-1.6f, 0.38f, -1.9f}, 1.25f, {-0.8f, 3.5f, 9.0f}},
      {"furnace", {-1.78f, 0.32f, 1.02f}, 1.3f, {6.0f, 7.0f, 10.0f}},
      {"east_wing", {2.9f, 0.7f, -0.35f}, 3.0f, {-6.0f, 5.0f, 8.0f}},
      {"hall_front", {0.0f, 1.1f, -5.6f}, 3.2f, {2.0f, 3.0f, 9.0f}, 40.0f, true},
  };
  paints.resolve(r);
  root.hand_globals(r);
  r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  for (const View& v : views) {
    const engine::Camera cam = camera_of(v);
    if (gate) world.node(gate)->visible = !v.without_gate;
    r.begin_frame(W, H);
    r.clear(world.environment.background);
    r.render_world(world, cam);
    const engine::Image picture = r.read_pixels();
    const std::string path = out + "/" + v.name + ".png";
    if (r.save_screenshot(path) != engine::Error::OK) {
      std::printf("FAIL %s was not written\n", path.c_str());
      ok = false;
    }
    const int n = drawn(picture, world.environment.background);
    std::printf("palace_shots: %s %d pixels drawn\n", v.name, n);
    if (n < W * H / 2) {
      std::printf("FAIL %s shows too little of the court\n", v.name);
      ok = false;
    }
    if (std::string(v.name) == "east_wing") {
      // The wing's window papers glow in their own colour, whatever the light.
      for (float z : {-1.05f, 0.35f}) {
        engine::Vec2 at;
        engine::world_to_screen(cam, {2.706f, 0.75f, z}, W, H, at);
        const std::uint8_t* px = picture.pixel(int(at.x), int(at.y));
        std::printf("palace_shots: window glow at z %.2f: %d %d %d\n", z, px[0], px[1], px[2]);
        if (std::abs(px[0] - 255) + std::abs(px[1] - 227) + std::abs(px[2] - 154) > 12) {
          std::printf("FAIL the east wing's window does not glow\n");
          ok = false;
        }
      }
    }
  }
  check.platform->present();
  return ok ? 0 : 1;
}
