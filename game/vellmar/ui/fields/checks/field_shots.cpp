// Pictures of the field window and the field shortcuts in the real renderer: the two buttons
// beside the belt while the player stands at a growing block, the window's main page, the worker
// list and the question before filling the block in; one PNG each into the folder given.
//
//   field_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--pad | --touch]
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/fields/field_book.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

void press(vellmar::VillageScene& s, const std::string& name) {
  vellmar::FieldBook* book = s.field_book();
  auto* b = book ? book->find_named<engine::ui::Button>(name) : nullptr;
  if (b && !b->disabled()) b->pressed.emit();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "field_shots") {
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    if (args.has("--pad")) game::Controls::state().mode = game::Controls::PAD;
    vellmar::VillageScene& s = mount_outdoor_village();
    vellmar::Village& v = s.sim();
    v.player["welcome_hint_seen"] = true;
    // The stories of a new warehouse and of the first residents have been told already.
    vellmar::Quests::consume_morning_visit(v);
    for (const char* story : {"S05", "S06", "S27", "S29"}) vellmar::Quests::mark_story_seen(v, story);
    v.copper = 600;
    // A block near the manor's east, growing: ripe, dry, watered and one lot still free.
    int cell = -1;
    for (int y = 12; y < 30 && cell < 0; ++y)
      for (int x = 8; x < 24 && cell < 0; ++x) {
        const int c = vellmar::Land::index({x, y});
        bool open = true;
        for (int q = 1; q <= 4 && open; ++q)
          open = vellmar::till_error(v, c + q * vellmar::Land::CELL_COUNT).empty();
        if (open) cell = c;
      }
    if (cell < 0) {
      fail("no open block");
      return;
    }
    const std::vector<int> lots = vellmar::Fields::lots(cell);
    const std::string crop = vellmar::Crops::available(v.day).front();
    for (int i = 0; i < 3; ++i) {
      v.add_house(lots[std::size_t(i)], "farm");
      vellmar::BuildingRecord& r = *v.house(lots[std::size_t(i)]);
      r["crop"] = crop;
      r["growth"] = i == 0 ? 1.0 : 0.35 + 0.3 * i;
      r["moisture"] = i == 2 ? vellmar::Crops::WATERED : 0.0;
    }
    const int store = vellmar::Land::index({4, 30});
    v.add_house(store, "warehouse");
    vellmar::store_batch(v, *v.house(store), "seed_" + crop, engine::Value::object(), 9);
    const char* names[] = {"陈阿宁", "林小满", "周棠"};
    std::vector<std::int64_t> ids;
    for (const char* n : names) {
      engine::Value p = v.actor(v.take_serial(), n, v.manor_site);
      p.update({{"hp", 100}, {"mood", 70}, {"job", -1}, {"cargo", ""}, {"load", 0}});
      if (ids.empty()) p["trait"] = "farming";
      v.people.push_back(p);
      ids.push_back(engine::get_int(p, "id"));
    }
    vellmar::Fields::configure(v, cell, crop, ids[0], false);
    const vellmar::MapPoint at = vellmar::Land::lot_point(lots[0]);
    const vellmar::MapPoint stand{at.x - 0.35, at.y + 0.05};
    shots_.push_back({"", [stand](vellmar::VillageScene& sc) {
                        vellmar::checks::stand_and_look(sc, stand, stand);
                        sc.refresh_ui();
                      },
                      nullptr, nullptr, 60});
    shots_.push_back({"shortcuts",
                      [stand](vellmar::VillageScene& sc) {
                        vellmar::checks::stand_and_look(sc, stand, stand);
                        sc.refresh_ui();
                      }});
    shots_.push_back({"main_page",
                      [cell](vellmar::VillageScene& sc) { sc.open_village_book("管田", cell); }});
    shots_.push_back({"workers", [](vellmar::VillageScene& sc) { press(sc, "FarmStaff"); }});
    shots_.push_back({"confirm_fill", [](vellmar::VillageScene& sc) {
                        if (sc.field_book()) sc.field_book()->back();
                        press(sc, "FillBlock");
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "field_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
