// Pictures of the village register in the real renderer: each tab of a kiln, a canteen, a
// restaurant and an armory, a granary's posts, and the repair page of a ruined home; one PNG
// each into the folder given.
//
//   register_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Sets up one furnished village and a list of pages to picture in it. The constructor mounts the
// outdoor scene, adds buildings, stock, residents and contracts to its simulation, then fills
// shots_ with pairs of a name and a function that brings the scene to the state wanted. The set-up
// runs in order of need: houses before their stock, residents before their contracts. The
// functions run later, so they carry their page and site by value.
class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "register_shots") {
    vellmar::VillageScene& s = mount_outdoor_village();
    vellmar::Village& v = s.sim();
    v.player["welcome_hint_seen"] = true;
    vellmar::Quests::consume_morning_visit(v);
    for (const char* story : {"S05", "S06", "S27", "S29"}) vellmar::Quests::mark_story_seen(v, story);
    v.copper = 260;
    for (const char* recipe : {"kiln_charcoal", "kiln_iron", "meal_bean_stew", "meal_fish_soup"})
      vellmar::Economy::ledger(v)["recipes"].push_back(recipe);
    // These lot indexes are the keys for everything below: add_house, house, sign and the page
    // table take the same numbers, so a building moved here moves in its shots too.
    const int kiln = vellmar::Land::index({12, 20}), canteen = vellmar::Land::index({16, 20});
    const int restaurant = vellmar::Land::index({16, 24}), armory = vellmar::Land::index({12, 24});
    const int home = vellmar::Land::index({10, 16});
    const int granary = vellmar::Land::index({20, 20});
    v.add_house(kiln, "kiln");
    v.add_house(canteen, "canteen");
    v.add_house(restaurant, "restaurant");
    v.add_house(armory, "armory");
    v.add_house(home, "home");
    v.add_house(granary, "warehouse");
    if (vellmar::BuildingRecord* g = v.house(granary)) (*g)["granary"] = true;
    (*v.house(home))["ruined"] = true;
    vellmar::store_batch(v, *v.house(kiln), "wood", engine::Value::object(), 9);
    vellmar::store_batch(v, *v.house(canteen), "grain", engine::Value::object(), 6);
    vellmar::store_batch(v, *v.house(canteen), "steamed_rice", engine::Value::object(), 3);
    (*v.house(kiln))["queue"] = {"charcoal", "iron", "charcoal"};
    (*v.house(kiln))["cursor"] = 1;
    const char* names[] = {"陈阿宁", "林小满", "周棠", "赵大川", "孙秀"};
    // ids follows the order of names, so residents are picked by position: 0 signs on at the kiln,
    // 1 at the canteen, 2 and 3 go to the defense, and 4 stays without a post.
    std::vector<std::int64_t> ids;
    for (const char* n : names) {
      engine::Value p = v.actor(v.take_serial(), n, v.manor_site);
      p.update({{"hp", 100}, {"mood", 70}, {"job", -1}, {"cargo", ""}, {"load", 0}});
      v.people.push_back(p);
      ids.push_back(engine::get_int(p, "id"));
    }
    // This index counts from the start of the village's own list, not from ids, so it is the fifth
    // name only if the mounted village begins with nobody in it.
    v.people[4]["young_until"] = v.day + 30;
    // Residents are looked up by id once the loop has added everyone, so no pointer into people is
    // held while the list grows.
    vellmar::Economy::sign(v, *vellmar::Residents::find_resident(v, ids[0]), kiln);
    vellmar::Economy::sign(v, *vellmar::Residents::find_resident(v, ids[1]), canteen);
    for (const int i : {2, 3})
      vellmar::Defense::toggle(v, *vellmar::Residents::find_resident(v, ids[std::size_t(i)]));
    const std::string device = vellmar::Defense::DEVICES().front();
    vellmar::player_add_item(v, device);
    for (int i = 0; i < 14; ++i) vellmar::player_add_item(v, "wood");
    const auto open = [](const std::string& page, int site) {
      return [page, site](vellmar::VillageScene& sc) {
        sc.close_village_book();
        sc.open_village_book(page, site);
      };
    };
    const struct {
      const char* name;
      const char* page;
      int site;
    } pages[] = {
        {"kiln_posts", "详情", kiln},
        {"kiln_orders", "工位", kiln},
        {"canteen_posts", "详情", canteen},
        {"canteen_menu", "工位", canteen},
        {"restaurant_menu", "工位", restaurant},
        {"armory_posts", "详情", armory},
        {"armory_orders", "工位", armory},
        {"armory_muster", "编队", armory},
        {"armory_platforms", "platforms", armory},
        {"ruin_repair", "详情", home},
        {"granary_posts", "详情", granary},
    };
    // Calling open here only makes the function; no page opens until the shot is run.
    for (const auto& p : pages) shots_.push_back({p.name, open(p.page, p.site)});
    // The manual button goes first, then the two dishes. Each press finds its button by name
    // again, so it does not matter if the click before rebuilt the page.
    shots_.push_back({"canteen_manual", [canteen](vellmar::VillageScene& sc) {
                        open_page(sc, "工位", canteen);
                        press(sc, "CanteenManualBtn");
                        press(sc, "Queue_steamed_rice");
                        press(sc, "Queue_bean_stew");
                      }});
  }

 private:
  static void open_page(vellmar::VillageScene& sc, const std::string& page, int site) {
    sc.close_village_book();
    sc.open_village_book(page, site);
  }
  // Does nothing when the book is closed or the button is missing or disabled, so a wrong name
  // shows up only in the picture.
  static void press(vellmar::VillageScene& sc, const std::string& name) {
    auto* b = sc.village_book ? sc.village_book->find_named<engine::ui::Button>(name) : nullptr;
    if (b && !b->disabled()) b->pressed.emit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Shots needs a platform to mount its scene, so it is built inside this callback, once there is
  // one to pass.
  return vellmar::checks::run_scene_shots(
      "register_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
