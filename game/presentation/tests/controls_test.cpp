// The static face: commands under rebinding, key labels, movement, the stick dead zone, hints
// and watching for changes.
#include <glm/geometric.hpp>

#include "engine/core/translation.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/tests/controls_fixture.hpp"

namespace game::testing {
namespace {

using engine::InputBinding;
using engine::InputEvent;

// Checks the static Controls calls against an input map, a node tree and an overlay that changes
// the control mode. The command tests put the game actions into the input map, rebind some of them
// and ask which command a key event gives, all without calling start(). The other tests call
// start() first, then send keys, pad axes or mode switches and read the answers back. Mode, stick
// and pointer values are shared state behind Controls, so a step in a test depends on what the
// steps before it left there.
class CommandTest : public ControlsTest {
 protected:
  CommandTest() { Controls::add_game_actions(input.map()); }
  // Replaces whatever the action was bound to with one physical key. Key 0 adds nothing back, so
  // the action ends up with no binding at all.
  void rebind(const char* action, int key) {
    input.map().clear_bindings(action);
    if (key) input.map().add_binding(action, InputBinding::physical_key(key));
  }
  // Builds a key-down event whose letter and place can differ, as on another keyboard layout:
  // press(KEY_Z, KEY_W) is the W place typing a Z. A physical code of 0 stands for an event that
  // carries no place.
  static InputEvent press(int logical, int physical) {
    InputEvent e = InputEvent::key(logical, true);
    e.physical_keycode = physical;
    return e;
  }
};

TEST_F(CommandTest, GameActionsAreThirtyInTableOrder) {
  // Stops the test on a wrong size, because the checks below index up to 29 and would read past
  // the end of a shorter table.
  ASSERT_EQ(Controls::GAME_ACTIONS.size(), 30u);
  EXPECT_EQ(Controls::GAME_ACTIONS[0].command, engine::KEY_W);
  EXPECT_STREQ(Controls::GAME_ACTIONS[14].action, "village_build");
  EXPECT_STREQ(Controls::GAME_ACTIONS[15].action, "village_people");
  EXPECT_EQ(Controls::GAME_ACTIONS[29].command, engine::KEY_EQUAL);
  EXPECT_STREQ(Controls::GAME_ACTIONS[29].action, "village_slot_12");
}

TEST_F(CommandTest, CommandKeyFollowsTheCurrentBindings) {
  using namespace engine;
  struct Case {
    const char* what;
    InputEvent event;
    int command;
  };
  const auto run = [](const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Controls::command_key(c.event), c.command) << c.what;
  };
  // Q issues no game command by itself, so a result of C can come only from the mark.
  InputEvent marked = press(KEY_Q, KEY_Q);
  marked.set_mark(MARK_COMMAND, KEY_C);
  run({{"Escape passes through", press(KEY_ESCAPE, KEY_ESCAPE), KEY_ESCAPE},
       {"Enter passes through", press(KEY_ENTER, KEY_ENTER), KEY_ENTER},
       {"Q passes through", press(KEY_Q, KEY_Q), KEY_Q},
       {"W moves up", press(KEY_W, KEY_W), KEY_W},
       {"the place counts, not the letter", press(KEY_Z, KEY_W), KEY_W},
       {"no place: the logical code is the place", press(KEY_W, 0), KEY_W},
       {"a virtual event's mark wins", marked, KEY_C},
       {"mouse events issue nothing", InputEvent::mouse_button(1, true, {}), KEY_NONE}});

  rebind("village_move_up", KEY_UP);
  rebind("village_open_book", KEY_W);  // W now opens the book: the later command
  rebind("village_help", 0);
  InputEvent shifted = press(KEY_UP, KEY_UP);
  shifted.shift = true;
  // A result is the command code stored in the table, not the key pressed, so W gives KEY_B here.
  // B itself yields KEY_NONE instead of passing through like Q; otherwise it would still open the
  // book after losing its binding.
  run({{"W, rebound to the book", press(KEY_W, KEY_W), KEY_B},
       {"Up issues move up", press(KEY_UP, KEY_UP), KEY_W},
       {"held modifiers do not matter", shifted, KEY_W},
       {"B lost its command", press(KEY_B, KEY_B), KEY_NONE},
       {"F1 unbound", press(KEY_F1, KEY_F1), KEY_NONE}});

  // Moving up is entry 0 of the table and now holds both Up and W, while the book still holds W.
  // The earlier entry wins, so W gives KEY_W again although the book was bound to it first.
  input.map().add_binding("village_move_up", InputBinding::physical_key(KEY_W));
  EXPECT_EQ(Controls::command_key(press(KEY_W, KEY_W)), KEY_W)
      << "a key bound to two actions gives the one first in table order";
}

TEST_F(CommandTest, BoundKeyAndLabels) {
  using namespace engine;
  add_translation("en", "INPUT_UNBOUND", "Unbound");
  set_locale("en");
  struct Case {
    int command;
    int bound;
    const char* label;
  };
  const Case defaults[] = {{KEY_MINUS, KEY_MINUS, "-"},     {KEY_EQUAL, KEY_EQUAL, "="},
                           {KEY_F1, KEY_F1, "F1"},          {KEY_W, KEY_W, "W"},
                           {KEY_SHIFT, KEY_SHIFT, "Shift"}, {KEY_ESCAPE, KEY_ESCAPE, "Escape"}};
  for (const Case& c : defaults) {
    EXPECT_EQ(Controls::bound_key(c.command), c.bound) << c.label;
    EXPECT_EQ(Controls::key_label(c.command), c.label);
  }
  rebind("village_slot_11", 0);
  rebind("village_move_up", KEY_UP);
  input.map().clear_bindings("village_interact");
  // The pad button is added first, so bound_key() has to step over it to find K. K is bound by its
  // logical code rather than by place and must be accepted too.
  input.map().add_binding("village_interact", InputBinding::pad_button(PAD_BUTTON_A));
  input.map().add_binding("village_interact", InputBinding::key(KEY_K));
  EXPECT_EQ(Controls::bound_key(KEY_MINUS), KEY_NONE);
  EXPECT_EQ(Controls::key_label(KEY_MINUS), "Unbound");
  EXPECT_EQ(Controls::key_label(KEY_W), "Up");
  EXPECT_EQ(Controls::bound_key(KEY_X), KEY_K) << "the first keyboard binding, by its code";
  // The locale is global, so it is put back for the tests that follow.
  set_locale(DEFAULT_LOCALE);
}

TEST_F(ControlsTest, MovementIsLimitedToOneAndTheStickHasADeadZone) {
  using namespace engine;
  start();
  key(KEY_W, true);
  key(KEY_D, true);
  // W and D together would make a diagonal of length 1.414; the result is cut back to 1.
  EXPECT_NEAR(glm::length(Controls::movement()), 1.0f, 1e-5f);
  // Adds a full stick to the held keys: the limit covers both sources together, not just the keys.
  Controls::state().stick = {1.0f, 0.0f};
  EXPECT_NEAR(glm::length(Controls::movement()), 1.0f, 1e-5f);
  Controls::state().stick = {};
  key(KEY_W, false);
  key(KEY_D, false);
  key(KEY_LEFT, true);
  EXPECT_EQ(Controls::movement(), glm::vec2(0.0f));
  EXPECT_EQ(Controls::movement(true), glm::vec2(-1.0f, 0.0f)) << "arrows only when asked";
  key(KEY_LEFT, false);

  EXPECT_EQ(Controls::axis(PAD_AXIS_LEFT_X, PAD_AXIS_LEFT_Y), glm::vec2(0.0f)) << "no pad yet";
  axis(PAD_AXIS_LEFT_X, 0.3f);  // takes over: PAD mode, pad 0
  ASSERT_EQ(Controls::mode(), Controls::PAD);
  struct Case {
    float raw;
    float length;
    bool sprint;
  };
  // The expected lengths follow (raw - 0.2) / 0.8: 0.6 gives 0.4 / 0.8 = 0.5, and 0.969 gives
  // 0.769 / 0.8 = 0.96125. The last two rows bracket the point where sprinting starts, between the
  // scaled lengths 0.95 and 0.96125.
  const Case cases[] = {{0.2f, 0.0f, false},
                        {0.6f, 0.5f, false},
                        {1.0f, 1.0f, true},
                        {0.96f, 0.95f, false},
                        {0.969f, 0.96125f, true}};
  for (const Case& c : cases) {
    // The takeover left 0.3 on the X axis; without this reset it would add to the length, and the
    // Y value could not be checked alone.
    axis(PAD_AXIS_LEFT_X, 0.0f);
    axis(PAD_AXIS_LEFT_Y, c.raw);
    const glm::vec2 v = Controls::axis(PAD_AXIS_LEFT_X, PAD_AXIS_LEFT_Y);
    EXPECT_NEAR(glm::length(v), c.length, 1e-4f) << c.raw;
    EXPECT_NEAR(Controls::movement().y, c.length, 1e-4f) << c.raw;
    EXPECT_EQ(Controls::sprinting(), c.sprint) << c.raw;
  }
}

TEST_F(ControlsTest, SprintAndFacingAimDependOnTheMode) {
  using namespace engine;
  start();
  EXPECT_FALSE(Controls::sprinting());
  key(KEY_SHIFT, true);
  EXPECT_TRUE(Controls::sprinting());
  key(KEY_SHIFT, false);
  EXPECT_FALSE(Controls::facing_aim());

  InputEvent marked = InputEvent::key(KEY_C, true);
  // The mark on the event decides here: the mode has not changed since the same question, asked
  // without an event, was answered with false.
  marked.set_mark(MARK_FACING_AIM, 1);
  EXPECT_TRUE(Controls::facing_aim(&marked));

  tap(PAD_BUTTON_B);
  EXPECT_TRUE(Controls::facing_aim()) << "pad without its pointer";
  axis(PAD_AXIS_RIGHT_X, 0.5f);
  EXPECT_FALSE(Controls::facing_aim());

  overlay->switch_mode(Controls::TOUCH);
  EXPECT_FALSE(Controls::facing_aim());
  Controls::state().touch_facing_aim = true;
  EXPECT_TRUE(Controls::facing_aim());
  Controls::state().stick = {0.0f, -0.97f};
  EXPECT_TRUE(Controls::sprinting());
}

// An empty text for the current mode is a valid answer: touch returns "" here and does not fall
// back to "E" or "Y".
TEST_F(ControlsTest, HintPicksTheTextOfTheModeEvenWhenEmpty) {
  start();
  EXPECT_EQ(Controls::hint("E", "Y", "tap"), "E");
  overlay->switch_mode(Controls::PAD);
  EXPECT_EQ(Controls::hint("E", "Y", "tap"), "Y");
  overlay->switch_mode(Controls::TOUCH);
  EXPECT_EQ(Controls::hint("E", "Y", ""), "");
}

TEST_F(ControlsTest, WatchKeepsOneConnectionWhileTheOwnerIsInTheTree) {
  start();
  int refreshes = 0;
  auto owned = std::make_unique<engine::Node>("Page");
  // The raw pointer stays usable throughout, because remove_child() hands the node back and
  // ownership just moves between the tree and owned.
  engine::Node* page = owned.get();
  Controls::watch(*page, [&] { ++refreshes; });  // not in the tree yet
  overlay->switch_mode(Controls::PAD);
  EXPECT_EQ(refreshes, 0);
  tree.root()->add_child(std::move(owned));
  overlay->switch_mode(Controls::KEYBOARD);
  EXPECT_EQ(refreshes, 1);
  owned = tree.root()->remove_child(page);
  overlay->switch_mode(Controls::PAD);
  EXPECT_EQ(refreshes, 1);
  tree.root()->add_child(std::move(owned));
  owned = tree.root()->remove_child(page);
  tree.root()->add_child(std::move(owned));
  overlay->switch_mode(Controls::TOUCH);
  EXPECT_EQ(refreshes, 2) << "re-entering twice still leaves one connection";

  auto late = std::make_unique<engine::Node>("Late");
  engine::Node* in_tree = tree.root()->add_child(std::move(late));
  Controls::watch(*in_tree, [&] { refreshes += 10; });  // already in the tree: connected now
  overlay->switch_mode(Controls::KEYBOARD);
  // 13 is the 2 from before, plus 1 from the page and 10 from the late node. A doubled connection
  // would show as 14 or 23.
  EXPECT_EQ(refreshes, 13);
}

// Language changes are collected and reported once by the next frame, unlike a mode switch, which
// the watch test sees at once. The extra frame at the end shows that the pending notice is cleared
// after use.
TEST_F(ControlsTest, LanguageChangeNotifiesAtTheEndOfTheFrame) {
  start();
  int changes = 0;
  Controls::changed().connect(overlay->tracker(), [&] { ++changes; });
  engine::set_locale("en");
  engine::set_locale("zh_CN");
  EXPECT_EQ(changes, 0);
  frames(1, 0.016);
  EXPECT_EQ(changes, 1) << "two changes in one frame: one notification";
  frames(1, 0.016);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, PointersInViewportAndLocalSpace) {
  start();
  gui.set_scaling(engine::ui::ScaleMode::FIXED, {640.0f, 360.0f});  // two window pixels a unit
  // The motion comes in window pixels: (200, 100) at two pixels a unit is (100, 50), and taking
  // off the box's corner at (40, 10) leaves (60, 40).
  input.dispatch(InputEvent::mouse_motion({200.0f, 100.0f}, {}));
  EXPECT_EQ(Controls::viewport_pointer(gui), glm::vec2(100.0f, 50.0f));
  auto* box = tree.root()->add_child(std::make_unique<engine::ui::Control>("Box"));
  box->set_position({40.0f, 10.0f});
  EXPECT_EQ(Controls::local_pointer(*box), glm::vec2(60.0f, 40.0f));
  overlay->switch_mode(Controls::PAD);
  // The stored pad pointer is already in viewport units, so it is returned unscaled, and the mouse
  // position from above no longer counts in this mode.
  Controls::state().pointer = {300.0f, 200.0f};
  EXPECT_EQ(Controls::viewport_pointer(gui), glm::vec2(300.0f, 200.0f));
  EXPECT_EQ(Controls::local_pointer(*box), glm::vec2(260.0f, 190.0f));
}

}  // namespace
}  // namespace game::testing
