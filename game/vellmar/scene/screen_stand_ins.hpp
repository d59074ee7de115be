// Stand-ins for the screens and helpers of other subsystems that the village's input reaches:
// the field shortcut (management pages) and the street pets' pick (town).
// Each behaves as far as the scene relies on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/scene/scene_stand_ins.hpp"

namespace vellmar {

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
  // Fields filled since the fill tool was taken up; a change of tool closes it and starts over.
  int fill_count = 0;
  void close() {
    fill_count = 0;
    hide();
  }
  // Fills the farm field at the site (the plot is the one the player chose): the count rises, the
  // plot flashes and the alert counts the fields; a refusal is the alert and the tip.
  void finish(VillageScene& scene, int plot, int site);
  // Opens field management for the field within reach; false when there is none.
  bool open_management() {
    if (near_field < 0) return false;
    ++opened_sheets;
    return true;
  }
};

class StreetPet;
// The street pets' pick (stand-in of the town's): the nearest pet within 0.78 of the point whose
// body is drawn within 40 pixels of the pointer (when a projection is given): {kind "pet", id,
// point, text}, or an empty object.
engine::Value pet_target(const std::vector<StreetPet*>& pets, MapPoint point,
                         const std::function<std::optional<engine::ui::vec2>(MapPoint)>& project,
                         std::optional<engine::ui::vec2> pointer);

}  // namespace vellmar
