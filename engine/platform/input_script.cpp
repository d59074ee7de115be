// Input script parsing (one action per line) and playback.
#include "engine/platform/input_script.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/files.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/utf8.hpp"

namespace engine {

namespace {

// Turns a text script into timed actions and replays them as input events. parse_input_script cuts
// the text into lines and words, settles each line's time and has parse_action build the events;
// the caller's script is replaced only when the whole text is good. ScriptPlayer then walks the
// actions in order with next_, which relies on the parser having refused times that go backwards.
// Every event passes through complete before it is handed out, since modifiers, held buttons and
// relative motion depend on what was played before it. Positions aimed with '@' also stay open
// until that moment.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A '#' starts a comment only where a word would begin, so "a#b" stays one word. The words are
    // views into the line and must not outlive its text.
    if (i >= line.size() || line[i] == '#') break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A decimal real as from_chars reads one (no '+', no hexadecimal, no spaces), through strtod, which
// every standard library has for reals.
bool to_double(std::string_view s, double& out) {
  // strtod alone would accept leading blanks, a '+' and hexadecimal such as "0x10", so these are
  // refused first.
  if (s.empty() || s[0] == '+' || s.find_first_of("xX \t\r\n") != std::string_view::npos)
    return false;
  // strtod needs a terminated string, and the view is usually a slice of a longer line.
  const std::string text(s);
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The number must use up the whole word: "1.5s" stops at the 's' and fails. The finite test
  // refuses "inf", "nan" and overflow such as "1e999".
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// The whole word must be one number within min..max: "12x" stops early, and "-1" fails a min of 0.
// from_chars stores into `out` before the range is checked, so `out` means something only when the
// answer is true.
bool to_int(std::string_view s, int min, int max, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= min && out <= max;
}

// 0 stands for an unknown name, which parse_action tests with `!button`.
int mouse_button(std::string_view name) {
  if (name == "left") return MOUSE_BUTTON_LEFT;
  if (name == "right") return MOUSE_BUTTON_RIGHT;
  if (name == "middle") return MOUSE_BUTTON_MIDDLE;
  return 0;
}

int wheel_button(std::string_view name) {
  if (name == "up") return MOUSE_BUTTON_WHEEL_UP;
  if (name == "down") return MOUSE_BUTTON_WHEEL_DOWN;
  if (name == "left") return MOUSE_BUTTON_WHEEL_LEFT;
  if (name == "right") return MOUSE_BUTTON_WHEEL_RIGHT;
  return 0;
}

// Parses the words after the time into `a`; answers an error message or an empty string.
std::string parse_action(std::string_view line_text, const std::vector<std::string_view>& w,
                         ScriptAction& a) {
  // The caller has checked that there are at least two words, so w[1] exists and the subtraction
  // below cannot wrap.
  const std::string_view verb = w[1];
  const std::size_t n = w.size() - 2;  // argument count
  // Checks the argument count and answers an empty string when it fits. It has to run before any
  // w[2] or later word is read, because nothing else guards those indices.
  const auto want = [&](std::size_t lo, std::size_t hi, const char* usage) -> std::string {
    if (n < lo || n > hi) return std::string(verb) + " wants: " + usage;
    return {};
  };
  // A position is X Y, or "@name" for a target the program names at play time: the action is
  // read as if at 0, 0 and takes the target's position when it fires.
  const bool pointer = verb == "mouse_move" || verb == "mouse_down" || verb == "mouse_up" ||
                       verb == "wheel" || verb == "touch_down" || verb == "touch_up" ||
                       verb == "touch_move";
  // The first word starting with '@' decides the target. "@door" sets target to "door"; "@" alone
  // leaves target empty and sets here instead.
  const bool aimed = pointer && [&] {
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (!w[i].empty() && w[i][0] == '@') {
        a.target = std::string(w[i].substr(1));
        a.here = a.target.empty();
        return true;
      }
    }
    return false;
  }();
  // Each '@' word becomes two zeros, so the ordinary X Y parsing and its counts apply: "wheel up
  // @shop 2" is read as "wheel up 0 0 2". No word starts with '@' after that, so the recursion
  // goes one level deep. Two '@' words give too many arguments and are refused by the count.
  if (aimed) {
    std::vector<std::string_view> expanded;
    for (std::string_view word : w) {
      if (!word.empty() && word[0] == '@') {
        expanded.push_back("0");
        expanded.push_back("0");
      } else {
        expanded.push_back(word);
      }
    }
    ScriptAction plain;
    std::string why = parse_action(line_text, expanded, plain);
    // `plain` was parsed from nothing, so the target found above and the time and line set by the
    // caller are carried over before it replaces `a`.
    plain.target = a.target;
    plain.here = a.here;
    plain.time = a.time;
    plain.line = a.line;
    a = std::move(plain);
    return why;
  }
  // Reads words i and i + 1 without a bounds check; the `want` call before each use guarantees
  // that both are there.
  const auto point = [&](std::size_t i, glm::vec2& p) {
    double x = 0, y = 0;
    if (!to_double(w[i], x) || !to_double(w[i + 1], y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  };

  if (verb == "key_down" || verb == "key_up" || verb == "key_repeat") {
    if (auto e = want(1, 1, "KEY"); !e.empty()) return e;
    const Key key = key_from_name(w[2]);
    if (key == KEY_NONE) return "unknown key \"" + std::string(w[2]) + "\"";
    // A repeat counts as a press, so only key_up gives a released key.
    a.events.push_back(InputEvent::key(key, verb != "key_up", verb == "key_repeat"));
  } else if (verb == "text") {
    // Everything after "text " is typed, '#' and spaces included.
    const std::size_t at = line_text.find("text") + 4;
    // Just one separator after the verb is dropped, so further spaces are typed. In "1 text hi"
    // the verb is at 2, `at` is 6 and the typed part starts at 7. When the line ends with the
    // verb, `typed` stays empty.
    const std::string_view typed =
        at < line_text.size() ? line_text.substr(at + 1) : std::string_view{};
    if (typed.empty()) return "text wants something to type";
    // The loop has no step of its own: decode_utf8 has to move `pos` past each character.
    for (std::size_t pos = 0; pos < typed.size();) {
      InputEvent e = InputEvent::key(KEY_NONE, true);
      e.unicode = decode_utf8(typed, pos);
      a.events.push_back(e);
    }
  } else if (verb == "mouse_move") {
    if (auto e = want(2, 2, "X Y"); !e.empty()) return e;
    glm::vec2 p;
    if (!point(2, p)) return "bad position";
    a.events.push_back(InputEvent::mouse_motion(p, {}));
  } else if (verb == "mouse_down" || verb == "mouse_up") {
    if (auto e = want(3, 3, "left|right|middle X Y"); !e.empty()) return e;
    const int button = mouse_button(w[2]);
    if (!button) return "unknown mouse button \"" + std::string(w[2]) + "\"";
    glm::vec2 p;
    if (!point(3, p)) return "bad position";
    a.events.push_back(InputEvent::mouse_button(button, verb == "mouse_down", p));
  } else if (verb == "wheel") {
    if (auto e = want(3, 4, "up|down|left|right X Y [AMOUNT]"); !e.empty()) return e;
    const int button = wheel_button(w[2]);
    if (!button) return "unknown wheel direction \"" + std::string(w[2]) + "\"";
    glm::vec2 p;
    if (!point(3, p)) return "bad position";
    double amount = 1.0;
    // The amount is optional and stays 1 without a fifth word. Zero and negative amounts are
    // refused, as the direction is given by name.
    if (n == 4 && (!to_double(w[5], amount) || amount <= 0.0)) return "bad wheel amount";
    for (bool pressed : {true, false}) {
      InputEvent e = InputEvent::mouse_button(button, pressed, p);
      e.factor = static_cast<float>(amount);
      a.events.push_back(e);
    }
  } else if (verb == "touch_down" || verb == "touch_up" || verb == "touch_move") {
    if (auto e = want(3, 3, "FINGER X Y"); !e.empty()) return e;
    int finger = 0;
    // The range matches ScriptPlayer's fingers_[32], which is indexed by this number without
    // another check.
    if (!to_int(w[2], 0, 31, finger)) return "finger must be 0 to 31";
    glm::vec2 p;
    if (!point(3, p)) return "bad position";
    a.events.push_back(verb == "touch_move" ? InputEvent::drag(finger, p, {})
                                            : InputEvent::touch(finger, verb == "touch_down", p));
  } else if (verb == "pad_button_down" || verb == "pad_button_up") {
    if (auto e = want(1, 2, "BUTTON [DEVICE]"); !e.empty()) return e;
    const int button = pad_button_from_name(w[2]);
    if (button < 0) return "unknown pad button \"" + std::string(w[2]) + "\"";
    int device = 0;
    if (n == 2 && !to_int(w[3], 0, 15, device)) return "device must be 0 to 15";
    a.events.push_back(InputEvent::pad_button(device, button, verb == "pad_button_down"));
  } else if (verb == "pad_axis") {
    if (auto e = want(2, 3, "AXIS VALUE [DEVICE]"); !e.empty()) return e;
    const int axis = pad_axis_from_name(w[2]);
    if (axis < 0) return "unknown pad axis \"" + std::string(w[2]) + "\"";
    double value = 0;
    if (!to_double(w[3], value) || value < -1.0 || value > 1.0) return "axis value must be -1 to 1";
    int device = 0;
    if (n == 3 && !to_int(w[4], 0, 15, device)) return "device must be 0 to 15";
    a.events.push_back(InputEvent::pad_axis(device, axis, static_cast<float>(value)));
  } else if (verb == "screenshot") {
    if (auto e = want(1, 1, "PATH"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::SCREENSHOT;
    a.path = std::string(w[2]);
  } else if (verb == "background" || verb == "foreground") {
    if (auto e = want(0, 0, "nothing more"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::LIFECYCLE;
    a.background = verb == "background";
  } else if (verb == "checkpoint") {
    if (auto e = want(1, 1, "NAME"); !e.empty()) return e;
    // The name later becomes part of a picture's file name and one word in the checkpoint file, so
    // separators and spaces are kept out. The cast matters because isalnum is undefined for a
    // negative char, which UTF-8 bytes can be.
    for (char c : w[2]) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
        return "a checkpoint's name is letters, digits, '_' and '-', not \"" + std::string(w[2]) +
               "\"";
    }
    a.kind = ScriptAction::Kind::CHECKPOINT;
    a.path = std::string(w[2]);
  } else if (verb == "quit") {
    if (auto e = want(0, 0, "nothing more"); !e.empty()) return e;
    a.kind = ScriptAction::Kind::QUIT;
  } else {
    return "unknown action \"" + std::string(verb) + "\"";
  }
  return {};
}

}  // namespace

bool parse_input_script(std::string_view text, InputScript& out, std::string& error) {
  InputScript script;
  int line_number = 0;
  double previous = 0.0;
  std::size_t start = 0;
  // `<=` lets a last line without a newline through the same path. There `end` is text.size(), so
  // `start` becomes one more than that and the loop stops. Empty text gives an empty script and
  // succeeds.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++line_number;
    const std::vector<std::string_view> words = split_words(line);
    // Blank and comment lines are skipped after being counted, so error messages keep the line
    // numbers an editor shows.
    if (words.empty()) continue;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line_number) + ": " + why;
      return false;
    };
    ScriptAction action;
    action.line = line_number;
    // "+D" is D seconds after the line before: a long script can take a new step in its middle
    // without every later time moving.
    const bool relative = words[0].size() > 1 && words[0].front() == '+';
    // With 2.0 on the line before, "+0.5" gives 2.5. A lone "+" is not relative and to_double
    // refuses it; "+-1" is relative but fails as negative.
    if (!to_double(relative ? words[0].substr(1) : words[0], action.time) || action.time < 0.0) {
      return fail("expected a time in seconds, not \"" + std::string(words[0]) + "\"");
    }
    if (relative) action.time += previous;
    // Equal times are allowed and keep the order of their lines. This check is what keeps
    // `actions` sorted for ScriptPlayer.
    if (action.time < previous) {
      return fail("time " + std::string(words[0]) + " is earlier than the line before");
    }
    if (words.size() < 2) return fail("missing action after the time");
    if (std::string why = parse_action(line, words, action); !why.empty()) return fail(why);
    // Comment lines never get here, so "+D" counts from the last line that held an action.
    previous = action.time;
    script.actions.push_back(std::move(action));
  }
  out = std::move(script);
  return true;
}

bool load_input_script(const std::string& path, InputScript& out, std::string& error) {
  std::string text;
  if (read_file(path, text) != Error::OK) {
    error = "cannot read input script " + path;
    return false;
  }
  if (!parse_input_script(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The last action is also the latest, because the actions are in time order.
double ScriptPlayer::end_time() const {
  return script_.actions.empty() ? 0.0 : script_.actions.back().time;
}

// Fills in what depends on earlier events and updates the player's state from this one. It has to
// see each event exactly once and in order, or held keys and relative motion drift.
void ScriptPlayer::complete(InputEvent& e) {
  const auto set_modifiers = [&] {
    e.shift = shift_, e.ctrl = ctrl_, e.alt = alt_, e.meta = meta_;
  };
  switch (e.type) {
    case InputType::KEY:
      // The state changes before the modifiers are copied, so a Shift press already reports shift
      // and its release no longer does.
      if (e.keycode == KEY_SHIFT) shift_ = e.pressed;
      if (e.keycode == KEY_CTRL) ctrl_ = e.pressed;
      if (e.keycode == KEY_ALT) alt_ = e.pressed;
      if (e.keycode == KEY_META) meta_ = e.pressed;
      set_modifiers();
      break;
    case InputType::MOUSE_BUTTON:
      // Wheel buttons are pressed and released too but are not held buttons, so they leave the
      // mask alone.
      if (e.button >= MOUSE_BUTTON_LEFT && e.button <= MOUSE_BUTTON_MIDDLE) {
        const int bit = 1 << (e.button - 1);
        button_mask_ = e.pressed ? (button_mask_ | bit) : (button_mask_ & ~bit);
      }
      e.button_mask = button_mask_;
      mouse_ = e.position;
      set_modifiers();
      break;
    case InputType::MOUSE_MOTION:
      // The difference is taken before mouse_ moves on: from (100, 50) to (130, 40) gives (30,
      // -10). The first motion counts from (0, 0).
      e.relative = e.position - mouse_;
      e.button_mask = button_mask_;
      mouse_ = e.position;
      set_modifiers();
      break;
    case InputType::SCREEN_TOUCH:
      fingers_[e.index] = e.position;
      break;
    case InputType::SCREEN_DRAG:
      e.relative = e.position - fingers_[e.index];
      fingers_[e.index] = e.position;
      break;
    default:
      break;
  }
}

void ScriptPlayer::take(double now, std::vector<InputEvent>& events,
                        std::vector<std::string>& screenshots, bool& quit,
                        std::vector<bool>* lifecycle, std::vector<std::string>* checkpoints,
                        const TargetLookup& lookup) {
  // A failure is final: later calls hand out nothing.
  if (!failure_.empty()) return;
  // A small tolerance so "0.05" fires on the frame whose clock reads 3 x (1/60).
  while (next_ < script_.actions.size() && script_.actions[next_].time <= now + 1e-9) {
    ScriptAction& a = script_.actions[next_];
    glm::vec2 at{0.0f};
    // For "@" alone the target is empty, so no lookup is made. Without a lookup function, any
    // named target fails.
    if (!a.target.empty() && !(lookup && lookup(a.target, at))) {
      failure_ = "line " + std::to_string(a.line) + ": no target \"" + a.target + "\" on screen";
      // next_ has not moved yet, so finished() stays false after a failure.
      return;
    }
    ++next_;
    switch (a.kind) {
      case ScriptAction::Kind::INPUT:
        // The events are copied, so the script keeps its placeholder positions and only the copy
        // gets the real one.
        for (InputEvent e : a.events) {
          if (!a.target.empty()) e.position = at;
          if (a.here) {
            const bool finger =
                e.type == InputType::SCREEN_TOUCH || e.type == InputType::SCREEN_DRAG;
            // This has to be read before complete() stores the event's position. A motion to "@"
            // therefore has no relative movement.
            e.position = finger ? fingers_[e.index] : mouse_;
          }
          complete(e);
          events.push_back(e);
        }
        break;
      case ScriptAction::Kind::CHECKPOINT:
        if (checkpoints) checkpoints->push_back(a.path);
        break;
      case ScriptAction::Kind::SCREENSHOT:
        screenshots.push_back(a.path);
        break;
      case ScriptAction::Kind::QUIT:
        // The loop goes on, so further actions due by `now` are still handed out in this call.
        quit = true;
        break;
      case ScriptAction::Kind::LIFECYCLE:
        if (lifecycle) lifecycle->push_back(a.background);
        break;
    }
  }
}

}  // namespace engine
