// Writes a village into the save slot "vellmar" of a user data folder for the pack scripts: the
// opening long over, a tired player outside with three bowls of rice on the belt and a cap and
// five rocks in a cloth pack. After a script has played, `check` reads the slot back and answers
// whether the rocks moved onto the belt, the cap is worn and one bowl was eaten.
//
//   pack_slot USER_DATA_FOLDER
//   pack_slot check USER_DATA_FOLDER
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/checks/slot_file.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

constexpr const char* FOOD = "steamed_rice";
constexpr const char* HAT = "cap";
constexpr const char* MOVED = "rock";
constexpr int BOWLS = 3;

int write_slot(const std::string& folder) {
  vellmar::Village v(6207);
  v.day = 4;
  v.clock = 0.4;
  v.copper = 120;
  vellmar::checks::past_the_opening(v);
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  const Value none = Value::object();
  Grid::store_piece(v.player["bag"], HAT, none, 1);
  Grid::store_piece(v.player["bag"], MOVED, none, 5);
  Value& belt = v.player["hotbar"];
  belt["pieces"] = Value::array();
  Grid::put_at(belt, "wood_axe", none, 1, {0, 0}, 1);
  Grid::put_at(belt, FOOD, none, BOWLS, {1, 0}, 2);
  v.player["hotbar_slot"] = 0;
  v.player["head"] = "";
  v.player["stamina"] = 40.0;
  return vellmar::checks::write_village_slot("pack_slot", folder, v) ? 0 : 1;
}

int check_slot(const std::string& folder) {
  vellmar::Village v(0);
  if (!vellmar::checks::read_village_slot("pack_slot", folder, v)) return 1;
  const Value& belt = v.player["hotbar"];
  const Value& bag = v.player["bag"];
  vellmar::checks::SlotFaults faults("pack_slot");
  faults.expect(Grid::count(belt, MOVED) == 5 && Grid::count(bag, MOVED) == 0,
                "the rocks are not on the belt");
  faults.expect(engine::get_text(v.player, "head") == HAT && Grid::count(bag, HAT) == 0,
                "the cap is not worn");
  faults.expect(Grid::count(belt, FOOD) == BOWLS - 1, "not one bowl of rice was eaten");
  return faults.exit_code();
}

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_slot_check("pack_slot", argc, argv, write_slot, check_slot);
}
