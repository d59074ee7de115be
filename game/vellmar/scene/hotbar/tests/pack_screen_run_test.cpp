// A headless run through the village scene's pack screen: the starter tools taken from the
// starter chest, the worn pack stored in a locker and another worn, dropped goods taken from the
// ground page, a spare axe sold back and a workshop job started, the village saved and loaded
// between the steps with nothing lost.
#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar::testing {
namespace {

struct PackRun : WorkHoldTest {
  PersonalPack* pack() { return scene->pack_view; }
  engine::Value& bag() { return sim().player["bag"]; }
  engine::Value& belt() { return sim().player["hotbar"]; }

  // Moves the player next to the site, in reach of it; false when no standing point reaches.
  bool stand_by(int site) {
    const MapPoint lot = Land::lot_point(site);
    for (double dy : {0.9, -0.9, 0.0, 1.4, -1.4})
      for (double dx : {0.0, 0.9, -0.9, 1.4, -1.4}) {
        place_player(lot.x + dx, lot.y + dy);
        if (scene->pioneer.in_reach("site", site) || scene->pioneer.in_reach("station", site))
          return true;
      }
    return false;
  }
  // A building of the kind on open grass with the player in reach of it.
  int build_beside(const char* kind) {
    for (int y = 14; y < 40; ++y)
      for (int x = 8; x < 26; ++x) {
        const int site = Land::index({x, y});
        if (sim().building_at(site) >= 0 || sim().land.ground[site] != Land::GRASS) continue;
        sim().add_house(site, kind);
        if (stand_by(site)) return site;
        sim().houses.erase(std::to_string(site));
        sim().land.register_lots(sim().houses);
      }
    return -1;
  }
  // Saves and loads what the pack screen changed: the test scene's own village does not pass
  // the save checks (its records are the fixture's), so the player's goods, gear and job, the
  // copper, the ground piles and the stocks of the buildings the run used move into a fresh
  // village that does; the same section comes back from the load.
  void save_and_load(const char* step, const std::vector<int>& sites) {
    Village home(0);
    for (const char* key :
         {"bag", "hotbar", "pack_kind", "head", "body", "accessory_1", "craft_job"})
      if (engine::find(sim().player, key)) home.player[key] = sim().player[key];
    home.copper = sim().copper;
    home.ground_piles = sim().ground_piles;
    for (int site : sites) {
      if (home.building_at(site) < 0)
        home.add_house(site, engine::get_text(*sim().house(site), "kind"));
      inventory_grid(*home.house(site)) = inventory_grid(*sim().house(site));
    }
    const engine::Value data = Snapshot::build_data(home, {});
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(Snapshot::make_section(data));
    ASSERT_EQ(decoded.error, engine::Error::OK) << step;
    Village loaded(0);
    ASSERT_TRUE(Migration::restore_sim(loaded, decoded, "vellmar")) << step;
    EXPECT_EQ(Snapshot::build_data(loaded, {}), data) << step;
    for (const char* key : {"bag", "hotbar", "pack_kind"})
      EXPECT_EQ(Pack::without_stamps(loaded.player[key]), Pack::without_stamps(sim().player[key]))
          << step << " " << key;
    for (int site : sites)
      EXPECT_EQ(Pack::without_stamps(inventory_grid(*loaded.house(site))),
                Pack::without_stamps(inventory_grid(*sim().house(site))))
          << step << " " << site;
  }
  static int id_of(const engine::Value& grid, const std::string& item) {
    for (const engine::Value& p : grid["pieces"])
      if (engine::get_text(p, "item") == item) return int(engine::get_int(p, "id"));
    return -1;
  }
};

TEST_F(PackRun, TheRealScreenCarriesGoodsThroughSavesAndLoads) {
  start(0.9, false);
  Village& v = sim();
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";

  // 1. The starter chest: each starter tool pressed goes onto the belt.
  Homestead::supplies(v);
  int chest = -1;
  for (const auto& [key, house] : v.houses.items())
    if (engine::get_bool(house, "starter")) chest = std::stoi(key);
  ASSERT_GE(chest, 0);
  ASSERT_TRUE(stand_by(chest));
  scene->interact({{"kind", "site"}, {"id", chest}}, engine::KEY_X);
  ASSERT_TRUE(pack()->visible());
  ASSERT_EQ(pack()->site, chest);
  const std::size_t starters = Homestead::starter_items().size();
  ASSERT_GT(starters, 0u);
  while (!inventory_grid(*v.house(chest))["pieces"].empty()) {
    const int id = int(engine::get_int(inventory_grid(*v.house(chest))["pieces"][0], "id"));
    const std::size_t left = inventory_grid(*v.house(chest))["pieces"].size();
    pack()->shelf->piece_pressed.emit(id);
    ASSERT_LT(inventory_grid(*v.house(chest))["pieces"].size(), left);
  }
  EXPECT_EQ(Grid::used_cells(belt()) + Grid::used_cells(bag()), int(starters));
  save_and_load("starter tools", {chest});

  // 2. The worn pack into the locker with what it holds, then a hide pack worn from there.
  Grid::store_piece(bag(), "wood", engine::Value::object(), 4);
  pack()->refresh();
  ASSERT_TRUE(pack()->store_button()->visible());
  pack()->store_button()->pressed.emit();
  EXPECT_EQ(engine::get_text(v.player, "pack_kind"), "");
  ItemGridRecord& locker = inventory_grid(*v.house(chest));
  const int cloth = id_of(locker, "pack_cloth");
  ASSERT_GE(cloth, 0);
  EXPECT_EQ(Grid::count((*Grid::find_piece(locker, cloth))["pocket"], "wood"), 4);
  ASSERT_TRUE(Grid::store_piece(locker, "pack_hide", engine::Value::object(), 1));
  pack()->refresh();
  pack()->shelf->piece_pressed.emit(id_of(locker, "pack_hide"));
  ASSERT_NE(pack()->swap_button(), nullptr);
  pack()->swap_button()->pressed.emit();
  EXPECT_EQ(engine::get_text(v.player, "pack_kind"), "pack_hide");
  save_and_load("packs", {chest});

  // 3. Goods dropped at the player's feet, with a pack lying there too, taken from the page.
  scene->change_tab("");
  pack()->close();
  const int cell = Land::index({int(std::lround(engine::get_real(v.player, "x"))),
                                int(std::lround(engine::get_real(v.player, "y")))});
  drop_goods(v, cell, "pack_cloth", 1, v.manor_site);
  drop_goods(v, cell, "rock", 3, v.manor_site);
  settle_ground(v, 60.0);
  scene->open_pack_on("ground", cell);
  ASSERT_TRUE(pack()->visible());
  ASSERT_EQ(pack()->ground_cell, cell);
  const int rock = id_of(pack()->shelf->board, "rock");
  ASSERT_GE(rock, 0);
  pack()->shelf->piece_pressed.emit(rock);
  EXPECT_EQ(Grid::count(bag(), "rock"), 3);
  EXPECT_TRUE(pack()->visible()) << "the pack still lies there";
  save_and_load("ground", {chest});

  // 4. A spare axe sold back in two presses.
  scene->change_tab("");
  pack()->close();
  Grid::store_piece(bag(), "wood_axe", engine::Value::object(), 1);
  Grid::store_piece(bag(), "wood_axe", engine::Value::object(), 1);
  scene->open_pack_on("", -1);
  engine::ui::Button* axe = nullptr;
  for (engine::ui::Button* b : pack()->return_buttons())
    if (b->text().find(Economy::result_name("wood_axe")) != std::string::npos) axe = b;
  ASSERT_NE(axe, nullptr);
  const std::int64_t copper = v.copper;
  const int axes = Grid::count(bag(), "wood_axe") + Grid::count(belt(), "wood_axe");
  axe->pressed.emit();
  EXPECT_EQ(v.copper, copper);
  axe->pressed.emit();
  EXPECT_GT(v.copper, copper);
  EXPECT_EQ(Grid::count(bag(), "wood_axe") + Grid::count(belt(), "wood_axe"), axes - 1);
  save_and_load("sell back", {chest});

  // 5. A workshop job fed from what is carried.
  scene->change_tab("");
  pack()->close();
  const int workshop = build_beside("workshop");
  ASSERT_GE(workshop, 0);
  const VlRecipe* row = Pack::PERSONAL_RECIPES().at("reed_arrow");
  Economy::ledger(v)["recipes"].push_back(row->id);
  for (const auto& [material, count] : Pack::PACK_RECIPES().at("reed_arrow"))
    Grid::store_piece(belt(), material, engine::Value::object(), int(count));
  scene->open_pack_on("storage", workshop);
  ASSERT_TRUE(pack()->visible());
  engine::ui::Button* arrows = nullptr;
  for (engine::ui::Button* b : pack()->recipe_buttons())
    if (b->text().find(Economy::result_name("reed_arrow")) == 0) arrows = b;
  ASSERT_NE(arrows, nullptr);
  ASSERT_FALSE(arrows->disabled());
  arrows->pressed.emit();
  EXPECT_FALSE(pack()->visible());
  EXPECT_EQ(engine::get_text(v.player["craft_job"], "item"), "reed_arrow");
  save_and_load("workshop job", {chest, workshop});
}

}  // namespace
}  // namespace vellmar::testing
