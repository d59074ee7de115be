// Looks repaired against the wardrobe catalogue, hats from head items, and seeded random looks.
#include "game/vellmar/characters/appearance.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace vellmar {
namespace {

using engine::Value;

// Exercises Appearance through its public calls, mostly against the shared catalogue, so many
// expected ids and upper limits are rows and counts of that file and move with it. Partial or
// malformed looks go in, and single keys of the repaired look are compared. The seeded tests rest
// on one seed giving one look, both within a run and against recorded values. The fallback for a
// faulty catalogue is tested with a wardrobe built on the spot and passed in explicitly.
TEST(Appearance, TheCatalogueIsTheFileWithTheHoodedOutfitLast) {
  const Value& c = Appearance::catalog();
  ASSERT_TRUE(Appearance::wardrobe().from_file);
  // Comparing addresses shows that repeated calls hand out the same object and do not build a new
  // one.
  EXPECT_EQ(&c, &Appearance::catalog());
  ASSERT_TRUE(c["outfit"].is_array());
  EXPECT_EQ(c["outfit"].back()["id"], "Outfit_M03");
  EXPECT_EQ(c["outfit"].back()["name"], "玄影兜帽");
  EXPECT_EQ(c["outfit"].back()["palettes"][0]["main"], "#25272c");
  EXPECT_EQ(c["outfit"].back()["palettes"][0]["accent"], "#d1d0c8");
  EXPECT_EQ(c["headwear"][0]["id"], "");
  const Value men = Appearance::options("outfit", "M");
  // Three is the least a valid file can give: it must list two outfits for men, and the hooded one
  // is added after them.
  ASSERT_GE(men.size(), 3u);
  for (const auto& row : men) EXPECT_EQ(row["sex"], "M");
  EXPECT_EQ(men.back()["id"], "Outfit_M03");
  EXPECT_EQ(Appearance::options("hair", "F")[0]["id"], "Hair_F01");
  // A list name the catalogue does not have gives an empty result, not a failure.
  EXPECT_TRUE(Appearance::options("shoes", "F").empty());
}

#ifndef __EMSCRIPTEN__
// The loader's worker thread may be the first to ask: both callers get the one catalogue.
TEST(Appearance, TheCatalogueIsReadOnceWhicheverThreadAsksFirst) {
  // Each thread writes its own slot, and the worker's slot is read only after the join, so the
  // array needs no lock.
  const engine::Value* seen[2] = {};
  std::thread worker([&] { seen[0] = &Appearance::catalog(); });
  seen[1] = &Appearance::catalog();
  worker.join();
  EXPECT_EQ(seen[0], seen[1]);
  // The hooded outfit belongs to "M", so it does not add to the women's two.
  EXPECT_EQ(Appearance::options("outfit", "F").size(), 2u);
}
#endif

TEST(Appearance, NormalizeRepairsEveryKey) {
  struct Case {
    const char* name;
    Value in;
    const char* key;
    Value out;
  };
  // Only the exact text "M" makes a man, and the ids are then matched against the repaired sex:
  // "m" with Hair_M03 ends as Hair_F01. Numbers lose their fraction first and are then held to the
  // valid range, so palette 7.9 becomes 7 and then 4, while -1 becomes 0. A number given as text
  // counts as 0. A colour must be six hexadecimal digits, with or without "#", and comes out in
  // lower case; anything else becomes "".
  const std::vector<Case> cases = {
      {"lower-case m is a woman", {{"sex", "m"}}, "sex", "F"},
      {"a number is a woman", {{"sex", 1}}, "sex", "F"},
      {"male hair falls back to the first female row",
       {{"sex", "m"}, {"hair", "Hair_M03"}},
       "hair",
       "Hair_F01"},
      {"male outfit falls back too",
       {{"sex", "m"}, {"outfit", "Outfit_M02"}},
       "outfit",
       "Outfit_F01"},
      {"unknown hair: first row of its sex",
       {{"sex", "M"}, {"hair", "Hair_X9"}},
       "hair",
       "Hair_M01"},
      {"known hair kept", {{"sex", "F"}, {"hair", "Hair_F04"}}, "hair", "Hair_F04"},
      {"hooded outfit kept for a man",
       {{"sex", "M"}, {"outfit", "Outfit_M03"}},
       "outfit",
       "Outfit_M03"},
      {"hat kept when listed", {{"headwear", "Headwear_H02"}}, "headwear", "Headwear_H02"},
      {"unknown hat: bare", {{"headwear", "Headwear_Z1"}}, "headwear", ""},
      {"palette cut toward zero and clamped",
       {{"outfit", "Outfit_F02"}, {"palette", 7.9}},
       "palette",
       4},
      {"palette 2.9", {{"palette", 2.9}}, "palette", 2},
      {"negative palette", {{"palette", -1}}, "palette", 0},
      {"palette as text", {{"palette", "2"}}, "palette", 0},
      {"iris 5", {{"iris", 5}}, "iris", 3},
      {"eyes past the shapes", {{"eyes", 9}}, "eyes", 2},
      {"brows past the shapes", {{"brows", 99.5}}, "brows", 3},
      {"# and upper case", {{"skin_color", "#A0B1C2"}}, "skin_color", "a0b1c2"},
      {"five digits", {{"hair_color", "12345"}}, "hair_color", ""},
      {"0x prefix", {{"brow_color", "0x1234"}}, "brow_color", ""},
      {"not hexadecimal", {{"iris_color", "12345g"}}, "iris_color", ""},
      {"missing colour", Value::object(), "iris_color", ""},
  };
  for (const Case& c : cases) {
    const Value out = Appearance::normalize(c.in);
    // The size is checked for every case because a repaired look carries all twelve keys, however
    // few came in.
    EXPECT_EQ(out.size(), 12u) << c.name;
    EXPECT_EQ(out[c.key], c.out) << c.name;
  }
}

TEST(Appearance, DefaultsAndExtraKeys) {
  const Value d = Appearance::defaults();
  const Value expected = {{"sex", "F"},       {"hair", "Hair_F01"}, {"outfit", "Outfit_F01"},
                          {"headwear", ""},   {"palette", 0},       {"eyes", 0},
                          {"brows", 0},       {"iris", 0},          {"skin_color", ""},
                          {"hair_color", ""}, {"brow_color", ""},   {"iris_color", ""}};
  EXPECT_EQ(d, expected);
  // Empty input and the defaults must agree, so a look with nothing stored shows the same figure
  // as a fresh one.
  EXPECT_EQ(Appearance::normalize(Value::object()), d);
  // Keys outside the twelve are dropped, not carried along.
  const Value town = Appearance::normalize({{"uniform", "guard"}, {"height", 1.2}});
  EXPECT_FALSE(town.contains("uniform"));
  EXPECT_FALSE(town.contains("height"));
  // Input that is not an object at all is treated like an empty look.
  EXPECT_EQ(Appearance::normalize(Value::array()), d);
}

TEST(Appearance, WithHeadSetsTheWornHatWithoutMatchingAgain) {
  // The look brings its own hat so that each call shows it being replaced: "straw" gives the
  // matching hat, while "sword" and no item at all both give a bare head.
  const Value look = {{"sex", "M"}, {"headwear", "Headwear_H01"}};
  EXPECT_EQ(Appearance::with_head(look, "straw")["headwear"], "Headwear_S01");
  EXPECT_EQ(Appearance::with_head(look, "sword")["headwear"], "");
  EXPECT_EQ(Appearance::with_head(look)["headwear"], "");
  // No hair was given, so Hair_M01 shows that with_head also fills in the missing keys.
  EXPECT_EQ(Appearance::with_head(look, "crest_helm")["hair"], "Hair_M01");
}

TEST(Appearance, RandomLooksRepeatPerSeedAndNeverWearTheHood) {
  EXPECT_EQ(Appearance::random_for_seed(77), Appearance::random_for_seed(77));
  int men = 0;
  for (std::int64_t seed = 0; seed < 10000; ++seed) {
    const Value look = Appearance::random_for_seed(seed);
    // Assertions stop at the first bad seed and print it, instead of repeating one failure up to
    // ten thousand times.
    ASSERT_NE(look["outfit"], "Outfit_M03") << seed;
    ASSERT_EQ(look["iris"], 0) << seed;
    ASSERT_EQ(look["headwear"], "") << seed;
    ASSERT_EQ(look["skin_color"], "") << seed;
    // A drawn look must already be in repaired form, so passing it through normalize later does
    // not change it.
    ASSERT_EQ(Appearance::normalize(look), look) << seed;
    men += look["sex"] == "M";
  }
  // With a fair draw the count of men has a standard deviation of 50 around 5000, so these bounds
  // are ten deviations wide. The seeds are fixed, so the result does not vary between runs.
  EXPECT_GT(men, 4500);
  EXPECT_LT(men, 5500);
}

// The draw order is pinned: residents without a stored look are drawn again from their id.
TEST(Appearance, RandomLooksKeepTheirDrawOrder) {
  struct Golden {
    std::int64_t seed;
    const char* sex;
    const char* outfit;
    const char* hair;
    int palette, eyes, brows;
  };
  // The rows are recorded results, so an added, removed or reordered draw shows up here even when
  // the new looks would be valid. Palette 5 is the sixth palette, the highest index an outfit may
  // have.
  for (const Golden& g : std::vector<Golden>{{1, "F", "Outfit_F01", "Hair_F04", 4, 1, 1},
                                             {2, "M", "Outfit_M01", "Hair_M03", 4, 2, 3},
                                             {3, "F", "Outfit_F01", "Hair_F01", 5, 1, 0},
                                             {42, "M", "Outfit_M02", "Hair_M03", 3, 1, 2},
                                             {100045, "F", "Outfit_F01", "Hair_F03", 5, 0, 2}}) {
    const Value look = Appearance::random_for_seed(g.seed);
    EXPECT_EQ(look["sex"], g.sex) << g.seed;
    EXPECT_EQ(look["outfit"], g.outfit) << g.seed;
    EXPECT_EQ(look["hair"], g.hair) << g.seed;
    EXPECT_EQ(look["palette"], g.palette) << g.seed;
    EXPECT_EQ(look["eyes"], g.eyes) << g.seed;
    EXPECT_EQ(look["brows"], g.brows) << g.seed;
  }
}

TEST(Appearance, AFaultyCatalogueGivesTheFirstRows) {
  std::string why;
  // An empty hair list is enough to reject the document; the wardrobe returned is then the
  // built-in fallback, and the message names the list at fault.
  const Appearance::Wardrobe w = Appearance::make_wardrobe({{"hair", Value::array()}}, &why);
  EXPECT_FALSE(w.from_file);
  EXPECT_NE(why.find("hair"), std::string::npos);
  // The requested rows are missing from the fallback, so hair and outfit drop to the first row for
  // a man and eyes 2 is held to 0.
  const Value look = Appearance::normalize(
      {{"sex", "M"}, {"hair", "Hair_M04"}, {"outfit", "Outfit_M02"}, {"eyes", 2}}, w);
  EXPECT_EQ(look["hair"], "Hair_M01");
  EXPECT_EQ(look["outfit"], "Outfit_M01");
  EXPECT_EQ(look["eyes"], 0);
  // Random looks must also work on the fallback; seven is the length of "Outfit_", so any outfit
  // row passes.
  EXPECT_EQ(Appearance::random_for_seed(5, w)["outfit"].get<std::string>().substr(0, 7), "Outfit_");
}

TEST(Appearance, ColourBases) {
  // Base colours are numbers in 0xRRGGBB form, unlike the colours inside a look, which are
  // hexadecimal text or "".
  EXPECT_EQ(Appearance::color_base("skin_color"), 0xf8d9c8u);
  EXPECT_EQ(Appearance::color_base("iris_color"), 0xa56d53u);
  EXPECT_EQ(Appearance::IRISES[0], "茶珀");
}

}  // namespace
}  // namespace vellmar
