// The coastal watch pictures' village.
#include "game/vellmar/ui/coastal_watch/checks/raid_village.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::checks {

using engine::Value;

std::unique_ptr<VillageScene> make_raid_village() {
  auto made = std::make_unique<VillageScene>();
  Village& v = made->sim();
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.clock = 0.4;
  // Six residents, two of them archers and one in armour; the first four enlisted.
  for (int i = 1; i <= 6; ++i) {
    Value person{
        {"id", i},
        {"name", std::vector<std::string>{"石榴", "阿禾", "青竹", "老周", "小满", "春生"}[i - 1]},
        {"hp", 100},
        {"mood", 80},
        {"job", -1},
        {"appearance", {{"sex", i % 2 ? "M" : "F"}}}};
    if (i % 3 == 0) person["weapon"] = "bow";
    if (i == 2) person["body"] = "armor";
    v.people.push_back(person);
  }
  Value& d = Defense::state(v);
  d["roster"] = Value::array({1, 2, 3, 4});
  d["due"] = v.day + 4;  // the waiting view first; a stage brings the raid on
  d["due_clock"] = 0.0;
  return made;
}

}  // namespace vellmar::checks
