// The controls guide: captions under the player's bindings, the rows each mode adds, the tab kept
// or changed when the input mode switches, the modal's open and dismiss and its panel's size.
#include "game/vellmar/ui/settings/control_guide.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using game::Controls;

// Puts an input of its own in scope and fills its map with the game's actions, so captions read
// bindings a test can change. The helpers find nodes by name below the root they are given, so
// after a change of tab or mode they must be called again to see the new rows.
struct ControlGuideTest : testing::KitTest {
  // The guide's captions are checked by their keys.
  testing::KeysOnlyScope keys_only;
  engine::Input input;
  // Declared after the input it refers to: members are destroyed in reverse order, so the scope
  // ends while the input still exists.
  engine::Input::Scope scope{input};

  ControlGuideTest() { Controls::add_game_actions(input.map()); }
  // Clears first, so the new key replaces the old binding instead of joining it. Key 0 leaves the
  // action with no binding at all.
  void rebind(const char* action, int key) {
    input.map().clear_bindings(action);
    if (key) input.map().add_binding(action, engine::InputBinding::physical_key(key));
  }
  // The key column of the shown rows, in order.
  static std::vector<std::string> key_column(ui::Control* guide) {
    std::vector<std::string> out;
    ui::Control* rows = dynamic_cast<ui::Control*>(guide->find_child("GuideRows", true));
    // Without a GuideRows node the result is empty, and a row without a KeyCaption label is
    // skipped. Callers that take front() or back() need at least one caption.
    for (std::size_t i = 0; rows && i < rows->child_count(); ++i)
      if (auto* key = dynamic_cast<ui::Label*>(rows->child(i)->find_child("KeyCaption", true)))
        out.push_back(key->text());
    return out;
  }
  static ui::Button* tab(ui::Control* guide, const char* key) {
    return dynamic_cast<ui::Button*>(guide->find_child(key, true));
  }
  // Returns the group's key, since captions are untranslated here. The questions tab has no
  // GroupTitle, so its notes node identifies it; with neither present the result is empty.
  static std::string shown_group(ui::Control* guide) {
    auto* title = guide->find_child("GroupTitle", true);
    if (!title) return guide->find_child("DuvivoNotes", true) ? "ASK_DUVIVO" : "";
    return dynamic_cast<ui::Label*>(title->find_child("Caption", true))->text();
  }
};

TEST_F(ControlGuideTest, CaptionsFollowTheBindings) {
  EXPECT_EQ(ControlGuide::_control_caption("BIND_HOTBAR"), "1–9 / 0 / - / =");
  EXPECT_EQ(ControlGuide::_control_caption("BIND_MOVE"), "W A S D");
  EXPECT_EQ(ControlGuide::_control_caption("BIND_PAGES"), "N / H / T / R");
  EXPECT_EQ(ControlGuide::_control_caption("A / Y"), "A / Y") << "a plain label shows as is";

  rebind("village_slot_3", engine::KEY_P);
  // While slots 1 to 9 sit on their own digits the caption joins them as a range. Moving slot 3 to
  // P breaks the run, so all twelve keys are listed one by one.
  EXPECT_EQ(ControlGuide::_control_caption("BIND_HOTBAR"),
            "1 / 2 / P / 4 / 5 / 6 / 7 / 8 / 9 / 0 / - / =");
  rebind("village_move_up", engine::KEY_I);
  EXPECT_EQ(ControlGuide::_control_caption("BIND_MOVE"), "I A S D");
  engine::add_translation(engine::locale(), "INPUT_UNBOUND", "(none)");
  rebind("village_open_book", 0);
  // Two actions share this caption. The one without a binding shows the INPUT_UNBOUND text and the
  // other keeps its E.
  EXPECT_EQ(ControlGuide::_control_caption("BIND_PACK_BOOK"), "E / (none)");

  engine::add_translation(engine::locale(), "INPUT_LEFT", "Left");
  // The placeholder takes the key bound to the action, so G gives "G to talk". These texts have to
  // be added before the captions are asked for.
  engine::add_translation(engine::locale(), "INPUT_INTERACT", "%s to talk");
  engine::add_translation(engine::locale(), "ROAD_KEYBOARD", "%s bends");
  rebind("village_interact", engine::KEY_G);
  rebind("village_reports", engine::KEY_K);
  EXPECT_EQ(ControlGuide::_control_caption("INPUT_INTERACT"), "G to talk");
  EXPECT_EQ(ControlGuide::_control_caption("INPUT_TOOL"), "Left / C");
  EXPECT_EQ(ControlGuide::_control_caption("ROAD_KEYBOARD"), "K bends");
  EXPECT_EQ(ControlGuide::road_keys(), "K bends");
}

TEST_F(ControlGuideTest, EveryModeAddsItsRowsToACopyInOneTabOrder) {
  const std::vector<std::string> order = {"CONTROL_GROUP_WORK", "CONTROL_GROUP_BUILD",
                                          "CONTROL_GROUP_PACK", "CONTROL_GROUP_MENU",
                                          "ASK_DUVIVO",         "PAD_COMBAT_FISH"};
  struct Case {
    Controls::Mode mode;
    std::vector<std::string> work_tail;  // the last rows of the work group
    const char* road;
    std::size_t combat_rows;
  };
  const Case cases[] = {
      {Controls::KEYBOARD, {"INPUT_LEFT", "BIND_EAT", "GUIDE_TRAVEL"}, "ROAD_KEYBOARD", 0},
      {Controls::PAD, {"L3", "X", "GUIDE_TRAVEL"}, "ROAD_PAD", 4},
      {Controls::TOUCH, {"INPUT_TAP", "INPUT_EAT_MEAL", "GUIDE_TRAVEL"}, "ROAD_TOUCH", 0},
  };
  // Counted before the first groups_for call, so the last check can tell whether adding rows to a
  // result also grew the shared table.
  const std::size_t table_rows = ControlGuide::GROUPS()[0].rows.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    const ControlGuide::Groups groups = ControlGuide::groups_for(c.mode);
    std::vector<std::string> keys;
    for (const auto& g : groups) keys.push_back(g.key);
    EXPECT_EQ(keys, order);
    const auto& work = groups[0].rows;
    // Stops the test here if there are fewer than three rows, because size() - 3 is unsigned and
    // would wrap to a huge index.
    ASSERT_GE(work.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{work[work.size() - 3].first, work[work.size() - 2].first,
                                        work.back().first}),
              c.work_tail);
    // The paving row comes first in every mode and differs only in its second half, the mode's
    // road text.
    EXPECT_EQ(groups[1].rows[0], (ControlGuide::Row{"GUIDE_PAVE", c.road}));
    EXPECT_EQ(groups[1].rows[1].first, "FILL_FIELD");
    EXPECT_EQ(groups[2].rows[0], (ControlGuide::Row{"GUIDE_SUPPLY", "GUIDE_SHELF"}));
    EXPECT_EQ(groups[2].rows[1], (ControlGuide::Row{"GUIDE_RESELL", "GUIDE_RECOVER"}));
    // Index 4 is ASK_DUVIVO, which has a tab but no rows. Index 5 is the combat group: it keeps
    // its place in the list in every mode and has four rows on the pad, none otherwise.
    EXPECT_TRUE(groups[4].rows.empty());
    EXPECT_EQ(groups[5].rows.size(), c.combat_rows);
  }
  EXPECT_EQ(ControlGuide::GROUPS()[0].rows.size(), table_rows) << "the table itself stays";
}

TEST_F(ControlGuideTest, ASwitchOfModeKeepsChangesOrLeavesTheShownTab) {
  auto* page = add(std::make_unique<ui::VBoxContainer>("Page"));
  page->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  ControlGuide::populate(page);
  frame();
  EXPECT_EQ(shown_group(page), "CONTROL_GROUP_WORK");
  // The tab exists in keyboard mode too and is merely hidden, which is why it can be looked up and
  // dereferenced here.
  EXPECT_FALSE(tab(page, "PAD_COMBAT_FISH")->visible());

  // Keyboard to pad on the pack tab: the pack tab stays, with the pad's rows.
  tab(page, "CONTROL_GROUP_PACK")->pressed.emit();
  EXPECT_EQ(key_column(page).back(), "Esc");
  switch_to(Controls::PAD);
  EXPECT_EQ(shown_group(page), "CONTROL_GROUP_PACK");
  // The last key went from Esc to L3 + RT without another press on the tab, so the switch itself
  // rebuilt the rows.
  EXPECT_EQ(key_column(page).back(), "L3 + RT");
  EXPECT_TRUE(tab(page, "PAD_COMBAT_FISH")->visible());

  // Pad to touch on the combat tab: the tab hides and the work tab shows.
  tab(page, "PAD_COMBAT_FISH")->pressed.emit();
  EXPECT_EQ(shown_group(page), "PAD_COMBAT_FISH");
  switch_to(Controls::TOUCH);
  EXPECT_FALSE(tab(page, "PAD_COMBAT_FISH")->visible());
  // A hidden tab cannot stay the shown one, so the page falls back to the work group, already with
  // touch rows.
  EXPECT_EQ(shown_group(page), "CONTROL_GROUP_WORK");
  EXPECT_EQ(key_column(page).front(), "INPUT_TOUCH_STICK");

  // On the questions tab only the combat tab's visibility changes.
  tab(page, "ASK_DUVIVO")->pressed.emit();
  ASSERT_EQ(shown_group(page), "ASK_DUVIVO");
  // Kept to compare by address after the switch: the same node means the notes, and whatever topic
  // is being read in them, were left in place.
  ui::Control* panel = dynamic_cast<ui::Control*>(page->find_child("DuvivoNotes", true));
  switch_to(Controls::PAD);
  EXPECT_TRUE(tab(page, "PAD_COMBAT_FISH")->visible());
  EXPECT_EQ(page->find_child("DuvivoNotes", true), panel) << "not rebuilt";
  EXPECT_NE(tab(page, "ASK_DUVIVO")->focus_neighbor_control(ui::SIDE_RIGHT), nullptr)
      << "right of the tab: the first topic";
}

TEST_F(ControlGuideTest, ShowsWhatIsBoundPlainlyAndCut) {
  auto* page = add(std::make_unique<ui::VBoxContainer>("Page"));
  // 306 characters: four of format text, two control characters and 300 letters, well over the
  // limit.
  const std::string odd = "%s%n\x01\t" + std::string(300, 'k');
  ui::Label* shown = ControlGuide::_caption(page, odd, 14);
  const std::string& text = shown->text();
  // rfind from position 0 tests for a prefix. The \x01 and the tab each become one space, hence
  // two spaces before the first k.
  EXPECT_EQ(text.rfind("%s%n  kkk", 0), 0u) << "no format run, control characters as spaces";
  // The ellipsis is three bytes in UTF-8, so the size is 163 although just one character follows
  // the 160.
  EXPECT_EQ(text.size(), 160 + std::string("…").size()) << "cut at 160 characters";
  EXPECT_EQ(text.substr(text.size() - 3), "…");
  EXPECT_FALSE(shown->auto_translate());
}

TEST_F(ControlGuideTest, TheModalOpensAndDismissesOnceAndFitsTheWindow) {
  auto* before = add(std::make_unique<ui::Button>("Before", "x"));
  // Takes the focus before the guide opens, so that the dismissal has a control to return it to.
  before->grab_focus();
  auto* guide = add(std::make_unique<ControlGuide>());
  frame();
  EXPECT_FALSE(guide->visible());
  EXPECT_EQ(guide->z_index(), 60);
  int changes = 0;
  guide->open_changed.connect(guide->tracker(), [&] { ++changes; });
  guide->dismiss();
  EXPECT_EQ(changes, 0) << "a closed guide stays closed";
  guide->open();
  // Opening an open guide does nothing: the signal count stays at 1.
  guide->open();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(guide->opened);
  EXPECT_TRUE(guide->close_button->has_focus());
  for (int i = 0; i < 30; ++i) frame();
  // A click outside the panel dismisses and gives the focus back.
  press_at({4, 4});
  // The opened flag, the signal and the focus change right at the press, while visible() is
  // checked after thirty more frames.
  EXPECT_FALSE(guide->opened);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(before->has_focus());
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FALSE(guide->visible());
  press_at({4, 4});
  EXPECT_EQ(changes, 2) << "only while open";

  struct Case {
    ui::vec2 window, panel;
  };
  // At 900 by 500 the panel is the window less 28 and 24 px. The same margins at 1920 by 1080
  // would give 1892 by 1056, but the panel stays at 930 by 545.
  for (const Case& c : {Case{{900, 500}, {872, 476}}, Case{{1920, 1080}, {930, 545}}}) {
    gui.set_window_size(c.window);
    frame();
    EXPECT_EQ(ControlGuide::panel_size(c.window), c.panel);
    // Checks the mounted guide as well as the function; the frame above lets it take up the new
    // window size.
    EXPECT_EQ(guide->panel->custom_minimum_size(), c.panel);
  }
}

}  // namespace
}  // namespace vellmar
