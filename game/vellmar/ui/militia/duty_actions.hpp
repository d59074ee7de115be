// The militia row under a resident's card: enlisted or posted, enlisting and discharging, posting
// at an armory and standing down (a second press confirms giving up a workplace), and the gear
// editor that issues and takes off pieces from the armory's stock or the player's pack.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/value.hpp"
#include "engine/ui/containers.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace vellmar {

class Village;

class DutyActions : public engine::ui::VBoxContainer {
 public:
  // Worn slot -> its title, in the order the editor lists them.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> SLOT_TITLES = {{
      {"head", "ROSTER_HEAD"},
      {"body", "ROSTER_BODY"},
      {"weapon", "ROSTER_WEAPON"},
  }};
  // Every button of the row is at least this high.
  static constexpr float BUTTON_HEIGHT = 38;
  static constexpr float ICON_WIDTH = 24;
  static constexpr float WARNING_POINTS = 14;
  static constexpr float TIP_POINTS = 13;

  // Takes the message to show; the page shows it (when not empty) and redraws its rows.
  using Changed = std::function<void(const std::string&)>;

  DutyActions() : VBoxContainer("DutyActions") {}

  // Builds the row of the resident. `site` is the page's armory (-1 on the roster); `state` the
  // page's view state {"editor", "source"}, shared by all its rows and kept across redraws.
  void mount(Village& village, std::int64_t person, int site, engine::Value& state,
             Changed on_change);

  // The commands of the controls.
  void press_membership();
  void press_post();
  void press_gear();
  void choose_source(int source);
  void press_fill();
  void issue(int piece, const std::string& item);
  void take_off(const std::string& slot, const std::string& item);
  // Empties and draws the gear editor from the view state.
  void draw_editor();

  Village* sim = nullptr;
  std::int64_t id = -1;
  int camp = -1;  // the armory the row works with
  engine::Value* view = nullptr;
  Changed changed;
  engine::ui::VBoxContainer* editor = nullptr;
  int pending_post = -1;  // the workplace whose giving-up awaits confirmation
  int initial_source = -1;

  engine::ui::HFlowContainer* line = nullptr;
  engine::ui::Button* post_button = nullptr;
  engine::ui::Label* warning = nullptr;

 private:
  void _report(const std::string& message);
  // The source the editor shows: the view's, else the page's.
  int _source() const;
};

}  // namespace vellmar
