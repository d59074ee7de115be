// The beacon shots program: `beacon_shots --offscreen --out=DIR` draws four beacon towers side by
// side at 1280 x 720, their smoke 0, 1, 2 and 3.5 s into the signal, writes DIR/beacon.png and
// checks that the column rises: hardly any smoke as it is lit, more after a second, and a full
// column from two seconds on (exit 1 otherwise).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/launch_options.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/models/coastal_beacon.hpp"
#include "game/vellmar/models/view/beacon_view.hpp"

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  std::string error, out = ".";
  if (!engine::parse_launch_options(args, options, error)) {
    std::fprintf(stderr, "beacon_shots: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& a : options.start_arguments)
    if (a.rfind("--out=", 0) == 0) out = a.substr(6);
  engine::PlatformConfig config;
  config.backend = engine::Backend::OFFSCREEN;
  config.width = W;
  config.height = H;
  config.title = "烽火台";
  auto platform = engine::make_platform(config);
  if (!platform->start(&error)) {
    std::fprintf(stderr, "beacon_shots: %s\n", error.c_str());
    return 1;
  }
  engine::Renderer& r = *platform->renderer();
  vellmar::view::ModelMaterials materials(r);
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
  platform->present();
  int n[4];
  for (int i = 0; i < 4; ++i) {
    n[i] = smoke_pixels(picture, cam, (float(i) - 1.5f) * SPACING);
    std::printf("beacon_shots: %.1f s: %d smoke pixels\n", TIMES[i], n[i]);
  }
  if (!(n[0] < 500 && n[1] > n[0] + 1000 && n[2] > n[1] * 3 / 2 && n[3] > n[1] * 3 / 2)) {
    std::printf("FAIL the column does not rise and fill as its signal goes on\n");
    failed = true;
  }
  return failed ? 1 : 0;
}
