// Pad forwarding: virtual keys and their holders, the pad tables, menu keys, the menu stick,
// popups, pad contexts, the right stick and triggers, and the interface's pad bindings.
#include <glm/geometric.hpp>

#include "engine/render/draw_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/tests/controls_fixture.hpp"

namespace game::testing {
namespace {

using engine::InputEvent;
using namespace engine;

// A virtual key keeps its set of holders: the first one in presses it and the last one out
// releases it. Here B presses Escape, START joins, B leaves without effect, and START's release
// sends "-Escape".
TEST_F(ControlsTest, AVirtualKeyHeldByTwoSourcesGoesDownOnceAndUpWithTheLast) {
  menu_scene();
  start();
  button(PAD_BUTTON_B, true);      // Escape from the menu-key table
  button(PAD_BUTTON_START, true);  // Escape from the pad-key table
  EXPECT_EQ(take_log(), (Log{"+Escape"}));
  button(PAD_BUTTON_B, false);
  EXPECT_TRUE(take_log().empty());
  EXPECT_TRUE(input.is_key_pressed(KEY_ESCAPE));
  button(PAD_BUTTON_START, false);
  EXPECT_EQ(take_log(), (Log{"-Escape"}));

  // Per source: a second press or a release of nothing does nothing.
  overlay->send_key("a", KEY_J, true);
  overlay->send_key("a", KEY_J, true);
  // Source "b" never pressed J, so its release must not end the hold of "a".
  overlay->send_key("b", KEY_J, false);
  overlay->send_key("a", KEY_J, false);
  overlay->send_key("a", KEY_J, false);
  EXPECT_EQ(take_log(), (Log{"+J", "-J"}));
}

TEST_F(ControlsTest, OutsideMenusPadButtonsIssueGameCommands) {
  start();
  struct Case {
    int button;
    const char* press;
  };
  const Case cases[] = {
      {PAD_BUTTON_DPAD_UP, "+M"},
      {PAD_BUTTON_DPAD_LEFT, "+J"},
      {PAD_BUTTON_DPAD_RIGHT, "+N"},
      {PAD_BUTTON_DPAD_DOWN, "+F1"},
      {PAD_BUTTON_BACK, "+B"},
      {PAD_BUTTON_START, "+Escape"},
      {PAD_BUTTON_A, "+X"},
      {PAD_BUTTON_X, "+C"},
      {PAD_BUTTON_Y, "+F"},
      {PAD_BUTTON_LEFT_STICK, "+Shift"},
      {PAD_BUTTON_RIGHT_STICK, "+mouse1"},
      {PAD_BUTTON_LEFT_SHOULDER, "+mouse4"},
      {PAD_BUTTON_RIGHT_SHOULDER, "+mouse5"},
  };
  for (const Case& c : cases) {
    tap(c.button);
    const Log log = take_log();
    // A tap has to give exactly a press and a release. Stopping here on any other count keeps the
    // two index reads below in range.
    ASSERT_EQ(log.size(), 2u) << c.press;
    EXPECT_EQ(log[0], c.press);
    // Skipping the leading plus sign gives the name for the release, so "+mouse1" is matched with
    // "-mouse1".
    EXPECT_EQ(log[1], "-" + std::string(c.press + 1));
  }
  tap(PAD_BUTTON_B);
  tap(PAD_BUTTON_GUIDE);
  EXPECT_TRUE(take_log().empty()) << "B and Guide do nothing outside menus";

  // The key carries its command and the key bound to it now.
  input.map().clear_bindings("village_interact");
  input.map().add_binding("village_interact", InputBinding::physical_key(KEY_K));
  // The event now has two identities: the physical key follows the new binding, K, while
  // command_key() still gives X. Code that asks for the command keeps working after a rebind, and
  // the action is pressed because K matches its binding.
  button(PAD_BUTTON_A, true);
  ASSERT_FALSE(recorder->events.empty());
  const InputEvent& e = recorder->events.back();
  EXPECT_EQ(e.physical_keycode, KEY_K);
  EXPECT_EQ(Controls::command_key(e), KEY_X);
  EXPECT_TRUE(input.is_action_pressed("village_interact"));
  button(PAD_BUTTON_A, false);
  // Unbound: still a key event with its command.
  input.map().clear_bindings("village_interact");
  button(PAD_BUTTON_A, true);
  EXPECT_EQ(recorder->events.back().keycode, KEY_NONE);
  EXPECT_EQ(Controls::command_key(recorder->events.back()), KEY_X);
}

TEST_F(ControlsTest, ToolPressCarriesFacingAimOfTheMoment) {
  start();
  tap(PAD_BUTTON_X);
  // The default of -1 tells a missing mark from one set to 0. Entries 0 and 1 are the first tap's
  // press and release; entry 2 is the second press, made after the right stick was used, and
  // carries 0.
  EXPECT_EQ(recorder->events[0].mark(MARK_FACING_AIM, -1), 1);
  EXPECT_FALSE(recorder->events[1].has_mark(MARK_FACING_AIM)) << "only on the press";
  axis(PAD_AXIS_RIGHT_X, 0.8f);
  tap(PAD_BUTTON_X);
  EXPECT_EQ(recorder->events[2].mark(MARK_FACING_AIM, -1), 0);
  EXPECT_TRUE(Controls::facing_aim(&recorder->events[2]) == false);
}

TEST_F(ControlsTest, InAPointerOnlyMenuTheFirstDpadPressFocusesAndAClicksWithThePointer) {
  menu_scene();
  auto* first = tree.root()->add_child(std::make_unique<ui::Control>("First"));
  first->set_focus_mode(ui::FocusMode::ALL);
  start();
  // Arrows need a focused control to start from. With none, the first D-pad press goes out as Tab,
  // whichever direction was pressed; once "First" has the focus, the same button sends Down.
  tap(PAD_BUTTON_DPAD_DOWN);
  EXPECT_EQ(take_log(), (Log{"+Tab", "-Tab"}));
  EXPECT_EQ(gui.focus_owner(), first);
  tap(PAD_BUTTON_DPAD_DOWN);
  tap(PAD_BUTTON_DPAD_LEFT);
  tap(PAD_BUTTON_A);
  tap(PAD_BUTTON_B);
  tap(PAD_BUTTON_Y);  // not a menu key: its game command
  EXPECT_EQ(take_log(), (Log{"+Down", "-Down", "+Left", "-Left", "+Enter", "-Enter", "+Escape",
                             "-Escape", "+F", "-F"}));
  // The axis event alone is enough, with no frame in between. From here A clicks at the pointer
  // instead of sending Enter to the focused control.
  axis(PAD_AXIS_RIGHT_X, 0.5f);  // the pad pointer comes into use
  tap(PAD_BUTTON_A);
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));
}

TEST_F(ControlsTest, APadPressWorksAMenuButtonOnceAndOnlyThroughItsMenuKey) {
  menu_scene();
  auto* ok = tree.root()->add_child(std::make_unique<ui::Button>("Ok"));
  int presses = 0;
  ok->pressed.connect([&] { ++presses; });
  start();
  gui.set_focus(ok);
  tap(PAD_BUTTON_A);
  // Two presses here would mean that the button reacted both to the virtual Enter and to the raw
  // pad event.
  EXPECT_EQ(presses, 1) << "Enter presses it; the raw A no longer does";
  tree.root()->remove_child(overlay);
  overlay = nullptr;
  tap(PAD_BUTTON_A);
  EXPECT_EQ(presses, 2) << "without the layer the interface takes A itself";
}

TEST_F(ControlsTest, MenuStickTapsAtOnceAfterPointFourThenEveryPointSeventeen) {
  menu_scene();
  start();
  auto* focus = tree.root()->add_child(std::make_unique<ui::Control>("Item"));
  focus->set_focus_mode(ui::FocusMode::ALL);
  gui.set_focus(focus);  // arrows, not Tab
  axis(PAD_AXIS_LEFT_Y, 0.5f);
  // Half a second is longer than the 0.4 s wait, so this rules out a delayed repeat as well as an
  // immediate tap.
  frames(50, 0.01);
  EXPECT_TRUE(take_log().empty()) << "0.5 is not past 0.55";

  std::vector<double> taps;
  double clock = 0.0;
  const auto note = [&] {
    for (const std::string& line : take_log()) {
      if (line == "+Down") taps.push_back(clock);
    }
  };
  axis(PAD_AXIS_LEFT_Y, 0.56f);
  // Noting before any frame has run records the first tap at 0.0: it comes with the axis event
  // itself.
  note();
  // Taps fall due at 0, 0.4, 0.57 and 0.74 s. Even if each wait runs a frame over, the last comes
  // at 0.77 s, and the fifth is not due before 0.91 s, so 0.8 s holds exactly four.
  for (int i = 0; i < 80; ++i) {  // 0.8 s
    frames(1, 0.01);
    clock += 0.01;
    note();
  }
  // Each wait ends on the first frame that reaches it, so it may run one frame (0.01 s) over.
  ASSERT_EQ(taps.size(), 4u);
  EXPECT_EQ(taps[0], 0.0);
  const double waits[] = {0.4, 0.17, 0.17};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(taps[i + 1] - taps[i], waits[i] - 1e-9) << i;
    EXPECT_LE(taps[i + 1] - taps[i], waits[i] + 0.01 + 1e-9) << i;
  }

  axis(PAD_AXIS_LEFT_X, 0.1f);  // the other axis at rest: still held
  // These frames run from 0.80 to 0.97 s. The fifth tap falls between 0.91 and 0.95 s and the
  // sixth not before 1.08 s, so exactly one is logged.
  frames(17, 0.01);
  EXPECT_EQ(take_log(), (Log{"+Down", "-Down"}));
  axis(PAD_AXIS_LEFT_Y, 0.3f);  // back on the same axis: stops
  frames(100, 0.01);
  EXPECT_TRUE(take_log().empty());
  axis(PAD_AXIS_LEFT_X, -0.9f);
  EXPECT_EQ(take_log(), (Log{"+Left", "-Left"}));
}

TEST_F(ControlsTest, MenuStickFollowsPadContextsThatNavigateAndStopsWithThem) {
  auto* member = tree.root()->add_child(std::make_unique<Member>("List"));
  // The member turns buttons down but asks for navigation. The stick therefore taps as the D-pad
  // would, and the tap goes on to the game command N.
  member->takes = false;
  member->navigates = true;
  start();
  axis(PAD_AXIS_LEFT_X, 0.9f);
  EXPECT_EQ(take_log(), (Log{"+N", "-N"})) << "outside menus the D-pad right is its command";
  member->navigates = false;
  // The stick is still at 0.9 and 0.6 s is longer than the first wait, so a repeat left running
  // would show up here.
  frames(60, 0.01);
  EXPECT_TRUE(take_log().empty());
  axis(PAD_AXIS_LEFT_X, 1.0f);
  EXPECT_TRUE(take_log().empty()) << "movement reads the stick itself now";
  EXPECT_GT(Controls::movement().x, 0.8f);
}

TEST_F(ControlsTest, PopupKeysConfirmCancelAndMoveAndEnterIsReleasedAfterTheDialogCloses) {
  start();
  // Pad 0 becomes the active pad before the dialog opens. B suits this because it has no command
  // outside menus.
  button(PAD_BUTTON_B, true);  // PAD mode, pad 0
  button(PAD_BUTTON_B, false);
  auto* dialog = tree.root()->add_child(std::make_unique<ui::Control>("Dialog"));
  gui.open_popup(dialog);
  ASSERT_TRUE(gui.has_popup());
  take_log();
  tap(PAD_BUTTON_DPAD_DOWN);
  tap(PAD_BUTTON_DPAD_RIGHT);
  tap(PAD_BUTTON_Y);  // not a popup key: nothing
  tap(PAD_BUTTON_B);  // (the dialog closes on Escape)
  EXPECT_EQ(take_log(), (Log{"+Down", "-Down", "+Right", "-Right", "+Escape", "-Escape"}));
  gui.open_popup(dialog);
  button(PAD_BUTTON_A, true);
  EXPECT_EQ(take_log(), (Log{"+Enter"}));
  // The hold is filed under the pad and button that made it, so the release finds Enter even after
  // the popup has gone. Outside menus A stands for X; looking the button up afresh would leave
  // Enter down.
  EXPECT_EQ(overlay->held_keys().count(ControlsOverlay::popup_source(0, PAD_BUTTON_A)), 1u);
  gui.close_popup(dialog);
  button(PAD_BUTTON_A, false);
  EXPECT_EQ(take_log(), (Log{"-Enter"}));
  EXPECT_TRUE(overlay->held_keys().empty());

  // A popup key from another pad, or from the keyboard mode, takes the pad over.
  key(KEY_Q, true);
  gui.open_popup(dialog);
  take_log();
  // The press that changes the mode is not used up by doing so: it also arrives as Enter.
  button(PAD_BUTTON_A, true, 2);
  EXPECT_EQ(Controls::mode(), Controls::PAD);
  EXPECT_EQ(Controls::state().pad, 2);
  button(PAD_BUTTON_A, false, 2);
  EXPECT_EQ(take_log(), (Log{"+Enter", "-Enter"}));
}

TEST_F(ControlsTest, AButtonHeldWhenAPopupOpensIsReleasedThroughTheLayer) {
  start();
  button(PAD_BUTTON_X, true);
  auto* dialog = tree.root()->add_child(std::make_unique<ui::Control>("Dialog"));
  gui.open_popup(dialog);
  button(PAD_BUTTON_X, false);
  // The release is an ordinary one, without "cancelled", so opening a popup does not abort the
  // tool press.
  EXPECT_EQ(take_log(), (Log{"+C", "-C"}));
}

TEST_F(ControlsTest, APressTakenByAMemberIsReleasedToItEvenWhenAnotherIsOnTop) {
  std::vector<std::string> calls;
  auto* map = tree.root()->add_child(std::make_unique<Member>("Map"));
  map->calls = &calls;
  start();
  button(PAD_BUTTON_A, true);
  // The member that took the press also owns the release. If the release went to whichever is on
  // top now, Card would get one it never saw pressed, and Map would stay pressed.
  auto* card = tree.root()->add_child(std::make_unique<Member>("Card"));  // now on top
  card->calls = &calls;
  button(PAD_BUTTON_A, false);
  EXPECT_EQ(calls, (Log{"Map +0", "Map -0"}));
  EXPECT_TRUE(take_log().empty()) << "no virtual key for a taken button";

  calls.clear();
  card->takes = false;
  button(PAD_BUTTON_Y, true);
  EXPECT_EQ(calls, (Log{"Card +3", "Map +3"})) << "top first, until one takes it";
  // With its owner gone the release goes to nobody, but the button must still be given up, or it
  // would count as owned from then on.
  tree.root()->remove_child(map);  // freed before the release
  button(PAD_BUTTON_Y, false);
  EXPECT_EQ(calls, (Log{"Card +3", "Map +3"}));
  EXPECT_FALSE(overlay->owns_button(PAD_BUTTON_Y));
  EXPECT_TRUE(overlay->held_keys().empty());

  // A member that cannot process is skipped; one hidden in the tree too.
  calls.clear();
  card->takes = true;
  card->set_process_mode(ProcessMode::DISABLED);
  button(PAD_BUTTON_X, true);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(take_log(), (Log{"+C"}));
  // The full release sends the releases of taken buttons.
  card->set_process_mode(ProcessMode::INHERIT);
  button(PAD_BUTTON_Y, true);
  // Two kinds of hold are open here: Y taken by Card and C held as a virtual key. The reset ends
  // both, Card getting a plain release and the key a cancelled one.
  overlay->reset();
  EXPECT_EQ(calls, (Log{"Card +3", "Card -3"}));
  EXPECT_EQ(take_log(), (Log{"-C cancelled"}));
}

TEST_F(ControlsTest, RightStickMovesThePointerOrPansAndPadClicksLandWhereAMemberSays) {
  start();
  axis(PAD_AXIS_RIGHT_X, 1.0f);
  const glm::vec2 from = Controls::state().pointer;
  // Ten frames of 0.05 s make 0.5 s, and 410 px in that time is 820 px per second.
  frames(10, 0.05);  // half a second at full tilt
  EXPECT_NEAR(Controls::state().pointer.x - from.x, 410.0f, 0.5f);
  EXPECT_TRUE(Controls::state().pad_pointer_active);
  // Five seconds at that speed would cover 4100 px, so the pointer is certain to run into the
  // edge.
  frames(100, 0.05);
  EXPECT_EQ(Controls::state().pointer.x, 1279.0f) << "one pixel inside the overlay";
  axis(PAD_AXIS_RIGHT_X, 0.0f);
  axis(PAD_AXIS_RIGHT_Y, -1.0f);
  frames(100, 0.05);
  EXPECT_EQ(Controls::state().pointer, glm::vec2(1279.0f, 1.0f));

  auto* map = tree.root()->add_child(std::make_unique<Member>("Map"));
  map->takes = false;
  map->pans = true;
  map->click = glm::vec2(640.0f, 360.0f);
  axis(PAD_AXIS_RIGHT_Y, 1.0f);
  // Two frames make 0.1 s, so the pan is 820 x 0.1 = 82, the same speed as the pointer's. While a
  // member pans, the stick moves its view instead, and the pad pointer drops out of use.
  frames(2, 0.05);
  EXPECT_NEAR(map->panned.y, 82.0f, 0.01f);
  EXPECT_EQ(Controls::state().pointer, glm::vec2(1279.0f, 1.0f)) << "the pointer stays";
  EXPECT_FALSE(Controls::state().pad_pointer_active);
  axis(PAD_AXIS_RIGHT_Y, 0.0f);
  // This is past halfway and presses the left button. The event takes the member's click position,
  // not the pointer still parked at (1279, 1).
  axis(PAD_AXIS_TRIGGER_RIGHT, 0.7f);
  ASSERT_FALSE(recorder->events.empty());
  EXPECT_EQ(recorder->events.back().position, glm::vec2(640.0f, 360.0f));
}

TEST_F(ControlsTest, TriggersAreMouseButtonsPastHalfway) {
  start();
  // The press comes at 0.51 and holds through 0.6; exactly 0.5 already releases it. The limit for
  // taking over the mode differs, since there 0.5 is enough.
  const float right[] = {0.3f, 0.51f, 0.8f, 1.0f, 0.6f, 0.5f, 0.2f, 0.0f};
  for (float v : right) axis(PAD_AXIS_TRIGGER_RIGHT, v);
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));
  axis(PAD_AXIS_TRIGGER_LEFT, 0.9f);
  EXPECT_EQ(input.mouse_button_mask(), 2);
  axis(PAD_AXIS_TRIGGER_LEFT, 0.5f);
  EXPECT_EQ(take_log(), (Log{"+mouse2", "-mouse2"}));
}

TEST_F(ControlsTest, VirtualMouseEventsUseTheWindowTransformAndHeldModifiers) {
  gui.set_scaling(ui::ScaleMode::FIXED, {640.0f, 360.0f});
  start();
  button(PAD_BUTTON_LEFT_STICK, true);  // virtual Shift held
  overlay->move_pointer({100.0f, 50.0f});
  overlay->move_pointer({110.0f, 50.0f});
  // The overlay works in its own units and the events in window pixels. At this scaling one unit
  // is two pixels, so (110, 50) becomes (220, 100).
  EXPECT_EQ(input.mouse_position(), glm::vec2(220.0f, 100.0f));
  overlay->send_mouse("test", MOUSE_BUTTON_RIGHT, true);
  const InputEvent& e = recorder->events.back();
  EXPECT_EQ(e.position, glm::vec2(220.0f, 100.0f));
  EXPECT_EQ(e.button_mask, 2);
  EXPECT_TRUE(e.shift);
  EXPECT_TRUE(e.has_mark(MARK_VIRTUAL));
  EXPECT_EQ(overlay->mask(), 2);
  overlay->send_mouse("wheel", MOUSE_BUTTON_WHEEL_UP, true);
  EXPECT_EQ(overlay->mask(), 2) << "the wheel never enters the mask";
}

TEST_F(ControlsTest, InterfacePadBindingsAreTakenWhileTheOverlayIsInTheTree) {
  const auto pad_bindings = [&] {
    int n = 0;
    for (const auto& a : input.map().actions()) {
      // Each binding adds 1 if it is a pad binding of an action whose name starts with "ui_",
      // otherwise 0.
      for (const InputBinding& b : a.bindings) n += b.is_pad() && a.name.starts_with("ui_");
    }
    return n;
  };
  // Counted before Guide is added, which is why the final count is one more than this.
  const int before = pad_bindings();
  ASSERT_GT(before, 0);
  input.map().add_binding("ui_accept", InputBinding::pad_button(PAD_BUTTON_GUIDE));
  start();
  EXPECT_EQ(pad_bindings(), 1) << "only Guide, which no table lists, stays";
  EXPECT_FALSE(
      input.map().event_is_action(InputEvent::pad_button(0, PAD_BUTTON_A, true), "ui_accept"));
  // Keyboard bindings have to survive, because the virtual Enter sent for A works the interface
  // through them.
  EXPECT_TRUE(input.map().event_is_action(InputEvent::key(KEY_ENTER, true), "ui_accept"));
  tree.root()->remove_child(overlay);
  overlay = nullptr;
  EXPECT_EQ(pad_bindings(), before + 1);
}

TEST_F(ControlsTest, ThePadCursorIsDrawnOnlyWhileThePadPointerIsInUse) {
  start();
  const auto rings = [&] {
    DrawList list;
    gui.draw(list);
    // The commands are copied out because the list ends with this call.
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : list.commands()) {
      if (c.kind == DrawKind::RECT && c.style.border_width > 0.0f) out.push_back(c);
    }
    return out;
  };
  tap(PAD_BUTTON_B);
  EXPECT_TRUE(rings().empty());
  axis(PAD_AXIS_RIGHT_X, 0.6f);
  overlay->move_pointer({300.0f, 200.0f});
  const auto drawn = rings();
  // Two rings share one centre, and the wider black one is drawn first, so the white one lies on
  // top of it. Each rectangle is twice the radius plus the line wide: 2 x 8 + 3 = 19 and 2 x 7 +
  // 1.5 = 15.5.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].style.border_width, 3.0f);
  EXPECT_EQ(drawn[0].style.border_color, BLACK);
  EXPECT_EQ(drawn[1].style.border_width, 1.5f);
  EXPECT_EQ(drawn[1].style.border_color, WHITE);
  for (const DrawCommand& c : drawn) {
    EXPECT_FLOAT_EQ(c.rect.x + c.rect.w * 0.5f, 300.0f);
    EXPECT_FLOAT_EQ(c.rect.y + c.rect.h * 0.5f, 200.0f);
  }
  EXPECT_FLOAT_EQ(drawn[0].rect.w, 19.0f);  // radius 8, line 3
  EXPECT_FLOAT_EQ(drawn[1].rect.w, 15.5f);  // radius 7, line 1.5
  tap(PAD_BUTTON_DPAD_UP);
  EXPECT_TRUE(rings().empty()) << "the D-pad puts the pointer away";
}

}  // namespace
}  // namespace game::testing
