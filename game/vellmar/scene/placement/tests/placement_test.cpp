// Placement mode through the real village: choosing tools, ordering a house, a refused plot, a
// road dragged and confirmed with its bend, a bridge between two banks, touch taps, the manor's
// plot without a tool, and the camera's return from a chest pick.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/scene/placement/tests/placement_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

// Plays the placement tools on a mounted village by choosing a tool and pressing plots through
// invest, or by sending mouse events, and then compares the scene's tool, pending plot, bar and
// alert with the village's orders, copper and bag. Each test has to call start() first, because
// that mounts the scene and fills s; it also grants 500 copper and 60 each of wood and rock. A
// placed order is expected to clear the tool while a refused one keeps it, and later steps build
// on that leftover state. The has helper looks up a cell in a road's path.
bool has(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

TEST_F(PlacementTest, ChooseTogglesTheToolAndSwitchesBetweenWarehouseAndGranary) {
  start();
  struct Step {
    std::string kind;
    bool granary;
    std::string tool;
    bool granary_after;
    std::string hint;
  };
  // The rows run in order on one scene, so each starts from the tool the row before left. Home
  // twice turns the tool on and off again; warehouse with the other granary flag only swaps the
  // form, and the same kind with the same flag clears the tool.
  for (const Step& step : {
           Step{"home", false, "home", false, "BUILD_SELECT_SITE"},
           Step{"home", false, "", false, "WORLD_HELP_HINT"},
           Step{"warehouse", false, "warehouse", false, "BUILD_SELECT_SITE"},
           Step{"warehouse", true, "warehouse", true, "BUILD_SELECT_SITE"},
           Step{"warehouse", false, "warehouse", false, "BUILD_SELECT_SITE"},
           Step{"warehouse", false, "", false, "WORLD_HELP_HINT"},
           Step{"demolish", false, "demolish", false, "DEMOLISH_SELECT"},
           Step{"relocate", false, "relocate", false, "RELOCATE_SELECT"},
           Step{"bridge", false, "bridge", false, "BUILD_SELECT_BANKS"},
       }) {
    s->choose(step.kind, step.granary);
    EXPECT_EQ(s->tool(), step.tool) << step.kind << step.granary;
    EXPECT_EQ(s->world->preview_granary, step.granary_after) << step.kind << step.granary;
    EXPECT_EQ(s->hint->text(), step.hint) << step.kind;
    EXPECT_EQ(s->world->show_grid, !step.tool.empty());
  }
  // Every assignment of the tool clears the granary form, the same tool included.
  s->choose("warehouse", true);
  // Without this check the expectation below could pass on a flag that was never set.
  ASSERT_TRUE(s->world->preview_granary);
  s->set_tool("warehouse");
  EXPECT_FALSE(s->world->preview_granary);
}

TEST_F(PlacementTest, AHouseIsOrderedOnceAndTheManageTipShowsOnlyTheFirstTime) {
  start();
  const std::int64_t copper = sim().copper;
  const std::string tip = engine::tr("TUT_ORDER_MANAGE_TIP");
  s->choose("home");
  s->invest(tile(3, 13));
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the alert free.
  EXPECT_TRUE(s->alert_text().rfind("Cottage ordered:", 0) == 0) << s->alert_text();
  EXPECT_EQ(s->tool(), "");
  EXPECT_EQ(order_count(), 1u);
  EXPECT_LT(sim().copper, copper);
  EXPECT_EQ(s->selected, -1);
  EXPECT_FALSE(s->bar.panel->visible());
  // The tip is remembered in the village itself, which is why the second house below leaves the
  // toast count at 1.
  EXPECT_TRUE(Quests::story_seen(sim(), "tip_order_manage"));
  EXPECT_EQ(tips(tip), 1);
  s->choose("home");
  s->invest(tile(3, 16));
  EXPECT_EQ(order_count(), 2u);
  EXPECT_EQ(tips(tip), 1);
  // The granary form names the granary and marks its order.
  s->choose("warehouse", true);
  s->invest(tile(2, 20));
  ASSERT_EQ(order_count(), 3u);
  EXPECT_TRUE(engine::get_bool(sim().orders.back(), "granary"));
  EXPECT_TRUE(s->alert_text().rfind("Granary ordered:", 0) == 0) << s->alert_text();
}

TEST_F(PlacementTest, ARefusedPlotKeepsTheToolAndPaysNothing) {
  start();
  s->choose("home");
  // Only copper is short here: wood and rock still stand at 60, so the alert has to be about the
  // price.
  sim().copper = 3;
  const int wood = carried("wood");
  s->invest(tile(3, 13));
  // The alert quotes the full price of 40, not the 37 that are missing.
  EXPECT_EQ(s->alert_text(), engine::format(engine::tr("BUILD_COST"), {40}));
  EXPECT_EQ(s->tool(), "home");
  EXPECT_EQ(order_count(), 0u);
  EXPECT_EQ(sim().copper, 3);
  EXPECT_EQ(carried("wood"), wood);
  // A water cell is refused by the placement check in the same way.
  sim().copper = 500;
  const Crossing river = crossing();
  ASSERT_GE(river.water, 0);
  // Home is still chosen from the refused try, and with 500 copper again the price cannot be what
  // refuses this plot.
  s->invest(river.water);
  EXPECT_EQ(s->tool(), "home");
  EXPECT_EQ(order_count(), 0u);
}

TEST_F(PlacementTest, ARoadIsDraggedFlippedAtItsBendAndOrderedOnceForAllItsCells) {
  start();
  s->choose("earth");
  s->invest(tile(3, 13));  // the first press: start and end
  EXPECT_EQ(s->world->road.start, tile(3, 13));
  EXPECT_EQ(s->pending_build_lot, tile(3, 13));
  s->invest(tile(6, 13));  // a drag step moves the end
  EXPECT_EQ(s->world->road.start, tile(3, 13));
  EXPECT_EQ(s->pending_build_lot, tile(6, 13));
  EXPECT_FALSE(s->bar.shown.flip_shown);  // a straight road has no bend
  // The end now differs from the start in both column and row, so the path runs along row 13 first
  // and turns at (6, 13).
  s->invest(tile(6, 16));
  ASSERT_TRUE(s->world->road.has_bend);
  EXPECT_TRUE(s->bar.shown.flip_shown);
  EXPECT_EQ(s->bar.shown.flip_label, "ROAD_BEND");
  EXPECT_TRUE(has(s->world->road.cells, tile(6, 13)));
  EXPECT_FALSE(has(s->world->road.cells, tile(3, 16)));
  s->_flip_placement();  // the road turns at the other corner
  EXPECT_TRUE(has(s->world->road.cells, tile(3, 16)));
  EXPECT_FALSE(has(s->world->road.cells, tile(6, 13)));
  // A copy is needed because confirming resets the road, and the order must still be compared with
  // the path that was shown.
  const std::vector<int> cells = s->world->road.cells;
  // Four cells along the row and four down the column share one corner: 4 + 4 - 1 = 7.
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells.front(), tile(3, 13));
  EXPECT_EQ(cells.back(), tile(6, 16));
  // The bar's confirm places one order with every cell in path order.
  ASSERT_TRUE(s->bar.confirm->visible());
  ASSERT_FALSE(s->bar.confirm->disabled());
  s->bar.confirm->pressed.emit();
  ASSERT_EQ(order_count(), 1u);
  const OrderRecord& road = sim().orders.back();
  EXPECT_EQ(engine::get_text(road, "kind"), "earth");
  std::vector<int> ordered;
  for (const engine::Value& c : road["cells"]) ordered.push_back(int(engine::to_int(c)));
  EXPECT_EQ(ordered, cells);
  // One cue for the whole road, not one for each of its seven cells.
  EXPECT_EQ(s->cues, (std::vector<std::string>{"place"}));
  EXPECT_EQ(s->tool(), "");
  EXPECT_EQ(s->world->road.start, -1);
  EXPECT_EQ(tips(engine::tr("ROAD_ORDERED")), 1);
  // A road across the ordered one is blocked there and cannot be confirmed.
  s->choose("earth");
  s->invest(tile(2, 14));
  // Row 14 from column 2 to 5 meets the ordered road at (3, 14), since the flipped road runs down
  // column 3 from row 13 to 16.
  s->invest(tile(5, 14));
  EXPECT_EQ(s->world->road.blocked, tile(3, 14));
  EXPECT_TRUE(s->bar.shown.warning);
  EXPECT_FALSE(s->bar.shown.confirm_allowed);
  // Called directly, past the button, so the refusal must hold in the method as well as in the
  // bar.
  s->_confirm_pending_placement();
  EXPECT_EQ(order_count(), 1u);
  EXPECT_EQ(s->tool(), "earth");
}

TEST_F(PlacementTest, ABridgeNeedsADryFirstBankThenOrdersTheSpanToTheOtherBank) {
  start();
  const Crossing river = crossing();
  ASSERT_GE(river.water, 0) << "no river crossing on the generated map";
  s->choose("bridge");
  s->invest(river.water);
  EXPECT_EQ(s->alert_text(), engine::tr("BUILD_BRIDGE_BANK"));
  EXPECT_EQ(s->bridge_start(), -1);
  s->invest(river.west);
  EXPECT_EQ(s->bridge_start(), river.west);
  EXPECT_EQ(s->alert_text(), engine::tr("BUILD_BRIDGE_OPPOSITE"));
  EXPECT_EQ(s->bar.shown.confirm_label, "BUILD_CONFIRM_PLACE");
  s->invest(river.east);
  ASSERT_EQ(order_count(), 1u) << s->alert_text();
  const OrderRecord& bridge = sim().orders.back();
  EXPECT_EQ(engine::get_text(bridge, "kind"), "bridge");
  EXPECT_EQ(engine::get_text(bridge, "axis"), "x");
  // The order's cells begin with the water next to the west bank; the pressed bank itself is not
  // the first cell.
  EXPECT_EQ(engine::to_int(bridge["cells"][0]), river.water);
  EXPECT_EQ(s->tool(), "");
  EXPECT_EQ(s->bridge_start(), -1);
}

TEST_F(PlacementTest, OnTouchATapOnlyMarksThePlotUntilTheConfirmButton) {
  start();
  game::Controls::state().mode = game::Controls::TOUCH;
  s->choose("home");
  // This overrides what pick_build_lot finds, so the screen position in the events below does not
  // decide the plot.
  s->pointer_plot = tile(3, 13);
  s->map_input(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {600, 300}));
  s->map_input(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, {600, 300}));
  EXPECT_EQ(s->pending_build_lot, tile(3, 13));
  EXPECT_EQ(order_count(), 0u);
  EXPECT_TRUE(s->bar.shown.confirm_shown);
  EXPECT_TRUE(s->bar.shown.confirm_allowed);
  EXPECT_EQ(s->bar.shown.detail, "");
  s->bar.confirm->pressed.emit();
  EXPECT_EQ(order_count(), 1u);
  EXPECT_EQ(s->tool(), "");
}

TEST_F(PlacementTest, WithoutAToolTheManorsPlotClearsTheSelectionAndOthersSelect) {
  start();
  s->invest(tile(3, 13));
  EXPECT_EQ(s->selected, tile(3, 13));
  EXPECT_EQ(s->world->selected, tile(3, 13));
  // The house plot was selected just before, so -1 shows that the press cleared a selection and
  // not that none was made.
  s->invest(sim().manor_site);
  EXPECT_EQ(s->selected, -1);
  EXPECT_EQ(s->world->selected, -1);
}

TEST_F(PlacementTest, AToolChosenDuringAChestPickBringsTheCameraBackToTheAvatar) {
  start();
  s->set_tool("mill_chest");
  s->world->mill_chest_site = tile(8, 16);
  s->world->mill_chest_focus = tile(8, 17);
  // Focus and pan are moved off first so that the return to the avatar can be seen in both.
  s->world->focus = {20.0, 30.0};
  s->pan = {40.0f, 10.0f};
  s->choose("home");
  EXPECT_EQ(s->world->mill_chest_site, -1);
  EXPECT_EQ(s->world->mill_chest_focus, -1);
  EXPECT_DOUBLE_EQ(s->world->focus.x, s->pioneer.point().x);
  EXPECT_DOUBLE_EQ(s->world->focus.y, s->pioneer.point().y);
  EXPECT_EQ(s->pan, engine::ui::vec2(0.0f));
}

}  // namespace
}  // namespace vellmar::testing
