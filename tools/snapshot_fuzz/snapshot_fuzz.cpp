// snapshot_fuzz: libFuzzer target feeding arbitrary text to the village section decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/data/weather.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vellmar::ConfigDB::load();
  vellmar::Calendar::init();
  vellmar::Weather::init();
  vellmar::Catalog::init();
  vellmar::Village::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Value section;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (engine::parse_json(text, section) != engine::Error::OK) return 0;
  vellmar::Snapshot::DecodedSectionRecord r = vellmar::Snapshot::decode_section(section);
  if (r.error == engine::Error::OK) {
    vellmar::Village sim(0);
    vellmar::Migration::restore_sim(sim, r, "vellmar");
  }
  return 0;
}
