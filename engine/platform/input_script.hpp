// Input scripts: timed input events (and screenshots) injected as if they were real. The format
// is described in docs/input-script.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/input_event.hpp"

namespace engine {

struct ScriptAction {
  // LIFECYCLE: the application is sent to the background (`background`) or comes back.
  enum class Kind { INPUT, SCREENSHOT, QUIT, LIFECYCLE };
  double time = 0.0;  // seconds from the start
  int line = 0;
  Kind kind = Kind::INPUT;
  // INPUT: one line may give several events (a wheel notch is a press and a release; text is one
  // event per character). Modifiers, held buttons and relative motion are filled in at play time.
  std::vector<InputEvent> events;
  std::string path;  // SCREENSHOT
  bool background = false;  // LIFECYCLE
};

struct InputScript {
  std::vector<ScriptAction> actions;  // in time order
};

// Parses a whole script. On failure answers false with "line N: what is wrong".
bool parse_input_script(std::string_view text, InputScript& out, std::string& error);
// Reads and parses a file; the error names the file.
bool load_input_script(const std::string& path, InputScript& out, std::string& error);

// Hands out a script's actions as their time comes, keeping the state a real device would have:
// modifier keys held, mouse buttons held, the last pointer and finger positions.
class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Everything due by `now` (seconds): events in order, screenshots asked for, and whether the
  // script asked to quit; with `lifecycle`, the background (true) and foreground (false) notices.
  void take(double now, std::vector<InputEvent>& events, std::vector<std::string>& screenshots,
            bool& quit, std::vector<bool>* lifecycle = nullptr);
  bool finished() const { return next_ >= script_.actions.size(); }
  // Time of the last action, 0 for an empty script.
  double end_time() const;

 private:
  void complete(InputEvent& e);

  InputScript script_;
  std::size_t next_ = 0;
  bool shift_ = false, ctrl_ = false, alt_ = false, meta_ = false;
  int button_mask_ = 0;
  glm::vec2 mouse_{0.0f};
  glm::vec2 fingers_[32] = {};
};

}  // namespace engine
