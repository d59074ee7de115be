// Test helper for the quest book: a village in which every story of the catalogue is open and
// done, its counters brought to their targets through the game state they are read from.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// Every story's gate open and its counter at its target, with nothing claimed. Buildings the
// counters count are added on free lots where the village has none; only the commons book,
// whose quotas are not kept yet, stays short.
inline void every_story_done(Village& v) {
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.day = std::max<std::int64_t>(v.day, 30);
  for (const char* key : {"seed", "defense", "first_sale", "worker"}) Economy::award(v, key);
  v.player["harvested"] = 100;
  v.player["received_rod"] = true;
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    v.player["proficiency"][std::string(skill)] = Skills::thresholds(skill).back();
  }
  engine::Value& recipes = Economy::ledger(v)["recipes"];
  recipes = engine::Value::array();
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) recipes.push_back(row.id);
  for (const VlTownResident& row : ConfigDB::tables().tbTownResident.get_data_list()) {
    Quests::register_town_bond(v, row.id, 50);
  }
  for (const char* kind :
       {"market", "mine", "kiln", "pasture", "warehouse", "home", "canteen", "water_pestle"}) {
    if (!v.sites(kind).empty()) continue;
    const int site = large_detail::find_lot(v, kind);
    if (site >= 0) v.add_house(site, kind);
  }
  for (const int mine : v.sites("mine")) {
    (*v.house(mine))["miners"] = {{"1", "wood_pick"}, {"2", "iron_pick"}};
    break;
  }
  v.player["range_survey"] = {{"day", v.day}, {"deepest", 120}};
  v.player["defense"]["due"] = v.day + 3;
  v.wave = std::max<std::int64_t>(v.wave, 3);
  v.land.paved_tiles = std::max(v.land.paved_tiles, 30);
  engine::Value& guide = Quests::state(v)["guide"];
  for (const VlFish& fish : ConfigDB::tables().tbFish.get_data_list()) {
    guide[fish.id] = {{"river", 1}};
  }
  Quests::set_count(v, "made_pack_hide", 1);
  Quests::set_count(v, "hunter_member", 1);
  Quests::set_count(v, "mountain_visit", 1);
  for (const char* fair : {"fair_0", "fair_1", "fair_2", "fair_3"}) Quests::set_count(v, fair, 1);
  Quests::letter(v, "copper_lesson", "邵铁生来信：铜矿石要认得。", engine::Value::object());
  // Every counter that nothing derives is stored at its story's target.
  for (const Quests::StoryRow& row : Quests::STORIES()) {
    if (Quests::progress(v, row.counter) < std::max<std::int64_t>(1, row.target)) {
      Quests::set_count(v, row.counter, std::max<std::int64_t>(1, row.target));
    }
  }
}

}  // namespace vellmar::testing
