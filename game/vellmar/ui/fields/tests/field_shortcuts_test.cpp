// The field shortcuts on a real village: when the two buttons show and what they read, the
// Delete and G keys, the reach around the avatar, the fill-field tool's clicks and drags, the
// bar text and its count, and the buttons' place beside the belt.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/fields/tests/field_window_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar::testing {
namespace {

using game::Controls;

// Each test gets a fresh village and a block of four lots that till_error accepts. Farms are put
// down directly by farms(), so a test starts with no field until it asks for one.
struct FieldShortcuts : FieldWindowTest {
  int cell = -1;
  void SetUp() override {
    start();
    // Must follow start(): the search asks the village that start() installs. The lots 1 to 4 of
    // this cell can all be tilled.
    cell = tillable_block();
  }
  // Valid for q from 1 to 4. The quarters of one cell differ by whole multiples of CELL_COUNT, so
  // lot(q) % CELL_COUNT gives the cell back.
  int lot(int q) const { return cell + q * Land::CELL_COUNT; }
  // A lot of another block, holding no farm.
  int bare() const { return cell + 6 + Land::CELL_COUNT; }
  // The avatar a short step from the lot's centre.
  void beside(int at) {
    const MapPoint c = Land::lot_point(at);
    // About 0.32 from the centre (0.09 + 0.01 = 0.1 squared), which has to stay below
    // FieldShortcut::REACH for the buttons to show.
    place_player(c.x - 0.3, c.y - 0.1);
  }
  bool fill_shown() { return shortcut().fill->visible(); }
  bool manage_shown() { return shortcut().manage->visible(); }
  engine::InputEvent left(bool pressed, engine::ui::vec2 at) {
    return engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, pressed, at);
  }
  engine::InputEvent moved(engine::ui::vec2 at) {
    return engine::InputEvent::mouse_motion(at, {0, 0});
  }
  // The log keeps earlier toasts, so compare the count before and after an action rather than
  // expecting a fixed number.
  int tips(const std::string& text) {
    const auto& shown = scene->toolbar->toast_log;
    return int(std::count(shown.begin(), shown.end(), text));
  }
};

TEST_F(FieldShortcuts, TheButtonsShowAtAFieldOrForAHoeAndHideUnderToolsWindowsAndTheLesson) {
  struct Case {
    const char* name;
    std::function<void(FieldShortcuts&)> setup;
    bool fill, manage;
    const char* manage_text;  // when shown
    // Delete also needs the fill button: the hoe case has keys_act set but fill unset, so there
    // only G acts.
    bool keys_act;            // Delete chooses the fill tool, G opens the window
  };
  const std::vector<Case> cases = {
      {"at a field",
       [](FieldShortcuts& t) { t.farms({t.lot(1)}), t.beside(t.lot(1)); }, true, true,
       "FARMS_MANAGE", true},
      {"a hoe facing open ground",
       [](FieldShortcuts& t) {
         t.hold("hoe");
         const MapPoint c = Land::lot_point(t.cell);
         // Standing 0.45 off the cell's centre with facing 0.0 puts the untilled block in front of
         // the avatar. With no farm near, manage offers tilling and fill has nothing to act on.
         t.face(c.x, c.y - 0.45, 0.0);
       },
       false, true, "FARMS_TILL", true},
      {"away from fields", [](FieldShortcuts& t) { t.place_player(t.cell % Land::W, 44); },
       false, false, "", false},
      {"a tool chosen",
       [](FieldShortcuts& t) {
         // The farm stays within reach here and in the cases below, so the buttons can be hidden
         // only by the tool, the window or the lesson.
         t.farms({t.lot(1)}), t.beside(t.lot(1));
         t.scene->choose("demolish");
       },
       false, false, "", false},
      {"a window over the world",
       [](FieldShortcuts& t) {
         t.farms({t.lot(1)}), t.beside(t.lot(1));
         t.scene->open_village_book("详情", t.sim().manor_site + 0);
         t.scene->world_modal = true;
       },
       false, false, "", false},
      {"the guided farming steps",
       [](FieldShortcuts& t) {
         t.farms({t.lot(1)}), t.beside(t.lot(1));
         t.sim().player["training"] = "guided";
         t.sim().player["guide_step"] = 2;
       },
       false, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one scene, so whatever an earlier one left has to go first: modal flag,
    // window, tool, farms, lesson and held item. A farm left from the first case would show the
    // fill button in the hoe case.
    scene->world_modal = false;
    scene->close_village_book();
    if (!scene->tool().empty()) scene->cancel_placement();
    scene->set_tool("");
    for (const int site : sim().sites("farm")) unbuild(site);
    sim().player["training"] = "free";
    hold("");
    c.setup(*this);
    // Read after the setup, because the demolish case starts with a tool that Delete must leave in
    // place.
    const std::string tool = scene->tool();
    scene->refresh_ui();
    EXPECT_EQ(fill_shown(), c.fill);
    EXPECT_EQ(manage_shown(), c.manage);
    if (c.manage) EXPECT_EQ(shortcut().manage->text(), tr(c.manage_text));
    EXPECT_EQ(shortcut().fill->focus_mode(), engine::ui::FocusMode::NONE);
    EXPECT_EQ(shortcut().manage->focus_mode(), engine::ui::FocusMode::NONE);
    // The window case already has a book open, so G doing nothing means the same pointer as
    // before, not a null one.
    engine::ui::Control* before = scene->village_book;
    key(engine::KEY_DELETE);
    // At a field this expects "fill_field". With the hoe, keys_act && fill is false, so the tool
    // must still be the empty one.
    EXPECT_EQ(scene->tool(), c.keys_act && c.fill ? "fill_field" : tool);
    // A chosen tool hides the buttons and stops G, so it is dropped before G is tried.
    if (scene->tool() == "fill_field") scene->set_tool("");
    key(engine::KEY_G);
    if (c.keys_act) {
      EXPECT_NE(book(), nullptr);
    } else {
      EXPECT_EQ(scene->village_book, before) << "G did nothing";
    }
  }
}

TEST_F(FieldShortcuts, ReachIsStrictlyBelowTheLimitAndTheFirstOfEqualsWins) {
  const int a = lot(2), b = lot(1);  // b lies left of a on the same row
  farms({a});
  const MapPoint c = Land::lot_point(a);
  // The first point outward whose squared distance reaches the limit is not near; one step
  // closer is.
  double x = c.x + FieldShortcut::REACH;
  // Adding REACH to c.x rounds, so the difference may come out a hair short of the limit. Stepping
  // one representable double at a time finds the exact edge; 1e9 only gives the direction.
  while ((x - c.x) * (x - c.x) < FieldShortcut::REACH * FieldShortcut::REACH)
    x = std::nextafter(x, 1e9);
  place_player(x, c.y);
  EXPECT_EQ(shortcut().nearby(), -1);
  place_player(std::nextafter(x, -1e9), c.y);
  EXPECT_EQ(shortcut().nearby(), a);
  // Two fields just as far: the one first in the village's order of buildings.
  farms({b});
  const MapPoint ca = Land::lot_point(a), cb = Land::lot_point(b);
  // Both farms stand now, a from above and b just added. The midpoint of their centres on the
  // shared row is equally far from each, so distance cannot decide.
  place_player(0.5 * (ca.x + cb.x), ca.y);
  EXPECT_EQ(shortcut().nearby(), sim().sites("farm").front());
}

TEST_F(FieldShortcuts, TheFillToolFillsOnAClickNotOnADragNorOnAReleaseElsewhere) {
  farms({lot(1), lot(2), lot(3)});
  beside(lot(1));
  scene->refresh_ui();
  shortcut().begin();
  ASSERT_EQ(scene->tool(), "fill_field");
  // begin() also puts the pad's target on the farm beside the avatar, so a pad player starts on a
  // lot that can be filled.
  EXPECT_EQ(scene->pad_build_lot, lot(1));
  // No refresh_ui() runs in between: starting the tool has to hide the button by itself.
  EXPECT_FALSE(fill_shown());
  const engine::ui::vec2 at{300, 300};
  // A drag of 16 pixels drops the press.
  EXPECT_TRUE(shortcut().pointer(left(true, at), lot(1)));
  // The press only remembers its lot; the filling waits for a release on that same lot.
  EXPECT_EQ(shortcut().pressed_lot, lot(1));
  EXPECT_TRUE(shortcut().pointer(moved(at + engine::ui::vec2{16, 0}), lot(1)));
  // 16 pixels is already a drag, while the 15 pixels further down still count as a click. The
  // release that follows is taken but finds no remembered lot.
  EXPECT_EQ(shortcut().pressed_lot, -1);
  EXPECT_TRUE(shortcut().pointer(left(false, at), lot(1)));
  EXPECT_NE(sim().house(lot(1)), nullptr);
  // A release over another farm fills nothing.
  shortcut().pointer(left(true, at), lot(1));
  shortcut().pointer(left(false, at), lot(2));
  EXPECT_NE(sim().house(lot(1)), nullptr);
  EXPECT_NE(sim().house(lot(2)), nullptr);
  // A cancelled release neither.
  shortcut().pointer(left(true, at), lot(1));
  // Same place and same lot as a good click; only the canceled flag differs.
  engine::InputEvent cancelled = left(false, at);
  cancelled.canceled = true;
  shortcut().pointer(cancelled, lot(1));
  EXPECT_NE(sim().house(lot(1)), nullptr);
  // A click within the slop fills it, and the tool stays.
  shortcut().pointer(left(true, at), lot(1));
  shortcut().pointer(moved(at + engine::ui::vec2{15, 0}), lot(1));
  shortcut().pointer(left(false, at + engine::ui::vec2{15, 0}), lot(1));
  EXPECT_EQ(sim().house(lot(1)), nullptr);
  // The dropped, misplaced and cancelled attempts above added nothing to the count.
  EXPECT_EQ(shortcut().count, 1);
  EXPECT_EQ(scene->tool(), "fill_field");
  EXPECT_EQ(scene->alert_text(), engine::format(tr("FIELD_FILL_COUNT"), {1}));
  // Off a farm: the tip, and the press is taken.
  const int before = tips(tr("FIELD_SELECT"));
  EXPECT_TRUE(shortcut().pointer(left(true, at), bare()));
  // Checked before the release, so the tip comes from the press.
  EXPECT_EQ(tips(tr("FIELD_SELECT")), before + 1);
  EXPECT_TRUE(shortcut().pointer(left(false, at), bare()));
  // Other buttons are the scene's.
  EXPECT_FALSE(shortcut().pointer(
      engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_RIGHT, true, at), lot(2)));
}

TEST_F(FieldShortcuts, InTheDemolishToolFarmsAreCountedAndOtherPressesFallThrough) {
  farms({lot(1), lot(2)});
  scene->choose("demolish");
  const engine::ui::vec2 at{200, 240};
  EXPECT_FALSE(shortcut().pointer(left(true, at), bare())) << "not a farm: the scene's demolish";
  EXPECT_FALSE(shortcut().pointer(moved(at), bare()));
  // A farm click is handled here even under the demolish tool, and both halves report true so that
  // the scene does not act on them as well.
  for (const int field : {lot(1), lot(2)}) {
    EXPECT_TRUE(shortcut().pointer(left(true, at), field));
    EXPECT_TRUE(shortcut().pointer(left(false, at), field));
    EXPECT_EQ(sim().house(field), nullptr);
  }
  const std::string counted = engine::format(tr("FIELD_FILL_COUNT"), {2});
  // The count in brackets appears once something was filled; at 0, as after the switch below, the
  // title stands alone above the hint.
  EXPECT_EQ(shortcut().label(),
            engine::format("%s (%s)", {tr("PLACEMENT_BAR_DEMOLISH"), counted}) + "\n" +
                tr("FIELD_FILL_HINT"));
  EXPECT_EQ(scene->placement_bar_state().title, shortcut().label());
  scene->choose("fill_field");
  EXPECT_EQ(shortcut().count, 0) << "another tool starts over";
  EXPECT_EQ(shortcut().label(), tr("FILL_FIELD") + "\n" + tr("FIELD_FILL_HINT"));
  Controls::state().mode = Controls::PAD;
  EXPECT_EQ(shortcut().label(), tr("FILL_FIELD") + "\n" + tr("FIELD_FILL_PAD"));
  // The controls' mode is shared state outside the fixture, so it is put back by hand.
  Controls::state().mode = Controls::KEYBOARD;
  scene->choose("road");
  EXPECT_FALSE(shortcut().pointer(left(true, at), lot(1))) << "outside the two tools";
}

TEST_F(FieldShortcuts, TheButtonsSitBesideTheLastSlotOrAboveItNearTheRightEdge) {
  farms({lot(1)});
  beside(lot(1));
  struct Case {
    const char* name;
    engine::ui::vec2 window;
    Controls::Mode mode;
    const char* fill_key;
    const char* manage_key;
  };
  const std::vector<Case> cases = {
      {"wide, keyboard", {1280, 720}, Controls::KEYBOARD, "Del", "G"},
      {"wide, pad", {1280, 720}, Controls::PAD, "RT", "RT"},
      {"narrow, touch", {660, 390}, Controls::TOUCH, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls::state().mode = c.mode;
    gui.set_window_size(c.window);
    // A refresh can change badge texts, and with them sizes that the next layout measures. The
    // second round lets the positions settle before the rects are read.
    gui.layout();
    scene->refresh_ui();
    gui.layout();
    scene->refresh_ui();
    ASSERT_TRUE(fill_shown());
    ASSERT_TRUE(manage_shown());
    EXPECT_EQ(shortcut().fill_badge->text(), c.fill_key);
    EXPECT_EQ(shortcut().manage_badge->text(), c.manage_key);
    const engine::ui::Rect2 slot = scene->toolbar->slots.back()->global_rect();
    const engine::ui::Rect2 fill = shortcut().fill->global_rect();
    const engine::ui::Rect2 manage = shortcut().manage->global_rect();
    const float slot_right = slot.position.x + slot.size.x;
    EXPECT_LE(fill.position.x + fill.size.x, c.window.x + 0.5f);
    EXPECT_LE(manage.position.y + manage.size.y, fill.position.y + 0.5f) << "manage above fill";
    // The expected side follows from the measured sizes, not from the case's name. For example, a
    // last slot ending at 640 in the 660 window leaves 20 pixels; if the gap and the wider button
    // need more, both go above the belt.
    if (slot_right + FieldShortcut::GAP + std::max(fill.size.x, manage.size.x) > c.window.x) {
      EXPECT_NEAR(fill.position.x + fill.size.x, slot_right, 0.5f) << "right-aligned above";
      EXPECT_LE(fill.position.y + fill.size.y, slot.position.y + 0.5f);
    } else {
      EXPECT_GE(fill.position.x, slot_right);
      // Beside the belt, fill is centred on the slot's height within half a pixel, and manage sits
      // above it.
      EXPECT_NEAR(fill.position.y + 0.5f * fill.size.y, slot.position.y + 0.5f * slot.size.y,
                  0.5f);
    }
  }
  Controls::state().mode = Controls::KEYBOARD;
}

}  // namespace
}  // namespace vellmar::testing
