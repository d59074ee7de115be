// The hotbar piece on the real land: which plot in front of the player it aims at, the held
// watering can that pours once per plot, refusals told as tips only on a first press, fatigue
// told once per rise, and the first meal of a new game.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

struct ToolUseTest : WorkHoldTest {
  // The piece in the last hotbar slot, selected; "" empties the hand.
  void hold(const std::string& item, Value marks = Value::object()) {
    Value& bar = sim().player["hotbar"];
    if (ItemPieceRecord* p = Grid::at_cell(bar, {11, 0})) Grid::remove(bar, int((*p)["id"]));
    sim().player["hotbar_slot"] = 11;
    if (!item.empty()) {
      ASSERT_TRUE(Grid::put_at(bar, item, marks, 1, {11, 0}, 9001));
    }
  }
  void stand(double x, double y, double facing) {
    place_player(x, y);
    sim().player["facing"] = facing;
  }
  bool open_grass(int x, int y) {
    const int c = Land::index({x, y});
    return c >= 0 && sim().land.ground[c] == Land::GRASS && sim().building_at(c) < 0 &&
           scene->pioneer.remaining(c) == 0 && scene->pioneer.resource_tool(c).empty();
  }
  // A planted, dry field on the quarter plot at the point.
  int field_at(MapPoint p) {
    const int site = Land::quarter_at(p);
    sim().add_house(site, "farm");
    plant_field(sim(), *sim().house(site), "wheat", site);
    return site;
  }
  int tips(const std::string& text) {
    return int(std::count(scene->toolbar->toast_log.begin(), scene->toolbar->toast_log.end(), text));
  }
};

TEST_F(ToolUseTest, TheAxeAimsAtTheTreeAheadEvenOverAFieldAndTheHoeSkipsItsOwnQuarter) {
  start();
  // A tree with open grass below it.
  int tree = -1;
  for (int y = 12; y < 46 && tree < 0; ++y)
    for (int x = 2; x < 30 && tree < 0; ++x)
      if (scene->pioneer.resource_tool(Land::index({x, y})) == "axe" && open_grass(x, y - 1))
        tree = Land::index({x, y});
  ASSERT_GE(tree, 0);
  const Cell t = Land::cell(tree);
  stand(t.x, t.y - 1.0, 0.0);  // facing +y, the tree one cell ahead
  hold("wood_axe");
  EXPECT_EQ(scene->front_tool_target("wood_axe"), tree);
  field_at({double(t.x), t.y - 0.5 + 0.05});  // a field on the quarter plot in between
  EXPECT_EQ(scene->front_tool_target("wood_axe"), tree);
  EXPECT_NE(scene->front_tool_target("seed_wheat"), tree) << "seeds aim at the plot ahead";
  // Food, the rod and plain goods aim at nothing.
  for (const char* item : {"ration", "fishing_rod", "wood"})
    EXPECT_EQ(scene->front_tool_target(item), -1) << item;

  // On open grass, facing diagonally from the corner of a quarter plot: the probe at 0.52 is
  // still in the player's own quarter, so the one at 0.74 decides.
  int gx = -1, gy = -1;
  for (int y = 14; y < 44 && gx < 0; ++y)
    for (int x = 4; x < 28 && gx < 0; ++x)
      if (open_grass(x, y) && open_grass(x + 1, y + 1) && open_grass(x, y + 1) &&
          open_grass(x + 1, y))
        gx = x, gy = y;
  ASSERT_GE(gx, 0);
  const MapPoint o{gx + 0.01, gy + 0.01};
  const double f = std::numbers::pi / 4;
  stand(o.x, o.y, f);
  const MapPoint d{std::sin(f), std::cos(f)};
  ASSERT_EQ(Land::quarter_at({o.x + 0.52 * d.x, o.y + 0.52 * d.y}), Land::quarter_at(o));
  hold("hoe");
  EXPECT_EQ(scene->front_tool_target("hoe"),
            Land::quarter_at({o.x + 0.74 * d.x, o.y + 0.74 * d.y}));
  // The bare hand takes only fields.
  hold("");
  EXPECT_EQ(scene->front_tool_target(""), -1);
  scene->sync_front_tool_highlight();
  EXPECT_EQ(scene->world->tool_target, -1);
  const int field = field_at({o.x + 0.74 * d.x, o.y + 0.74 * d.y});
  EXPECT_EQ(scene->front_tool_target(""), field);
}

TEST_F(ToolUseTest, TheGroundHighlightGoesOutWhenAWindowOpensOverTheVillage) {
  start();
  ASSERT_NE(scene->view3d, nullptr);
  int gx = -1, gy = -1;
  for (int y = 14; y < 44 && gx < 0; ++y)
    for (int x = 4; x < 28 && gx < 0; ++x)
      if (open_grass(x, y) && open_grass(x, y + 1)) gx = x, gy = y;
  ASSERT_GE(gx, 0);
  stand(gx, gy, 0.0);
  hold("hoe");
  frame(0.05);
  const int lit = scene->world->tool_target;
  ASSERT_GE(lit, 0) << "the hoe lights the plot ahead";
  // Whether the view marks the plot: a quarter over the picture, a whole cell on the ground.
  auto* view = dynamic_cast<VillageView*>(scene->view3d);
  ASSERT_NE(view, nullptr);
  auto marked = [&] {
    if (view->tools.field_overlay) return true;
    const std::string head = std::to_string(lit) + ":";
    for (const std::string& k : view->tools.overlay_key)
      if (k.rfind(head, 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(marked());
  scene->toggle_control_guide();  // a window that holds the world
  ASSERT_TRUE(scene->has_world_modal());
  frame(0.05);
  EXPECT_EQ(scene->world->tool_target, -1);
  EXPECT_FALSE(marked()) << "the mark goes out though the view mirrors nothing else";
  scene->toggle_control_guide();
  frame(0.05);
  EXPECT_EQ(scene->world->tool_target, lit) << "and comes back when it closes";
  EXPECT_TRUE(marked());
}

TEST_F(ToolUseTest, ARefusedTapMarksItsPlotOnlyWhileItsFlashLasts) {
  start();
  ASSERT_NE(scene->view3d, nullptr);
  int gx = -1, gy = -1;
  for (int y = 14; y < 44 && gx < 0; ++y)
    for (int x = 4; x < 28 && gx < 0; ++x)
      if (open_grass(x, y) && open_grass(x, y + 1)) gx = x, gy = y;
  ASSERT_GE(gx, 0);
  stand(gx, gy, 0.0);
  hold("hoe");
  frame(0.05);
  const int lit = scene->world->tool_target;
  ASSERT_GE(lit, 0) << "the hoe lights the plot ahead";
  // A tap refused elsewhere marks its plot as refused for the flash's 0.42 s, over the frames.
  const int refused = Land::index({gx + 3, gy});
  scene->world->flash(refused, true);
  frame(0.05);
  EXPECT_EQ(scene->world->tool_target, refused);
  EXPECT_FALSE(scene->world->tool_valid);
  for (int i = 0; i < 7; ++i) frame(0.05);
  EXPECT_EQ(scene->world->tool_target, refused) << "0.4 s in";
  frame(0.05);
  EXPECT_EQ(scene->world->flash_left, 0.0);
  EXPECT_EQ(scene->world->tool_target, lit) << "then the hoe's plot again";
  EXPECT_TRUE(scene->world->tool_valid);
}

TEST_F(ToolUseTest, TheCanRefillsAtTheBankAndAHeldCanWatersAFieldOnce) {
  start();
  // A grass cell with the river right below it.
  int bank = -1;
  for (int y = 10; y < 46 && bank < 0; ++y)
    for (int x = 2; x < 30 && bank < 0; ++x)
      if (open_grass(x, y) && sim().land.ground[Land::index({x, y + 1})] == Land::WATER)
        bank = Land::index({x, y});
  ASSERT_GE(bank, 0);
  const Cell b = Land::cell(bank);
  hold("watering_can", {{"water", 3}});
  stand(b.x, b.y + 0.2, 0.0);
  EXPECT_EQ(scene->front_tool_target("watering_can"), Land::index({b.x, b.y + 1}));

  // A dry field ahead on open grass: the first press pours, the held can does not pour again.
  int gx = -1, gy = -1;
  for (int y = 14; y < 44 && gx < 0; ++y)
    for (int x = 4; x < 28 && gx < 0; ++x)
      if (open_grass(x, y) && open_grass(x, y + 1)) gx = x, gy = y;
  ASSERT_GE(gx, 0);
  stand(gx, gy, 0.0);
  const int field = field_at({double(gx), gy + 0.74});
  ASSERT_EQ(scene->front_tool_target("watering_can"), field);
  ASSERT_TRUE(scene->can_apply_tool(field, "watering_can"));
  scene->tool_held = true;
  scene->repeat_blocked_lot = -1;
  scene->use_selected_tool(field, true, {0, 0});
  EXPECT_FALSE(scene->pioneer.tool_ready()) << "a pour started";
  EXPECT_EQ(scene->repeat_blocked_lot, field);
  frames(2.0);
  EXPECT_EQ(engine::get_real(hotbar_item(sim()), "water"), 2.0);
  // The field dries out again while the can is still held: the plot stays blocked. (The stub
  // arm's own clock may end a hair after the avatar's, so it is put down here.)
  body->arm.clear();
  sim().house(field)->erase("moisture");
  ASSERT_TRUE(scene->can_apply_tool(field, "watering_can"));
  frames(2.0);
  EXPECT_EQ(engine::get_real(hotbar_item(sim()), "water"), 2.0) << "one pour for the plot";
  EXPECT_EQ(scene->repeat_blocked_lot, field);
  // A fresh press pours again.
  scene->repeat_blocked_lot = -1;
  ASSERT_TRUE(scene->tool_held);
  ASSERT_TRUE(scene->pioneer.tool_ready());
  ASSERT_EQ(scene->ground_tool_target(), field);
  frames(2.0);
  EXPECT_EQ(engine::get_real(hotbar_item(sim()), "water"), 1.0);
}

TEST_F(ToolUseTest, ARefusedFirstPressTipsAndARefusedRepeatOnlyAlerts) {
  start();
  hold("wood");  // goods aim at no ground
  scene->use_selected_tool(-1, true, {0, 0});
  const std::string refusal = scene->alert_text();
  ASSERT_FALSE(refusal.empty());
  EXPECT_EQ(tips(refusal), 1);
  EXPECT_EQ(scene->repeat_blocked_lot, -1);
  scene->set_alert("");
  scene->use_selected_tool(-1, false, {0, 0});
  EXPECT_EQ(scene->alert_text(), refusal);
  EXPECT_EQ(tips(refusal), 1) << "a repeat tells it in the alert line only";
  // An empty can's refusal is always a tip.
  hold("watering_can", {{"water", 0}});
  scene->on_tool_resolved(tr("TOOL_REFILL_REQUIRED"), "TOOL_REFILL_REQUIRED", false);
  EXPECT_EQ(tips(tr("TOOL_REFILL_REQUIRED")), 1);
}

TEST_F(ToolUseTest, FatigueIsToldOnceWhenTiredAndOnceMoreWhenSpent) {
  start();
  Quests::mark_story_seen(sim(), "first_meal_tip");
  auto told = [this](const char* key) {
    int n = 0;
    for (const std::string& t : scene->toolbar->toast_log) n += t.starts_with(tr(key));
    return n;
  };
  frame(0.05);
  EXPECT_EQ(scene->fatigue_level, 0);
  sim().player["stamina"] = Homestead::tired_stamina();
  for (int i = 0; i < 10; ++i) frame(0.05);
  EXPECT_EQ(scene->fatigue_level, 1);
  EXPECT_EQ(told("CLICK_TIRED"), 1);
  EXPECT_TRUE(scene->alert_text().starts_with(tr("CLICK_TIRED")));
  sim().player["stamina"] = 0.0;
  for (int i = 0; i < 10; ++i) frame(0.05);
  EXPECT_EQ(told("ENERGY_EMPTY"), 1);
  EXPECT_EQ(told("CLICK_TIRED"), 1);
  // A rest and a new rise tells it again.
  sim().player["stamina"] = 100.0;
  frame(0.05);
  sim().player["stamina"] = Homestead::tired_stamina();
  frame(0.05);
  EXPECT_EQ(told("CLICK_TIRED"), 2);
}

TEST_F(ToolUseTest, TheFirstMealIsHandedOverOncePerGameAndRetriedWhileTheBagIsFull) {
  start(0.9, false);
  Village& v = sim();
  v.player["stamina"] = 2.0 * Homestead::tired_stamina();
  // A full bag and nothing to eat: nothing marked, tried again later.
  while (Grid::store_piece(v.player["bag"], "rock", Value::object(), 1)) {
  }
  frame(0.05);
  EXPECT_FALSE(Quests::story_seen(v, "first_meal_tip"));
  EXPECT_EQ(tips(tr("ENERGY_FIRST_RATION")), 0);
  v.player["bag"] =
      Grid::create(engine::get_int(v.player["bag"], "w"), engine::get_int(v.player["bag"], "h"));
  frame(0.05);
  EXPECT_TRUE(Quests::story_seen(v, "first_meal_tip"));
  EXPECT_EQ(Grid::count(v.player["bag"], "ration"), 1);
  EXPECT_EQ(tips(tr("ENERGY_FIRST_RATION")), 1);
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_EQ(Grid::count(v.player["bag"], "ration"), 1) << "once per game";
  EXPECT_EQ(tips(tr("ENERGY_FIRST_RATION")), 1);
}

TEST_F(ToolUseTest, WithFoodAtHandTheFirstMealTipSaysToEatAndAfterTheFirstWeekNothing) {
  start(0.9, false);
  Village& v = sim();
  v.day = 8;
  v.player["stamina"] = Homestead::tired_stamina() + 1.0;
  frame(0.05);
  EXPECT_FALSE(Quests::story_seen(v, "first_meal_tip")) << "day 8 is past the first week";
  v.day = 7;
  hold("ration");
  frame(0.05);
  EXPECT_TRUE(Quests::story_seen(v, "first_meal_tip"));
  EXPECT_EQ(tips(tr("ENERGY_EAT_NOW")), 1);
  EXPECT_EQ(Grid::count(v.player["bag"], "ration"), 0) << "no ration handed over";
}

}  // namespace
}  // namespace vellmar::testing
