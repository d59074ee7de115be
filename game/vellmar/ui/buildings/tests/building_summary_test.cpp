// Building summaries over real village records: each kind's line, kitchen limits, the dock's
// ships, the armory platform's reasons in their order, goods on their way and the staff badges.
#include "game/vellmar/ui/buildings/building_summary.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;
namespace ui = engine::ui;

// Looks the key up in the current locale and fills in the numbers, so expectations follow the
// translation table instead of repeating its wording.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// Shared set-up for the summary tests. The village comes from StockTest and loses its residents
// here, so each staff or bed count below comes only from people the test adds itself. The locale
// is process-wide and outlives a test, which is why the constructor sets "en" and the destructor
// puts "zh_CN" back.
class SummaryTest : public testing::StockTest {
 protected:
  SummaryTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    village.people = Value::array();
  }
  ~SummaryTest() override { engine::set_locale("zh_CN"); }

  // Dereferences the looked-up house without a check, so a building must already stand at the
  // site.
  std::string summary(int site) {
    return BuildingSummary::summary_for(village, site, *village.house(site));
  }
  // Each call adds one more resident under contract at the site. Calling it twice in a case gives
  // two workers, not one worker changed twice.
  ResidentRecord& worker(int site, const char* name = "工匠") {
    ResidentRecord& w = testing::add_resident(village, name);
    w["contract"] = site;
    return w;
  }
  // Replaces the whole population instead of adding to it, so it also drops any worker made
  // before. Tests that need both call this first and worker() afterwards.
  void residents(int n) {
    village.people = Value::array();
    for (int i = 0; i < n; ++i) testing::add_resident(village, "乡民");
  }
};

// Each building is read through the same summary call, and the expected text shows which rule took
// it. Several of these kinds could fit more than one rule, so moving a rule in the summary code
// can change a line here without any record having changed.
TEST_F(SummaryTest, EachKindHasItsLineAndTheFirstRuleThatFitsWins) {
  BuildingRecord& home = build(3, 22, "home");
  // A level 2 home offers 8 beds. The three residents count through home_site, not through a
  // contract, which gives 3 of 8.
  home["level"] = 2;
  for (int i = 0; i < 3; ++i) testing::add_resident(village, "乡民")["home_site"] = at(3, 22);
  EXPECT_EQ(summary(at(3, 22)), line("BUILD_BEDS_USED", {3, 8}));

  // The granary flag doesn't change the line: a flagged warehouse still gives the plain warehouse
  // role.
  build(0, 14, "warehouse")["granary"] = true;
  EXPECT_EQ(summary(at(0, 14)), engine::tr("BUILD_WAREHOUSE_ROLE"));
  // The role line carries the load per trip, which is 6 at level 2. The freight board test expects
  // the same 6 for a post of that level.
  build(8, 22, "freight")["level"] = 2;
  EXPECT_EQ(summary(at(8, 22)), line("BUILD_FREIGHT_ROLE", {6}));
  build(8, 26, "clinic");
  EXPECT_EQ(summary(at(8, 26)), engine::tr("BUILD_CLINIC_ROLE"));

  // One contracted worker in the kiln's single post reads as 1 of 1. Pausing the building
  // afterwards keeps both numbers and changes only the last word.
  build(8, 30, "kiln");
  worker(at(8, 30));
  EXPECT_EQ(summary(at(8, 30)), line("BUILD_STAFFED", {1, 1, engine::tr("BUILD_ENABLED")}));
  (*village.house(at(8, 30)))["active"] = false;
  EXPECT_EQ(summary(at(8, 30)), line("BUILD_STAFFED", {1, 1, engine::tr("BUILD_INACTIVE")}));
  // A mine's staff are its miners, a post for each level; none is under contract there.
  BuildingRecord& mine = build(20, 30, "mine");
  mine["level"] = 2;
  EXPECT_EQ(summary(at(20, 30)), line("BUILD_STAFFED", {0, 2, engine::tr("BUILD_ENABLED")}));
  // One entry in miners fills one post, so 0 of 2 becomes 1 of 2 while the contracts stay as they
  // were.
  mine["miners"] = Value{{"7", "wood_pick"}};
  EXPECT_EQ(summary(at(20, 30)), line("BUILD_STAFFED", {1, 2, engine::tr("BUILD_ENABLED")}));

  // A stocked kind without a product: its board's pieces of its cells.
  BuildingRecord& workshop = build(3, 30, "workshop");
  // Three wood and two rock make two pieces on the board. The expected count is therefore 2, not
  // the 5 units they add up to.
  stack(inventory_grid(workshop), "wood", 3);
  stack(inventory_grid(workshop), "rock", 2);
  // Taken after the stacks are placed and before the summary runs, so the comparison at the end
  // can show whether reading the summary altered the board.
  const Value board = workshop["grid"];
  EXPECT_EQ(summary(at(3, 30)), line("BUILD_STORAGE_USED", {2, engine::get_int(board, "w") *
                                                                   engine::get_int(board, "h")}));
  EXPECT_EQ(workshop["grid"], board) << "the summary leaves the record's board as it was";

  // Nothing to say: a kind that matches none of the rules and keeps no stock.
  for (const char* kind : {"manor", "bridge"}) {
    // The record is passed in directly and never placed in the village; only its kind and level
    // are there for the rules to match.
    BuildingRecord odd = {{"kind", kind}, {"level", 1}};
    EXPECT_EQ(BuildingSummary::summary_for(village, at(12, 40), odd), "") << kind;
  }
}

// A field's line is the staffing line with the crop's status in the last place, and for some crops
// a rice hint on a line of its own. The cases change only crop and active, so each difference in
// the text comes from one of those two fields.
TEST_F(SummaryTest, AFieldReadsAsAWorkplaceWithItsCropAndTheRiceHint) {
  // The farm is registered under its cell number plus CELL_COUNT, so its site number differs from
  // that of a building placed on the cell itself. The summary has to work with such a number as
  // well.
  village.add_house(at(3, 22) + Land::CELL_COUNT, "farm");
  const int site = at(3, 22) + Land::CELL_COUNT;
  BuildingRecord& field = *village.house(site);
  worker(site);
  // Read once before the crop changes, because the same hint is expected for the empty field and
  // for the rice field.
  const std::string hint = rice_plot_hint(village, site);
  struct Case {
    const char* crop;
    bool active;
    bool with_hint;
  };
  // An unplanted field and a rice field both carry the hint, while wheat does not. The last case
  // pauses the wheat field, and the paused word then takes the place of the crop status.
  for (const Case c : {Case{"", true, true}, Case{"rice", true, true}, Case{"wheat", true, false},
                       Case{"wheat", false, false}}) {
    field["crop"] = c.crop;
    field["active"] = c.active;
    // The status is read after the crop has been written to the record, so each case compares
    // against its own crop.
    const std::string doing = c.active ? Crops::status(field) : engine::tr("BUILD_INACTIVE");
    std::string want = line("BUILD_STAFFED", {1, 1, doing});
    if (c.with_hint) want += "\n" + hint;
    EXPECT_EQ(summary(site), want) << c.crop << " " << c.active;
  }
}

// The inn's line is compared with Inn::summary itself. This checks that the work is handed over
// unchanged, and leaves the wording to the inn's own code.
TEST_F(SummaryTest, TheInnAndTheWaterworksSpeakForThemselves) {
  build(3, 22, "inn");
  EXPECT_EQ(summary(at(3, 22)), Inn::summary(village, at(3, 22), *village.house(at(3, 22))));
  // The waterworks is checked in its paused state, where the stopped text replaces the usual
  // staffing line entirely.
  build(0, 14, "irrigator")["active"] = false;
  EXPECT_EQ(summary(at(0, 14)), engine::tr("WATERWORKS_STOPPED"));
}

// Covers the three meanings of stock_cap, the defaults filled into a bare record, and the two-line
// summary built from both. The order matters: the loop resets the population, so the cook can only
// be added after it.
TEST_F(SummaryTest, KitchenLimitsAndTheKitchenLine) {
  BuildingRecord& canteen = build(3, 22, "canteen");
  struct Case {
    int cap;
    int residents;
    std::string limit;
  };
  // A cap of -1 means no limit and 0 means a limit worked out from the population: 15 residents
  // give 24 and a single one gives 4. A positive cap is used as it stands, so 7 stays 7 even with
  // one resident.
  for (const Case& c : {Case{-1, 3, engine::tr("CANTEEN_CAP_UNLIMITED")}, Case{0, 15, "24"},
                        Case{0, 1, "4"}, Case{7, 1, "7"}}) {
    residents(c.residents);
    canteen["stock_cap"] = c.cap;
    EXPECT_EQ(
        engine::get_text(BuildingSummary::canteen_stats(village, at(3, 22), canteen), "limit"),
        c.limit)
        << c.cap << " " << c.residents;
  }
  // Missing settings get their defaults first: cooking on its own, the cap as the village's.
  BuildingRecord& bare = build(0, 14, "restaurant");
  // This call writes the missing settings into the record it is given. It has to run before the
  // checks on bare, which would otherwise find no auto_cook or stock_cap.
  const Value stats = BuildingSummary::canteen_stats(village, at(0, 14), bare);
  EXPECT_TRUE(engine::get_bool(bare, "auto_cook"));
  EXPECT_EQ(bare["stock_cap"], 0);
  EXPECT_EQ(stats["mode"], engine::tr("CANTEEN_MODE_AUTO"));
  EXPECT_EQ(stats["diners"], 0);
  EXPECT_EQ(stats["count"], 0);
  // Only checked to be above zero, so the seat count can be rebalanced without touching this test.
  EXPECT_GT(engine::get_int(stats, "seats"), 0);

  // The loop left a cap of 7 and one resident without a contract. Both settings are overwritten
  // here, and the cook added next is the only one who counts as staff.
  canteen["auto_cook"] = false;
  canteen["stock_cap"] = -1;
  worker(at(3, 22), "厨子");
  // The staffing line comes first and the kitchen line follows below it. Its values are diners,
  // seats, the count in stock, the limit and the cooking mode, in that order.
  EXPECT_EQ(summary(at(3, 22)),
            line("BUILD_STAFFED", {1, 1, engine::tr("BUILD_ENABLED")}) + "\n" +
                line("CANTEEN_SUMMARY_LINE",
                     {0, Canteen::seat_count(canteen), 0, engine::tr("CANTEEN_CAP_UNLIMITED"),
                      engine::tr("CANTEEN_MODE_MANUAL")}));
}

// Ships are counted per dock and per phase in the order inbound, moored, outbound. Held ships go
// into a separate part that appears only when there are some.
TEST_F(SummaryTest, TheDockCountsItsShipsByPhaseAndHeldShipsApart) {
  const int dock = at(5, 1);
  village.add_house(dock, "market");
  const int other = at(5, 4);
  auto ship = [](int site, const char* phase, bool held) {
    return Value{{"site", site}, {"phase", phase}, {"held", held}};
  };
  // Of this dock's three inbound ships one is held, so the line reads 2 inbound, 1 moored, 0
  // outbound, then 1 held. The outbound ship belongs to the other dock; counting it would turn the
  // 0 into 1.
  village.fleet = Value::array({ship(dock, "inbound", false), ship(dock, "inbound", false),
                                ship(dock, "moored", false), ship(dock, "inbound", true),
                                ship(other, "outbound", false)});
  village.consignment["balance"] = 12;
  // Both lines of the tail follow the ship counts whatever the fleet looks like, so the two checks
  // share it.
  const std::string tail = "\n" + line("DOCK_ESTIMATE", {Consignment::estimate(village)}) + "\n" +
                           line("DOCK_BALANCE", {12});
  EXPECT_EQ(summary(dock),
            line("BUILD_HARBOR_SHIPS", {2, 1, 0}) + line("BUILD_SHIPS_HELD", {1}) + tail);
  // With a single outbound ship and none held, the counts are 0, 0, 1 and the held part is missing
  // altogether instead of showing a zero.
  village.fleet = Value::array({ship(dock, "outbound", false)});
  EXPECT_EQ(summary(dock), line("BUILD_HARBOR_SHIPS", {0, 0, 1}) + tail);
}

// The reasons are tested in order of precedence. Several cases make more than one of them true at
// once, and the expected text is the one that must win. A new reason needs a case that overlaps
// its neighbours, or its place in the order goes untested.
TEST_F(SummaryTest, ThePlatformReportsTheFirstReasonThatHolds) {
  const int armory = at(3, 22);
  build(3, 22, "armory");
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const int station = Economy::station(village, armory);
  // Puts someone on a tile by writing its coordinates straight into the record, so no walking or
  // path finding is involved.
  auto stand = [&](Value& who, int tile) {
    who["x"] = static_cast<double>(Land::cell(tile).x);
    who["y"] = static_cast<double>(Land::cell(tile).y);
  };
  // A spot off the station, where the player waits unless a case moves him.
  auto away = [&](Value& who) {
    who["x"] = 12.0;
    who["y"] = 40.0;
  };
  const std::string shift =
      line("BUDGET_PLATFORM_SHIFT", {static_cast<std::int64_t>(cfg.shift_start_hour),
                                     static_cast<std::int64_t>(cfg.shift_end_hour)});
  const std::string wage = line("BUDGET_PLATFORM_WAGE", {Economy::operating(village, "armory")});
  struct Case {
    const char* what;
    std::function<void()> set_up;
    std::string want;
  };
  // The set-up functions capture by reference and run only inside the loop below, after the reset.
  // Building this list changes nothing in the village.
  const std::vector<Case> cases{
      {"no building", [&] { village.houses.erase(std::to_string(armory)); },
       engine::tr("REBUILD_FIRST")},
      {"a ruin", [&] { (*village.house(armory))["ruined"] = true; }, engine::tr("REBUILD_FIRST")},
      {"busy, even at the station",
       [&] {
         // The player stands at the station and also has a batch in hand at another site. Busy
         // wins over being here, and the batch counts although it isn't the armory's.
         stand(village.player, station);
         village.player["hand_batch"] = {{"site", at(8, 22)}, {"item", "cloth"}, {"time", 3.0}};
       },
       engine::tr("BUDGET_PLATFORM_BUSY")},
      {"crafting",
       [&] {
         village.player["craft_job"] = {{"item", "hoe"}};
       },
       engine::tr("BUDGET_PLATFORM_BUSY")},
      {"at the station, before the worker rules", [&] { stand(village.player, station); },
       engine::tr("BUDGET_PLATFORM_HERE")},
      {"at the station but in the manor",
       [&] {
         // Inside the manor the player's coordinates no longer count as being at the station. The
         // worker rules apply instead, and with nobody posted the answer is that the platform is
         // alone.
         stand(village.player, station);
         village.player["inside_manor"] = true;
       },
       engine::tr("BUDGET_PLATFORM_ALONE")},
      {"nobody posted", [] {}, engine::tr("BUDGET_PLATFORM_ALONE")},
      {"paused",
       [&] {
         // The worker is in place, so only the pause can explain the result; it is checked before
         // the worker is reported.
         stand(worker(armory), station);
         (*village.house(armory))["active"] = false;
       },
       engine::tr("BUDGET_PLATFORM_PAUSED")},
      {"off shift",
       [&] {
         // The clock is set to exactly the closing hour, which already counts as off shift.
         stand(worker(armory), station);
         village.clock = testing::hour(cfg.shift_end_hour);
       },
       shift},
      {"no copper, nobody paid",
       [&] {
         // The worker is at the station but has no pay record, and the purse is empty, so the wage
         // is what holds the work up.
         stand(worker(armory), station);
         village.copper = 0;
       },
       wage},
      {"no copper, a worker paid",
       [&] {
         // Two calls make two workers: the first stands at the station and the second carries the
         // pay record. With pay already running, the empty purse is no longer the reason.
         stand(worker(armory), station);
         worker(armory)["pay"] = {{"rate", 12}, {"seconds", 5.0}};
         village.copper = 0;
       },
       engine::tr("BUDGET_PLATFORM_WORKER")},
      {"cut off", [&] { worker(armory)["x"] = -40.0; }, engine::tr("BUDGET_PLATFORM_BLOCKED")},
      {"at work", [&] { stand(worker(armory), station); }, engine::tr("BUDGET_PLATFORM_WORKER")},
  };
  // Cases erase, ruin or pause the armory, so the houses are kept here and put back before each
  // one.
  const Value houses = village.houses;
  // Everything a case may touch is reset first, which keeps the cases independent of their order.
  // A case that changes another field of the village needs a reset for it here too.
  for (const Case& c : cases) {
    village.houses = houses;
    village.people = Value::array();
    village.player.erase("hand_batch");
    village.player.erase("craft_job");
    village.player["inside_manor"] = false;
    away(village.player);
    // This time lies within the shift: the last case leaves the clock alone and still gets the
    // worker line.
    village.clock = 0.5;
    village.copper = 500;
    c.set_up();
    EXPECT_EQ(BuildingSummary::platform_status(village, armory), c.want) << c.what;
  }
}

// Goods lying on the ground are added up by item for one destination. The empty result before any
// are dropped means the caller gets no heading or zero to show.
TEST_F(SummaryTest, GoodsOnTheirWayAddUpPerItemInTheOrderTheyFirstLie) {
  const int dock = at(5, 1);
  village.add_house(dock, "market");
  EXPECT_EQ(BuildingSummary::pending_stock(village, dock), "");
  // The two wood piles add up to 5 although rock was dropped between them, and wood stays first
  // because its first pile came first. The cloth is left out, being bound for another site.
  drop_goods(village, at(3, 22), "wood", 3, dock);
  drop_goods(village, at(3, 23), "rock", 1, dock);
  drop_goods(village, at(4, 22), "wood", 2, dock);
  drop_goods(village, at(4, 23), "cloth", 4, at(0, 14));  // bound elsewhere
  const auto& names = Catalog::NAMES();
  EXPECT_EQ(BuildingSummary::pending_stock(village, dock),
            names.at("wood") + " ×5\u3000" + names.at("rock") + " ×1");
  // An item the catalog doesn't know is written to the pile list directly. Its id then serves as
  // its name, so the goods stay visible.
  village.ground_piles.push_back({{"id", 99},
                                  {"cell", at(4, 24)},
                                  {"item", "no_such_good"},
                                  {"amount", 2},
                                  {"destination", dock}});
  EXPECT_EQ(BuildingSummary::pending_stock(village, dock),
            names.at("wood") + " ×5\u3000" + names.at("rock") + " ×1\u3000no_such_good ×2");
}

// Builds on KitTest because the badges are real controls that need a tree to live in. The post is
// a level 3 freight building, which gives it three places to fill.
struct BadgeTest : testing::KitTest {
  // Declared before the village, so it is constructed first and destroyed last.
  testing::VillageScope config;
  Village v{1};
  BadgeTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    v.people = Value::array();
    v.add_house(at(3, 22), "freight");
    (*v.house(at(3, 22)))["level"] = 3;
  }
  ~BadgeTest() override { engine::set_locale("zh_CN"); }
  // Each pill's text and ink, in order.
  std::vector<std::pair<std::string, engine::Color>> pills() {
    // Each call builds a fresh shelf and reads only that one, so a second call in the same test
    // doesn't see the first call's pills.
    ui::Control* shelf = add(std::make_unique<ui::HBoxContainer>("Shelf"));
    BuildingSummary::staff_badges(shelf, v, at(3, 22), *v.house(at(3, 22)));
    std::vector<std::pair<std::string, engine::Color>> out;
    for (int i = 0; i < shelf->child_count(); ++i) {
      // Relies on each pill holding a label named Text; the result is used without a null check.
      const auto* l = static_cast<ui::Control*>(shelf->child(i))->find<ui::Label>("Text");
      out.emplace_back(l->text(), l->theme_color("font_color"));
    }
    return out;
  }
};

TEST_F(BadgeTest, PostsFilledAndWorkingOrPaused) {
  using Pills = std::vector<std::pair<std::string, engine::Color>>;
  // The third colour of a tone is the one its text is drawn in.
  const auto ink = [](const char* tone) { return SheetKit::tone(tone)[2]; };
  // With no staff the count is amber as a warning, while the building itself still reads as
  // working in jade.
  EXPECT_EQ(pills(), (Pills{{line("ROSTER_POST_COUNT", {0, 3}), ink("amber")},
                            {engine::tr("BUILD_ENABLED"), ink("jade")}}));
  // One driver in three places is enough to take the count from amber to night, although two
  // places stay open. The pause affects only the second pill.
  testing::add_resident(v, "赵车")["contract"] = at(3, 22);
  (*v.house(at(3, 22)))["active"] = false;
  EXPECT_EQ(pills(), (Pills{{line("ROSTER_POST_COUNT", {1, 3}), ink("night")},
                            {engine::tr("BUILD_INACTIVE"), ink("muted")}}));
}

}  // namespace
}  // namespace vellmar
