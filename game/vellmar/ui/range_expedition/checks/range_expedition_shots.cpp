// Pictures of the expedition screen in the real renderer: the departure floors 1 and 10 (a rest
// camp) with the display over them, a boss bar, the note pill, damage numbers and the hurt
// vignette, one PNG each into the folder given.
//
//   range_expedition_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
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

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_expedition_shots") {
    mount_outdoor_village();
    shots_.push_back({"floor_1", [](vellmar::VillageScene& s) { depart(s, 1); }});
    shots_.push_back({"floor_10_camp", [](vellmar::VillageScene& s) { depart(s, 10); }});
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
