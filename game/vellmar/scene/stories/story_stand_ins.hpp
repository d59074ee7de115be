// Stand-ins for what the village scene hands the player to in the manor, each marked with the
// subsystem that will build it: the morning accounts (village management pages) and the manor's
// workbench and indoor chest (personal pack).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {
class Label;
}

namespace vellmar {

// The morning accounts statement (stand-in of the village management pages'): a sheet with the
// previous day's cash report that pauses the game until it is dismissed.
class MorningAccounts : public engine::ui::Control {
 public:
  MorningAccounts();
  engine::ui::Label* body = nullptr;
  void open(const engine::Value& cash_yesterday);
  void dismiss();
  int opened = 0;

 protected:
  void _gui_input(engine::InputEvent& event) override;

 private:
  bool paused_ = false;  // this sheet paused the game
};

// The manor's workbench and indoor chest (stand-ins of the personal pack's): which mode the pack
// was opened in; the pack page itself is its own issue's.
struct ManorPack {
  std::string mode;  // "workbench", "indoor_chest", or empty while closed
  int opened = 0;
  void open_workbench() { mode = "workbench", ++opened; }
  void open_indoor_chest() { mode = "indoor_chest", ++opened; }
  void close() { mode.clear(); }
  bool visible() const { return !mode.empty(); }
};

}  // namespace vellmar
