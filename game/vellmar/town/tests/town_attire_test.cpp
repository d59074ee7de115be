// The town looks: the look records of the thirty residents and the trade pieces they wear.
#include "game/vellmar/town/town_attire.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Follows a resident's id and sex into a look, and from that look to the headpiece key, the gear
// key and whether the full hair stays. This helper passes only the id and sex, so the remaining
// values come from the resident's own row. Cases that write a look by hand skip that lookup and
// test the key functions alone. The last test joins the attire rows to the config's resident table
// and the wardrobe.
Value look_of(const char* id, const char* sex) {
  return TownAttire::look({{"id", id}, {"sex", sex}});
}

TEST(TownAttire, ScholarsMerchantsAndTheHairTheyKeep) {
  const struct {
    const char* name;
    Value look;
    std::string head, gear;
    bool full_hair;
  } CASES[] = {
      {"an old scholar", look_of("home07_1", "M"), "head_scholar_elder", "gear_scholar", false},
      {"a young scholar", look_of("home07_0", "M"), "head_scholar_m", "gear_scholar", false},
      {"a woman scholar", look_of("home08_1", "F"), "head_scholar_f", "gear_scholar", true},
      {"a merchant without a sex",
       {{"uniform", "merchant"}},
       "head_merchant_m",
       "gear_merchant_m",
       false},
      {"a woman merchant", look_of("home11_1", "F"), "head_merchant_f", "gear_merchant_f", true},
      {"a woman doctor", look_of("home04_1", "F"), "head_doctor_f", "gear_doctor", true},
      {"a man of the cloth shop", look_of("home05_1", "M"), "head_cloth_m", "gear_cloth", false},
      {"a smith: a headband over the hair", look_of("home03_0", "M"), "head_smith", "gear_smith",
       true},
      {"a river man under his rain hat", look_of("home02_0", "M"), "head_river", "gear_river",
       false},
      {"a grey scholar at the line",
       {{"uniform", "scholar"}, {"sex", "M"}, {"silver", 0.75}},
       "head_scholar_elder",
       "gear_scholar",
       false},
      {"no uniform: a village look", {{"sex", "M"}, {"outfit", "Outfit_M01"}}, "", "", true},
      {"an empty uniform", {{"uniform", ""}}, "", "", true},
      {"a trade the town has no pieces for", {{"uniform", "juggler"}}, "", "", true},
  };
  // Having a headpiece does not decide the hair: head_smith keeps it full, head_river does not. A
  // scholar look with silver 0.75 and no id still gets head_scholar_elder, so the choice rests on
  // the look itself. An unlisted uniform such as "juggler" ends like an empty one, with two empty
  // keys and full hair.
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TownAttire::head_key_for(c.look), c.head);
    EXPECT_EQ(TownAttire::gear_key_for(c.look), c.gear);
    EXPECT_EQ(TownAttire::keeps_full_hair(c.look), c.full_hair);
  }
}

TEST(TownAttire, LooksReadTheWardrobeBySex) {
  const Value cook = look_of("home10_1", "F");
  EXPECT_EQ(cook["eyes"], 0);
  EXPECT_EQ(cook["brows"], 1);
  EXPECT_EQ(cook["hair_tint"], 4);
  EXPECT_EQ(cook["palette"], 5);
  EXPECT_EQ(cook["uniform"], "cook");
  EXPECT_EQ(cook["prop"], "");
  EXPECT_DOUBLE_EQ(cook["silver"].get<double>(), 0.86);
  // The look carries the option's id, not its position. Position 3 is used for both sexes here, so
  // reordering either hair list changes what this row wears.
  EXPECT_EQ(cook["hair"], Appearance::options("hair", "F")[3]["id"]);
  EXPECT_EQ(cook["outfit"], Appearance::options("outfit", "F")[0]["id"]);
  // The same row dresses a man from the men's lists.
  const Value as_man = look_of("home10_1", "M");
  EXPECT_EQ(as_man["hair"], Appearance::options("hair", "M")[3]["id"]);
  EXPECT_EQ(as_man["sex"], "M");
  // An id that yields no look gives an empty value, while person returns null, so callers have to
  // test for each differently.
  EXPECT_TRUE(TownAttire::look({{"id", "home13_0"}, {"sex", "F"}}).empty());
  EXPECT_EQ(TownAttire::person("home12_1")->prop, "hoe");
  EXPECT_EQ(TownAttire::person("nobody"), nullptr);
}

// Every resident's look, with its sex from the resident table, names parts the shipped wardrobe
// has, and stays what it is when a renderer normalises it.
TEST(TownAttire, EveryLookResolvesInTheShippedWardrobe) {
  testing::ConfigScope config;
  for (const TownAttire::PersonRow& p : TownAttire::PEOPLE) {
    SCOPED_TRACE(std::string(p.id));
    const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(p.id);
    // Stops the test before row->sex is read through a null pointer; residents later in the list
    // then go unchecked.
    ASSERT_NE(row, nullptr);
    const Value look = TownAttire::look({{"id", p.id}, {"sex", row->sex}});
    // Ruled out first, so the comparisons after normalising cannot pass by matching two empty ids.
    ASSERT_FALSE(engine::get_text(look, "outfit").empty());
    ASSERT_FALSE(engine::get_text(look, "hair").empty());
    const Value shown = Appearance::normalize(look);
    EXPECT_EQ(shown["outfit"], look["outfit"]);
    EXPECT_EQ(shown["hair"], look["hair"]);
    EXPECT_EQ(shown["sex"], look["sex"]);
    EXPECT_EQ(shown["palette"], look["palette"]) << "the outfit offers the colourway";
    if (p.uniform == "pupil") {
      // The bound is strict: a pupil of height 0.85 fails.
      EXPECT_LT(p.height, 0.85);
    }
  }
}

}  // namespace
}  // namespace vellmar
