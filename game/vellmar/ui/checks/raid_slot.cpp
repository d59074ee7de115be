// Writes a village into the save slot "vellmar" of a user data folder with a raid alarm due at
// once: six residents enlisted, two of them archers, the opening long over. The program then
// continues it from the title and answers the alarm.
//
//   raid_slot USER_DATA_FOLDER
#include <cstdio>
#include <string>

#include "engine/core/value.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

// Builds the village in memory, encodes it as a save section and has that section decoded and
// restored before the store is opened, so a village that cannot load never reaches the slot. The
// exit code is 0 for a written slot, 1 for a failed trial or commit and 2 for a missing folder
// argument.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: raid_slot USER_DATA_FOLDER\n");
    return 2;
  }
  using engine::Value;
  // Declared before both villages, so it is destroyed after them and covers the whole run.
  vellmar::testing::VillageScope config;
  vellmar::Village v(4211);
  v.day = 9;
  v.clock = 0.4;
  v.copper = 900;
  v.player["intro_seen"] = true;
  v.player["training"] = "done";
  v.player["guide_step"] = 6;
  v.player["settlement_open"] = true;
  const auto& locals = vellmar::Catalog::LOCALS;
  Value roster = Value::array();
  for (int i = 0; i < 6; ++i) {
    // The index wraps when there are fewer names than residents: with four names, i = 4 takes the
    // first again.
    const std::string name = locals.empty() ? "villager" : locals[std::size_t(i) % locals.size()];
    vellmar::ResidentRecord person = v.actor(v.take_serial(), name, v.manor_site);
    if (i % 3 == 2) person["weapon"] = "bow";
    roster.push_back(person["id"]);
    v.people.push_back(person);
  }
  vellmar::Work::homes(v);
  Value& defense = vellmar::Defense::state(v);
  defense["roster"] = roster;
  // Day 9 at clock 0.0 already lies behind the village's own day 9 and clock 0.4, so there is
  // nothing to wait for.
  defense["due"] = v.day;
  defense["due_clock"] = 0.0;
  Value section = vellmar::Snapshot::make_section(vellmar::Snapshot::build_data(v, {}));
  vellmar::Snapshot::DecodedSectionRecord trial = vellmar::Snapshot::decode_section(section);
  if (trial.error != engine::Error::OK) {
    std::fprintf(stderr, "raid_slot: the village does not decode\n");
    return 1;
  }
  vellmar::Village candidate(0);
  if (!vellmar::Migration::restore_sim(candidate, trial, "vellmar")) return 1;
  // Taken from the restored copy, so it describes what a load yields.
  section["summary"] = vellmar::Snapshot::summary(candidate);
  framework::DocumentStore store(std::string(argv[1]) + "/framework");
  framework::SaveSlots slots;
  slots.attach(&store);
  const engine::Error e = slots.commit("vellmar", Value{{"village", section}});
  if (e != engine::Error::OK) {
    std::fprintf(stderr, "raid_slot: cannot write the slot (%d)\n", int(e));
    return 1;
  }
  return 0;
}
