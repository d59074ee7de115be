// Gifts: which pieces a resident may be handed.
#include "game/vellmar/town/social.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Feeds single pieces to TownSocial::gift_refusal and compares the text key it returns, where an
// empty string lets the gift through. The config scope makes pack_hide giftable for the whole
// test.
TEST(TownSocial, GiftRefusalByItemRowAndPocket) {
  testing::VillageScope config(testing::set_row("vl_tbitem", "pack_hide", {{"can_gift", true}}));
  ItemGridRecord full = Grid::pocket("pack_hide");
  // Asserted because a failed placement would leave the pocket empty, and the pack cases below
  // need goods inside.
  ASSERT_TRUE(Grid::put_at(full, "wood", Value::object(), 3, {0, 0}, 1));
  const struct {
    const char* name;
    Value piece;
    std::string refusal;
  } cases[] = {
      {"giftable goods", {{"id", 1}, {"item", "wood"}, {"amount", 5}}, ""},
      {"a tool the row keeps", {{"id", 2}, {"item", "hoe"}}, "TOWN_GIFT_KEEP"},
      {"an item without a row", {{"id", 3}, {"item", "moonstone"}}, "TOWN_GIFT_KEEP"},
      {"a giftable pack, empty",
       {{"id", 4}, {"item", "pack_hide"}, {"pocket", Grid::pocket("pack_hide")}},
       ""},
      {"a giftable pack holding goods",
       {{"id", 5}, {"item", "pack_hide"}, {"pocket", full}},
       "TOWN_GIFT_NOT_EMPTY"},
      {"a kept pack, even full",
       {{"id", 6}, {"item", "pack_cloth"}, {"pocket", full}},
       "TOWN_GIFT_KEEP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The item's row outranks its contents: pack_cloth holding the same wood answers
    // TOWN_GIFT_KEEP, not TOWN_GIFT_NOT_EMPTY.
    EXPECT_EQ(TownSocial::gift_refusal(c.piece), c.refusal);
  }
}

}  // namespace
}  // namespace vellmar
