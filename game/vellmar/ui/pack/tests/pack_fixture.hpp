// A pack screen over a small village: a warehouse, a locker, a smithy, a workshop, the starter
// chest and a ground cell, with a scene double that says what is in reach and counts what the
// screen asks of the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

class FakePackGame : public PackGame {
 public:
  explicit FakePackGame(Village& v) : v_(v) {}
  Village& sim() override { return v_; }
  bool inside_manor() const override { return inside; }
  bool in_reach(const std::string& kind, std::int64_t id) const override {
    (void)kind, (void)id;
    return !far;
  }
  void show_pack_tab() override { ++tab_shown; }
  void close_pack_tab() override { ++tab_closed; }
  void notice(const std::string& text) override { notices.push_back(text); }
  PackLesson* lesson() override { return running; }

  bool inside = false, far = false;
  int tab_shown = 0, tab_closed = 0;
  std::vector<std::string> notices;
  PackLesson* running = nullptr;

 private:
  Village& v_;
};

// A lesson that runs and refuses everything.
struct StrictLesson : PackLesson {
  bool blocks_pack_close() const override { return true; }
  bool allows_drag(Board*, const ItemPieceRecord*) const override { return false; }
  bool allows_drop(Board*, int, Board*, Cell) const override { return false; }
  bool allows_select(Board*) const override { return false; }
  Cell designated_dest_cell() const override { return Pack::AUTO_PLACE; }
  bool maybe_start(PersonalPack&) override { return false; }
  void on_pack_changed() override {}
};

struct PackTest : GridTest {
  Village v{1};
  FakePackGame game{v};
  PersonalPack* pack = nullptr;
  const int warehouse = at(0, 14), locker = at(2, 14), smith = at(4, 14), workshop = at(6, 14);
  const int cell = at(4, 18);

  PackTest() {
    v.player["bag"] = Grid::pocket("pack_cloth");
    v.player["pack_kind"] = "pack_cloth";
    Homestead::initialize(v.player);
    for (const auto& [x, kind] : {std::pair{0, "warehouse"}, std::pair{2, "locker"},
                                  std::pair{4, "smith"}, std::pair{6, "workshop"}})
      v.add_house(at(x, 14), kind);
    pack = add(std::make_unique<PersonalPack>());
    pack->set_size({1280, 720});
  }

  engine::Value& bag() { return v.player["bag"]; }
  engine::Value& belt() { return v.player["hotbar"]; }
  ItemGridRecord& stock(int site) { return inventory_grid(*v.house(site)); }
  // Puts `n` of the item into the grid as a new stack and answers its id.
  static int put(engine::Value& grid, const char* item, int n = 1,
                 engine::Value marks = engine::Value::object()) {
    const int id = Grid::next_id(grid);
    EXPECT_TRUE(Grid::put_at(grid, item, marks, n, Grid::empty_cell(grid), id)) << item;
    return id;
  }
  static void fill(engine::Value& grid, const char* item = "rock") {
    while (Grid::empty_cell(grid).x >= 0) put(grid, item, Grid::stack_limit(item));
  }
  // A settled ground pile at the cell; answers its id.
  int drop(const char* item, int n = 1, engine::Value contents = engine::Value::object()) {
    drop_goods(v, cell, item, n, warehouse, false, -1, contents);
    v.ground_piles.back()["settle"] = 0.0;
    return int(engine::get_int(v.ground_piles.back(), "id"));
  }
  // The details line starts as the key's text does, up to its first placeholder.
  bool says(const std::string& key) const {
    const std::string t = engine::tr(key);
    return pack->details_text().rfind(t.substr(0, t.find('%')), 0) == 0;
  }

  // Everything a refusal must leave as it was.
  engine::Value state() {
    engine::Value s = engine::Value::object();
    for (const char* k : {"bag", "hotbar", "head", "body", "accessory_1", "pack_kind"})
      s[k] = engine::find(v.player, k) ? v.player[k] : engine::Value();
    s["copper"] = v.copper;
    s["chest"] = v.home_chest;
    s["piles"] = v.ground_piles;
    for (int site : {warehouse, locker, smith, workshop})
      s["stock"].push_back(inventory_grid(*v.house(site)));
    return Pack::without_stamps(s);
  }
};

}  // namespace vellmar::testing
