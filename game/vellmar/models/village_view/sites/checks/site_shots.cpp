// The ground and tool shots program: `site_shots --offscreen --out=DIR [--lang=zh_CN|en]` draws
// the village view at 1280 x 720 with a building site beside a blocked road preview and an
// irrigator's reach, a field being aimed at, piles, parcels and a fight, and contact sheets of
// the crops (unripe, ripe, ripe in the rain); writes DIR/<shot>_<lang>.png (exit 1 when a shot
// cannot be written).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// A village on bare land with its world and a view of 1280 x 720. Members are built top to bottom
// and destroyed bottom to top, so the view goes before the world it was started on, and the world
// before the village it was set up with.
struct Stage {
  testing::BareLand bare;
  Village village{1};
  World world;
  VillageView view;
  // The order follows the dependencies: the world needs the village, and the view needs a world
  // that is set up. A shot can call dry() straight afterwards, which reads the view's terrain.
  Stage() {
    village.clock = 0.4;
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  // Finds a cell without a house whose surroundings, up to clear cells from its point along each
  // axis, have no bed lower than -0.001. The search begins at (x0, y0) and widens the square by
  // one cell a round, up to 29, so a near cell wins over a far one. Returns -1 when no cell fits.
  int dry(int x0, int y0, double clear) const {
    for (int r = 0; r < 30; ++r)
      for (int y = y0 - r; y <= y0 + r; ++y)
        for (int x = x0 - r; x <= x0 + r; ++x) {
          const int c = Land::index({x, y});
          if (c < 0 || village.house(c)) continue;
          bool ok = true;
          // The bed is sampled every quarter cell rather than at the centre alone, so that a bank
          // cutting through the margin is noticed. A clear of 1.5 gives 13 x 13 samples, from -1.5
          // to 1.5.
          for (double dx = -clear; dx <= clear && ok; dx += 0.25)
            for (double dy = -clear; dy <= clear && ok; dy += 0.25)
              ok = view.terrain->bed_height({x + dx, y + dy}) >= -0.001;
          if (ok) return c;
        }
    return -1;
  }
  // Puts map point p at the middle of the picture: its projection times the scale, plus this
  // position, comes to (640, 360).
  void aim(MapPoint p, double scale) {
    const MapPoint iso = Land::iso(p);
    world.scale = scale;
    world.position = {640.0 - iso.x * scale, 360.0 - iso.y * scale};
  }
  // Each round moves the world on before the view syncs to it, so the picture shows the state of
  // the last step.
  void frames(int n, double dt = 0.016) {
    for (int i = 0; i < n; ++i) {
      world.display(dt);
      view.sync(dt);
    }
  }
};

// Draws in two passes: the village into the view's own render target, then that target's texture
// onto the frame that is saved. Call it after frames(), since it does not sync the view itself.
bool shoot(engine::Renderer& r, VillageView& view, const std::string& path) {
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  view.render_picture(r);
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  engine::DrawList list;
  engine::ui::Canvas c(list);
  // A render target's picture reads bottom-up: drawn here straight from its texture, it is
  // turned over as the interface's picture of it is.
  c.texture({{0.0f, 0.0f}, {1280.0f, 720.0f}}, r.render_target_texture(view.scene_target),
            engine::Rect{0.0f, 1.0f, 1.0f, -1.0f});
  // The tool marks are not part of the scene picture; they go into the list after the texture and
  // so lie on top of it.
  view.tools.draw(c);
  r.draw(list);
  const bool ok = r.save_screenshot(path) == engine::Error::OK;
  std::printf("site_shots: %s %s\n", path.c_str(), ok ? "written" : "NOT WRITTEN");
  return ok;
}

bool build_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  const int lot = s.dry(12, 22, 1.6);
  Value order = {{"id", 40},    {"kind", "home"},  {"anchor", lot}, {"cells", Value::array({lot})},
                 {"work", 0.0}, {"rotated", false}};
  // The work is filled in after the order exists because required_work reads the order itself.
  // SITE_SHARE sets another finished share than 0.45, for example 0.9 for a nearly built house;
  // text that is not a number counts as 0.
  order["work"] = (std::getenv("SITE_SHARE") ? std::atof(std::getenv("SITE_SHARE")) : 0.45) *
                  required_work(order);
  const Cell at = Land::cell(lot);
  // Ground works beside it: a dirt road half laid and a paved one just begun.
  Value dirt = {
      {"id", 42},
      {"kind", "earth"},
      {"anchor", Land::index({at.x + 1, at.y + 1})},
      {"cells", Value::array({Land::index({at.x + 1, at.y + 1}), Land::index({at.x + 2, at.y + 1}),
                              Land::index({at.x + 3, at.y + 1})})},
      {"work", 0.0}};
  dirt["work"] = 0.5 * required_work(dirt);
  Value paved = {{"id", 43},
                 {"kind", "stone"},
                 {"anchor", Land::index({at.x + 1, at.y + 2})},
                 {"cells", Value::array({Land::index({at.x + 1, at.y + 2}),
                                         Land::index({at.x + 2, at.y + 2})})},
                 {"work", 0.0}};
  paved["work"] = 0.7 * required_work(paved);
  s.village.orders = Value::array({order, dirt, paved});
  std::vector<int> road;
  // Five cells in a row, three rows below the lot, from x - 4 to x. The blocked one, road[3], lies
  // at x - 1, so the preview has open cells on both sides of it.
  for (int i = 0; i < 5; ++i) road.push_back(Land::index({at.x - 4 + i, at.y + 3}));
  s.world.preview_tool = "earth";
  s.world.preview_cells = road;
  s.world.road.cells = road;
  s.world.road.blocked = road[3];
  const int pump = Land::index({at.x + 3, at.y - 2});
  s.village.add_house(pump, "irrigator");
  s.village.player["x"] = double(at.x + 3);
  s.village.player["y"] = double(at.y);
  // The map is refreshed once the orders, the preview and the irrigator are all in place, and
  // before the first frame that draws them.
  s.world.refresh_map();
  s.aim({at.x + 0.5, at.y + 1.0}, 2.6);
  s.frames(3);
  return shoot(r, s.view, out);
}

// Two farms side by side, the first with rice at growth 0.6 and the second left as add_house made
// it. The accepted aim points at the second, the refused one at the planted first.
bool field_shot(engine::Renderer& r, const std::string& out, bool valid) {
  Stage s;
  const int cell = s.dry(14, 26, 1.5);
  s.village.add_house(cell, "farm");
  // This reference is used only until the second add_house below, so the shot does not depend on
  // records staying in place when another is added.
  BuildingRecord& plot = *s.village.house(cell);
  plot["crop"] = "rice";
  plot["growth"] = 0.6;
  plot["moisture"] = 1.0;
  const Cell c = Land::cell(cell);
  const int beside = Land::index({c.x + 1, c.y});
  s.village.add_house(beside, "farm");
  s.world.refresh_map();
  // The target is a lot index beyond the plain cells, not a cell. Its validity is set by hand, so
  // the shot shows the chosen look without asking the game's rules.
  s.world.tool_target = (valid ? beside : cell) + Land::CELL_COUNT * 2;
  s.world.tool_valid = valid;
  s.aim({c.x + 0.5, double(c.y)}, 3.0);
  s.frames(3);
  return shoot(r, s.view, out);
}

bool goods_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  const int store = s.dry(16, 24, 2.0);
  s.village.add_house(store, "warehouse");
  s.world.refresh_map();
  const Cell c = Land::cell(store);
  const char* items[] = {"wood", "rock", "rice", "cloth", "fish", "iron_ore"};
  // Two rows of three piles, two of each item: wood, rock and rice at y + 3, cloth, fish and
  // iron_ore at y + 4. Fish, i = 4, lands at (x - 2, y + 4).
  for (int i = 0; i < 6; ++i)
    drop_goods(s.village, Land::index({c.x - 3 + i % 3, c.y + 3 + i / 3}), items[i], 2, -1);
  settle_ground(s.village, 1.0);
  Value parcels =
      Value::array({Value{{"site", store}, {"item", "wood"}, {"amount", 4}, {"carrier", 0}},
                    Value{{"site", store}, {"item", "rock"}, {"amount", 2}, {"carrier", 0}}});
  const int lot = s.dry(c.x - 4, c.y - 3, 1.6);
  s.village.orders = Value::array({Value{{"id", 41},
                                         {"kind", "home"},
                                         {"anchor", lot},
                                         {"cells", Value::array({lot})},
                                         {"work", 0.0},
                                         {"parcels", parcels}}});
  s.aim({c.x - 1.0, c.y + 2.0}, 2.0);
  s.frames(2);
  // The revision is raised between two runs of frames, so the view syncs both before and after a
  // change of goods.
  ++s.village.goods_revision;
  s.frames(2);
  Value archer = {{"x", c.x - 4.0}, {"y", c.y + 5.0}};
  Value target = {{"x", c.x + 1.0}, {"y", c.y + 5.0}, {"body", "armor"}};
  // The fight comes last and gets a single frame of 0.15 s, which keeps the picture close to the
  // moment of the shot. Frames added after these signals would move it on.
  s.village.impact.emit(target, 12);
  s.village.attack.emit(archer, target, true);
  s.frames(1, 0.15);
  return shoot(r, s.view, out);
}

// Every crop unripe and ripe at growth 0, 0.5 and 1 on small soil pads, one sheet per ripeness.
bool crop_sheet(engine::Renderer& r, const std::string& out, bool ripe, double rain = 0.0) {
  const char* crops[] = {"rice",     "wheat",   "millet",         "chive",  "scallion",
                         "spinach",  "mustard", "winter_cabbage", "radish", "cucumber",
                         "eggplant", "soybean", "broad_bean",     "other"};
  engine::World w;
  // The light has to exist before the studio setup, which fills in the first element.
  w.lights.resize(1);
  VillageLighting::studio(w.environment, w.lights[0]);
  WorldPaints paints;
  paints.adopt(FieldGoods::crop_material(), "crop_foliage");
  // Each sheet sets the rainfall, also when it is 0, because the material is shared and would
  // otherwise keep the value of an earlier sheet.
  FieldGoods::crop_material()->set("rainfall", engine::ShaderParam::real(float(rain)));
  VillageMesh pad;
  pad.box(0.0f, -0.03f, 0.0f, 0.9f, 0.03f, 0.9f, color_hex("#7a5d3f"));
  auto soil = engine_mesh(pad.commit(), paints);
  for (int i = 0; i < 14; ++i) {
    auto mesh = FieldGoods::crop_engine_mesh(FieldGoods::crop_mesh(crops[i], ripe));
    // Three growth steps stand one behind another. The back row's pads lie at z = -3.3, -2.15 and
    // -1.0, the front row's at 1.0, 2.15 and 3.3, which leaves a wider gap between the rows.
    for (int g = 0; g < 3; ++g) {
      const float x = float(i % 7) * 1.25f - 3.75f,
                  z = float(i / 7) * 4.3f + float(g) * 1.15f - 3.3f;
      engine::Node3D ground;
      ground.kind = engine::Node3D::Kind::MESH;
      ground.mesh = soil;
      ground.transform = engine::translation({x, 0.0f, z});
      w.add(std::move(ground));
      engine::Node3D plants;
      plants.kind = engine::Node3D::Kind::MESH;
      plants.mesh = mesh;
      const glm::vec3 k = FieldGoods::crop_scale(0, g * 0.5);
      plants.transform = engine::multiply(engine::translation({x, 0.0f, z}),
                                          engine::scaling({k.x * 1.6f, k.y * 1.6f, k.z * 1.6f}));
      w.add(std::move(plants));
    }
    engine::Node3D name;
    name.kind = engine::Node3D::Kind::LABEL;
    name.label.text = crops[i];
    name.label.font_size = 28.0f;
    name.label.pixel_size = 0.006f;
    name.label.color = engine::Color::rgb8(0x3e3532);
    // The back row's names stand behind it, the front row's before it.
    name.transform = engine::translation(
        {float(i % 7) * 1.25f - 3.75f, i < 7 ? 0.9f : 0.05f, i < 7 ? -4.3f : 4.3f});
    w.add(std::move(name));
  }
  engine::Camera cam;
  // Without perspective both rows appear at the same scale, so their crops can be compared. The
  // camera drops 9 over a run of 18, looking down at about 27 degrees.
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  cam.ortho_height = 8.2f;
  cam.target = {0.0f, 0.0f, 0.6f};
  cam.position = {0.0f, 9.0f, 18.6f};
  cam.near_plane = 1.0f;
  cam.far_plane = 60.0f;
  paints.resolve(r);
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xe8e4cc));
  r.render_world(w, cam);
  const bool ok = r.save_screenshot(out) == engine::Error::OK;
  std::printf("site_shots: %s %s\n", out.c_str(), ok ? "written" : "NOT WRITTEN");
  return ok;
}

}  // namespace
}  // namespace vellmar

// Exits with 2 for bad arguments, and with 1 when the offscreen check does not start or a picture
// is not written.
int main(int argc, char** argv) {
  engine::OffscreenCheck check("site_shots");
  if (!check.parse(argc, argv)) return 2;
  const engine::LaunchOptions& options = check.options;
  std::string out = ".", lang = "zh_CN";
  if (!options.lang.empty()) lang = options.lang;
  for (const std::string& a : options.start_arguments) {
    // A match at position 0 makes this a prefix test; the path is what follows the six characters
    // of the option.
    if (a.rfind("--out=", 0) == 0)
      out = a.substr(6);
    else {
      return check.fail("unknown option " + a, 2);
    }
  }
  if (!check.start("地面与工地")) return 1;
  vellmar::testing::load_shipped_translations();
  engine::set_locale(lang);
  vellmar::testing::VillageScope scope;
  engine::Renderer& r = check.renderer();
  bool ok = true;
  const std::string tail = "_" + lang + ".png";
  // The shot stands left of the && so that it is still drawn after an earlier one has failed,
  // while ok stays false.
  ok = vellmar::build_shot(r, out + "/build" + tail) && ok;
  ok = vellmar::field_shot(r, out + "/field_aim" + tail, true) && ok;
  ok = vellmar::field_shot(r, out + "/field_refused" + tail, false) && ok;
  ok = vellmar::goods_shot(r, out + "/goods_fight" + tail) && ok;
  ok = vellmar::crop_sheet(r, out + "/crops_unripe" + tail, false) && ok;
  ok = vellmar::crop_sheet(r, out + "/crops_ripe" + tail, true) && ok;
  ok = vellmar::crop_sheet(r, out + "/crops_in_rain" + tail, true, 1.0) && ok;
  return ok ? 0 : 1;
}
