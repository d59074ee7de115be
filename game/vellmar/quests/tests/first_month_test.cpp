// A first month played headless with the real rules, as a player would start it: the starter
// chest, two fields sown and watered, timber and stone gathered, the axe made at the manor, a
// warehouse and a dock built by hand, a craft bought; every day run step by step to the night's
// sleep. The main stories open in their order, each claim pays once, the tracked id is sound
// after every step, and each dawn's save loads back to the same village.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

using engine::Value;

class FirstMonth : public ::testing::Test {
 protected:
  FirstMonth() {
    v->player["intro_seen"] = true;
    v->player["training"] = "guided";
  }
  ~FirstMonth() override {
    if (hand_spots_) FieldNodes::clear_spots();
  }

  // What the scene asks of the book after a step of play: the guide's lesson, the main stories
  // opened since, and the tracked id, which must be one the book can follow and save.
  void look() {
    Homestead::tutorial_key(*v);
    for (const std::string& id : Quests::auto_accept_main_stories(*v)) accepted_.push_back(id);
    const std::string id = Quests::ensure_default_tracked(*v);
    if (id.empty() || id == "survey" || id == "ferry") return;
    if (id == "guide") {
      EXPECT_TRUE(Quests::opening_guide_active(*v)) << "day " << v->day;
    } else if (id == "daily" || id == "weekly") {
      EXPECT_FALSE(Quests::active_commission(*v, id).is_null()) << id;
    } else {
      EXPECT_TRUE(Quests::story_open(*v, id)) << id << " on day " << v->day;
    }
  }
  // Claims every story that waits for it, as the journal's buttons would, and checks that each
  // pays its reward once.
  void claim_ready() {
    for (const Quests::StoryRow& row : Quests::STORIES()) {
      if (!Quests::story_open(*v, row.id) || !Quests::story_done(*v, row.id)) continue;
      const std::int64_t copper = v->copper;
      ASSERT_TRUE(Quests::claim(*v, row.id)) << row.id;
      EXPECT_EQ(v->copper, copper + row.reward) << row.id;
      EXPECT_TRUE(claims_.insert(row.id).second) << row.id << " claimed twice";
      EXPECT_FALSE(Quests::claim(*v, row.id)) << row.id;
      look();
    }
  }
  // Steps the day to the evening with a look after every step, and sleeps to the next dawn.
  void to_next_dawn() {
    while (Calendar::timeline(v->clock) < testing::hour(21)) {
      update(*v, 0.05);
      look();
    }
    ASSERT_TRUE(sleep_until_dawn(*v));
    look();
    save_and_load();
  }
  // Saves the village as a file holds it, loads it into a fresh village and carries on with it.
  void save_and_load() {
    const Value first = testing::through_text(testing::section_of(*v));
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(first);
    ASSERT_EQ(decoded.error, engine::Error::OK) << "day " << v->day;
    auto back = std::make_unique<Village>(0);
    ASSERT_TRUE(Migration::restore_sim(*back, decoded, "vellmar"));
    const Value second = testing::through_text(testing::section_of(*back));
    EXPECT_EQ(engine::canonical(second["data"]), engine::canonical(first["data"]))
        << "day " << v->day;
    v = std::move(back);
  }

  int carried(const char* item) const {
    return Grid::count(v->player["bag"], item) + Grid::count(v->player["hotbar"], item);
  }
  void stand_at(double x, double y) {
    v->player["x"] = x;
    v->player["y"] = y;
  }
  // The free quarter lot nearest the manor that can be tilled, by the water or away from it.
  int tillable_lot(bool by_water, int besides = -1) const {
    const MapPoint manor = Land::lot_point(v->manor_site);
    int best = -1;
    double best_distance = 1e9;
    for (int site = Land::CELL_COUNT; site < 5 * Land::CELL_COUNT; ++site) {
      if (site == besides || !till_error(*v, site).empty()) continue;
      if (rice_by_water(*v, site) != by_water) continue;
      const MapPoint at = Land::lot_point(site);
      const double d = std::hypot(at.x - manor.x, at.y - manor.y);
      if (d < best_distance) {
        best_distance = d;
        best = site;
      }
    }
    return best;
  }
  // Works `count` spots of the kind near the manor to the end and picks up their yield; each
  // spot takes its strokes at once. Spots are set on open grass where the map has too few.
  void gather(const char* kind, int count) {
    int done = 0;
    for (int y = 8; y < 24 && done < count; ++y) {
      for (int x = 8; x < 14 && done < count; ++x) {
        const int tile = Land::index({x, y});
        if (!deposit_ground(*v, tile)) continue;
        if (FieldNodes::kind_at(tile).empty()) {
          FieldNodes::set_spot(tile, kind);
          hand_spots_ = true;
        }
        if (FieldNodes::kind_at(tile) != kind || !deposit_open(*v, tile)) continue;
        stand_at(x, y + 0.5);
        ASSERT_EQ(work_deposit(*v, tile, tile, true, FieldNodes::full_yield(kind)), 0);
        settle_ground(*v, 1.0);
        collect_ground(*v, tile);
        ++done;
      }
    }
    ASSERT_EQ(done, count) << kind;
  }
  // Orders the kind on the first lot near the manor that takes it and builds it by hand, over
  // as many days as the player's stamina needs.
  void build(const char* kind) {
    std::int64_t order_id = -1;
    int site = -1;
    for (int y = 4; y < 30 && order_id < 0; ++y) {
      for (int x = 0; x < 16 && order_id < 0; ++x) {
        const int lot = Land::index({x, y});
        if (place_order(*v, kind, {lot}).key == "BUILD_FUNDED") {
          order_id = v->serial;
          site = lot;
        }
      }
    }
    ASSERT_GE(order_id, 0) << kind;
    const Cell at = Land::cell(site);
    for (int day = 0; day < 4 && find_order(*v, order_id) != nullptr; ++day) {
      stand_at(at.x, at.y - 2.0);
      for (int stroke = 0; stroke < 200 && find_order(*v, order_id) != nullptr; ++stroke) {
        if (!player_build_problem(*v, *find_order(*v, order_id)).empty()) break;
        const OrderRecord order = *find_order(*v, order_id);
        if (player_build(*v, order, 1.0).empty() || engine::get_bool(v->player, "passed_out")) {
          break;
        }
      }
      look();
      if (find_order(*v, order_id) != nullptr) to_next_dawn();
    }
    ASSERT_EQ(find_order(*v, order_id), nullptr) << kind << " built";
    look();
  }

  testing::VillageScope config_;
  std::unique_ptr<Village> v = std::make_unique<Village>(11);
  std::vector<std::string> accepted_;
  std::set<std::string> claims_;
  bool hand_spots_ = false;
};

TEST_F(FirstMonth, TheMainLineOpensInOrderAndEveryClaimPaysOnce) {
  look();
  EXPECT_EQ(Quests::ensure_default_tracked(*v), "guide");

  // The starter chest: its tools and seeds go into the bag.
  for (const int site : v->sites("locker")) {
    if (!engine::get_bool(*v->house(site), "starter")) continue;
    for (const std::string& item : ConfigDB::cfg().starter_items) {
      ASSERT_EQ(pull(*v, *v->house(site), item, 1), 1) << item;
      ASSERT_TRUE(player_add_item(*v, item)) << item;
    }
  }
  look();
  EXPECT_TRUE(Quests::story_done(*v, "seed"));
  claim_ready();

  // A paddy by the river and a wheat field, sown and watered.
  const int paddy = tillable_lot(true);
  const int wheat = tillable_lot(false, paddy);
  ASSERT_GE(paddy, 0);
  ASSERT_GE(wheat, 0);
  const Value hoe = {{"id", 0}, {"item", "hoe"}};
  for (const int site : {paddy, wheat}) {
    EXPECT_EQ(Homestead::apply_use(*v, site, hoe, "till"), engine::tr("FARM_TILLED"));
  }
  // Sown from the hotbar and watered with the can, as the avatar's uses do it.
  EXPECT_NE(Homestead::apply_use(*v, paddy, {{"id", 0}, {"item", "seed_rice"}}, "sow"), "");
  EXPECT_NE(Homestead::apply_use(*v, wheat, {{"id", 0}, {"item", "seed_wheat"}}, "sow"), "");
  EXPECT_NE(
      Homestead::apply_use(*v, wheat, {{"id", 0}, {"item", "watering_can"}, {"water", 9}}, "water"),
      "");
  EXPECT_EQ(engine::get_int(v->player, "guide_step"), 4);
  look();
  EXPECT_TRUE(Quests::story_done(*v, "plant_crop"));
  EXPECT_FALSE(Quests::opening_guide_active(*v));
  claim_ready();

  // Timber and stone, the axe's craft bought and the axe made at the manor's table.
  gather("tree", 8);
  gather("outcrop", 4);
  const VlRecipe* axe = Economy::recipe_for("manor", "wood_axe");
  ASSERT_NE(axe, nullptr);
  ASSERT_TRUE(Economy::buy_recipe(*v, Economy::seller(*axe), *axe).ok);
  v->player["inside_manor"] = true;
  ASSERT_TRUE(craft_at_manor(*v, "wood_axe").ok);
  v->player["inside_manor"] = false;
  look();
  claim_ready();
  EXPECT_TRUE(claims_.count("woodcraft"));

  // A warehouse, then the dock at the market's river bank.
  build("warehouse");
  claim_ready();
  EXPECT_TRUE(claims_.count("storehouse"));
  EXPECT_TRUE(claims_.count("market")) << "the axe's craft was the first bought";
  build("market");
  claim_ready();
  EXPECT_TRUE(claims_.count("dock"));

  // The rest of the month.
  while (v->day < 30) {
    to_next_dawn();
    claim_ready();
  }

  // Each main story was announced once, in the main line's order.
  std::vector<std::size_t> at;
  for (const std::string& id : accepted_) {
    const auto it = std::find(Quests::MAIN_STORIES.begin(), Quests::MAIN_STORIES.end(), id);
    ASSERT_NE(it, Quests::MAIN_STORIES.end()) << id;
    at.push_back(std::size_t(it - Quests::MAIN_STORIES.begin()));
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(std::set<std::size_t>(at.begin(), at.end()).size(), at.size());
  for (const char* id : {"seed", "plant_crop", "woodcraft", "storehouse", "market", "dock"}) {
    EXPECT_TRUE(claims_.count(id)) << id;
    EXPECT_NE(std::find(accepted_.begin(), accepted_.end(), id), accepted_.end()) << id;
  }
  EXPECT_TRUE(Quests::valid(Quests::state(*v)));
}

}  // namespace
}  // namespace vellmar
