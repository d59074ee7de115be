// Stand-ins for the raid rules still to be written: each does the least that keeps the village
// sound until the raid issues replace it.
#include <nlohmann/json.hpp>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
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

// Stand-in for the raid board's deployment: the roster is put in order, no board is set up yet.
void prepare(Village& village) { Militia::restore(village); }

namespace {
bool whole_in(const engine::Value& record, const char* key, std::int64_t top) {
  const engine::Value* v = engine::find(record, key);
  return v != nullptr && whole(*v) && engine::to_int(*v) <= top;
}
}  // namespace

// Stand-in for the raid board's save check: the phase, the turn and frame, the sides' sizes and
// cells and the missiles' count.
bool valid_board(const engine::Value& match, std::int64_t rows) {
  if (!match.is_object()) return false;
  if (match.empty()) return true;
  const engine::Value* phase = engine::find(match, "phase");
  if (phase == nullptr || !phase->is_string() || !whole_in(match, "turn", 90)) return false;
  if (match.contains("frame") && !whole_in(match, "frame", 1800)) return false;
  const engine::Value* allies = engine::find(match, "allies");
  const engine::Value* foes = engine::find(match, "foes");
  if (allies == nullptr || !allies->is_array() || allies->size() > ROSTER_LIMIT) return false;
  if (foes == nullptr || !foes->is_array() || foes->size() > 12) return false;
  for (const engine::Value* side : {allies, foes}) {
    for (const engine::Value& unit : *side) {
      if (!unit.is_object() || !whole_in(unit, "cell", 8 * rows - 1)) return false;
    }
  }
  const engine::Value* missiles = engine::find(match, "missiles");
  return missiles == nullptr || (missiles->is_array() && missiles->size() <= 64);
}

}  // namespace vellmar::Defense
