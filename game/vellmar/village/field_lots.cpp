// Blocks, groups and anchors of the field lots, read from the building records.
#include "game/vellmar/village/field_lots.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Fields {

bool is_produce(std::string_view item) {
  if (item == "grain" || item == "wild_fruit") return true;
  const std::vector<std::string>& products = Crops::PRODUCTS();
  return std::find(products.begin(), products.end(), item) != products.end();
}

bool on_lots(int site) { return site >= 0 && site < (BANDS + 1) * Land::CELL_COUNT; }

// Any site of a block gives the same answer, because the remainder by CELL_COUNT takes a quarter
// lot back to its whole cell. Site 2 * CELL_COUNT + 7 reduces to cell 7, whose lots run from 7 +
// CELL_COUNT to 7 + 4 * CELL_COUNT. The whole cell itself is not in the list.
std::vector<int> lots(int site) {
  if (!on_lots(site)) return {};
  const int cell = site % Land::CELL_COUNT;
  std::vector<int> out;
  out.reserve(BANDS);
  for (int b = 1; b <= BANDS; ++b) out.push_back(cell + b * Land::CELL_COUNT);
  return out;
}

// A site outside the blocks also gives 0, so 0 alone does not prove that the site is a whole cell.
int band(int lot) { return on_lots(lot) ? lot / Land::CELL_COUNT : 0; }

std::vector<int> plots(const Village& village, int site) {
  std::vector<int> group;
  for (const int lot : lots(site)) {
    const BuildingRecord* record = village.house(lot);
    if (record != nullptr && engine::get_text(*record, "kind") == "farm") group.push_back(lot);
  }
  return group;
}

int anchor(const Village& village, int site) {
  for (const int lot : lots(site)) {
    const BuildingRecord* record = village.house(lot);
    // The presence of the key decides, not its value or the kind of building.
    if (record != nullptr && record->is_object() && record->contains("farm_plan")) return lot;
  }
  return -1;
}

}  // namespace vellmar::Fields
