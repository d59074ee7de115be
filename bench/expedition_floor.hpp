// The expedition screen open on the first floor over a mounted village scene, stepped by hand:
// what the expedition benchmarks start from; and the busy floor, that floor with 22 raiders
// fighting, 24 projectiles in flight and 30 finds lying about.
#pragma once

#include <cmath>
#include <memory>
#include <string>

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

struct BusyFloor : ExpeditionFloor {
  // The raiders start on a ring of `radius` round the floor's middle, or round the hero, all in
  // view, when `round_hero`.
  explicit BusyFloor(bool round_hero = false, double radius = 6.0) {
    const vellmar::MapPoint centre = round_hero ? screen->pos : vellmar::MapPoint{0.0, 0.0};
    for (int i = 0; i < 22; ++i) {
      vellmar::RangeExpedition::FloorEnemyRecord e;
      e.id = 100 + i;
      e.kind = 4 + i % 4;
      e.node = screen->raider_model(e.kind);
      e.p = screen->free_site({centre.x + std::sin(i * 0.7) * radius,
                               centre.y + std::cos(i * 0.7) * radius});
      e.max_hp = 12;
      e.hp = e.hp_trail = 9;
      e.hp_bar = screen->make_enemy_hp_bar();
      screen->tracks.push_back(e);
    }
    for (int i = 0; i < 30; ++i)
      screen->drop_icon(screen->free_site({std::cos(i * 1.3) * 4.0, std::sin(i * 1.3) * 4.0}),
                        "bench_" + std::to_string(i), "reed_arrow", false, false, false);
    top_up();
  }
  // The projectiles kept at 24.
  void top_up() {
    int i = 0;
    while (screen->arrows.size() < 24) {
      const double a = 0.26 * ++i;
      screen->launch(screen->pos, {std::cos(a), std::sin(a)}, 6.0, 2, i % 2 == 0, i % 3 == 0);
    }
  }
  // Always midday, fresh and standing: the night's forced rest or a faint would end the trip,
  // and the raiders really fight.
  void keep_fighting() {
    vellmar::Village& v = mounted.scene->sim();
    v.player["stamina"] = 100.0;
    v.player["hp"] = 100.0;
    v.player["passed_out"] = false;
    v.clock = 0.5;
  }
};

}  // namespace bench
