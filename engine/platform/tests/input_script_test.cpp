// Input scripts: every action parses into the right events, errors name the line, playback
// keeps device state and timing.
#include "engine/platform/input_script.hpp"

#include <gtest/gtest.h>

#include "engine/input/keys.hpp"

namespace engine {
namespace {

// Script text goes through parse_input_script, which yields a list of timed actions or an error
// that starts with the line number. A ScriptPlayer then takes over that list, and each call to
// take hands out what has come due by the given time: input events, screenshot paths, checkpoint
// names and the quit flag. Held keys, pressed buttons and pointer positions are filled in during
// playback, because they depend on the actions before. Named targets are also looked up only then.
// The last test covers the name tables that scripts use for keys, pad buttons and axes.
TEST(InputScript, ParsesEveryAction) {
  // The text mixes in what the parser has to tolerate: a comment line, an empty line, a trailing
  // comment, a key name in lower case and one line ending in "\r\n".
  const char* text =
      "# a comment line\n"
      "\n"
      "0.50 key_down Escape   # trailing comment\n"
      "0.50 key_up escape\n"
      "0.55 key_repeat A\n"
      "0.60 mouse_move 640 360\n"
      "0.70 mouse_down left 640 360\r\n"
      "0.75 mouse_up right 1.5 2.5\n"
      "0.80 wheel down 10 20 2\n"
      "1.0 touch_down 0 100 200\n"
      "1.1 touch_move 0 110 210\n"
      "1.15 touch_up 0 110 210\n"
      "1.2 pad_button_down a\n"
      "1.25 pad_button_up dpad_left 1\n"
      "1.3 pad_axis left_x 0.8\n"
      "1.35 text 你好 #1\n"
      "2.0 screenshot out/b.png\n"
      "2.5 quit\n";
  InputScript s;
  std::string error;
  ASSERT_TRUE(parse_input_script(text, s, error)) << error;
  // The text has 18 lines, and the comment and the empty line produce no action, which leaves 16.
  ASSERT_EQ(s.actions.size(), 16u);
  const auto& a = s.actions;
  EXPECT_EQ(a[0].line, 3);
  EXPECT_DOUBLE_EQ(a[0].time, 0.5);
  EXPECT_EQ(a[0].events[0].type, InputType::KEY);
  EXPECT_EQ(a[0].events[0].keycode, KEY_ESCAPE);
  EXPECT_TRUE(a[0].events[0].pressed);
  EXPECT_FALSE(a[1].events[0].pressed);
  // A repeat is a key event with the echo flag set, which tells it apart from a fresh press.
  EXPECT_TRUE(a[2].events[0].echo);
  EXPECT_EQ(a[2].events[0].keycode, KEY_A);
  EXPECT_EQ(a[3].events[0].type, InputType::MOUSE_MOTION);
  EXPECT_EQ(a[3].events[0].position, glm::vec2(640, 360));
  EXPECT_EQ(a[4].events[0].button, MOUSE_BUTTON_LEFT);
  EXPECT_EQ(a[5].events[0].button, MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(a[5].events[0].position, glm::vec2(1.5f, 2.5f));
  ASSERT_EQ(a[6].events.size(), 2u);  // a wheel notch: press and release
  EXPECT_EQ(a[6].events[0].button, MOUSE_BUTTON_WHEEL_DOWN);
  EXPECT_FLOAT_EQ(a[6].events[0].factor, 2.0f);
  EXPECT_FALSE(a[6].events[1].pressed);
  EXPECT_EQ(a[7].events[0].type, InputType::SCREEN_TOUCH);
  EXPECT_EQ(a[8].events[0].type, InputType::SCREEN_DRAG);
  EXPECT_FALSE(a[9].events[0].pressed);
  EXPECT_EQ(a[10].events[0].type, InputType::PAD_BUTTON);
  EXPECT_EQ(a[10].events[0].button, PAD_BUTTON_A);
  EXPECT_EQ(a[11].events[0].button, PAD_BUTTON_DPAD_LEFT);
  // The optional last number of a pad action is the device.
  EXPECT_EQ(a[11].events[0].device, 1);
  EXPECT_EQ(a[12].events[0].axis, PAD_AXIS_LEFT_X);
  EXPECT_FLOAT_EQ(a[12].events[0].axis_value, 0.8f);
  // Text types everything after the word, '#' included.
  ASSERT_EQ(a[13].events.size(), 5u);
  // Each code point becomes a press and carries no keycode. "你好 #1" therefore gives five events,
  // with the space at index 2 and "1" at index 4.
  EXPECT_EQ(a[13].events[0].unicode, U'你');
  EXPECT_EQ(a[13].events[2].unicode, U' ');
  EXPECT_EQ(a[13].events[4].unicode, U'1');
  EXPECT_EQ(a[13].events[0].keycode, KEY_NONE);
  EXPECT_EQ(a[14].kind, ScriptAction::Kind::SCREENSHOT);
  EXPECT_EQ(a[14].path, "out/b.png");
  EXPECT_EQ(a[15].kind, ScriptAction::Kind::QUIT);
}

// A plain time is absolute and a "+" time adds to the previous action's time, passing over comment
// lines: 2 + 0.25 = 2.25, and "+0" stays at 2.25. Equal times are allowed, and the last line needs
// no newline.
TEST(InputScript, APlusTimeCountsFromTheLineBefore) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(parse_input_script("+0.5 key_down A\n2 key_up A\n# note\n+0.25 quit\n+0 quit", s,
                                 error))
      << error;
  ASSERT_EQ(s.actions.size(), 4u);
  EXPECT_DOUBLE_EQ(s.actions[0].time, 0.5);
  EXPECT_DOUBLE_EQ(s.actions[1].time, 2.0);
  EXPECT_DOUBLE_EQ(s.actions[2].time, 2.25);
  EXPECT_DOUBLE_EQ(s.actions[3].time, 2.25);
}

TEST(InputScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Times may not run backwards, which is why "+-0.5" is refused as well as a plain 0.5 after 1.0.
  // A target such as "@ok" stands for both coordinates, so a number left after it is an error.
  const Case cases[] = {
      {"abc key_down A", "line 1: expected a time"},
      {"-1 key_down A", "line 1: expected a time"},
      {"nan key_down A", "line 1: expected a time"},
      {"1.0 quit\n+-0.5 quit", "line 2: expected a time"},
      {"1.0 quit\n+ quit", "line 2: expected a time"},
      {"0.5", "line 1: missing action"},
      {"# x\n0.5 jump", "line 2: unknown action \"jump\""},
      {"0.5 key_down Escap", "line 1: unknown key \"Escap\""},
      {"0.5 key_down", "line 1: key_down wants: KEY"},
      {"0.5 mouse_move 1", "line 1: mouse_move wants: X Y"},
      {"0.5 mouse_move 1 y", "line 1: bad position"},
      {"0.5 mouse_down thumb 1 2", "line 1: unknown mouse button"},
      {"0.5 wheel up 1 2 0", "line 1: bad wheel amount"},
      {"0.5 touch_down 32 1 2", "line 1: finger must be 0 to 31"},
      {"0.5 pad_button_down z", "line 1: unknown pad button"},
      {"0.5 pad_axis left_x 1.5", "line 1: axis value must be -1 to 1"},
      {"0.5 pad_axis twist 0", "line 1: unknown pad axis"},
      {"0.5 text", "line 1: text wants something"},
      {"0.5 screenshot", "line 1: screenshot wants: PATH"},
      {"0.5 quit now", "line 1: quit wants"},
      {"1.0 quit\n0.5 quit", "line 2: time 0.5 is earlier"},
      {"0.5 checkpoint", "line 1: checkpoint wants: NAME"},
      {"0.5 checkpoint ../up", "line 1: a checkpoint's name is letters"},
      {"0.5 mouse_down left @ok 3", "line 1: mouse_down wants"},
      {"0.5 mouse_down thumb @ok", "line 1: unknown mouse button"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(parse_input_script(c.text, s, error)) << c.text;
    // rfind with position 0 can only match at the start, so this checks a prefix. The table can
    // then leave out the tail of longer messages, but the line number must come first.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
  InputScript s;
  std::string error;
  // A file that cannot be read has no line to name, so the message must carry its path.
  EXPECT_FALSE(load_input_script("/nonexistent/script.txt", s, error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(InputScript, PlaybackKeepsDeviceStateAndTime) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      parse_input_script("0.1 key_down Shift\n"
                         "0.1 mouse_move 10 10\n"
                         "0.2 mouse_down left 30 40\n"
                         "0.3 mouse_move 35 50\n"
                         "0.3 touch_down 2 5 5\n"
                         "0.4 touch_move 2 8 9\n"
                         "0.5 key_up Shift\n"
                         "0.5 mouse_up left 35 50\n"
                         "0.6 screenshot a.png\n"
                         "0.7 quit\n",
                         s, error))
      << error;
  ScriptPlayer player(std::move(s));
  // The end time is that of the last action, here the quit at 0.7.
  EXPECT_DOUBLE_EQ(player.end_time(), 0.7);
  std::vector<InputEvent> events;
  std::vector<std::string> shots;
  bool quit = false;
  player.take(0.05, events, shots, quit);
  EXPECT_TRUE(events.empty());
  // One call can cover several times. Everything from 0.1 to 0.3 comes out in script order, so the
  // Shift press is already in effect for the mouse move that shares its time.
  player.take(0.35, events, shots, quit);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_TRUE(events[1].shift);
  EXPECT_EQ(events[1].relative, glm::vec2(10, 10));  // from (0, 0), where pointers start
  EXPECT_EQ(events[2].button_mask, 1);
  EXPECT_EQ(events[3].relative, glm::vec2(5, 10));  // from the press at (30, 40)
  EXPECT_EQ(events[3].button_mask, 1);
  EXPECT_TRUE(events[3].shift);
  events.clear();
  // The given time is inclusive: the screenshot at 0.6 is handed out, while the quit at 0.7 is
  // still waiting.
  player.take(0.6, events, shots, quit);
  ASSERT_EQ(events.size(), 3u);
  // Movement of a finger is measured from that finger's own last point, not from the mouse at (35,
  // 50): (8, 9) - (5, 5) = (3, 4).
  EXPECT_EQ(events[0].relative, glm::vec2(3, 4));
  // The key release comes before the mouse release at the same time, so Shift is already gone from
  // this event.
  EXPECT_FALSE(events[2].shift);
  EXPECT_EQ(events[2].button_mask, 0);
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_FALSE(quit);
  EXPECT_FALSE(player.finished());
  player.take(0.7, events, shots, quit);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(player.finished());
}

// Pointer actions aimed at a named target take its position when they fire, as the program
// shows it then; a target it does not show stops the script there, naming the line.
TEST(InputScript, AimedActionsTakeTheTargetsPositionWhenTheyFire) {
  InputScript s;
  std::string error;
  // Parsing only stores target names. "@gone" is accepted here although nothing answers to it, and
  // it fails only when its action fires.
  ASSERT_TRUE(parse_input_script("0.1 mouse_move @start\n"
                                 "0.1 mouse_down left @start\n"
                                 "0.2 mouse_up left @\n"
                                 "0.2 touch_down 3 @start\n"
                                 "0.3 text @start is typed\n"
                                 "0.3 checkpoint title-1\n"
                                 "0.4 mouse_down left @gone\n"
                                 "0.5 quit\n",
                                 s, error))
      << error;
  // These checks have to come before the list is moved into the player below. The target is kept
  // without its "@".
  EXPECT_EQ(s.actions[0].target, "start");
  EXPECT_EQ(s.actions[4].target, "");  // text types its words, '@' and all
  EXPECT_EQ(s.actions[4].events.size(), 15u);
  EXPECT_EQ(s.actions[5].kind, ScriptAction::Kind::CHECKPOINT);
  EXPECT_EQ(s.actions[5].path, "title-1");

  ScriptPlayer player(std::move(s));
  glm::vec2 start{10.0f, 20.0f};
  // The lambda captures start by reference, so the later assignment to it moves the target between
  // two calls to take.
  const TargetLookup lookup = [&](const std::string& name, glm::vec2& at) {
    if (name != "start") return false;
    at = start;
    return true;
  };
  std::vector<InputEvent> events;
  std::vector<std::string> shots, checkpoints;
  bool quit = false;
  player.take(0.1, events, shots, quit, nullptr, &checkpoints, lookup);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].position, glm::vec2(10, 20));
  EXPECT_EQ(events[1].position, glm::vec2(10, 20));
  EXPECT_EQ(events[1].button_mask, 1);
  start = {30.0f, 40.0f};  // the layout moved it between the frames
  events.clear();
  player.take(0.3, events, shots, quit, nullptr, &checkpoints, lookup);
  // The typed text at 0.3 adds events of its own after these two, so the size has only a lower
  // bound.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].position, glm::vec2(10, 20));  // "@": released where it was pressed
  EXPECT_FALSE(events[0].pressed);
  EXPECT_EQ(events[1].type, InputType::SCREEN_TOUCH);
  // The name is looked up again at each firing, so the touch lands on the new position even though
  // the mouse press used the old one.
  EXPECT_EQ(events[1].position, glm::vec2(30, 40));
  EXPECT_EQ(checkpoints, std::vector<std::string>{"title-1"});
  EXPECT_TRUE(player.failure().empty());

  events.clear();
  // This call covers both 0.4 and 0.5. The failed lookup at 0.4 holds back the quit behind it, so
  // a caller must check failure() as well: neither quit nor finished() reports the stop.
  player.take(1.0, events, shots, quit, nullptr, &checkpoints, lookup);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(quit);  // nothing after the missing target is handed out
  EXPECT_EQ(player.failure(), "line 7: no target \"gone\" on screen");
  EXPECT_FALSE(player.finished());
}

TEST(Keys, NamesRoundTrip) {
  for (int key : {int(KEY_A), int(KEY_Z), int(KEY_0), int(KEY_9), int(KEY_SPACE), int(KEY_ESCAPE),
                  int(KEY_F1), int(KEY_F24), int(KEY_KP_0), int(KEY_KP_9), int(KEY_SHIFT),
                  int(KEY_BACK), int(KEY_SLASH)}) {
    const std::string_view name = key_name(key);
    // An empty name would look up as KEY_NONE, so it is caught first, with the key's number as the
    // only useful label.
    ASSERT_FALSE(name.empty()) << key;
    EXPECT_EQ(key_from_name(name), key) << name;
  }
  // Lookup ignores case. Unknown key names give KEY_NONE, while an unknown pad axis gives -1.
  EXPECT_EQ(key_from_name("f5"), KEY_F1 + 4);
  EXPECT_EQ(key_from_name("kp_3"), KEY_KP_0 + 3);
  EXPECT_EQ(key_from_name("F25"), KEY_NONE);
  EXPECT_EQ(key_from_name(""), KEY_NONE);
  EXPECT_EQ(pad_button_from_name("Right_Shoulder"), PAD_BUTTON_RIGHT_SHOULDER);
  EXPECT_EQ(pad_axis_from_name("trigger_right"), PAD_AXIS_TRIGGER_RIGHT);
  EXPECT_EQ(pad_axis_from_name("c"), -1);
}

}  // namespace
}  // namespace engine
