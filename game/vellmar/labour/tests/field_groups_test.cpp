// Tilling a whole field block with the selected hoe and filling a block's fields in: what each
// needs, what a refusal leaves, and what they change.
#include "game/vellmar/labour/field_groups.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::Value;
using testing::tile;

// A lot number is a cell number plus a band times this count, so bands 1 to 4 name the four
// quarter lots of one cell.
constexpr int CC = Land::CELL_COUNT;

// Bag and hotbar start empty, so a test carries only the tool it takes up with hold. One harvest
// is already counted, which keeps the starter-field refusal out of the way until a test sets it
// back to 0.
class FieldGroupsTest : public testing::ConstructionTest {
 public:
  FieldGroupsTest() {
    village.player["bag"]["pieces"] = Value::array();
    village.player["hotbar"]["pieces"] = Value::array();
    village.player["hotbar_slot"] = 0;
    village.player["harvested"] = 1;
  }
  const int block = tile(14, 20);
  int lot(int band) const { return block + band * CC; }
  bool farm(int band) const { return village.house(lot(band)) != nullptr; }
  // The hotbar is empty and slot 0 is selected, so the first item stored here becomes the selected
  // tool.
  void hold(const char* item) {
    ASSERT_TRUE(Grid::store_piece(village.player["hotbar"], item, Value::object(), 1));
  }
  double cost() { return get_real(Fields::info(village, block), "cost"); }
  // One string of houses, people, player and ground piles; equal strings before and after a call
  // show that a refusal left all four as they were.
  std::string records() const {
    return village.houses.dump() + village.people.dump() + village.player.dump() +
           village.ground_piles.dump();
  }
};

TEST_F(FieldGroupsTest, TillingTheBlockNeedsAHoeFreeGroundAndTheStaminaForEveryLot) {
  std::string before = records();
  EXPECT_EQ(Fields::till(village, block).key, "FARMS_NEED_HOE");
  EXPECT_EQ(records(), before);

  hold("hoe");
  // With band 2 already a farm only three lots are left to till, so both the cost and the count in
  // the answer are for three.
  village.add_house(lot(2), "farm");
  const double full = cost();
  EXPECT_DOUBLE_EQ(full, 3 * Skills::effort(village.player, "farm", 3.0));
  village.player["stamina"] = full - 0.01;
  before = records();
  EXPECT_EQ(Fields::till(village, block).key, "FARMS_ENERGY");
  EXPECT_EQ(records(), before);
  village.player["stamina"] = 80.0;
  // Passed out, the player is refused with the same key although 80 stamina would pay for the
  // work.
  village.player["passed_out"] = true;
  EXPECT_EQ(Fields::till(village, block).key, "FARMS_ENERGY");
  village.player["passed_out"] = false;

  // Exactly the stamina it costs is enough.
  village.player["stamina"] = full;
  const int skill = Skills::level(village.player, "farm");
  const Result tilled = Fields::till(village, block);
  EXPECT_TRUE(tilled.ok);
  EXPECT_EQ(tilled.message(), engine::format(engine::tr("FARMS_TILLED"), {std::int64_t{3}}));
  for (int b = 1; b <= 4; ++b) EXPECT_TRUE(farm(b)) << b;
  // The tolerance allows for rounding. Spending the last stamina on a block does not pass the
  // player out.
  EXPECT_LE(get_real(village.player, "stamina"), 1e-9);
  EXPECT_FALSE(engine::get_bool(village.player, "passed_out"));
  EXPECT_GE(Skills::level(village.player, "farm"), skill);

  before = records();
  // All four lots are farms now, so no free ground is left.
  EXPECT_EQ(Fields::till(village, block).key, "FARMS_BLOCKED");
  EXPECT_EQ(records(), before);
}

TEST_F(FieldGroupsTest, FillingTheBlockRemovesEveryFieldOrNone) {
  EXPECT_EQ(Fields::fill(village, block).key, "FIELD_SELECT");
  EXPECT_EQ(Fields::fill_warning(village, block), "");
  for (const int b : {1, 2, 4}) village.add_house(lot(b), "farm");
  EXPECT_EQ(Fields::fill_warning(village, block), "");
  (*village.house(lot(4)))["crop"] = "wheat";
  EXPECT_EQ(Fields::fill_warning(village, block), engine::tr("FARMS_WARN"));

  // A starter field may not go before the first harvest: nothing goes.
  (*village.house(lot(2)))["starter"] = true;
  // Only lot 2 is a starter field, yet the refusal also keeps lots 1 and 4.
  village.player["harvested"] = 0;
  const std::string before = records();
  EXPECT_EQ(Fields::fill(village, block).key, "DEMOLISH_FIRST_HARVEST");
  EXPECT_EQ(records(), before);

  village.player["harvested"] = 1;
  ResidentRecord& hand = resident_at(14, 22);
  const std::int64_t id = get_int(hand, "id");
  ASSERT_TRUE(Fields::configure(village, block, "wheat", id, false).ok);
  const Result filled = Fields::fill(village, block);
  EXPECT_TRUE(filled.ok);
  EXPECT_EQ(filled.message(), engine::format(engine::tr("FARMS_FILLED"), {std::int64_t{3}}));
  for (int b = 1; b <= 4; ++b) EXPECT_FALSE(farm(b)) << b;
  // The resident signed on by configure is released with the fields: contract -1 means none.
  EXPECT_EQ(get_int(village.people.back(), "contract"), -1);
  EXPECT_EQ(Fields::anchor(village, block), -1);
}

}  // namespace
}  // namespace vellmar
