// The village as a gamepad context: which buttons it takes in each state and what they do, the
// placement cursor's steps, its safe area, and the right stick's pan.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/placement/tests/placement_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar::testing {
namespace {

using game::Controls;

// Drives the village through its pad handler and checks two things for a press: whether it was
// claimed, and what it changed. The table test makes and removes a scene for each row, while the
// later tests follow the placement cursor, a road, the town zoom and the view's pan on a scene of
// their own or by a plain function call. A claimed press with no effect and an effect without a
// claim both count as failures. The screen kept here is lent to the scene by pointer and has to be
// withdrawn before it is destroyed.
struct PadContextTest : PlacementTest {
  StandInScreen atlas{"Atlas"};
  // This body runs before the atlas member is destroyed and before the base fixture tears down, so
  // the scene is not left pointing at a dead screen.
  ~PadContextTest() override {
    if (s) s->atlas_overlay = nullptr;
  }
  bool press(int button) {
    // The answer comes from the press alone. The release follows so that no button stays down for
    // the next call, and its result is dropped.
    const bool took = s->handle_pad_button(button, true);
    s->handle_pad_button(button, false);
    return took;
  }
  // A player without the field reads as slot 0. Rows that expect a refused shoulder rely on this
  // start: the slot must still be 0 afterwards.
  int slot() { return int(engine::get_int(sim().player, "hotbar_slot", 0)); }
};

TEST_F(PadContextTest, EachStateTakesItsOwnButtons) {
  struct Case {
    std::string state;
    std::function<void()> set;
    int button;
    bool claimed;
    std::function<bool()> effect;  // true when the press did what the state asks
  };
  // For rows where the claim is the whole expectation.
  const auto none = [] { return true; };
  static WorldPaints room_paints;  // the room's shell, drawn by nothing here
  // The lambdas look up s when they are called, not when the table is built, so they act on the
  // scene that start() makes for their own row.
  const std::vector<Case> cases = {
      {"hidden scene", [&] { s->hide(); }, engine::PAD_BUTTON_RIGHT_SHOULDER, false,
       [&] { return slot() == 0; }},
      {"travel fan", [&] { s->travel_fan->show(); }, engine::PAD_BUTTON_RIGHT_SHOULDER, false,
       [&] { return slot() == 0; }},
      {"atlas", [&] { s->atlas_overlay = &atlas; }, engine::PAD_BUTTON_LEFT_SHOULDER, false, none},
      {"opening", [&] { s->play_opening_on_mount = true; }, engine::PAD_BUTTON_B, false, none},
      {"expedition dodge",
       [&] {
         // A claim alone would not prove that the dodge ran, so the row also asks for a cooldown
         // above zero.
         s->expedition = s->add_child(std::make_unique<RangeExpedition>());
  s->expedition->open(*s, "井下", 0);
         s->expedition->depth = 1;
         s->village_book = &atlas;
       },
       engine::PAD_BUTTON_B, true, [&] { return s->expedition->cooldown > 0.0; }},
      {"expedition map",
       [&] {
         s->expedition = s->add_child(std::make_unique<RangeExpedition>());
  s->expedition->open(*s, "井下", 0);
         s->expedition->depth = 1;
         s->village_book = &atlas;
       },
       engine::PAD_BUTTON_DPAD_UP, true, [&] { return s->expedition->minimap->expanded; }},
      {"expedition choices",
       [&] {
         s->expedition = s->add_child(std::make_unique<RangeExpedition>());
  s->expedition->open(*s, "井下", 0);
         s->expedition->depth = 1;
         s->expedition->day = s->sim().day;  // today's trail, which the list belongs to
         s->expedition->trail_action->show();
         s->village_book = &atlas;
       },
       engine::PAD_BUTTON_DPAD_RIGHT, true, [&] {
         // The pointer is tested first, so a list that never opened fails the row instead of
         // crashing it.
         const TrailChoices* list = s->expedition->trail_action->panel();
         return list && list->review && list->visible();
       }},
      {"expedition without a trail action",
       [&] {
         // The same button as in the row above, without a trail action shown: the press must be
         // left unclaimed and must not create a panel.
         s->expedition = s->add_child(std::make_unique<RangeExpedition>());
  s->expedition->open(*s, "井下", 0);
         s->expedition->depth = 1;
         s->village_book = &atlas;
       },
       engine::PAD_BUTTON_DPAD_RIGHT, false, [&] { return s->expedition->trail_action->panel() == nullptr; }},
      {"expedition hand",
       [&] {
         s->expedition = s->add_child(std::make_unique<RangeExpedition>());
  s->expedition->open(*s, "井下", 0);
         s->expedition->depth = 1;
         s->expedition->weapon = "?";  // so that only a hand selection changes it
         s->village_book = &atlas;
       },
       engine::PAD_BUTTON_RIGHT_SHOULDER, true,
       [&] {
         // Both halves are needed. The slot moves from 0 to 1, and the weapon follows the item in
         // the newly chosen slot.
         return slot() == 1 &&
                s->expedition->weapon == engine::get_text(hotbar_item(sim()), "item");
       }},
      {"town zoom", [&] { s->town->visible = true; }, engine::PAD_BUTTON_LEFT_STICK, true,
       [&] { return s->town->zoom == 8.8; }},
      {"town room",
       [&] {
         // With a room the stick press is refused and the zoom stays at TownStage::ZOOM, where the
         // row before went to 8.8.
         s->town->visible = true;
         s->town->room = std::make_unique<TownRoom>(s->town->world, 0, room_paints);
       },
       engine::PAD_BUTTON_LEFT_STICK, false, [&] { return s->town->zoom == TownStage::ZOOM; }},
      {"town contacts", [&] { s->town->visible = true; }, engine::PAD_BUTTON_DPAD_RIGHT, true,
       [&] { return s->town->opened_shortcut == "乡识"; }},
      {"town guide", [&] { s->town->visible = true; }, engine::PAD_BUTTON_DPAD_DOWN, true,
       [&] { return s->control_guide->opened; }},
      {"shoulder left at 0", [&] { hotbar_select(sim(), 0); }, engine::PAD_BUTTON_LEFT_SHOULDER,
       true, [&] { return slot() == Homestead::HOTBAR_SIZE - 1; }},
      {"shoulder right at 11", [&] { hotbar_select(sim(), Homestead::HOTBAR_SIZE - 1); },
       engine::PAD_BUTTON_RIGHT_SHOULDER, true, [&] { return slot() == 0; }},
      {"fishing", [&] { s->fishing_panel->show(); }, engine::PAD_BUTTON_RIGHT_SHOULDER, false,
       [&] { return slot() == 0; }},
      {"no tool, A", [] {}, engine::PAD_BUTTON_A, false, none},
      {"tool, A without a cursor",
       [&] {
         // The cursor is taken away after choose(), so nothing the choice does to it can survive.
         // A is still claimed, but no order is made and the tool stays in hand.
         s->choose("home");
         s->pad_build_lot = -1;
       },
       engine::PAD_BUTTON_A, true, [&] { return order_count() == 0 && s->tool() == "home"; }},
      {"tool, X", [&] { s->choose("home"); }, engine::PAD_BUTTON_X, false, none},
      {"tool, shoulder", [&] { s->choose("home"); }, engine::PAD_BUTTON_RIGHT_SHOULDER, false,
       [&] { return slot() == 0; }},
      {"tool, B", [&] { s->choose("home"); }, engine::PAD_BUTTON_B, true,
       [&] { return s->tool().empty(); }},
      {"tool, Y", [&] { s->choose("warehouse"); }, engine::PAD_BUTTON_Y, true,
       [&] { return s->world->preview_rotated; }},
      {"tool under a world modal",
       [&] {
         // B drops the tool in an earlier row. Under a modal the press has to pass by and leave
         // "home" chosen.
         s->choose("home");
         s->world_modal = true;
       },
       engine::PAD_BUTTON_B, false, [&] { return s->tool() == "home"; }},
  };
  for (const Case& c : cases) {
    start();
    // The town rows dereference the stage without a check, so one is supplied if start() made
    // none.
    if (!s->town) s->town = std::make_unique<TownStage>();
    c.set();
    EXPECT_EQ(press(c.button), c.claimed) << c.state;
    // The effect is read before the cleanup below, since it looks into the scene.
    EXPECT_TRUE(c.effect()) << c.state;
    // The lent screen is withdrawn before the scene goes. The comparison leaves alone any other
    // screen the scene may have put there.
    if (s->atlas_overlay == &atlas) s->atlas_overlay = nullptr;
    if (s->village_book == &atlas) s->village_book = nullptr;
    // Removing the parent takes the whole scene out of the tree. Both pointers are then cleared so
    // the next start() begins from nothing.
    tree.root()->remove_child(s->parent());
    s = nullptr;
    scene = nullptr;
  }
}

TEST_F(PadContextTest, TheCursorStepsByCellsOrHalfCellsAndStaysOnTheGrid) {
  start();
  Controls::state().mode = Controls::PAD;
  s->choose("home");
  // Off the west edge: the cursor stays and is previewed again.
  const int edge = tile(0, 20);
  s->pad_build_lot = edge;
  // The press is claimed even though column 0 leaves no room to move, so running into the edge
  // does not hand the button to something else.
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_LEFT));
  EXPECT_EQ(s->pad_build_lot, edge);
  EXPECT_EQ(s->world->preview_anchor, edge);
  // A whole-cell tool moves one row per press, from row 20 to row 21 in the same column.
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_DOWN));
  EXPECT_EQ(s->pad_build_lot, tile(0, 21));
  // A chest steps by half cells: four presses cross two cells.
  s->choose("locker");
  // Lots from CELL_COUNT upward are quarter plots, so adding it starts the cursor on one inside
  // cell (6, 20).
  s->pad_build_lot = tile(6, 20) + Land::CELL_COUNT;
  const MapPoint from = Land::lot_point(s->pad_build_lot);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_RIGHT));
  const MapPoint to = Land::lot_point(s->pad_build_lot);
  // Four presses give 2.0, so one press is 0.5. The row coordinate must not drift on the way.
  EXPECT_DOUBLE_EQ(to.x - from.x, 2.0);
  EXPECT_DOUBLE_EQ(to.y, from.y);
  EXPECT_GE(s->pad_build_lot, Land::CELL_COUNT) << "still a quarter plot";
}

TEST_F(PadContextTest, ARoadIsStartedSteppedAndPlacedWithTwoPresses) {
  start();
  Controls::state().mode = Controls::PAD;
  s->choose("earth");
  s->pad_build_lot = tile(8, 20);
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  // The first press fixes the start and nothing more. An order here would mean the road was placed
  // before its end was chosen.
  EXPECT_EQ(s->world->road.start, tile(8, 20));
  EXPECT_EQ(order_count(), 0u);
  EXPECT_TRUE(press(engine::PAD_BUTTON_DPAD_DOWN));
  EXPECT_EQ(s->pending_build_lot, tile(8, 21)) << "the road's end follows the cursor";
  EXPECT_TRUE(press(engine::PAD_BUTTON_A));
  ASSERT_EQ(order_count(), 1u);
  // Both ends count: from (8, 20) to (8, 21) makes two cells. Placing the road also puts the tool
  // away.
  EXPECT_EQ(sim().orders.back()["cells"].size(), 2u);
  EXPECT_EQ(s->tool(), "");
}

TEST_F(PadContextTest, TheTownZoomCyclesThroughItsPresets) {
  // The cycle goes down and wraps from the smallest preset to the largest. In-between values test
  // the tolerance: 9.3 counts as already at 8.8 and wraps to 16.5, while 9.4 still steps down to
  // 8.8. A value above the presets, 30.0, goes to 16.5.
  for (const auto& [from, to] : std::vector<std::pair<double, double>>{
           {16.5, 13.0}, {13.0, 8.8}, {8.8, 16.5}, {9.3, 16.5}, {9.4, 8.8}, {30.0, 16.5}}) {
    EXPECT_DOUBLE_EQ(VillageScene::next_town_zoom(from), to) << from;
  }
}

TEST_F(PadContextTest, TheCursorPansTheViewBackIntoTheSafeAreaAndTheStickPans) {
  start();
  Controls::state().mode = Controls::PAD;
  // The sizes read below come from the layout, so it has to run before them.
  gui.layout();
  s->choose("home");
  const engine::ui::vec2 size = s->map_frame->size();
  ASSERT_GT(size.x, 0.0f);
  // Projected points are in the view's own coordinates. Equal sizes let them be compared directly
  // with the frame's width.
  ASSERT_EQ(s->view3d->size(), size) << "the view fills the map frame";
  const auto screen = [&](int plot) {
    const MapPoint p = Land::lot_point(plot);
    // Map y becomes the third world axis, and the ground's height at the point fills the second.
    return s->view3d->project({p.x, s->view3d->actor_height(p), p.y});
  };
  // Step east until the cursor would leave the right edge of the safe area.
  s->pad_build_lot = s->build_lot_at(s->pioneer.point());
  // Forty steps are meant to outrun the visible area, so the view has to give way. The pan check
  // below confirms that it did.
  for (int i = 0; i < 40; ++i) press(engine::PAD_BUTTON_DPAD_RIGHT);
  const auto seen = screen(s->pad_build_lot);
  ASSERT_TRUE(seen);
  EXPECT_NE(s->pan, engine::ui::vec2(0.0f)) << "the view panned";
  // For a frame 1000 wide the cursor has to sit at 850, give or take 1.5.
  EXPECT_NEAR(seen->x, size.x * 0.85f, 1.5f) << "held at the safe area's edge";
  // The right stick pans while placing, and not without a tool.
  const engine::ui::vec2 before = s->pan;
  EXPECT_TRUE(s->pan_with_stick({10.0f, -4.0f}));
  // The view moves against the stick: from a pan of (0, 0), a push of (10, -4) gives (-10, 4).
  EXPECT_EQ(s->pan, before - engine::ui::vec2(10.0f, -4.0f));
  s->cancel_placement();
  EXPECT_FALSE(s->pan_with_stick({10.0f, 0.0f}));
}

}  // namespace
}  // namespace vellmar::testing
