// avatar_sheet --offscreen --screenshot out.png [--lang=zh_CN|en]: the player's avatar driven by
// its own controller on six villages of open grass: walking, running, the axe at its contact,
// holding a hotbar piece, sowing at the seed's landing and hammering at a smithy's job, each
// captioned with what the game tells at that moment, drawn at 1280 x 720.
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/offscreen_check.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

using namespace engine;

namespace {

constexpr double Y = 24.0;  // the row of the figures on the map

// One figure: its own village of open grass, controller and actor.
struct Case {
  // Members are destroyed in reverse order, which this order relies on: avatar holds a plain
  // pointer to body and body refers to actor, so each goes before what it points at.
  std::string name;
  std::unique_ptr<vellmar::Village> village;
  std::unique_ptr<vellmar::Actor> actor;
  std::unique_ptr<vellmar::ActorBody> body;
  vellmar::Pioneer avatar;
  std::string caption;

  // Empties the houses and barriers, turns every ground cell to grass, and only then registers the
  // lots, so that the land's lots match the emptied houses.
  Case(World& world, std::string title, double x) : name(std::move(title)) {
    village = std::make_unique<vellmar::Village>(1);
    vellmar::Village& v = *village;
    v.houses = Value::object();
    v.land.walls.clear();
    v.land.blocked.clear();
    for (int& g : v.land.ground) g = vellmar::Land::GRASS;
    v.land.register_lots(v.houses);
    v.player["x"] = x;
    v.player["y"] = Y;
    v.player["facing"] = 0.35;
    v.player["stamina"] = 100.0;
    actor = std::make_unique<vellmar::Actor>();
    // The actor enters the world before ActorBody is made, as that constructor requires.
    actor->enter(world);
    body = std::make_unique<vellmar::ActorBody>(*actor, vellmar::shared_work_clips(),
                                                vellmar::ToolTracks::shared());
    avatar.start(v, nullptr);
    avatar.body = body.get();
    // The handler keeps this Case's address, so a Case must not be copied or moved; the list holds
    // them by unique_ptr, and growing it leaves them in place.
    avatar.tool_resolved.connect([this](std::string m, std::string) { caption = m; });
  }
  void hold(const std::string& item) {
    Value& bar = village->player["hotbar"];
    Value source = Value::object();
    if (item == "watering_can") source["water"] = 5;
    vellmar::Grid::put_at(bar, item, source, 1, {0, 0}, 1);
  }
  // Runs n steps of 1/30 s, the controller first and then the figure that follows it. The input
  // functions stay set after the call, so a later step still reads the last movement given.
  void frames(int n, vellmar::MapPoint screen = {}, bool sprint = false) {
    avatar.movement = [screen] { return screen; };
    avatar.sprinting = [sprint] { return sprint; };
    for (int i = 0; i < n; ++i) {
      avatar.step(1.0 / 30.0);
      avatar.sync_figure(1.0 / 30.0);
    }
  }
  // The cell nearest to the point that lies this far along the facing, where 0 looks toward +y.
  // From (11.24, 24) with facing 0.35 and distance 1.0, the point is about (11.58, 24.94), which
  // rounds to cell (12, 25).
  int tile_ahead(double by) const {
    const vellmar::MapPoint p = avatar.point();
    const double f = engine::to_real(village->player["facing"]);
    return vellmar::Land::index(
        {int(std::lround(p.x + std::sin(f) * by)), int(std::lround(p.y + std::cos(f) * by))});
  }
};

void build(World& world, std::vector<std::unique_ptr<Case>>& cases) {
  auto add = [&](const char* name) -> Case& {
    // The size is read before the new case is added, so the first stands at 10.0, the second at
    // 10.62 and the sixth at 13.1.
    const double x = 10.0 + 0.62 * double(cases.size());
    cases.push_back(std::make_unique<Case>(world, name, x));
    return *cases.back();
  };
  {
    Case& c = add("walk");
    c.frames(24, {0.7, 0.0});
    c.village->player["x"] = 10.0;  // back in its place for the row, still in stride
    c.village->player["y"] = Y;
    c.avatar.sync_figure(0.0);
  }
  {
    Case& c = add("run");
    c.frames(24, {0.7, 0.0}, true);
    // This case's own starting x, 10.0 + 0.62 * 1; it has to change along with the spacing in add.
    c.village->player["x"] = 10.62;
    c.village->player["y"] = Y;
    c.avatar.sync_figure(0.0);
  }
  {
    Case& c = add("axe");
    const int tree = c.tile_ahead(1.0);
    vellmar::FieldNodes::set_spot(tree, "tree");
    c.hold("wood_axe");
    c.avatar.begin_tool(tree);
    // One step of exactly the time left until the impact stops the swing at its contact. The swing
    // must have begun for that time to be known.
    c.avatar.step(c.avatar.impact_in());
    c.avatar.sync_figure(0.0);
  }
  {
    Case& c = add("hold");
    c.hold("watering_can");
    c.frames(2);
    // No tool is begun here, so the caption is set by hand.
    c.caption = engine::tr("data.item.watering_can.title");
  }
  {
    Case& c = add("sow");
    // The farm's id is the cell index raised by CELL_COUNT, while the smithy's below is the plain
    // index; the remainder by CELL_COUNT gives the cell again.
    const int lot = vellmar::Land::CELL_COUNT + c.tile_ahead(0.8);
    c.village->add_house(lot, "farm");
    c.hold("seed_wheat");
    c.avatar.begin_tool(lot);
    c.frames(21);  // 0.7 s: the seeds land
  }
  {
    Case& c = add("smithy");
    // The smithy whose work cell lies nearest the figure's place in the row.
    const vellmar::MapPoint p = c.avatar.point();
    int site = -1;
    vellmar::MapPoint at = p;
    double best = 1e9;
    // Tries 15 sites, five across in each of the three rows behind the figure. Each smithy is
    // built, asked for its work cell, then erased and the lots registered anew, so one trial does
    // not affect the next. On equal distances the first site found stays.
    for (int dy = -3; dy <= -1; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int s = vellmar::Land::index({int(std::lround(p.x)) + dx, int(Y) + dy});
        c.village->add_house(s, "smith");
        const vellmar::MapPoint w = vellmar::Land::lot_point(
            vellmar::Economy::station(*c.village, s) % vellmar::Land::CELL_COUNT);
        c.village->houses.erase(std::to_string(s));
        c.village->land.register_lots(c.village->houses);
        const double d = std::hypot(w.x - p.x, w.y - p.y);
        if (d < best) best = d, site = s, at = w;
      }
    c.village->add_house(site, "smith");
    at = vellmar::Land::lot_point(vellmar::Economy::station(*c.village, site) %
                                  vellmar::Land::CELL_COUNT);
    // The figure leaves its place in the row for the work cell, since the job is done there.
    c.village->player["x"] = at.x;
    c.village->player["y"] = at.y;
    c.village->player["hand_batch"] = {
        {"site", site}, {"item", "hammer"}, {"time", 4.0}, {"duration", 5.0}};
    c.frames(3);
    c.caption = engine::tr("WORLD_WORK_HOLD");
  }
}

}  // namespace

int main(int argc, char** argv) {
  OffscreenCheck check("avatar_sheet");
  if (!check.parse(argc, argv)) return 2;
  if (!check.start()) return 1;
  const LaunchOptions& options = check.options;
  // Translations and locale come before build, which already looks up captions.
  vellmar::testing::load_shipped_translations();
  engine::set_locale(options.lang.empty() ? "zh_CN" : options.lang);
  vellmar::testing::VillageScope scope;
  vellmar::testing::BareLand spots;
  Renderer& r = check.renderer();
  vellmar::FigureLibrary::use_gpu(vellmar::figure_gpu(r));
  // Declared before the cases, so the world outlives the actors that entered it.
  World world;
  Node3D ground;
  ground.kind = Node3D::Kind::MESH;
  ground.name = "Ground";
  ground.mesh = Mesh::make(box_mesh({8.0f, 0.02f, 4.0f}, Color::rgb8(0x9BAA6A)));
  // The map's y is the world's z, so the row lies at z = 24 with the camera on its +z side.
  ground.transform = translation({12.0f, -0.01f, float(Y)});
  world.add(std::move(ground));
  std::vector<std::unique_ptr<Case>> cases;
  build(world, cases);
  Camera camera;
  camera.projection = Camera::Projection::ORTHOGRAPHIC;
  // The row is laid out from 10.0 to 13.1, so 11.6 is close to its middle.
  camera.target = {11.6f, 0.3f, float(Y)};
  camera.position = {11.6f, 1.8f, float(Y) + 6.0f};
  camera.ortho_height = 2.2f;
  // Places the tools once all cases have reached their final moment, just before drawing.
  for (auto& c : cases) c->body->pose_tool();
  r.begin_frame(1280, 720);
  r.clear(world.environment.background);
  r.render_world(world, camera);
  DrawList list;
  TextStyle t;
  t.size = 16;
  t.color = Color::rgb8(0x3A2E22);
  for (auto& c : cases) {
    Vec2 s;
    const Vec3 foot{c->actor->position.x, 0.0f, c->actor->position.z};
    if (!world_to_screen(camera, foot, 1280, 720, s)) continue;
    list.add_text({s.x - 80.0f, s.y + 24.0f}, c->name, t);
    list.add_text({s.x - 80.0f, s.y + 48.0f}, c->caption, t);
  }
  // The text is drawn after the world, so that it lies over the figures and the ground.
  r.draw(list);
  if (!options.screenshot.empty() && r.save_screenshot(options.screenshot) != Error::OK) return 1;
  return 0;
}
