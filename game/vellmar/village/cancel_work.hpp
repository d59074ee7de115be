// Taking a resident off its work: hand-off and freight claims end, carried goods are dropped.
#pragma once

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// Takes the resident off its work: its hand-off run and freight claim end, its work gesture and
// errand mark are cleared, carried goods are dropped at its cell bound for its depot (the dock
// without one; the manor when that is no building), and it carries nothing and has no job.
void cancel_work(Village& village, ResidentRecord& actor);

}  // namespace vellmar

namespace vellmar::Construction {
// Cancels the resident's work; carried goods are dropped where it stands.
void cancel_work(Village& village, ResidentRecord& resident);
}  // namespace vellmar::Construction
