// Writes a village into the save slot "vellmar" of a user data folder for the hotbar lesson
// scripts: a new guided player past the opening, standing by the starter locker with an empty
// belt and a bag of seed. After a script has played, `check` reads the slot back and answers
// whether the lesson was completed with the hoe on the belt.
//
//   lesson_slot USER_DATA_FOLDER
//   lesson_slot check USER_DATA_FOLDER
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/checks/slot_file.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

int write_slot(const std::string& folder) {
  vellmar::Village v(6207);
  v.day = 1;
  v.clock = 0.35;
  v.player["intro_seen"] = true;
  v.player["training"] = "guided";
  v.player["hotbar_guided"] = false;
  v.player["welcome_hint_seen"] = true;
  v.player["guide_step"] = 1;
  v.player["inside_manor"] = false;
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  vellmar::Homestead::initialize(v.player);
  v.player["hotbar"]["pieces"] = Value::array();
  v.player["hotbar_slot"] = 0;
  Grid::store_piece(v.player["bag"], "seed_wheat", Value::object(), 6);
  bool starter = false;
  for (const auto& [key, house] : v.houses.items())
    starter = starter || engine::get_bool(house, "starter");
  if (!starter) vellmar::Homestead::supplies(v);
  const vellmar::MapPoint at = vellmar::Homestead::STARTER_POINT;
  v.player["x"] = at.x;
  v.player["y"] = at.y + 0.9;
  return vellmar::checks::write_village_slot("lesson_slot", folder, v) ? 0 : 1;
}

int check_slot(const std::string& folder) {
  vellmar::Village v(0);
  if (!vellmar::checks::read_village_slot("lesson_slot", folder, v)) return 1;
  vellmar::checks::SlotFaults faults("lesson_slot");
  faults.expect(engine::get_bool(v.player, "hotbar_guided"), "the lesson is not marked done");
  faults.expect(Grid::count(v.player["hotbar"], "hoe") == 1, "the hoe is not on the belt");
  return faults.exit_code();
}

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_slot_check("lesson_slot", argc, argv, write_slot, check_slot);
}
