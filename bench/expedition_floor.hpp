// The expedition screen open on the first floor over a mounted village scene, stepped by hand:
// what the expedition benchmarks start from.
#pragma once

#include <memory>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/village.hpp"

namespace bench {

struct ExpeditionFloor {
  MountedScene mounted{[](vellmar::VillageScene& s) {
    s.sim().player["intro_seen"] = true;
    s.sim().player["training"] = "free";
    s.sim().player["range_survey"] = {{"day", s.sim().day}, {"deepest", 1}};
  }};
  vellmar::RangeExpedition* screen = nullptr;

  ExpeditionFloor() {
    vellmar::VillageScene& s = *mounted.scene;
    screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
    screen->open(s, "", 1);
    s.village_book = screen;
    mounted.gui.layout();
    // Stepped by hand, not by the tree.
    screen->set_physics_process(false);
  }
};

}  // namespace bench
