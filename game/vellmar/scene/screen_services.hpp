// Stand-ins for the screens and helpers of other subsystems that the village's input reaches:
// the hotbar lesson (heads-up display), the field shortcut (management
// pages), the street pets' pick (town) and the fishing cast point (player avatar and fishing).
// Each behaves as far as the scene relies on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/scene/scene_services.hpp"

namespace vellmar {

// The hotbar lesson overlay (stand-in of the heads-up display's).
class HotbarLesson : public StandInScreen {
 public:
  enum Step { NONE, PLACE_IN_HOTBAR, SELECT_HOTBAR, OPEN_TAB };
  HotbarLesson() : StandInScreen("HotbarLesson") {}
  Step step = NONE;
  int target_slot = 0;     // the slot SELECT_HOTBAR asks for
  std::string target_tab;  // the page OPEN_TAB points at
  Village* sim = nullptr;

  bool is_active() const { return step != NONE; }
  // The lesson holds the world still while it waits for the hotbar key.
  bool blocks_world() const { return step == SELECT_HOTBAR; }
  void cancel() {
    step = NONE;
    hide();
  }
  void cancel_step() { cancel(); }
  // Whether the lesson takes the event: placing, the cancel command skips and the pack, book,
  // help and page keys are swallowed; selecting, the cancel command skips, the asked slot key
  // selects it and ends the step, every other key and the wheel are swallowed; opening a page,
  // the cancel command ends it (taken) and the matching page key ends it (not taken).
  bool handle_input(const engine::InputEvent& event);
  void on_tab_opened(const std::string& page) {
    if (step == OPEN_TAB && !page.empty()) cancel();
  }
  // The pack must stay open while the lesson waits for a piece in the hotbar.
  bool blocks_pack_close() const { return step == PLACE_IN_HOTBAR; }
  // The pack closed while the lesson waited for a piece: the lesson ends.
  void on_pack_hidden() {
    if (step == PLACE_IN_HOTBAR) cancel();
  }
};

// The field shortcut (stand-in of the management pages'): fills fields and opens their sheet.
// It answers the pointer only in the "fill_field" and "demolish" modes, which the placement
// Part enters; until then it takes nothing and finds no field.
class FieldShortcut : public StandInScreen {
 public:
  FieldShortcut() : StandInScreen("FieldRemoval") {}
  std::string mode;
  int near_field = -1;  // the field within reach, -1 for none
  int opened_sheets = 0;
  bool pointer(const engine::InputEvent& event, int plot) {
    (void)event;
    (void)plot;
    return false;
  }
  int nearby() const { return near_field; }
  // Opens field management for the field within reach; false when there is none.
  bool open_management() {
    if (near_field < 0) return false;
    ++opened_sheets;
    return true;
  }
};

// The mountain expedition as the village book (stand-in of the expedition's): what the scene's
// input and touch questions read of it.
struct RangeExpedition {
  int depth = 0;  // 0 at the mine stop
  bool ended = false;
  bool dialogue_visible = false;
  bool disabled = false;
  double camera_scale = 1.0;
  int packs_opened = 0, equipment_refreshes = 0;
  void open_personal_pack() { ++packs_opened; }
  void refresh_pack_equipment() { ++equipment_refreshes; }
};

class StreetPet;
// The nearest pet within 0.78 of the point whose body is drawn within 40 pixels of the pointer
// (when a projection is given): {kind "pet", id, point, text}, or an empty object.
engine::Value pet_target(const std::vector<StreetPet*>& pets, MapPoint point,
                         const std::function<std::optional<engine::ui::vec2>(MapPoint)>& project,
                         std::optional<engine::ui::vec2> pointer);

// The water point ahead of the bank for the fishing cast (stand-in of the fishing rules'): with no
// water test at hand, the point 0.8 of the reach straight ahead.
MapPoint terrain_cast_point(MapPoint bank, MapPoint forward);

}  // namespace vellmar
