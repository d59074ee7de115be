// Building sites in the view: the eased fill, sites following their orders, completions and
// upgrades replayed full, and the real model hidden through the finish.
#include "game/vellmar/models/village_view/sites/construction_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/models/village_view/tests/view_stage.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Drives the construction view through its two inputs, the village's order list and its
// construction_finished signal, and checks the sites that result after each frame. An order with
// an anchor gets a site in the active map, keyed by that anchor, whose shown fill eases toward the
// share of work done. A completion puts a full site at its anchor for a timed finish, and a house
// model installed there stays hidden until that site goes. Orders or completions take effect at
// the next frame, so the tests change the village first, step a frame and then look at the sites.
class ConstructionViewTest : public testing::ViewStage {
 protected:
  // Makes a one-cell order whose work is a given share of what it needs, so the tests can speak in
  // fractions: a share of 0.2 gives a site fraction of 0.2, whatever the kind costs.
  Value order(std::int64_t id, const char* kind, int anchor, double share, bool rotated = false) {
    Value o = {{"id", id},           {"kind", kind},
               {"anchor", anchor},   {"cells", Value::array({anchor})},
               {"rotated", rotated}, {"work", 0.0}};
    // The work needed is worked out from the order itself, so the kind and cells have to be filled
    // in before this line.
    o["work"] = share * required_work(o);
    return o;
  }
  ConstructionView& sites() { return view.construction_view; }
};

TEST_F(ConstructionViewTest, TheFillEasesTowardTheWorkDone) {
  const int lot = dry_cell(12, 22, 1.6);
  village.orders = Value::array({order(20, "home", lot, 0.2)});
  frame();
  ASSERT_TRUE(sites().active.contains(lot));
  // The reference is used across many frames, which relies on the site staying in place in the map
  // while the order's work alone changes.
  ConstructionView::Site& site = sites().active.at(lot);
  EXPECT_DOUBLE_EQ(site.displayed, 0.2);  // the first value shows as it is
  EXPECT_EQ(site.fill->params.at("progress").v[0], 0.2f);
  village.orders[0] = order(20, "home", lot, 0.8);
  // The gap closes by 1 - exp(-22 * seconds). Over 0.01 s that is about 0.1975, which takes the
  // shown fill from 0.2 to about 0.3185 on its way to 0.8.
  frame(0.01);
  // About a fifth of the gap in a 10 ms frame.
  EXPECT_NEAR((site.displayed - 0.2) / 0.6, 1.0 - std::exp(-0.22), 1e-9);
  EXPECT_NEAR((site.displayed - 0.2) / 0.6, 0.2, 0.01);
  // These 0.96 s would leave a gap of about 3e-10 by easing alone, still too much for the exact
  // comparison below, so the snap has to happen for it to pass.
  for (int i = 0; i < 60; ++i) frame(0.016);
  EXPECT_DOUBLE_EQ(site.displayed, 0.8);  // snapped once within 0.0008
  EXPECT_TRUE(view.world3d.node(site.ghost)->visible);
  // A frame of no time changes nothing; the target is kept.
  sites().set_fraction(site, 0.1, 0.0);
  EXPECT_DOUBLE_EQ(site.displayed, 0.8);
  EXPECT_DOUBLE_EQ(site.fraction, 0.1);
  // A negative step must not run the easing backwards, so the shown fill stays at 0.8 here too.
  sites().set_fraction(site, 1.0, -1.0);
  EXPECT_DOUBLE_EQ(site.displayed, 0.8);
  // With the last argument set the ghost hides although no time passes. The zero step just above
  // left the fill at 0.8, so the flag alone makes the difference.
  sites().set_fraction(site, 1.0, 0.0, true);
  EXPECT_FALSE(view.world3d.node(site.ghost)->visible);
  // The shape's top carries the scene's cancel button.
  ASSERT_EQ(view.construction.size(), 1u);
  EXPECT_GT(view.construction[0].top.height, 0.2);
  EXPECT_EQ(view.construction[0].order_id, 20);
}

TEST_F(ConstructionViewTest, SitesFollowTheirOrders) {
  const int a = dry_cell(12, 22, 1.6), b = dry_cell(18, 30, 1.6);
  village.orders = Value::array({order(21, "home", a, 0.5)});
  frame();
  // Node ids are reused, so a site is told apart by its own materials.
  const engine::Material* first = sites().active.at(a).fill.get();
  // Taken with one site standing, so a rebuild that left its old nodes behind would show up as a
  // higher count.
  const std::size_t nodes = view.world3d.node_count();
  frame();
  EXPECT_EQ(sites().active.at(a).fill.get(), first);  // an unchanged order keeps its shapes
  village.orders[0]["rotated"] = true;                // turned: built again
  frame();
  EXPECT_NE(sites().active.at(a).fill.get(), first);
  EXPECT_EQ(view.world3d.node_count(), nodes);  // the old shapes are gone
  village.orders[0]["anchor"] = b;              // relocated: the old site goes, a new one starts
  // The cells move together with the anchor, so the order describes one lot at its new place.
  village.orders[0]["cells"] = Value::array({b});
  frame();
  EXPECT_FALSE(sites().active.contains(a));
  EXPECT_TRUE(sites().active.contains(b));
  // Orders without an anchor are skipped; with no orders the site goes.
  village.orders = Value::array({Value{{"id", 5}, {"kind", "home"}}});
  frame();
  EXPECT_TRUE(sites().active.empty());
  EXPECT_TRUE(view.construction.empty());
}

TEST_F(ConstructionViewTest, CompletionsReplayFullThenRevealTheModel) {
  const int road = dry_cell(12, 22, 1.0);
  village.orders = Value::array({order(30, "earth", road, 0.4)});
  frame();
  const engine::Material* skin = sites().active.at(road).fill.get();
  EXPECT_EQ(sites().active.at(road).fill->params.at("horizontal").v[0], 1.0f);
  // Copied before the list is emptied, because the signal has to carry the finished order's
  // fields.
  const Value done = village.orders[0];
  // The order leaves before the signal is sent, so the site seen afterwards exists because of the
  // completion and not because of an order.
  village.orders = Value::array();
  village.construction_finished.emit(done);
  // A frame of no time starts the finish without advancing it, which lets the test below expect
  // exactly 0.0.
  frame(0.0);
  ASSERT_TRUE(sites().active.contains(road));
  const ConstructionView::Site& fresh = sites().active.at(road);
  EXPECT_NE(fresh.fill.get(), skin);  // a road always lays a fresh skin
  EXPECT_DOUBLE_EQ(fresh.displayed, 1.0);
  EXPECT_DOUBLE_EQ(fresh.finish, 0.0);
  frame(0.3);
  EXPECT_GT(sites().active.at(road).shine, 0.0);
  // Six frames of 0.16 s after the 0.3 s make 1.26 s, beyond the 1.1 s a finish lasts.
  for (int i = 0; i < 6; ++i) frame(0.16);
  EXPECT_FALSE(sites().active.contains(road));
}

TEST_F(ConstructionViewTest, AnUpgradeShowsTheNextLevelFullAndHidesTheRealModelUntilTheEnd) {
  const int lot = dry_cell(14, 26, 1.6);
  // The house has to stand and its model be installed before the completion arrives, or there
  // would be no real model to hide.
  village.add_house(lot, "home");
  village.land.register_lots(village.houses);
  world.refresh_map();
  frame();
  // No order was ever placed for this lot; the completion's own fields are enough to build the
  // site.
  village.construction_finished.emit(Value{{"kind", "home"},
                                           {"anchor", lot},
                                           {"cells", Value::array({lot})},
                                           {"level", 2},
                                           {"rotated", false},
                                           {"dock_turn", 0}});
  frame(0.05);
  ASSERT_TRUE(sites().active.contains(lot));
  const ConstructionView::Site& s = sites().active.at(lot);
  EXPECT_DOUBLE_EQ(s.displayed, 1.0);
  EXPECT_FALSE(view.world3d.node(s.ghost)->visible);
  ASSERT_TRUE(sites().installed.contains(lot));
  // The id is read during the finish and looked up again after it, since the site is gone by then
  // and can't lead to the model.
  const engine::NodeId model = sites().installed.at(lot);
  EXPECT_FALSE(view.world3d.node(model)->visible);
  EXPECT_GT(s.shine, 0.0);
  for (int i = 1; i <= 10; ++i) {  // to 1.05 s
    frame(0.1);
    ASSERT_FALSE(view.world3d.node(model)->visible) << i;
  }
  frame(0.1);  // past 1.1 s the site goes and the real model shows
  EXPECT_FALSE(sites().active.contains(lot));
  EXPECT_TRUE(view.world3d.node(model)->visible);
  // A completion without an anchor is skipped.
  village.construction_finished.emit(Value{{"kind", "home"}});
  frame();
  EXPECT_TRUE(sites().active.empty());
}

TEST_F(ConstructionViewTest, ResidentsBuildAHouseAndARoadWithTheRealRules) {
  // Copper, wood and rock go in before the orders, which are expected to come back funded at once.
  village.copper = 3000;
  carry("wood", 100);
  carry("rock", 100);
  const int lot = dry_cell(12, 22, 1.6), path = dry_cell(16, 26, 1.2);
  ASSERT_EQ(place_order(village, "home", {lot}).key, "BUILD_FUNDED");
  // The serial holds the id of the order just placed, so it is read before the next order moves it
  // on.
  const std::int64_t house = village.serial;
  ASSERT_EQ(place_order(village, "earth", {path}).key, "BUILD_FUNDED");
  const std::int64_t road = village.serial;
  const Cell a = Land::cell(lot), b = Land::cell(path);
  resident_at(a.x - 2, a.y);
  resident_at(b.x - 1, b.y);
  std::vector<std::int64_t> finished;
  auto link = village.construction_finished.connect(
      [&](const Value& p) { finished.push_back(engine::get_int(p, "id")); });
  frame();
  ASSERT_TRUE(sites().active.contains(lot));
  ASSERT_TRUE(sites().active.contains(path));
  // The residents work; the shown fill trails the work done and never passes it.
  bool rose = false, revealed = false, shown_again = false;
  engine::NodeId model = 0;
  // The limit of 3000 steps, 300 s of village time, ends the loop if the house never gets done;
  // the check of shown_again after it then fails.
  for (int step = 0; step < 3000 && !shown_again; ++step) {
    // Work comes before the frame, so the target compared below is the same one the view has just
    // eased toward.
    for (ResidentRecord& person : village.people) build(village, person, 0.1);
    const OrderRecord* order = find_order(village, house);
    // Without a site the value is -1, which lets the first frame of a new site pass the check that
    // the fill never drops.
    const double before = sites().active.contains(lot) ? sites().active.at(lot).displayed : -1;
    frame(0.1);
    if (order && sites().active.contains(lot)) {
      const ConstructionView::Site& s = sites().active.at(lot);
      const double target = engine::get_real(*order, "work") / required_work(*order);
      ASSERT_LE(s.displayed, target + 1e-9);
      ASSERT_GE(s.displayed, before - 1e-9);
      // Asks for a frame with the fill partway, so a fill that jumped from nearly empty to full
      // would not count as rising.
      rose = rose || (s.displayed > 0.3 && s.displayed < 0.9);
    }
    // The order is gone but its site is still there with a running finish: this is the replay,
    // during which the real model must stay hidden.
    if (!order && sites().active.contains(lot) && sites().active.at(lot).finish > 0.0) {
      revealed = true;
      if (sites().installed.contains(lot)) model = sites().installed.at(lot);
      if (model) {
        ASSERT_FALSE(view.world3d.node(model)->visible);
      }
    }
    // Both conditions are needed, because a lot without a site proves nothing until a finish was
    // seen and its model noted.
    shown_again = revealed && model && !sites().active.contains(lot);
  }
  EXPECT_TRUE(rose);
  // The two jobs may end in either order. Sorted, the house comes first, as its order was placed
  // first and has the lower id.
  std::sort(finished.begin(), finished.end());
  EXPECT_EQ(finished, (std::vector<std::int64_t>{house, road}));
  EXPECT_TRUE(revealed);
  ASSERT_TRUE(shown_again);
  EXPECT_TRUE(view.world3d.node(model)->visible);
  // The loop stops on the house alone, so this also requires the road to be built and its finish
  // to be over by then.
  EXPECT_TRUE(sites().active.empty());
}

TEST_F(ConstructionViewTest, GroundSkinsCoverTheirCellsOverTheWater) {
  const int cell = dry_cell(12, 22, 1.0);
  // Lots from CELL_COUNT up are quarters, one band of CELL_COUNT for each quarter of a cell, so
  // four bands up is the last quarter of this same cell.
  const int quarter = cell + Land::CELL_COUNT * 4;
  struct Case {
    const char* kind;
    std::vector<int> cells;
    int anchor;
    std::size_t vertices;
    const char* color;  // of every vertex, or null for flagstones
    float width;
  };
  TriangleList stones;
  // The number of flagstone vertices comes from the terrain's own paving of the cell, so it must
  // be known before the table below is built.
  view.terrain->pave_cell(stones, Land::cell(cell));
  const Case cases[] = {
      {"earth", {cell, cell + 1}, cell, 2 * 216, "#c0a379", 2.0f},
      {"fill", {cell}, cell, 216, "#c0a379", 1.0f},
      {"ditch", {cell}, cell, 216, "#938467", 1.0f},
      {"farm", {cell}, quarter, 216, "#938467", 0.5f},  // a quarter lot's field, half as wide
      {"stone", {cell}, cell, stones.size(), nullptr, 0.0f},
      {"earth", {}, -1, 0, nullptr, 0.0f},  // nothing to lay
  };
  for (const Case& c : cases) {
    Value project = {{"kind", c.kind}, {"anchor", c.anchor}, {"cells", Value::array()}};
    for (int x : c.cells) project["cells"].push_back(x);
    const engine::MeshData skin = sites().terrain_skin(project);
    ASSERT_EQ(skin.positions.size(), c.vertices) << c.kind;
    // Flagstones have no single colour and the empty project has no points, so for these two the
    // vertex count is the whole check; lo and hi would never be set for the empty one.
    if (!c.color) continue;
    const glm::vec4 want = color_hex(c.color);
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < skin.positions.size(); ++i) {
      EXPECT_EQ(skin.colors[i].r, want.r) << c.kind;
      lo = std::min(lo, skin.positions[i].x), hi = std::max(hi, skin.positions[i].x);
      const MapPoint p{skin.positions[i].x, skin.positions[i].z};
      EXPECT_GE(skin.positions[i].y + 1e-5, view.terrain->ground_height(p));
    }
    // The extent along x shows the skin fills its cells: two neighbours span 2.0, one cell 1.0 and
    // a quarter lot 0.5.
    EXPECT_NEAR(hi - lo, c.width, 1e-4) << c.kind;
  }
  // Over the river the skin rises to the water surface.
  int wet = -1;
  for (int c = 0; c < Land::CELL_COUNT && wet < 0; ++c)
    if (village.land.ground[std::size_t(c)] == Land::WATER) wet = c;
  ASSERT_GE(wet, 0);
  // The bed lies under the water here, so following the ground alone would leave the skin below
  // the waterline.
  const engine::MeshData river = sites().terrain_skin(
      Value{{"kind", "fill"}, {"anchor", wet}, {"cells", Value::array({wet})}});
  for (const engine::Vec3& p : river.positions) EXPECT_GE(p.y, IsometricView::WATERLINE - 1e-6);
}

}  // namespace
}  // namespace vellmar
