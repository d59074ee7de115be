// Writes a village into the save slot "vellmar" of a user data folder for the pack scripts: the
// opening long over, a tired player outside with three bowls of rice on the belt and a cap and
// five rocks in a cloth pack. After a script has played, `check` reads the slot back and answers
// whether the rocks moved onto the belt, the cap is worn and one bowl was eaten.
//
//   pack_slot USER_DATA_FOLDER
//   pack_slot check USER_DATA_FOLDER
#include <cstdio>
#include <string>

#include "engine/core/value.hpp"
#include "framework/runtime/value_box.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

// Both modes use these ids, so the village that write stores and the outcome check looks for stay
// in step. The count of five rocks is a literal in each function: change it in both.
constexpr const char* FOOD = "steamed_rice";
constexpr const char* HAT = "cap";
constexpr const char* MOVED = "rock";
constexpr int BOWLS = 3;

// Builds the village in memory, encodes it, then decodes and restores it as a trial; the slot is
// committed only once that trial succeeds. Returns 0 when the slot is written, 1 on a failure.
int write(const std::string& folder) {
  vellmar::Village v(6207);
  v.day = 4;
  v.clock = 0.4;
  v.copper = 120;
  v.player["intro_seen"] = true;
  v.player["training"] = "done";
  v.player["guide_step"] = 6;
  v.player["settlement_open"] = true;
  v.player["inside_manor"] = false;
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  const Value none = Value::object();
  Grid::store_piece(v.player["bag"], HAT, none, 1);
  Grid::store_piece(v.player["bag"], MOVED, none, 5);
  Value& belt = v.player["hotbar"];
  // Emptied first so the belt holds just the axe and the rice put there below: check compares
  // exact counts, and a leftover bowl or rock would upset them.
  belt["pieces"] = Value::array();
  Grid::put_at(belt, "wood_axe", none, 1, {0, 0}, 1);
  Grid::put_at(belt, FOOD, none, BOWLS, {1, 0}, 2);
  v.player["hotbar_slot"] = 0;
  // The head starts bare and the cap lies in the pack, so a cap found on the head later was put on
  // after this save.
  v.player["head"] = "";
  v.player["stamina"] = 40.0;
  Value section = vellmar::Snapshot::make_section(vellmar::Snapshot::build_data(v, {}));
  vellmar::Snapshot::DecodedSectionRecord trial = vellmar::Snapshot::decode_section(section);
  if (trial.error != engine::Error::OK) {
    std::fprintf(stderr, "pack_slot: the village does not decode\n");
    return 1;
  }
  vellmar::Village candidate(0);
  if (!vellmar::Migration::restore_sim(candidate, trial, "vellmar")) return 1;
  // The summary is taken from the restored candidate, so it describes the village that a load of
  // this section gives.
  section["summary"] = vellmar::Snapshot::summary(candidate);
  framework::DocumentStore store(folder + "/framework");
  framework::SaveSlots slots;
  slots.attach(&store);
  const engine::Error e = slots.commit("vellmar", Value{{"village", section}});
  if (e != engine::Error::OK) {
    std::fprintf(stderr, "pack_slot: cannot write the slot (%d)\n", int(e));
    return 1;
  }
  return 0;
}

// Restores the slot through the same decode and restore steps as write's trial, then tests the
// player's belt, bag and head. Returns 0 only if all expectations hold.
int check(const std::string& folder) {
  framework::DocumentStore store(folder + "/framework");
  framework::SaveSlots slots;
  slots.attach(&store);
  const framework::SlotReadRecord read = slots.read_slot("vellmar");
  // The sections are dereferenced only after a read without error; a failed read and a slot
  // lacking the village both end in the null case below.
  const Value* section =
      read.error == engine::Error::OK ? engine::find(*read.sections, "village") : nullptr;
  if (!section) {
    std::fprintf(stderr, "pack_slot: no village in the slot\n");
    return 1;
  }
  vellmar::Snapshot::DecodedSectionRecord decoded = vellmar::Snapshot::decode_section(*section);
  vellmar::Village v(0);
  if (decoded.error != engine::Error::OK ||
      !vellmar::Migration::restore_sim(v, decoded, "vellmar")) {
    std::fprintf(stderr, "pack_slot: the saved village does not load\n");
    return 1;
  }
  const Value& belt = v.player["hotbar"];
  const Value& bag = v.player["bag"];
  int faults = 0;
  // Reports and counts a failed expectation without stopping, so one run names every one that
  // failed.
  auto expect = [&faults](bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "pack_slot: %s\n", what), ++faults;
  };
  // Both places are counted: two rocks on the belt and three still in the bag fail, as does a full
  // belt with a rock left behind.
  expect(Grid::count(belt, MOVED) == 5 && Grid::count(bag, MOVED) == 0,
         "the rocks are not on the belt");
  expect(engine::get_text(v.player, "head") == HAT && Grid::count(bag, HAT) == 0,
         "the cap is not worn");
  // Exactly one bowl: of 3, 2 must remain, so eating none or two fails.
  expect(Grid::count(belt, FOOD) == BOWLS - 1, "not one bowl of rice was eaten");
  return faults == 0 ? 0 : 1;
}

}  // namespace

// Exit code 2 means wrong arguments, apart from the 1 of a failed write or check.
int main(int argc, char** argv) {
  vellmar::testing::VillageScope config;
  if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
  if (argc == 2) return write(argv[1]);
  std::fprintf(stderr, "usage: pack_slot [check] USER_DATA_FOLDER\n");
  return 2;
}
