// Intent bubbles: the resident table row by row and its orderings, the icon fallbacks, the dock
// merchant, the official, the guide, the town residents on fixture records, and bad input.
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Field order matters, since rows fill this by position: icon, badge, tone, priority, then glyph.
// A row with four values expects an empty glyph, which must be stored in the record as empty,
// because a record with no glyph at all reads as "…".
struct Expect {
  std::string icon, badge, tone;
  std::int64_t priority;
  std::string glyph = "";
};

// Compares a record with the expected one through IntentBubble's own readers, so their defaults
// for missing fields take part too. Many rows share these lines, and `what` in the trace tells
// which row failed.
void expect_bubble(const IntentRecord& r, const Expect& e, const std::string& what) {
  SCOPED_TRACE(what);
  // Leaves only this helper on failure: the calling test goes on to its next row.
  ASSERT_TRUE(IntentBubble::shown(r));
  EXPECT_EQ(IntentBubble::icon(r), e.icon);
  EXPECT_EQ(IntentBubble::badge(r), e.badge);
  EXPECT_EQ(IntentBubble::tone(r), e.tone);
  EXPECT_EQ(IntentBubble::priority(r), e.priority);
  EXPECT_EQ(IntentBubble::glyph(r), e.glyph);
}

class IntentBubbleTest : public testing::StockTest {
 protected:
  // Builds a healthy, fed resident that shows nothing of its own when idle. `extra` is copied over
  // the base afterwards, so {"hunger", 20} replaces the 80 and other keys are added.
  Value resident(std::string status, Value extra = Value::object()) {
    Value r{{"id", 31}, {"hp", 100}, {"hunger", 80}, {"status", status}};
    for (auto& [k, v] : extra.items()) r[k] = v;
    return r;
  }
};

TEST_F(IntentBubbleTest, EveryResidentRuleShowsItsBubble) {
  // The tending row expects whatever product the crop table names, so the variety must be found
  // before the table below dereferences it.
  const Crops::Variety* rice = Crops::variety("rice");
  ASSERT_NE(rice, nullptr);
  struct Row {
    std::string status;
    Value extra;
    Expect want;
  };
  // Health stays at 100 and hunger at 80 unless a row overrides them. This keeps the hurt and
  // hunger rules out of the way, which would otherwise take over rows such as RESIDENT_WORKING.
  const std::vector<Row> rows = {
      {"RESIDENT_WAIT_MEAL", {}, {"steamed_rice", "!", "alert", 100}},
      {"RESIDENT_WAIT_SEAT", {}, {"canteen", "…", "alert", 92}},
      {"RESIDENT_RECOVERING", {}, {"clinic", "+", "alert", 95, "+"}},
      {"RESIDENT_SHORT_MATERIALS", {{"status_arg", "wood"}}, {"wood", "!", "alert", 90}},
      {"RESIDENT_WAREHOUSE_FULL", {}, {"warehouse", "!", "alert", 88}},
      {"RESIDENT_NO_WAGE", {}, {"copper", "!", "alert", 93}},
      {"RESIDENT_NO_RECIPE", {{"status_arg", "cloth"}}, {"cloth", "?", "quest", 86}},
      {"RESIDENT_TO_BATTLE", {{"weapon", "bow"}}, {"bow", "!", "battle", 96}},
      {"RESIDENT_EATING", {{"eat_dish", "bean_stew"}}, {"bean_stew", "♥", "eat", 82}},
      {"RESIDENT_TO_CANTEEN", {}, {"steamed_rice", "", "eat", 80}},
      {"RESIDENT_CANTEEN_READY", {}, {"canteen", "✓", "eat", 55}},
      {"RESIDENT_IDLE", {{"hunger", 20}}, {"steamed_rice", "!", "alert", 94}},
      {"RESIDENT_BUILDING", {{"status_arg", "house"}}, {"house", "", "work", 70}},
      {"RESIDENT_PICKUP", {{"cargo", "rock"}}, {"rock", "", "work", 68}},
      {"RESIDENT_LOADING", {}, {"freight", "", "work", 64}},
      {"RESIDENT_MINING", {}, {"mine", "", "work", 66}},
      {"RESIDENT_WORKING", {}, {"workshop", "", "work", 65}},
      {"RESIDENT_MAKING_ITEM", {{"status_arg", "cloth"}}, {"cloth", "", "work", 66}},
      {"RESIDENT_TENDING_CROP", {{"status_arg", "rice"}}, {rice->product, "", "work", 66}},
      {"RESIDENT_DOING_TASK", {{"status_arg", "quarry"}}, {"rock", "", "work", 64}},
      {"RESIDENT_FETCH_MEAL", {}, {"steamed_rice", "", "eat", 80}},
      {"RESIDENT_INSPECTION", {}, {"manor", "", "work", 50}},
  };
  for (const Row& row : rows)
    expect_bubble(IntentBubble::for_resident(village, resident(row.status, row.extra)), row.want,
                  row.status);
  // Rule 23: nothing to show, also for a record with no status at all.
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_resident(village, resident("RESIDENT_IDLE"))));
  // This record has no hp or hunger either, so absent values must not count as hurt or hungry.
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_resident(village, Value{{"id", 3}})));
  // Those of a rule's other statuses and fallbacks.
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_IN_BATTLE")),
                {"sword", "!", "battle", 96}, "no weapon");
  // The dish comes from `eat_dish` in the table above and from `status_arg` here; with neither it
  // is steamed_rice.
  expect_bubble(IntentBubble::for_resident(
                    village, resident("RESIDENT_EATING", {{"status_arg", "fish_soup"}})),
                {"fish_soup", "♥", "eat", 82}, "the dish named");
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_EATING")),
                {"steamed_rice", "♥", "eat", 82}, "no dish");
  // An argument without a picture changes the icon alone: badge, tone and priority stay those of
  // the rule.
  expect_bubble(IntentBubble::for_resident(
                    village, resident("RESIDENT_NO_RECIPE", {{"status_arg", "no_such"}})),
                {"workshop", "?", "quest", 86}, "recipe without icon");
}

// The order of the rules picks a resident's bubble, not the priority number. With hp 20 and a wait
// for a seat, both the seat (92) and the clinic (95) apply, and the seat is shown because its rule
// comes first. Priority serves to rank the bubbles of different people, as the overlay sorts them
// by it.
TEST_F(IntentBubbleTest, FirstMatchWinsWhatever_thePriority) {
  // Waiting for a seat beats the clinic, though the clinic ranks higher.
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_WAIT_SEAT", {{"hp", 20}})),
                {"canteen", "…", "alert", 92}, "seat before hurt");
  // The hurt rule stands before the job's: 29.9 hp turns the workshop bubble of 65 into the clinic
  // at 95.
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_WORKING", {{"hp", 29.9}})),
                {"clinic", "+", "alert", 95, "+"}, "hurt worker");
  // Hunger at the edge: 35 shows, 35.1 does not; a diner is never shown hungry.
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_IDLE", {{"hunger", 35}})),
                {"steamed_rice", "!", "alert", 94}, "hunger 35");
  // Hunger must be compared with its fraction kept: cut down to 35 it would show the bubble.
  EXPECT_FALSE(IntentBubble::shown(
      IntentBubble::for_resident(village, resident("RESIDENT_IDLE", {{"hunger", 35.1}}))));
  // Hunger 10 alone would raise the alert of 94. The `dining` entry stops it, and an idle status
  // has no later rule to fall to.
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_resident(
      village, resident("RESIDENT_IDLE", {{"hunger", 10}, {"dining", {{"site", 5}}}}))));
  // Eating comes before hunger.
  expect_bubble(IntentBubble::for_resident(village, resident("RESIDENT_EATING", {{"hunger", 5}})),
                {"steamed_rice", "♥", "eat", 82}, "eating while hungry");
}

TEST_F(IntentBubbleTest, IconFallbacksOfMaterialsBuildersAndTasks) {
  // The expected icon follows the icon set: when seed_rice has no picture, the rule ends at the
  // same seed_wild as an unknown crop.
  const std::string seed_rice = IntentBubble::has_icon("seed_rice") ? "seed_rice" : "seed_wild";
  // These site numbers must name the same cells as the two builds below, since a contract finds
  // its building by site.
  const int canteen = testing::at(4, 6), smithy = testing::at(8, 6);
  build(4, 6, "canteen");
  build(8, 6, "smith");
  struct Row {
    std::string status;
    Value extra;
    std::string icon;
  };
  // The chain runs from the named thing to the contract's building to the warehouse. "no_such" has
  // no icon, so the canteen's contract gives grain; a smithy's contract gives smith; a contract at
  // 1200, where this test builds nothing, gives warehouse.
  const std::vector<Row> material = {
      {"RESIDENT_WAIT_CROP", {{"status_arg", "rice"}}, seed_rice},
      {"RESIDENT_WAIT_CROP", {{"status_arg", "no_such_crop"}}, "seed_wild"},
      {"RESIDENT_WAIT_ITEM", {{"status_arg", "no_such"}, {"contract", canteen}}, "grain"},
      {"RESIDENT_WAIT_ITEM", {{"contract", smithy}}, "smith"},
      {"RESIDENT_WAIT_ITEM", {{"contract", 1200}}, "warehouse"},
      {"RESIDENT_SHORT_MATERIALS", {}, "warehouse"},
  };
  for (const Row& row : material)
    expect_bubble(IntentBubble::for_resident(village, resident(row.status, row.extra)),
                  {row.icon, "!", "alert", 90}, row.status + " " + row.icon);
  // The list is replaced so that job 7 is the one order to be found. Job 8 matches none and the
  // last row has no job, so both end at home.
  village.orders = Value::array();
  village.orders.push_back(Value{{"id", 7}, {"kind", "warehouse"}});
  const std::vector<Row> builds = {
      {"RESIDENT_TO_CONSTRUCTION", {{"job", 7}}, "warehouse"},
      {"RESIDENT_BUILDING", {{"job", 8}}, "home"},
      {"RESIDENT_PLATFORM_CONSTRUCTION", {}, "home"},
  };
  for (const Row& row : builds)
    expect_bubble(IntentBubble::for_resident(village, resident(row.status, row.extra)),
                  {row.icon, "", "work", 70}, row.status);
  // An empty task name gets wood, the same icon as timber.
  const std::vector<std::pair<std::string, std::string>> tasks = {
      {"timber", "wood"},  {"farm", "grain"},   {"pasture", "wool"}, {"weaver", "cloth"},
      {"smith", "iron"},   {"haul", "freight"}, {"build", "home"},   {"guard", "sword"},
      {"fishing", "wood"}, {"", "wood"}};
  for (const auto& [task, icon] : tasks)
    expect_bubble(
        IntentBubble::for_resident(village, resident("RESIDENT_TO_TASK", {{"status_arg", task}})),
        {icon, "", "work", 64}, "task " + task);
}

// The steps share one village and build on each other: the moored ship stays in the fleet while
// the balance is tested, so their order matters.
TEST_F(IntentBubbleTest, MerchantOfficialAndGuide) {
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_dock_merchant(village)));
  village.fleet = Value::array();
  village.fleet.push_back(Value{{"phase", "sailing"}});
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_dock_merchant(village)));
  // The moored ship comes second, so the search must go on past the one that is sailing.
  village.fleet.push_back(Value{{"phase", "moored"}});
  expect_bubble(IntentBubble::for_dock_merchant(village), {"market", "", "quest", 74}, "moored");
  // Money owed takes over from the plain market bubble, 93 against 74, with the ship still moored.
  village.consignment = Value{{"balance", 12}};
  expect_bubble(IntentBubble::for_dock_merchant(village), {"copper", "!", "quest", 93}, "owed");

  expect_bubble(IntentBubble::for_official(village), {"manor", "", "work", 52}, "calm");
  // The raid is still three days off, so the report alone causes this bubble.
  village.player["defense"] = Value{{"due", village.day + 3}, {"pending_report", {{"won", true}}}};
  expect_bubble(IntentBubble::for_official(village), {"armory", "!", "quest", 94}, "report");
  village.day = 6;
  // Assigning the whole object also drops the pending report, which leaves only the due day 5,
  // already passed on day 6.
  village.player["defense"] = Value{{"due", 5}};
  expect_bubble(IntentBubble::for_official(village), {"armory", "!", "alert", 98}, "alarm");

  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_duvivo(village)));  // step 6 when missing
  village.player["guide_step"] = 4;
  expect_bubble(IntentBubble::for_duvivo(village), {"market", "!", "quest", 97}, "step 4");
  village.player["guide_step"] = 5;
  // Step 5 waits for a harvest: with 0 the guide stays silent, with 2 the market bubble returns.
  village.player["harvested"] = 0;
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_duvivo(village)));
  village.player["harvested"] = 2;
  expect_bubble(IntentBubble::for_duvivo(village), {"market", "!", "quest", 97}, "step 5");
  // A player that is not an object must give no bubble. This comes last because it throws away the
  // state set above.
  village.player = Value::array();
  EXPECT_FALSE(IntentBubble::shown(IntentBubble::for_duvivo(village)));
}

// Puts a catalogue of the test's own in place of the shared one, so that commissions depend only
// on the rows a test writes.
class TownBubbleTest : public IntentBubbleTest {
 protected:
  TownBubbleTest() {
    saved_ = IntentBubble::catalog;
    // The function captures this fixture, while `IntentBubble::catalog` outlives it. The
    // destructor must therefore put the saved one back, or later tests would call into a destroyed
    // object.
    IntentBubble::catalog = [this](std::string_view lane) { return catalogue[std::string(lane)]; };
    // Without this home02_0 would ask for the fishing rod.
    village.player["received_rod"] = true;
    village.player["bag"] = Value::object();
    village.player["hotbar"] = Value::object();
  }
  ~TownBubbleTest() override { IntentBubble::catalog = saved_; }
  // The two fixed false arguments are asleep and in a room, as the direct calls further down show;
  // `near` is the last.
  IntentRecord town(std::string id, std::string activity = "idle", bool near = true,
                    std::string next = "") {
    return IntentBubble::for_town_resident(&village, {{"id", id}, {"job", "smith"}},
                                           {{"activity", activity}, {"next_activity", next}}, false,
                                           false, near);
  }
  // Writes straight into the lane's active entry, so a second call for the same lane replaces the
  // first.
  void commission(const char* lane, const char* id, std::int64_t due, std::int64_t start = 0) {
    Quests::state(village)["active"][lane] = {{"id", id}, {"due", due}, {"start", start}};
  }
  Value catalogue = Value::object();
  std::function<Value(std::string_view)> saved_;
};

// Covers which lane is asked first, when a commission has expired, and how fresh goods are
// counted. In a catalogue row the second value is who asks, then come the item and the amount; the
// sixth marks goods that must be fresh.
TEST_F(TownBubbleTest, CommissionsLanesAndFreshness) {
  village.day = 10;
  catalogue["daily"]["bring_wood"] = Value::array({"t", "home04_0", "wood", 3, 10, false});
  catalogue["weekly"]["bring_fish"] = Value::array({"t", "home04_0", "carp", 2, 40, true});
  commission("daily", "bring_wood", 9);  // due yesterday: the weekly one is asked
  commission("weekly", "bring_fish", 14, 5);
  village.player["bag"] = Grid::create(4, 4);
  // Four carp cover the amount of 2, so only freshness can hold the commission back.
  stack(village.player["bag"], "carp", 4);
  // Fresh goods are counted from the commission's start: 6 - 5 = 1 is short of 2, and the next
  // step's 7 - 5 = 2 is enough.
  Quests::set_count(village, "fresh_carp", 6);  // one caught since the start
  expect_bubble(town("home04_0"), {"carp", "?", "quest", 94}, "too few fresh");
  Quests::set_count(village, "fresh_carp", 7);
  expect_bubble(town("home04_0"), {"carp", "!", "quest", 100}, "ready");
  // The daily one is due today again: it decides, short of wood.
  commission("daily", "bring_wood", 10);
  // A commission due on day 10 still holds on day 10. The daily lane decides although the weekly
  // one is ready and would rank at 100.
  expect_bubble(town("home04_0"), {"wood", "?", "quest", 94}, "daily first");
  // Someone else's commission shows nothing special; a short row is skipped.
  EXPECT_FALSE(IntentBubble::shown(town("home05_0", "idle")));
  // With five values instead of six the row cannot be used, and the search moves on to the weekly
  // lane.
  catalogue["daily"]["bring_wood"] = Value::array({"t", "home04_0", "wood", 3, 10});
  expect_bubble(town("home04_0"), {"carp", "!", "quest", 100}, "short row skipped");
}

TEST_F(TownBubbleTest, FixedAsksBirthdaysAndActivities) {
  village.player["received_rod"] = false;
  expect_bubble(town("home02_0"), {"fishing_rod", "!", "quest", 92}, "rod");
  village.player["received_rod"] = true;
  // The letter opens the request at home03_0, and the smith_lesson count of 1 closes it.
  Quests::letter(village, "copper_lesson", "t", "s", "body", "permanent");
  expect_bubble(town("home03_0"), {"copper_ore", "!", "quest", 92}, "copper lesson");
  Quests::set_count(village, "smith_lesson", 1);
  EXPECT_FALSE(IntentBubble::shown(town("home03_0")));

  // Birthdays: home01_0 on day 1 + (0 + 0 + 4) = 5 of the year, also a year later.
  EXPECT_EQ(TownSocial::birthday("home01_0"), 5);
  // For home02_1 the house adds 9 and the person 31 to the fixed 4; the sum of 44 is wrapped into
  // a year of four seasons before the 1 is added.
  EXPECT_EQ(TownSocial::birthday("home02_1"), 1 + (9 + 31 + 4) % (4 * Calendar::SEASON_DAYS));
  // An id that is not of the home form has no birthday; -1 cannot equal a day of the year, which
  // starts at 1.
  EXPECT_EQ(TownSocial::birthday("inn_keeper"), -1);
  village.day = 5 + 4 * Calendar::SEASON_DAYS;
  const std::string gift = TownSocial::favorite_gift("home01_0");
  expect_bubble(town("home01_0"),
                {IntentBubble::has_icon(gift) ? gift : "sachet", "♥", "quest", 90}, "birthday");
  // A gift given today ends the birthday bubble for the day.
  village.player["town_bonds"]["home01_0"]["gift_day"] = village.day;
  EXPECT_FALSE(IntentBubble::shown(town("home01_0")));

  // A grain stall shows at any distance; anything else only near or in a room.
  expect_bubble(town("home04_1", "grain_stall", false), {"grain", "", "quest", 86}, "stall");
  EXPECT_FALSE(IntentBubble::shown(town("home04_1", "meal", false)));
  // Being in a room is enough by itself: `near` is false here, as in the check above that shows
  // nothing.
  expect_bubble(IntentBubble::for_town_resident(&village, {{"id", "home04_1"}},
                                                {{"activity", "meal"}}, false, true, false),
                {"bean_rice", "", "eat", 62}, "in a room");
  // Sleep is shown without a village or any activity, so this path must cope with a null pointer.
  expect_bubble(
      IntentBubble::for_town_resident(nullptr, {{"id", "home04_1"}}, {}, true, false, true),
      {"", "", "work", 40, "Zzz"}, "asleep");
  struct Row {
    std::string activity, next;
    Expect want;
  };
  // A walker is shown by where they go next. Heading for the stall gives grain at 58 in the work
  // tone, not the stall's own quest bubble of 86, while heading for duty looks the same as being
  // on duty.
  const std::vector<Row> rows = {
      {"walking", "grain_stall", {"grain", "", "work", 58}},
      {"ask_price", "", {"copper", "", "work", 52}},
      {"pottery_kiln", "", {"kiln", "", "work", 54}},
      {"well_chat", "", {"", "", "work", 46, "…"}},
      {"on_duty", "", {"iron_axe", "", "work", 56}},
      {"walking", "home", {"home", "", "work", 44}},
      {"walking", "on_duty", {"iron_axe", "", "work", 56}},
  };
  for (const Row& row : rows)
    expect_bubble(town("home04_1", row.activity, true, row.next), row.want,
                  row.activity + row.next);
  // Being at home shows nothing, though walking there does; a walk with no next activity has no
  // icon to show.
  EXPECT_FALSE(IntentBubble::shown(town("home04_1", "home")));
  EXPECT_FALSE(IntentBubble::shown(town("home04_1", "walking")));
  // Bad input: no id, no bubble, even at a stall.
  EXPECT_FALSE(IntentBubble::shown(town("", "grain_stall")));
}

TEST(IntentTones, UnknownToneDrawsAsWorkAndStylesAreShared) {
  EXPECT_EQ(IntentBubble::tone_of("alert").border_width, 2.0f);
  EXPECT_EQ(IntentBubble::tone_of("eat").border_width, 1.0f);
  EXPECT_EQ(IntentBubble::tone_of("sparkle").name, "work");
  // An empty record still reads as a drawable one: work tone, "…" and priority 0.
  EXPECT_EQ(IntentBubble::tone(Value::object()), "work");
  EXPECT_EQ(IntentBubble::glyph(Value::object()), "…");
  EXPECT_EQ(IntentBubble::priority(Value::object()), 0);
  const auto box = IntentBubble::box_style("sparkle");
  EXPECT_EQ(box->border_color, IntentBubble::tone_of("work").border);
  EXPECT_EQ(box->corner_radius, 12.0f);
  EXPECT_EQ(box->shadow_size, 4.0f);
  EXPECT_EQ(box->shadow_offset.y, 1.5f);
  // Compares the handles, not the contents: both calls must return the same object, so a style
  // belongs to all boxes of its tone.
  EXPECT_EQ(IntentBubble::box_style("quest"), IntentBubble::box_style("quest"));
}

}  // namespace
}  // namespace vellmar
