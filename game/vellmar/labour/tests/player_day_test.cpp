// A first day played as a player would: the starter tools, two fields tilled, sown and watered,
// a night's sleep, the harvest, hulling at the manor, a home built by hand and the first
// household moving in; the village is saved and loaded back between every two steps and the
// game goes on with the loaded copy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_recipe.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/clock/update.hpp"

namespace vellmar {
namespace {

using engine::canonical;
using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;

// Rice and wheat that ripen after one night, so a single day shows the whole round.
testing::Patch quick_crops() {
  return testing::all_of({
      testing::set_row("vl_tbcrop", "rice", {{"days", 1}, {"water_bonus_days", 1}}),
      testing::set_row("vl_tbcrop", "wheat", {{"days", 1}, {"water_bonus_days", 0}}),
      // The guided first wheat has its own span.
      testing::set_global("tutorial_wheat_days", 1),
  });
}

class PlayerDayTest : public ::testing::Test {
 protected:
  PlayerDayTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
  }
  ~PlayerDayTest() override {
    if (hand_spots_) FieldNodes::clear_spots();
    engine::set_locale(locale_);
  }

  // Saves the village as a file holds it, loads it into a fresh village and carries on with
  // that one. Saving the loaded village gives the very same data.
  void save_and_load(const char* step) {
    SCOPED_TRACE(step);
    const Value first = testing::through_text(testing::section_of(*v));
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(first);
    ASSERT_EQ(decoded.error, engine::Error::OK);
    auto back = std::make_unique<Village>(0);
    ASSERT_TRUE(Migration::restore_sim(*back, decoded, "vellmar"));
    const Value second = testing::through_text(testing::section_of(*back));
    for (const auto& [key, value] : first["data"].items()) {
      EXPECT_EQ(canonical(second["data"][key]), canonical(value)) << key;
    }
    EXPECT_EQ(second["data"].size(), first["data"].size());
    v = std::move(back);
  }

  int carried(const char* item) const {
    return Grid::count(v->player["bag"], item) + Grid::count(v->player["hotbar"], item);
  }
  // The free quarter lot nearest the manor that can be tilled and does (or does not) lie by
  // the water.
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
  // Tills the lot with the carried hoe, by the homestead's own rule.
  void till(int site) {
    ASSERT_EQ(till_error(*v, site), "");
    const Value hoe = {{"id", 0}, {"item", "hoe"}};
    EXPECT_EQ(Homestead::apply_use(*v, site, hoe, "till"), engine::tr("FARM_TILLED"));
  }
  // Works `count` spots of the kind near the manor to the end and picks up their yield. The
  // avatar's tool strokes belong to the player's own rules, which are not written yet: each
  // spot takes all its strokes at once here. Where the map has too few such spots, they are
  // set on open grass by hand.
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
        EXPECT_GT(collect_ground(*v, tile), 0) << kind << " at " << x << "," << y;
        ++done;
      }
    }
    ASSERT_EQ(done, count) << kind;
  }
  void stand_at(double x, double y) {
    v->player["x"] = x;
    v->player["y"] = y;
  }

  std::string locale_ = engine::locale();
  bool hand_spots_ = false;
  testing::VillageScope config_{quick_crops()};
  std::unique_ptr<Village> v = std::make_unique<Village>(1);
};

TEST_F(PlayerDayTest, AFirstDayFromTheFerryToTheFirstHousehold) {
  ASSERT_EQ(v->day, 1);

  // Morning: everything in the starter chest goes into the bag.
  int chest = -1;
  for (const int site : v->sites("locker")) {
    if (get_bool(*v->house(site), "starter")) chest = site;
  }
  ASSERT_GE(chest, 0);
  ASSERT_FALSE(starter_taken(*v));
  for (const std::string& item : ConfigDB::cfg().starter_items) {
    BuildingRecord& box = *v->house(chest);
    ASSERT_EQ(pull(*v, box, item, 1), 1) << item;
    ASSERT_TRUE(player_add_item(*v, item)) << item;
  }
  EXPECT_TRUE(starter_taken(*v));
  EXPECT_EQ(carried("hoe"), 1);
  EXPECT_EQ(carried("seed_rice"), 1);
  EXPECT_EQ(carried("seed_wheat"), 1);
  save_and_load("starter tools");

  // A paddy by the river and a wheat field away from it.
  const int paddy = tillable_lot(true);
  const int wheat = tillable_lot(false, paddy);
  ASSERT_GE(paddy, 0);
  ASSERT_GE(wheat, 0);
  till(paddy);
  till(wheat);
  EXPECT_EQ(farm_at(*v, paddy), paddy);
  save_and_load("tilled");

  const Result rice_sown = sow(*v, paddy, "rice");
  ASSERT_TRUE(rice_sown.ok) << rice_sown.key;
  const Result wheat_sown = sow(*v, wheat, "wheat");
  ASSERT_TRUE(wheat_sown.ok) << wheat_sown.key;
  EXPECT_EQ(carried("seed_rice"), 0);
  EXPECT_EQ(carried("seed_wheat"), 0);
  EXPECT_EQ(get_text(*v->house(wheat), "crop"), "wheat");
  save_and_load("sown");

  EXPECT_EQ(water_field(*v, wheat), "这格田已浇水。");
  EXPECT_DOUBLE_EQ(get_real(*v->house(wheat), "moisture"), Crops::WATERED);
  save_and_load("watered");

  // The day runs to the evening and the player goes to bed.
  testing::run_until(*v, testing::hour(21));
  ASSERT_TRUE(can_sleep(*v));
  ASSERT_TRUE(sleep_until_dawn(*v));
  ASSERT_EQ(v->day, 2);
  EXPECT_DOUBLE_EQ(get_real(*v->house(paddy), "growth"), 1.0);
  EXPECT_DOUBLE_EQ(get_real(*v->house(wheat), "growth"), 1.0);
  save_and_load("slept");

  EXPECT_EQ(player_harvest(*v, paddy), "Harvested " + Economy::result_name("paddy") + ".");
  EXPECT_EQ(player_harvest(*v, wheat), "Harvested " + Economy::result_name("wheat") + ".");
  const int paddy_grown = carried("paddy");
  EXPECT_EQ(paddy_grown, Crops::variety("rice")->yield);
  EXPECT_EQ(carried("wheat"), Crops::variety("wheat")->yield);
  EXPECT_EQ(get_text(*v->house(paddy), "crop"), "");
  save_and_load("harvested");

  // Hulling the paddy at the manor's work table, with the recipe bought first.
  const VlRecipe* hulling = Economy::recipe_for("manor", "grain");
  ASSERT_NE(hulling, nullptr);
  const std::int64_t price = Economy::recipe_price(*v, *hulling);
  const std::int64_t before = v->copper;
  const Result learned = Economy::buy_recipe(*v, Economy::seller(*hulling), *hulling);
  ASSERT_TRUE(learned.ok) << learned.key;
  EXPECT_EQ(v->copper, before - price);
  v->player["inside_manor"] = true;
  const Result hulled = craft_at_manor(*v, "grain");
  ASSERT_TRUE(hulled.ok) << hulled.key;
  EXPECT_EQ(carried("grain"), 1);
  EXPECT_EQ(carried("paddy"), paddy_grown - 1);
  v->player["inside_manor"] = false;
  save_and_load("hulled");

  // Timber and stone for a home: four trees felled and two outcrops broken east of the manor,
  // and what they drop picked up.
  gather("tree", 4);
  gather("outcrop", 2);
  EXPECT_GE(carried("wood"), 12);
  EXPECT_GE(carried("rock"), 6);
  save_and_load("gathered");

  // A home built by hand, on the first lot near the manor that takes one.
  std::int64_t order_id = -1;
  int home = -1;
  for (int y = 10; y < 20 && order_id < 0; ++y) {
    for (int x = 1; x < 6 && order_id < 0; ++x) {
      const int lot = Land::index({x, y});
      if (place_order(*v, "home", {lot}).key == "BUILD_FUNDED") {
        order_id = v->serial;
        home = lot;
      }
    }
  }
  ASSERT_GE(order_id, 0);
  save_and_load("home ordered");
  const Cell at = Land::cell(home);
  stand_at(at.x, at.y - 2.0);
  ASSERT_EQ(player_build_problem(*v, *find_order(*v, order_id)), "");
  for (int stroke = 0; stroke < 200 && find_order(*v, order_id) != nullptr; ++stroke) {
    const OrderRecord order = *find_order(*v, order_id);
    ASSERT_FALSE(player_build(*v, order, 1.0).empty());
    if (get_bool(v->player, "passed_out")) break;
  }
  ASSERT_EQ(find_order(*v, order_id), nullptr) << "the home is built before the player tires";
  EXPECT_EQ(get_text(*v->house(home), "kind"), "home");
  EXPECT_TRUE(get_bool(v->player, "settlement_open"));
  save_and_load("home built");

  // Enough sales and the first household arrives to live in it.
  const Economy::ArrivalRecord arrival = Economy::arrival(*v);
  ASSERT_TRUE(arrival.first);
  Economy::record_sale(*v, arrival.required);
  Economy::arrive_resident(*v);
  ASSERT_EQ(v->people.size(), 1u);
  EXPECT_EQ(get_int(v->people[0], "home_site"), home);
  EXPECT_TRUE(get_bool(v->player, "first_household_settled"));
  save_and_load("household arrived");
  EXPECT_EQ(carried("grain"), 1);
}

}  // namespace
}  // namespace vellmar
