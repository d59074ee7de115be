// The coast scenery shots program: `coast_shots --offscreen --out=DIR` draws at 1280 x 720
// - DIR/beacon.png: four beacon towers side by side, their smoke 0, 1, 2 and 3.5 s into the
//   signal, and checks that the column rises: hardly any smoke as it is lit, more after a
//   second, a full column from two seconds on;
// - DIR/dissolve.png: a fallen militiaman of the mesh kit at 0, 0.2, 0.5 and 0.9 of his
//   dissolve, and checks that he is whole at first (the break-up waits for 18 % of the time),
//   then less of him is left each time;
// - DIR/dissolve_skinned.png: the same four moments on a skinned figure of the character content
//   (skinned on the CPU, its face textured), each taken off by the dissolve's own play, with the
//   same check.
// - DIR/coast.png: the coast around the battle board with the shore at 10.2 and the fort gate
//   at level 2: the road, the beach rows into the water, the grass, the woods; checks that the
//   road shows, and, drawing it again without the grass, that the grass shows but never on the
//   road's centre line or the sand;
// - DIR/coast_closeup.png: the road's bend before the gate close up, its tufts beside the road.
// Exit 1 when a check fails.
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/equipment/checks/equipment_figure.hpp"
#include "game/vellmar/models/view/coast/beacon_view.hpp"
#include "game/vellmar/models/view/coast/coast_view.hpp"
#include "game/vellmar/models/view/defeat.hpp"

namespace {

constexpr int W = 1280, H = 720;
constexpr float TIMES[] = {0.0f, 1.0f, 2.0f, 3.5f};
constexpr float SPACING = 4.2f;

// Pixels over a tower that differ from the sky: the smoke above the fire.
int smoke_pixels(const engine::Image& img, const engine::Camera& cam, float x) {
  engine::Vec2 lo, hi;
  engine::world_to_screen(cam, {x - 1.4f, 1.9f, 0.0f}, W, H, lo);
  engine::world_to_screen(cam, {x + 2.4f, 5.8f, 0.0f}, W, H, hi);
  const std::uint8_t* sky = img.pixel(4, 4);
  int n = 0;
  for (int py = std::max(0, int(hi.y)); py < std::min(H, int(lo.y)); ++py) {
    for (int px = std::max(0, int(lo.x)); px < std::min(W, int(hi.x)); ++px) {
      const std::uint8_t* p = img.pixel(px, py);
      n += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 24;
    }
  }
  return n;
}

// Pixels of a box of the screen that differ from the sky.
int drawn_pixels(const engine::Image& img, engine::Vec2 lo, engine::Vec2 hi) {
  const std::uint8_t* sky = img.pixel(4, 4);
  int n = 0;
  for (int py = std::max(0, int(lo.y)); py < std::min(H, int(hi.y)); ++py) {
    for (int px = std::max(0, int(lo.x)); px < std::min(W, int(hi.x)); ++px) {
      const std::uint8_t* p = img.pixel(px, py);
      n += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 24;
    }
  }
  return n;
}

// A militiaman of the kit: legs, a padded coat, a head under a conical hat, a spear.
vellmar::Mesh militiaman() {
  vellmar::VillageMesh kit;
  kit.start();
  const glm::vec4 coat = vellmar::color_hex("5b6e7c"), skin = vellmar::color_hex("e2b896");
  for (float x : {-0.09f, 0.09f})
    kit.box(x, 0.0f, 0.0f, 0.11f, 0.45f, 0.12f, vellmar::color_hex("3d3a36"));
  kit.box(0.0f, 0.45f, 0.0f, 0.36f, 0.42f, 0.22f, coat);
  kit.box(0.0f, 0.8f, 0.0f, 0.4f, 0.06f, 0.24f, vellmar::color_hex("a3423a"));
  kit.round_form({0.0f, 0.86f, 0.0f}, 0.2f, 0.1f, 0.1f, skin);
  kit.round_form({0.0f, 1.06f, 0.0f}, 0.14f, 0.22f, 0.0f, vellmar::VillageMesh::STRAW, 10);
  for (float x : {-0.23f, 0.23f}) kit.box(x, 0.5f, 0.0f, 0.09f, 0.36f, 0.1f, coat);
  kit.box(0.3f, 0.0f, 0.08f, 0.03f, 1.5f, 0.03f, vellmar::VillageMesh::TIMBER);
  kit.round_form({0.3f, 1.5f, 0.08f}, 0.14f, 0.03f, 0.0f, vellmar::color_hex("9aa0a0"), 6);
  return kit.commit();
}

// Pixels left of each of four figures standing 1.2 apart along x, seen by `cam`; true when the
// first two moments are whole alike and less is left at each later one.
bool breaks_up(const engine::Image& picture, const engine::Camera& cam, const char* what) {
  constexpr float MOMENTS[] = {0.0f, 0.2f, 0.5f, 0.9f};
  int left[4];
  for (int i = 0; i < 4; ++i) {
    engine::Vec2 lo, hi;
    const float x = (float(i) - 1.5f) * 1.2f;
    engine::world_to_screen(cam, {x - 0.5f, 1.9f, 0.0f}, W, H, lo);
    engine::world_to_screen(cam, {x + 0.5f, -0.05f, 0.0f}, W, H, hi);
    left[i] = drawn_pixels(picture, lo, hi);
    std::printf("coast_shots: %s dissolve %.1f: %d pixels\n", what, MOMENTS[i], left[i]);
  }
  if (left[1] * 50 > left[0] * 49 && left[2] < left[1] && left[3] * 4 < left[2]) return true;
  std::printf("FAIL the %s figure does not stay whole and then break up\n", what);
  return false;
}

engine::TextureId texture_of(engine::Renderer& r, const std::vector<std::uint8_t>& png) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
  if (!px) return 0;
  const engine::TextureId id = r.create_texture(w, h, px);
  stbi_image_free(px);
  return id;
}

// Four militiamen at four moments of their dissolve; true when less is left each time.
bool dissolve_shot(engine::Renderer& r, vellmar::view::ModelMaterials& materials,
                   const std::string& path) {
  namespace defeat = vellmar::view::defeat;
  constexpr float MOMENTS[] = {0.0f, 0.2f, 0.5f, 0.9f};
  engine::World world;
  world.environment.background = engine::Color::rgb8(0xC9D6DA);
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.5f, -0.8f, -0.4f});
  sun.energy = 0.75f;
  world.lights = {sun};
  vellmar::MaterialDescription program;
  program.shader = "dissolve";
  program.shared = false;
  const auto made = materials.material(program);
  const vellmar::Mesh kit = militiaman();
  auto mesh = materials.mesh(kit);
  const auto shown = materials.material(kit.surfaces[0].material);
  for (int i = 0; i < 4; ++i) {
    const float t = MOMENTS[i];
    auto paint = defeat::dissolve_material(*shown, mesh->bounds(), made ? made->shader : 0);
    paint->set("progress", engine::ShaderParam::real(defeat::progress(t)));
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.mesh = mesh;
    n.surface_overrides = {paint};
    n.transform = engine::translation({(float(i) - 1.5f) * 1.2f + defeat::sway(t), 0.0f, 0.0f});
    world.add(std::move(n));
  }
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 2.6f;
  cam.position = {3.0f, 3.4f, 6.0f};
  cam.target = {0.0f, 0.75f, 0.0f};
  r.begin_frame(W, H);
  r.clear(world.environment.background);
  r.render_world(world, cam);
  const engine::Image picture = r.read_pixels();
  bool ok = r.save_screenshot(path) == engine::Error::OK;
  return breaks_up(picture, cam, "kit") && ok;
}

// Four skinned figures at four moments of their dissolve, each started by `defeat::play`: the
// later moments start first, so that one clock brings every figure to its own moment.
bool skinned_dissolve_shot(engine::Renderer& r, vellmar::view::ModelMaterials& materials,
                           const std::string& path) {
  namespace defeat = vellmar::view::defeat;
  constexpr float MOMENTS[] = {0.0f, 0.2f, 0.5f, 0.9f};
  vellmar::view::FigureLibrary library;
  std::string error;
  if (!library.load(std::string(CONTENT_DIR) + "/", &error)) {
    std::printf("FAIL the figure's model: %s\n", error.c_str());
    return false;
  }
  for (const auto& mat : library.model.materials) {
    if (mat.image < 0) continue;
    const engine::TextureId t = texture_of(r, library.model.images[std::size_t(mat.image)]);
    if (mat.name == "Face") library.face_texture = t;
    if (mat.name == "Eyes") library.eye_texture = t;
  }
  engine::World world;
  world.environment.background = engine::Color::rgb8(0xC9D6DA);
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.5f, -0.8f, -0.4f});
  sun.energy = 0.75f;
  world.lights = {sun};
  std::vector<std::unique_ptr<vellmar::view::PosedFigure>> figures;
  for (int i = 0; i < 4; ++i) {
    figures.push_back(std::make_unique<vellmar::view::PosedFigure>(
        world, library, engine::Vec3{(float(i) - 1.5f) * 1.2f, 0.0f, 0.0f}, 0.45f, 1.0f,
        "work/BuildHammer", 0.55f));
    figures.back()->pose();
  }
  float clock = 0.0f;
  for (int i = 3; i >= 0; --i) {
    const float start = (MOMENTS[3] - MOMENTS[i]) * defeat::SECONDS;
    world.update(start - clock);
    clock = start;
    defeat::play(world, figures[std::size_t(i)]->root(), materials);
  }
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 2.6f;
  cam.position = {3.0f, 3.4f, 6.0f};
  cam.target = {0.0f, 0.8f, 0.0f};
  r.begin_frame(W, H);
  r.clear(world.environment.background);
  r.render_world(world, cam);
  const engine::Image picture = r.read_pixels();
  const bool saved = r.save_screenshot(path) == engine::Error::OK;
  return breaks_up(picture, cam, "skinned") && saved;
}

// The coast and the gate from above the sea, the way the coastal watch looks at them.
bool coast_shot(engine::Renderer& r, vellmar::view::ModelMaterials& materials,
                const std::string& path) {
  engine::World world;
  world.environment.background = engine::Color::rgb8(0x9DB7B5);
  world.environment.ambient = engine::Color::rgb8(0xCADCE9);
  world.environment.ambient_energy = 0.6f;
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.45f, -0.8f, -0.35f});
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = 0.75f;
  sun.shadows = true;
  sun.max_distance = 60.0f;
  world.lights = {sun};
  vellmar::view::CoastScenery coast;
  coast.build(
      world, materials,
      [&](const engine::TextureDesc& d, const std::uint8_t* texels, std::size_t bytes) {
        return r.create_texture(d, texels, bytes);
      },
      10.2f);
  vellmar::VillageMesh kit;
  kit.start();
  vellmar::Gate::build(kit, 2, vellmar::Defense::DEVICE_X);
  engine::Node3D gate;
  gate.kind = engine::Node3D::Kind::MESH;
  gate.mesh = materials.mesh(kit.commit());
  world.add(std::move(gate));
  // The sea the board lays over the shallows.
  auto sea = std::make_shared<engine::Material>();
  sea->albedo_source = engine::AlbedoSource::COLOR;
  sea->albedo = engine::Color{0.36f, 0.55f, 0.58f, 0.78f};
  sea->blend = engine::BlendMode::ALPHA;
  engine::Node3D water;
  water.kind = engine::Node3D::Kind::MESH;
  water.mesh = engine::Mesh::make(engine::box_mesh({120.0f, 0.02f, 40.0f}));
  water.transform = engine::translation({3.5f, -0.08f, 30.0f});
  water.material_override = sea;
  water.shadow = engine::ShadowCasting::OFF;
  world.add(std::move(water));
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 26.0f;
  cam.target = {3.5f, 0.0f, -6.0f};
  cam.position = cam.target + engine::Vec3{14.0f, 22.0f, 26.0f};
  cam.far_plane = 150.0f;
  const auto draw = [&](const engine::Camera& c) {
    r.begin_frame(W, H);
    r.clear(world.environment.background);
    r.render_world(world, c);
    return r.read_pixels();
  };
  const engine::Image picture = draw(cam);
  bool ok = r.save_screenshot(path) == engine::Error::OK;
  engine::Camera close = cam;
  close.ortho_height = 7.0f;
  close.target = {4.0f, 0.0f, -17.0f};
  close.position = close.target + engine::Vec3{14.0f, 22.0f, 26.0f};
  draw(close);
  ok = r.save_screenshot(path.substr(0, path.size() - 4) + "_closeup.png") == engine::Error::OK &&
       ok;
  for (engine::NodeId id : coast.grass_batches) world.node(id)->visible = false;
  const engine::Image bare = draw(cam);
  const auto changed = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= W || py >= H) return false;
    const std::uint8_t *a = picture.pixel(px, py), *b = bare.pixel(px, py);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
  };
  int grown = 0;
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) grown += changed(px, py);
  // Points on the road's centre line and on the sand, each with a few pixels around it.
  int misplaced = 0;
  const auto probe = [&](float x, float z) {
    engine::Vec2 at;
    engine::world_to_screen(cam, {x, 0.0f, z}, W, H, at);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) misplaced += changed(int(at.x) + dx, int(at.y) + dy);
  };
  for (float z = -44.0f; z <= 6.0f; z += 0.5f) {
    if (z < -8.0f || z > -1.0f)
      probe(float(vellmar::Coast::path_x(z)), z);  // the gate stands between
  }
  for (float x = -14.0f; x <= 22.0f; x += 0.5f) probe(x, 9.2f);
  std::printf("coast_shots: grass %d pixels, %d on the road or the sand\n", grown, misplaced);
  if (grown < 40000 || misplaced > 0) {
    std::printf("FAIL the grass does not grow where it should\n");
    ok = false;
  }
  // The road on the centre line inland differs from the grass beside it.
  engine::Vec2 road, grass;
  engine::world_to_screen(cam, {float(vellmar::Coast::path_x(-16.0)), 0.0f, -16.0f}, W, H, road);
  engine::world_to_screen(cam, {float(vellmar::Coast::path_x(-16.0)) - 1.9f, 0.0f, -16.0f}, W, H,
                          grass);
  const std::uint8_t* a = picture.pixel(int(road.x), int(road.y));
  const std::uint8_t* b = picture.pixel(int(grass.x), int(grass.y));
  const int gap = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  std::printf("coast_shots: road %d %d %d, grass %d %d %d\n", a[0], a[1], a[2], b[0], b[1], b[2]);
  if (gap < 24) {
    std::printf("FAIL the road does not show on the coast's ground\n");
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("coast_shots");
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string out = ".";
  for (const std::string& a : options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  if (!check.start("烽火台", W, H)) return 1;
  engine::Platform& platform = *check.platform;
  engine::Renderer& r = check.renderer();
  vellmar::view::ModelMaterials materials(r);
  // Summer leaves in their own colours.
  r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  engine::World world;
  world.environment.background = engine::Color::rgb8(0xC9D6DA);
  world.environment.ambient = engine::Color::rgb8(0xCADCE9);
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.5f, -0.8f, -0.4f});
  sun.color = engine::Color::rgb8(0xFFEFCC);
  sun.energy = 0.7f;
  sun.shadows = true;
  world.lights = {sun};
  // Four towers in a row, each column with its own paint and time.
  std::vector<vellmar::view::CoastalBeacon> beacons(4);
  for (int i = 0; i < 4; ++i) {
    beacons[std::size_t(i)].enter(world, materials);
    const float x = (float(i) - 1.5f) * SPACING;
    world.set_transform(beacons[std::size_t(i)].tower, engine::translation({x, 0.0f, 0.0f}));
    beacons[std::size_t(i)].signal_at(TIMES[i]);
  }
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 8.6f;
  cam.position = {9.0f, 9.5f, 16.0f};
  cam.target = {0.0f, 2.6f, 0.0f};
  cam.far_plane = 80.0f;
  r.begin_frame(W, H);
  r.clear(world.environment.background);
  r.render_world(world, cam);
  const engine::Image picture = r.read_pixels();
  const std::string path = out + "/beacon.png";
  bool failed = r.save_screenshot(path) != engine::Error::OK;
  platform.present();
  int n[4];
  for (int i = 0; i < 4; ++i) {
    n[i] = smoke_pixels(picture, cam, (float(i) - 1.5f) * SPACING);
    std::printf("coast_shots: %.1f s: %d smoke pixels\n", TIMES[i], n[i]);
  }
  if (!(n[0] < 500 && n[1] > n[0] + 1000 && n[2] > n[1] * 3 / 2 && n[3] > n[1] * 3 / 2)) {
    std::printf("FAIL the column does not rise and fill as its signal goes on\n");
    failed = true;
  }
  if (!dissolve_shot(r, materials, out + "/dissolve.png")) failed = true;
  if (!skinned_dissolve_shot(r, materials, out + "/dissolve_skinned.png")) failed = true;
  if (!coast_shot(r, materials, out + "/coast.png")) failed = true;
  platform.present();
  return failed ? 1 : 0;
}
