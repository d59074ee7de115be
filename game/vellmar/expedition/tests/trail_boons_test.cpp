// Boons: their totals and ranks, the seeded offer of a won floor's chest with its general card,
// capped boons, the claim and the ledger's check.
#include "game/vellmar/expedition/trail_boons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"
#include "game/vellmar/expedition/tests/expedition_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

// A day that won floor `floor` (its chest unopened), with the ledger given.
Value won(std::int64_t seed, int floor, Value ledger = Value::object()) {
  const std::string f = std::to_string(floor);
  // Day 3 is also the day that draws() hashes, so a predicted order and the real offer come from
  // the same roll. Departure 1 keeps the won floor within the day's trip.
  Value data = {{"day", 3},       {"deepest", 120},       {"layout_seed", seed},
                {"departure", 1}, {"gates", {{f, true}}}, {"victories", {{f, true}}}};
  if (!ledger.empty()) data["boons"] = std::move(ledger);
  return data;
}

bool general(const std::string& key) {
  return std::find(TrailBoons::UNIVERSAL.begin(), TrailBoons::UNIVERSAL.end(), key) !=
         TrailBoons::UNIVERSAL.end();
}

// The order in which a chest's generator draws the boons of an empty ledger.
std::vector<std::string> draws(std::int64_t seed, int floor) {
  std::vector<std::string> keys;
  // The keys must stand in STEP order, because the generator yields positions in this list and not
  // names.
  for (const auto& b : TrailBoons::STEP) keys.emplace_back(b.key);
  engine::Rng rng(SurveyKeys::roll({seed, 3, floor}, "east chest"));
  std::vector<std::string> out;
  while (!keys.empty()) {
    const auto at = std::size_t(rng.range_int(0, std::int64_t(keys.size()) - 1));
    out.push_back(keys[at]);
    // Erasing keeps the rest in order and makes this a draw without replacement: with {a, b, c}
    // and position 1, b comes out and position 1 then means c.
    keys.erase(keys.begin() + std::ptrdiff_t(at));
  }
  return out;
}

TEST(TrailBoons, TotalsLimitsAndRanks) {
  const struct {
    const char* key;
    int rank;
    double total;
  } totals[] = {{"guard", 1, 10.0}, {"guard", 0, 0.0}, {"reach", 10, 2.0}, {"stride", 4, 12.0},
                {"grace", 1, 0.02}, {"boss", -2, 0.0}, {"luck", 3, 0.0}};
  for (const auto& t : totals) EXPECT_DOUBLE_EQ(TrailBoons::total(t.key, t.rank), t.total) << t.key;
  EXPECT_EQ(TrailBoons::limit("dodge"), 1);
  EXPECT_EQ(TrailBoons::limit("grace"), 1);
  EXPECT_EQ(TrailBoons::limit("edge"), TrailBoons::MAX_LEVEL);
  // A ledger maps the text of a floor to the boon taken there, so a rank is the number of floors
  // naming it: "edge" at 3 and 4 gives 2, "dodge" at 6 gives 1. Boons not taken are still listed,
  // with 0.
  const Value levels =
      TrailBoons::levels(won(1, 3, {{"3", "edge"}, {"4", "edge"}, {"6", "dodge"}}));
  EXPECT_EQ(levels.size(), 17u);
  EXPECT_EQ(levels["edge"], 2);
  EXPECT_EQ(levels["dodge"], 1);
  EXPECT_EQ(levels["stride"], 0);
  EXPECT_EQ(TrailBoons::levels(Value::object())["boss"], 0);
}

TEST(TrailBoons, AnOfferWithoutAGeneralBoonTakesOneAsItsThirdCard) {
  int found = 0;
  for (std::int64_t seed = 0; seed < 200000 && found < 3; ++seed) {
    const std::vector<std::string> order = draws(seed, 3);
    std::vector<std::string> head(order.begin(), order.begin() + 3);
    std::sort(head.begin(), head.end());
    if (head != std::vector<std::string>{"arrow", "boss", "edge"}) continue;
    ++found;
    SCOPED_TRACE(seed);
    // The order holds every key of STEP, so the search finds one as long as UNIVERSAL shares a key
    // with STEP.
    const std::string first_general = *std::find_if(order.begin(), order.end(), general);
    EXPECT_EQ(TrailBoons::offers(won(seed, 3), 3),
              (std::vector<std::string>{order[0], order[1], first_general}));
  }
  // Without this count the loop could end with no seed matched and nothing checked.
  EXPECT_EQ(found, 3);
  // With a general boon among the first three drawn, the three drawn are the cards.
  for (std::int64_t seed = 0; seed < 50; ++seed) {
    const std::vector<std::string> order = draws(seed, 3);
    if (!std::any_of(order.begin(), order.begin() + 3, general)) continue;
    EXPECT_EQ(TrailBoons::offers(won(seed, 3), 3),
              (std::vector<std::string>{order[0], order[1], order[2]}));
  }
}

TEST(TrailBoons, CappedBoonsAreNeverOfferedAndAFullLedgerGetsNone) {
  // One rank is the whole limit of "dodge" and "grace". The ledger's floors 1, 2 and 4 differ from
  // the floors tested, since a chest with an entry of its own is spent.
  const Value ledger = {{"1", "dodge"}, {"2", "grace"}, {"4", "stride"}};
  for (std::int64_t seed = 0; seed < 100; ++seed) {
    for (const int floor : {3, 13, 57}) {
      const std::vector<std::string> cards = TrailBoons::offers(won(seed, floor, ledger), floor);
      ASSERT_EQ(cards.size(), 3u);
      EXPECT_EQ(std::count(cards.begin(), cards.end(), "dodge"), 0);
      EXPECT_EQ(std::count(cards.begin(), cards.end(), "grace"), 0);
      EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), general));
    }
  }
  Value full = Value::object();
  // Keys from 200 up lie past the last floor, 120, so none of them is the entry of floor 3, which
  // would empty the offer for a reason other than the limits.
  int key = 200;
  for (const auto& b : TrailBoons::STEP) {
    for (int r = 0; r < TrailBoons::limit(b.key); ++r) full[std::to_string(key++)] = b.key;
  }
  EXPECT_TRUE(TrailBoons::offers(won(7, 3, full), 3).empty());
  // Only general boons left below their limits: the offer is what remains.
  Value nearly = full;
  nearly.erase("200");  // one rank of "stride" free again
  // Key 200 was the first one written, so this holds while "stride" leads STEP. One card comes
  // back: the offer is not padded to three.
  EXPECT_EQ(TrailBoons::offers(won(7, 3, nearly), 3), std::vector<std::string>{"stride"});
}

TEST(TrailBoons, TheChestOfAFloorNotWonTodayOffersNothingAndCannotBeClaimed) {
  Value data = won(11, 3);
  data["gates"]["20"] = true;
  data["victories"]["20"] = true;
  // won() set the departure to 1; moving it to 5 puts the won floor 3 below the trip, while floor
  // 6 stays inside it.
  data["departure"] = 5;
  data["gates"]["6"] = true;
  data["victories"]["6"] = true;
  const std::string before = engine::canonical(data);
  for (const int floor : {20, 3, 4}) {
    SCOPED_TRACE(floor);  // a camp floor, a floor below the departure, a floor not won
    EXPECT_TRUE(TrailBoons::offers(data, floor).empty());
    EXPECT_FALSE(TrailBoons::claim(data, floor, "stride"));
    EXPECT_EQ(engine::canonical(data), before);
  }
  const std::vector<std::string> cards = TrailBoons::offers(data, 6);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(TrailBoons::offers(data, 6), cards) << "the same cards all day";
  // This key differs from cards[0] but may still be the second or third card, so the refusal is
  // tried only when it is absent.
  const std::string other = cards[0] == "boss" ? "edge" : "boss";
  if (std::find(cards.begin(), cards.end(), other) == cards.end()) {
    EXPECT_FALSE(TrailBoons::claim(data, 6, other)) << "only an offered card";
  }
  EXPECT_TRUE(TrailBoons::claim(data, 6, cards[1]));
  EXPECT_EQ(data["boons"], Value::parse(R"({"6": ")" + cards[1] + R"("})"));
  EXPECT_TRUE(TrailBoons::offers(data, 6).empty()) << "the chest is spent";
  EXPECT_TRUE(TrailBoons::valid(data));
}

using BoonDay = testing::ExpeditionTest;

TEST_F(BoonDay, YesterdaysWonFloorOffersNothingToday) {
  record()["deepest"] = 120;
  record()["departure"] = 1;
  record()["gates"] = {{"3", true}};
  record()["victories"] = {{"3", true}};
  ASSERT_EQ(TrailBoons::offers(record(), 3).size(), 3u);
  // The record is fetched anew after the day moves on, and yesterday's gates and victories no
  // longer count. The refused claim must not create a "boons" entry either.
  village.day += 1;
  EXPECT_TRUE(TrailBoons::offers(record(), 3).empty());
  EXPECT_FALSE(TrailBoons::claim(record(), 3, "stride"));
  EXPECT_FALSE(record().contains("boons"));
}

// The cards of three ledgers; saved ledgers replay them, so they must never change.
TEST(TrailBoons, TheOffersOfThreeLedgersStayAsTheyWere) {
  // The cards are compared in drawn order. The third ledger holds "resolve" and "guard" once each
  // and still gets both, as a boon may return until it reaches its limit.
  const struct {
    int floor;
    Value ledger;
    std::vector<std::string> cards;
  } cases[] = {
      {3, Value::object(), {"finisher", "effort", "grace"}},
      {13, Value{{"3", "dodge"}, {"4", "edge"}, {"6", "edge"}}, {"finisher", "grace", "reach"}},
      {57,
       Value{{"1", "grace"},
             {"2", "stride"},
             {"3", "effort"},
             {"4", "reach"},
             {"6", "resolve"},
             {"7", "steady"},
             {"8", "guard"}},
       {"resolve", "guard", "charged"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrailBoons::offers(won(4242, c.floor, c.ledger), c.floor), c.cards) << c.floor;
  }
}

}  // namespace
}  // namespace vellmar
