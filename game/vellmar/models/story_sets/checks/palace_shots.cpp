// The palace court's pictures: `palace_shots --offscreen --out=DIR` draws the five sets together
// at 1280 x 720 in the daylight studio, the glows without shadows, on a plain court ground of
// grass, paved walks, the jade stream and the two ponds (flat cells of the court's map):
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
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"

namespace {

constexpr int W = 1280, H = 720;
using vellmar::WestGardenSets;

bool water_at(float x, float z) {
  const auto in = [&](float x0, float x1, float z0, float z1) {
    return x >= x0 && x <= x1 && z >= z0 && z <= z1;
  };
  if (std::fabs(z - 2.0f) < 0.55f && std::fabs(x) <= 8.5f) return true;
  return in(-7.5f, -3.1f, -1.5f, 3.5f) || in(-6.5f, -4.1f, -3.5f, -1.5f) ||
         in(3.1f, 7.5f, 1.5f, 4.5f) || in(4.5f, 8.5f, -5.5f, -1.5f);
}

bool paved_at(float x, float z) {
  return (std::fabs(x) <= 2.2f && z >= 3.0f && z <= 5.6f) ||
         (std::fabs(x) <= 2.3f && z >= -3.5f && z <= 1.1f) ||
         (std::fabs(x) <= 4.2f && z >= -8.2f && z <= -3.5f);
}

// A plain ground under the sets: one flat cell per point of the court's 32 by 32 map, grass
// and paving at -0.014, water cells sunk to the waterline with earth banks around them.
vellmar::Mesh court_ground() {
  vellmar::VillageMesh kit;
  kit.start();
  const glm::vec4 grass = vellmar::color_hex("8d9f66"), paving = vellmar::color_hex("b3ad9c");
  const glm::vec4 water = vellmar::color_hex("4d8580"), bank = vellmar::color_hex("7b6a52");
  const float ground = -0.014f, waterline = -0.18f;
  for (int cz = 0; cz < 32; ++cz) {
    for (int cx = 0; cx < 32; ++cx) {
      const float x = float(cx - 16), z = float(cz - 20);
      const bool wet = water_at(x, z);
      const float y = wet ? waterline : ground;
      glm::vec4 c = wet ? water : paved_at(x, z) ? paving : grass;
      if (!wet) c = vellmar::lighten(c, 0.025f * float((cx * 7 + cz * 3) % 3));
      kit.quad({x - 0.5f, y, z + 0.5f}, {x + 0.5f, y, z + 0.5f}, {x + 0.5f, y, z - 0.5f},
               {x - 0.5f, y, z - 0.5f}, c);
      if (!wet) continue;
      // Banks toward dry neighbours.
      const struct {
        float dx, dz;
      } sides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : sides) {
        if (water_at(x + s.dx, z + s.dz)) continue;
        const glm::vec3 m(x + 0.5f * s.dx, 0.0f, z + 0.5f * s.dz);
        const glm::vec3 along(0.5f * s.dz, 0.0f, 0.5f * s.dx);
        const glm::vec3 a = m - along, b = m + along;
        kit.quad({a.x, ground, a.z}, {b.x, ground, b.z}, {b.x, waterline, b.z},
                 {a.x, waterline, a.z}, bank);
      }
    }
  }
  return kit.commit();
}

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
  vellmar::view::ModelMaterials materials(r);
  engine::World world;
  world.lights.resize(1);
  vellmar::VillageLighting::studio(world.environment, world.lights[0]);
  engine::NodeId gate = 0;
  const auto add = [&](const vellmar::Mesh& mesh, bool shadows) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = materials.mesh(mesh);
    if (!shadows) n.shadow = engine::ShadowCasting::OFF;
    const bool drawable = n.mesh != nullptr;
    return drawable ? world.add(std::move(n)) : engine::NodeId(0);
  };
  bool ok = add(court_ground(), true) != 0;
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
