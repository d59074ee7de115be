// Field crop rules: clearing a field and its ripeness.
#include "game/vellmar/crops.hpp"

#include <nlohmann/json.hpp>

namespace vellmar::Crops {

void clear(BuildingRecord& field, bool keep_water) {
  field["crop"] = "";
  field["growth"] = 0.0;
  field.erase("regrowing");
  field.erase("tutorial_wheat");
  field.erase("wild_seed");
  if (!keep_water || !field.contains("moisture")) field["moisture"] = 0.0;
}

bool ripe(const BuildingRecord& field) {
  return !engine::get_text(field, "crop").empty() && engine::get_real(field, "growth") >= 1.0;
}

}  // namespace vellmar::Crops
