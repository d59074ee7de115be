// Pictures of the coast road in the real renderer, one PNG each into the folder given. With
// --arrival: a new game's landing (the skiff rowing in, the first knock, the passenger stepping
// over, ashore), the walk north past the fort and the fade into the village. Without: a visit
// with the heads-up display, the gate prompt for the keyboard, the pad and touch, the gate panel
// at fort levels 1 and 3, and fishing from the pier.
//
//   coast_road_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--arrival]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using game::Controls;
using vellmar::CoastRoad;
using vellmar::VillageScene;
using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Up-right on the screen walks north up the road.
constexpr engine::ui::vec2 NORTH{0.70710678f, -0.70710678f};

CoastRoad* road(VillageScene& s) {
  return s.coastal_watch && s.coastal_watch->road ? s.coastal_watch->road.get() : nullptr;
}

void mode(Controls::Mode m) {
  Controls::state().mode = m;
  Controls::changed().emit();
}

// Stands the figure at a ground point, as a step there would leave it.
void stand(VillageScene& s, double x, double z) {
  if (CoastRoad* r = road(s)) {
    r->place(x, z);
    r->velocity = {0.0f, 0.0f, 0.0f};
    r->steer({0.0f, 0.0f}, 1.0 / 60.0, false);
  }
}

// The rod on the first slot of the belt, selected.
void hold_rod(vellmar::Village& v) {
  engine::Value& bar = v.player["hotbar"];
  if (auto* piece = vellmar::Grid::at_cell(bar, {0, 0}))
    vellmar::Grid::remove(bar, int((*piece)["id"]));
  vellmar::Grid::put_at(bar, "fishing_rod", engine::Value::object(), 1, {0, 0}, 9001);
  v.player["hotbar_slot"] = 0;
  v.player["stamina"] = 100.0;
  ++v.inventory_revision;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "coast_road_shots") {
    mount_outdoor_village();
    settle_frames = 30;
    // The village's terrain builds over the first frames; the first shot waits it out.
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 120});
    if (args.has("--arrival"))
      arrival_shots();
    else
      visit_shots();
  }

 private:
  void arrival_shots() {
    // The opening reaches the coast: the skiff rows in under the fort shot.
    shots_.push_back({"landing_skiff",
                      [](VillageScene& s) {
                        s.sim().player["intro_seen"] = false;
                        s.play_opening_on_mount = true;
                        s.approach_coast();
                      },
                      nullptr, nullptr, 70});
    // The first knock of the hull on the pier (3.4 s in).
    shots_.push_back({"landing_knock", [](VillageScene&) {}, nullptr, nullptr, 140});
    // Risen from the seat, stepping over onto the pier (about 4.5 s in).
    shots_.push_back({"landing_step_over", [](VillageScene&) {}, nullptr, nullptr, 66});
    // Climbing the steps; then the landing saves and the skiff casts off.
    shots_.push_back({"landing_climb", [](VillageScene&) {}, nullptr, nullptr, 80});
    shots_.push_back({"ashore",
                      [](VillageScene& s) { s.movement = [] { return engine::ui::vec2{0.0f}; }; },
                      nullptr, nullptr, 150});
    // The walk north: over the shore, then through the gate's passage.
    shots_.push_back({"walk_shore", [](VillageScene& s) { s.movement = [] { return NORTH; }; },
                      nullptr, nullptr, 120});
    // From the pier toward the gate, behind the fort's walls, and in the gate's passage: the
    // walls open around the figure.
    shots_.push_back(
        {"walk_to_gate", [](VillageScene& s) { stand(s, 3.5, 1.0); }, nullptr, nullptr, 40});
    shots_.push_back(
        {"walk_gate", [](VillageScene& s) { stand(s, 3.5, -2.0); }, nullptr, nullptr, 60});
    shots_.push_back(
        {"walk_passage", [](VillageScene& s) { stand(s, 3.5, -4.6); }, nullptr, nullptr, 40});
    shots_.push_back(
        {"walk_road", [](VillageScene& s) { stand(s, 3.5, -30.0); }, nullptr, nullptr, 40});
    // The road's ground is drawn: hardly any of the picture is the empty view's backdrop.
    shots_.push_back(
        {"", [this](VillageScene&) { check_ground("walk_road"); }, nullptr, nullptr, 1});
    // A few steps short of the road's end: the fade toward the village has begun.
    shots_.push_back(
        {"arrival_fade", [](VillageScene& s) { stand(s, 3.5, -39.7); }, nullptr, nullptr, 30});
  }

  void visit_shots() {
    // The rod on the belt and an empty purse before the visit, their notices gone by its
    // pictures.
    shots_.push_back({"",
                      [](VillageScene& s) {
                        hold_rod(s.sim());
                        s.sim().copper = 0;
                        s.refresh_ui();
                      },
                      nullptr, nullptr, 400});
    shots_.push_back({"visit_hud",
                      [](VillageScene& s) {
                        s.sim().player["coast_position"] = engine::Value::array({3.3, -20.0});
                        s.open_coastal_watch(true);
                      },
                      nullptr, nullptr, 90});
    const std::pair<const char*, Controls::Mode> modes[] = {
        {"keyboard", Controls::KEYBOARD}, {"pad", Controls::PAD}, {"touch", Controls::TOUCH}};
    for (const auto& [label, m] : modes) {
      const Controls::Mode chosen = m;
      shots_.push_back({std::string("gate_prompt_") + label, [chosen](VillageScene& s) {
                          mode(chosen);
                          stand(s, 3.5, -3.0);
                        }});
    }
    // The panel with nothing to pay with: the missing amounts as pills, the button disabled.
    shots_.push_back({"gate_panel_level1",
                      [](VillageScene& s) {
                        mode(Controls::KEYBOARD);
                        if (CoastRoad* r = road(s)) r->rebuild();
                      },
                      [](VillageScene& s) {
                        if (CoastRoad* r = road(s)) r->hide_panel();
                      }});
    shots_.push_back({"gate_panel_level3",
                      [](VillageScene& s) {
                        vellmar::Defense::state(s.sim())["fort_level"] = 3;
                        if (s.coastal_watch && s.coastal_watch->field)
                          s.coastal_watch->field->set_fort_level(3);
                        stand(s, 3.5, -3.0);
                        if (CoastRoad* r = road(s)) r->rebuild();
                      },
                      [](VillageScene& s) {
                        if (CoastRoad* r = road(s)) r->hide_panel();
                      }});
    // The rod on the pier: the cast prompt over the head, then a cast into the sea.
    shots_.push_back(
        {"pier_cast_prompt", [](VillageScene& s) { stand(s, 3.5, 11.4); }, nullptr, nullptr, 40});
    shots_.push_back({"pier_fishing",
                      [](VillageScene& s) {
                        if (CoastRoad* r = road(s)) r->cast_at({3.2, 13.6});
                      },
                      nullptr, nullptr, 90});
  }

  // Fails when more than a tenth of a saved picture shows the watch's backdrop colour, as it did
  // when the coast's ground went undrawn.
  void check_ground(const std::string& name) {
    engine::Image img;
    if (engine::load_png(args_.out + "/" + name + ".png", img) != engine::Error::OK)
      return fail("cannot read " + name + ".png");
    const int backdrop[3] = {0xA7, 0xC8, 0xC0};
    std::size_t bare = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.pixel(x, y);
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - backdrop[c]) <= 8;
        bare += near ? 1 : 0;
      }
    const double share = double(bare) / double(std::max(1, img.width * img.height));
    std::fprintf(stderr, "coast_road_shots: %s: %.1f%% backdrop\n", name.c_str(), share * 100.0);
    if (share > 0.1) fail(name + ": the road's ground is not drawn");
  }

 protected:
  // What each picture should show, for the log.
  void before_picture(const SceneShot& shot) override {
    CoastRoad* r = road(*scene_);
    if (!r) return void(std::fprintf(stderr, "coast_road_shots: %s: no road\n", shot.name.c_str()));
    std::fprintf(stderr,
                 "coast_road_shots: %s: at %.2f %.2f, landing %.2f, hint \"%s\", near gate %d, "
                 "panel %d, returning %d, fishing %d\n",
                 shot.name.c_str(), r->position.x, r->position.z, r->landing_time, r->hint.c_str(),
                 r->near_gate ? 1 : 0, r->panel_shown() ? 1 : 0, r->returning ? 1 : 0,
                 scene_->fishing_panel && scene_->fishing_panel->open() ? 1 : 0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "coast_road_shots", argc, argv, 3000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
