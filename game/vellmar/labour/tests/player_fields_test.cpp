// The player's field work and harvests, workers' harvests, building by hand and rest.
#include "game/vellmar/labour/player_fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/stations/station_work.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/economy/wages.hpp"

namespace vellmar {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;
using testing::hour;
using testing::tile;

// A farm field on a quarter lot of the cell.
int quarter(int x, int y) { return Land::CELL_COUNT + tile(x, y); }

// Fields are placed directly in the state a test needs. The day's weather comes from the clock, so
// each test starts at a dry hour and one that needs rain moves the clock itself.
class FieldTest : public testing::ConstructionTest {
 protected:
  FieldTest() { village.clock = dry_clock(); }

  // Crop and growth are written straight into the record, with no seed, season or stamina
  // involved. A growth of 1.0 is ripe; moisture is left to the caller.
  BuildingRecord& field(int site, std::string_view crop = "", double growth = 0.0) {
    village.add_house(site, "farm");
    BuildingRecord& f = *village.house(site);
    f["crop"] = std::string(crop);
    f["growth"] = growth;
    return f;
  }
  // A clock of the current day at which it does, or does not, rain or snow.
  double find_clock(bool wet) {
    // The weather is read through the village's clock, so the search has to move it. It is put
    // back before returning, and the caller decides whether to use the hour found.
    const double saved = village.clock;
    // Steps of 0.05 hours are three minutes, and the earliest matching hour wins. A shower that
    // falls wholly between two steps is not seen.
    for (double h = 6.0; h < 24.0; h += 0.05) {
      village.clock = hour(h);
      if ((precipitation_strength(village) > 0.0) == wet) {
        const double found = village.clock;
        village.clock = saved;
        return found;
      }
    }
    ADD_FAILURE() << "no " << (wet ? "wet" : "dry") << " hour on day " << village.day;
    return saved;
  }
  double dry_clock() { return find_clock(false); }
  // A quarter lot (on dry ground) whose lot point lies, or does not lie, by the river.
  int lot_by_water(bool by_water) {
    // This range runs through the four quarter bands and leaves out the whole cells below
    // CELL_COUNT. The remainder by CELL_COUNT gives the cell a lot lies on, which is how lots on
    // water are skipped.
    for (int site = Land::CELL_COUNT; site < 5 * Land::CELL_COUNT; ++site) {
      if (village.land.ground[site % Land::CELL_COUNT] == Land::WATER) continue;
      if (rice_by_water(village, site) == by_water) return site;
    }
    ADD_FAILURE() << "no lot " << (by_water ? "by" : "away from") << " the water";
    return -1;
  }
  // One cell can hold several piles of the same item, so their amounts are added up.
  int on_ground(int cell, std::string_view item) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (get_int(pile, "cell") == cell && get_text(pile, "item") == item) n += Grid::amount(pile);
    }
    return n;
  }
};

TEST_F(FieldTest, SowingTakesTheCropsSeedElseAWildSeedAndRefusalsChangeNothing) {
  // The cases below rest on season 0: wheat can be sown in it and cucumber cannot.
  ASSERT_EQ(Calendar::season(village.day), 0);
  const int site = quarter(12, 20);
  field(site);
  const Value before = village.player;

  // Refusals: not a field, unknown crop, out of season, no seed at all.
  struct Refusal {
    int site;
    const char* crop;
    const char* key;
  };
  // The first two rows answer with an empty key, as there is no field or no such crop to speak of.
  // Cucumber is refused for its season although its seed is missing too, so the season is checked
  // before the seed.
  for (const Refusal& r : std::vector<Refusal>{{tile(12, 21), "wheat", ""},
                                               {site, "bamboo", ""},
                                               {site, "cucumber", "CROP_NOT_IN_SEASON"},
                                               {site, "wheat", "CROP_NEEDS_SEED"}}) {
    const Result answer = sow(village, r.site, r.crop);
    EXPECT_FALSE(answer.ok) << r.crop;
    EXPECT_EQ(answer.key, r.key) << r.crop;
  }
  EXPECT_EQ(sow(village, site, "cucumber").message(), "Cucumber is out of season.");
  // The whole player record is compared, so a refusal may cost neither stamina nor items.
  EXPECT_EQ(village.player, before);
  EXPECT_EQ(get_text(*village.house(site), "crop"), "");

  // A named seed is used before a wild one; the first spring wheat of the guide is marked.
  carry("seed_wheat", 1);
  carry("seed_wild", 1);
  const Result sown = sow(village, site, "wheat");
  ASSERT_TRUE(sown.ok);
  // The clock stands at a dry hour, hence the reminder to water; the same sowing in rain answers
  // CROP_SOWN_WET.
  EXPECT_EQ(sown.key, "CROP_SOWN_DRY");
  EXPECT_EQ(sown.message(), "Wheat sown. Remember to water it.");
  EXPECT_EQ(carried("seed_wheat"), 0);
  EXPECT_EQ(carried("seed_wild"), 1);
  BuildingRecord& wheat = *village.house(site);
  EXPECT_EQ(get_text(wheat, "crop"), "wheat");
  EXPECT_FALSE(get_bool(wheat, "wild_seed"));
  // The mark is set on the field, and the player record remembers that it was given, so later
  // wheat goes without it.
  EXPECT_TRUE(get_bool(wheat, "tutorial_wheat"));
  EXPECT_TRUE(get_bool(village.player, "tutorial_wheat_sown"));
  EXPECT_LT(get_real(village.player, "stamina"), get_real(before, "stamina"));
  // A wild seed is still carried and wheat is in season, so only the standing crop can be the
  // reason for this refusal.
  EXPECT_FALSE(sow(village, site, "wheat").ok) << "a planted field is not sown again";

  // Without a wheat seed the wild seed grows the season's crop its roll picks, on every lot.
  std::set<std::string> grown;
  for (int x = 14; x < 26; ++x) {
    const int lot = quarter(x, 24);
    field(lot);
    carry("seed_wild", 1);
    ASSERT_TRUE(sow(village, lot, "wheat").ok) << x;
    // The roll depends on the weather seed, the lot and the day alone, in this order, so the same
    // lot on the same day gives the same crop. Another order of the values would give another
    // hash.
    const std::uint32_t roll =
        engine::stable_hash_of({Value(village.weather_seed), Value(lot), Value(village.day)});
    const BuildingRecord& f = *village.house(lot);
    // The crop asked for was wheat, but with a wild seed the roll decides what grows.
    EXPECT_EQ(get_text(f, "crop"), Crops::next_from_seed("seed_wild", village.day, roll));
    EXPECT_TRUE(get_bool(f, "wild_seed"));
    EXPECT_FALSE(get_bool(f, "tutorial_wheat")) << "only the first spring wheat";
    grown.insert(get_text(f, "crop"));
  }
  // Twelve lots have to bring up all three crops. That depends on the rolls of these very lots, so
  // other columns or another day may leave one out.
  EXPECT_EQ(grown, (std::set<std::string>{"rice", "wheat", "broad_bean"}));
  // One wild seed was left over from the first sowing; each round adds one and uses one, so one
  // remains.
  EXPECT_EQ(carried("seed_wild"), 1);
}

TEST_F(FieldTest, AnExhaustingSowingPassesThePlayerOutAndPlantsNothing) {
  const int site = quarter(12, 20);
  field(site);
  carry("seed_wheat", 1);
  // Just 0.01 above the pass-out level, so the effort of a single sowing reaches it.
  village.player["stamina"] = ConfigDB::cfg().pass_out_stamina + 0.01;
  const Result answer = sow(village, site, "wheat");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.key, "WORK_EXHAUSTED");
  EXPECT_TRUE(get_bool(village.player, "passed_out"));
  // The exertion fails the sowing as a whole: seed and field stay as they were, and only the
  // player's own state changes.
  EXPECT_EQ(carried("seed_wheat"), 1);
  EXPECT_EQ(get_text(*village.house(site), "crop"), "");
}

TEST_F(FieldTest, RiceByWaterOrInRainIsWateredAtOnce) {
  const int near = lot_by_water(true);
  const int far = lot_by_water(false);
  // The rain case needs a lot of its own, since the dry case has already planted the first one;
  // should the search have found (20, 30), its neighbour is taken.
  const int far_wet = far == quarter(20, 30) ? quarter(21, 30) : quarter(20, 30);
  ASSERT_FALSE(rice_by_water(village, far_wet));
  struct Case {
    int site;
    bool rain;
    const char* key;
    int days;
    double moisture;
  };
  // The river and the rain count separately. By the water the rice is wet even at a dry hour and
  // takes the shorter water-bonus span. Rain away from the river also gives a moisture of 18, but
  // the key stays RICE_PLOT_DRY and the days stay the ordinary ones, because both follow the place
  // and not the weather.
  for (const Case& c :
       std::vector<Case>{{near, false, "RICE_PLOT_WET", Crops::days("rice", true), 18.0},
                         {far, false, "RICE_PLOT_DRY", Crops::days("rice"), 0.0},
                         {far_wet, true, "RICE_PLOT_DRY", Crops::days("rice"), 18.0}}) {
    village.clock = find_clock(c.rain);
    field(c.site);
    carry("seed_rice", 1);
    const Result answer = sow(village, c.site, "rice");
    ASSERT_TRUE(answer.ok) << c.site;
    EXPECT_EQ(answer.key, c.key) << c.site;
    ASSERT_EQ(answer.arguments.size(), 1u);
    EXPECT_EQ(answer.message(), engine::format(engine::tr(c.key), {c.days}));
    EXPECT_EQ(get_real(*village.house(c.site), "moisture"), c.moisture) << c.site;
  }
  // If both spans were equal, the rows above could not tell the river's bonus from the ordinary
  // growth.
  EXPECT_NE(Crops::days("rice", true), Crops::days("rice"));

  // Another crop sown in rain is wet at once.
  village.clock = find_clock(true);
  const int beans = quarter(22, 30);
  field(beans);
  carry("seed_broad_bean", 1);
  // For crops other than rice the key itself tells whether the field is wet.
  EXPECT_EQ(sow(village, beans, "broad_bean").key, "CROP_SOWN_WET");
  EXPECT_EQ(get_real(*village.house(beans), "moisture"), Crops::WATERED);
}

TEST_F(FieldTest, WateringWetsOnlyADryGrowingField) {
  struct Case {
    const char* crop;
    double growth;
    double moisture;
    const char* answer;
  };
  int x = 12;
  // Four fields side by side: bare, dry and growing, still moist, and ripe. Only the second is
  // watered; an empty answer stands for a refusal.
  for (const Case& c : std::vector<Case>{{"", 0.0, 0.0, ""},
                                         {"wheat", 0.4, 0.0, "这格田已浇水。"},
                                         {"wheat", 0.4, 5.0, ""},
                                         {"wheat", 1.0, 0.0, ""}}) {
    const int site = quarter(x++, 20);
    field(site, c.crop, c.growth)["moisture"] = c.moisture;
    EXPECT_EQ(water_field(village, site), c.answer) << c.crop << " " << c.growth;
    // A refused field keeps its moisture, so one at 5.0 is not topped up. A watered one is set to
    // the fixed level.
    const double expected = std::string_view(c.answer).empty() ? c.moisture : Crops::WATERED;
    EXPECT_EQ(get_real(*village.house(site), "moisture"), expected);
  }
  EXPECT_EQ(water_field(village, tile(30, 40)), "");
}

// Stars by roll and farming level, at the edges of each band.
TEST(CropQuality, StarsFollowTheRollAndTheFarmingLevel) {
  // The first site whose roll for weather seed 7 on day 3 is the wanted one.
  const auto site_with_roll = [](std::uint32_t roll) {
    // The quality roll is a hash taken modulo 100, so the test looks for a site that gives the
    // roll it wants. The site need not lie on the map, as it only feeds the hash. Here the day
    // comes before the site, unlike in the wild seed's roll.
    for (int site = 0; site < 100000; ++site) {
      if (engine::stable_hash_of({Value(7), Value(3), Value(site), Value("harvest")}) % 100u ==
          roll)
        return site;
    }
    return -1;
  };
  struct Case {
    std::uint32_t roll;
    int level;
    int stars;
  };
  // Low rolls are the good ones, and the rows stand on both sides of each edge. Level 7 gives two
  // stars up to roll 19 and one from 20; level 1 gives one star up to 12 and none from 13. Roll 1
  // earns three stars at level 8 but two at level 7, and roll 0 at level 3 earns only one.
  for (const Case& c : std::vector<Case>{{1, 8, 3},
                                         {2, 8, 2},
                                         {3, 9, 3},
                                         {4, 9, 2},
                                         {1, 7, 2},
                                         {19, 7, 2},
                                         {20, 7, 1},
                                         {4, 4, 2},
                                         {5, 4, 1},
                                         {12, 1, 1},
                                         {13, 1, 0},
                                         {37, 6, 1},
                                         {38, 6, 0},
                                         {0, 3, 1},
                                         {99, 10, 0}}) {
    const int site = site_with_roll(c.roll);
    ASSERT_GE(site, 0) << c.roll;
    EXPECT_EQ(Skills::crop_quality(7, 3, site, c.level), c.stars)
        << "roll " << c.roll << " level " << c.level;
  }
}

TEST_F(FieldTest, AHarvestThatOverflowsTheBagDropsTheRestBoundForTheField) {
  engine::set_locale("en");
  const int site = quarter(12, 20);
  BuildingRecord& f = field(site, "wheat", 1.0);
  f["moisture"] = 7.0;
  const int yield = Crops::variety("wheat")->yield;
  // One unit has to fit and at least one has to fall, so a yield of 1 would prove nothing.
  ASSERT_GE(yield, 2);
  // Room for one unit only: a wheat stack one short of full, of the harvest's own quality.
  const int stars = Skills::crop_quality(village.weather_seed, village.day, site, 1);
  Value quality = Value::object();
  // Without stars the key is left out altogether, so that the quality matches that of plain goods.
  if (stars > 0) quality["stars"] = stars;
  ItemGridRecord& bag = village.player["bag"];
  ASSERT_TRUE(Grid::store_piece(bag, "wheat", quality, Grid::stack_limit("wheat") - 1));
  // Whole stacks of rock go in until one is refused, then single rocks close what room is left, so
  // the wheat stack is the only place open.
  while (Grid::store_piece(bag, "rock", Value::object(), Grid::stack_limit("rock"))) {
  }
  while (Grid::store_piece(bag, "rock", Value::object(), 1)) {
  }

  const std::string receipt = player_harvest(village, site);
  EXPECT_EQ(receipt, "Harvested " + Economy::result_name("wheat") + ".");
  EXPECT_EQ(carried("wheat"), Grid::stack_limit("wheat"));
  const int cell = site % Land::CELL_COUNT;
  // One unit completed the stack in the bag and the other yield - 1 lie on the cell under the
  // field's quarter lot.
  EXPECT_EQ(on_ground(cell, "wheat"), yield - 1);
  for (const Value& pile : village.ground_piles) {
    // The dropped units keep the field as their destination and the same stars as those in the
    // bag.
    EXPECT_EQ(get_int(pile, "destination"), site);
    EXPECT_EQ(Grid::quality(pile), stars);
  }
  // The quest counts the whole yield, including what fell to the ground.
  EXPECT_EQ(Quests::count(village, "fresh_wheat"), yield);
  EXPECT_EQ(get_int(village.player, "harvested"), 1);
  EXPECT_TRUE(Economy::achieved(village, "crop_wheat"));
  EXPECT_TRUE(Economy::achieved(village, "hand_farm"));
  EXPECT_TRUE(village.food_grown);
  const BuildingRecord& after = *village.house(site);
  EXPECT_TRUE(get_bool(after, "practiced"));
  EXPECT_EQ(get_int(after, "hand_day", -1), village.day);
  EXPECT_EQ(get_text(after, "crop"), "");
  EXPECT_EQ(get_real(after, "moisture"), 7.0) << "the harvest keeps the field's water";
  EXPECT_EQ(engine::get_int(village.player["proficiency"], "farm"), 8);

  EXPECT_EQ(player_harvest(village, site), "") << "nothing left to harvest";
  field(quarter(13, 20), "wheat", 0.5);
  EXPECT_EQ(player_harvest(village, quarter(13, 20)), "") << "not ripe";
}

TEST_F(FieldTest, WorkersHarvestOntoTheGroundWithTheirLevelAndPaddyKeepsItsProvenance) {
  std::vector<std::pair<std::string, MapPoint>> contacts;
  village.labor_contact.connect(
      [&](const std::string& action, int, MapPoint at) { contacts.emplace_back(action, at); });
  struct Case {
    const char* crop;
    std::int64_t wave;
    double battle;
    bool recovery;
  };
  // A wave equal to the number of raids means that all of them are past. There must be at least
  // one, or the first two rows would have the same wave.
  const auto raids = static_cast<std::int64_t>(Catalog::RAIDS.size());
  ASSERT_GT(raids, 0);
  int x = 12;
  // Only the second row is a recovery harvest. It needs paddy, all raids past and no battle
  // running; each of the other rows breaks one of these conditions.
  for (const Case& c : std::vector<Case>{{"rice", 0, 0.0, false},
                                         {"rice", raids, 0.0, true},
                                         {"rice", raids, 5.0, false},
                                         {"cucumber", raids, 0.0, false}}) {
    village.wave = c.wave;
    village.battle = c.battle;
    const int site = quarter(x, 20);
    // The drop tile lies two rows from the field, so goods put down there cannot be mistaken for
    // goods left on the field itself.
    const int drop = tile(x, 22);
    ++x;
    BuildingRecord& f = field(site, c.crop, 1.0);
    f["moisture"] = 9.0;
    const Value bag = village.player["bag"];
    // The false marks a worker's harvest rather than the player's, and 9 is the worker's level,
    // which sets the stars.
    harvest_field(village, f, site, drop, false, 9);
    const Crops::Variety& v = *Crops::variety(c.crop);
    EXPECT_EQ(on_ground(drop, v.product), v.yield) << c.crop;
    EXPECT_EQ(village.player["bag"], bag);
    for (const Value& pile : village.ground_piles) {
      // Piles of the earlier rows are still lying about, each on its own drop tile.
      if (get_int(pile, "cell") != drop) continue;
      EXPECT_EQ(get_int(pile, "destination"), site);
      EXPECT_EQ(Grid::quality(pile),
                Skills::crop_quality(village.weather_seed, village.day, site, 9));
      // Only paddy remembers the field it was cut on; for other goods the key is missing and reads
      // as -1.
      EXPECT_EQ(get_int(pile, "harvest_site", -1), v.product == "paddy" ? site : -1);
      EXPECT_EQ(get_bool(pile, "recovery_harvest"), c.recovery) << c.crop << " wave " << c.wave;
    }
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.back().first, "harvest");
    // The contact is reported at the drop tile, where the worker stands, and not at the field. The
    // column has already moved on by one, hence x - 1.
    EXPECT_EQ(contacts.back().second.x, x - 1);
    EXPECT_EQ(contacts.back().second.y, 22);
    const BuildingRecord& after = *village.house(site);
    // A worker's harvest does not count as the player's hand work of the day.
    EXPECT_FALSE(engine::has(after, "hand_day"));
    EXPECT_EQ(get_real(after, "moisture"), 9.0);
    // A regrowing crop keeps its place and starts again from growth 0, marked as regrowing; the
    // others leave a bare field.
    if (v.regrow > 0) {
      EXPECT_EQ(get_text(after, "crop"), c.crop) << "a regrowing crop stays";
      EXPECT_EQ(get_real(after, "growth"), 0.0);
      EXPECT_TRUE(get_bool(after, "regrowing"));
    } else {
      EXPECT_EQ(get_text(after, "crop"), "");
    }
  }
  // Makes sure that the regrowing branch above was really taken by the cucumber row.
  EXPECT_GT(Crops::variety("cucumber")->regrow, 0);
  EXPECT_EQ(Quests::count(village, "fresh_paddy"), 0) << "workers' harvests are not the player's";
}

TEST_F(FieldTest, AContractedFarmerHarvestsARipeFieldAtItsStationTile) {
  village.copper = 500;
  village.clock = hour(8);
  const int site = quarter(12, 20);
  BuildingRecord& f = field(site, "wheat", 1.0);
  f["moisture"] = Crops::WATERED;
  // A batch record already on the field, so that its removal by the harvest can be seen at the
  // end.
  f["batch"] = Value{{"item", "wheat"}, {"parcels", Value::array()}, {"time", 0.0}};
  ResidentRecord& farmer = testing::add_resident(village, "阿田");
  // From here on this name hides the tile helper. The farmer is put right on the station's tile
  // and has no way to walk.
  const int tile = Economy::station(village, site);
  const Cell at = Land::cell(tile);
  farmer["x"] = at.x;
  farmer["y"] = at.y;
  farmer["skill"] = 9;
  // Signing answers with a text, and an empty one would mean that no contract was made.
  ASSERT_FALSE(Economy::sign(village, farmer, site).empty());
  std::vector<std::string> contacts;
  village.labor_contact.connect(
      [&](const std::string& action, int, MapPoint) { contacts.push_back(action); });
  // At most 200 steps of 0.05 seconds, which is ten seconds of work; the loop ends as soon as the
  // wheat is down.
  for (int i = 0; i < 200 && on_ground(tile, "wheat") == 0; ++i) {
    Economy::worker(village, village.people.back(), 0.05);
  }
  EXPECT_EQ(on_ground(tile, "wheat"), Crops::variety("wheat")->yield);
  for (const Value& pile : village.ground_piles) {
    // The stars follow the skill of 9 in the resident's record, not the player's farming level.
    EXPECT_EQ(Grid::quality(pile),
              Skills::crop_quality(village.weather_seed, village.day, site, 9));
  }
  EXPECT_NE(std::find(contacts.begin(), contacts.end(), "harvest"), contacts.end());
  EXPECT_FALSE(engine::has(*village.house(site), "batch"));
  EXPECT_TRUE(village.food_grown);
}

// The player stands at (3, 11), two tiles off the lot at (3, 13) where the homes are ordered, and
// carries wood and rock.
class HandBuildTest : public testing::ConstructionTest {
 protected:
  HandBuildTest() {
    village.copper = 5000;
    carry("wood", 20);
    carry("rock", 20);
    village.player["x"] = 3.0;
    village.player["y"] = 11.0;
  }
  double stamina() const { return get_real(village.player, "stamina"); }
};

TEST_F(HandBuildTest, StrokesCostStaminaAndAnswerProgressThenTheCompletionNews) {
  engine::set_locale("zh_CN");
  ASSERT_TRUE(place_order(village, "home", {tile(3, 13)}).ok);
  const std::int64_t id = village.serial;
  // Strokes are given this copy, but work and payment go to the village's own order of the same
  // id. The copy therefore grows stale, and results are read through find_order.
  const OrderRecord copy = *find_order(village, id);
  const double full = stamina();
  const auto& cfg = ConfigDB::cfg();

  const std::string progress = player_build(village, copy, 2.0);
  EXPECT_EQ(progress, project_progress(*find_order(village, id)));
  EXPECT_DOUBLE_EQ(get_real(*find_order(village, id), "work"), 2.0);
  // The cost grows with the seconds worked: two seconds take twice the effort of one, turned into
  // stamina by the configured factor.
  EXPECT_DOUBLE_EQ(stamina(), full - 2.0 * cfg.construction_effort * cfg.stamina_per_effort);

  // Bad step lengths neither work nor rest the player.
  for (const double bad : {-5.0, std::nan(""), double(INFINITY)}) {
    // Stamina is read anew in each round and compared exactly, since a negative step could
    // otherwise give some back and NaN would spoil the record.
    const double now = stamina();
    player_build(village, copy, bad);
    EXPECT_EQ(stamina(), now) << bad;
    EXPECT_DOUBLE_EQ(get_real(*find_order(village, id), "work"), 2.0) << bad;
  }

  // Standing on the lot: nothing happens.
  village.player["y"] = 13.0;
  const Value player = village.player;
  // The refusal comes before any stamina is spent, so the whole player record stays the same.
  EXPECT_EQ(player_build(village, copy, 2.0), "请站到工地边再动工");
  EXPECT_EQ(village.player, player);
  village.player["y"] = 11.0;

  // Materials owed by an older save are paid at the first stroke, unless they are missing.
  find_order(village, id)->operator[]("wood") = 500;
  // The 500 wood owed is more than the player carries, so the stroke is refused and names both
  // debts, the rock at 0 included.
  EXPECT_EQ(player_build(village, copy, 1.0), "旧工程尚缺木料 500、石料 0");
  find_order(village, id)->operator[]("wood") = 5;
  find_order(village, id)->operator[]("rock") = 2;
  const int wood = carried("wood");
  const int rock = carried("rock");
  player_build(village, copy, 1.0);
  EXPECT_EQ(carried("wood"), wood - 5);
  EXPECT_EQ(carried("rock"), rock - 2);
  // The debt is cleared on the order once paid, so the next stroke does not take the materials
  // again.
  EXPECT_EQ(get_int(*find_order(village, id), "wood"), 0);
  EXPECT_EQ(get_int(*find_order(village, id), "rock"), 0);

  // The stroke that completes the order answers the latest news (a home's follows its
  // completion news).
  const std::size_t logged = village.reports.size();
  // Twenty seconds are more than the home still needs, so this stroke ends the order and removes
  // it.
  const std::string done = player_build(village, copy, 20.0);
  EXPECT_EQ(find_order(village, id), nullptr);
  ASSERT_GT(village.reports.size(), logged);
  // The completion is the first report written by the stroke. The answer is the last one, which
  // may be a later report, so the two are checked separately.
  EXPECT_EQ(get_text(village.reports[logged], "key"), "NEWS_COMPLETED");
  EXPECT_EQ(done, News::body(village.report_line));
  EXPECT_FALSE(done.empty());
  // The copy still holds the old id; finding no order under it, the stroke answers with an empty
  // text.
  EXPECT_EQ(player_build(village, copy, 1.0), "") << "the order is gone";
}

TEST_F(HandBuildTest, AStrokeAtThePassOutLevelAnswersPassedOutAndLeavesTheOrder) {
  engine::set_locale("en");
  ASSERT_TRUE(place_order(village, "home", {tile(3, 13)}).ok);
  const OrderRecord copy = village.orders.back();
  // Only 0.1 above the pass-out level, less than a stroke of two seconds costs.
  village.player["stamina"] = ConfigDB::cfg().pass_out_stamina + 0.1;
  EXPECT_EQ(player_build(village, copy, 2.0), "You collapsed from exhaustion.");
  EXPECT_TRUE(get_bool(village.player, "passed_out"));
  // The failed stroke adds no work; the order equals the copy taken before it.
  EXPECT_EQ(village.orders.back(), copy);
  EXPECT_FALSE(exert_construction(village, 0.0)) << "a passed-out player cannot work";
}

TEST_F(HandBuildTest, AChestIsWorkedFromBesideItsLotAndADockNeedsItsWater) {
  engine::set_locale("zh_CN");
  const int lot = quarter(3, 13);
  // The second call runs only when the first has failed, to show the key of the refusal.
  ASSERT_TRUE(place_order(village, "locker", {lot}).ok)
      << place_order(village, "locker", {lot}).key;
  const OrderRecord order = village.orders.back();
  // A quarter lot is measured from its own point and not from the middle of the cell. At 0.2 from
  // it the player still stands on the site; 0.4 is far enough, though on the same cell.
  const MapPoint chest = Land::lot_point(lot);
  village.player["x"] = chest.x + 0.2;
  village.player["y"] = chest.y;
  EXPECT_EQ(player_build_problem(village, order), "请站到工地边再动工");
  village.player["x"] = chest.x + 0.4;
  EXPECT_EQ(player_build_problem(village, order), "");

  // A dock order whose water has gone (here: an anchor without flowing water beside it).
  int dry = 0;
  while (dry < Land::CELL_COUNT && Harbor::berth(village, dry) >= 0) ++dry;
  // The search stops at the first cell without a berth; this check fails if every cell has one.
  ASSERT_LT(dry, Land::CELL_COUNT);
  // This order is put together by hand and never placed in the village; the check works from the
  // record it is given.
  const Value dock{{"id", 99}, {"kind", "market"}, {"anchor", dry}, {"cells", Value::array({dry})}};
  EXPECT_EQ(player_build_problem(village, dock), "码头工地已断流");

  // The same answers in the player's language.
  engine::set_locale("en");
  // Back to the refused spot, since the last position gave no problem to translate.
  village.player["x"] = chest.x + 0.2;
  EXPECT_EQ(player_build_problem(village, order), "Stand at the edge of the site to start work.");
  EXPECT_EQ(player_build_problem(village, dock), "The dock's site is cut off from the water.");
  // The locale belongs to the whole program, so it is set back for what runs after this test.
  engine::set_locale("zh_CN");
}

TEST(Rest, AnIdleResidentStrolls) {
  // Declared before the village, so the configuration is in place while the village is built and
  // outlasts it.
  testing::VillageScope config;
  Village v(1);
  ResidentRecord& person = testing::add_resident(v, "阿福");
  rest(v, person, 0.05);
  EXPECT_EQ(get_text(person, "status"), "RESIDENT_STROLLING");
}

}  // namespace
}  // namespace vellmar
