// Sections written as older versions wrote them, installed: goods counted per building become
// grids, the manor's goods move to the warehouses or the home chest, and grain keeps its field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::install;
using testing::old_board;
using testing::old_building;
using testing::old_section;
using testing::saves_as_current;
using testing::VillageScope;

constexpr int WAREHOUSE = 300;
constexpr int MANOR = 500;
constexpr int FARM = 900;

json piece(int id, const char* item, int x, int y, int amount = 1) {
  json p = {{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"rot", 0}};
  if (amount > 1) p["amount"] = amount;
  return p;
}

// Units of the item on the ground at the cell, bound for the destination.
int on_ground(const Village& v, int cell, int destination, const char* item) {
  int n = 0;
  for (const json& p : v.ground_piles) {
    if (p["cell"] == cell && p["destination"] == destination && p["item"] == item) {
      n += p.value("amount", 1);
    }
  }
  return n;
}

// A board of w by h filled in reading order with stacks of `amount` of the item.
json full_board(int w, int h, const char* item, int amount) {
  json pieces = json::array();
  for (int i = 0; i < w * h; ++i) pieces.push_back(piece(i + 1, item, i % w, i / w, amount));
  return old_board(w, h, pieces);
}

TEST(OldStores, CountsBecomeGridsAndEveryRedroppedPileKeepsItsSettling) {
  VillageScope config;
  const int limit = Grid::stack_limit("wood");
  const Extent size = Village::storage_size("warehouse", 1);
  const int capacity = size.w * size.h * limit;
  auto fixture = [&](json& d) {
    json store = old_building(4, "warehouse");
    store["stock"] = {{"wood", capacity + 5}};
    store["rack"] = {{"rock", 2}};
    d["houses"][std::to_string(WAREHOUSE)] = store;
    json manor = old_building(4, "manor");
    manor["stock"] = {{"rock", 1}};
    d["houses"][std::to_string(MANOR)] = manor;
    // Piles of that time held up to 100 goods: 2 stacks and a part of one now.
    d["ground_piles"] = {{{"id", 1},
                          {"cell", 200},
                          {"destination", WAREHOUSE},
                          {"item", "wood"},
                          {"amount", 2 * limit + 10},
                          {"settle", 0.25}},
                         {{"id", 2},
                          {"cell", 201},
                          {"destination", WAREHOUSE},
                          {"item", "grain"},
                          {"amount", 1},
                          {"settle", 0.0},
                          {"recovery_harvest", true}}};
  };
  Village v(0);
  ASSERT_EQ(install(v, old_section(4, fixture)), Error::OK);
  const json& store = v.houses[std::to_string(WAREHOUSE)];
  EXPECT_FALSE(store.contains("stock"));
  EXPECT_FALSE(store.contains("rack"));
  EXPECT_EQ(store["grid"]["w"], size.w);
  EXPECT_EQ(store["grid"]["h"], size.h);
  EXPECT_EQ(Grid::count(store["grid"], "wood"), capacity);
  // What the warehouse did not take lies at its door, bound for it; the manor keeps no grid.
  const int door = Migration::store_door(v, WAREHOUSE);
  EXPECT_EQ(on_ground(v, door, WAREHOUSE, "wood"), 5);
  EXPECT_EQ(on_ground(v, door, WAREHOUSE, "rock"), 2);
  EXPECT_FALSE(v.houses[std::to_string(MANOR)].contains("grid"));
  EXPECT_FALSE(v.houses[std::to_string(MANOR)].contains("stock"));
  EXPECT_EQ(on_ground(v, Migration::store_door(v, MANOR), MANOR, "rock"), 1);
  // The old pile is laid again in stacks of today, each still settling as the old one was.
  int stacks = 0;
  for (const json& p : v.ground_piles) {
    if (p["cell"] != 200) continue;
    ++stacks;
    EXPECT_DOUBLE_EQ(p["settle"].get<double>(), 0.25);
  }
  EXPECT_EQ(stacks, 3);
  EXPECT_EQ(on_ground(v, 200, WAREHOUSE, "wood"), 2 * limit + 10);
  for (const json& p : v.ground_piles) {
    if (p["cell"] == 201) EXPECT_TRUE(p.value("recovery_harvest", false));
  }
  EXPECT_TRUE(saves_as_current(v));

  // From version 5 buildings keep grids and one good a pile: nothing is laid again.
  Village w(0);
  ASSERT_EQ(install(w, old_section(5,
                                   [](json& d) {
                                     json store = old_building(5, "warehouse");
                                     store["grid"]["pieces"] = json::array({piece(1, "wood", 2, 1)});
                                     d["houses"][std::to_string(WAREHOUSE)] = store;
                                     d["ground_piles"] = {{{"id", 9},
                                                           {"cell", 200},
                                                           {"destination", WAREHOUSE},
                                                           {"item", "wood"},
                                                           {"amount", 1},
                                                           {"settle", 0.25}}};
                                   })),
            Error::OK);
  ASSERT_EQ(w.ground_piles.size(), 1u);
  EXPECT_EQ(w.ground_piles[0]["id"], 9);
  EXPECT_EQ(Grid::count(w.houses[std::to_string(WAREHOUSE)]["grid"], "wood"), 1);
  // Counts are a fault from version 5 on.
  EXPECT_EQ(testing::decode_code(old_section(5,
                                             [](json& d) {
                                               json store = old_building(5, "warehouse");
                                               store["stock"] = {{"wood", 1}};
                                               store.erase("grid");
                                               d["houses"][std::to_string(WAREHOUSE)] = store;
                                             })),
            Error::ERR_INVALID_DATA);
}

TEST(OldHarvest, GrainFindsItsFieldByVersion) {
  VillageScope config;
  struct Case {
    std::int64_t version;
    bool food_grown;
    bool pile, carrier, stored;  // which grain gets the field as "harvest_site"
  };
  const Case cases[] = {
      {8, true, true, true, true},
      {8, false, true, true, false},
      {9, true, true, true, false},
      {10, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const json section = old_section(c.version, [&](json& d) {
      json farm = old_building(c.version, "farm");
      farm["grid"] = old_board(2, 1, json::array({piece(1, "grain", 0, 0)}));
      d["houses"][std::to_string(FARM)] = farm;
      d["houses"][std::to_string(WAREHOUSE)] = old_building(c.version, "warehouse");
      d["food_grown"] = c.food_grown;
      d["ground_piles"] = {{{"id", 1},
                            {"cell", 200},
                            {"destination", FARM},
                            {"item", "grain"},
                            {"amount", 1},
                            {"settle", 0.0}},
                           {{"id", 2},
                            {"cell", 201},
                            {"destination", WAREHOUSE},
                            {"item", "grain"},
                            {"amount", 1},
                            {"settle", 0.0}}};
      d["people"] = {{{"id", 40},
                      {"name", "阿木"},
                      {"x", 4.0},
                      {"y", 5.0},
                      {"hp", 100.0},
                      {"cargo", "grain"},
                      {"load", 1},
                      {"depot", FARM}},
                     {{"id", 41},
                      {"name", "阿水"},
                      {"x", 4.0},
                      {"y", 6.0},
                      {"hp", 100.0},
                      {"cargo", "grain"},
                      {"load", 1},
                      {"depot", WAREHOUSE}}};
      d["serial"] = 50;
    });
    Village v(0);
    ASSERT_EQ(install(v, section), Error::OK);
    auto field_of = [](const json& record) { return record.value("harvest_site", -1); };
    for (const json& p : v.ground_piles) {
      EXPECT_EQ(field_of(p), p["id"] == 1 && c.pile ? FARM : -1) << p.dump();
    }
    EXPECT_EQ(field_of(v.people[0]), c.carrier ? FARM : -1);
    EXPECT_EQ(field_of(v.people[1]), -1);
    // The field itself has moved to its first quarter plot since (a later conversion).
    const std::string field = std::to_string(FARM + Land::CELL_COUNT);
    ASSERT_TRUE(v.houses.contains(field));
    EXPECT_EQ(field_of(v.houses[field]["grid"]["pieces"][0]), c.stored ? FARM : -1);
  }
}

// A version-17 manor holding goods, two warehouses with four free cells each and a ruined one.
json manor_goods(std::int64_t version) {
  return old_section(version, [version](json& d) {
    const Extent old = Village::storage_size("warehouse", 1, true);
    json manor = old_building(version, "manor");
    json pieces = json::array();
    for (int i = 0; i < 9; ++i) pieces.push_back(piece(i + 1, "iron", i % 4, i / 4, 30));
    json grain = piece(10, "grain", 1, 2, 5);
    grain["harvest_site"] = FARM;
    pieces.push_back(grain);
    manor["grid"] = old_board(4, 6, pieces);
    d["houses"][std::to_string(MANOR)] = manor;
    d["houses"][std::to_string(FARM)] = old_building(version, "farm");
    // In key order "1000" comes before "200" and "300".
    for (const int site : {1000, 200, WAREHOUSE}) {
      json store = old_building(version, "warehouse");
      store["grid"] = full_board(old.w, old.h, "rock", 30);
      d["houses"][std::to_string(site)] = store;
    }
    d["houses"]["200"]["ruined"] = true;
    d["orders"] = {
        {{"id", 7},
         {"kind", "home"},
         {"anchor", 700},
         {"cells", {700}},
         {"work", 0.0},
         {"wood", 5},
         {"rock", 2},
         {"parcels", {{{"item", "wood"}, {"amount", 3}}, {{"item", "rock"}, {"amount", 4}}}}}};
    d["blocked"] = {700};
    d["serial"] = 20;
  });
}

TEST(OldConstruction, ParcelsAreCountedAndTheManorsGoodsFillTheWarehousesInOrder) {
  VillageScope config;
  const Extent old = Village::storage_size("warehouse", 1, true);
  const Extent now = Village::storage_size("warehouse", 1);
  const int free_cells = now.w * now.h - old.w * old.h;
  ASSERT_GT(free_cells, 0);
  Village v(0);
  ASSERT_EQ(install(v, manor_goods(17)), Error::OK);
  // Delivered parcels leave the order's counts (never below nothing), and the list goes.
  ASSERT_EQ(v.orders.size(), 1u);
  EXPECT_EQ(v.orders[0]["wood"], 2);
  EXPECT_EQ(v.orders[0]["rock"], 0);
  EXPECT_FALSE(v.orders[0].contains("parcels"));
  // 270 iron: the warehouse "1000" fills first, the ruined "200" takes nothing, then "300".
  const int taken = free_cells * Grid::stack_limit("iron");
  EXPECT_EQ(Grid::count(v.houses["1000"]["grid"], "iron"), std::min(270, taken));
  EXPECT_EQ(Grid::count(v.houses["200"]["grid"], "iron"), 0);
  EXPECT_EQ(Grid::count(v.houses[std::to_string(WAREHOUSE)]["grid"], "iron"),
            std::min(270 - std::min(270, taken), taken));
  // The rest lies at the manor's door for the manor, the grain still marked with its field.
  const int door = Migration::store_door(v, MANOR);
  EXPECT_EQ(on_ground(v, door, MANOR, "iron"), std::max(0, 270 - 2 * taken));
  int grain = Grid::count(v.houses["1000"]["grid"], "grain") +
              Grid::count(v.houses[std::to_string(WAREHOUSE)]["grid"], "grain");
  for (const json& p : v.ground_piles) {
    if (p["item"] != "grain") continue;
    EXPECT_EQ(p["cell"], door);
    EXPECT_EQ(p["destination"], MANOR);
    EXPECT_EQ(p.value("harvest_site", -1), FARM);
    grain += p.value("amount", 1);
  }
  EXPECT_EQ(grain, 5);
  EXPECT_FALSE(v.houses[std::to_string(MANOR)].contains("grid"));
  EXPECT_EQ(Grid::count(v.home_chest, "iron"), 0);
  EXPECT_TRUE(saves_as_current(v));

  // From version 18 the orders are left as saved and the manor's goods go to the home chest
  // (what it cannot take at the manor's door); the warehouses receive nothing.
  Village w(0);
  ASSERT_EQ(install(w, manor_goods(18)), Error::OK);
  EXPECT_EQ(w.orders[0]["wood"], 5);
  EXPECT_EQ(w.orders[0]["rock"], 2);
  for (const char* site : {"1000", "200", "300"}) {
    EXPECT_EQ(Grid::count(w.houses[site]["grid"], "iron"), 0) << site;
  }
  EXPECT_FALSE(w.houses[std::to_string(MANOR)].contains("grid"));
  EXPECT_EQ(Grid::count(w.home_chest, "iron") +
                on_ground(w, Migration::store_door(w, MANOR), MANOR, "iron"),
            270);
  EXPECT_GT(Grid::count(w.home_chest, "iron"), 0);
}

TEST(OldChests, TheManorsGridEmptiesIntoTheHomeChestBelow25) {
  VillageScope config;
  const Extent chest = Village::LOCKER_SIZES[0];
  const int cells = chest.w * chest.h;
  auto fixture = [&](std::int64_t version) {
    return [&, version](json& d) {
      json manor = old_building(version, "manor");
      // A pendant at (2, 1) and one stack of wood more than the chest has cells.
      json pieces = json::array({piece(1, "jade_pendant", 2, 1)});
      for (int i = 0; i < cells; ++i) {
        pieces.push_back(piece(i + 2, "wood", i % 4, 2 + i / 4, Grid::stack_limit("wood")));
      }
      manor["grid"] = old_board(4, 2 + (cells + 3) / 4, pieces);
      d["houses"][std::to_string(MANOR)] = manor;
      json locker = old_building(version, "locker");
      locker["grid"] = old_board(Village::OLD_LOCKER_SIZES[0].w, Village::OLD_LOCKER_SIZES[0].h,
                                 json::array({piece(1, "rock", 3, 2)}));
      d["houses"][std::to_string(WAREHOUSE + Land::CELL_COUNT)] = locker;
      d["houses"][std::to_string(WAREHOUSE)] = old_building(version, "warehouse");
      d["serial"] = 60;
    };
  };
  Village v(0);
  ASSERT_EQ(install(v, old_section(24, fixture(24))), Error::OK);
  EXPECT_FALSE(v.houses[std::to_string(MANOR)].contains("grid"));
  // The pendant keeps its place; the wood takes the free cells; one stack is left over.
  const ItemPieceRecord* pendant = nullptr;
  for (const json& p : v.home_chest["pieces"]) {
    if (p["item"] == "jade_pendant") pendant = &p;
  }
  ASSERT_NE(pendant, nullptr);
  EXPECT_EQ((*pendant)["x"], 2);
  EXPECT_EQ((*pendant)["y"], 1);
  const int limit = Grid::stack_limit("wood");
  EXPECT_EQ(Grid::count(v.home_chest, "wood"), (cells - 1) * limit);
  EXPECT_EQ(on_ground(v, Migration::store_door(v, MANOR), MANOR, "wood"), limit);
  // Chests and stock grids take today's sizes, their pieces where they were.
  const json& locker = v.houses[std::to_string(WAREHOUSE + Land::CELL_COUNT)]["grid"];
  EXPECT_EQ(locker["w"], chest.w);
  EXPECT_EQ(locker["h"], chest.h);
  EXPECT_EQ(locker["pieces"][0]["x"], 3);
  EXPECT_EQ(v.houses[std::to_string(WAREHOUSE)]["grid"]["w"],
            Village::storage_size("warehouse", 1).w);
  EXPECT_TRUE(saves_as_current(v));

  // From 25 the manor keeps no grid, and a saved one is refused.
  EXPECT_EQ(testing::decode_code(old_section(25, fixture(25))), Error::ERR_INVALID_DATA);
}

}  // namespace
}  // namespace vellmar
