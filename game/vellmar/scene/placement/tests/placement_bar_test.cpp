// The placement bar by tool and situation: title, detail and its tint, the road's materials row,
// the confirm label and whether it is allowed, the buttons shown and their sizes by input mode.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/scene/placement/tests/placement_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using game::Controls;

// Checks the placement bar by bringing the village into a situation and comparing the plain record
// the scene last drew, then the widgets made from it. The main test is a table: each row sets the
// input mode, prepares the tool and plot, and computes what it expects from the same simulation
// afterwards. Rows share one scene, so the loop resets placement, copper and mode before each.
// Direct writes to scene fields do not redraw the bar, so a sync must follow them. Separate tests
// cover the road's materials row, the bar's position and the moments when it is hidden.
std::string name_of(const char* kind, bool granary = false) {
  engine::Value b = {{"kind", kind}};
  if (granary) b["granary"] = true;
  return Catalog::building_name(b);
}

// Rows fill this by position, and it ends in three neighbouring bools, so a field added or moved
// in between would shift their meaning without a compile error. `allowed` and `confirm_shown` are
// independent: a road without a start shows a confirm button that is disabled.
struct Expect {
  std::string title, detail;
  bool warning = false;
  std::string confirm_label;
  bool allowed = false, confirm_shown = false, flip_shown = false;
};

// `expect` is a function and not a value because some answers, such as a refusal text or a removal
// label, depend on the state that `setup` leaves behind.
struct Case {
  const char* what;
  Controls::Mode mode;
  std::function<void(PlacementTest&)> setup;
  std::function<Expect(PlacementTest&)> expect;
};

struct PlacementBarTest : PlacementTest {
  void choose(const char* kind, bool granary = false) { s->choose(kind, granary); }
  void tap(int plot) {  // a touch tap: the plot waits, previewed
    // The preview is asked for with the current tool, so the tool must be chosen before the tap.
    // Neither line redraws the bar; the table's loop does that.
    s->pending_build_lot = plot;
    s->world->preview(s->tool(), plot);
  }
};

TEST_F(PlacementBarTest, ShowsWhatTheToolAndTheSituationAsk) {
  start();
  const int open = tile(3, 13);
  const std::vector<Case> cases = {
      {"house, mouse", Controls::KEYBOARD, [](PlacementTest& t) { t.s->choose("home"); },
       [](PlacementTest&) {
         // With the mouse a house has a flip button but no confirm button, and confirming is not
         // allowed since no plot is pending.
         return Expect{engine::format(tr("PLACEMENT_BAR_BUILD"), {name_of("home")}),
                       tr("PLACEMENT_HINT_PC_FLIP"),
                       false,
                       "BUILD_CONFIRM_PLACE",
                       false,
                       false,
                       true};
       }},
      {"granary, mouse", Controls::KEYBOARD,
       [](PlacementTest& t) { t.s->choose("warehouse", true); },
       [](PlacementTest&) {
         return Expect{engine::format(tr("PLACEMENT_BAR_BUILD"), {name_of("warehouse", true)}),
                       tr("PLACEMENT_HINT_PC_FLIP"),
                       false,
                       "BUILD_CONFIRM_PLACE",
                       false,
                       false,
                       true};
       }},
      {"house, touch, nothing tapped", Controls::TOUCH,
       [](PlacementTest& t) { t.s->choose("home"); },
       [](PlacementTest&) {
         // On touch the confirm button is there from the start but stays disabled until a plot has
         // been tapped.
         return Expect{engine::format(tr("PLACEMENT_BAR_BUILD"), {name_of("home")}),
                       tr("PLACEMENT_TAP_TO_PREVIEW"),
                       false,
                       "BUILD_CONFIRM_PLACE",
                       false,
                       true,
                       true};
       }},
      {"house, touch, open plot", Controls::TOUCH,
       [open](PlacementTest& t) {
         t.s->choose("home");
         // The cast holds because the loop passes `*this`, which is a PlacementBarTest; the
         // table's functions only know the base fixture.
         static_cast<PlacementBarTest&>(t).tap(open);
       },
       [](PlacementTest&) {
         return Expect{engine::format(tr("PLACEMENT_BAR_BUILD"), {name_of("home")}),
                       "",
                       false,
                       "BUILD_CONFIRM_PLACE",
                       true,
                       true,
                       true};
       }},
      {"house, touch, river", Controls::TOUCH,
       [](PlacementTest& t) {
         t.s->choose("home");
         static_cast<PlacementBarTest&>(t).tap(t.crossing().water);
       },
       [](PlacementTest& t) {
         // The refusal is asked for with the same kind and plot as the tap, so the row checks that
         // the bar passes the reason on, whatever its wording.
         return Expect{engine::format(tr("PLACEMENT_BAR_BUILD"), {name_of("home")}),
                       placement_error(t.sim(), "home", {t.crossing().water}),
                       true,
                       "BUILD_CONFIRM_PLACE",
                       false,
                       true,
                       true};
       }},
      {"road, before the start", Controls::KEYBOARD, [](PlacementTest& t) { t.s->choose("earth"); },
       [](PlacementTest&) {
         // A road shows its confirm button with the mouse too, unlike a house, and has nothing to
         // flip.
         return Expect{
             name_of("earth"), tr("ROAD_GESTURE"), false, "ROAD_CONFIRM", false, true, false};
       }},
      {"road, too dear", Controls::KEYBOARD,
       [open](PlacementTest& t) {
         // The first `invest` sets the road's start and the second its end. From x = 3 to x = 6 is
         // four cells, which cost 8 copper in the expected text, while only 1 is left.
         t.s->choose("stone");
         t.s->invest(open);
         t.sim().copper = 1;
         t.s->invest(tile(6, 13));
       },
       [](PlacementTest&) {
         return Expect{name_of("stone"),
                       engine::format(tr("BUILD_COST"), {8}),
                       true,
                       "ROAD_CONFIRM",
                       false,
                       true,
                       false};
       }},
      {"bridge, first bank", Controls::KEYBOARD, [](PlacementTest& t) { t.s->choose("bridge"); },
       [](PlacementTest&) {
         return Expect{engine::format(tr("PLACEMENT_BAR_BRIDGE_START"), {name_of("bridge")}),
                       tr("PLACEMENT_HINT_PC"),
                       false,
                       "BUILD_CONFIRM_BANK",
                       false,
                       false,
                       false};
       }},
      {"bridge, opposite bank on touch", Controls::TOUCH,
       [](PlacementTest& t) {
         t.s->choose("bridge");
         // The west bank is really set as the start, while the east bank is only tapped and
         // pending. That is what moves the bar on to the second title and allows confirming.
         t.s->invest(t.crossing().west);
         static_cast<PlacementBarTest&>(t).tap(t.crossing().east);
       },
       [](PlacementTest&) {
         return Expect{engine::format(tr("PLACEMENT_BAR_BRIDGE_END"), {name_of("bridge")}),
                       "",
                       false,
                       "BUILD_CONFIRM_PLACE",
                       true,
                       true,
                       false};
       }},
      {"chest pick without chests", Controls::KEYBOARD,
       [](PlacementTest& t) {
         // This tool is set directly together with the mill's site, since the picking needs to
         // know which mill it is for.
         t.s->set_tool("mill_chest");
         t.s->world->mill_chest_site = tile(8, 16);
       },
       [](PlacementTest&) {
         // The label is compared even though the button is hidden; BUILD_CONFIRM_PLACE is simply
         // the record's default.
         return Expect{tr("BUILD_PICK_INPUT_CHEST"),
                       engine::format(tr("BUILD_MILL_PICK_EMPTY"), {2.0}),
                       false,
                       "BUILD_CONFIRM_PLACE",
                       false,
                       false,
                       false};
       }},
      {"demolish on touch, a building", Controls::TOUCH,
       [](PlacementTest& t) {
         t.s->choose("demolish");
         // Demolishing needs only a pending plot, so no preview is made. The manor's site gives it
         // a building to act on.
         t.s->pending_build_lot = t.sim().manor_site;
       },
       [](PlacementTest& t) {
         return Expect{t.s->field_removal_label(), "", false, "DEMOLISH_ACTION", true, true, false};
       }},
      {"demolish with the mouse", Controls::KEYBOARD,
       [](PlacementTest& t) { t.s->choose("demolish"); },
       [](PlacementTest& t) {
         return Expect{
             t.s->field_removal_label(), "", false, "DEMOLISH_ACTION", false, false, false};
       }},
      {"relocate, nothing picked, touch", Controls::TOUCH,
       [](PlacementTest& t) { t.s->choose("relocate"); },
       [](PlacementTest&) {
         // Until something is picked there is nothing to confirm, so the button stays hidden even
         // on touch.
         return Expect{tr("PLACEMENT_BAR_RELOCATE_PICK"),
                       "",
                       false,
                       "BUILD_RELOCATE_ACTION",
                       false,
                       false,
                       false};
       }},
  };
  for (const Case& c : cases) {
    // Drops the previous row's tool, pending plot and road or bridge start, which would otherwise
    // leak into this one.
    s->cancel_placement();
    sim().copper = 500;
    // The mode comes before the setup because choosing and investing may already depend on it.
    Controls::state().mode = c.mode;
    c.setup(*this);
    // Several setups write the pending plot, the copper or the mill's site directly, so the bar is
    // brought up to date by hand before it is read.
    s->_sync_placement_bar();
    const PlacementBarState& got = s->bar.shown;
    // Evaluated after the setup and the sync, so it sees the same state as the bar.
    const Expect want = c.expect(*this);
    EXPECT_TRUE(got.visible) << c.what;
    EXPECT_EQ(got.title, want.title) << c.what;
    EXPECT_EQ(got.detail, want.detail) << c.what;
    EXPECT_EQ(got.warning, want.warning) << c.what;
    EXPECT_EQ(got.confirm_label, want.confirm_label) << c.what;
    EXPECT_EQ(got.confirm_allowed, want.allowed) << c.what;
    EXPECT_EQ(got.confirm_shown, want.confirm_shown) << c.what;
    EXPECT_EQ(got.flip_shown, want.flip_shown) << c.what;
    const bool touch = c.mode == Controls::TOUCH;
    // The mouse sizes equal the record's defaults. Since touch and mouse rows alternate, this also
    // catches a touch size that stays behind after switching back.
    EXPECT_EQ(got.confirm_size, touch ? engine::ui::vec2(108, 44) : engine::ui::vec2(88, 34));
    EXPECT_EQ(got.button_size, touch ? engine::ui::vec2(76, 44) : engine::ui::vec2(64, 34));
    // The widgets show the state.
    EXPECT_EQ(s->bar.title->text(), want.title) << c.what;
    // An empty detail hides its label, so that it takes no room in the bar.
    EXPECT_EQ(s->bar.detail->visible(), !want.detail.empty()) << c.what;
    EXPECT_EQ(s->bar.confirm->visible(), want.confirm_shown) << c.what;
    EXPECT_EQ(s->bar.confirm->disabled(), !want.allowed) << c.what;
    EXPECT_EQ(s->bar.flip->visible(), want.flip_shown) << c.what;
    EXPECT_EQ(s->bar.confirm->custom_minimum_size(), got.confirm_size) << c.what;
    EXPECT_EQ(s->bar.cancel->custom_minimum_size(), got.button_size) << c.what;
  }
}

TEST_F(PlacementBarTest, APricedRoadShowsItsMaterialsRowAndStoneOnlyWhenItTakesStone) {
  start();
  for (const char* kind : {"earth", "stone"}) {
    s->cancel_placement();
    s->choose(kind);
    s->invest(tile(3, 13));
    // Both ends count: 6 - 3 + 1 = 4 cells, the length that the quote below is asked for.
    s->invest(tile(6, 13));
    const PlacementBarState& got = s->bar.shown;
    const ConstructionQuoteRecord bill = construction_quote(sim(), kind, 4);
    EXPECT_TRUE(got.materials) << kind;
    EXPECT_EQ(got.tiles, engine::format(tr("ROAD_TILES"), {4})) << kind;
    EXPECT_EQ(got.cost, engine::format(tr("SAVE_COPPER"), {bill.cost})) << kind;
    EXPECT_EQ(got.duration, work_time(bill.duration)) << kind;
    // Whether stone shows follows from the bill and not from the road's kind, so a kind that
    // begins to cost rock needs no change here.
    EXPECT_EQ(got.stone_shown, bill.rock > 0) << kind;
    EXPECT_EQ(s->bar.stone->visible(), bill.rock > 0) << kind;
    EXPECT_EQ(got.detail, "") << kind;  // the end is away from the start: the row says it all
    EXPECT_TRUE(got.confirm_allowed) << kind;
  }
  // The loop ends with the stone road, so its state is still shown: four cells take four rock.
  EXPECT_EQ(s->bar.shown.stone, engine::format("%s ×%d", {Catalog::NAMES().at("rock"), 4}));
  // On the start alone the row shows with the gesture's next step.
  s->cancel_placement();
  s->choose("earth");
  s->invest(tile(3, 13));
  EXPECT_TRUE(s->bar.shown.materials);
  EXPECT_EQ(s->bar.shown.detail, tr("ROAD_END"));
}

TEST_F(PlacementBarTest, IsHiddenWithoutAToolAndUnderAWorldModal) {
  start();
  s->_sync_placement_bar();
  EXPECT_FALSE(s->bar.panel->visible());
  // Choosing a tool redraws the bar by itself, so no sync is needed here.
  s->choose("home");
  EXPECT_TRUE(s->bar.panel->visible());
  EXPECT_EQ(s->bar.panel->z_index(), PlacementBar::LAYER);
  // The rectangle is known only after a layout. Centring on 640 assumes a window 1280 wide, and
  // one pixel of tolerance allows for rounding: a bar 300 wide would start at 490.
  gui.layout();
  const engine::ui::Rect2 r = s->bar.panel->global_rect();
  EXPECT_NEAR(r.position.x + r.size.x / 2, 640.0f, 1.0f);
  EXPECT_FLOAT_EQ(r.position.y, PlacementBar::TOP);
  s->world_modal = true;
  // The modal flag is written directly, which does not redraw the bar. The tool is still chosen,
  // so the modal alone must hide it.
  s->_sync_placement_bar();
  EXPECT_FALSE(s->bar.panel->visible());
}

// Covering the homestead (a story scene over the village) hides the bar, and uncovering leaves
// it to its own sync rather than showing it from the remembered list.
TEST_F(PlacementBarTest, CoveringTheHomesteadHidesTheBarAndUncoveringDoesNotShowIt) {
  start();
  s->choose("home");
  ASSERT_TRUE(s->bar.panel->visible());
  s->set_homestead_covered(true);
  EXPECT_FALSE(s->bar.panel->visible());
  // The tool has not been put away, so a sync could show the bar again; uncovering by itself must
  // not.
  s->set_homestead_covered(false);
  EXPECT_FALSE(s->bar.panel->visible());
}

}  // namespace
}  // namespace vellmar::testing
