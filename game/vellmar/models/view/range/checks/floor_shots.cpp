// The mountain floor pictures program: `floor_shots --offscreen --out=DIR` builds floors 1, 10,
// 14, 41 (a raider camp's bare fire), 73, 61 (a coast with its boat), 65 (reed ponds), 110 and
// 120 and draws each at 1280 x 720 twice: DIR/floor_<n>.png from the expedition's camera
// (orthographic, 5.6 high, from aim + (18, 18, 18) with the aim 1.9 up from the entrance) and
// DIR/floor_<n>_above.png over the whole floor; then DIR/hearth_<t>.png, the raider fire of
// floor 51 close up 0, 0.5 and 1 s after the floor was built; DIR/marks.png, the fights' pieces on
// floor 14's entrance: a lane and a ring warning at three stages, the bow's lane at three draws,
// plain, fang, charged and hostile arrows, a stone, sparks and a fox's trail; DIR/animals.png, the
// wolf, fox, doe and stag (one row each) caught midway through each of their clips, with a boss of
// the species at the row's end. Exit 1 when a picture cannot be written or shows nothing but the
// background.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"

namespace {

constexpr int W = 1280, H = 720;
constexpr int FLOORS[] = {1, 10, 14, 41, 73, 61, 65, 110, 120};

struct Trip {
  vellmar::RangeLandscape land;
  engine::World world;
  vellmar::view::ModelMaterials materials;
  vellmar::WorldPaints paints;
  engine::NodeId root = 0, ground = 0;
  std::unique_ptr<vellmar::TerrainNodes> stage;
  std::unique_ptr<vellmar::view::RangeLandscapeBuild> build;

  explicit Trip(engine::Renderer& r) : materials(r) {
    world.environment.background = engine::Color::rgb8(0xC9D6DA);
    world.environment.ambient = engine::Color::rgb8(0xCADCE9);
    world.environment.ambient_energy = 0.55f;
    engine::DirectionalLight sun;
    sun.direction = engine::normalize(engine::Vec3{-0.45f, -0.8f, -0.35f});
    sun.color = engine::Color::rgb8(0xFFEFCC);
    sun.energy = 0.75f;
    sun.shadows = true;
    sun.shadow_opacity = 0.6f;
    world.lights = {sun};
  }
  void enter(int depth) {
    if (!stage) {
      // The terrain's chunks are replaced in place floor after floor, under one node.
      engine::Node3D g;
      g.name = "Terrain";
      g.transform = engine::translation(
          {vellmar::RangeTerrain::ORIGIN.x, 0.0f, vellmar::RangeTerrain::ORIGIN.z});
      ground = world.add(std::move(g));
      stage = std::make_unique<vellmar::TerrainNodes>(world, ground, paints);
      build = std::make_unique<vellmar::view::RangeLandscapeBuild>(land, world, materials, *stage);
    }
    if (root) world.remove(root);
    root = world.add(engine::Node3D{});
    engine::Rng generator(static_cast<std::uint64_t>(depth) * 7919u);
    build->surround(root, (depth - 1) / 20, generator, 1, depth % 10 == 0, depth);
  }
};

// Pixels that differ from the background.
int drawn(const engine::Image& img, engine::Color background) {
  int n = 0;
  const int br = int(background.r * 255 + 0.5f), bg = int(background.g * 255 + 0.5f),
            bb = int(background.b * 255 + 0.5f);
  for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    if (std::abs(img.rgba[i] - br) + std::abs(img.rgba[i + 1] - bg) + std::abs(img.rgba[i + 2] - bb) > 24) ++n;
  }
  return n;
}

bool shoot(engine::Renderer& r, Trip& trip, const engine::Camera& cam, const std::string& path) {
  trip.materials.resolve(r);
  trip.paints.resolve(r);
  vellmar::FaunaPaint::resolve(r);
  if (trip.stage)
    for (const auto& [name, value] : trip.stage->globals) r.set_global(name, value);
  r.begin_frame(W, H);
  r.clear(trip.world.environment.background);
  r.render_world(trip.world, cam);
  const engine::Image picture = r.read_pixels();
  const bool saved = r.save_screenshot(path) == engine::Error::OK;
  const int shown = drawn(picture, trip.world.environment.background);
  engine::FramePlan plan;
  engine::build_frame_plan(trip.world, cam, float(W) / H, plan);
  std::printf("floor_shots: %s: %d pixels drawn, %d draw calls, %llu triangles\n", path.c_str(),
              shown, plan.color.stats.draw_calls,
              static_cast<unsigned long long>(plan.color.stats.triangles));
  if (!saved || shown < W * H / 10) {
    std::printf("FAIL %s\n", path.c_str());
    return false;
  }
  return true;
}

engine::Camera expedition_camera(const vellmar::RangeLandscape& land) {
  const vellmar::MapPoint aim{land.entry_point.x, land.entry_point.y - 1.9};
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 5.6f;
  cam.target = {float(aim.x), float(land.elevation(aim)), float(aim.y)};
  cam.position = cam.target + engine::Vec3{18, 18, 18};
  cam.far_plane = 120.0f;
  return cam;
}

engine::Camera above() {
  engine::Camera cam;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 60.0f;
  cam.target = {0, 0, 0};
  cam.position = {0.0f, 80.0f, 0.01f};
  cam.up = {0, 0, -1};
  cam.far_plane = 160.0f;
  return cam;
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("floor_shots");
  if (!check.parse(argc, argv)) return 2;
  std::string out = ".";
  for (const std::string& a : check.options.start_arguments) {
    if (a.rfind("--out=", 0) == 0) {
      out = a.substr(6);
    } else {
      return check.fail("unknown option " + a, 2);
    }
  }
  if (!check.start("山层", W, H)) return 1;
  engine::Renderer& r = check.renderer();
  bool ok = true;
  Trip trip(r);
  for (const int depth : FLOORS) {
    trip.enter(depth);
    const std::string name = out + "/floor_" + std::to_string(depth);
    ok = shoot(r, trip, expedition_camera(trip.land), name + ".png") && ok;
    ok = shoot(r, trip, above(), name + "_above.png") && ok;
    check.platform->present();
  }
  trip.enter(51);
  engine::Camera close;
  close.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  close.ortho_height = 1.6f;
  const engine::Vec3 fire = engine::translation_of(trip.world.global_transform(trip.build->camp_hearth));
  close.target = fire + engine::Vec3{0.0f, 0.15f, 0.0f};
  close.position = close.target + engine::Vec3{6, 5, 6};
  const char* moments[] = {"0", "0.5", "1"};
  for (int i = 0; i < 3; ++i) {
    if (i) {
      for (int k = 0; k < 15; ++k) trip.world.update(1.0f / 30.0f);
    }
    ok = shoot(r, trip, close, out + "/hearth_" + moments[i] + ".png") && ok;
  }
  check.platform->present();

  trip.enter(14);
  vellmar::view::RangeEffects fx(trip.world, trip.materials);
  const vellmar::MapPoint at{trip.land.entry_point.x, trip.land.entry_point.y - 1.9};
  const auto ground = [&](double dx, double dy) {
    const vellmar::MapPoint p{at.x + dx, at.y + dy};
    return engine::Vec3{float(p.x), float(trip.land.elevation(p)), float(p.y)};
  };
  const auto holder = [&](engine::Vec3 p, float yaw = 0.0f, engine::Vec3 scale = {1, 1, 1}) {
    engine::Node3D n;
    n.parent = trip.root;
    n.transform = engine::compose(p, engine::rotation(yaw, {0, 1, 0}), scale);
    return trip.world.add(std::move(n));
  };
  const float stages[] = {0.2f, 0.6f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    const engine::NodeId lane = fx.warning(holder(ground(-1.6 + 0.8 * i, -0.9), 0.0f, {0.6f, 1, 1.6f}), false);
    fx.update_warning(lane, stages[i], i == 2 ? 1.0f : 0.0f, {0.6f, 1.6f});
    const engine::NodeId ring = fx.warning(holder(ground(-1.4 + 0.9 * i, 1.3), 0.0f, {0.4f, 1, 0.4f}), true);
    fx.update_warning(ring, stages[i], i == 2 ? 1.0f : 0.0f);
    const engine::NodeId bow = fx.bow_reticle(holder(ground(1.3, -1.2 + 0.5 * i), 1.57f, {0.3f, 1, 1.0f + i * 0.5f}));
    const_cast<engine::Material&>(*trip.world.node(bow)->material_override)
        .set("charge", engine::ShaderParam::real(stages[i]));
  }
  const bool flags[][3] = {{false, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (int i = 0; i < 4; ++i) {
    engine::Vec3 p = ground(-1.2 + 0.7 * i, 0.1);
    p.y += 0.45f;
    fx.arrow_projectile(holder(p, 0.6f, {1.8f, 1.8f, 1.8f}), flags[i][0], false, flags[i][2], flags[i][1]);
  }
  engine::Vec3 stone = ground(1.8, 0.3);
  stone.y += 0.4f;
  fx.arrow_projectile(holder(stone, 0.6f, {1.8f, 1.8f, 1.8f}), true, true);
  fx.fox_trail(holder(ground(0.4, 0.8), 0.0f, {1.6f, 1.6f, 1.6f}));
  for (int i = 0; i < 5; ++i) {
    engine::Vec3 p = ground(0.2 + 0.12 * i, -0.2);
    p.y += 0.2f + 0.07f * i;
    fx.form(trip.root, p, {0.06f, 0.06f, 0.06f}, engine::Color::rgb8(i % 2 ? 0xFFD45A : 0xE8E2D0), i % 2 == 0);
  }
  engine::Camera marks = expedition_camera(trip.land);
  ok = shoot(r, trip, marks, out + "/marks.png") && ok;
  check.platform->present();

  // The animals on a plain meadow, each caught 0.45 of the way through its clip.
  Trip sheet(r);
  sheet.root = sheet.world.add(engine::Node3D{});
  {
    engine::Node3D meadow;
    meadow.kind = engine::Node3D::Kind::MESH;
    meadow.parent = sheet.root;
    meadow.mesh = engine::Mesh::make(engine::box_mesh({12.0f, 0.02f, 12.0f}));
    meadow.transform = engine::translation({0, -0.01f, 0});
    auto grass = std::make_shared<engine::Material>();
    grass->albedo_source = engine::AlbedoSource::COLOR;
    grass->albedo = engine::Color::rgb8(0x8E9A6A);
    meadow.material_override = grass;
    sheet.world.add(std::move(meadow));
  }
  vellmar::view::RangeEffects herd(sheet.world, sheet.materials);
  const std::vector<std::vector<std::string>> clips = {
      {"Idle", "Walk", "Idle_2_HeadLow", "Attack"},
      {"Idle", "Walk", "Attack", "Gallop_Jump"},
      {"Idle", "Walk", "Idle_Headlow", "Attack_Kick"},
      {"Idle", "Walk", "Attack_Headbutt", "Gallop_Jump"}};
  std::vector<engine::NodeId> beasts;
  for (int species = 0; species < 4; ++species) {
    for (int c = 0; c <= 4; ++c) {
      const bool boss = c == 4;
      engine::Node3D spot;
      spot.parent = sheet.root;
      // Rows run back along -x (away from the camera's right), columns along z; all face +x
      // a little turned, so the side of the body shows.
      spot.transform = engine::compose({1.2f - 0.8f * species, 0.0f, -1.6f + 0.8f * c},
                                       engine::rotation(0.25f, {0, 1, 0}), {1, 1, 1});
      const engine::NodeId beast = herd.animal(sheet.world.add(std::move(spot)), species, boss);
      const std::string& clip = boss ? clips[std::size_t(species)][3] : clips[std::size_t(species)][std::size_t(c)];
      herd.animate(beast, clip);
      beasts.push_back(beast);
    }
  }
  // Past the blend from idling, then each clip put at its moment.
  herd.advance_animals(0.2f);
  for (const engine::NodeId beast : beasts)
    if (engine::ClipPlayer* p = herd.animator(beast)) p->seek(0.45f * p->length());
  herd.advance_animals(0.0f);
  engine::Camera side;
  side.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  side.ortho_height = 2.4f;
  side.target = {-0.1f, 0.15f, 0.0f};
  side.position = side.target + engine::Vec3{18, 9, 3};
  side.far_plane = 120.0f;
  ok = shoot(r, sheet, side, out + "/animals.png") && ok;
  check.platform->present();
  return ok ? 0 : 1;
}
