// The letterboxed frame of cut scenes: two black bars, a dialogue box of its own for the scene's
// lines, the heads-up display hidden meanwhile, and the player's requests to skip or go on. The
// owner of the scene moves the bars, plays the lines and decides what skipping means.
#pragma once

#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/gui.hpp"

namespace engine::ui {
class ColorRect;
class Control;
}  // namespace engine::ui

namespace framework {

class DialogueBox;

class CinemaFrame : public engine::ui::CanvasLayer {
 public:
  // Drawn above every interface element of lower layers.
  static constexpr int LAYER = 100;
  // Each bar's share of the height at full extent.
  static constexpr float BAR_SHARE = 0.145f;

  explicit CinemaFrame(std::string name = "CinemaFrame");
  ~CinemaFrame() override;

  // Hides every element of `hud` that still exists and is visible (remembering it), lowers the
  // bars to 0 and shows the frame.
  void enter(const std::vector<engine::ui::ControlRef>& hud);
  // The bars' extent, clamped to 0..1: each covers BAR_SHARE of the height times it.
  void set_bars(float value);
  // Dismisses the dialogue, hides the frame and shows again what `enter` hid.
  void leave();

  bool active() const { return active_; }
  float amount() const { return amount_; }
  const std::vector<engine::ui::ControlRef>& hidden_controls() const { return hidden_; }
  // The full-screen element that holds the bars and the dialogue (hidden until `enter`).
  engine::ui::Control* frame() const { return frame_; }
  engine::ui::ColorRect* upper() const { return upper_; }
  engine::ui::ColorRect* lower() const { return lower_; }
  DialogueBox* dialogue() const { return dialogue_; }

  engine::Signal<> skipped;            // the player asked to skip the scene
  engine::Signal<> advance_requested;  // the player asked for the next line

 protected:
  // Sees every event before the interface does; while active it takes them all.
  void _input(engine::InputEvent& event) override;

 private:
  bool active_ = false;
  float amount_ = 0.0f;
  std::vector<engine::ui::ControlRef> hidden_;
  engine::ui::Control* frame_ = nullptr;
  engine::ui::ColorRect* upper_ = nullptr;
  engine::ui::ColorRect* lower_ = nullptr;
  DialogueBox* dialogue_ = nullptr;
};

}  // namespace framework
