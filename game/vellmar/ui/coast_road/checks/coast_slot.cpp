// Writes a village into the save slot "vellmar" of a user data folder for the coast road scripts:
// the opening long over, the player on a visit to the coast before the fort gate, an axe and
// a fishing rod on the belt. After a script has played, `check` reads the slot back and answers
// whether the player was left standing on the pier (the script walked there and its save kept
// the place) and the village went on meanwhile.
//
//   coast_slot USER_DATA_FOLDER
//   coast_slot check USER_DATA_FOLDER
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/checks/slot_file.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

// Where the visit stands when the slot loads: before the fort gate, the gate prompt showing.
constexpr double START_X = 3.5, START_Z = -3.2, START_CLOCK = 0.4;
constexpr int START_DAY = 4;
// The pier, from its foot to its walkable end.
constexpr double PIER_FROM_Z = 8.4, PIER_TO_Z = 11.75, PIER_HALF = 0.43, PIER_X = 3.5;

int write(const std::string& folder) {
  vellmar::Village v(7406);
  v.day = START_DAY;
  v.clock = START_CLOCK;
  v.copper = 40;
  vellmar::checks::past_the_opening(v);
  v.player["welcome_hint_seen"] = true;
  vellmar::Homestead::initialize(v.player);
  const Value none = Value::object();
  Value& belt = v.player["hotbar"];
  belt["pieces"] = Value::array();
  Grid::put_at(belt, "wood_axe", none, 1, {0, 0}, 1);
  Grid::put_at(belt, "fishing_rod", none, 1, {1, 0}, 2);
  v.player["hotbar_slot"] = 0;
  v.player["stamina"] = 100.0;
  v.player["coast_position"] = Value::array({START_X, START_Z});
  return vellmar::checks::write_village_slot("coast_slot", folder, v) ? 0 : 1;
}

int check(const std::string& folder) {
  vellmar::Village v(0);
  if (!vellmar::checks::read_village_slot("coast_slot", folder, v)) return 1;
  const Value* at = engine::find(v.player, "coast_position");
  if (!at || !at->is_array() || at->size() != 2) {
    std::fprintf(stderr, "coast_slot: the slot holds no place on the coast\n");
    return 1;
  }
  if (!(v.clock > START_CLOCK) && v.day == START_DAY) {
    std::fprintf(stderr, "coast_slot: the village stood still during the visit\n");
    return 1;
  }
  const double x = engine::to_real((*at)[0]), z = engine::to_real((*at)[1]);
  const bool pier = z > PIER_FROM_Z && z <= PIER_TO_Z && std::fabs(x - PIER_X) <= PIER_HALF;
  if (!pier) {
    std::fprintf(stderr, "coast_slot: the player was saved at %.2f, %.2f, not on the pier\n", x, z);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vellmar::testing::VillageScope config;
  if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
  if (argc == 2) return write(argv[1]);
  std::fprintf(stderr, "usage: coast_slot [check] USER_DATA_FOLDER\n");
  return 2;
}
