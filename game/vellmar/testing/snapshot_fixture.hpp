// Test helpers for the save section: a saved village, re-sealed edits and a decode-and-install.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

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

}  // namespace vellmar::testing
