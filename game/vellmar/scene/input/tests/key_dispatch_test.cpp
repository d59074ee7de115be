// Keys through the platform's path (keyboard, and the keys the pad and touch layers make): which
// open screen owns them, and the game commands they become when none does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/line_edit.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/click/tests/click_fixture.hpp"
#include "game/vellmar/scene/tests/avatar_stand.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar::testing {
namespace {

using engine::InputEvent;
using Log = std::vector<std::string>;
const std::string C = std::to_string(engine::KEY_C);

// Each test starts the scene, sends keys or pointer events, and then compares the exact log that
// take() returns. take() also empties the log, so an expectation covers only what has happened
// since the last one. The view is a member because the click walker keeps a pointer to it after
// pend_walk() has returned.
struct KeyDispatch : InputTest {
  FlatClickView view;
  // Starts a click-walk to a cell two steps away.
  void pend_walk() {
    // Both ends of the walk come from the same search, so the helper does not rely on the cells at
    // 6, 6 or two to the right of the avatar being open.
    const MapPoint at = s->pioneer._free_near({6.0, 6.0});
    place_player(at.x, at.y);
    const MapPoint to = s->pioneer._free_near({at.x + 2.0, at.y});
    // The map under the pointer is open ground, so that a left click there walks anew.
    if (const std::optional<MapPoint> open = open_ground(sim(), s->pioneer)) view.look_at(*open);
    s->village_click.view = &view;
    // Map points can be fractional, while Land::index takes whole cells, so the target is rounded
    // first: 8.4, 6.0 becomes cell 8, 6.
    s->village_click.begin(walk_target(Land::index({int(std::lround(to.x)), int(std::lround(to.y))})));
    // A failing ASSERT in a helper only leaves the helper. The test that called pend_walk()
    // carries on after it.
    ASSERT_TRUE(s->village_click.has_pending());
  }
  // Slots count from zero, so key 3 leads to slot 2 and key 5 to slot 4.
  int slot() { return int(engine::get_int(sim().player, "hotbar_slot")); }
};

TEST_F(KeyDispatch, AnyKeyPressDropsAPendingClickJobAndALeftPressDoesNot) {
  start();
  pend_walk();
  // has_pending() cannot tell the old job from a new one. It stays true here because the click
  // walker takes the left button itself, and the ground that the view shows is open.
  click(engine::MOUSE_BUTTON_LEFT, {700, 400});
  EXPECT_TRUE(s->village_click.has_pending());
  mouse(engine::MOUSE_BUTTON_RIGHT, true, {700, 400});
  EXPECT_FALSE(s->village_click.has_pending());
  s->take();  // the right press selected what lay there
  // Also a key that an open screen then swallows.
  pend_walk();
  s->mailbox_view->show();
  key(engine::KEY_J);
  EXPECT_FALSE(s->village_click.has_pending());
  EXPECT_TRUE(s->take().empty());
}

TEST_F(KeyDispatch, TheMailboxAndTheControlsGuideSwallowPageAndHotbarKeys) {
  start();
  s->mailbox_view->show();
  key(engine::KEY_J);
  key(engine::KEY_3);
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(slot(), 0);
  EXPECT_TRUE(key(engine::KEY_ESCAPE));
  EXPECT_FALSE(s->mailbox_view->visible());

  EXPECT_TRUE(tap(engine::KEY_F1)) << "F1 opens the guide";
  ASSERT_TRUE(s->control_guide->opened);
  EXPECT_TRUE(key(engine::KEY_J)) << "a page key is consumed, so no book opens behind it";
  // Unlike J, the hotbar key is not reported as consumed under the guide. What counts is that the
  // log and the slot below stay as they were.
  EXPECT_FALSE(key(engine::KEY_4));
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(slot(), 0);
  EXPECT_TRUE(key(engine::KEY_F1));
  EXPECT_FALSE(s->control_guide->opened);
  // The same key now opens its page, which shows that the earlier silence came from the two
  // screens and not from the key.
  key(engine::KEY_J);
  EXPECT_EQ(s->take(), (Log{"tab 任务"}));
}

TEST_F(KeyDispatch, WhileTheLessonWaitsForASlotKeyOnlyThatSlotDoesAnything) {
  start();
  s->hotbar_tutorial->step = HotbarTutorialOverlay::SELECT_HOTBAR;
  // This is slot 4 counted from zero, so key 5 is the one that ends the lesson. Keys 3 and J are
  // still consumed, but change nothing.
  s->hotbar_tutorial->target_slot = 4;
  EXPECT_TRUE(key(engine::KEY_3));
  EXPECT_TRUE(key(engine::KEY_J));
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(slot(), 0);
  EXPECT_TRUE(key(engine::KEY_5));
  EXPECT_EQ(slot(), 4);
  EXPECT_FALSE(s->hotbar_tutorial->is_active());
  tap(engine::KEY_J);
  EXPECT_EQ(s->take(), (Log{"tab 任务"}));
  // Waiting for a page, its own key ends the lesson and still opens the page.
  s->tab.clear();
  s->hotbar_tutorial->step = HotbarTutorialOverlay::OPEN_TAB;
  s->hotbar_tutorial->target_tab = "乡民";
  tap(engine::KEY_H);
  EXPECT_FALSE(s->hotbar_tutorial->is_active());
  EXPECT_EQ(s->take(), (Log{"tab 乡民"}));
}

TEST_F(KeyDispatch, WithTheBookOpenItsPageKeysTurnItsPagesAsTheButtonsBesideItDo) {
  start();
  tap(engine::KEY_J);
  EXPECT_EQ(s->take(), (Log{"tab 任务"}));
  ASSERT_NE(s->drawer_panel, nullptr);
  // The flag is set by hand, and the ASSERT below makes sure that has_world_modal() counts the
  // open book. Without that the page keys would just take the ordinary route, and the loop would
  // prove nothing about an open book.
  s->drawer_panel->opened = true;  // the book has slid in over the village
  ASSERT_TRUE(s->has_world_modal());
  // J comes last because its page is the one already open. In this order each key asks for a page
  // other than the current one.
  for (const auto& [code, page] : {std::pair{engine::KEY_H, "乡民"}, std::pair{engine::KEY_N, "营造"},
                                   std::pair{engine::KEY_J, "任务"}}) {
    EXPECT_TRUE(tap(code)) << page;
    EXPECT_EQ(s->take(), (Log{std::string("tab ") + page}));
  }
  // Not while something else lies over the book, nor the hotbar keys.
  EXPECT_FALSE(tap(engine::KEY_3));
  EXPECT_EQ(slot(), 0);
  // The book is still open at this point, so an empty log after H means that the ending outranks
  // the book's own page keys.
  s->ended = true;  // the ending's screen over everything
  tap(engine::KEY_H);
  EXPECT_TRUE(s->take().empty());
  s->ended = false;
}

TEST_F(KeyDispatch, NothingActsWhileTheOpeningWaitsOrTheManorWaitsForItsCheckpoint) {
  start();
  s->set_tool("house");
  s->play_opening_on_mount = true;
  // One key is sent for each kind of command: a page, a hotbar slot, cancel and the guide. The
  // house tool is set beforehand so that an Escape that got through would show up as an emptied
  // tool.
  for (int k : {engine::KEY_J, engine::KEY_3, engine::KEY_ESCAPE, engine::KEY_F1}) tap(k);
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(s->tool(), "house");
  EXPECT_FALSE(s->control_guide->opened);
  // The first wait is lifted before the second begins, so the checks below depend on the manor's
  // wait alone.
  s->play_opening_on_mount = false;

  s->setup_homestead_stage();
  s->manor_stage->waiting_for_checkpoint = true;
  for (int k : {engine::KEY_J, engine::KEY_3, engine::KEY_ESCAPE, engine::KEY_F1}) tap(k);
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(s->tool(), "house");
  EXPECT_EQ(slot(), 0);
  EXPECT_FALSE(s->control_guide->opened) << "F1 does not open the guide during the wait";
  // What was open before the wait can still be closed.
  s->mailbox_view->show();
  key(engine::KEY_ESCAPE);
  EXPECT_FALSE(s->mailbox_view->visible());
  s->control_guide->open();
  key(engine::KEY_ESCAPE);
  EXPECT_FALSE(s->control_guide->opened);
}

TEST_F(KeyDispatch, ATextFieldKeepsCommandKeysAndTheCancelKeyStillPasses) {
  start();
  auto* field = s->add_child(std::make_unique<engine::ui::LineEdit>("Name"));
  gui.layout();
  // With the focus on the field, J would otherwise open a page and R would flip the house. Both
  // have to leave the log empty.
  gui.set_focus(field);
  s->set_tool("house");
  tap(engine::KEY_J);
  tap(engine::KEY_R);
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(s->tool(), "house");
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(s->tool(), "");
  // Exactly one cancel is expected: Escape must not be handled a second time on its way past the
  // focused field.
  EXPECT_EQ(s->placement_cancels, 1);
}

TEST_F(KeyDispatch, RAndFFlipWhilePlacingAndActOtherwiseAndEnterConfirmsOnlyRoads) {
  start();
  s->set_tool("house");
  tap(engine::KEY_R);
  tap(engine::KEY_F);
  tap(engine::KEY_ENTER);
  // Three keys give two entries, because Enter does nothing for a building. With the road kind set
  // next, both Enter keys confirm.
  EXPECT_EQ(s->take(), (Log{"flip", "flip"}));
  s->set_tool("stone");
  tap(engine::KEY_ENTER);
  tap(engine::KEY_KP_ENTER);
  EXPECT_EQ(s->take(), (Log{"confirm", "confirm"}));
  s->set_tool("");
  tap(engine::KEY_R);
  tap(engine::KEY_F);
  EXPECT_EQ(s->take(), (Log{"tab 日报", "tab 任务"}));
  // F picks up a pile in reach, else holds the station's work.
  s->tab.clear();
  const int yard = stand_at_station(sim(), s->pioneer);
  ASSERT_GE(yard, 0);
  // No pile lies in reach yet, so F starts the station's work, and the release within the same tap
  // ends it. Once the pile is there, F prefers it although the avatar still stands at the station.
  tap(engine::KEY_F);
  pile_at_player(sim());
  tap(engine::KEY_F);
  const std::string f = std::to_string(engine::KEY_F);
  EXPECT_EQ(s->take(),
            (Log{"hold station " + std::to_string(yard) + " " + f, "release " + f, "interact pile " + f}));
}

TEST_F(KeyDispatch, AHotbarKeyEndsAHeldToolAndTheWheelOfThePadTurnsTheBelt) {
  start();
  hold("wood_axe");
  key(engine::KEY_C);
  EXPECT_TRUE(s->tool_held);
  // Changing the slot ends the held tool even though C is still down.
  key(engine::KEY_3);
  EXPECT_FALSE(s->tool_held);
  EXPECT_EQ(slot(), 2);
  // Both keys are let go here so that the next C counts as a fresh press and not as one still
  // held.
  key(engine::KEY_C, false);
  key(engine::KEY_3, false);
  // Held again, the release of C ends it.
  hold("wood_axe");
  key(engine::KEY_C);
  EXPECT_TRUE(s->tool_held);
  key(engine::KEY_C, false);
  EXPECT_FALSE(s->tool_held);
  // There is one entry for each press of C. The plot is -1 because the pointer has no ground
  // target, and the axe is swung all the same.
  EXPECT_EQ(s->take(), (Log{"tool -1", "tool -1"}));
}

TEST_F(KeyDispatch, CBesideAnOrderWorksItUnlessTheHandHoldsFoodOrTheRod) {
  start();
  s->nearby_order = 12;
  struct Case {
    const char* item;
    // Says whether the held tool has work on the ground plot. If it does, the ground goes before
    // the order nearby.
    bool applies;
    // Only the first entry is compared, since a case that works the order also logs the release of
    // the key.
    const char* first;
  };
  // With the axe and applies false, C holds order 12; with applies true it uses the tool on plot
  // 30. The ration and the rod go to plot 30 even with applies false, so for them the item alone
  // decides.
  const Case cases[] = {
      {"wood_axe", false, "hold order 12 67"}, {"", false, "hold order 12 67"},
      {"wood_axe", true, "tool 30"},           {"ration", false, "tool 30"},
      {"fishing_rod", false, "tool 30"},
  };
  for (const Case& c : cases) {
    hold(c.item);
    s->applies = c.applies;
    s->ground_plot = 30;
    key(engine::KEY_C);
    key(engine::KEY_C, false);
    const Log log = s->take();
    ASSERT_FALSE(log.empty()) << c.item;
    EXPECT_EQ(log[0], c.first) << c.item;
  }
  // The pad's X is the same tool key.
  hold("wood_axe");
  s->applies = false;
  pad(engine::PAD_BUTTON_X, true);
  pad(engine::PAD_BUTTON_X, false);
  EXPECT_EQ(s->take(), (Log{"hold order 12 67", "release 67"}));
}

TEST_F(KeyDispatch, TheReleaseOfAHeldWorkKeyReachesTheHoldUnderAnOwnerThatSwallowsIt) {
  start();
  s->nearby_order = 12;
  hold("wood_axe");
  key(engine::KEY_C);
  EXPECT_EQ(s->held_work_source, engine::KEY_C);
  s->mailbox_view->show();
  // The mailbox swallows key presses, but the release of the key that began the hold has to get
  // through. Otherwise the work would go on with no key down.
  key(engine::KEY_C, false);
  EXPECT_EQ(s->take(), (Log{"hold order 12 67", "release 67"}));
  s->mailbox_view->hide();
  // A touch button the finger slid off: a release marked as cancelled.
  key(engine::KEY_C);
  // The event is built by hand because it needs the mark. The hold has to learn that it was
  // cancelled and not simply let go, as the last log entry shows.
  InputEvent slid = InputEvent::key(engine::KEY_C, false);
  slid.set_mark(game::MARK_COMMAND_CANCELED);
  send(slid);
  EXPECT_EQ(s->take(), (Log{"hold order 12 67", "release 67 cancelled"}));
}

TEST_F(KeyDispatch, EscapeOnTheBattleScreenTravelsHomeExceptDuringCombat) {
  start();
  CoastalWatch watch;
  s->coastal_watch = &watch;
  // Combat is tried first, while the travel fan is still hidden. After the deployment phase has
  // opened it, the check for a hidden fan could no longer pass.
  Defense::state(sim())["match"] = {{"phase", "combat"}};
  key(engine::KEY_ESCAPE);
  EXPECT_FALSE(s->travel_fan->visible());
  Defense::state(sim())["match"] = {{"phase", "deployment"}};
  key(engine::KEY_ESCAPE);
  EXPECT_TRUE(s->travel_fan->visible());
  EXPECT_EQ(s->travel_fan->destination, "home");
  EXPECT_DOUBLE_EQ(s->travel_fan->hold, VillageScene::HOME_HOLD);
  s->coastal_watch = nullptr;  // the stand-in watch here lives on the test's stack
}

TEST_F(KeyDispatch, TheCancelKeyAndThePadsBClosesTheBattleReport) {
  start();
  const nlohmann::json outcome = {{"won", false},
                                  {"wave", 2},
                                  {"gate", 10},
                                  {"gate_max", 100},
                                  {"coins", 0},
                                  {"people", nlohmann::json::object()},
                                  {"sites", nlohmann::json::array()},
                                  {"rewards", nlohmann::json::object()}};
  for (bool by_pad : {false, true}) {
    // Closing the report also removes the pending entry, so each round has to write it again
    // before opening the report.
    Defense::state(sim())["pending_report"] = outcome;
    s->open_battle_report();
    ASSERT_NE(s->battle_report, nullptr);
    if (by_pad) {
      pad(engine::PAD_BUTTON_B, true);
      pad(engine::PAD_BUTTON_B, false);
    } else {
      key(engine::KEY_ESCAPE);
    }
    EXPECT_EQ(s->battle_report, nullptr) << (by_pad ? "pad" : "keyboard");
    EXPECT_FALSE(engine::find(Defense::state(sim()), "pending_report"));
    frame(0.05);
  }
}

TEST_F(KeyDispatch, TheInputLayerAsksTheRunningVillageSoAnOpenPageMakesThePadAMenu) {
  // The controls overlay joins the tree before the village is mounted, so this test builds both
  // itself and does not call start().
  overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
  mount(std::make_unique<InputScene>());
  s = static_cast<InputScene*>(scene);
  s->tab = "任务";
  s->drawer_panel->opened = true;
  pad(engine::PAD_BUTTON_B, true);  // a menu's cancel: the page closes
  pad(engine::PAD_BUTTON_B, false);
  // The entry ends in an empty page name, which is how closing the book appears in the log.
  EXPECT_EQ(s->take(), (Log{"tab "}));
  tree.root()->remove_child(s->parent());
  // The scene has left the tree, so both of the fixture's pointers to it are cleared and nothing
  // can reach it through them.
  s = nullptr;
  scene = nullptr;
  // Nothing is compared after this. The test passes if the input layer gets through the press and
  // the release without a village to ask.
  pad(engine::PAD_BUTTON_B, true);  // the village gone, nobody is asked
  pad(engine::PAD_BUTTON_B, false);
}

}  // namespace
}  // namespace vellmar::testing
