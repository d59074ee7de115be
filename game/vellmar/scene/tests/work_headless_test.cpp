// A headless village worked by hand through the keys, with the packaged work clips' timing: the
// player walks to a warehouse order and holds C until it stands, then walks to a kiln and holds F
// until a batch cannot start.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/scene/click/tests/click_fixture.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"

namespace vellmar::testing {
namespace {

struct WorkHeadless : SceneTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  WorkHeadless() {
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  ~WorkHeadless() override {
    if (overlay) tree.root()->remove_child(overlay);
  }
  void key(int code, bool pressed) { input.dispatch(engine::InputEvent::key(code, pressed)); }
  // Walks the click walker's route to the cell; true once the avatar stands there.
  bool walk_to(int cell) {
    scene->village_click.begin(walk_target(cell));
    if (!scene->village_click.has_pending()) return false;
    for (int i = 0; i < 3000 && scene->village_click.has_pending(); ++i) frame(1.0 / 30);
    const MapPoint at = scene->pioneer.point();
    return Land::index({int(std::lround(at.x)), int(std::lround(at.y))}) == cell;
  }
};

TEST_F(WorkHeadless, ThePlayerBuildsAWarehouseByHandThenCraftsAtAKilnUntilTheWoodRunsOut) {
  auto made = std::make_unique<ProbeScene>();
  made->install(std::make_unique<Village>(1));
  mount(std::move(made));
  overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
  gui.layout();
  Village& v = sim();
  v.copper = 500;
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", engine::Value::object(), 40));
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "rock", engine::Value::object(), 40));
  v.clock = 0.3;
  v.player["stamina"] = 100.0;
  v.player["inside_manor"] = false;
  frame(0.0);
  ASSERT_NE(scene->pioneer.body, nullptr) << "the headless body keeps the clips' time";

  // A warehouse order on open ground south of the manor, and the walk to its north side.
  int anchor = -1;
  const Cell manor = Land::cell(v.manor_site);
  for (int y = manor.y + 4; y < manor.y + 14 && anchor < 0; ++y)
    for (int x = manor.x - 4; x < manor.x + 6 && anchor < 0; ++x)
      if (place_order(v, "warehouse", {Land::index({x, y})}).ok) anchor = Land::index({x, y});
  ASSERT_GE(anchor, 0);
  const Cell a = Land::cell(anchor);
  ASSERT_TRUE(walk_to(Land::index({a.x, a.y - 1})));
  ASSERT_GE(scene->_nearby_build_order(), 0);
  key(engine::KEY_C, true);
  EXPECT_EQ(scene->held_work_kind, "order");
  int frames = 0;
  for (; frames < 20000 && v.orders.is_array() && !v.orders.empty(); ++frames) frame(1.0 / 30);
  key(engine::KEY_C, false);
  ASSERT_TRUE(v.orders.empty()) << "the order still stands unbuilt after " << frames << " frames";
  const engine::Value* built = engine::find(v.houses, std::to_string(anchor));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(engine::get_text(*built, "kind"), "warehouse");
  EXPECT_EQ(scene->held_work_kind, "") << "the finished order ended the hold";

  // A kiln with charcoal planned and wood for two batches; the walk to its work cell.
  v.player["stamina"] = 100.0;
  v.player["bag"] =
      Grid::create(engine::get_int(v.player["bag"], "w"), engine::get_int(v.player["bag"], "h"));
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", engine::Value::object(), 7));
  v.player["economy"]["recipes"].push_back("kiln_charcoal");
  int kiln = -1;
  for (int y = a.y - 3; y > a.y - 10 && kiln < 0; --y)
    for (int x = a.x - 5; x < a.x + 6 && kiln < 0; ++x) {
      const int site = Land::index({x, y});
      if (site < 0 || v.building_at(site) >= 0 || v.land.ground[site] != Land::GRASS) continue;
      v.add_house(site, "kiln");
      (*v.house(site))["queue"] = engine::Value::array({"charcoal"});
      const bool walked = walk_to(Economy::station(v, site) % Land::CELL_COUNT);
      if (walked && scene->pioneer.in_reach("station", site)) {
        kiln = site;
      } else {
        v.houses.erase(std::to_string(site));
        v.land.register_lots(v.houses);
      }
    }
  ASSERT_GE(kiln, 0);
  key(engine::KEY_F, true);
  EXPECT_EQ(scene->held_work_kind, "station");
  for (frames = 0; frames < 6000 && !scene->held_work_kind.empty(); ++frames) frame(1.0 / 30);
  key(engine::KEY_F, false);
  EXPECT_EQ(scene->held_work_kind, "");
  EXPECT_EQ(Grid::count(v.player["bag"], "wood"), 1) << "two batches of three";
  const Result refused = Economy::start_next(v, kiln);
  EXPECT_EQ(refused.key, "WORK_LACKS_ITEM");
  EXPECT_EQ(scene->alert_text(), refused.message());
}

}  // namespace
}  // namespace vellmar::testing
