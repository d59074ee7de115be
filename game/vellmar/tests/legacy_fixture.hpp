// Test helpers for older save sections: a fresh village's section written as an older version.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/tests/snapshot_fixture.hpp"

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
