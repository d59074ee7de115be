// Test helpers for the save section: a saved village, re-sealed edits and a decode-and-install.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/village.hpp"
#include "game/vellmar/village_migration.hpp"
#include "game/vellmar/village_snapshot.hpp"

namespace vellmar::testing {

// The section of a village as the writer makes it.
inline nlohmann::json section_of(const Village& v, Snapshot::SceneFacts facts = {}) {
  return Snapshot::make_section(Snapshot::build_data(v, facts));
}

// The section after `edit` changed its data, with a fresh checksum.
inline nlohmann::json resealed(nlohmann::json section,
                               const std::function<void(nlohmann::json&)>& edit) {
  edit(section["data"]);
  section["checksum"] = Snapshot::checksum(section["data"]);
  return section;
}

inline engine::Error decode_code(const nlohmann::json& section) {
  return Snapshot::decode_section(section).error;
}

// The text form as a file holds it: every number read back as the parser gives it.
inline nlohmann::json through_text(const nlohmann::json& value) {
  return nlohmann::json::parse(value.dump());
}

// The large village of the clock benchmarks puts its chests on whole cells; a save keeps chests
// on quarter lots only, so they move onto the first quarter of their cell.
inline void chests_on_quarters(Village& v) {
  nlohmann::json moved = nlohmann::json::object();
  for (auto& [key, house] : v.houses.items()) {
    const int site = std::stoi(key);
    const bool whole_cell_chest = house.value("kind", "") == "locker" && site < Land::CELL_COUNT;
    moved[whole_cell_chest ? std::to_string(site + Land::CELL_COUNT) : key] = house;
  }
  v.houses = std::move(moved);
  v.land.register_lots(v.houses);
}

}  // namespace vellmar::testing
