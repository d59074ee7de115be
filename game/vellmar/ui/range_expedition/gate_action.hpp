// The floating pill that passes the open exit of a floor, and its twin that opens the floor's
// reward chest: available only while the screen says so, side by side when both are, kept clear
// of the touch buttons, and placing the screen's note around them.
#pragma once

#include <string>

#include "engine/ui/button.hpp"

namespace vellmar {

class RangeExpedition;
class ShortcutBadge;

class GateAction final : public engine::ui::Button {
 public:
  static constexpr float ICON_X = 28.0f, LEFT_MARGIN = 47.0f, PAIR_GAP = 12.0f;
  static constexpr float CENTRE_SHARE = 0.68f, BOTTOM_CLEAR = 92.0f, TOUCH_RESERVE = 278.0f;
  static constexpr float COMPACT_HEIGHT = 640.0f;

  GateAction();
  RangeExpedition* stage = nullptr;
  bool reward = false;  // the chest's button
  bool fork = false;    // no route was chosen yet at the last sync
  int origin = 0;       // the floor at the last sync
  ShortcutBadge* badge = nullptr;
  bool compact = false;
  // Syncs that redrew the face (label, cap or size changed), for tests.
  int redraws = 0;

  void setup(RangeExpedition& owner_stage, bool for_reward = false);
  void sync();
  void layout();
  void place_note();
  // The press of a mouse button, a key or a lifted finger.
  void activate();
  GateAction* partner() const;

 protected:
  void _draw(engine::ui::Canvas& c) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  bool available() const;
  std::string cap_;
  bool laying_out_ = false;
};

}  // namespace vellmar
