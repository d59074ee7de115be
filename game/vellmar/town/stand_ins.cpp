// Stand-ins of the town for parts other work will write.
#include "game/vellmar/town/town_attire.hpp"

// --- Stand-in for the profession gear's piece lists (until the profession gear is built) -------
// The town has made none of its headpieces and work gear yet, so no trade key is listed and the
// looks whose headpiece depends on the list go bare-headed and ungeared.
namespace vellmar::TownAttire {

// Stands in for the profession gear's headpiece keys.
bool gear_has_headpiece(std::string_view) { return false; }
// Stands in for the profession gear's work gear keys.
bool gear_has_work_gear(std::string_view) { return false; }

}  // namespace vellmar::TownAttire
