// Pictures of the building window over the running village, in the real renderer: a workshop
// with its guide card, a granary with the village estimate, an inn with its rates, a
// restaurant's booking, a water pestle between two lockers, a warehouse's upgrade page, a home
// with its occupants, a staffed mine and a ruin. One PNG each into the folder given.
//
//   building_book_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The first lot near `around` (scanning outwards) where the kind may be built, -1 when none.
int free_lot(vellmar::Village& v, const char* kind, vellmar::Cell around) {
  for (int r = 0; r < 14; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const vellmar::Cell c{around.x + dx, around.y + dy};
        if (c.x < 0 || c.y < 0 || c.x >= vellmar::Land::W || c.y >= vellmar::Land::H) continue;
        const int site = vellmar::Land::index(c);
        if (vellmar::check_placement(v, kind, {site}, -1, -1, false, false).ok) return site;
      }
    }
  }
  return -1;
}

void resident(vellmar::Village& v, const std::string& name, int home) {
  vellmar::ResidentRecord person = v.actor(v.take_serial(), name, v.manor_site);
  person["hp"] = 100;
  person["hunger"] = 80.0;
  person["mood"] = 60.0;
  person["job"] = -1;
  person["cargo"] = "";
  person["load"] = 0;
  person["home_site"] = home;
  v.people.push_back(std::move(person));
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "building_book_shots") {
    mount_outdoor_village();
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    add("workshop_guide", "workshop", [](vellmar::Village&, int) {});
    add("granary", "warehouse", [this](vellmar::Village& v, int site) {
      (*v.house(site))["granary"] = true;
      const engine::Value plain = engine::Value::object();
      vellmar::store_batch(v, *v.house(site), "paddy", plain, 9);
      vellmar::store_batch(v, *v.house(site), "grain", plain, 4);
      vellmar::store_batch(v, *v.house(site), "seed_rice", plain, 6);
      const int canteen = near_lot(v, "canteen", site);
      if (canteen >= 0) {
        v.add_house(canteen, "canteen");
        vellmar::store_batch(v, *v.house(canteen), "steamed_rice", plain, 5);
      }
      const int home = near_lot(v, "home", site);
      if (home >= 0) v.add_house(home, "home");
      for (const char* name : {"阿福", "秀兰", "石头"}) resident(v, name, home);
    });
    add("inn", "inn", [](vellmar::Village& v, int site) {
      vellmar::BuildingRecord& inn = *v.house(site);
      inn["level"] = 2;
      inn["rate"] = 1;
      const engine::Value plain = engine::Value::object();
      vellmar::store_batch(v, inn, "cloth", plain, 3);
      vellmar::store_batch(v, inn, "steamed_rice", plain, 2);
    });
    add("restaurant_orders", "restaurant", [](vellmar::Village& v, int site) {
      vellmar::store_batch(v, *v.house(site), "steamed_rice", engine::Value::object(), 2);
      v.player["table_order"] = engine::Value{{"npc", std::string(vellmar::Visits::GUESTS[0])},
                                              {"day", v.day},
                                              {"dish", "steamed_rice"},
                                              {"site", site},
                                              {"held", false}};
    }, "orders");
    add("pestle", "water_pestle", [this](vellmar::Village& v, int site) {
      // Two lockers within reach, the first holding paddy (the pestle takes it as its input).
      int placed = 0;
      const vellmar::MapPoint centre = vellmar::Land::lot_point(site);
      for (double dy = -1.0; dy <= 1.5 && placed < 2; dy += 0.5) {
        for (double dx = -1.5; dx <= 1.5 && placed < 2; dx += 0.5) {
          const int quarter = vellmar::Land::quarter_at({centre.x + dx, centre.y + dy});
          if (quarter < 0 || v.building_at(quarter) >= 0) continue;
          if (!vellmar::check_placement(v, "locker", {quarter}, -1, -1, false, false).ok) continue;
          v.add_house(quarter, "locker");
          if (placed++ == 0) {
            vellmar::store_batch(v, *v.house(quarter), "paddy", engine::Value::object(), 7);
          }
        }
      }
    });
    add("upgrade", "warehouse", [](vellmar::Village&, int) {}, "upgrade");
    // A home's occupants, each a row that leads to the resident's dossier.
    add("home_occupants", "home", [](vellmar::Village& v, int site) {
      for (const char* name : {"阿福", "秀兰", "石头"}) resident(v, name, site);
    });
    // A staffed mine: collecting its ore is the first thing to do.
    add("mine_staffed", "mine", [](vellmar::Village& v, int site) {
      resident(v, "阿福", -1);
      const std::string id = std::to_string(engine::get_int(v.people.back(), "id"));
      (*v.house(site))["miners"] = engine::Value{{id, "wood_pick"}};
      vellmar::store_batch(v, *v.house(site), "ore", engine::Value::object(), 4);
    });
    add("ruin", "home", [](vellmar::Village& v, int site) { (*v.house(site))["ruined"] = true; });
  }

 private:
  // A shot of the window on a building of the kind built near the manor.
  void add(std::string name, const char* kind,
           std::function<void(vellmar::Village&, int)> dress, std::string page = "details") {
    shots_.push_back(
        {name,
         [this, kind, dress, page](vellmar::VillageScene& s) {
           vellmar::Village& v = s.sim();
           const vellmar::Cell manor = vellmar::Land::cell(v.manor_site % vellmar::Land::CELL_COUNT);
           // The village has one mine, on its eastern side: the one there, else one built there.
           const bool mine = std::string_view(kind) == "mine";
           const std::vector<int> mines = v.sites("mine");
           const int site =
               mine && !mines.empty()
                   ? mines.front()
                   : free_lot(v, kind,
                              mine ? vellmar::Cell{vellmar::Land::W * 3 / 4, manor.y} : manor);
           if (site < 0) return fail(std::string("no lot for ") + kind);
           if (!v.house(site)) v.add_house(site, kind);
           dress(v, site);
           s.selected = site;
           s.open_building_page(page);
         },
         [](vellmar::VillageScene& s) { s.building_book->close(true); }, nullptr, 40});
  }
  static int near_lot(vellmar::Village& v, const char* kind, int site) {
    return free_lot(v, kind, vellmar::Land::cell(site));
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "building_book_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
