// Pictures of the expedition screen in the real renderer: the departure floors 1 and 10 (a rest
// camp) with the display over them, a boss bar, the note pill, damage numbers and the hurt
// vignette, the reward chest's boon offer, the list of boons held and the expanded minimap
// after a walk, one PNG each into the folder given.
//
//   range_expedition_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A new screen as the village book, opened at the station.
void depart(vellmar::VillageScene& s, int station) {
  if (s.expedition) s.close_village_book();
  s.sim().player["range_survey"] = {{"day", s.sim().day}, {"deepest", station}};
  auto* screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  screen->open(s, "井下", station);
}

// Every enemy of the floor beaten, the last one bringing the chest.
void win_floor(vellmar::RangeExpedition& x) {
  while (!x.tracks.empty()) {
    vellmar::RangeExpedition::FloorEnemyRecord last = x.tracks.back();
    x._defeat(last);
  }
}

// The hero walks from the entry toward the gate, the minimap clearing on the way.
void walk_up(vellmar::RangeExpedition& x) {
  for (int i = 1; i <= 12; ++i) {
    const double t = i / 12.0;
    x.pos = {x.retreat.x + (x.gate.x - x.retreat.x) * t, x.retreat.y + (x.gate.y - x.retreat.y) * t};
    x.minimap->reveal_around(x.pos);
  }
  x.minimap->sync_state(0.0, x.pos, x.face, x.gate_unlocked, x.boulders, x.rocks, x.containers,
                        x.finds, x.tracks);
  x.follow_camera(0.0);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_expedition_shots") {
    mount_outdoor_village();
    // The touch run's prompts and buttons are the touch layout's.
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"floor_1", [](vellmar::VillageScene& s) { depart(s, 1); }});
    shots_.push_back({"floor_10_camp", [](vellmar::VillageScene& s) { depart(s, 10); }});
    shots_.push_back({"boon_offer", [](vellmar::VillageScene& s) {
                        depart(s, 1);
                        vellmar::RangeExpedition& x = *s.expedition;
                        win_floor(x);
                        x.pos = {x.chest.point.x, x.chest.point.y + 1.2};
                        x.trail_action->open_chest();
                      }});
    shots_.push_back({"boon_list", [](vellmar::VillageScene& s) {
                        depart(s, 1);
                        vellmar::RangeExpedition& x = *s.expedition;
                        engine::Value boons = engine::Value::object();
                        const char* held[] = {"stride", "stride", "stride", "dodge", "guard",
                                              "edge", "edge", "charged", "boss"};
                        int floor = 101;
                        for (const char* key : held) boons[std::to_string(floor++)] = key;
                        vellmar::Mining::survey(s.sim())["boons"] = boons;
                        x.trail_action->refresh();
                        x.trail_action->open_choices();
                      }});
    shots_.push_back({"minimap_expanded", [](vellmar::VillageScene& s) {
                        depart(s, 1);
                        vellmar::RangeExpedition& x = *s.expedition;
                        win_floor(x);
                        walk_up(x);
                        x.toggle_map_size();
                      }});
    shots_.push_back({"minimap_walked", [](vellmar::VillageScene& s) {
                        depart(s, 1);
                        walk_up(*s.expedition);
                      }});
    // The numbers and bars need the field laid out, so they come a few frames after the set-up.
    late_frames = 3;
    shots_.push_back({"feedback",
                      [](vellmar::VillageScene& s) {
                        depart(s, 1);
                        vellmar::RangeExpedition& x = *s.expedition;
                        x.boss_name->set_text("RANGE_UI_NAMES_ELITE_STAG");
                        x.boss_vitals->value = 64.0;
                        x.boss_hud->show();
                        x._layout_hud();
                        x.show_note("RANGE_UI_BUSY");
                        x.hurt_vignette->set_intensity(0.8);
                      },
                      nullptr,
                      [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = *s.expedition;
                        const vellmar::MapPoint at{x.pos.x, x.pos.y - 1.9};
                        x.spawn_damage_popup(at, 12);
                        x.spawn_damage_popup({at.x + 0.8, at.y}, 12, true);
                        x.spawn_damage_popup({at.x - 0.8, at.y + 0.4}, 5, false, true);
                        if (engine::ui::Control* bar = x.make_enemy_hp_bar()) {
                          bar->set_position(x.world_to_overlay(x.floor_point(at, 1.2)) -
                                            engine::ui::vec2{22.0f, 3.0f});
                          if (auto* fill = bar->find_named<engine::ui::Control>("Fill"))
                            fill->set_size({42.0f * 0.6f, 5.0f});
                          bar->show();
                        }
                      },
                      4});
  }

  void before_picture(const vellmar::checks::SceneShot&) override {
    // The numbers stand where they were made: the frame step that moves them is not built.
    if (!scene_ || !scene_->expedition) return;
    for (auto& p : scene_->expedition->popups) {
      p.label->set_position(scene_->expedition->world_to_overlay(p.world) + p.offset -
                            p.label->combined_minimum_size() * 0.5f);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "range_expedition_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
