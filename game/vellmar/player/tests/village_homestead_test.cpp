// The new player's record, the starter chest's place and the water pestle's chests.
#include <gtest/gtest.h>

#include <vector>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Returns the first locker flagged as starter, in the order the village lists its sites, or -1
// when none has the flag. The blocked case below relies on that -1.
int starter(const Village& v) {
  for (const int site : v.sites("locker")) {
    if (engine::get_bool(*v.house(site), "starter")) return site;
  }
  return -1;
}

TEST(Homestead, TheStarterChestTakesTheFirstFreeLotNearItsSpot) {
  testing::VillageScope config;
  Village v(1);
  const int spot = Land::quarter_at(Homestead::STARTER_POINT);
  EXPECT_EQ(starter(v), spot);

  struct Case {
    std::vector<int> taken;  // offsets already built on, by index (-1: the spot itself)
    int expected;            // offset index the chest takes (-1: the spot); -2: no chest
  };
  // The search goes from the spot through the offsets in index order. With the spot and offsets 0
  // to 2 built on, the chest lands on offset 3; once 3 is taken as well, no chest is placed.
  const std::vector<Case> cases = {
      {{-1}, 0}, {{-1, 0}, 1}, {{-1, 0, 1, 2}, 3}, {{-1, 0, 1, 2, 3}, -2}};
  // The offset is added to the point before the sum is turned into a lot, so the cases compare
  // lots and not raw coordinates. The index is not checked against the table, so new cases must
  // stay within STARTER_OFFSETS.
  auto lot = [&](int index) {
    if (index < 0) return spot;
    const MapPoint o = Homestead::STARTER_OFFSETS[index];
    return Land::quarter_at({Homestead::STARTER_POINT.x + o.x, Homestead::STARTER_POINT.y + o.y});
  };
  for (const Case& c : cases) {
    Village w(1);
    // A new village already has its starter chest, so it is removed first; otherwise supplies
    // would have nothing to place and the old lot would still be occupied.
    w.houses.erase(Village::site_key(starter(w)));
    for (const int index : c.taken) w.add_house(lot(index), "farm");
    Homestead::supplies(w);
    if (c.expected == -2) {
      EXPECT_EQ(starter(w), -1);
    } else {
      EXPECT_EQ(starter(w), lot(c.expected)) << c.expected;
    }
  }
}

TEST(Homestead, AWaterPestleLinksTwoChestsInReachPreferringPaddy) {
  testing::VillageScope config;
  Village v(1);
  const int pestle = Land::index({20, 20});
  // Adding CELL_COUNT to a cell's index names a quarter lot of that same cell, while the pestle
  // above uses the plain index and stands on the whole cell.
  const int a = Land::index({21, 20}) + Land::CELL_COUNT;
  const int b = Land::index({19, 20}) + Land::CELL_COUNT;
  const int far = Land::index({26, 20}) + Land::CELL_COUNT;
  v.add_house(a, "locker");
  v.add_house(b, "locker");
  v.add_house(far, "locker");
  ASSERT_TRUE(store_one(v, *v.house(b), "paddy"));
  // The chests and the paddy must be in place before this call, because adding the pestle links it
  // at once. Chest b holds the paddy and becomes the input, although a was added first.
  v.add_house(pestle, "water_pestle");
  // This is a reference to the live record, so the later checks see the links as they change.
  const BuildingRecord& p = *v.house(pestle);
  EXPECT_EQ(engine::get_int(p, "input_site"), b);
  EXPECT_EQ(engine::get_int(p, "output_site"), a);
  // A valid pair stays.
  ASSERT_TRUE(store_one(v, *v.house(a), "paddy"));
  // Both linked chests now hold paddy, so a fresh choice could go either way; the input stays b
  // because the existing pair is still valid.
  Homestead::auto_connect_waterworks(v);
  EXPECT_EQ(engine::get_int(p, "input_site"), b);
  // A chest that is gone is replaced.
  v.houses.erase(Village::site_key(a));
  const int c = Land::index({20, 21}) + 2 * Land::CELL_COUNT;
  // Adding a locker also relinks the pestle, with no explicit call. Only the lost end changes: the
  // output goes from a to c and the input stays b.
  v.add_house(c, "locker");
  EXPECT_EQ(engine::get_int(p, "input_site"), b);
  EXPECT_EQ(engine::get_int(p, "output_site"), c);
}

TEST(Homestead, APlayerRecordIsCompletedWithoutLosingWhatItHolds) {
  testing::VillageScope config;
  PlayerRecord p = Pack::newcomer();
  EXPECT_EQ(engine::get_text(p, "name"), Pack::DEFAULT_NAME);
  EXPECT_EQ(engine::get_int(p["bag"], "w"), 12);
  EXPECT_EQ(p["appearance"], Appearance::defaults());
  // A value that differs from the full amount shows whether initialize overwrites what is already
  // there.
  p["stamina"] = 12.0;
  Homestead::initialize(p);
  EXPECT_DOUBLE_EQ(engine::get_real(p, "stamina"), 12.0);
  EXPECT_TRUE(engine::get_bool(p["hotbar"], "personal"));
  // The fallback is true, so this passes only if the flag was really written as false; a missing
  // key would fail.
  EXPECT_FALSE(engine::get_bool(p, "intro_seen", true));
  PlayerRecord old = Value::object();
  Homestead::initialize(old, true);
  EXPECT_TRUE(engine::get_bool(old, "intro_seen"));
  EXPECT_DOUBLE_EQ(engine::get_real(old, "stamina"), Homestead::max_stamina());
}

TEST(Homestead, PlayerNames) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The limit counts characters, not bytes: thirteen Chinese characters are cut to twelve.
  // Trimming also applies after the cut, since the first twelve characters of the last case end in
  // a space and eleven letters remain. A name with nothing left becomes the default.
  for (const Case& c : std::vector<Case>{{"  小满 ", "小满"},
                                         {"", "阿禾"},
                                         {" \t\n", "阿禾"},
                                         {"阿\x01福", "阿福"},
                                         {"一二三四五六七八九十甲乙丙", "一二三四五六七八九十甲乙"},
                                         {"abcdefghijk lm", "abcdefghijk"}}) {
    EXPECT_EQ(Pack::normalize_name(c.in), c.out) << c.in;
  }
}

TEST(Homestead, LooksAreRepairedAndTakeTheWornHat) {
  // Bad fields are repaired one by one, without rejecting the whole look: -2 rises to 0, 9 drops
  // to 3 and 2.7 loses its fraction. A colour may carry a leading # and capitals, but one that
  // cannot be read becomes empty. Seven keys go in and twelve come out, so absent fields are
  // filled.
  const Value look = Appearance::normalize({{"sex", "m"},
                                            {"palette", -2},
                                            {"iris", 9},
                                            {"eyes", 2.7},
                                            {"skin_color", "#A0B1C2"},
                                            {"hair_color", "0x1234"},
                                            {"height", 3}});
  EXPECT_EQ(look.size(), 12u);
  EXPECT_EQ(engine::get_text(look, "sex"), "F");
  EXPECT_EQ(engine::get_int(look, "palette"), 0);
  EXPECT_EQ(engine::get_int(look, "iris"), 3);
  EXPECT_EQ(engine::get_int(look, "eyes"), 2);
  EXPECT_EQ(engine::get_text(look, "skin_color"), "a0b1c2");
  EXPECT_EQ(engine::get_text(look, "hair_color"), "");
  EXPECT_EQ(engine::get_text(Appearance::with_head(look, "straw"), "headwear"), "Headwear_S01");
  // An item that is no hat gives empty headwear and not an error.
  EXPECT_EQ(engine::get_text(Appearance::with_head(look, "sword"), "headwear"), "");
}

}  // namespace
}  // namespace vellmar
