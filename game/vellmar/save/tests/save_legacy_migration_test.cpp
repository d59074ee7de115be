// Older saves installed into a running village: fields moved to quarter plots, cloth packs laid
// onto their new size, worn tools put away, and letters given their metadata.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::aged;
using testing::install;
using testing::saves_as_current;
using testing::VillageScope;

constexpr int Q = Land::CELL_COUNT;

// A board of `w` by `h` holding `n` single units of `item` in reading order.
json filled(int w, int h, int n, const char* item = "wood") {
  json pieces = json::array();
  for (int i = 0; i < n; ++i) {
    pieces.push_back({{"id", i + 1}, {"item", item}, {"x", i % w}, {"y", i / w}, {"rot", 0}});
  }
  return {{"w", w}, {"h", h}, {"pieces", pieces}, {"personal", true}};
}

int piles_at(const Village& v, int cell, int destination) {
  int n = 0;
  for (const json& p : v.ground_piles) {
    n += p["cell"] == cell && p["destination"] == destination ? p.value("amount", 1) : 0;
  }
  return n;
}

bool logged(const Village& v, const char* key) {
  return std::any_of(v.reports.begin(), v.reports.end(),
                     [&](const json& e) { return e.dump().find(key) != std::string::npos; });
}

TEST(PackResizeCloth, OldBoardsKeepTheirRunningIndex) {
  VillageScope config;
  // 30 single pieces on the old 7 by 5 board: the first 24 in row order stay, 6 are returned.
  json board = filled(7, 5, 30);
  const std::vector<json> spilled = Pack::resize_cloth(board);
  EXPECT_EQ(board["w"], 12);
  EXPECT_EQ(board["h"], 2);
  EXPECT_TRUE(board["personal"].get<bool>());
  ASSERT_EQ(board["pieces"].size(), 24u);
  ASSERT_EQ(spilled.size(), 6u);
  for (std::size_t i = 0; i < spilled.size(); ++i) EXPECT_EQ(spilled[i]["id"], 25 + int(i));
  // Index 10 of the old board, (3, 1), lands on index 10 of the new one, (10, 0).
  const ItemPieceRecord* tenth = Grid::find_piece(board, 11);
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ((*tenth)["x"], 10);
  EXPECT_EQ((*tenth)["y"], 0);

  // A piece past the new last row takes the first free cell; amounts and marks go along.
  json sparse = {{"w", 7},
                 {"h", 5},
                 {"pieces",
                  {{{"id", 4},
                    {"item", "grain"},
                    {"x", 6},
                    {"y", 4},
                    {"rot", 0},
                    {"amount", 3},
                    {"harvest_site", 500}},
                   {{"id", 9}, {"item", "wood"}, {"x", 0}, {"y", 0}, {"rot", 0}}}}};
  EXPECT_TRUE(Pack::resize_cloth(sparse).empty());
  const ItemPieceRecord* grain = Grid::find_piece(sparse, 4);
  ASSERT_NE(grain, nullptr);
  EXPECT_EQ((*grain)["x"], 1);
  EXPECT_EQ((*grain)["y"], 0);
  EXPECT_EQ((*grain)["amount"], 3);
  EXPECT_EQ((*grain)["harvest_site"], 500);

  // Boards of any other size are left alone.
  for (const json& other : {filled(12, 2, 24), filled(7, 4, 5), filled(12, 3, 30)}) {
    json copy = other;
    EXPECT_TRUE(Pack::resize_cloth(copy).empty());
    EXPECT_EQ(copy, other);
  }
}

// A village of version 21: fields on whole cells, a field order, no homestead keys yet.
class HomesteadMigration : public ::testing::Test {
 protected:
  void SetUp() override {
    live.add_house(100, "farm");
    live.add_house(100 + Q, "locker");  // the first quarter of cell 100 is taken
    live.add_house(300, "farm");
    for (int quarter = 1; quarter <= 4; ++quarter) live.add_house(300 + quarter * Q, "locker");
    json person = live.actor(50, "阿木", 100);
    person["contract"] = 100;
    person["depot"] = 100;
    live.people.push_back(person);
    live.serial = 60;
    drop_goods(live, 101, "grain", 2, 100);
  }
  json section(std::int64_t version = 21) {
    return aged(live, version, [](json& d) {
      json& p = d["player"];
      for (const char* key :
           {"hotbar", "hotbar_slot", "stamina", "exhausted", "intro_seen", "guide_step",
            "starter_looted", "passed_out", "inside_manor", "practiced_rice", "tutorial_slept"}) {
        p.erase(key);
      }
      p["training"] = "skip";
      // The starter chest came with the homestead; fields could still be ordered on a cell.
      json houses = json::object();
      for (auto& [key, h] : d["houses"].items()) {
        if (!h.value("starter", false)) houses[key] = h;
      }
      d["houses"] = houses;
      d["orders"].push_back({{"id", 55},
                             {"kind", "farm"},
                             {"anchor", 400},
                             {"cells", {400}},
                             {"work", 0.0},
                             {"started", true}});
      d["blocked"].push_back(400);
    });
  }
  VillageScope config;
  Village live{5};
};

TEST_F(HomesteadMigration, FieldsMoveToQuarterPlotsAndOrdersBecomeFields) {
  Village v(0);
  ASSERT_EQ(install(v, section()), Error::OK);
  // Cell 100's first quarter is taken: the field takes the second; its worker and pile follow.
  const int moved = 100 + 2 * Q;
  EXPECT_FALSE(v.houses.contains("100"));
  ASSERT_TRUE(v.houses.contains(std::to_string(moved)));
  EXPECT_EQ(v.houses[std::to_string(moved)]["kind"], "farm");
  EXPECT_EQ(v.people[0]["contract"], moved);
  EXPECT_EQ(v.people[0]["depot"], moved);
  EXPECT_EQ(piles_at(v, 101, moved), 2);
  // Every quarter of cell 300 holds a chest: that field stays on its cell.
  EXPECT_EQ(v.houses["300"]["kind"], "farm");
  // The field order is now a field on the first quarter of its anchor, and its cell is free.
  EXPECT_TRUE(std::none_of(v.orders.begin(), v.orders.end(),
                           [](const json& o) { return o["kind"] == "farm"; }));
  EXPECT_EQ(v.houses[std::to_string(400 + Q)]["kind"], "farm");
  EXPECT_EQ(std::count(v.land.blocked.begin(), v.land.blocked.end(), 400), 0);
  EXPECT_EQ(v.building_at(400 + Q), 400 + Q);
  // The player is an older hand: tutorial behind, homestead defaults filled, one starter chest.
  EXPECT_EQ(v.player["training"], "done");
  EXPECT_EQ(v.player["guide_step"], 5);
  EXPECT_TRUE(v.player["intro_seen"].get<bool>());
  EXPECT_TRUE(v.player["tutorial_slept"].get<bool>());
  EXPECT_EQ(v.player["hotbar"]["w"], 12);
  int starters = 0;
  for (const auto& [key, h] : v.houses.items()) starters += h.value("starter", false);
  EXPECT_EQ(starters, 1);
  EXPECT_TRUE(saves_as_current(v));
}

TEST_F(HomesteadMigration, GuidedPlayersAndLaterVersionsKeepTheirState) {
  // Training other than "skip" or "done" stays guided.
  const json guided = aged(live, 21, [](json& d) { d["player"]["training"] = "choice"; });
  Village v(0);
  ASSERT_EQ(install(v, guided), Error::OK);
  EXPECT_EQ(v.player["training"], "guided");
  // From version 22 the fields stay where they were saved.
  Village w(0);
  ASSERT_EQ(install(w, aged(live, 22)), Error::OK);
  EXPECT_EQ(w.houses["100"]["kind"], "farm");
  EXPECT_EQ(w.people[0]["contract"], 100);
  EXPECT_TRUE(saves_as_current(w));
}

// A version-22 player with a cloth bag of the old size and tools in the retired worn slots.
class EquipmentMigration : public ::testing::Test {
 protected:
  json section(const std::function<void(json&)>& edit) {
    return aged(live, 22, [&](json& d) {
      json& p = d["player"];
      p["x"] = 6.0;
      p["y"] = 9.0;
      p["pack_kind"] = "pack_cloth";
      edit(d);
    });
  }
  int player_cell() const { return Land::index({6, 9}); }
  VillageScope config;
  Village live{5};
};

TEST_F(EquipmentMigration, AToolGoesToTheHotbarAndTheBagTakesItsNewSize) {
  Village v(0);
  ASSERT_EQ(install(v, section([](json& d) {
                      d["player"]["bag"] = filled(7, 5, 10);
                      d["player"]["hotbar"] = filled(7, 1, 0);
                      d["player"]["tool"] = "iron_pick";
                    })),
            Error::OK);
  EXPECT_EQ(v.player["hotbar"]["w"], 12);
  EXPECT_TRUE(v.player["hotbar"]["personal"].get<bool>());
  EXPECT_EQ(Grid::count(v.player["hotbar"], "iron_pick"), 1);
  EXPECT_EQ(v.player["bag"]["w"], 12);
  EXPECT_EQ(v.player["bag"]["h"], 2);
  EXPECT_EQ(Grid::count(v.player["bag"], "wood"), 10);
  EXPECT_FALSE(v.player.contains("tool"));
  EXPECT_FALSE(v.player.contains("weapon"));
  EXPECT_FALSE(logged(v, "SAVE_LEGACY_PACK_OVERFLOW"));
  EXPECT_TRUE(saves_as_current(v));
}

TEST_F(EquipmentMigration, WhatDoesNotFitLiesAtThePlayersFeet) {
  // A full 12-wide hotbar sends the pick to the bag; 22 pieces leave two cells of the new bag.
  Village v(0);
  ASSERT_EQ(install(v, section([](json& d) {
                      d["player"]["bag"] = filled(7, 5, 22);
                      d["player"]["hotbar"] = filled(12, 1, 12, "rock");
                      d["player"]["tool"] = "iron_pick";
                      d["player"]["weapon"] = "sword";
                    })),
            Error::OK);
  EXPECT_EQ(Grid::count(v.player["bag"], "iron_pick"), 1);
  EXPECT_EQ(Grid::count(v.player["bag"], "sword"), 1);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "iron_pick"), 0);
  EXPECT_FALSE(logged(v, "SAVE_LEGACY_PACK_OVERFLOW"));

  // 30 pieces: six spill at the player's cell for the manor, and so does the pick.
  Village w(0);
  ASSERT_EQ(install(w, section([](json& d) {
                      d["player"]["bag"] = filled(7, 5, 30);
                      d["player"]["hotbar"] = filled(12, 1, 12, "rock");
                      d["player"]["tool"] = "iron_pick";
                    })),
            Error::OK);
  EXPECT_EQ(Grid::count(w.player["bag"], "wood"), 24);
  EXPECT_EQ(w.player["bag"]["pieces"].size(), 24u);
  int wood = 0, picks = 0;
  for (const json& p : w.ground_piles) {
    if (p["cell"] != player_cell() || p["destination"] != w.manor_site) continue;
    wood += p["item"] == "wood" ? p.value("amount", 1) : 0;
    picks += p["item"] == "iron_pick" ? p.value("amount", 1) : 0;
  }
  EXPECT_EQ(wood, 6);
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(logged(w, "SAVE_LEGACY_PACK_OVERFLOW"));
  EXPECT_TRUE(saves_as_current(w));
}

TEST_F(EquipmentMigration, StoredAndDroppedPacksAreResizedToo) {
  live.add_house(900, "warehouse");
  const int door = Migration::store_door(live, 900);
  json carrier = live.actor(50, "阿木", 900);
  carrier["cargo"] = "pack_cloth";
  carrier["load"] = 1;
  carrier["pocket"] = filled(7, 5, 27);
  live.people.push_back(carrier);
  live.serial = 60;
  Village v(0);
  ASSERT_EQ(install(v, section([](json& d) {
                      json pocket = filled(7, 5, 25, "rock");
                      pocket.erase("personal");
                      d["houses"]["900"]["grid"]["pieces"].push_back({{"id", 1},
                                                                      {"item", "pack_cloth"},
                                                                      {"x", 0},
                                                                      {"y", 0},
                                                                      {"rot", 0},
                                                                      {"pocket", pocket}});
                      d["ground_piles"].push_back({{"id", 77},
                                                   {"cell", 200},
                                                   {"destination", 900},
                                                   {"item", "pack_cloth"},
                                                   {"amount", 1},
                                                   {"settle", 0.0},
                                                   {"pocket", filled(7, 5, 26)}});
                    })),
            Error::OK);
  const json& stored = v.houses["900"]["grid"]["pieces"][0]["pocket"];
  EXPECT_EQ(stored["w"], 12);
  EXPECT_EQ(stored["pieces"].size(), 24u);
  int rock_at_door = 0;
  for (const json& p : v.ground_piles) {
    if (p["item"] == "rock" && p["cell"] == door && p["destination"] == 900) {
      rock_at_door += p.value("amount", 1);
    }
  }
  EXPECT_EQ(rock_at_door, 1);
  const auto dropped = std::find_if(v.ground_piles.begin(), v.ground_piles.end(),
                                    [](const json& p) { return p["id"] == 77; });
  ASSERT_NE(dropped, v.ground_piles.end());
  EXPECT_EQ((*dropped)["pocket"]["w"], 12);
  EXPECT_EQ(piles_at(v, 200, 900), 1 + 2);  // the pack itself and its two spilled woods
  // The carrier keeps 24 and leaves three where it stands, for the manor.
  EXPECT_EQ(v.people[0]["pocket"]["w"], 12);
  EXPECT_EQ(v.people[0]["pocket"]["pieces"].size(), 24u);
  const int stand = Land::index({int(std::floor(v.people[0]["x"].get<double>() + 0.5)),
                                 int(std::floor(v.people[0]["y"].get<double>() + 0.5))});
  EXPECT_EQ(piles_at(v, stand, v.manor_site), 3);
  EXPECT_TRUE(logged(v, "SAVE_LEGACY_PACK_OVERFLOW"));
  EXPECT_TRUE(saves_as_current(v));
}

TEST(LetterMetadata, InferredFromKeyOrBody) {
  VillageScope config;
  struct Case {
    const char* key;
    const char* body;
    const char* title;
    const char* sender;
    const char* action;
  };
  const Case cases[] = {
      {"canteen_plan", "任意", "兴建村中食堂", "vuv", ""},
      {"mastery", "沈阿芹来信：……", "钓鱼5级传承来信", "沈阿芹", "professions"},
      {"note_1", "阿福捎信：今晚有雨。", "乡亲来信", "阿福", ""},
      {"note_2", " 王大娘 托话 ：米价涨了。", "乡亲来信", "王大娘", ""},
      {"note_3", "没有冒号的信。", "乡亲来信", "乡邻", ""},
      {"note_4", "：开头就是冒号", "乡亲来信", "乡邻", ""},
      {"note_5", "一二三四五六七八九：太远", "乡亲来信", "乡邻", ""},
      {"note_6", "来信：只有动词", "乡亲来信", "乡邻", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const json meta = Quests::infer_mail_meta(c.key, c.body);
    EXPECT_EQ(meta["title"], c.title);
    EXPECT_EQ(meta["sender"], c.sender);
    EXPECT_EQ(meta["kind"], "permanent");
    EXPECT_EQ(meta["action"], c.action);
  }
  const json wood = Quests::infer_mail_meta("wood10", "");
  EXPECT_TRUE(wood["title"].get<std::string>().ends_with("10级传承来信"));
  EXPECT_EQ(wood["sender"], "顾榫");
  EXPECT_EQ(wood["action"], "professions");
  EXPECT_EQ(Quests::infer_mail_meta("canteen_plan", "")["track"], "canteen");
}

TEST(LetterMetadata, OlderSavesGetItBelow47) {
  VillageScope config;
  Village live(5);
  live.day = 9;
  auto letters = [](json& d) {
    d["player"]["quests"] = {{"counts", json::object()},
                             {"mail", {{"canteen_plan", "……"}, {"note", "阿福捎信：雨。"}}},
                             {"mail_meta", {{"note", {{"title", "旧信"}, {"seq", 4}}}}},
                             {"mail_seq", 4}};
  };
  Village v(0);
  ASSERT_EQ(install(v, aged(live, 46, letters)), Error::OK);
  const json& book = v.player["quests"];
  ASSERT_TRUE(book["mail_meta"].contains("canteen_plan"));
  const json& meta = book["mail_meta"]["canteen_plan"];
  EXPECT_EQ(meta["title"], "兴建村中食堂");
  EXPECT_EQ(meta["day"], 9);
  EXPECT_EQ(meta["seq"], 5);
  EXPECT_EQ(meta["read"], false);
  EXPECT_EQ(meta["expire_day"], 0);
  EXPECT_EQ(book["mail_meta"]["note"]["title"], "旧信");  // kept as it was
  EXPECT_EQ(book["mail_seq"], 5);
  EXPECT_TRUE(v.player["first_household_settled"].get<bool>());
  // A new letter follows on with the next number; a key already received is not sent again.
  EXPECT_FALSE(Quests::letter(v, "note", "又一封", json::object()));
  EXPECT_TRUE(Quests::letter(v, "later", "阿福留笺：晚些再来。", json::object()));
  EXPECT_EQ(v.player["quests"]["mail_meta"]["later"]["seq"], 6);
  EXPECT_EQ(v.player["quests"]["mail_meta"]["later"]["sender"], "阿福");
  EXPECT_TRUE(saves_as_current(v));

  // From 47 the saved metadata is taken as it is.
  Village w(0);
  ASSERT_EQ(install(w, aged(live, 47, letters)), Error::OK);
  EXPECT_FALSE(w.player["quests"]["mail_meta"].contains("canteen_plan"));
}

}  // namespace
}  // namespace vellmar
