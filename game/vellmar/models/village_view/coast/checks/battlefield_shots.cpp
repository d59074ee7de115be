// The battle board's gallery: `battlefield_shots --offscreen --out=DIR [--lang=zh_CN|en]` draws
// the board at 1280 x 720 from the coastal watch's wide camera (34°, looking from above the fort
// out to sea) and writes DIR/<shot>_<lang>.png:
// - visit: the visiting board with the ferry pier, no raid;
// - level1, level2, level3: the gate complex at each fort level (the watchtower plaque at 3);
// - militia: six militia deployed on the front rows, their stats shown;
// - combat: the fight with crossbow bolts, cannonballs in flight and dust puffs;
// - landing_2, landing_4.6, landing_7: the raid boat sailing in, moored, raiders ashore;
// - devices: the three devices whole and as base and turret, close up;
// - boat: the raid boat close up with its gangway down.
// Each shot is checked: the sea meets the beach (the surf's foam shows along the shore line) and
// the figures, missiles and boat differ from the ground under them. Exit 1 when a check fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {

// The watch's wide shot and daylight.
namespace BV = vellmar::view::BattleView;

namespace BS = vellmar::BattleShapes;
using engine::Value;

// The renderer, the projection and the pixel bounds tests share this size. A projected point is
// used directly as a pixel index, so the picture read back must have the same width and height.
constexpr int W = 1280, H = 720;

// Builds the record of one combatant in the form the board takes. Full health is fixed at 60, so a
// call with hp 60 gives an unhurt piece and one with 20 gives a piece at a third of its health.
Value piece(std::int64_t id, std::int64_t cell, std::int64_t role, std::int64_t hp) {
  return Value{{"id", id}, {"cell", cell}, {"role", role},
               {"hp", hp}, {"max_hp", 60}, {"power", 9}};
}

// An index past the end of the device list gives an empty string instead of reading out of range.
std::string device_id(std::size_t kind) {
  const auto& devices = vellmar::Defense::DEVICES();
  return kind < devices.size() ? devices[kind] : "";
}

// One shot: a fresh world and board, staged by `stage`, drawn from `cam`, captioned.
struct Shot {
  std::string name;
  std::string caption_zh, caption_en;
  // Starts as the wide view. The close-ups replace the target, the position and the field of view,
  // and main decides by that field of view whether to look for foam.
  engine::Camera cam = BV::wide_camera();
  bool ferry = false;
  int level = 1;
  // Runs after the board is built and before the last process call, so it may use the nodes that
  // build makes. Some of these functions hold a reference to main's slots, which is declared
  // before the shot list and so outlives it.
  std::function<void(vellmar::view::Battlefield&, engine::World&)> stage;
};

// Counts the pixels in a square around the point whose red, green and blue differences from the
// reference add up to more than 30. Differences of 12, 10 and 9 make 31 and count; 10, 10 and 10
// do not. Radius 3 gives a square of 7 by 7, at most 49 pixels.
int differing(const engine::Image& img, engine::Vec2 at, int radius, const std::uint8_t* ref) {
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = int(at.x) + dx, y = int(at.y) + dy;
      // Pixels outside the picture are left out, so a point near the edge can reach only a smaller
      // count and one far outside gives 0.
      if (x < 0 || y < 0 || x >= W || y >= H) continue;
      const std::uint8_t* p = img.pixel(x, y);
      n += std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 30;
    }
  return n;
}

// Pale foam pixels along the shore line between x -4 and 11 (the surf meets the beach there).
int foam_along_shore(const engine::Image& img, const engine::Camera& cam) {
  int n = 0;
  // Steps of 0.25 from -4 to 11 give 61 columns. In each, a strip about 2 units deep is sampled,
  // reaching further inland than out to sea.
  for (float x = -4.0f; x <= 11.0f; x += 0.25f) {
    for (float dz = -1.6f; dz <= 0.4f; dz += 0.1f) {
      // The strip follows a wavy line, not a straight one. At x = 0 the sine is 0 and the cosine
      // adds 0.22, so the samples there run from about 1.38 before the base shore line to 0.62
      // beyond it.
      const float z = BS::shore() + 0.35f * std::sin(0.74f * x) + 0.22f * std::cos(1.32f * x) + dz;
      engine::Vec2 at;
      if (!engine::world_to_screen(cam, {x, -0.03f, z}, W, H, at)) continue;
      if (at.x < 0 || at.y < 0 || at.x >= W || at.y >= H) continue;
      const std::uint8_t* p = img.pixel(int(at.x), int(at.y));
      // A sample counts when all three channels are bright, which sand and open water should not
      // reach together. This counts samples, so a pixel hit by two of them adds two.
      n += p[0] > 190 && p[1] > 195 && p[2] > 185;
    }
  }
  return n;
}

}  // namespace

// Returns 2 for arguments that do not parse and 1 when the check cannot start, both before
// anything is drawn. After that a failure is remembered and the remaining shots still run.
int main(int argc, char** argv) {
  engine::OffscreenCheck check("battlefield_shots");
  if (!check.parse(argc, argv)) return 2;
  const std::string out = check.argument("--out=", ".");
  if (!check.start()) return 1;
  const std::string lang = check.options.lang.empty() ? "zh_CN" : check.options.lang;
  vellmar::testing::load_shipped_translations();
  engine::set_locale(lang);
  // Held until main returns, so the village set-up it provides covers all the shots.
  vellmar::testing::VillageScope scope;
  engine::Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  // One set of materials serves all the shots. It is declared before the loop that makes the
  // boards, because each board keeps a reference to it.
  vellmar::view::ModelMaterials materials(r);
  // The watch screen hands the season's leaf tint to every program; summer here.
  r.set_global("village_leaf_tint", engine::ShaderParam::vec4({1.0f, 1.0f, 1.0f, 0.0f}));

  // The second slot holds device kind 2 and the third holds kind 1, so slot number and device kind
  // differ here on purpose of the order given. The missiles below name slots, not kinds.
  const Value slots = Value::array({device_id(0), device_id(2), device_id(1)});
  std::vector<Shot> shots;
  shots.push_back(
      {"visit", "探访：渡口栈桥", "Visit: the ferry pier", BV::wide_camera(), true, 1,
       [&](vellmar::view::Battlefield& b, engine::World&) { b.display(Value::object(), slots); }});
  for (int level = 1; level <= 3; ++level)
    shots.push_back({"level" + std::to_string(level), "堡垒 " + std::to_string(level) + " 级",
                     "Fort level " + std::to_string(level), BV::wide_camera(), false, level,
                     [](vellmar::view::Battlefield& b, engine::World&) {
                       b.display(Value::object(), Value::array());
                     }});
  shots.push_back({"militia", "六名乡勇列阵", "Six militia deployed", BV::wide_camera(), false, 2,
                   [&](vellmar::view::Battlefield& b, engine::World&) {
                     Value board{{"phase", "deployment"}, {"introduced", true}};
                     board["allies"] = Value::array();
                     for (int i = 0; i < 6; ++i) {
                       // Odd pieces are moved on by 8 cells, so i = 0 to 5 gives cells 1, 10, 3,
                       // 12, 5 and 14, with no two on the same cell. Pieces 0 and 3 get role 2
                       // and, on the next line, a bow.
                       Value p = piece(10 + i, 1 + i + (i % 2) * 8, i % 3 == 0 ? 2 : 0, 60);
                       if (i % 3 == 0) p["weapon"] = "bow";
                       if (i == 1) p["body"] = "armor";
                       board["allies"].push_back(p);
                     }
                     board["foes"] = Value::array();
                     b.display(board, slots);
                   }});
  shots.push_back(
      {"combat", "交战：弩箭、炮弹与尘烟", "Combat: bolts, cannonballs and dust", BV::wide_camera(),
       false, 3, [&](vellmar::view::Battlefield& b, engine::World& world) {
         // The frame number is the clock for the marks set below: a swing at 196 began 4 frames
         // ago and a hit at 199 landed 1 frame ago, so both are recent in this still picture.
         Value board{{"phase", "combat"}, {"frame", 200}, {"introduced", true}};
         board["allies"] = Value::array(
             {piece(1, 2, 2, 40), piece(2, 4, 0, 55), piece(3, 13, 0, 30), piece(4, 6, 2, 44)});
         board["allies"][0]["weapon"] = "bow";
         board["allies"][3]["weapon"] = "bow";
         board["allies"][1]["swing"] = 196;
         board["foes"] =
             Value::array({piece(0, 28, 0, 50), piece(1, 49, 1, 45), piece(2, 46, 2, 38),
                           piece(3, 33, 0, 20), piece(4, 39, 0, 31)});
         board["foes"][3]["hit_frame"] = 199;
         board["foes"][0]["from_x"] = 4.0;
         board["foes"][0]["from_z"] = 4.0;
         // Makes a missile part of the way along its path. The duration is 12 and the ages used
         // are 4 to 9, so none has just started or already landed; age 6 is exactly half way.
         const auto shot = [](int slot, double x, double z, double tx, double tz, int age) {
           return Value{
               {"active", true}, {"device_slot", slot}, {"x", x},        {"z", z}, {"tx", tx},
               {"tz", tz},       {"age", age},          {"duration", 12}};
         };
         board["missiles"] =
             Value::array({shot(1, 6.45, -4.25, 4.0, 3.5, 6), shot(1, 6.45, -4.25, 1.0, 4.1, 9),
                           shot(0, 0.7, -4.25, 7.0, 4.9, 5), shot(-1, 2.0, 0.0, 1.0, 6.1, 4),
                           shot(2, -1.05, -4.25, 4.0, 3.5, 8)});
         // Twice: the mounts made by the first call turn toward their shots on the second.
         b.display(board, slots, 0.5f);
         b.display(board, slots, 0.5f);
         // The puffs are added after the board is displayed and before the time step below, so
         // that they have some age when the picture is taken.
         b.combat_puff({5.0f, 0.05f, 4.6f}, engine::Color::rgb8(0xC9B48E), true);
         b.combat_puff({2.0f, 0.05f, 6.0f}, engine::Color::rgb8(0xC9B48E), true);
         b.combat_puff({1.0f, 0.05f, 4.1f}, engine::Color::rgb8(0xD8CDB4));
         world.update(0.08f);
         // Poses and recoils move on here by 0.08 seconds. The process call in main passes a step
         // of 0, so it would leave them where they began.
         b.process(0.08f, 3.0);
       }});
  for (const float t : {2.0f, 4.6f, 7.0f}) {
    char name[32];
    // The %g format drops needless zeros, which gives landing_2, landing_4.6 and landing_7 as file
    // names.
    std::snprintf(name, sizeof name, "landing_%g", double(t));
    char zh[64], en[64];
    std::snprintf(zh, sizeof zh, "登岸 %.1f 秒", double(t));
    std::snprintf(en, sizeof en, "Landing at %.1f s", double(t));
    // The time is captured by value, because the function runs long after this loop and its
    // variable have ended.
    shots.push_back({name, zh, en, BV::wide_camera(), false, 2,
                     [t](vellmar::view::Battlefield& b, engine::World&) {
                       Value board{{"phase", "deployment"}};
                       board["allies"] = Value::array();
                       board["foes"] = Value::array();
                       // The six raiders get cells 58, 59, 60 and 61, then 50 and 51, because i /
                       // 4 becomes 1 from the fifth on and takes off 8. The roles run 0, 1, 2 and
                       // repeat.
                       for (int i = 0; i < 6; ++i)
                         board["foes"].push_back(piece(i, 58 + i % 4 - 8 * (i / 4), i % 3, 50));
                       b.display(board, Value::array());
                       // The moment is passed in directly, so the landing is set to this time
                       // without playing the seconds before it. The raiders must have been
                       // displayed first.
                       b.landing(board, t);
                       b.process(0.0f, double(t));
                     }});
  }
  Shot devices{"devices", "三种器械：整体、底座与炮塔",
               "The three devices: whole, base and turret"};
  devices.cam.target = {3.5f, 0.4f, 3.0f};
  devices.cam.position = devices.cam.target + engine::Vec3{2.2f, 2.6f, 5.4f};
  // Any field of view other than 34 also takes the shot out of the foam test, which is tuned to
  // the wide view.
  devices.cam.fov_y_degrees = 40.0f;
  devices.stage = [](vellmar::view::Battlefield& b, engine::World& world) {
    // The rotation is applied first and the translation second, so a device turns about its own
    // origin. The other order would swing it around the board's origin.
    const auto place = [&](engine::NodeId id, engine::Vec3 at, float yaw) {
      world.set_transform(
          id, engine::multiply(engine::translation(at), engine::rotation(yaw, {0.0f, 1.0f, 0.0f})));
    };
    // The kinds stand 1.6 apart, at x = 1.5, 3.1 and 4.7. Each column has the whole device at z =
    // 2.2, the base at 3.8 and the turret at 4.6, a little to the side.
    for (int kind = 0; kind < 3; ++kind) {
      const engine::NodeId whole = b.make_device(kind, "whole", b.root);
      place(whole, {1.5f + 1.6f * float(kind), 0.0f, 2.2f}, 0.4f);
      const engine::NodeId base = b.make_device(kind, "base", b.root);
      place(base, {1.5f + 1.6f * float(kind), 0.0f, 3.8f}, 0.0f);
      const engine::NodeId turret = b.make_device(kind, "turret", b.root);
      place(turret, {1.5f + 1.6f * float(kind) + 0.2f, 0.0f, 4.6f}, -0.5f);
    }
  };
  shots.push_back(devices);
  Shot plaques{"plaques", "城门匾额：望潮堡、望潮樓", "The gate's plaques, seen from the beach"};
  plaques.level = 3;
  plaques.cam.target = {3.5f, 2.0f, -4.6f};
  // The offset points toward larger z, the seaward side, so the camera looks back at the front of
  // the gate.
  plaques.cam.position = plaques.cam.target + engine::Vec3{0.6f, 0.9f, 7.5f};
  plaques.cam.fov_y_degrees = 40.0f;
  plaques.stage = [](vellmar::view::Battlefield& b, engine::World&) {
    b.display(Value::object(), Value::array());
  };
  shots.push_back(plaques);
  Shot boat{"boat", "袭船靠岸，跳板放下", "The raid boat moored, gangway down"};
  boat.cam.target = {3.65f, 0.8f, 11.0f};
  // Puts the camera at about (0.15, 4.0, 5.0), on the land side of the boat and looking out to
  // sea.
  boat.cam.position = boat.cam.target + engine::Vec3{-3.5f, 3.2f, -6.0f};
  boat.cam.fov_y_degrees = 40.0f;
  boat.stage = [](vellmar::view::Battlefield& b, engine::World&) {
    b.display(Value::object(), Value::array());
    b.moor();
  };
  shots.push_back(boat);

  bool ok = true;
  for (Shot& s : shots) {
    // The world is declared before the board, so it is destroyed after it. The board's destructor
    // still removes its nodes from this world.
    engine::World world;
    BV::light(world, BV::WITHOUT_SHAFTS);
    vellmar::view::Battlefield field(
        world, materials,
        [&](const engine::TextureDesc& d, const std::uint8_t* texels, std::size_t bytes) {
          return r.create_texture(d, texels, bytes);
        });
    field.build(s.ferry, s.level);
    s.stage(field, world);
    // A step of 0 poses the figures as staged without moving time on. Setting the water clock to
    // 2.0 last gives the wide shots the same surf, so one foam threshold fits them.
    field.process(0.0f, 2.0);
    // Resolving comes after building and staging, since those steps create the materials, and
    // before the world is drawn with them.
    materials.resolve(r);
    vellmar::Crowd::resolve(r);
    r.begin_frame(W, H);
    r.clear(world.environment.background);
    r.render_world(world, s.cam);
    // Read back before the caption is drawn, so the text cannot be taken for foam or for a figure.
    // The saved file is taken later and does show the caption.
    const engine::Image picture = r.read_pixels();
    engine::DrawList list;
    engine::TextStyle t;
    t.size = 22;
    t.color = engine::Color::rgb8(0x2E2A22);
    list.add_text({24.0f, 24.0f}, lang == "en" ? s.caption_en : s.caption_zh, t);
    r.draw(list);
    const std::string path = out + "/" + s.name + "_" + lang + ".png";
    const bool saved = r.save_screenshot(path) == engine::Error::OK;
    std::printf("battlefield_shots: %s %s\n", path.c_str(), saved ? "written" : "NOT WRITTEN");
    ok = ok && saved;
    // The exact comparison works because the wide camera's value is passed through unchanged,
    // while the close-ups are set to 40.
    if (s.cam.fov_y_degrees == 34.0f) {
      const int foam = foam_along_shore(picture, s.cam);
      std::printf("battlefield_shots: %s foam along the shore %d\n", s.name.c_str(), foam);
      // The strip has over 1,200 samples, so 20 is a low bar: it catches a missing surf line and
      // leaves room for gaps in the foam.
      if (foam < 20) {
        std::printf("FAIL %s: the surf does not meet the shore\n", s.name.c_str());
        ok = false;
      }
    }
    // Every figure on the board stands out of the ground it stands on.
    for (const auto& [key, figure] : field.troops) {
      // A hidden figure is not expected in the picture, so it is passed over and not counted as a
      // failure.
      if (!world.visible_in_tree(figure->actor.root())) continue;
      engine::Vec2 at;
      const engine::Vec3 p = figure->actor.position;
      engine::Vec2 ground;
      if (!engine::world_to_screen(s.cam, p + engine::Vec3{0.0f, 0.45f, 0.0f}, W, H, at)) continue;
      engine::world_to_screen(s.cam, p + engine::Vec3{0.45f, 0.0f, 0.0f}, W, H, ground);
      // The reference colour is taken on the ground 0.45 to the side of the figure's feet. The
      // clamp keeps the read inside the picture when that point falls outside it.
      const std::uint8_t* under =
          picture.pixel(std::clamp(int(ground.x), 0, W - 1), std::clamp(int(ground.y), 0, H - 1));
      // The square has 49 pixels, so at least 8 must differ. A shown figure that projects outside
      // the picture scores 0 and fails as well.
      if (differing(picture, at, 3, under) < 8) {
        std::printf("FAIL %s: the figure %s does not show\n", s.name.c_str(), key.c_str());
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
