// Input scripts: timed input events (and screenshots) injected as if they were real. The format
// is described in docs/input-script.md.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/input_event.hpp"

namespace engine {

struct ScriptAction {
  // LIFECYCLE: the application is sent to the background (`background`) or comes back.
  // CHECKPOINT: the program records its state and its named targets, and saves the frame.
  enum class Kind { INPUT, SCREENSHOT, QUIT, LIFECYCLE, CHECKPOINT };
  double time = 0.0;  // seconds from the start
  int line = 0;
  Kind kind = Kind::INPUT;
  // INPUT: one line may give several events (a wheel notch is a press and a release; text is one
  // event per character). Modifiers, held buttons and relative motion are filled in at play time.
  std::vector<InputEvent> events;
  std::string path;  // SCREENSHOT; the name of a CHECKPOINT
  // A pointer action aimed at a named target ("@name" in place of X Y): its position is looked
  // up when the action fires, from what the program shows then.
  std::string target;
  // A pointer action at "@" alone: where the pointer (or that finger) is now, as a release lands
  // where its press did even when the target has gone in between.
  bool here = false;
  bool background = false;  // LIFECYCLE
};

struct InputScript {
  std::vector<ScriptAction> actions;  // in time order
};

// Parses a whole script. On failure answers false with "line N: what is wrong".
bool parse_input_script(std::string_view text, InputScript& out, std::string& error);
// Reads and parses a file; the error names the file.
bool load_input_script(const std::string& path, InputScript& out, std::string& error);

// Finds a named target's window position as the program shows it now; false when it shows none.
using TargetLookup = std::function<bool(const std::string& name, glm::vec2& at)>;

// Hands out a script's actions as their time comes, keeping the state a real device would have:
// modifier keys held, mouse buttons held, the last pointer and finger positions.
class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Everything due by `now` (seconds): events in order, screenshots asked for, and whether the
  // script asked to quit; with `lifecycle`, the background (true) and foreground (false) notices.
  // With `checkpoints`, the names of the checkpoints due. Actions aimed at a target take their
  // position from `lookup`; a target it cannot find stops the handing out: `failure` then says
  // which line wanted what, and the actions after it are never due.
  void take(double now, std::vector<InputEvent>& events, std::vector<std::string>& screenshots,
            bool& quit, std::vector<bool>* lifecycle = nullptr,
            std::vector<std::string>* checkpoints = nullptr, const TargetLookup& lookup = {});
  const std::string& failure() const { return failure_; }
  bool finished() const { return next_ >= script_.actions.size(); }
  // Time of the last action, 0 for an empty script.
  double end_time() const;

 private:
  void complete(InputEvent& e);

  InputScript script_;
  std::size_t next_ = 0;
  std::string failure_;
  bool shift_ = false, ctrl_ = false, alt_ = false, meta_ = false;
  int button_mask_ = 0;
  glm::vec2 mouse_{0.0f};
  glm::vec2 fingers_[32] = {};
};

}  // namespace engine
