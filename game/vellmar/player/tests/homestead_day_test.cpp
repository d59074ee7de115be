// A new village's first days on the real clock, played through the homestead's own rules: the
// farming lesson from the starter chest to the first harvest, an irrigated field and a water
// pestle working overnight, saved and loaded between the steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;

class HomesteadDay : public ::testing::Test {
 protected:
  // Saves the village as a file holds it and carries on with the loaded one, which saves to the
  // very same data.
  void save_and_load(const char* step) {
    SCOPED_TRACE(step);
    const Value first = testing::through_text(testing::section_of(*v));
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(first);
    ASSERT_EQ(decoded.error, engine::Error::OK);
    auto back = std::make_unique<Village>(0);
    ASSERT_TRUE(Migration::restore_sim(*back, decoded, "vellmar"));
    const Value second = testing::through_text(testing::section_of(*back));
    for (const auto& [key, value] : first["data"].items()) {
      EXPECT_EQ(engine::canonical(second["data"][key]), engine::canonical(value)) << key;
    }
    v = std::move(back);
    v->labor_contact.connect(
        [this](const std::string& action, int, MapPoint) { feeds += action == "pestle_feed"; });
  }
  ItemPieceRecord& slot(int column) {
    ItemPieceRecord* piece = Grid::at_cell(v->player["hotbar"], {column, 0});
    EXPECT_NE(piece, nullptr) << column;
    return *piece;
  }
  // Uses the piece in the hotbar column on the site as planned, checking that the stamina falls
  // by the farming effort of the plan's base cost for that tool.
  std::string use(int column, int site, const char* effect, double base) {
    hotbar_select(*v, column);
    const Value piece = slot(column);
    EXPECT_EQ(get_text(Homestead::prepare_use(*v, site, piece), "effect"), effect);
    const double before = get_real(v->player, "stamina");
    const double effort = base > 0 ? Skills::effort(v->player, "farm", base) : 0.0;
    const std::string text = Homestead::apply_use(*v, site, piece, effect);
    EXPECT_NEAR(before - get_real(v->player, "stamina"), effort, 1e-9) << effect;
    return text;
  }
  // A grass cell beside flowing water, free for a waterworks, with free quarter lots around it.
  int bank(int besides = -1) {
    for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
      if (v->land.ground[tile] != Land::GRASS || Homestead::bank_turn(*v, tile) < 0) continue;
      if (v->building_at(tile) >= 0 || deposit_open(*v, tile) || is_stump(*v, tile)) continue;
      if (besides >= 0 && std::abs(Land::cell(tile).x - Land::cell(besides).x) +
                                  std::abs(Land::cell(tile).y - Land::cell(besides).y) <
                              8) {
        continue;
      }
      int free = 0;
      for (int q = 1; q <= 4; ++q) free += till_error(*v, tile + q * Land::CELL_COUNT).empty();
      if (free >= 2) return tile;
    }
    return -1;
  }
  // A tillable quarter lot within `reach` of the site's lot point.
  int lot_near(int site, double reach) {
    const MapPoint at = Land::lot_point(site);
    for (int lot = Land::CELL_COUNT; lot < 5 * Land::CELL_COUNT; ++lot) {
      const MapPoint p = Land::lot_point(lot);
      if (std::hypot(p.x - at.x, p.y - at.y) <= reach && till_error(*v, lot).empty()) return lot;
    }
    return -1;
  }
  void sleep() {
    testing::run_until(*v, testing::hour(21));
    ASSERT_TRUE(sleep_until_dawn(*v));
  }

  testing::VillageScope config_;
  std::string locale_ = engine::locale();
  std::unique_ptr<Village> v = std::make_unique<Village>(1);
  int feeds = 0;
};

TEST_F(HomesteadDay, TheFarmingLessonFromTheStarterChestToTheFirstHarvest) {
  ASSERT_EQ(get_text(v->player, "training"), "guided");
  EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_START_CHEST");

  // The starter tools go onto the hotbar: the hoe, the full can and the seeds, and a wild seed.
  int chest = -1;
  for (const int site : v->sites("locker")) {
    if (engine::get_bool(*v->house(site), "starter")) chest = site;
  }
  ASSERT_GE(chest, 0);
  int column = 0;
  for (const char* item : {"hoe", "watering_can", "seed_wheat"}) {
    const Value taken = take_pieces(*v, *v->house(chest), item, 1);
    ASSERT_EQ(taken.size(), 1u) << item;
    ASSERT_TRUE(Grid::put_at(v->player["hotbar"], item, taken[0], 1, {column, 0}, column + 1));
    ++column;
  }
  ASSERT_TRUE(Grid::put_at(v->player["hotbar"], "seed_wild", Value::object(), 1, {3, 0}, 4));
  EXPECT_EQ(get_int(slot(1), "water"), Homestead::can_capacity()) << "the can came full";
  EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_TILL");
  save_and_load("starter tools");

  // Tilling the lot the lesson points at, then sowing the wild seed: the first spring's wheat.
  const int lot = Homestead::preferred_till_lot(*v);
  ASSERT_GE(lot, 0);
  EXPECT_EQ(use(0, lot, "till", 3.0), engine::tr("FARM_TILLED"));
  EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_SOW");
  save_and_load("tilled");
  use(3, lot, "sow", Homestead::SOW_EFFORT);
  EXPECT_EQ(get_text(*v->house(lot), "crop"), "wheat");
  EXPECT_TRUE(engine::get_bool(*v->house(lot), "wild_seed"));
  if (get_real(*v->house(lot), "moisture") <= 0.0) {
    hotbar_select(*v, 1);
    EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_WATER");
    EXPECT_EQ(use(1, lot, "water", 1.0), engine::tr("TOOL_WATERED"));
    EXPECT_EQ(get_int(slot(1), "water"), Homestead::can_capacity() - 1);
  }
  EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_FIRST_HARVEST");
  save_and_load("sown and watered");

  // An irrigator on a bank keeps a second, sown field wet without the can.
  const int pump = bank();
  ASSERT_GE(pump, 0);
  v->add_house(pump, "irrigator");
  const int second = lot_near(pump, ConfigDB::cfg().irrigator_radius);
  ASSERT_GE(second, 0);
  use(0, second, "till", 3.0);
  use(2, second, "sow", Homestead::SOW_EFFORT);
  testing::run_until(*v, testing::hour(10));
  EXPECT_DOUBLE_EQ(get_real(*v->house(second), "moisture"), Crops::WATERED);
  save_and_load("irrigated");

  // A water pestle with two chests; paddy goes in at bedtime and is hulled overnight.
  const int mill = bank(pump);
  ASSERT_GE(mill, 0);
  std::vector<int> chests;
  for (int q = 1; q <= 4 && chests.size() < 2; ++q) {
    const int quarter = mill + q * Land::CELL_COUNT;
    if (!till_error(*v, quarter).empty()) continue;
    v->add_house(quarter, "locker");
    chests.push_back(quarter);
  }
  v->add_house(mill, "water_pestle");
  EXPECT_EQ(Homestead::waterworks_status(*v, mill), "WATERWORKS_NO_PADDY");
  save_and_load("mill built");
  testing::run_until(*v, testing::hour(21));
  const int input = static_cast<int>(get_int(*v->house(mill), "input_site", -1));
  const int output = static_cast<int>(get_int(*v->house(mill), "output_site", -1));
  ASSERT_TRUE(store_batch(*v, *v->house(input), "paddy", Value::object(), 3));
  feeds = 0;
  ASSERT_TRUE(sleep_until_dawn(*v));
  EXPECT_EQ(stored(*v->house(output), "grain"), 3);
  EXPECT_EQ(stored(*v->house(input), "paddy"), 0);
  EXPECT_EQ(feeds, 0) << "the night's hulling shows no contacts";
  EXPECT_DOUBLE_EQ(get_real(*v->house(mill), "batch_elapsed"), 0.0);
  save_and_load("hulled overnight");

  // Watering every morning until the wheat is ripe; the irrigated field never needs the can.
  for (int day = 0; day < 12 && !Crops::ripe(*v->house(lot)); ++day) {
    testing::run_until(*v, testing::hour(8));
    EXPECT_DOUBLE_EQ(get_real(*v->house(second), "moisture"), Crops::WATERED) << v->day;
    if (Crops::needs_water(*v->house(lot))) {
      EXPECT_EQ(Homestead::apply_use(*v, lot, slot(1), "water").empty(), false);
    }
    sleep();
    save_and_load("a night");
  }
  ASSERT_TRUE(Crops::ripe(*v->house(lot)));
  EXPECT_EQ(Homestead::tutorial_key(*v), "GUIDE_FIRST_HARVEST");

  // The harvest with the hoe ends the lesson.
  const std::string receipt = use(0, lot, "harvest", 2.0);
  EXPECT_FALSE(receipt.empty());
  EXPECT_EQ(get_int(v->player, "harvested"), 1);
  EXPECT_GT(Grid::count(v->player["bag"], "wheat"), 0);
  EXPECT_EQ(Homestead::tutorial_key(*v), "");
  EXPECT_EQ(get_int(v->player, "guide_step"), 5);
  save_and_load("harvested");
}

}  // namespace
}  // namespace vellmar
