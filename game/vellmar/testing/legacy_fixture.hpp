// Test helpers for older save sections: a fresh village's section written as an older version,
// and small sections written by hand in the shape an older version wrote them.
#pragma once

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/land/land.hpp"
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

// A board as older versions wrote it: pieces laid by hand, no "personal" flag.
inline nlohmann::json old_board(int w, int h, nlohmann::json pieces = nlohmann::json::array()) {
  return {{"w", w}, {"h", h}, {"pieces", std::move(pieces)}};
}

// A building record of `version`: item counts below 5, else a grid of the storage size of its
// time for a kind that keeps stock (the legacy sizes below 25).
inline nlohmann::json old_building(std::int64_t version, const std::string& kind,
                                   std::int64_t level = 1) {
  nlohmann::json h = {{"kind", kind}, {"level", level}};
  if (kind == "farm") {  // a field lying fallow
    h["crop"] = "";
    h["growth"] = 0.0;
    h["moisture"] = 0.0;
  }
  if (version < 5) {
    h["stock"] = nlohmann::json::object();
  } else if (Village::uses_local_stock(kind)) {
    const Extent size = Village::storage_size(kind, level, version < 25);
    h["grid"] = old_board(size.w, size.h);
  }
  return h;
}

// The player record of `version` (9 to 45) with only the keys of its time: the cloth bag of
// the old size below 23, the homestead keys from 22, "exhausted" from 24.
inline nlohmann::json old_player(std::int64_t version) {
  nlohmann::json p = {{"x", 6.0},
                      {"y", 9.0},
                      {"facing", 0.0},
                      {"hp", 100.0},
                      {"grace", 0.0},
                      {"appearance", nlohmann::json::object()},
                      {"nodes", nlohmann::json::object()},
                      {"settlement_open", true},
                      {"harvested", 0},
                      {"training", "done"},
                      {"name", "阿禾"},
                      {"town_bonds", nlohmann::json::object()}};
  p["bag"] = version < 23 ? old_board(7, 5) : old_board(12, 2);
  if (version >= 11) p["head"] = "";
  p["body"] = "";
  p["accessory_1"] = "";
  if (version < 23) {
    p["tool"] = "";
    p["weapon"] = "";
  }
  if (version == 23) p["accessory_2"] = "";
  if (version >= 13) p["pack_kind"] = "pack_cloth";
  if (version >= 22) {
    p["hotbar"] = old_board(version < 23 ? 7 : 12, 1);
    p["hotbar_slot"] = 0;
    p["stamina"] = 80.0;
    p["guide_step"] = 5;
    for (const char* key : {"intro_seen", "starter_looted", "tutorial_slept"}) p[key] = true;
    for (const char* key : {"passed_out", "inside_manor", "practiced_rice"}) p[key] = false;
  }
  if (version >= 24) p["exhausted"] = false;
  return p;
}

// A whole section of `version` (3 to 45) written by hand: the land of a fresh map, the saved
// fields at their starting values, the dock, inn, home and armory on the sites older versions
// assumed, and from version 9 the player record of its time. `edit` shapes the data before the
// section is sealed (no checksum below 44).
inline nlohmann::json old_section(std::int64_t version,
                                  const std::function<void(nlohmann::json&)>& edit = {}) {
  using nlohmann::json;
  json d = json::object();
  json ground = json::array();
  for (int i = 0; i < Land::CELL_COUNT; ++i) ground.push_back(Land::base_ground(Land::cell(i)));
  d["ground"] = std::move(ground);
  for (const char* key : {"bridges", "walls", "blocked", "people", "enemies", "orders", "reports",
                          "shots", "arches", "bridge_spans", "ground_piles"}) {
    d[key] = json::array();
  }
  d["houses"] = {{std::to_string(Snapshot::LEGACY_DOCK), old_building(version, "market")},
                 {std::to_string(Snapshot::LEGACY_SITES.inn), old_building(version, "inn")},
                 {std::to_string(Snapshot::LEGACY_SITES.home), old_building(version, "home")},
                 {std::to_string(Snapshot::LEGACY_SITES.armory), old_building(version, "armory")}};
  d["official"] = json::object();
  d["bridge_axis"] = json::object();
  for (const char* key :
       {"copper", "campaign_start", "wave", "workers", "muster", "serial", "work_round"}) {
    d[key] = 0;
  }
  d["day"] = 3;
  d["clock"] = 0.5;
  d["battle"] = 0.0;
  d["victory"] = "";
  d["report_line"] = "";
  d["food_grown"] = false;
  d["visitor"] = false;
  if (version >= 9) d["player"] = old_player(version);
  if (version >= 20) d["weather_seed"] = 4242;
  if (version >= 25) {
    const Extent chest = version < 27 ? Village::OLD_LOCKER_SIZES[0] : Village::LOCKER_SIZES[0];
    d["home_chest"] = old_board(chest.w, chest.h);
  }
  if (version >= 26) {
    d["player"]["proficiency"] = json::object();
    d["consignment"] = {{"box", old_board(6, 3)}, {"date", 0}, {"balance", 0}};
  }
  if (edit) edit(d);
  json section = {{"version", version}, {"data", d}};
  if (version >= Snapshot::CHECKSUM_VERSION) section["checksum"] = Snapshot::checksum(d);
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
