// Shows the village view with its work overlay in the real renderer, for screenshots: residents
// waiting for a meal, short of a recipe, eating, called to battle, mining, hurt and hungry, two at
// their benches with progress bars, two neighbours chatting, dry fields and the manor mailbox with
// a new letter.
//
//   overlay_gallery --offscreen --window 1280x720 --lang zh_CN|en --screenshot F.png
#include <cstdio>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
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
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using engine::ui::vec2;
using vellmar::MapPoint;

// Everyone the overlay should show, stood in a loose crowd about `c`.
void stage(vellmar::Village& v, MapPoint c) {
  // An offset in cells from the crowd's centre, and the resident fields that differ from the idle
  // defaults set in the loop below.
  struct Pose {
    double dx, dy;
    Value fields;
  };
  // Progress is written as a share of this constant, so the two benches stay at 65% and 30% of a
  // piece of work if its value changes.
  const double work = vellmar::Village::PRODUCTION_WORK;
  const Pose poses[] = {
      {-2.5, 0.5, {{"status", "RESIDENT_WAIT_MEAL"}}},
      {-1.0, -2.0, {{"status", "RESIDENT_NO_RECIPE"}, {"status_arg", "cloth"}}},
      {0.5, -3.0, {{"status", "RESIDENT_EATING"}, {"eat_dish", "bean_stew"}}},
      {1.5, -0.5, {{"status", "RESIDENT_TO_BATTLE"}, {"weapon", "bow"}}},
      {0.0, 2.5, {{"status", "RESIDENT_MINING"}}},
      {-3.0, 3.0, {{"status", "RESIDENT_CANTEEN_READY"}}},
      {-0.5,
       0.5,
       {{"status", "RESIDENT_WORKING"},
        {"status_arg", "timber"},
        {"work_kind", "timber"},
        {"act", work * 0.65}}},
      {1.0,
       2.0,
       {{"status", "RESIDENT_MAKING_ITEM"},
        {"status_arg", "iron"},
        {"work_kind", "smith"},
        {"act", work * 0.3}}},
      {-4.5, -1.5, {{"status", "RESIDENT_CHATTING"}}},
      {-4.0, -3.0, {{"status", "RESIDENT_CHATTING"}}},
      {2.5, -2.5, {{"status", "RESIDENT_RECOVERING"}}},
      {-1.5, 4.5, {{"hunger", 20}}},
  };
  std::size_t i = 0;
  // Poses go out in the order of the people list, and the loop ends with whichever runs out first.
  // Residents past the twelfth keep what the village builder gave them.
  for (Value& r : v.people) {
    if (i >= std::size(poses)) break;
    const Pose& p = poses[i++];
    r["x"] = c.x + p.dx;
    r["y"] = c.y + p.dy;
    r["moving"] = false;
    // The defaults come first so that a pose's own fields win: the last pose names only hunger, so
    // its resident stays RESIDENT_IDLE while hunger drops from 90 to 20.
    r["status"] = "RESIDENT_IDLE";
    r["work_kind"] = "";
    r["hunger"] = 90;
    r.erase("resource_site");
    r.erase("contract");
    for (auto& [k, f] : p.fields.items()) r[k] = f;
  }
  // Indexes 8 and 9 are the two RESIDENT_CHATTING poses above, so moving a pose in the table means
  // changing them here too. The village must hold at least ten residents.
  vellmar::VillageLife::of(v).pairs.push_back(
      {v.people[8], v.people[9], 1e12, {"NEIGHBOR_WIND", "NEIGHBOR_WIND_REPLY"}});
  // A farm site is expected to have a house record, as the pointer is used unchecked. Crop and
  // growth are set along with zero moisture, so each farm shows a planted field that is dry.
  for (int site : v.sites("farm")) {
    Value& field = *v.house(site);
    field["crop"] = "rice";
    field["growth"] = 0.35;
    field["moisture"] = 0;
  }
  vellmar::Quests::letter(v, "overlay_gallery", "A letter from the ferry landing.",
                          Value::object());
}

class Gallery final : public game::GalleryClient {
 public:
  // The order matters: staging needs the residents and farms that build_mid_village makes, the
  // world is set up on the staged village, and the view starts on that world.
  explicit Gallery(engine::Platform& platform) : GalleryClient(platform) {
    fit();
    vellmar::testing::build_mid_village(village_);
    village_.clock = 0.42;
    const vellmar::Cell manor = vellmar::Land::cell(village_.manor_site);
    // With the manor's cell at (10, 20) the centre is (13.5, 25.5), and the first pose, offset
    // (-2.5, 0.5), stands at (11, 26).
    const MapPoint centre{manor.x + 3.5, manor.y + 5.5};
    stage(village_, centre);
    world_.setup(village_);
    world_.scale = 1.6;
    auto root = std::make_unique<engine::ui::Control>("Gallery");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root->set_theme(vellmar::HudArt::theme());
    root_ = tree_.root()->add_child(std::move(root));
    // The tree owns the view; the member keeps a plain pointer for the per-frame calls.
    view_ = root_->add_child(std::make_unique<vellmar::VillageView>());
    view_->start(world_, true);
    centre_ = centre;
  }

  void frame(double dt) override {
    fit();
    const vec2 s = view_->size();
    const MapPoint iso = vellmar::Land::iso({centre_.x - 0.5, centre_.y - 1.0});
    // Solves position + iso * scale = half the view, which puts the aimed point in the middle.
    // With a view 1280 wide, iso.x 100 and scale 1.6, x is 640 - 160 = 480. Worked out each frame,
    // it follows a change of view size.
    world_.position = {s.x / 2.0 - iso.x * world_.scale, s.y / 2.0 - iso.y * world_.scale};
    world_.display(dt);
    view_->sync(dt);
    tree_.process_frame(dt);
  }


 private:

  vellmar::Village village_{5};
  vellmar::World world_;
  engine::ui::Control* root_ = nullptr;
  vellmar::VillageView* view_ = nullptr;
  MapPoint centre_;
};

}  // namespace

// A code of zero or more from start_program ends the run at once with that code; a negative one
// means carry on.
int main(int argc, char** argv) {
  game::ProgramStart start;
  if (int code = game::start_program("overlay_gallery", argc, argv, start); code >= 0) return code;
  // The gallery has a single picture and takes no options of its own, so a leftover argument stops
  // it with code 2, naming the first.
  if (!start.options.start_arguments.empty()) {
    std::fprintf(stderr, "overlay_gallery: unknown option %s\n",
                 start.options.start_arguments.front().c_str());
    return 2;
  }
  return game::run_gallery(start, 40, [&](engine::Platform& platform) {
    return std::make_unique<Gallery>(platform);
  });
}
