// Contracts and wages: the shift paid whole at its start, refunds, the day's credit and signing.
#include "game/vellmar/economy/wages.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using testing::VillageScope;

// Follows a wage from charge to settlement: work_shift takes it whole from the village's copper,
// and settle_pay gives the worker the earned part and returns the rest. What rounding up paid too
// much is kept as wage_credit and taken off the next shift. The weaver's wage is patched to 9, so
// that half and quarter shifts leave fractions. The last test covers who may take a post, and that
// giving one up settles an open shift.
class WagesTest : public ::testing::Test {
 protected:
  WagesTest() { testing::load_shipped_translations(); }
  VillageScope config_{testing::set_row("vl_tbbuilding", "weaver", {{"wage", 9}})};
  Village village{1};
};

// Shifts of the given fractions of a full shift on one day at the weaver's wage of 9.
struct ShiftCase {
  const char* name;
  std::vector<double> shares;
  std::vector<std::int64_t> earned;
  // An empty optional means the wage_credit key must be gone, not that it holds 0.
  std::vector<std::optional<double>> credits;  // the day's credit after each shift
};

TEST_F(WagesTest, ShiftsOfADayNeverPayMoreThanTheTimeWorkedRoundedUpOnce) {
  // Halves: 4.5 is due, 5 is paid and 0.5 is credit, so the second shift pays 4.5 - 0.5 = 4.
  // Quarters: 2.25 pays 3 and leaves 0.75; then 1.5 pays 2 and leaves 0.5; 1.75 pays 2 and leaves
  // 0.25; the last 2 is paid exactly. Working 1.5 shifts still earns one wage of 9.
  const ShiftCase cases[] = {
      {"halves", {0.5, 0.5}, {5, 4}, {0.5, std::nullopt}},
      {"thirds",
       {1.0 / 3, 1.0 / 3, 1.0 / 3},
       {3, 3, 3},
       {std::nullopt, std::nullopt, std::nullopt}},
      {"quarters", {0.25, 0.25, 0.25, 0.25}, {3, 2, 2, 2}, {0.75, 0.5, 0.25, std::nullopt}},
      {"full and beyond", {1.5}, {9}, {std::nullopt}},
      {"nothing worked", {0.0}, {0}, {std::nullopt}},
  };
  const double full = ConfigDB::cfg().shift_pay_seconds;
  for (const ShiftCase& c : cases) {
    village.copper = 100;
    // Cleared with the copper for each case, so the wages booked at the end belong to one worker.
    village.player.erase("cash_today");
    ResidentRecord& worker = testing::add_resident(village, c.name);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
      ASSERT_TRUE(Economy::work_shift(village, worker, "weaver", c.shares[i] * full));
      EXPECT_EQ(village.copper, 100 - total - 9) << c.name << ": the wage is charged whole";
      Economy::settle_pay(village, worker);
      total += c.earned[i];
      EXPECT_EQ(engine::get_int(worker, "earnings"), total) << c.name << " shift " << i;
      // The pay entry exists only while a shift is open.
      EXPECT_FALSE(engine::has(worker, "pay"));
      const engine::Value* credit = engine::find(worker, "wage_credit");
      ASSERT_EQ(credit != nullptr, c.credits[i].has_value()) << c.name << " shift " << i;
      if (credit) {
        EXPECT_NEAR(engine::get_real(*credit, "fraction"), *c.credits[i], 1e-9);
      }
    }
    EXPECT_EQ(village.copper, 100 - total) << c.name;
    // Refunds are netted off, so the books show what was really earned, as a negative amount.
    EXPECT_EQ(engine::get_int(village.player["cash_today"], "wages"), -total) << c.name;
  }
}

TEST_F(WagesTest, AShiftShorterThanTheCreditShrinksIt) {
  village.copper = 50;
  ResidentRecord& worker = testing::add_resident(village, "阿福");
  const double full = ConfigDB::cfg().shift_pay_seconds;
  Economy::work_shift(village, worker, "weaver", 0.5 * full);
  Economy::settle_pay(village, worker);  // earns 5, credit 0.5
  // This shift is worth 0.2 copper, less than the credit of 0.5. It earns nothing, the 9 charged
  // comes back whole and 0.3 of credit remains.
  Economy::work_shift(village, worker, "weaver", 0.2 / 9 * full);
  Economy::settle_pay(village, worker);  // due 0.2 - 0.5
  EXPECT_EQ(engine::get_int(worker, "earnings"), 5);
  EXPECT_NEAR(engine::get_real(worker["wage_credit"], "fraction"), 0.3, 1e-9);
  EXPECT_EQ(village.copper, 45);
  // Without a shift nothing happens at all.
  Economy::settle_pay(village, worker);
  EXPECT_EQ(village.copper, 45);
}

TEST_F(WagesTest, NoCopperNoShift) {
  // One copper short of the weaver's wage; the shift must not start on part of it.
  village.copper = 8;
  ResidentRecord& worker = testing::add_resident(village, "阿福");
  EXPECT_FALSE(Economy::work_shift(village, worker, "weaver", 1.0));
  EXPECT_EQ(engine::get_text(worker, "status"), "RESIDENT_NO_WAGE");
  EXPECT_FALSE(engine::has(worker, "pay"));
  EXPECT_EQ(village.copper, 8);
  EXPECT_EQ(Economy::operating(village, "no_such_kind"), Economy::DEFAULT_WAGE);
  EXPECT_EQ(Economy::operating(village, "manor"), Economy::DEFAULT_WAGE);  // a wage of 0 is none
}

TEST_F(WagesTest, SigningOnOffAndRefusals) {
  const int weaver = Land::index({3, 12});
  const int smith = Land::index({6, 12});
  village.add_house(weaver, "weaver");
  village.add_house(smith, "smith");
  ResidentRecord& a = testing::add_resident(village, "阿福");
  a["contract"] = -1;
  EXPECT_EQ(Economy::sign(village, a, weaver),
            engine::format(engine::tr("POST_ASSIGNED"), {std::int64_t{9}}));
  EXPECT_EQ(engine::get_int(a, "contract"), weaver);
  // A resident under contract must leave the old post first, and the refusal keeps that contract.
  EXPECT_EQ(Economy::sign(village, a, smith), engine::tr("POST_LEAVE_JOB"));
  EXPECT_EQ(engine::get_int(a, "contract"), weaver);
  ResidentRecord& b = testing::add_resident(village, "春生");
  b["contract"] = -1;
  // The weaver's one place is already taken.
  EXPECT_EQ(Economy::sign(village, b, weaver), engine::tr("POST_OCCUPIED"));
  ResidentRecord& child = testing::add_resident(village, "二丫");
  child["contract"] = -1;
  child["young_until"] = village.day + 3;
  EXPECT_EQ(Economy::sign(village, child, smith), engine::tr("POST_INELIGIBLE"));
  // Taken afresh, because adding residents can move the records that earlier references pointed
  // to.
  ResidentRecord& worker = village.people[0];
  village.copper = 20;
  Economy::work_shift(village, worker, "weaver", 1.0);
  // Signing again at one's own workplace gives the post up.
  EXPECT_EQ(Economy::sign(village, worker, weaver), engine::tr("POST_RELEASED"));
  EXPECT_EQ(engine::get_int(worker, "contract"), -1);
  EXPECT_FALSE(engine::has(worker, "pay")) << "the release settles the shift";
  // What the worker earned and what the village got back must add up to the 20 copper at the
  // start.
  EXPECT_EQ(village.copper + engine::get_int(worker, "earnings"), 20);
}

}  // namespace
}  // namespace vellmar
