// The crowd's pictures: `crowd_shots --offscreen --out=DIR` draws sixty residents in the village
// view at 1280 x 720 (walking, hammering, hoeing, carrying, eating and talking, a talker holding
// a rod) from near, where they take the detailed parts, from far, where all take the coarse
// ones, and close on two groups; writes DIR/crowd_*.png (exit 1 when a shot cannot be written).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Builds small scenes in code and saves one picture of each. Stage owns a village, its life world
// and the view over them; crowd_shot() makes a new Stage per picture, aims it, then alternates
// populate() with the view's sync() before shoot() copies the view's target into the frame and
// saves it. beside_shot() does without Stage and places actors and crowd figures in a bare render
// world. Both report whether the file was saved, and main() folds the results into the exit code.
struct Stage {
  testing::BareLand bare;
  Village village{1};
  World world;
  VillageView view;
  Stage() {
    village.clock = 0.42;
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  // Solves for the offset that puts p at the centre of the 1280 by 720 picture, where a point
  // lands at iso * scale + position. With iso.x 100 and scale 3.6 the offset is 280, and 360 + 280
  // gives 640.
  void aim(MapPoint p, double scale) {
    const MapPoint iso = Land::iso(p);
    world.scale = scale;
    world.position = {640.0 - iso.x * scale, 360.0 - iso.y * scale};
  }
};

// Sixty people in six groups of ten around (cx, cy): each group one activity.
void populate(Stage& s, double cx, double cy, double t) {
  const char* kinds[6] = {"walk", "smith", "farm", "carry", "eat", "talk"};
  for (int i = 0; i < 60; ++i) {
    const int group = i / 10, k = i % 10;
    // Groups fill three columns and two rows. Group 1 (smith) is centred on (cx, cy - 1.7) and
    // group 5 (talk) on (cx + 3.2, cy + 1.7); main() aims its close shots with these same offsets,
    // so change them together.
    const double gx = cx + (group % 3) * 3.2 - 3.2, gy = cy + (group / 3) * 3.4 - 1.7;
    MapPoint p{gx + (k % 4) * 0.7 - 1.0, gy + (k / 4) * 0.8 - 0.8};
    Value r = {{"id", 11 + i}, {"contract", -1}};
    Puppet& puppet = s.world.people[11 + i];
    const std::string kind = kinds[group];
    puppet.activity = "idle";
    if (kind == "walk") {
      puppet.activity = "walk";
      // The walk wraps after 1.6 tiles, and k staggers the start: at t = 0 person 3 is 0.9 along,
      // while person 6 reaches 1.8 and wraps to 0.2.
      p.x += std::fmod(t * 0.6 + k * 0.3, 1.6);
    } else if (kind == "smith") {
      puppet.activity = "work";
      r["work_kind"] = k % 2 ? "smith" : "build";
      r["work_yaw"] = 0.6;
      // The cycle stays in [0, 1), and the k term keeps neighbours out of step, so one picture
      // shows several phases of the stroke.
      puppet.work_cycle = std::fmod(t / 1.0 + k * 0.13, 1.0);
    } else if (kind == "farm") {
      puppet.activity = "work";
      r["work_kind"] = k % 3 == 0 ? "timber" : "farm";
      r["work_yaw"] = -0.4;
      puppet.work_cycle = std::fmod(t / 1.2 + k * 0.17, 1.0);
    } else if (kind == "carry") {
      puppet.activity = "walk";
      puppet.cargo_kind = "wood";
      puppet.cargo_amount = 2;
      p.y += std::fmod(t * 0.5 + k * 0.2, 1.2);
    } else if (kind == "eat") {
      puppet.activity = "eat";
      r["eating"] = true;
      r["eat_yaw"] = 0.785;
    } else {
      // Talkers keep the idle activity. Face alternates by person while rear changes every two, so
      // four neighbours cover all four combinations.
      r["face"] = k % 2 ? 1 : -1;
      r["rear"] = k % 4 < 2;
    }
    if (k == 3) r["head"] = "straw";
    if (k == 5) r["clothing_color"] = "plum";
    if (k == 7 && group == 0) r["weapon"] = "bronze_blade";
    if (k == 2 && group == 5) r["weapon"] = "fishing_rod";  // a talker with a rod in hand
    r["x"] = p.x;
    r["y"] = p.y;
    // The record is stored last, once the activity and the per-person extras are in it; its x and
    // y and the puppet's position come from the same p.
    puppet.record = r;
    puppet.position = Land::iso(p);
  }
}

bool shoot(engine::Renderer& r, Stage& s, const std::string& path) {
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  s.view.render_picture(r);
  // The view has drawn into its own scene_target by now, so the frame is begun and cleared afresh
  // before that texture is laid over it.
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  engine::DrawList list;
  engine::ui::Canvas c(list);
  // The source rectangle starts at v = 1 with height -1, which turns the target's picture upside
  // down as it is copied.
  c.texture({{0.0f, 0.0f}, {1280.0f, 720.0f}}, r.render_target_texture(s.view.scene_target),
            engine::Rect{0.0f, 1.0f, 1.0f, -1.0f});
  r.draw(list);
  const bool ok = r.save_screenshot(path) == engine::Error::OK;
  std::printf("crowd_shots: %s %s (%d people, tier %d, %d draw calls)\n", path.c_str(),
              ok ? "written" : "NOT WRITTEN", s.view.crowd.drawn(), s.view.crowd.frame_tier(),
              s.view.crowd.draw_calls());
  return ok;
}

bool crowd_shot(engine::Renderer& r, const std::string& out, double scale, MapPoint look = {}) {
  Stage s;
  const double cx = 14.0, cy = 24.0;
  s.village.player["x"] = cx + 4.5;
  s.village.player["y"] = cy + 3.5;
  s.aim({cx + look.x, cy + look.y}, scale);
  // Moves the people in steps of 0.033 s and syncs the view after each, so it sees continuous
  // motion. Only the last state is drawn, at t = 29 * 0.033, about 0.96 s.
  for (int f = 0; f < 30; ++f) {
    populate(s, cx, cy, f * 0.033);
    s.view.sync(0.033);
  }
  return shoot(r, s, out);
}

// A crowd figure (right) beside an actor (left) of the same look, both standing idle, under the
// same light: the crowd's parts, dyes and proportions against the actor's.
bool beside_shot(engine::Renderer& r, const std::string& out) {
  engine::World world;
  world.environment.background = engine::Color::rgb8(0xE8E4CC);
  world.environment.ambient = engine::Color::rgb8(0xCADCE9);
  world.environment.ambient_energy = 0.45f;
  engine::DirectionalLight sun;
  sun.direction = engine::normalize(engine::Vec3{-0.5f, -0.8f, -0.5f});
  sun.color = engine::Color::rgb8(0xFFE8C8);
  sun.energy = 0.8f;
  world.lights.push_back(sun);
  engine::Camera camera;
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.position = {0.0f, 0.45f, 6.0f};
  camera.target = {0.0f, 0.25f, 0.0f};
  camera.ortho_height = 0.62f;
  FigureLibrary::use_gpu(figure_gpu(r));
  int shown = 0;
  // Holds the actors until the picture is saved. Being declared after world, they are destroyed
  // before it.
  std::vector<std::unique_ptr<Actor>> actors;
  for (int pair = 0; pair < 3; ++pair) {
    const std::int64_t id = pair == 0 ? 11 : pair == 1 ? 901 : 1000;
    const Value look = Crowd::resident_look(id);
    const float x = -0.4f + 0.4f * float(pair);
    auto actor = std::make_unique<Actor>();
    actor->village_lighting = true;
    actor->apply_appearance(look);
    // Each pair stands around its own x, the actor 0.09 to the left and the crowd figure 0.09 to
    // the right: the first pair is at -0.49 and -0.31.
    actor->position = {x - 0.09f, 0.0f, 0.0f};
    actor->yaw = 0.0f;
    actor->scale = Stature::WORLD_SCALE;
    actor->enter(world);
    // A zero step runs the actor's frame without advancing time.
    actor->process(0.0f);
    actors.push_back(std::move(actor));
    shown += 1;
  }
  Crowd crowd;
  const engine::NodeId root = world.add(engine::Node3D{});
  crowd.setup(world, root, nullptr, nullptr);
  crowd.begin(camera, 1280.0f, 720.0f);
  for (int pair = 0; pair < 3; ++pair) {
    // These ids must repeat the ones used for the actors above, or a pair would compare two
    // different residents.
    const std::int64_t id = pair == 0 ? 11 : pair == 1 ? 901 : 1000;
    engine::Node3D n;
    n.parent = root;
    n.transform = engine::translation({-0.4f + 0.4f * float(pair) + 0.09f, 0.0f, 0.0f});
    const engine::NodeId a = world.add(std::move(n));
    Puppet p;
    p.record = Value{{"id", id}, {"idle_yaw", 0.0}};
    crowd.put({a, 0, 0}, p, 0.0, 1, {NAN, NAN}, false);
  }
  // All figures are put between begin() and this call, and the crowd is resolved on the renderer
  // before the world is drawn.
  crowd.finish_bodies();
  Crowd::resolve(r);
  r.begin_frame(1280, 720);
  r.clear(world.environment.background);
  r.render_world(world, camera);
  const bool ok = r.save_screenshot(out) == engine::Error::OK;
  std::printf("crowd_shots: %s %s (%d actors beside %d crowd figures)\n", out.c_str(),
              ok ? "written" : "NOT WRITTEN", shown, crowd.drawn());
  return ok;
}

}  // namespace
}  // namespace vellmar

int main(int argc, char** argv) {
  engine::OffscreenCheck check("crowd_shots");
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string out = ".";
  for (const std::string& a : options.start_arguments) {
    // Matches only at the start of the argument, and 6 is the length of the prefix: "--out=shots"
    // gives "shots". When the option is repeated the last one wins, and without it the current
    // directory is used.
    if (a.rfind("--out=", 0) == 0) {
      out = a.substr(6);
    } else {
      return check.fail("unknown option " + a, 2);
    }
  }
  if (!check.start("村民")) return 1;
  vellmar::testing::load_shipped_translations();
  vellmar::testing::VillageScope scope;
  engine::Renderer& r = check.renderer();
  bool ok = vellmar::crowd_shot(r, out + "/crowd_near.png", 3.6, {1.0, 0.0});
  // The call stands to the left of && ok, so a failed shot does not stop the later ones from being
  // drawn, yet still makes the exit code 1.
  ok = vellmar::crowd_shot(r, out + "/crowd_far.png", 1.4) && ok;
  // Close on the hammering and the talking groups: faces, dyes and held tools.
  ok = vellmar::crowd_shot(r, out + "/crowd_close_work.png", 14.0, {0.0, -1.7}) && ok;
  ok = vellmar::crowd_shot(r, out + "/crowd_close_talk.png", 14.0, {3.2, 1.7}) && ok;
  ok = vellmar::beside_shot(r, out + "/crowd_beside_actor.png") && ok;
  return ok ? 0 : 1;
}
