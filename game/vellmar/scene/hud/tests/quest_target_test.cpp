// The tracked quest's pin over seeded villages with the real quest rules: one row per kind of
// quest (commissions, the letter errands, the stories that send the player to a building, a
// crop, the mountain, the shore or the town), the farming lessons' pins, the move onto a model
// and every dead end.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/hud/quest_target.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// The stories the cases track: open from the start, their counters far from their targets.
testing::Patch open_stories() {
  std::vector<testing::Patch> rows;
  // An empty prior opens these stories from the start. They share one counter, pin_test, with a
  // target of 9, so they stay unfinished until a test sets that single counter to 9.
  for (const char* id : {"errand", "rebuild", "plant_crop", "storehouse", "seed", "fish",
                         "road_link", "inn_trade", "gift", "defend", "coast", "bronze_work",
                         "coastal_atlas"})
    rows.push_back(testing::set_row("vl_tbstory", id,
                                    {{"prior", ""}, {"counter", "pin_test"}, {"target", 9}}));
  // Only the prior and the target are patched here, so lift keeps the counter of its own row and
  // pin_test does not move it.
  rows.push_back(testing::set_row("vl_tbstory", "lift", {{"prior", ""}, {"target", 50}}));
  // The commission asks for two wheat for home02_0. The cases below rely on all three values: they
  // hold exactly two wheat and expect that resident's name and home.
  rows.push_back(testing::set_row("vl_tbcommission", "pin_wheat",
                                  {{"lane", "daily"}, {"title", "Wheat for the mill"},
                                   {"recipient", "home02_0"}, {"item", "wheat"},
                                   {"quantity", 2}, {"fresh", false}}));
  return testing::all_of(rows);
}

// A host over the simulation whose view has models at some sites and tiles.
struct ModelHost : SimQuestTargetHost {
  using SimQuestTargetHost::SimQuestTargetHost;
  // Buildings and crops are keyed by site, resources by tile. A key that is not in its map gives
  // no box, so a test adds only the models it wants to see.
  std::map<int, engine::Aabb> buildings, crops, resources;
  // The search uses find and not the index operator, which would insert an empty box and make a
  // missing model look present.
  static std::optional<engine::Aabb> at(const std::map<int, engine::Aabb>& m, int k) {
    const auto it = m.find(k);
    return it == m.end() ? std::nullopt : std::optional<engine::Aabb>(it->second);
  }
  std::optional<engine::Aabb> building_box(int s) override { return at(buildings, s); }
  std::optional<engine::Aabb> crop_box(int s) override { return at(crops, s); }
  std::optional<engine::Aabb> resource_box(int t) override { return at(resources, t); }
};

struct QuestTargetTest : ::testing::Test {
  // Members are built in the order they are declared, so the patched tables are in place before
  // the village is made, and they outlast it on the way down. Keep scope above sim.
  testing::VillageScope scope{open_stories()};
  Village sim;
  QuestTargetTest() {
    // The translations are loaded and the locale set before a test body runs, so the labels that
    // the tables below build with engine::tr are in the same language as the pin's.
    testing::load_shipped_translations();
    engine::set_locale("en");
    sim.player["training"] = "free";
    sim.player["received_rod"] = true;
    sim.day = 10;
  }
  // The locale is shared by the whole process, so it is put back here; otherwise tests that run
  // later would read English text.
  ~QuestTargetTest() override { engine::set_locale("zh_CN"); }
  Value& book() { return Quests::state(sim); }
  void track(const std::string& id) {
    book()["tracked"] = id;
    book()["tracked_manual"] = true;
  }
  // A new host is made over the same village on each call, so a test can change the village and
  // call pin() again to see the new answer.
  std::optional<QuestPin> pin() {
    SimQuestTargetHost host(sim);
    return QuestTarget::target(host);
  }
  int add(const char* kind) {
    const int site = testing::large_detail::find_lot(sim, kind);
    // EXPECT is used because an ASSERT macro returns without a value and does not compile in a
    // function that returns an int.
    EXPECT_GE(site, 0) << kind;
    sim.add_house(site, kind);
    return site;
  }
  int wheat_field(bool ripe) {
    const int site = add("farm");
    BuildingRecord& f = *sim.house(site);
    f["crop"] = "wheat";
    // Growth of 1.0 counts as ripe and 0.4 does not. The crop test later ripens a field by writing
    // 1.0 to the same key.
    f["growth"] = ripe ? 1.0 : 0.4;
    return site;
  }
  void accept(const char* lane, const char* id) {
    // The commission falls due today and is still live: on day 10 a due day of 10 gives a pin,
    // while the dead-end test uses 9 to get none.
    book()["active"][lane] = {{"id", id}, {"due", sim.day}, {"start", 0}};
  }
  void hold(const char* item, int n) {
    // Items are added one at a time. A failed ASSERT leaves only this helper, not the test that
    // called it, so the failure is reported and the case runs on.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(player_add_item(sim, item)) << item;
  }
  // A rod in hand, eight in the morning, and every fish in the journal but the one left to find.
  void journal_wants(const char* fish) {
    hold("fishing_rod", 1);
    // The clock is a fraction of the day, so eight in the morning is 8/24, about 0.333. The table
    // test puts the starting clock back before its next row.
    sim.clock = 8.0 / 24.0;
    for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list())
      if (f.id != fish) book()["guide"][f.id] = 1;
  }
};

// The expected name is read from the resident table in the current locale, so rows need no literal
// names. The key must exist, because the result of get_item is dereferenced unchecked.
std::string resident_name(const char* key) {
  return ConfigDB::display_text("resident", *ConfigDB::tables().tbTownResident.get_item(key),
                                "name");
}

TEST_F(QuestTargetTest, EachKindOfQuestPointsAtItsPlace) {
  // The hut's door and the river bank are taken from the layout itself, so the expected points
  // follow the town plan if it moves.
  const TownLayout town;
  const PlotRecord& hut = *town.plots.find("fish");
  const MapPoint hut_door{double(hut.door.x), double(hut.door.y)};
  // An empty p means that the row does not state a point. An omitted npc, site or range_pass is
  // still compared, so leaving it out claims that the pin has none.
  struct Case {
    const char* why;
    std::function<void(QuestTargetTest&)> setup;
    std::string tracked, region, label;
    std::optional<MapPoint> p;
    std::string npc = "", site = "";
    bool range_pass = false;
  };
  const Case cases[] = {
      {"a tracked daily commission goes to its recipient even without the goods",
       [](QuestTargetTest& t) { t.accept("daily", "pin_wheat"); }, "daily", "city",
       resident_name("home02_0"), std::nullopt, "home02_0", "home02"},
      {"the errand story goes to the goods while they are not in hand",
       [](QuestTargetTest& t) { t.accept("daily", "pin_wheat"); }, "errand", "village",
       engine::tr("LOCATION_MANOR"), std::nullopt, "", "farm"},
      {"the errand story goes to the recipient once the goods are in hand",
       [](QuestTargetTest& t) {
         // With two wheat in hand the commission's quantity is met, which turns the same errand
         // story from the farm to the recipient.
         t.accept("daily", "pin_wheat");
         t.hold("wheat", 2);
       },
       "errand", "city", resident_name("home02_0"), std::nullopt, "home02_0", "home02"},
      {"rebuild with an ordinary weekly commission waits at the board for next week",
       [](QuestTargetTest& t) { t.accept("weekly", "weekly_cloth"); }, "rebuild", "city",
       engine::tr("PIN_RELIEF_NEXT_WEEK"), TownLayout::NOTICE_BOARD},
      {"a closed mountain sends the player home to the manor gate",
       [](QuestTargetTest&) {}, "lift", "village", engine::tr("LOCATION_MANOR")},
      {"an open mountain points at the mine mouth with the pass",
       [](QuestTargetTest& t) { Quests::set_count(t.sim, "mountain_visit", 1); }, "lift",
       "city", engine::tr("RANGE_UI_EAST_GATE"), TownLayout::MINE_MOUTH, "", "", true},
      {"the survey waits on the shore until two sea perch are caught",
       [](QuestTargetTest& t) {
         Quests::letter(t.sim, "survey", "Survey", "Fisher", "Count the perch.", "errand");
         // The catch is counted from survey_start: 4 perch less the 3 at the start makes 1, short
         // of the two needed, so the pin stays on the shore.
         t.book()["survey_start"] = 3;
         Quests::set_count(t.sim, "sea_perch", 4);
       },
       "survey", "coast", engine::tr("PIN_FORT_SHORE"), MapPoint{3.5, 9.9}},
      {"two perch later the survey goes to the fishing hut",
       [](QuestTargetTest& t) {
         Quests::letter(t.sim, "survey", "Survey", "Fisher", "Count the perch.", "errand");
         t.book()["survey_start"] = 3;
         // Here 5 less 3 makes 2, which is enough, and the pin moves to the hut.
         Quests::set_count(t.sim, "sea_perch", 5);
       },
       "survey", "city",
       engine::format(engine::tr("PIN_FISH_ON_DUTY"),
                      {TownLayout::plot_title("fish"), resident_name("home02_0")}),
       hut_door, "home02_0", "fish"},
      {"a defence story stands at the fort gate", [](QuestTargetTest&) {}, "defend", "coast",
       engine::tr("PIN_FORT_GATE"), MapPoint{3.5, -4.55}},
      {"the fish story stands at the river on the hut's row", [](QuestTargetTest&) {}, "fish",
       "city", engine::tr("PIN_FISHING_SPOT"),
       MapPoint{double(TownLayout::river_span(hut.door.y).second), double(hut.door.y)}},
      {"the atlas sends the player to the river bank on the hut's row for a river fish",
       [](QuestTargetTest& t) { t.journal_wants("crucian"); }, "coastal_atlas", "city",
       engine::tr("PIN_FISHING_SPOT") + "  " + Catalog::NAMES().find("crucian")->second,
       MapPoint{double(TownLayout::river_span(hut.door.y).second), double(hut.door.y)}},
      {"a fish that bites only downstream puts the spot on row 48, three quarters down",
       [](QuestTargetTest& t) { t.journal_wants("icefish"); }, "coastal_atlas", "city",
       engine::tr("PIN_FISHING_SPOT") + "  " + Catalog::NAMES().find("icefish")->second,
       MapPoint{double(TownLayout::river_span(48).second), 48.0}},
      {"a friend's story goes to her home", [](QuestTargetTest&) {}, "gift", "city",
       resident_name("home06_0"), std::nullopt, "home06_0", "home06"},
      {"an unknown bronze recipe sends the player to the potter's door",
       [](QuestTargetTest&) {}, "bronze_work", "city", TownLayout::plot_title("pottery"),
       std::nullopt, "", "pottery"},
      {"an unbuilt storehouse leaves the pin at the manor gate", [](QuestTargetTest&) {},
       "storehouse", "village", engine::tr("LOCATION_MANOR"), std::nullopt, "", "warehouse"},
  };
  const double start_clock = sim.clock;
  for (const Case& c : cases) {
    QuestTargetTest& t = *this;
    // All rows share one village, so whatever a setup may have changed is undone first. A row that
    // touches other state needs its own reset here, or it will leak into the rows after it.
    book()["active"] = Value::object();
    book()["mail"] = Value::object();
    book()["mail_meta"] = Value::object();
    book()["guide"] = Value::object();
    book().erase("survey_start");
    Quests::set_count(sim, "mountain_visit", 0);
    // Goods from earlier rows are removed from both the bag and the hotbar. Wheat left over would
    // make an errand row without goods point at the recipient.
    Pack::take_carried(sim.player["bag"], sim.player["hotbar"], "wheat", 99);
    Pack::take_carried(sim.player["bag"], sim.player["hotbar"], "fishing_rod", 99);
    sim.clock = start_clock;
    // The setup must follow the resets, which would otherwise wipe the commission, letter or count
    // it has just made.
    c.setup(t);
    track(c.tracked);
    const std::optional<QuestPin> got = pin();
    // This is an ASSERT because the lines below dereference the pin.
    ASSERT_TRUE(got) << c.why;
    EXPECT_EQ(got->id, c.tracked) << c.why;
    EXPECT_EQ(got->region, c.region) << c.why;
    EXPECT_EQ(got->label, c.label) << c.why;
    EXPECT_EQ(got->npc, c.npc) << c.why;
    EXPECT_EQ(got->site, c.site) << c.why;
    EXPECT_EQ(got->range_pass, c.range_pass) << c.why;
    if (c.p) {
      EXPECT_NEAR(got->p.x, c.p->x, 1e-9) << c.why;
      EXPECT_NEAR(got->p.y, c.p->y, 1e-9) << c.why;
    }
    // Three rows end at the manor gate: the missing goods, the closed mountain and the unbuilt
    // storehouse. Their point comes from the host, which is why they state none in the table.
    if (c.region == "village" && c.label == engine::tr("LOCATION_MANOR")) {
      SimQuestTargetHost host(sim);
      EXPECT_EQ(got->p, host.manor_gate()) << c.why;
    }
    ASSERT_TRUE(got->map_point) << c.why;
    EXPECT_EQ(*got->map_point, got->p) << c.why << ": no model, so the map uses the same point";
  }
}

TEST_F(QuestTargetTest, ACropCommissionPrefersTheRipeFieldElseTheLastOne) {
  // No wheat is given to the player, so the errand story looks for the goods and not for the
  // recipient.
  accept("daily", "pin_wheat");
  track("errand");
  const int first = wheat_field(false);
  const int second = wheat_field(false);
  ASSERT_TRUE(pin());
  EXPECT_EQ(pin()->p, Land::lot_point(second)) << "neither ripe: the last wheat field";
  EXPECT_NEAR(pin()->height, 0.12, 1e-12);
  (*sim.house(first))["growth"] = 1.0;
  // The second field is still the last one, at 0.4, yet the pin goes back to the first: ripeness
  // outranks order.
  EXPECT_EQ(pin()->p, Land::lot_point(first)) << "the ripe one wins";
  EXPECT_EQ(pin()->label, Catalog::BUILD().at("farm").title);
}

TEST_F(QuestTargetTest, APinOnAModelStandsOnItsBoxWhileTheMapKeepsTheLotPoint) {
  track("storehouse");
  const int site = add("warehouse");
  ModelHost host(sim);
  engine::Aabb box;
  // The pin stands at the middle of the box's footprint: x is (10 + 12) / 2 = 11 and z is (20 +
  // 23) / 2 = 21.5, which becomes the map point's y.
  box.min = {10.0f, 0.0f, 20.0f};
  box.max = {12.0f, 2.5f, 23.0f};
  host.buildings[site] = box;
  const std::optional<QuestPin> got = QuestTarget::target(host);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->p, (MapPoint{11.0, 21.5}));
  ASSERT_TRUE(got->model_top);
  // The top is the box's upper edge plus a small gap: 2.5 + 0.09 = 2.59. The tolerance is wider
  // than elsewhere because the box holds floats.
  EXPECT_NEAR(*got->model_top, 2.59, 1e-6);
  EXPECT_EQ(got->map_point, Land::lot_point(site));
  EXPECT_EQ(got->label, Catalog::BUILD().at("warehouse").title);
  // The map reads the lot point; the record keeps the model's top.
  const Value r = QuestTarget::record(got);
  EXPECT_EQ(r["map_point"], Value::array({Land::lot_point(site).x, Land::lot_point(site).y}));
  EXPECT_TRUE(engine::has(r, "model_top"));
  // No pin gives an empty record, so a reader can tell the two apart by emptiness.
  EXPECT_TRUE(QuestTarget::record(std::nullopt).empty());
}

TEST_F(QuestTargetTest, WithoutSeedsOrAWildPileTheSowingLessonSendsThePlayerToTheNearestWeeds) {
  // Both sources of seed have to go, the carried wheat seed here and the piles on the ground
  // below, before the lesson turns to weeds.
  Pack::take_carried(sim.player["bag"], sim.player["hotbar"], "seed_wheat", 999);
  sim.ground_piles = Value::array();
  const QuestTarget::FarmPin farm = QuestTarget::farm_pin(sim, "GUIDE_SOW");
  // The hand-off is a flag with no pin beside it, so a caller of farm_pin has to check both.
  EXPECT_TRUE(farm.weed_handoff);
  EXPECT_FALSE(farm.pin);
  // The seed story takes the same road: the nearest weed with strokes left, low on the ground.
  track("seed");
  SimQuestTargetHost host(sim);
  const MapPoint me{engine::get_real(sim.player, "x"), engine::get_real(sim.player, "y")};
  // The nearest weed is worked out again here by trying every tile, so the test does not lean on
  // the search it is checking.
  double best = 1e30;
  std::optional<MapPoint> nearest;
  for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
    if (host.resource_at(tile) != "weed" || host.remaining(tile) <= 0) continue;
    const MapPoint at = FieldNodes::deposit_point(tile);
    // Squared distances order the same way as real ones, so no root is needed.
    const double d = (at.x - me.x) * (at.x - me.x) + (at.y - me.y) * (at.y - me.y);
    // The strict comparison keeps the lowest tile number when two weeds are equally near.
    if (d < best) best = d, nearest = at;
  }
  ASSERT_TRUE(nearest) << "the new village has weeds";
  const std::optional<QuestPin> got = pin();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->p, *nearest);
  EXPECT_EQ(got->label, engine::tr("GUIDE_PIN_WEEDS"));
  EXPECT_NEAR(got->height, 0.12, 1e-12);
  // A wild seed pile on the ground is a place to pick one up instead.
  const Cell c = Land::cell(Land::index({12, 14}));
  // The pile stores its cell as an index, while the expected point is that cell's own coordinates.
  sim.ground_piles.push_back({{"cell", Land::index({12, 14})}, {"item", "seed_wild"},
                              {"amount", 1}});
  const QuestTarget::FarmPin pile = QuestTarget::farm_pin(sim, "GUIDE_SOW");
  ASSERT_TRUE(pile.pin);
  EXPECT_EQ(pile.pin->p, (MapPoint{double(c.x), double(c.y)}));
  EXPECT_EQ(pile.pin->label, engine::tr("GUIDE_PIN_SEEDS"));
  EXPECT_NEAR(pile.pin->height, 0.18, 1e-12);
  EXPECT_EQ(pile.pin->title, engine::tr("GUIDE_PIN_JOURNAL"));
}

TEST_F(QuestTargetTest, EveryDeadEndHasNoPin) {
  struct Case {
    const char* why;
    std::string tracked;
    // The default setup does nothing, so rows that need no preparation can leave it out and the
    // call below stays valid.
    std::function<void(QuestTargetTest&)> setup = [](QuestTargetTest&) {};
  };
  // Unlike the table of places, these rows run in order with no reset between them, so what one
  // sets stays for the next. Once pin_test reaches 9, every story patched to that counter is
  // finished; a row that needs an unfinished one belongs before it.
  const Case cases[] = {
      {"nothing tracked", ""},
      {"an id outside the catalogue", "no_such_story"},
      {"the guide outside the guided training", "guide"},
      {"a commission lane without a live commission", "daily"},
      {"a commission past its due day", "weekly",
       [](QuestTargetTest& t) {
         // Due on day 9 when today is day 10, so the commission is in its lane but no longer live.
         t.book()["active"]["weekly"] = {{"id", "weekly_cloth"}, {"due", t.sim.day - 1},
                                         {"start", 0}};
       }},
      {"an errand whose letter has not come", "survey"},
      {"a claimed errand", "ferry",
       [](QuestTargetTest& t) {
         // The letter is delivered first so that the claim is what removes the pin, and not a
         // missing letter as in the survey row.
         Quests::letter(t.sim, "ferry", "Ferry", "Boatman", "Carry it over.", "errand");
         t.book()["claimed"]["ferry"] = 2;
       }},
      {"a road story without a road order", "road_link"},
      {"an inn story without an inn", "inn_trade"},
      {"a finished story waits for its claim", "fish",
       [](QuestTargetTest& t) { Quests::set_count(t.sim, "pin_test", 9); }},
      {"a claimed story", "gift", [](QuestTargetTest& t) { t.book()["claimed"]["gift"] = 2; }},
  };
  for (const Case& c : cases) {
    c.setup(*this);
    track(c.tracked);
    // EXPECT lets the loop go on after a failure, so one run names every row that still has a pin.
    EXPECT_FALSE(pin()) << c.why;
  }
}

}  // namespace
}  // namespace vellmar
