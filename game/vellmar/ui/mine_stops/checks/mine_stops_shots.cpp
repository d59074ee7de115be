// Screenshots of the mine-stop picker in a town desk over the village, in the real renderer: a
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
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"
#include "game/vellmar/ui/town/town_desk_stand_in.hpp"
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
    mount_outdoor_village();
    late_frames = 3;     // the desk is laid out before the picker measures it
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"picker_region_0",
                      [this](vellmar::VillageScene& s) {
                        // The scene stands still from here: no story of the deep floors comes
                        // up over the desk.
                        scene_frames = false;
                        vellmar::Village& sim = s.sim();
                        vellmar::Mining::survey(sim)["deepest"] = 120;
                        // The lodes of floors 5 to 9 mined out today: that card says so.
                        for (int depth = 5; depth <= 9; ++depth)
                          for (int slot = 0; slot < vellmar::Mining::lode_count(sim, depth); ++slot)
                            vellmar::Mining::mark(sim, depth, slot);
                        open_desk(s);
                      },
                      nullptr, [this](vellmar::VillageScene& s) { open_picker(s); }, 20});
    shots_.push_back({"picker_region_5",
                      [this](vellmar::VillageScene&) {
                        if (picker_) picker_->jump_region(5);
                      },
                      [this](vellmar::VillageScene&) { close_desk(); }, nullptr, 20});
    shots_.push_back({"picker_departed",
                      [this](vellmar::VillageScene& s) {
                        vellmar::Village& sim = s.sim();
                        vellmar::Mining::survey(sim)["deepest"] = 40;
                        vellmar::Mining::begin_day_trip(sim, 25);
                        climb(sim, 31);
                        open_desk(s);
                      },
                      [this](vellmar::VillageScene&) { close_desk(); },
                      [this](vellmar::VillageScene& s) { open_picker(s); }, 20});
    // A narrow stage (compact) and a low one (tight and compact), on the foot's page.
    shots_.push_back({"picker_compact",
                      [this](vellmar::VillageScene& s) {
                        s.sim().day += 1;  // a new day: no trip has left yet
                        vellmar::Mining::survey(s.sim())["deepest"] = 23;
                        open_desk(s, {800, 600});
                      },
                      [this](vellmar::VillageScene&) { close_desk(); },
                      [this](vellmar::VillageScene& s) { open_picker(s); }, 20});
    shots_.push_back({"picker_tight", [this](vellmar::VillageScene& s) { open_desk(s, {700, 420}); },
                      [this](vellmar::VillageScene&) { close_desk(); },
                      [this](vellmar::VillageScene& s) { open_picker(s); }, 20});
    shots_.push_back({"vignettes", [this](vellmar::VillageScene& s) { vignette_sheet(s); },
                      nullptr, nullptr, 10});
  }

 private:
  // The desk over the whole scene, or over a stage of `stage` pixels in its middle (the scene
  // keeps its interface at least 720 high, so a small stage is only seen this way).
  void open_desk(vellmar::VillageScene& s, ui::vec2 stage = {0, 0}) {
    ui::Control* parent = &s;
    if (stage.x > 0) {
      host_ = s.add_child(std::make_unique<ui::Control>("SmallStage"));
      host_->set_anchors_and_offsets_preset(ui::LayoutPreset::CENTER);
      host_->set_offset(ui::SIDE_LEFT, -stage.x / 2);
      host_->set_offset(ui::SIDE_RIGHT, stage.x / 2);
      host_->set_offset(ui::SIDE_TOP, -stage.y / 2);
      host_->set_offset(ui::SIDE_BOTTOM, stage.y / 2);
      host_->set_z_index(vellmar::TownDesk::Z_INDEX);
      parent = host_;
    }
    desk_ = parent->add_child(std::make_unique<vellmar::TownDesk>("MINE_STOPS_TITLE", "",
                                                                  "BOOK_CLOSE"));
    desk_->village = &s.sim();
    desk_->hint->set_text(engine::format(
        engine::tr("MINE_DEEPEST"),
        {int(engine::get_int(vellmar::Mining::survey(s.sim()), "deepest", 1))}));
  }
  void open_picker(vellmar::VillageScene&) {
    if (!desk_) return;
    picker_ = desk_->body->add_child(std::make_unique<vellmar::MineStops>());
    picker_->setup(*desk_, desk_->modal());
  }
  void close_desk() {
    if (host_) host_->queue_free();
    else if (desk_) desk_->queue_free();
    host_ = nullptr;
    desk_ = nullptr;
    picker_ = nullptr;
  }
  // Every key of the vignette table with its icon, then the two station pictures, in a grid.
  void vignette_sheet(vellmar::VillageScene& s) {
    auto* sheet = s.add_child(std::make_unique<ui::PanelContainer>("VignetteSheet"));
    sheet->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    sheet->set_z_index(vellmar::TownDesk::Z_INDEX);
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

  ui::Control* host_ = nullptr;
  vellmar::TownDesk* desk_ = nullptr;
  vellmar::MineStops* picker_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "mine_stops_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
