// The homecoming march in pictures: `homecoming_shots --offscreen --out=DIR [--lang=zh_CN|en]`
// plays the march on a board at fort level 2 at 30 frames a second and writes, at 1280 x 720,
// DIR/homecoming_<gate>_<seconds>_<lang>.png at a few moments of the held and the breached march
// (the board with its last missiles, the fade, the staged scene, the march), the curtain drawn
// over the picture at its opacity; and DIR/coastal_sky_<lang>.png, the board from the open sea
// with the coast's sky behind it. Each staged moment is checked: the marching figures stand out
// of the ground under them. Exit 1 when a check fails or a picture is not written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/village_view/coast/coastal_homecoming.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// The watch's wide shot and daylight.
namespace BV = vellmar::view::BattleView;

using engine::Value;

constexpr int W = 1280, H = 720;
// A fixed step makes each run pass through the same moments, however long a frame takes to draw.
constexpr float FRAME = 1.0f / 30.0f;

Value piece(std::int64_t id, std::int64_t cell, std::int64_t role, std::int64_t hp) {
  return Value{{"id", id}, {"cell", cell}, {"role", role},
               {"hp", hp}, {"max_hp", 60}, {"power", 9}};
}

// A report board after the fight: six militia (one fallen), raiders left standing when breached,
// and two bolts still in the air.
Value report(bool held) {
  // The result and the gate's health are set to agree: a held gate keeps 35 of 120, a breached one
  // has 0.
  Value board{{"phase", "report"},     {"result", held ? "held" : "breached"},
              {"introduced", true},    {"frame", 640},
              {"gate", held ? 35 : 0}, {"gate_max", 120}};
  board["allies"] = Value::array();
  const char* weapons[] = {"blade", "bow", "sword", "bow", "blade", "sword"};
  for (int i = 0; i < 6; ++i) {
    // The ids are 1 to 6 and the cells 2, 11, 4, 13, 6 and 15, since odd pieces move on by 8. Odd
    // pieces get role 2. The fourth piece has hp 0 and is the fallen one.
    Value p = piece(1 + i, 2 + i + (i % 2) * 8, i % 2 == 1 ? 2 : 0, i == 3 ? 0 : 40);
    p["weapon"] = weapons[i];
    if (i % 3 == 0) p["body"] = "armor";
    if (i == 2) p["head"] = "helm";
    board["allies"].push_back(p);
  }
  board["foes"] = Value::array();
  // Seven raiders stand on cells 24 to 30. When the gate held they have hp 0; when it was breached
  // they have 20 to 26, so there is someone left to storm in.
  for (int i = 0; i < 7; ++i) board["foes"].push_back(piece(i, 24 + i, i % 3, held ? 0 : 20 + i));
  // Both bolts last 14 frames and start at ages 5 and 9, so 9 and 5 frames of flight remain when
  // the march begins. Their power and splash are 0.
  const auto shot = [](double x, double tx, double tz, int age) {
    return Value{{"active", true}, {"device_slot", 1}, {"x", x},     {"z", -4.25},
                 {"tx", tx},       {"tz", tz},         {"age", age}, {"duration", 14},
                 {"target", -1},   {"enemy", false},   {"power", 0}, {"splash", 0}};
  };
  board["missiles"] = Value::array({shot(6.45, 4.0, 5.0, 5), shot(0.7, 2.0, 4.4, 9)});
  return board;
}

// A pixel counts when its three colour differences from the reference add up to more than 30, so
// small changes of shade in the ground do not count. Points outside the picture are skipped.
int differing(const engine::Image& img, engine::Vec2 at, int radius, const std::uint8_t* ref) {
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = int(at.x) + dx, y = int(at.y) + dy;
      if (x < 0 || y < 0 || x >= W || y >= H) continue;
      const std::uint8_t* p = img.pixel(x, y);
      n += std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 30;
    }
  return n;
}

// Saves what has been drawn so far, so the caption and the curtain must be drawn before the call.
// A failed write is reported and returned, and the caller decides what follows.
bool save(engine::Renderer& r, const std::string& path) {
  const bool saved = r.save_screenshot(path) == engine::Error::OK;
  std::printf("homecoming_shots: %s %s\n", path.c_str(), saved ? "written" : "NOT WRITTEN");
  return saved;
}

// The moment's caption on a pale plate, so it reads over any part of the picture.
void caption(engine::DrawList& list, const std::string& text) {
  // The plate goes into the list before the text, so the text lies on top. Its width is fixed:
  // from the text's start at x = 24 there are 450 pixels to the right edge at 474.
  list.add_rect(engine::Rect{14.0f, 16.0f, 460.0f, 40.0f},
                engine::Color{0.96f, 0.93f, 0.85f, 0.85f});
  engine::TextStyle t;
  t.size = 22;
  t.color = engine::Color::rgb8(0x2E2A22);
  list.add_text({24.0f, 24.0f}, text, t);
}

}  // namespace

int main(int argc, char** argv) {
  engine::OffscreenCheck check("homecoming_shots");
  if (!check.parse(argc, argv)) return 2;
  const std::string out = check.argument("--out=", ".");
  if (!check.start()) return 1;
  const std::string lang = check.options.lang.empty() ? "zh_CN" : check.options.lang;
  // Any language other than en gets the Chinese captions, while the locale and the file name still
  // use the language as given.
  const bool en = lang == "en";
  vellmar::testing::load_shipped_translations();
  engine::set_locale(lang);
  vellmar::testing::VillageScope scope;
  engine::Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  vellmar::view::ModelMaterials materials(r);
  r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));
  // Lets a board create its textures through this renderer. It holds the renderer by reference and
  // is used by the three boards made below.
  const auto mask = [&](const engine::TextureDesc& d, const std::uint8_t* texels,
                        std::size_t bytes) { return r.create_texture(d, texels, bytes); };
  bool ok = true;

  // The held and the breached march each get a village, a world and a board of their own, so
  // nothing from the first is left in the second.
  for (const bool held : {true, false}) {
    vellmar::Village village{5};
    village.people = Value::array();
    // The ids run from 1 to 14. The militia on the report board use 1 to 6, so they match people
    // of this village, and 7 to 14 are people without a piece on the board.
    for (int id = 1; id <= 14; ++id)
      village.people.push_back({{"id", id}, {"name", "乡人"}, {"hp", 100}});
    Value& defense = vellmar::Defense::state(village);
    // Two slots hold devices and the third is an empty string.
    defense["slots"] = Value::array(
        {vellmar::Defense::DEVICES()[0], vellmar::Defense::DEVICES()[1], std::string()});
    engine::World world;
    BV::light(world, BV::WITHOUT_SHAFTS);
    vellmar::view::Battlefield field(world, materials, mask);
    field.build(false, 2);
    Value board = report(held);
    // The board is shown before the march starts, so its figures already exist when the march is
    // handed the field.
    field.display(board, defense["slots"]);
    engine::Camera camera = BV::wide_camera();
    float curtain = 0.0f;
    // The host holds plain pointers to the locals above. They are declared before the march, so
    // they are still alive when it is destroyed.
    vellmar::view::HomecomingHost host;
    host.field = &field;
    host.world = &world;
    host.camera = &camera;
    host.sim = &village;
    // The march reports its curtain as an opacity here. It is kept as a number and drawn further
    // down as a black rectangle.
    host.curtain = [&](float a) { curtain = a; };
    vellmar::view::CoastalHomecoming march;
    march.start(host, board);

    struct Moment {
      float at;
      const char *zh, *en;
    };
    // The times must rise within each list, because the loop below only plays forward from one
    // moment to the next.
    const std::vector<Moment> moments =
        held ? std::vector<Moment>{{0.3f, "守住：最后的箭矢落地", "Held: the last bolts land"},
                                   {3.4f, "守住：渐暗", "Held: fading out"},
                                   {5.0f, "守住：乡亲夹道鼓掌",
                                    "Held: neighbours clap along the road"},
                                   {7.5f, "守住：乡勇两两回村",
                                    "Held: the militia walk home in pairs"},
                                   {10.0f, "守住：走过城门", "Held: through the gateway"}}
             : std::vector<Moment>{{0.3f, "失守：最后的箭矢落地", "Breached: the last bolts land"},
                                   {3.2f, "失守：众人向内奔逃", "Breached: everyone runs inland"},
                                   {4.6f, "失守：镜头越过城门", "Breached: the camera swings over"},
                                   {5.5f, "失守：门扇倒下", "Breached: the leaves fall"},
                                   {6.3f, "失守：袭匪冲入", "Breached: the raiders storm through"}};
    double t = 0.0;
    // The water's clock starts at 2 seconds and runs beside the march's own time t, so the sea
    // moves on while the march plays.
    double seconds = 2.0;
    for (const Moment& m : moments) {
      // Plays up to the moment in whole frames: 0.3 seconds takes 9 frames. The small allowance
      // stops a rounded sum that falls just short from costing one frame more.
      while (t + 1e-6 < m.at) {
        // The march moves the figures first, then the board poses and draws them where they now
        // stand. Swapped, the crowd drawing would be a frame behind the march.
        march.step(FRAME);
        field.process(FRAME, seconds);
        world.update(FRAME);
        t += FRAME;
        seconds += FRAME;
      }
      materials.resolve(r);
      vellmar::Crowd::resolve(r);
      r.begin_frame(W, H);
      r.clear(world.environment.background);
      r.render_world(world, camera);
      // Read before the curtain and the caption are drawn, so neither changes the colours compared
      // below.
      const engine::Image picture = r.read_pixels();
      engine::DrawList list;
      if (curtain > 0.0f)
        list.add_rect(engine::Rect{0, 0, float(W), float(H)}, engine::Color{0, 0, 0, curtain});
      char name[96];
      std::snprintf(name, sizeof name, "%s (%.1f s)", en ? m.en : m.zh, double(m.at));
      caption(list, name);
      r.draw(list);
      std::snprintf(name, sizeof name, "/homecoming_%s_%.1f_%s.png", held ? "held" : "breached",
                    double(m.at), lang.c_str());
      // The save stands on the left of the && so that it runs even after an earlier failure.
      // Turned round, one failed check would stop the later pictures from being written.
      ok = save(r, out + name) && ok;
      // Once staged and faded in, every marching figure shows against the ground.
      if (!march.staged || curtain > 0.1f) continue;
      // Gathers the militia, the raiders and the villagers in one list of plain pointers. The
      // march keeps hold of the figures, so the list is made afresh for each moment and dropped
      // before the next step.
      std::vector<vellmar::view::BoardFigure*> figures = march.walkers;
      figures.insert(figures.end(), march.raiders.begin(), march.raiders.end());
      for (auto& c : march.crowd) figures.push_back(c.get());
      int shown = 0, standing_out = 0;
      for (vellmar::view::BoardFigure* f : figures) {
        engine::Vec2 at, ground;
        const engine::Vec3 p = f->actor.position;
        if (!engine::world_to_screen(camera, p + engine::Vec3{0.0f, 0.45f, 0.0f}, W, H, at))
          continue;
        // A margin of 8 pixels keeps the 7 by 7 square inside the picture, so figures cut off by
        // the edge are not judged.
        if (at.x < 8 || at.y < 8 || at.x >= W - 8 || at.y >= H - 8) continue;
        engine::world_to_screen(camera, p + engine::Vec3{0.6f, 0.0f, 0.0f}, W, H, ground);
        const std::uint8_t* under =
            picture.pixel(std::clamp(int(ground.x), 0, W - 1), std::clamp(int(ground.y), 0, H - 1));
        ++shown;
        standing_out += differing(picture, at, 3, under) >= 8;
      }
      std::printf("homecoming_shots: %s %.1f s: %d of %d figures in view stand out\n",
                  held ? "held" : "breached", double(m.at), standing_out, shown);
      // At least half of the figures in view must stand out, as some may hide behind others: with
      // 9 in view, 4 fail and 5 pass. No figure in view is a failure too.
      if (shown == 0 || standing_out * 2 < shown) {
        std::printf("FAIL: the march does not show at %.1f s\n", double(m.at));
        ok = false;
      }
    }
    // Ends the march while its board, world and village still exist.
    march.finish();
  }

  // The coast's sky behind the board, seen low from the open sea as the landing shows it.
  {
    engine::World world;
    BV::light(world, BV::WITHOUT_SHAFTS);
    world.environment.sky = r.load_texture("assets/vellmar/sky/coastal_sky.png");
    // A missing picture is reported and the run goes on, so the coast is still drawn and saved.
    if (!world.environment.sky) {
      std::printf("FAIL: the coastal sky picture is missing\n");
      ok = false;
    }
    vellmar::view::Battlefield field(world, materials, mask);
    field.build(false, 2);
    field.display(Value::object(), Value::array());
    field.moor();
    field.process(0.0f, 2.0);
    engine::Camera camera = BV::wide_camera();
    camera.target = {3.5f, 1.2f, 4.0f};
    // The camera looks inland from z = 19 and drops only 1.4 over about 15 units, roughly 5
    // degrees. With half of the 34 degree view being 17, the top of the picture reaches about 12
    // degrees above the horizon, where the sky is.
    camera.position = {1.2f, 2.6f, 19.0f};
    materials.resolve(r);
    vellmar::Crowd::resolve(r);
    r.begin_frame(W, H);
    r.clear(world.environment.background);
    r.render_world(world, camera);
    const engine::Image picture = r.read_pixels();
    // The top rows show the sky's slate blue, not the plain sea-green background.
    const std::uint8_t* top = picture.pixel(W / 2, 6);
    std::printf("homecoming_shots: sky at the top %d %d %d\n", top[0], top[1], top[2]);
    // Blue must be the strongest channel. The plain background is 167, 200, 192, where green
    // leads, so a picture without the sky fails.
    if (!(top[2] > top[1] && top[2] > top[0])) {
      std::printf("FAIL: no sky behind the board\n");
      ok = false;
    }
    engine::DrawList list;
    caption(list, en ? "The coast's sky from the open sea" : "海上望岸：海天");
    r.draw(list);
    ok = save(r, out + "/coastal_sky_" + lang + ".png") && ok;
  }
  return ok ? 0 : 1;
}
