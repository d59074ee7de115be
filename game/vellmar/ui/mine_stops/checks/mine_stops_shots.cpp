// Screenshots of the mine-stop picker opened by the town's mine-mouth desk, in the village scene
// and the real renderer: a
// fresh day's foot region and the summit's page, a day whose trip left from floor 25 and
// climbed to 31, and a sheet of every trail vignette key with the two station pictures; one
// PNG each into the folder given.
//
//   mine_stops_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Climbs today's trip from the floor reached to `to`, taking the first route at each gate.
void climb(vellmar::Village& v, int to) {
  engine::Value& data = vellmar::Mining::survey(v);
  for (int f = int(engine::get_int(data, "reached")); f < to; ++f) {
    vellmar::Mining::unlock_gate(v, f);
    const std::vector<std::string> choices = vellmar::TrailGraph::options(data, f);
    if (!choices.empty()) vellmar::Mining::choose_route(v, f, choices.front());
    vellmar::Mining::record_arrival(v, f + 1);
  }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "mine_stops_shots") {
    vellmar::VillageScene& scene = mount_outdoor_village();
    // The hunter met: the mine mouth's desk opens the picker.
    vellmar::Quests::set_count(scene.sim(), "hunter_sword", 1);
    late_frames = 3;  // the town is laid out before the picker measures it
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"", [](vellmar::VillageScene& s) { s.enter_town(true); }, nullptr, nullptr,
                      30});
    shots_.push_back({"picker_region_0",
                      [this](vellmar::VillageScene& s) {
                        vellmar::Village& sim = s.sim();
                        vellmar::Mining::survey(sim)["deepest"] = 120;
                        // The lodes of floors 5 to 9 mined out today: that card says so.
                        for (int depth = 5; depth <= 9; ++depth)
                          for (int slot = 0; slot < vellmar::Mining::lode_count(sim, depth); ++slot)
                            vellmar::Mining::mark(sim, depth, slot);
                        open_desk(s);
                      },
                      nullptr,
                      [this](vellmar::VillageScene&) {
                        // The scene stands still from here, its display fitted to the open
                        // panel: no story of the deep floors comes up over the desk.
                        scene_frames = false;
                      },
                      20});
    shots_.push_back({"picker_region_5",
                      [this](vellmar::VillageScene&) {
                        if (picker_) picker_->jump_region(5);
                      },
                      [this](vellmar::VillageScene& s) { close_desk(s); }, nullptr, 20});
    shots_.push_back({"picker_departed",
                      [this](vellmar::VillageScene& s) {
                        vellmar::Village& sim = s.sim();
                        vellmar::Mining::survey(sim)["deepest"] = 40;
                        vellmar::Mining::begin_day_trip(sim, 25);
                        climb(sim, 31);
                        open_desk(s);
                      },
                      [this](vellmar::VillageScene& s) { close_desk(s); }, nullptr, 20});
    // A narrow stage (compact) and a low one (tight and compact), on the foot's page.
    shots_.push_back({"picker_compact",
                      [this](vellmar::VillageScene& s) {
                        s.sim().day += 1;  // a new day: no trip has left yet
                        vellmar::Mining::survey(s.sim())["deepest"] = 23;
                        open_desk(s, {800, 600});
                      },
                      [this](vellmar::VillageScene& s) { close_desk(s); }, nullptr, 20});
    shots_.push_back({"picker_tight", [this](vellmar::VillageScene& s) { open_desk(s, {700, 420}); },
                      [this](vellmar::VillageScene& s) { close_desk(s); }, nullptr, 20});
    shots_.push_back({"vignettes", [this](vellmar::VillageScene& s) { vignette_sheet(s); },
                      nullptr, nullptr, 10});
  }

 private:
  // The mine mouth's desk of the town over the whole scene, or with the town's layer held at
  // `stage` pixels in the window's corner (the scene keeps its interface at least 720 high, so a
  // small stage is only seen this way).
  void open_desk(vellmar::VillageScene& s, ui::vec2 stage = {0, 0}) {
    if (!s.town || !s.town->layer) return;
    vellmar::TownStage& t = *s.town;
    if (stage.x > 0) {
      t.layer->set_anchors_preset(ui::LayoutPreset::TOP_LEFT);
      t.layer->set_position({0, 0});
      t.layer->set_size(stage);
      t.frame(stage.x, stage.y);
    }
    picker_ = t.open_mine_stops();
  }
  void close_desk(vellmar::VillageScene& s) {
    picker_ = nullptr;
    if (!s.town || !s.town->layer) return;
    vellmar::TownStage& t = *s.town;
    t.close_panel();
    t.layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    t.frame(s.size().x, s.size().y);
  }
  // Every key of the vignette table with its icon, then the two station pictures, in a grid.
  void vignette_sheet(vellmar::VillageScene& s) {
    auto* sheet = s.add_child(std::make_unique<ui::PanelContainer>("VignetteSheet"));
    sheet->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    sheet->set_z_index(VIGNETTE_LEVEL);
    vellmar::HudArt::paper_card(sheet, {12, 10});
    auto* grid = sheet->add_child(std::make_unique<ui::GridContainer>("Grid"));
    grid->set_columns(7);
    const ui::vec2 size = s.size();
    const ui::vec2 cell{std::floor((size.x - 24 - 6 * 6) / 7), std::floor((size.y - 20 - 3 * 6) / 4 - 18)};
    auto add = [&](std::unique_ptr<vellmar::TrailScene> scene, const std::string& caption) {
      auto* box = grid->add_child(std::make_unique<ui::VBoxContainer>("Cell"));
      box->add_theme_constant_override("separation", 0);
      scene->set_custom_minimum_size(cell);
      box->add_child(std::move(scene));
      auto* l = box->add_child(std::make_unique<ui::Label>("Key", caption));
      l->set_auto_translate(false);
      l->add_theme_font_size_override("font_size", 12);
      l->add_theme_color_override("font_color", vellmar::HudArt::INK);
    };
    for (std::string_view key : vellmar::TrailScene::KEYS) {
      auto scene = std::make_unique<vellmar::TrailScene>();
      scene->setup(key);
      add(std::move(scene), std::string(key));
    }
    for (int section : {vellmar::StopVista::TRAILHEAD, vellmar::StopVista::CABLE_CAR}) {
      auto vista = std::make_unique<vellmar::StopVista>();
      vista->station(section, section == 1 ? 0 : 3);
      add(std::move(vista), section == 1 ? "station 1" : "station 5");
    }
  }

  // The vignette sheet lies over the town's layer and its panel.
  static constexpr int VIGNETTE_LEVEL = 40;
  vellmar::MineStops* picker_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "mine_stops_shots", argc, argv, 1600,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
