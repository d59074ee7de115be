// The dock's consignment crate: moves between the bag and the crate, the quote day that prices
// it, the sale when a merchant ship moors, the payout of the balance and the saved ledger's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using Consignment::BAG;
using Consignment::BOX;
using nlohmann::json;
using testing::tile;

// The caller picks the id and keeps it distinct within one grid, because transfers name a piece by
// its id alone. A pocket is a grid of its own, so its ids may start at 1 again.
json piece(int id, const char* item, int x, int y, int amount = 1) {
  return {{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"rot", 0}, {"amount", amount}};
}

// A village with its primary dock at (9, 13), on day 3; the hide pack may be given away (and so
// consigned), so that a pack's pocket is sold with it.
class ConsignmentTest : public testing::ConstructionTest {
 protected:
  // The item override goes to the base fixture, while the body builds the village state. The bag
  // is replaced by an empty 12 by 2 grid, so each test knows exactly what it holds.
  ConsignmentTest()
      : ConstructionTest(testing::set_row("vl_tbitem", "pack_hide", {{"can_gift", true}})) {
    village.add_house(dock, "market");
    village.day = 3;
    village.clock = 0.5;
    village.player["bag"] = Grid::create(12, 2);
  }

  json& bag() { return village.player["bag"]; }
  // Looked up afresh on each call and returned by reference: writes reach the village's own
  // ledger, even after a test has replaced the whole ledger.
  json& box() { return village.consignment["box"]; }
  // The id of the bag's first piece of the item.
  int bag_piece(const char* item) {
    for (const json& p : bag()["pieces"]) {
      if (p["item"] == item) return p["id"].get<int>();
    }
    return -1;
  }
  // The move names no amount, so the whole stack goes, including units that were already in the
  // bag: with 1 cloth left there, consigning 1 more puts 2 in the crate.
  bool consign(const char* item, int n) {
    carry(item, n);
    return Consignment::transfer(village, BAG, BOX, bag_piece(item), Pack::AUTO_PLACE);
  }
  // A merchant ship of today comes in and moors, which settles the crate.
  void ship_moors() {
    // The record must be in the fleet before it is moored, since complete_arrival() takes an
    // element of village.fleet. Its path is the single point (9, 14), the cell in front of the
    // dock at (9, 13), so the ship is already at its path's end.
    village.fleet.push_back(json{{"site", dock},
                                 {"mooring", tile(9, 14)},
                                 {"voyage_day", village.day},
                                 {"phase", "inbound"},
                                 {"delay", 0.0},
                                 {"path", json::array({json::array({9, 14})})},
                                 {"distance", 0.0},
                                 {"yaw", 0.0},
                                 {"held", false},
                                 {"revision", -1}});
    Harbor::complete_arrival(village, village.fleet.back());
  }
  // The price of one unit on that day. Expected sums are built from it, so they hold whatever the
  // configured prices are.
  std::int64_t price(const char* item, std::int64_t day) {
    return Economy::sale_price(village, item, day);
  }
  // A giftable item whose sale price differs on each of the days.
  std::string item_priced_apart(const std::vector<std::int64_t>& days) {
    for (const char* item : {"cloth", "steel", "bronze", "jade_pendant", "iron", "perch"}) {
      bool apart = true;
      // Compares each pair of days, ten pairs for five days; a single equal pair rules the item
      // out.
      for (std::size_t i = 0; i < days.size(); ++i)
        for (std::size_t j = i + 1; j < days.size(); ++j)
          apart &= price(item, days[i]) != price(item, days[j]);
      if (apart) return item;
    }
    return "";
  }
  std::vector<json> news(const char* key) const {
    std::vector<json> out;
    for (const json& e : village.reports) {
      // The object test comes first because value() throws on a JSON entry that is not an object.
      if (e.is_object() && e.value("key", "") == key) out.push_back(e);
    }
    return out;
  }

  // Initialised before the constructor's body runs, which already needs it to place the market.
  const int dock = tile(9, 13);
};

TEST_F(ConsignmentTest, TheCrateKeepsThePricesOfTheDayItWasStarted) {
  // Days 3 to 7 are the ones this test passes through. Were two of their prices equal, a sum
  // worked out with the wrong day could still match.
  const std::string goods = item_priced_apart({3, 4, 5, 6, 7});
  ASSERT_FALSE(goods.empty());
  const char* item = goods.c_str();
  ASSERT_TRUE(consign(item, 2));
  EXPECT_EQ(village.consignment["date"], 3);
  village.day = 4;
  EXPECT_EQ(Consignment::quote_day(village), 3);
  ASSERT_TRUE(consign(item, 1));
  EXPECT_EQ(village.consignment["date"], 3) << "goods added later keep the crate's day";
  // Two units from day 3 and one from day 4 are all valued at day 3's price.
  EXPECT_EQ(Consignment::estimate(village), 3 * price(item, 3));

  village.day = 5;
  ship_moors();
  const std::int64_t gain = 3 * price(item, 3);
  EXPECT_EQ(village.consignment["balance"], gain);
  // Date 0 marks an empty crate, so the next goods put in start a new quote day. The collection
  // day stays behind as the record of the day on which a ship last settled the crate.
  EXPECT_EQ(village.consignment["date"], 0);
  EXPECT_EQ(village.consignment["collection_day"], 5);
  EXPECT_TRUE(box()["pieces"].empty());
  EXPECT_EQ(village.player["dock_sold"], gain);
  const std::vector<json> settled = news("DOCK_SALE_SETTLED");
  ASSERT_EQ(settled.size(), 1U);
  EXPECT_EQ(settled[0]["args"], json::array({gain, gain}));

  // Emptied by hand, the crate forgets its day: goods put in later fetch that later day's price.
  village.day = 6;
  ASSERT_TRUE(consign(item, 1));
  EXPECT_EQ(village.consignment["date"], 6);
  ASSERT_TRUE(Consignment::transfer(village, BOX, BAG, box()["pieces"][0]["id"].get<int>(),
                                    Pack::AUTO_PLACE));
  EXPECT_EQ(village.consignment["date"], 0);
  village.day = 7;
  ASSERT_TRUE(consign(item, 1));  // with the one taken back: a stack of two
  // The quote day is 7 and not 6: taking the last piece out cleared the date, and the two units
  // went back in together a day later.
  EXPECT_EQ(Consignment::quote_day(village), 7);
  EXPECT_EQ(Consignment::estimate(village), 2 * price(item, 7));
}

// The crate is settled at most once a day, and a mooring that finds nothing to sell counts as that
// once. The second ship of day 3 therefore leaves the wood, and the ship of day 4 takes it.
TEST_F(ConsignmentTest, AShipMooringAtAnEmptyCrateUsesUpTheDaysCollection) {
  ship_moors();
  EXPECT_EQ(village.consignment["collection_day"], 3);
  EXPECT_EQ(village.consignment["balance"], 0);
  ASSERT_TRUE(consign("wood", 4));
  village.fleet = json::array();
  ship_moors();
  EXPECT_EQ(box()["pieces"].size(), 1U) << "the goods wait for the next day's ship";
  EXPECT_TRUE(news("DOCK_SALE_SETTLED").empty());
  village.day = 4;
  village.fleet = json::array();
  ship_moors();
  EXPECT_TRUE(box()["pieces"].empty());
  // Sold on day 4, but at the price of day 3, when the wood was put in.
  EXPECT_EQ(village.consignment["balance"], 4 * price("wood", 3));
}

TEST_F(ConsignmentTest, APocketIsValuedAndSoldWithItsPack) {
  json full = piece(1, "pack_hide", 0, 0);
  full["pocket"] = Grid::create(12, 3);
  full["pocket"]["pieces"] = json::array({piece(1, "wood", 0, 0, 2), piece(2, "rock", 1, 0)});
  json spoiled = piece(2, "pack_hide", 1, 0);
  spoiled["pocket"] = Grid::create(12, 3);
  spoiled["pocket"]["pieces"] = json::array({piece(1, "wood", 0, 0), piece(2, "hoe", 1, 0)});
  bag()["pieces"] = json::array({full, spoiled});
  // A pack is worth itself plus the contents of its pocket, each piece times its amount: one pack,
  // two wood and one rock.
  EXPECT_EQ(Consignment::piece_value(village, full, 3),
            price("pack_hide", 3) + 2 * price("wood", 3) + price("rock", 3));
  // One piece that may not be sold brings the whole pack to 0, the wood beside it included, and a
  // pack worth nothing is refused by the transfers below.
  EXPECT_EQ(Consignment::piece_value(village, spoiled, 3), 0) << "a hoe may not be sold";
  EXPECT_FALSE(Consignment::transfer(village, BAG, BOX, 2, Pack::AUTO_PLACE));
  // Piece 1 could go alone, as it does two lines on, but a group with one refused piece moves
  // nothing.
  EXPECT_FALSE(Consignment::transfer_group(village, BAG, BOX, {1, 2}));
  EXPECT_TRUE(box()["pieces"].empty());
  ASSERT_TRUE(Consignment::transfer(village, BAG, BOX, 1, Pack::AUTO_PLACE));
  // A spoiled pack that found its way into the crate stays behind when the rest is sold, and
  // the crate takes the sale day.
  box()["pieces"].push_back(piece(9, "hoe", 5, 2));
  village.day = 4;
  ship_moors();
  ASSERT_EQ(box()["pieces"].size(), 1U);
  EXPECT_EQ(box()["pieces"][0]["item"], "hoe");
  // The hoe was written straight into the grid, past the checks of transfer(). With it left over
  // the crate is not empty, so the date cannot fall back to 0, which a saved ledger allows only
  // for a crate without pieces.
  EXPECT_EQ(village.consignment["date"], 4);
  EXPECT_EQ(village.consignment["balance"],
            price("pack_hide", 3) + 2 * price("wood", 3) + price("rock", 3));
}

TEST_F(ConsignmentTest, MovesGoOnlyBetweenTheBagAndTheCrateWhileTheMerchantIsThere) {
  struct Case {
    std::string_view from, to;
    bool allowed;
  };
  const Case cases[] = {{BAG, BOX, true},  {BOX, BAG, true},       {BOX, BOX, true},
                        {BAG, BAG, false}, {"hotbar", BOX, false}, {BOX, "chest", false}};
  // No ship is sent in this test, so the moves depend on the standing dock and not on a ship in
  // port. Rearranging within the crate is allowed, while a move within the bag is not this code's
  // business.
  for (const Case& c : cases) {
    EXPECT_EQ(Consignment::can_transfer(village, c.from, c.to), c.allowed)
        << c.from << " -> " << c.to;
  }
  carry("wood", 10);
  carry("hoe", 1);
  const int wood = bag_piece("wood");
  EXPECT_FALSE(Consignment::transfer(village, BAG, BOX, bag_piece("hoe"), Pack::AUTO_PLACE))
      << "a tool may not be consigned";
  // Three units to a named cell, then within the crate to another cell.
  const std::int64_t revision = village.inventory_revision;
  // A planted entry: finding the cache empty afterwards shows that the transfer cleared it.
  village.fit_cache["probe"] = true;
  // Only 3 of the 10 wood leave the bag, so the stack is split and 7 stay behind.
  ASSERT_TRUE(Consignment::transfer(village, BAG, BOX, wood, {4, 1}, 3));
  EXPECT_GT(village.inventory_revision, revision);
  EXPECT_TRUE(village.fit_cache.empty());
  EXPECT_EQ(Grid::count(bag(), "wood"), 7);
  ASSERT_EQ(box()["pieces"].size(), 1U);
  EXPECT_EQ(box()["pieces"][0]["x"], 4);
  EXPECT_EQ(box()["pieces"][0]["amount"], 3);
  ASSERT_TRUE(
      Consignment::transfer(village, BOX, BOX, box()["pieces"][0]["id"].get<int>(), {0, 2}));
  EXPECT_EQ(box()["pieces"][0]["y"], 2);
  EXPECT_EQ(village.consignment["date"], 3);

  // A move that does not fit changes neither grid: onto a cell holding other goods, or into a
  // crate without room.
  carry("rock", 5);
  // The whole grids are compared as text, so a changed position, id or amount would show as well
  // as a lost piece.
  const std::string bag_before = bag().dump();
  const std::string box_before = box().dump();
  const std::int64_t still = village.inventory_revision;
  EXPECT_FALSE(Consignment::transfer(village, BAG, BOX, bag_piece("rock"), {0, 2}));
  json crowded = box();
  // Index i stands for column i % 6 and row i / 6 of the 6 by 3 crate. Index 12 is column 0, row
  // 2, where the wood already lies, so 17 cloths and the wood take up all 18 cells.
  for (int i = 0; i < 18; ++i) {
    if (i != 12) crowded["pieces"].push_back(piece(100 + i, "cloth", i % 6, i / 6));
  }
  box() = crowded;
  const std::string full_before = box().dump();
  EXPECT_FALSE(Consignment::transfer(village, BAG, BOX, bag_piece("rock"), Pack::AUTO_PLACE));
  EXPECT_FALSE(Consignment::transfer_group(village, BAG, BOX, {bag_piece("rock")}));
  EXPECT_EQ(box().dump(), full_before);
  EXPECT_EQ(bag().dump(), bag_before);
  box() = json::parse(box_before);
  // The test's own writes to the crate do not touch the revision, so an equal number shows that
  // the three refused moves did not raise it.
  EXPECT_EQ(village.inventory_revision, still);

  // Several pieces at once, all or nothing.
  carry("cloth", 2);
  ASSERT_TRUE(
      Consignment::transfer_group(village, BAG, BOX, {bag_piece("rock"), bag_piece("cloth")}));
  EXPECT_EQ(Grid::count(box(), "rock"), 5);
  EXPECT_EQ(Grid::count(box(), "cloth"), 2);
  // The wood could be consigned by itself; the hoe makes the whole group fail, and the bag keeps
  // its 7 wood.
  EXPECT_FALSE(
      Consignment::transfer_group(village, BAG, BOX, {bag_piece("wood"), bag_piece("hoe")}));
  EXPECT_EQ(Grid::count(bag(), "wood"), 7);
  // An empty list counts as a refusal, not as a move that trivially succeeds.
  EXPECT_FALSE(Consignment::transfer_group(village, BAG, BOX, {}));

  // A ruined dock has no merchant: every move is refused.
  (*village.house(dock))["ruined"] = true;
  EXPECT_FALSE(Consignment::can_transfer(village, BAG, BOX));
  EXPECT_FALSE(Consignment::transfer(village, BAG, BOX, bag_piece("wood"), Pack::AUTO_PLACE));
  const std::vector<int> all = [&] {
    std::vector<int> ids;
    for (const json& p : box()["pieces"]) ids.push_back(p["id"].get<int>());
    return ids;
  }();
  // The refusal holds in both directions: goods already consigned cannot be taken back while the
  // dock is ruined. The wood, rock and cloth stay as three pieces.
  EXPECT_FALSE(Consignment::transfer_group(village, BOX, BAG, all));
  EXPECT_EQ(box()["pieces"].size(), 3U);
}

TEST_F(ConsignmentTest, TheBalanceIsPaidOutOnceAndOnlyAtTheDock) {
  const std::int64_t copper = village.copper;
  EXPECT_EQ(Consignment::claim(village), 0) << "nothing to pay";
  EXPECT_EQ(village.copper, copper);
  // A claim that pays nothing must not earn the achievement; only the payout of 57 further down
  // does.
  EXPECT_FALSE(Economy::achieved(village, "first_sale"));

  village.consignment["balance"] = 57;
  (*village.house(dock))["ruined"] = true;
  EXPECT_EQ(Consignment::claim(village), 0) << "no merchant at a ruined dock";
  // A refused claim leaves the balance untouched, so it can still be paid once the dock stands
  // again.
  EXPECT_EQ(village.consignment["balance"], 57);
  (*village.house(dock))["ruined"] = false;

  EXPECT_EQ(Consignment::claim(village), 57);
  EXPECT_EQ(village.copper, copper + 57);
  EXPECT_EQ(village.player["cash_today"]["dock"], 57);
  EXPECT_EQ(village.consignment["balance"], 0);
  EXPECT_TRUE(Economy::achieved(village, "first_sale"));
  EXPECT_EQ(Consignment::claim(village), 0) << "claimed twice, paid once";
  EXPECT_EQ(village.copper, copper + 57);
}

TEST_F(ConsignmentTest, ADaysSalesThatAreNoWholeNumberCountFromNothing) {
  for (const json& odd : {json(2.5), json("many"), json::array()}) {
    SCOPED_TRACE(odd.dump());
    // Each turn needs a fresh ledger: the mooring of the turn before set the collection day to 3,
    // and on that same day a second ship would sell nothing.
    village.consignment = Consignment::new_ledger();
    village.fleet = json::array();
    village.player["dock_sold"] = odd;
    ASSERT_TRUE(consign("wood", 2));
    ship_moors();
    EXPECT_EQ(village.player["dock_sold"], 2 * price("wood", 3));
  }
}

// The crate's sale on mooring is the day's sales to the economy: it raises prosperity, and the
// raid alarm is tested at once, so a sale that carries the village over the line sets the raid.
TEST_F(ConsignmentTest, AMooringSaleCountsAsTodaysSalesAndCanSoundTheAlarm) {
  village.add_house(tile(3, 13), "home");
  village.add_house(tile(12, 2), "inn");
  const std::int64_t line = ConfigDB::cfg().prosperity_alarm_min;
  const std::int64_t others = Economy::prosperity(village);
  // Sales can add to prosperity only up to the component cap. With a line of 100 and a cap of 50,
  // for example, the rest must reach 51: earlier sales then fill 48, and the crate's gain still
  // has room to count.
  ASSERT_GE(others, line - ConfigDB::cfg().prosperity_component_cap + 1) << "room for a sale";
  Economy::record_sale(village, line - 1 - others);  // one copper short, earlier today
  // Tested one copper below the line, where no raid may be due, so the alarm found later can only
  // come from the mooring. The test does not call the check again itself.
  Economy::check_alarm(village);
  ASSERT_EQ(engine::get_int(Defense::state(village), "due"), 0);

  ASSERT_TRUE(consign("wood", 2));
  const std::int64_t gain = Consignment::estimate(village);
  ASSERT_GT(gain, 0);
  ship_moors();
  // Sales are kept under the day's number as text. The crate's gain is added to the earlier sale
  // of day 3 and does not replace it.
  EXPECT_EQ(village.player["economy"]["sales"]["3"], line - 1 - others + gain);
  EXPECT_EQ(Economy::prosperity(village), line - 1 + gain);
  EXPECT_EQ(engine::get_int(Defense::state(village), "due"),
            village.day + ConfigDB::cfg().alarm_delay_days);
  ASSERT_EQ(news("FORT_ALARM_ANNOUNCEMENT").size(), 1U);
  const auto key_at = [&](const char* key) {
    return std::find_if(village.reports.begin(), village.reports.end(),
                        [&](const json& e) { return e.value("key", "") == key; });
  };
  // The sale is reported first and the alarm directly after it, with no other report between the
  // two.
  EXPECT_EQ(key_at("DOCK_SALE_SETTLED") + 1, key_at("FORT_ALARM_ANNOUNCEMENT"));
}

TEST(ConsignmentLedger, ASavedLedgerIsCheckedKeyByKey) {
  testing::VillageScope config;  // the item table that the crate's pieces are checked against
  const json wood = {{"id", 1}, {"item", "wood"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 3}};
  // Builds a ledger that is sound apart from what the caller varies, so that each refused record
  // below breaks a single rule.
  auto ledger = [&](int w, int h, bool filled, json date, json balance) {
    json box = Grid::create(w, h);
    if (filled) box["pieces"].push_back(wood);
    return json{{"box", box}, {"date", date}, {"balance", balance}, {"collection_day", 2}};
  };
  json no_collection = ledger(6, 3, true, 3, 0);
  no_collection.erase("collection_day");
  json late_collection = ledger(6, 3, true, 3, 0);
  late_collection["collection_day"] = 6;
  json no_box = ledger(6, 3, false, 0, 0);
  no_box.erase("box");
  struct Case {
    const char* name;
    json saved;
    bool valid;
  };
  // Date and pieces go together: a filled crate needs a whole day no later than today, an empty
  // one needs 0.
  const Case cases[] = {
      {"an empty crate", ledger(6, 3, false, 0, 0), true},
      {"a crate dated today with a balance", ledger(6, 3, true, 5, 40), true},
      {"without a collection day", no_collection, true},
      {"a crate of 6 by 2", ledger(6, 2, false, 0, 0), false},
      {"a crate of 3 by 6", ledger(3, 6, false, 0, 0), false},
      {"a date after today", ledger(6, 3, true, 6, 0), false},
      {"a date of a fraction", ledger(6, 3, true, 2.5, 0), false},
      {"pieces at date 0", ledger(6, 3, true, 0, 0), false},
      {"an empty crate with a date", ledger(6, 3, false, 2, 0), false},
      {"a negative balance", ledger(6, 3, false, 0, -1), false},
      {"a balance as text", ledger(6, 3, false, 0, "9"), false},
      {"a collection day after today", late_collection, false},
      {"no crate at all", no_box, false},
      {"not a record", json::array(), false},
  };
  // Today is day 5, so a date of 5 still passes, while a date or a collection day of 6 does not.
  for (const Case& c : cases) {
    EXPECT_EQ(Consignment::valid(c.saved, 5), c.valid) << c.name;
  }
}

}  // namespace
}  // namespace vellmar
