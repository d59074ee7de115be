// The save slot "vellmar" of a user data folder, as the script checks write it before a run and
// read it back after, the faults a check finds in it and the checks' shared main.
#pragma once

#include <functional>
#include <string>

namespace vellmar {
class Village;
}

namespace vellmar::checks {

// Writes the village as the slot's village section with its summary, after checking that the
// section decodes and loads; false with the reason on stderr, named by `program`.
bool write_village_slot(const char* program, const std::string& folder, Village& village);
// Loads the slot's village into `village`; false with the reason on stderr.
bool read_village_slot(const char* program, const std::string& folder, Village& village);
// The player long past the opening: the landing seen, the lessons done, the guide's steps over and
// the settlement open, outdoors.
void past_the_opening(Village& village);

// The faults a check of a played slot finds, each told on stderr named by the program.
class SlotFaults {
 public:
  explicit SlotFaults(const char* program) : program_(program) {}
  // Counts a fault unless `ok`.
  void expect(bool ok, const char* what);
  // The check's exit code: 0 when nothing was wrong.
  int exit_code() const { return faults_ == 0 ? 0 : 1; }

 private:
  const char* program_;
  int faults_ = 0;
};

// A slot check's main, under the shipped configuration: `program FOLDER` runs `write` and
// `program check FOLDER` runs `check` on the folder; either answers the exit code, and a wrong
// command line answers 2 with the usage on stderr.
int run_slot_check(const char* program, int argc, char** argv,
                   const std::function<int(const std::string&)>& write,
                   const std::function<int(const std::string&)>& check);

}  // namespace vellmar::checks
