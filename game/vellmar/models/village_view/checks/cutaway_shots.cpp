// The cut-away's and the loads' pictures: `cutaway_shots --offscreen --out=DIR` draws the large
// village at 1280 x 720 with a resident behind a house (seen through the opening, the house's
// shadow whole), the player behind a tree and behind a wall, a freight cart mid-pickup, a forge's
// sparks and a tree's wood chips; writes DIR/cutaway_*.png (exit 1 when a shot cannot be written).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/platform/offscreen_check.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

struct Stage {
  Village village{5};
  World world;
  VillageView view;
  Stage() {
    testing::build_large_village(village);
    village.clock = 0.42;
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  void aim(MapPoint p, double scale) {
    const MapPoint iso = Land::iso(p);
    world.scale = scale;
    world.position = {640.0 - iso.x * scale, 360.0 - iso.y * scale};
  }
  // The ground direction away from the camera: a point this way from a model stands behind it.
  MapPoint away() const {
    const engine::Vec3 f = engine::camera_forward(view.camera);
    const double l = std::hypot(f.x, f.z);
    return {f.x / l, f.z / l};
  }
  // Steps the view a few frames so everyone is placed and the cut-away has run.
  void settle() {
    for (int f = 0; f < 4; ++f) {
      world.display(0.016);
      view.sync(0.016);
    }
  }
  engine::NodeId model_of(int site) const {
    for (const auto& [node, s] : view.ownership)
      if (s == site) return node;
    return 0;
  }
};

bool shoot(engine::Renderer& r, Stage& s, const std::string& path, const std::string& note) {
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  s.view.render_picture(r);
  // Once more: programs and circle textures made by the first draw are in place now.
  s.view.render_picture(r);
  r.begin_frame(1280, 720);
  r.clear(engine::Color::rgb8(0xd9d2bd));
  engine::DrawList list;
  engine::ui::Canvas c(list);
  c.texture({{0.0f, 0.0f}, {1280.0f, 720.0f}}, r.render_target_texture(s.view.scene_target),
            engine::Rect{0.0f, 1.0f, 1.0f, -1.0f});
  r.draw(list);
  const bool ok = r.save_screenshot(path) == engine::Error::OK;
  std::printf("cutaway_shots: %s %s (%s; %zu buildings open)\n", path.c_str(),
              ok ? "written" : "NOT WRITTEN", note.c_str(), s.view.occlusion.active().size());
  return ok;
}

// The record of one of the village's residents, standing at a ground point and doing nothing.
Value& resident(Stage& s, std::size_t index, MapPoint at) {
  Value& r = s.village.people[index];
  r["x"] = at.x;
  r["y"] = at.y;
  r["moving"] = false;
  r["eating"] = false;
  for (const char* key : {"work_kind", "work_action", "work_item", "cargo", "resource_site"})
    r.erase(key);
  r["load"] = 0;
  r["contract"] = -1;
  return r;
}

// A resident just behind a house.
bool house_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  const int site = testing::large_detail::find_lot(s.village, "home");
  s.village.add_house(site, "home");
  s.world.display(0.0);
  s.view.sync(0.016);
  const MapPoint lot = Land::lot_point(site), away = s.away();
  resident(s, 0, {lot.x + 0.55 * away.x, lot.y + 0.55 * away.y});
  s.aim(lot, 3.4);
  s.settle();
  return shoot(r, s, out, "a resident behind a house");
}

// The player just behind a tall tree.
bool tree_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  int tile = -1;
  for (const auto& [t, node] : s.view.natural_models)
    if (s.view.world3d.node(node)->name == "tree" && tile < 0) tile = t;
  if (tile < 0) return false;
  const MapPoint lot = Land::lot_point(tile), away = s.away();
  s.village.player["x"] = lot.x + 0.35 * away.x;
  s.village.player["y"] = lot.y + 0.35 * away.y;
  s.aim(lot, 3.4);
  s.settle();
  return shoot(r, s, out, "the player behind a tree");
}

// The player just behind a village wall (a wall stands taller than a person): a short run of
// wall on open grass, the player behind its middle.
bool wall_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  int middle = -1;
  for (int y = 8; y < Land::H - 8 && middle < 0; ++y)
    for (int x = 8; x < Land::W - 8 && middle < 0; ++x) {
      bool open = true;
      for (int dx = -1; dx <= 1 && open; ++dx)
        for (int dy = -2; dy <= 2 && open; ++dy)
          open = s.village.land.ground[Land::index({x + dx, y + dy})] == Land::GRASS &&
                 !s.village.house(Land::index({x + dx, y + dy}));
      if (open) middle = Land::index({x, y});
    }
  if (middle < 0) return false;
  const Cell c = Land::cell(middle);
  for (int dy = -1; dy <= 1; ++dy) s.village.land.walls.push_back(Land::index({c.x, c.y + dy}));
  ++s.village.land.revision;  // the map layer lays its markers again
  s.world.display(0.0);
  s.view.sync(0.016);
  const MapPoint at = Land::lot_point(middle), away = s.away();
  s.village.player["x"] = at.x + 0.45 * away.x;
  s.village.player["y"] = at.y + 0.45 * away.y;
  s.aim(at, 3.4);
  s.settle();
  return shoot(r, s, out, "the player behind a wall");
}

// A freight worker half way through lifting a sack onto the cart.
bool cart_shot(engine::Renderer& r, const std::string& out) {
  Stage s;
  int freight = -1;
  for (auto it = s.village.houses.begin(); it != s.village.houses.end(); ++it)
    if (engine::get_text(it.value(), "kind") == "freight" && freight < 0)
      freight = std::stoi(it.key());
  if (freight < 0) {
    freight = testing::large_detail::find_lot(s.village, "freight");
    s.village.add_house(freight, "freight");
  }
  const int spot = testing::large_detail::find_lot(s.village, "home");
  const MapPoint at = Land::lot_point(spot);
  Value& worker = resident(s, 1, at);
  worker["contract"] = freight;
  worker["work_kind"] = "freight";
  worker["work_action"] = "pickup";
  worker["work_progress"] = 0.55;
  worker["work_item"] = "grain";
  worker["cargo"] = "grain";
  worker["load"] = 2;
  s.aim(at, 11.0);
  s.settle();
  return shoot(r, s, out, "a cart mid-pickup");
}

// Strokes caught just after they struck: a forge's sparks at the smith's bench, or a felled
// tree's chips flying toward the woodcutter.
bool burst_shot(engine::Renderer& r, const std::string& out, bool forge) {
  Stage s;
  if (forge) s.village.clock = 0.8;  // an evening: the sparks glow against the dusk
  int smithy = -1;
  for (auto it = s.village.houses.begin(); it != s.village.houses.end(); ++it)
    if (engine::get_text(it.value(), "kind") == "smith" && smithy < 0) smithy = std::stoi(it.key());
  // A tree of the village standing clear of the buildings, so that nothing hides its chips.
  int tile = -1;
  double clearest = -1.0;
  for (const auto& [t, node] : s.view.natural_models) {
    if (s.view.world3d.node(node)->name != "tree" || t < 0 || t >= Land::CELL_COUNT) continue;
    const MapPoint p = Land::lot_point(t);
    double nearest = 3.0;  // clear enough
    for (const auto& [model, site] : s.view.ownership) {
      const engine::Vec3 b = engine::translation_of(s.view.world3d.global_transform(model));
      nearest = std::min(nearest, std::hypot(b.x - p.x, b.z - p.y));
    }
    if (nearest > clearest) clearest = nearest, tile = t;
  }
  if (smithy < 0 || tile < 0) return false;
  const MapPoint focus = Land::lot_point(forge ? smithy : tile);
  s.aim(focus, 12.0);
  s.settle();
  s.view.labor.quality = [] { return std::string("high"); };
  const engine::NodeId model = s.model_of(smithy);
  const engine::Vec3 bench =
      engine::transform_point(s.view.world3d.global_transform(model), {0.22f, 0.24f, 0.32f});
  for (int k = 0; k < 4; ++k) {
    if (forge)
      s.view.labor.burst("spark", bench, engine::normalize({0.3f, 1.0f, 0.2f}));
    else
      s.view.deposit_chips(tile, false, {focus.x + 0.5, focus.y + 0.3});
    s.view.world3d.update(0.04f);
  }
  return shoot(r, s, out, forge ? "forge sparks" : "wood chips");
}

}  // namespace
}  // namespace vellmar

int main(int argc, char** argv) {
  engine::OffscreenCheck check("cutaway_shots");
  if (!check.parse(argc, argv)) return 2;
  std::string out = ".";
  for (const std::string& a : check.options.start_arguments) {
    if (a.rfind("--out=", 0) == 0) {
      out = a.substr(6);
    } else {
      return check.fail("unknown option " + a, 2);
    }
  }
  if (!check.start("遮挡")) return 1;
  vellmar::testing::load_shipped_translations();
  vellmar::testing::VillageScope scope;
  engine::Renderer& r = check.renderer();
  bool ok = vellmar::house_shot(r, out + "/cutaway_house.png");
  ok = vellmar::tree_shot(r, out + "/cutaway_tree.png") && ok;
  ok = vellmar::wall_shot(r, out + "/cutaway_wall.png") && ok;
  ok = vellmar::cart_shot(r, out + "/cutaway_cart.png") && ok;
  ok = vellmar::burst_shot(r, out + "/cutaway_sparks.png", true) && ok;
  ok = vellmar::burst_shot(r, out + "/cutaway_chips.png", false) && ok;
  return ok ? 0 : 1;
}
