// Pictures of a freight post's board as the player sees it, in its building window over the
// running village, in the real renderer: a level-3 post with one driver carrying, one on the
// way to a rack and one free, so three jobs wait (straight to a short kiln, the weaver's cloth, a
// pile on the ground); once with the priority list closed and once open. One PNG each into the
// folder given.
//
//   freight_board_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/option_button.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The first lot near `around` (scanning outwards) where the kind may be built, -1 when none.
int free_lot(vellmar::Village& v, const char* kind, vellmar::Cell around) {
  for (int r = 0; r < 12; ++r) {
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

vellmar::ResidentRecord& hire(vellmar::Village& v, std::size_t n, int post) {
  const std::vector<std::string>& names = vellmar::Catalog::LOCALS;
  vellmar::ResidentRecord person =
      v.actor(v.take_serial(), names.empty() ? "车夫" : names[(n * 7 + 3) % names.size()],
              v.manor_site);
  person["hp"] = 100;
  person["hunger"] = 80.0;
  person["mood"] = 60.0;
  person["job"] = -1;
  person["cargo"] = "";
  person["load"] = 0;
  person["contract"] = post;
  v.people.push_back(std::move(person));
  return v.people.back();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "freight_board_shots") {
    mount_outdoor_village();
    late_frames = 3;  // the page is laid out before the list opens under its button
    // The village is drawn first; the post, its stations and drivers come as the page opens
    // (buildings added before the scene's first frames leave its view unbuilt), and the board
    // is read once.
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"board", [this](vellmar::VillageScene& s) { open_window(s); }, nullptr,
                      [this](vellmar::VillageScene& s) { show_board(s); }, 20});
    shots_.push_back({"board_priority_open", [](vellmar::VillageScene&) {},
                      [](vellmar::VillageScene& s) { s.building_book->close(true); },
                      [this](vellmar::VillageScene& s) {
                        show_board(s);
                        if (ui::OptionButton* list = priority(s)) list->show_list();
                      },
                      20});
  }

 private:
  void set_up_post(vellmar::Village& v) {
    const vellmar::Cell manor = vellmar::Land::cell(v.manor_site % vellmar::Land::CELL_COUNT);
    post_ = free_lot(v, "freight", manor);
    if (post_ < 0) return fail("no lot for the freight post");
    v.add_house(post_, "freight");
    (*v.house(post_))["level"] = 3;
    const vellmar::Cell near = vellmar::Land::cell(post_);
    const int rack = free_lot(v, "kiln", near);
    if (rack >= 0) v.add_house(rack, "kiln");
    const int needy = free_lot(v, "kiln", near);
    if (needy >= 0) v.add_house(needy, "kiln");
    const int weaver = free_lot(v, "weaver", near);
    if (weaver >= 0) v.add_house(weaver, "weaver");
    const int store = free_lot(v, "warehouse", near);
    if (store >= 0) v.add_house(store, "warehouse");
    if (rack < 0 || needy < 0 || weaver < 0 || store < 0) {
      post_ = -1;
      return fail("no lots for the stations");
    }
    v.player["economy"]["recipes"].push_back("kiln_iron");
    const engine::Value plain = engine::Value::object();
    vellmar::store_batch(v, *v.house(rack), "charcoal", plain, 8);
    vellmar::store_batch(v, *v.house(weaver), "cloth", plain, 5);
    vellmar::drop_goods(v, vellmar::Economy::station(v, post_), "wood", 6, store);
    vellmar::settle_ground(v, 100.0);

    // A burner at the second kiln, short of charcoal.
    hire(v, 0, needy);
    // The carrier on its way to the store, the driver walking to the first kiln's rack, and
    // the free driver at the post.
    vellmar::ResidentRecord& carrier = hire(v, 1, post_);
    carrier["cargo"] = "cloth";
    carrier["load"] = 6;
    carrier["depot"] = store;
    vellmar::ResidentRecord& fetcher = hire(v, 2, post_);
    fetcher["status"] = "RESIDENT_FETCH_INPUT";
    const vellmar::ItemGridRecord& board = vellmar::inventory_grid(*v.house(rack));
    vellmar::FreightDispatch::of(v).reserve(v, fetcher,
                                            {{"source", rack},
                                             {"dest", store},
                                             {"piece", board["pieces"][0]["id"]},
                                             {"item", "charcoal"},
                                             {"qty", 2},
                                             {"rank", 2}});
    vellmar::ResidentRecord& free = hire(v, 3, post_);
    const vellmar::Cell at = vellmar::Land::cell(vellmar::Economy::station(v, post_));
    free["x"] = static_cast<double>(at.x);
    free["y"] = static_cast<double>(at.y);
  }

  // The post's building window, opened as a press on the post opens it.
  void open_window(vellmar::VillageScene& s) {
    set_up_post(s.sim());
    if (post_ < 0) return;
    s.selected = post_;
    s.open_building_page("details");
    if (!s.building_book || s.building_book->mode != "details") fail("the window did not open");
  }
  // The window's page scrolled so that the whole board is in sight, as a player scrolls to it.
  void show_board(vellmar::VillageScene& s) {
    if (!s.building_book) return;
    if (auto* board = s.building_book->find_named<ui::Control>("FreightBoard"))
      ui::ScrollContainer::reveal(board);
    else
      fail("no freight board in the window");
  }
  static ui::OptionButton* priority(vellmar::VillageScene& s) {
    return s.building_book ? s.building_book->find_named<ui::OptionButton>("FreightPriority")
                           : nullptr;
  }

  int post_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "freight_board_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
