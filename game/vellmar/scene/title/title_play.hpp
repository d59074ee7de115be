// What the title screen asks of the running game beside the shell's hooks: the opening and its
// cover, the dawn checkpoint, the message line. The village scene answers through its link;
// tests give a scene of their own.
#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.hpp"

namespace engine {
class Node;
namespace ui {
class Control;
}
}  // namespace engine

namespace vellmar {

class TitlePlay {
 public:
  virtual ~TitlePlay() = default;
  // Raised when the opening starts, moves on or ends (none when the game has no opening).
  virtual engine::Signal<>* opening_changed() = 0;
  // The control whose visibility holds the opening's first scene.
  virtual void set_opening_cover(engine::ui::Control* cover) = 0;
  virtual bool opening_playing() const = 0;
  virtual void skip_opening() = 0;
  virtual bool play_opening_on_mount() const = 0;
  // The opening stage's part ("birth", "court", ...), empty without a stage.
  virtual std::string opening_mode() const = 0;
  virtual bool waiting_for_checkpoint() const = 0;
  virtual void show_alert(const std::string& text) = 0;
  // A text field of the game holds the keyboard focus.
  virtual bool text_focused() const = 0;
};

// The village scene's link, or none when `game` is not a village scene.
std::unique_ptr<TitlePlay> link_village_scene(engine::Node* game);

}  // namespace vellmar
