// The village mine's miners: who may be hired, which picks are offered, hiring, exchanging and
// releasing, a miner who leaves or takes another post, the ore he digs, and the saved record.
#include "game/vellmar/activities/mining.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/departures.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::tile;

// A level-1 mine east of the river with two homes, a warehouse the mine reaches and one on an
// island it does not; the player carries nothing.
class MineTest : public testing::ConstructionTest {
 public:
  // The site members are declared further down, but default member initializers run before the
  // constructor body, so mine, home and the others already hold their tiles here.
  MineTest() {
    village.add_house(mine, "mine");
    village.add_house(home, "home");
    village.add_house(island_home, "home");
    village.add_house(store, "warehouse");
    village.add_house(island_store, "warehouse");
    // A border of 4 by 3 covers x 17 to 20 and y 27 to 29, so only (18, 28) and (19, 28) stay dry:
    // the warehouse's tile and one beside it.
    island(17, 27, 4, 3);  // around the warehouse at (18, 28)
    // At 3 by 3 the border leaves a single dry cell, the home's own tile.
    island(16, 15, 3, 3);  // around the home at (17, 16)
    // Both carried grids start empty so that the counts and slots checked later come only from
    // what a test puts in. The PieceNotInThatGrid case also needs it: a leftover hotbar piece
    // could share the id of the bag's pick.
    village.player["bag"]["pieces"] = Value::array();
    village.player["hotbar"]["pieces"] = Value::array();
  }

  const int mine = tile(12, 20), home = tile(10, 16), island_home = tile(17, 16);
  const int store = tile(16, 24), island_store = tile(18, 28);

  // Water all around the rectangle's border, so what stands inside is cut off on dry land.
  void island(int x0, int y0, int w, int h) {
    // The upper bounds are exclusive, so the far border is at x0 + w - 1 and y0 + h - 1. A width
    // or height below 3 would leave no dry cell inside.
    for (int x = x0; x < x0 + w; ++x) {
      for (int y = y0; y < y0 + h; ++y) {
        if (x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1)
          village.land.ground[std::size_t(tile(x, y))] = Land::WATER;
      }
    }
    // The ground is changed directly in its array, so the land is refreshed once after the whole
    // border is laid and before anything asks for a way.
    village.land.refresh();
  }
  // A grown resident living at the home, standing at its door.
  std::int64_t miner(const std::string& name, int at_home = -1) {
    // The default of -1 stands for the fixture's home because a default argument cannot name a
    // non-static member. A home given explicitly changes only the record; the resident still
    // stands at (10, 17).
    ResidentRecord& p = resident_at(10, 17);
    p["name"] = name;
    p["home_site"] = at_home < 0 ? home : at_home;
    return engine::get_int(p, "id");
  }
  // Answers the live record, so tests can edit a resident through it. An unknown id throws, which
  // fails the test at once; code that must cope with a missing resident, like snapshot, does its
  // own search.
  ResidentRecord& person(std::int64_t id) {
    for (ResidentRecord& p : village.people)
      if (engine::get_int(p, "id") == id) return p;
    throw std::out_of_range("no resident");
  }
  Value& bag() { return village.player["bag"]; }
  Value& belt() { return village.player["hotbar"]; }
  Value& stock(int site) { return (*village.house(site))["grid"]; }
  Value& miners() { return (*village.house(mine))["miners"]; }
  // Puts one unit at the grid's first free cell; answers its piece id.
  static int put(Value& grid, const char* item) {
    // The id is taken before the piece is placed and handed back, since tests name a piece by its
    // id and its source grid together.
    const int id = Grid::next_id(grid);
    // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value. A failed placement is reported, but the id is still returned.
    EXPECT_TRUE(Grid::put_at(grid, item, Value::object(), 1, Grid::empty_cell(grid), id));
    return id;
  }
  // Hires at the fixture's mine with the bag as the usual source, and passes neither an expected
  // kind nor a pick to give back. Tests that need those call assign themselves.
  std::string hire(std::int64_t id, int piece, int source = Mining::PACK) {
    return Mining::assign(village, mine, id, piece, source);
  }
  // What a refusal must leave alone.
  std::string snapshot(std::int64_t id) {
    // Stays null when nobody has the id. The NobodyOfThatId case relies on this: null before and
    // null after compare equal, where person() would throw.
    Value who;
    for (const ResidentRecord& p : village.people)
      if (engine::get_int(p, "id") == id) who = p;
    // The records are dumped to text, so a later change to the village cannot reach an earlier
    // snapshot and one comparison covers them all. The hotbar and the island warehouse are
    // included because a refused hire may name them as its source. Other residents and the
    // inventory revision are not covered.
    return Value::array(
               {*village.house(mine), who, bag(), belt(), stock(store), stock(island_store)})
        .dump();
  }
  // Adds up units, not piles, and a pile counts only if cell, item and destination all match. A
  // pick lying on the right cell but bound for another site therefore gives 0.
  int lying_for(int cell, const char* item, int destination) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (engine::get_int(pile, "cell") == cell && engine::get_text(pile, "item") == item &&
          engine::get_int(pile, "destination") == destination) {
        n += Grid::amount(pile);
      }
    }
    return n;
  }
  // The cell where the miner works, which is what piles are compared with; the site id serves as
  // their destination instead.
  int at_mine() const { return Economy::station(village, mine); }
  // The refusal setups are free lambdas, not fixture members, so they reach the village through
  // this accessor.
  Village& sim() { return village; }
};

TEST_F(MineTest, HiringTakesThePickAndPostsTheResident) {
  const std::int64_t id = miner("Ada");
  // He is given a half-done haul, two wood taken from the warehouse, so that the hire has work to
  // cancel.
  person(id)["cargo"] = "wood";
  person(id)["load"] = 2;
  person(id)["depot"] = store;
  const int pick = put(bag(), "wood_pick");
  const std::int64_t before = village.inventory_revision;
  // He must be a candidate beforehand, otherwise the empty list after the hire would prove
  // nothing.
  ASSERT_EQ(Mining::candidates(village, mine), std::vector<std::int64_t>{id});

  EXPECT_EQ(hire(id, pick), "Ada goes to the mine with the Wooden Pickaxe.");
  // The mine's record maps the resident's id, written as text, to the kind of pick. The piece
  // itself is gone from the bag, so this entry is all that remains of the pick until it is handed
  // back or dropped.
  EXPECT_EQ(miners(), Value({{std::to_string(id), "wood_pick"}}));
  EXPECT_EQ(Grid::count(bag(), "wood_pick"), 0);
  EXPECT_GT(village.inventory_revision, before);
  EXPECT_EQ(engine::get_text(person(id), "cargo"), "") << "his work was cancelled";
  // The lookup is checked by id and by record, since both forms must agree on the same mine.
  EXPECT_EQ(Mining::site_for(village, id), mine);
  EXPECT_EQ(Mining::site_for(village, person(id)), mine);
  EXPECT_TRUE(Mining::candidates(village, mine).empty()) << "a miner is no candidate";
  // A ruined mine keeps its miners.
  (*village.house(mine))["ruined"] = true;
  EXPECT_EQ(Mining::site_for(village, id), mine);
}

// What one hire asks for; each refusal case changes one thing from the sound hire.
struct HireCall {
  // The fields follow the order of the arguments of Mining::assign. The test fills the first three
  // by position and leaves source at the bag, so reordering them would silently change every case.
  int site = -1;
  std::int64_t id = 0;
  int piece = 0;
  int source = Mining::PACK;
  std::string expected;
};
// The setup is a plain function pointer, so its lambda may capture nothing and must work through
// the fixture and the call it is given. The name becomes part of the test's name, so it must be
// unique and free of spaces.
struct Refusal {
  const char* name;
  void (*setup)(MineTest& t, HireCall& call);
  const char* key;
};

class MineRefusalTest : public MineTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MineRefusalTest, LeavesMineResidentAndGridsAlone) {
  // Starts from a hire that would succeed: level-1 mine, no miner yet, a free resident and a
  // wooden pick in the bag. Braced initializers run left to right, so the resident is made before
  // the pick.
  HireCall call{mine, miner("Bo"), put(bag(), "wood_pick")};
  GetParam().setup(*this, call);
  // Taken after the setup, because the setup itself changes the village; only what assign does may
  // count as a difference.
  const std::string before = snapshot(call.id);
  const std::int64_t revision = village.inventory_revision;
  EXPECT_EQ(Mining::assign(village, call.site, call.id, call.piece, call.source, call.expected),
            engine::tr(GetParam().key));
  EXPECT_EQ(snapshot(call.id), before);
  // A refusal must not even announce a change of inventory, which the snapshot alone would not
  // show.
  EXPECT_EQ(village.inventory_revision, revision);
}

// Several causes share one key, so a case proves only the message. To pin a new cause, break
// exactly one condition and leave the rest of the hire sound; otherwise another check may answer
// with the same text.
const Refusal REFUSALS[] = {
    {"RuinedMine", [](MineTest& t, HireCall&) { (*t.sim().house(t.mine))["ruined"] = true; },
     "POST_SELECT_MINE"},
    {"NoMineThere", [](MineTest& t, HireCall& c) { c.site = t.store; }, "POST_SELECT_MINE"},
    {"SecondMinerAtLevelOne",
     [](MineTest& t, HireCall&) {
       // A level-1 mine holds one miner, so First takes the only place. Bo's wooden pick is still
       // in the bag, which leaves the full mine as the only ground for refusal.
       const std::int64_t first = t.miner("First");
       ASSERT_NE(t.hire(first, MineTest::put(t.bag(), "iron_pick")), engine::tr("POST_MINE_FULL"));
       // A failed ASSERT here leaves only the lambda, not the test, so the refusal is still tried
       // afterwards and may add a second failure.
       ASSERT_EQ(t.miners().size(), 1u);
     },
     "POST_MINE_FULL"},
    {"WorkplaceContract", [](MineTest& t, HireCall& c) { t.person(c.id)["contract"] = t.store; },
     "POST_MINE_UNAVAILABLE"},
    {"GuardPost", [](MineTest& t, HireCall& c) { t.person(c.id)["guard_site"] = t.store; },
     "POST_MINE_UNAVAILABLE"},
    {"NoHome", [](MineTest& t, HireCall& c) { t.person(c.id).erase("home_site"); },
     "POST_MINE_UNAVAILABLE"},
    {"NoDryWayFromHome",
     [](MineTest& t, HireCall& c) { t.person(c.id)["home_site"] = t.island_home; },
     "POST_MINE_UNAVAILABLE"},
    {"Child", [](MineTest& t, HireCall& c) { t.person(c.id)["young_until"] = t.sim().day + 3; },
     "POST_MINE_UNAVAILABLE"},
    {"NobodyOfThatId", [](MineTest&, HireCall& c) { c.id = 4242; }, "POST_MINE_UNAVAILABLE"},
    {"NotAPick", [](MineTest& t, HireCall& c) { c.piece = MineTest::put(t.bag(), "hoe"); },
     "POST_MINE_PICK"},
    {"AnotherPickExpected", [](MineTest&, HireCall& c) { c.expected = "iron_pick"; },
     "POST_MINE_PICK"},
    {"PieceNotInThatGrid", [](MineTest&, HireCall& c) { c.source = Mining::BELT; },
     "POST_MINE_PICK"},
    {"RuinedWarehouse",
     [](MineTest& t, HireCall& c) {
       // The pick is placed before the warehouse is ruined, so piece and source are both real and
       // only the ruin stands in the way.
       c.piece = MineTest::put(t.stock(t.store), "iron_pick");
       c.source = t.store;
       (*t.sim().house(t.store))["ruined"] = true;
     },
     "POST_MINE_PICK"},
    {"WarehouseOutOfReach",
     [](MineTest& t, HireCall& c) {
       // This warehouse is intact and holds the pick; the water around it is the only obstacle.
       c.piece = MineTest::put(t.stock(t.island_store), "iron_pick");
       c.source = t.island_store;
     },
     "POST_MINE_PICK"},
};

INSTANTIATE_TEST_SUITE_P(Hiring, MineRefusalTest, ::testing::ValuesIn(REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both which sources are offered and their order. Within a grid the picks keep the order in
// which they were put in: the store lists its wooden pick before the iron one, so there is no
// sorting by quality.
TEST_F(MineTest, PicksAreOfferedFromBagReachableWarehousesAndHotbarInTheirOrder) {
  village.add_house(tile(14, 26), "warehouse");
  (*village.house(tile(14, 26)))["ruined"] = true;
  // The hoe takes the first slot without being offered. The bag's picks therefore report slots 2
  // and 3, which shows that slots count from 1 and include every piece, not just picks.
  put(bag(), "hoe");
  const int bag_iron = put(bag(), "iron_pick");
  const int bag_wood = put(bag(), "wood_pick");
  // The ruined and the island warehouse each hold an iron pick, so their absence from the list is
  // due to the building and not to an empty shelf.
  put(stock(tile(14, 26)), "iron_pick");
  put(stock(island_store), "iron_pick");
  const int stored_wood = put(stock(store), "wood_pick");
  const int stored = put(stock(store), "iron_pick");
  put(belt(), "wood_axe");
  const int belted = put(belt(), "iron_pick");

  std::vector<std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t>> seen;
  for (const Value& option : Mining::pick_options(village, mine)) {
    seen.emplace_back(engine::get_int(option, "source"), engine::get_int(option, "piece"),
                      engine::get_text(option, "item"), engine::get_int(option, "slot"));
  }
  using Row = std::tuple<std::int64_t, std::int64_t, std::string, std::int64_t>;
  // A source is either PACK, BELT or the site of a warehouse, so all three share one number range
  // in the option.
  const std::vector<Row> expected = {
      {Mining::PACK, bag_iron, "iron_pick", 2}, {Mining::PACK, bag_wood, "wood_pick", 3},
      {store, stored_wood, "wood_pick", 1},     {store, stored, "iron_pick", 2},
      {Mining::BELT, belted, "iron_pick", 2},
  };
  EXPECT_EQ(seen, expected);

  // Any offered pick hires, from the warehouse as from the hotbar.
  const std::int64_t a = miner("A");
  // Passing source, piece and item on from an offered option is how a hire is made; the item
  // guards against the piece having become something else.
  EXPECT_EQ(Mining::assign(village, mine, a, stored, store, "iron_pick"),
            "A goes to the mine with the Iron Pickaxe.");
  EXPECT_EQ(Grid::count(stock(store), "iron_pick"), 0);
  (*village.house(mine))["level"] = 2;
  const std::int64_t b = miner("B");
  EXPECT_EQ(Mining::assign(village, mine, b, belted, Mining::BELT),
            "B goes to the mine with the Iron Pickaxe.");
  EXPECT_EQ(Grid::count(belt(), "iron_pick"), 0);
  EXPECT_EQ(miners().size(), 2u);
}

TEST_F(MineTest, ExchangingAPickHandsTheOldOneBackInItsPlace) {
  const std::int64_t id = miner("Ada");
  ASSERT_EQ(hire(id, put(bag(), "wood_pick")), "Ada goes to the mine with the Wooden Pickaxe.");
  put(bag(), "hoe");
  const int iron = put(bag(), "iron_pick");
  // A copy, not a reference: the exchange rewrites this very piece, and a reference would end up
  // being compared with itself.
  const Value placed = *Grid::find_piece(bag(), iron);
  person(id)["status"] = "RESIDENT_MINING";
  person(id)["work_tool"] = "wood_pick";

  // Refusals first: not his pick, the same kind, a stack of two.
  const std::string before = snapshot(id);
  // The last argument is the pick he is believed to hold. He has the wooden one, so naming the
  // iron one is refused as if no such miner were there.
  EXPECT_EQ(Mining::assign(village, mine, id, iron, Mining::PACK, "", "iron_pick"),
            engine::tr("POST_MINE_ABSENT"));
  const int same = put(bag(), "wood_pick");
  EXPECT_EQ(Mining::assign(village, mine, id, same, Mining::PACK, "", "wood_pick"),
            engine::tr("MINE_SAME_PICK"));
  // The spare pick is taken out again, and the amount below is set back to 1, because the
  // comparison with the first snapshot covers the whole bag.
  Grid::remove(bag(), same);
  (*Grid::find_piece(bag(), iron))["amount"] = 2;
  // The old pick goes back into the place of the new one. From a stack of two, one pick would
  // remain there and the place would not be free.
  EXPECT_EQ(Mining::assign(village, mine, id, iron, Mining::PACK, "", "wood_pick"),
            engine::tr("POST_MINE_PICK"));
  (*Grid::find_piece(bag(), iron))["amount"] = 1;
  EXPECT_EQ(snapshot(id), before);

  const std::int64_t revision = village.inventory_revision;
  EXPECT_EQ(Mining::assign(village, mine, id, iron, Mining::PACK, "iron_pick", "wood_pick"),
            "He takes the Iron Pickaxe; the Wooden Pickaxe goes back in its place.");
  EXPECT_EQ(miners()[std::to_string(id)], "iron_pick");
  // The lookup uses the iron pick's id and finds the wooden pick: the exchange keeps the piece's
  // id and cell and changes only what it is.
  const Value& returned = *Grid::find_piece(bag(), iron);
  EXPECT_EQ(returned["item"], "wood_pick");
  EXPECT_EQ(returned["x"], placed["x"]);
  EXPECT_EQ(returned["y"], placed["y"]);
  EXPECT_EQ(person(id)["work_tool"], "iron_pick") << "he digs on with the new pick";
  EXPECT_GT(village.inventory_revision, revision);
}

TEST_F(MineTest, ReleasingSendsThePickToTheBagOrLeavesItAtTheMine) {
  const std::int64_t id = miner("Ada");
  const std::int64_t other = miner("Bo");
  (*village.house(mine))["level"] = 2;
  ASSERT_EQ(hire(id, put(bag(), "wood_pick")), "Ada goes to the mine with the Wooden Pickaxe.");
  ASSERT_EQ(hire(other, put(bag(), "iron_pick")), "Bo goes to the mine with the Iron Pickaxe.");
  ResidentRecord& ada = person(id);
  ada["status"] = "RESIDENT_MINING";
  ada["work_kind"] = "mine";
  ada["work_tool"] = "wood_pick";
  ada["moving"] = true;
  // He is left in the middle of a walk, so the release has to end the journey as well as the post;
  // otherwise an idle resident would keep walking to the mine.
  village.journeys[id] = Value::object();

  EXPECT_EQ(Mining::release(village, mine, id), engine::tr("POST_MINE_RELEASED"));
  EXPECT_FALSE(miners().contains(std::to_string(id)));
  EXPECT_EQ(Grid::count(bag(), "wood_pick"), 1);
  EXPECT_EQ(person(id)["status"], "RESIDENT_IDLE");
  EXPECT_FALSE(person(id).contains("work_tool"));
  EXPECT_EQ(person(id)["moving"], false);
  EXPECT_FALSE(village.journeys.contains(id));
  // A second release finds no entry and must not hand out a second pick.
  EXPECT_EQ(Mining::release(village, mine, id), engine::tr("POST_MINE_ABSENT"));

  // With the bag full, the pick waits at the mine for the haulers.
  while (Grid::store_piece(bag(), "rock", Value::object(), 30)) {
  }
  EXPECT_EQ(Mining::release(village, mine, other), engine::tr("POST_MINE_RELEASED"));
  EXPECT_EQ(Grid::count(bag(), "iron_pick"), 0);
  // The pile lies at the mine's station with the mine itself as its destination. The miner is
  // released all the same: a full bag does not block it.
  EXPECT_EQ(lying_for(at_mine(), "iron_pick", mine), 1);
  EXPECT_TRUE(miners().empty());
}

TEST_F(MineTest, AMinerWhoLeavesTheVillageLeavesHisPickAtTheMine) {
  const std::int64_t id = miner("Ada");
  ASSERT_EQ(hire(id, put(bag(), "iron_pick")), "Ada goes to the mine with the Iron Pickaxe.");
  // The hire has just emptied the bag, so there is room for the pick. That it still lands at the
  // mine shows that leaving follows another rule than release, which tries the bag first.
  EXPECT_EQ(dismiss(village, id), "Ada has left the village.");
  EXPECT_TRUE(miners().empty());
  EXPECT_EQ(lying_for(at_mine(), "iron_pick", mine), 1);
  EXPECT_EQ(Grid::count(bag(), "iron_pick"), 0) << "it goes to the mine, not the player";
}

TEST_F(MineTest, AMinerTakesNoOtherPostUntilReleased) {
  village.add_house(tile(10, 22), "armory");
  village.add_house(tile(14, 13), "timber");
  const int armory = tile(10, 22), yard = tile(14, 13);
  const std::int64_t id = miner("Ada");
  ASSERT_EQ(hire(id, put(bag(), "iron_pick")), "Ada goes to the mine with the Iron Pickaxe.");

  EXPECT_EQ(Economy::sign(village, person(id), yard), engine::tr("POST_LEAVE_MINE"));
  // A missing contract and a negative one both mean that he has none, so either passes.
  EXPECT_FALSE(person(id).contains("contract") && engine::get_int(person(id), "contract") >= 0);
  EXPECT_EQ(Militia::job(village, person(id)), mine);

  // Posting him to guard duty takes him off the mine first; his pick comes home.
  Defense::state(village)["roster"].push_back(id);
  // Without the fourth argument a resident with a job is turned down. With true the post goes
  // through, which releases him from the mine on the way.
  EXPECT_FALSE(Militia::post(village, id, armory).ok) << "he has a job: the post asks first";
  const Result posted = Militia::post(village, id, armory, true);
  EXPECT_TRUE(posted.ok) << posted.key;
  EXPECT_EQ(Mining::site_for(village, id), -1);
  // The pick goes to the bag, as in a release, and not to the ground as when he leaves the
  // village.
  EXPECT_EQ(Grid::count(bag(), "iron_pick"), 1);
}

// The ore of one day, unit by unit, against the thresholds of the mine's richness.
TEST(MineOutput, EachUnitIsTheOreItsRollFallsTo) {
  testing::VillageScope scope;
  ASSERT_EQ(Mining::ORES(), ConfigDB::cfg().mine_ores);
  const std::vector<std::string>& ores = Mining::ORES();
  struct Richness {
    // A miner digs level + tier units a day: two in the first row and six in the second.
    int level, tier;
    int rare, second, third;  // rolls below these give index 3, 2, 1
  };
  for (const Richness r : {Richness{1, 1, 0, 13, 34}, Richness{3, 3, 16, 39, 60}}) {
    std::vector<int> classes(4, 0);
    for (std::int64_t id = 1000; id < 1400; ++id) {
      Value expected = Value::object();
      for (int u = 0; u < r.level + r.tier; ++u) {
        // The unit number is part of the hash, so each unit has its own roll while the whole day
        // stays repeatable. The order of the values matters as well.
        const std::uint32_t roll = engine::stable_hash_of({Value(77), Value(12), Value(300),
                                                           Value(id), Value(u), Value("ore")}) %
                                   100u;
        // The comparisons are strict and go from the rarest down. A roll of 20 is index 1 in the
        // poorer mine (20 is not below 13 but below 34) and index 2 in the richer one (not below
        // 16 but below 39). A roll of 60 or more is index 0 in both.
        const int index = int(roll) < r.rare     ? 3
                          : int(roll) < r.second ? 2
                          : int(roll) < r.third  ? 1
                                                 : 0;
        ++classes[std::size_t(index)];
        // Only ores that were dug get an entry, so the equality below also demands that the output
        // lists no ore with a count of zero.
        expected[ores[std::size_t(index)]] =
            engine::get_int(expected, ores[std::size_t(index)]) + 1;
      }
      ASSERT_EQ(Mining::output_for(77, 12, 300, id, r.level, r.tier), expected)
          << "level " << r.level << " tier " << r.tier << " id " << id;
    }
    // With a threshold of 0 no roll can reach index 3, so the count must stay at zero there; with
    // 16 it must appear among the 2400 units of 400 miners.
    EXPECT_EQ(classes[3] > 0, r.rare > 0) << "the rarest ore only once the mine is rich enough";
    for (int i = 0; i < 3; ++i) EXPECT_GT(classes[std::size_t(i)], 0) << r.level << " " << i;
  }
}

TEST(MineOutput, TheSameDayDigsTheSameOreEverywhere) {
  testing::VillageScope scope;
  // Pinned: any platform digs exactly this.
  EXPECT_EQ(Mining::output_for(20240611, 9, 412, 1001, 3, 3),
            Value({{"ore", 2}, {"copper_ore", 3}, {"magnetite", 1}}));
  EXPECT_EQ(Mining::output_for(20240611, 9, 412, 1009, 3, 3),
            Value({{"ore", 2}, {"copper_ore", 3}, {"tin_ore", 1}}));
  EXPECT_EQ(Mining::output_for(5, 3, 100, 1001, 1, 2), Mining::output_for(5, 3, 100, 1001, 1, 2));
}

// The number of entries may not exceed the level. Keys must be whole ids in their plain form: "0"
// passes, while "01" fails although it reads as 1. An empty list fails where an empty object
// passes, because the type is checked too.
TEST(MineSave, SavedMinersAreWholeIdsToPicksWithinTheLevel) {
  testing::VillageScope scope;
  struct Case {
    Value miners;
    std::int64_t level;
    bool valid;
  };
  const Case cases[] = {
      {Value::object(), 1, true},
      {{{"0", "wood_pick"}}, 1, true},
      {{{"1001", "iron_pick"}, {"1002", "wood_pick"}}, 2, true},
      {{{"1001", "iron_pick"}, {"1002", "wood_pick"}}, 1, false},  // an entry too many
      {{{"-1", "wood_pick"}}, 1, false},
      {{{"x", "wood_pick"}}, 1, false},
      {{{"1.5", "wood_pick"}}, 1, false},
      {{{"01", "wood_pick"}}, 1, false},
      {{{"1001", "hoe"}}, 1, false},
      {{{"1001", "wood_axe"}}, 1, false},
      {{{"1001", 3}}, 1, false},
      {Value::array(), 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mining::valid_workers(c.miners, c.level), c.valid) << c.miners.dump();
  }
}

TEST(MineSave, AnyTieredPickPasses) {
  // A pick the item table adds later passes as soon as it has a tool tier.
  {
    // The scope needs a name so that it lives to the end of the block; an unnamed one would be
    // gone before the check runs.
    testing::VillageScope scope(
        testing::set_row("vl_tbitem", "steel_pick", {{"tool_tier", 3}, {"stack_limit", 1}}));
    EXPECT_TRUE(Mining::valid_workers({{"1001", "steel_pick"}}, 1));
  }
  {
    // With a tier of 0 the item exists in the table but does not count as a tool a miner can use.
    testing::VillageScope scope(testing::set_row("vl_tbitem", "bone_pick", {{"tool_tier", 0}}));
    EXPECT_FALSE(Mining::valid_workers({{"1001", "bone_pick"}}, 1));
  }
}

}  // namespace
}  // namespace vellmar
