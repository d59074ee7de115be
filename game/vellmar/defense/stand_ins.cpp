// Stand-ins for the raid rules still to be written: each does the least that keeps the village
// sound until the raid issues replace it.
#include <nlohmann/json.hpp>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Defense {

// Stand-in for the battle settlement's wounding of a resident.
void wound(Village& village, ResidentRecord& resident) {
  Economy::settle_pay(village, resident);
  Construction::cancel_work(village, resident);
  resident["hp"] = 1;
  const bool clinic = !village.sites("clinic").empty();
  resident["recover_day"] = village.day + (clinic ? 1 : 2);
  resident["mood"] = engine::get_real(resident, "mood") - 12.0;
}

}  // namespace vellmar::Defense
