// Managed fields as the village's posts and departures see them.
#include "game/vellmar/activities/fields.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/village/village.hpp"

namespace vellmar::Fields {

bool post_taken(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (house == nullptr || engine::get_text(*house, "kind") != "farm") return false;
  const int anchor = managed_anchor(village, site);
  return anchor >= 0 && anchor != site;
}

void resident_leaving(Village& village, ResidentRecord& person) {
  const auto contract = static_cast<int>(engine::get_int(person, "contract", -1));
  if (const BuildingRecord* field = village.house(contract);
      field != nullptr && engine::get_text(*field, "kind") == "farm") {
    release_seeds(village, contract);
  }
}

}  // namespace vellmar::Fields
