// The one-line status of a station: every row of the table, the first that applies deciding.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/economy/wages.hpp"

namespace vellmar {
namespace {

using testing::at;

// Checks Economy::station_status case by case, each in a village of its own so that nothing
// carries over. A setup puts buildings, residents, recipes, copper and clock into the state of one
// row; the tone and text that come back are then compared, or an empty value is expected. Because
// an earlier row wins, a setup must also rule out the rows above its own, which is why the later
// ones hire a worker and often learn a recipe or build a store.
const int SITE = at(6, 30);
const int YARD = at(3, 22);
const int STORE = at(0, 14);

// A fresh village at 09:00 with copper to spare; the case builds what it needs.
struct Scene {
  // Members are built in this order, so the config scope is in place before the village is
  // constructed and is released after it.
  testing::VillageScope config;
  Village village{1};
  Scene() {
    village.copper = 500;
    village.clock = testing::hour(9);
  }
  BuildingRecord& build(int site, const char* kind) {
    village.add_house(site, kind);
    return *village.house(site);
  }
  void buy(std::initializer_list<const char*> ids) {
    for (const char* id : ids) village.player["economy"]["recipes"].push_back(id);
  }
  // A worker under contract at the site, its shift paid unless asked otherwise.
  ResidentRecord& hire(int site, bool paid = true) {
    ResidentRecord& p = testing::add_resident(village, "阿四");
    // The contract is written directly, without Economy::sign, so no signing rule runs. Leaving
    // out "pay" is what makes the worker's wage still due in the wage rows.
    p["contract"] = site;
    if (paid) p["pay"] = {{"rate", 9}, {"seconds", 0.0}};
    return p;
  }
  void put(BuildingRecord& house, const char* item, int n) {
    engine::Value& grid = inventory_grid(house);
    // ASSERT_TRUE needs a void function and returns only from here; a failed put does not stop the
    // case that called it.
    ASSERT_TRUE(Grid::put_at(grid, item, engine::Value::object(), n, Grid::empty_cell(grid),
                             Grid::next_id(grid)));
  }
  void fill(BuildingRecord& house) {
    engine::Value& grid = inventory_grid(house);
    // One rock goes into each free cell until put_at refuses, so the loop depends on that refusal
    // to end.
    while (Grid::put_at(grid, "rock", engine::Value::object(), 1, Grid::empty_cell(grid),
                        Grid::next_id(grid))) {
    }
  }
};

// An empty board is not the same argument as a null one: this says outright that there is nothing
// to carry.
const engine::Value NO_ROWS = engine::Value::array();
const engine::Value WAITING_ROW = engine::Value::array(
    {{{"state", "FREIGHT_DIRECT"}, {"item", "wool"}, {"qty", 2}, {"source", 1}, {"dest", 2}}});
const engine::Value DRIVER_ROW = engine::Value::array({{{"state", "FREIGHT_PICKUP"},
                                                        {"driver", "阿四"},
                                                        {"item", "wool"},
                                                        {"qty", 2},
                                                        {"source", 1},
                                                        {"dest", 2}}});

TEST(StationStatus, TheFirstMatchingRowDecides) {
  testing::load_shipped_translations();
  engine::set_locale("en");
  // The wage is asked of a scene that ends with the lambda, so the expected texts follow the
  // configured wage and no case sees that village.
  const std::int64_t smith_wage = [] {
    Scene s;
    return Economy::operating(s.village, "smith");
  }();
  const std::int64_t yard_wage = [] {
    Scene s;
    return Economy::operating(s.village, "freight");
  }();
  struct Case {
    const char* name;
    int site;
    std::function<void(Scene&)> setup;
    const char* tone;  // "" for no status line
    std::string text;
    // Left null, the case hands station_status no rows; the second standby case shows the same
    // line results.
    const engine::Value* rows = nullptr;
  };
  const std::vector<Case> cases = {
      {"1 no building", SITE, [](Scene&) {}, "", ""},
      {"1 a home", SITE, [](Scene& s) { s.build(SITE, "home"); }, "", ""},
      {"1 a canteen", SITE, [](Scene& s) { s.build(SITE, "canteen"), s.hire(SITE); }, "", ""},
      {"2 ruined", SITE, [](Scene& s) { s.build(SITE, "smith")["ruined"] = true; }, "warn",
       "In ruins: repair it to work again."},
      {"3 paused", SITE, [](Scene& s) { s.build(SITE, "smith")["active"] = false; }, "muted",
       "Paused."},
      {"4 no worker", SITE, [](Scene& s) { s.build(SITE, "smith"); }, "muted",
       "No one hired. Shift 07:00–18:00."},
      {"5 no recipe", SITE, [](Scene& s) { s.build(SITE, "smith"), s.hire(SITE); }, "warn",
       "No recipe learned for this station yet."},
      {"6 no plan", SITE,
       [](Scene& s) {
         // Two recipes and no order reach the row about the plan. With a single recipe, as in
         // cases 9 and 10, an empty queue does not stop the later rows from showing.
         s.build(SITE, "smith"), s.hire(SITE), s.buy({"smith_hoe", "smith_scythe"});
       },
       "warn", "Nothing on the plan: add an order."},
      {"7 nowhere to store wood", SITE,
       [](Scene& s) {
         BuildingRecord& yard = s.build(SITE, "timber");
         s.hire(SITE);
         // No warehouse is built, so only the yard itself could take the wood. It needs filling
         // only if its kind keeps stock of its own.
         if (Village::uses_local_stock("timber")) s.fill(yard);
       },
       "warn", "No store has room for what is gathered here."},
      {"8 drivers' wages short", YARD,
       [](Scene& s) {
         s.build(YARD, "freight")["level"] = 2;
         // Both drivers are unpaid and the copper is gone, so the shortfall is the sum of both
         // wages: at 9 each the line would say 18.
         s.hire(YARD, false), s.hire(YARD, false);
         s.village.copper = 0;
       },
       "warn",
       "Not enough copper for the drivers' wages: " + std::to_string(2 * yard_wage) + " short."},
      {"9 no wage", SITE,
       [](Scene& s) {
         s.build(SITE, "smith"), s.hire(SITE, false), s.buy({"smith_hoe"});
         s.village.copper = 0;
       },
       "warn", "Cannot pay today's wage of " + std::to_string(smith_wage) + " copper."},
      {"10 off shift", SITE,
       [](Scene& s) {
         s.build(SITE, "smith"), s.hire(SITE, false), s.buy({"smith_hoe"});
         s.village.copper = 0;
         // Apart from the hour this is case 9. At 19:00 the unpaid wage no longer counts and the
         // shift row shows instead.
         s.village.clock = testing::hour(19);
       },
       "muted", "Off shift. Work runs 07:00–18:00."},
      {"11 rack full", SITE,
       [](Scene& s) {
         s.build(SITE, "kiln"), s.buy({"kiln_charcoal"});
         // The waiting status is set by hand; the rack itself stays empty, so the line follows
         // from the worker's status.
         s.hire(SITE)["status"] = "RESIDENT_AWAIT_STORAGE";
       },
       "warn", "The rack is full; the finished batch is waiting."},
      {"11 armory rack full", SITE,
       [](Scene& s) {
         s.build(SITE, "armory"), s.buy({"armory_helm"});
         s.hire(SITE)["status"] = "RESIDENT_AWAIT_STORAGE";
       },
       "warn", "The armory rack is full; the finished piece is waiting."},
      {"12 standby", YARD, [](Scene& s) { s.build(YARD, "freight"), s.hire(YARD); }, "muted",
       "Standing by: nothing to carry.", &NO_ROWS},
      {"12 standby, the board's own rows", YARD,
       [](Scene& s) { s.build(YARD, "freight"), s.hire(YARD); }, "muted",
       "Standing by: nothing to carry."},
      {"13 ready", YARD, [](Scene& s) { s.build(YARD, "freight"), s.hire(YARD); }, "ok",
       "Ready to haul.", &WAITING_ROW},
      {"14 delivering", YARD,
       [](Scene& s) {
         s.build(YARD, "freight"), s.build(STORE, "warehouse");
         ResidentRecord& d = s.hire(YARD);
         // The load is on the driver's own record, while the board row names the same driver and
         // goods. The depot must be a real building, since its name ends the line.
         d["cargo"] = "wool", d["load"] = 2, d["depot"] = STORE;
       },
       "ok", "Delivering Wool ×2 to Storehouse.", &DRIVER_ROW},
      {"15 in service", YARD,
       [](Scene& s) {
         s.build(YARD, "freight")["level"] = 2;
         // Two contracts against one board row with a driver give "1 of 2". Neither carries cargo,
         // or the delivering row would come first.
         s.hire(YARD), s.hire(YARD);
       },
       "ok", "1 of 2 drivers on the road.", &DRIVER_ROW},
      {"16 the supply line", SITE,
       [](Scene& s) {
         s.put(s.build(SITE, "weaver"), "wool", 2), s.buy({"weaver_cloth"}), s.hire(SITE);
       },
       "ok", "Wool ready to weave"},
      {"17 mastered gathering", SITE,
       [](Scene& s) {
         // The warehouse gives the wood somewhere to go, which keeps row 7 out. The recipe only
         // changes the wording: case 18 gathers without it and never meets the row for a missing
         // recipe.
         s.build(SITE, "timber"), s.build(STORE, "warehouse"), s.hire(SITE);
         s.buy({"timber_wood"});
       },
       "ok", "Gathering Wood, with the master's knack."},
      {"18 gathering", SITE,
       [](Scene& s) { s.build(SITE, "timber"), s.build(STORE, "warehouse"), s.hire(SITE); }, "ok",
       "Gathering Wood."},
      {"19 working", SITE,
       [](Scene& s) {
         // A batch already under way is enough for the working row, with no order queued and no
         // wood in the kiln.
         s.build(SITE, "kiln")["batch"] = {
             {"item", "charcoal"}, {"parcels", engine::Value::array()}, {"time", 5.0}};
         s.buy({"kiln_charcoal"}), s.hire(SITE);
       },
       "ok", "At work. Shift 07:00–18:00."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    c.setup(s);
    const engine::Value line = Economy::station_status(s.village, c.site, c.rows);
    // An empty tone marks the cases without a status line, where the whole value must be empty.
    if (!*c.tone) {
      EXPECT_TRUE(line.empty()) << line.dump();
      continue;
    }
    EXPECT_EQ(engine::get_text(line, "tone"), c.tone);
    EXPECT_EQ(engine::get_text(line, "text"), c.text);
  }
}

}  // namespace
}  // namespace vellmar
