// The save slot "vellmar" of a user data folder, as the script checks write it before a run and
// read it back after.
#pragma once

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

}  // namespace vellmar::checks
