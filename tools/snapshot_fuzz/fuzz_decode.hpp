// fuzz_decode: what both village section fuzz targets share: the tables loaded once, and a
// parsed section decoded and, when it passes, installed into a fresh village.
#pragma once

#include "engine/core/value.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/weather.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/village.hpp"

namespace fuzz {

inline void load_tables() {
  vellmar::ConfigDB::load();
  vellmar::Calendar::init();
  vellmar::Weather::init();
  vellmar::Catalog::init();
  vellmar::Village::init();
}

// Decodes the section and installs what the decoder accepts, as a load does; true when the
// village is installed.
inline bool decode_and_restore(engine::Value section) {
  vellmar::Snapshot::DecodedSectionRecord r = vellmar::Snapshot::decode_section(std::move(section));
  if (r.error != engine::Error::OK) return false;
  vellmar::Village sim(0);
  return vellmar::Migration::restore_sim(sim, r, "vellmar");
}

}  // namespace fuzz
