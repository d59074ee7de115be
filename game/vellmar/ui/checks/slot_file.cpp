// Writing and reading the slot's village for the script checks, and their shared main.
#include "game/vellmar/ui/checks/slot_file.hpp"

#include <cstdio>

#include "engine/core/value.hpp"
#include "framework/runtime/value_box.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::checks {

// Encodes the village, then decodes and restores the result into a scratch village as a rehearsal
// of loading. The store is opened only after that succeeds, so a section that cannot be read back
// is never committed.
bool write_village_slot(const char* program, const std::string& folder, Village& village) {
  engine::Value section = Snapshot::make_section(Snapshot::build_data(village, {}));
  Snapshot::DecodedSectionRecord trial = Snapshot::decode_section(section);
  Village candidate(0);
  // The short circuit matters: a section that failed to decode is never handed to restore_sim.
  if (trial.error != engine::Error::OK || !Migration::restore_sim(candidate, trial, "vellmar")) {
    std::fprintf(stderr, "%s: the village does not decode\n", program);
    return false;
  }
  section["summary"] = Snapshot::summary(candidate);
  framework::DocumentStore store(folder + "/framework");
  framework::SaveSlots slots;
  slots.attach(&store);
  const engine::Error e = slots.commit("vellmar", engine::Value{{"village", section}});
  if (e != engine::Error::OK) {
    std::fprintf(stderr, "%s: cannot write the slot (%d)\n", program, int(e));
    return false;
  }
  return true;
}

// Mirrors write_village_slot, with the same folder suffix, slot name and section key; change them
// together. The caller's village is touched only by restore_sim, so a missing slot or a decoding
// error leaves it as it was.
bool read_village_slot(const char* program, const std::string& folder, Village& village) {
  framework::DocumentStore store(folder + "/framework");
  framework::SaveSlots slots;
  slots.attach(&store);
  const framework::SlotReadRecord read = slots.read_slot("vellmar");
  // The sections are dereferenced only after a successful read. The result points into them, so
  // the read record has to stay in scope until decoding is done.
  const engine::Value* section =
      read.error == engine::Error::OK ? engine::find(*read.sections, "village") : nullptr;
  if (!section) {
    std::fprintf(stderr, "%s: no village in the slot\n", program);
    return false;
  }
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(*section);
  if (decoded.error != engine::Error::OK || !Migration::restore_sim(village, decoded, "vellmar")) {
    std::fprintf(stderr, "%s: the saved village does not load\n", program);
    return false;
  }
  return true;
}

// A fault does not stop the check, so one run can report several; exit_code turns any number of
// them into 1.
void SlotFaults::expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s: %s\n", program_, what);
  ++faults_;
}

// The configuration scope lives until the chosen callback has returned. Only the callback that
// matches the command line runs, and it must not be empty, since calling an empty std::function
// throws.
int run_slot_check(const char* program, int argc, char** argv,
                   const std::function<int(const std::string&)>& write,
                   const std::function<int(const std::string&)>& check) {
  testing::VillageScope config;
  if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
  if (argc == 2) return write(argv[1]);
  std::fprintf(stderr, "usage: %s [check] USER_DATA_FOLDER\n", program);
  return 2;
}

// Only these player keys are overwritten; day, clock, copper and the rest stay as the caller set
// them.
void past_the_opening(Village& village) {
  village.player["intro_seen"] = true;
  village.player["training"] = "done";
  village.player["guide_step"] = 6;
  village.player["settlement_open"] = true;
  village.player["inside_manor"] = false;
}

}  // namespace vellmar::checks
