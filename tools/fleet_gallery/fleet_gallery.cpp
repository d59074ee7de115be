// Shows the merchant fleet on the village river in the real renderer, for screenshots: two boats
// rowing in with the merchant at the oars (--scene=rowing), or two boats moored at the dock with
// their consign tags kept clear of a panel while the arrival notice shows (--scene=moored); or the
// day's ship as the harbour's rules send and sail it, halfway down the river (--scene=voyage) or
// just moored at the dock with its tag and the arrival notice (--scene=voyage_moored). The boats
// rowing in at night (--scene=rowing_night) show the hulls taking the village's night tint.
//
//   fleet_gallery --offscreen --window 1280x720 --lang zh_CN|en
//                 --scene=rowing|rowing_night|moored|voyage|voyage_moored --screenshot F.png
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/gallery_client.hpp"
#include "game/app/program_start.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using engine::ui::vec2;
using vellmar::Land;
using vellmar::MapPoint;

// The longest walk of up to `most` cells along the open river from the berth, far end first:
// after a first step each way, every step goes to the neighbouring water cell farthest from it.
Value river_path(const vellmar::Village& v, int berth, int most) {
  const vellmar::Cell start = Land::cell(berth);
  auto open = [&](vellmar::Cell c) {
    const int i = Land::index(c);
    return i >= 0 && v.land.ground[i] == Land::WATER && !v.land.is_bridge(i);
  };
  auto far = [&](vellmar::Cell c) {
    return (c.x - start.x) * (c.x - start.x) + (c.y - start.y) * (c.y - start.y);
  };
  const vellmar::Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  std::vector<vellmar::Cell> best = {start};
  for (const vellmar::Cell first : steps) {
    std::vector<vellmar::Cell> walk = {start};
    if (!open({start.x + first.x, start.y + first.y})) continue;
    walk.push_back({start.x + first.x, start.y + first.y});
    while (int(walk.size()) <= most) {
      const vellmar::Cell at = walk.back();
      vellmar::Cell next = at;
      for (const vellmar::Cell s : steps) {
        const vellmar::Cell n{at.x + s.x, at.y + s.y};
        if (open(n) && far(n) > far(next)) next = n;
      }
      if (next.x == at.x && next.y == at.y) break;
      walk.push_back(next);
    }
    if (walk.size() > best.size()) best = walk;
  }
  Value path = Value::array();
  for (auto c = best.rbegin(); c != best.rend(); ++c) path.push_back(Value::array({c->x, c->y}));
  return path;
}

enum class Scene { rowing, rowing_night, moored, voyage, voyage_moored };

class Gallery final : public game::GalleryClient {
 public:
  Gallery(engine::Platform& platform, Scene scene)
      : GalleryClient(platform),
        moored_(scene == Scene::moored),
        voyage_(scene == Scene::voyage || scene == Scene::voyage_moored),
        voyage_moored_(scene == Scene::voyage_moored) {
    fit();
    vellmar::testing::build_mid_village(village_);
    village_.clock = scene == Scene::rowing_night ? 0.9 : 0.42;
    village_.merchant_day = village_.day;
    const std::vector<int> docks = village_.sites("market");
    dock_ = docks.empty() ? -1 : docks.front();
    berth_ = dock_ >= 0 ? vellmar::Harbor::berth(village_, dock_) : -1;
    world_.setup(village_);
    world_.scale = 2.1;
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    auto frame = std::make_unique<engine::ui::Control>("MapFrame");
    frame->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    frame->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    map_frame_ = root_->add_child(std::move(frame));
    view_ = map_frame_->add_child(std::make_unique<vellmar::VillageView>());
    view_->start(world_, true);
    fleet_ = map_frame_->add_child(std::make_unique<vellmar::MerchantFleet>());
    fleet_->start(*view_, *root_);
    if (moored_ || voyage_) add_panel();
    if (voyage_) {
      // The health and stamina card where the play screen keeps it.
      panel_->set_position({16.0f, 16.0f});
      stage_voyage();
    } else {
      stage_ships();
    }
  }

  void frame(double dt) override {
    fit();
    ++frames_;
    const vec2 s = view_->size();
    world_.scale = s.y < 500.0f ? 2.0 : 2.9;
    const MapPoint iso = Land::iso(focus_);
    world_.position = {s.x / 2.0 - iso.x * world_.scale, s.y / 2.0 - iso.y * world_.scale};
    village_.clock += dt / vellmar::Village::DAY;
    if (voyage_) {
      vellmar::Harbor::advance(village_, dt);
      follow_ship();
    } else if (!moored_) {
      for (Value& ship : village_.fleet) {
        const double d = engine::get_real(ship, "distance");
        ship["last_distance"] = d;
        ship["distance"] = d + dt * 0.35;
      }
    } else if (frames_ == 20) {
      for (Value& ship : village_.fleet) vellmar::Harbor::complete_arrival(village_, ship);
    }
    world_.display(dt);
    view_->sync(dt);
    fleet_->sync(true, 1.0);
    if (moored_) place_panel();
    tree_.process_frame(dt);
  }


 private:

  // The harbour's own ship of the day: sent on a ship day, then sailed by the rules until
  // it is halfway from the source to the berth, or a few frames short of its mooring (so that it
  // moors, and the notice shows, while the pictures run). The village's dock lies near the
  // source, so a dock on the bank halfway down the map is made the primary one for a longer
  // voyage in sight.
  void stage_voyage() {
    const int bank = vellmar::Harbor::nearest_bank(village_, Land::index({12, 24}));
    if (bank >= 0) {
      village_.add_house(bank, "market", false, vellmar::Harbor::dock_turn(village_.land, bank));
      village_.MARKET = bank;
    }
    // A ship day's first step in the harbour's hours sends the ship: here the village's morning,
    // in the light the other scenes have.
    village_.merchant_day = 0;
    while (!vellmar::Harbor::ship_day(village_.day)) ++village_.day;
    vellmar::Harbor::advance(village_, 0.05);
    if (village_.fleet.empty()) {
      std::fprintf(stderr, "fleet_gallery: no ship was sent to the dock\n");
      return;
    }
    const Value& ship = village_.fleet[0];
    const double last = double(ship["path"].size()) - 1.0;
    const double inner = double(vellmar::Harbor::SCENIC_REACH);
    const double stop = voyage_moored_ ? last - 0.3 * vellmar::Harbor::SAIL_SPEED
                                       : inner + (last - inner) / 2.0;
    for (int i = 0; i < 20000 && engine::get_real(ship, "distance") < stop; ++i) {
      village_.clock += 0.05 / vellmar::Village::DAY;
      vellmar::Harbor::advance(village_, 0.05);
    }
    follow_ship();
  }
  void follow_ship() {
    if (village_.fleet.empty()) return;
    const Value& ship = village_.fleet[0];
    const MapPoint at = vellmar::Harbor::position_at(ship, engine::get_real(ship, "distance"));
    focus_ = {at.x - 0.5, at.y - 0.8};
  }

  // Two ships of today at the dock's berth: rowing in along the river, or at its end.
  void stage_ships() {
    if (berth_ < 0) {
      std::fprintf(stderr, "fleet_gallery: the village has no dock with a berth\n");
      return;
    }
    const Value path = river_path(village_, berth_, 14);
    const double last = double(path.size()) - 1.0;
    for (int i = 0; i < 2; ++i) {
      // A mooring ends the voyage at the path's last point: the second boat to moor lies two
      // cells behind the first, so its route stops short.
      Value route = path;
      if (moored_ && i == 1 && route.size() > 3)
        route.erase(route.size() - 1), route.erase(route.size() - 1);
      Value ship = {
          {"site", dock_}, {"path", route},     {"phase", "inbound"},        {"delay", 0.0},
          {"held", false}, {"mooring", berth_}, {"voyage_day", village_.day}};
      // Rowing boats a few cells apart, moored ones at their route's end.
      const double end = double(route.size()) - 1.0;
      const double d = moored_ ? end : std::max(0.0, last - 2.5 - 2.2 * i);
      ship["distance"] = d;
      const MapPoint t = vellmar::Harbor::position_tangent(ship, d);
      ship["yaw"] = -std::atan2(t.y, t.x);
      village_.fleet.push_back(std::move(ship));
    }
    // Between the two boats.
    const MapPoint a = vellmar::Harbor::position_at(
        village_.fleet[0], engine::get_real(village_.fleet[0], "distance"));
    const MapPoint b = vellmar::Harbor::position_at(
        village_.fleet[1], engine::get_real(village_.fleet[1], "distance"));
    focus_ = {(a.x + b.x) / 2.0 - 0.5, (a.y + b.y) / 2.0 - 0.8};
  }

  // The health and stamina card of the display, where the first tag would stand.
  void add_panel() {
    auto vitals = std::make_unique<vellmar::VitalHud>();
    vitals->update_state(village_);
    vitals->set_size({vellmar::VitalHud::WIDTH, vellmar::VitalHud::HEIGHT});
    panel_ = root_->add_child(std::move(vitals));
  }
  // Over the first boat, reaching a little below where its tag would sit.
  void place_panel() {
    if (fleet_->boats.empty()) return;
    const engine::Vec3 at =
        engine::translation_of(view_->world3d.global_transform(fleet_->boats[0].model->node));
    const auto seen = view_->project({at.x, at.y + vellmar::MerchantFleet::TAG_RISE, at.z});
    if (!seen) return;
    panel_->set_position({seen->x - 12.0f - vellmar::VitalHud::WIDTH, seen->y - 34.0f});
  }

  bool moored_;
  bool voyage_;
  bool voyage_moored_;
  vellmar::Village village_{5};
  vellmar::World world_;
  engine::ui::Control* root_ = nullptr;
  engine::ui::Control* map_frame_ = nullptr;
  engine::ui::Control* panel_ = nullptr;
  vellmar::VillageView* view_ = nullptr;
  vellmar::MerchantFleet* fleet_ = nullptr;
  int dock_ = -1, berth_ = -1, frames_ = 0;
  MapPoint focus_;
};

}  // namespace

int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("fleet_gallery", argc, argv, start); code >= 0) return code;
  Scene scene = Scene::rowing;
  for (const std::string& a : start.options.start_arguments) {
    if (a == "--scene=moored") {
      scene = Scene::moored;
    } else if (a == "--scene=rowing_night") {
      scene = Scene::rowing_night;
    } else if (a == "--scene=voyage") {
      scene = Scene::voyage;
    } else if (a == "--scene=voyage_moored") {
      scene = Scene::voyage_moored;
    } else if (a != "--scene=rowing") {
      std::fprintf(stderr, "fleet_gallery: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  return game::run_gallery(start, 40, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform, scene);
  });
}
