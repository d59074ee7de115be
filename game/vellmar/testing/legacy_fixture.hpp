// Test helpers for older save sections: a fresh village's section written as an older version.
#pragma once

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/testing/snapshot_fixture.hpp"

namespace vellmar::testing {

// Empties every board: a fresh village holds goods that had no shape before version 15.
inline void empty_boards(nlohmann::json& v) {
  if (v.is_object() && v.contains("pieces") && v["pieces"].is_array()) {
    v["pieces"] = nlohmann::json::array();
  }
  if (v.is_structured()) {
    for (auto& e : v) empty_boards(e);
  }
}

// A board of another size keeping the pieces whose cell still lies inside it.
inline void resize_board(nlohmann::json& board, Extent size) {
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& p : board["pieces"]) {
    if (p["x"].get<int>() < size.w && p["y"].get<int>() < size.h) kept.push_back(p);
  }
  board["w"] = size.w;
  board["h"] = size.h;
  board["pieces"] = kept;
}

// Gives the village the market, inn, home and armory on the sites that older saves assumed:
// before version 15 the dock and the primary sites always named a building.
inline void old_layout(Village& v) {
  v.add_house(Snapshot::LEGACY_DOCK, "market");
  v.add_house(Snapshot::LEGACY_SITES.inn, "inn");
  v.add_house(Snapshot::LEGACY_SITES.home, "home");
  v.add_house(Snapshot::LEGACY_SITES.armory, "armory");
}

// The village's section with `edit` applied to its data and stamped with `version`; the
// checksum is kept only from the version that introduced it.
inline nlohmann::json aged(const Village& v, std::int64_t version,
                           const std::function<void(nlohmann::json&)>& edit = {}) {
  nlohmann::json section = section_of(v);
  nlohmann::json& data = section["data"];
  if (version < 9) data.erase("player");
  if (version < 15) empty_boards(data);
  if (version < 21) {  // no chests stood in the village yet
    nlohmann::json houses = nlohmann::json::object();
    for (auto& [key, h] : data["houses"].items()) {
      if (h["kind"] != "locker") houses[key] = h;
    }
    data["houses"] = houses;
  }
  if (version < 27) {  // grids still had the sizes of their time
    for (auto& [key, h] : data["houses"].items()) {
      if (!h.contains("grid")) continue;
      const std::int64_t level = std::clamp<std::int64_t>(h.value("level", 1), 1, 3);
      const std::string kind = h["kind"];
      Extent size = Village::storage_size(kind, level);
      if (kind == "locker") {
        size = Village::OLD_LOCKER_SIZES[static_cast<std::size_t>(level - 1)];
      } else if (version < 25) {
        size = Village::storage_size(kind, level, true);
      }
      resize_board(h["grid"], size);
    }
    if (version >= 25) resize_board(data["home_chest"], Village::OLD_LOCKER_SIZES[0]);
  }
  if (edit) edit(data);
  section["version"] = version;
  if (version >= Snapshot::CHECKSUM_VERSION) {
    section["checksum"] = Snapshot::checksum(data);
  } else {
    section.erase("checksum");
  }
  return through_text(section);
}

// Decodes and installs into `into`; the decoder's error when it refuses.
inline engine::Error install(Village& into, const nlohmann::json& section,
                             std::string_view slot = "slot_1") {
  Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section);
  if (r.error != engine::Error::OK) return r.error;
  return Migration::restore_sim(into, r, slot) ? engine::Error::OK
                                               : engine::Error::ERR_INVALID_DATA;
}

// Saving the installed village again gives a current section that decodes and installs.
inline bool saves_as_current(const Village& v) {
  const nlohmann::json section = through_text(section_of(v));
  if (section["version"] != Snapshot::CURRENT_VERSION) return false;
  Village again(0);
  return install(again, section) == engine::Error::OK;
}

}  // namespace vellmar::testing
