// The coastal watch pictures' village and its mounting.
#include "game/vellmar/ui/checks/raid_village.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::checks {

using engine::Value;

VillageScene& mount_raid_village(engine::SceneTree& tree) {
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
  made->set_process(false);
  made->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  return *tree.root()->add_child(std::move(host))->add_child(std::move(made));
}

}  // namespace vellmar::checks
