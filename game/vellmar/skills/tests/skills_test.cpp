// Skills: levels, experience and its news, career bonuses and choices, harvest quality, extra
// wood, sale skills, the save check and the career tables.
#include "game/vellmar/skills/skills.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Gives each test a new village and helpers that write straight into its player record. Because
// they bypass gain() and choose(), a test can set up any state, including ones those functions
// would refuse, and then see how the Skills functions read it. Most tests set experience, letters
// or paths, call one function and compare the result with the configured thresholds or bonuses.
// Those values are mostly read from the configuration, but some tests use literal thresholds such
// as 60 and 160 and depend on the table holding them.
class SkillsTest : public ::testing::Test {
 protected:
  void set_xp(std::string_view skill, std::int64_t xp) {
    village.player["proficiency"][std::string(skill)] = xp;
  }
  // Experience that reaches exactly the level.
  void set_level(std::string_view skill, int level) {
    // The threshold at index level - 1 is the least experience with that level, so level 4 reads
    // index 3. The level must not exceed the number of thresholds.
    set_xp(skill, level == 0 ? 0 : Skills::thresholds(skill)[level - 1]);
  }
  void letter(std::string_view id) { village.player["quests"]["mail"][std::string(id)] = "..."; }
  void set_path(std::string_view skill, int tier, int choice) {
    village.player["quests"]["paths"][std::string(skill) + std::to_string(tier)] = choice;
  }
  int rank_news() const {
    int n = 0;
    // The comparison adds 1 or 0, so reports with other keys are passed over.
    for (const Value& r : village.reports) n += engine::get_text(r, "key") == "NEWS_RANK";
    return n;
  }

  // Declared before the village because members are built in this order: the configuration must be
  // in place when the village is constructed, and it outlives it.
  testing::VillageScope config_;
  Village village{1};
};

TEST_F(SkillsTest, LevelsCountTheThresholdsReached) {
  EXPECT_EQ(Skills::level(village.player, "farm"), 1) << "a first threshold of 0 is reached";
  // 159 and 160 lie on either side of the third threshold, which shows that the comparison
  // includes the threshold itself.
  set_xp("farm", 159);
  EXPECT_EQ(Skills::level(village.player, "farm"), 2);
  set_xp("farm", 160);
  EXPECT_EQ(Skills::level(village.player, "farm"), 3) << "equal counts as reached";
  set_xp("farm", Skills::thresholds("farm").back());
  EXPECT_EQ(Skills::level(village.player, "farm"), 10);
  EXPECT_EQ(Skills::level(village.player, "sailing"), 0);
  EXPECT_EQ(Skills::experience(village.player, "wood"), 0);

  // With a first threshold of 0 a known skill can never be at level 0. Raising it to 60 makes that
  // level reachable, and a new village is built under the changed table.
  testing::VillageScope late(testing::set_row(
      "vl_tbproficiency", "farm", {{"thresholds", Value::array({60, 160, 320})}}));
  Village fresh(1);
  EXPECT_EQ(Skills::level(fresh.player, "farm"), 0);
  fresh.player["proficiency"]["farm"] = 60;
  EXPECT_EQ(Skills::level(fresh.player, "farm"), 1);
}

TEST_F(SkillsTest, GainsAreCappedAndAnnounceEachRiseOnce) {
  Skills::gain(village, "wood", 170);  // past 60 and 160: level 1 to 3
  EXPECT_EQ(Skills::experience(village.player, "wood"), 170);
  ASSERT_EQ(rank_news(), 1);
  EXPECT_EQ(village.reports.back()["args"], Value::array({"wood", 3}));
  const std::int64_t cap = Skills::thresholds("wood").back();
  // One oversized gain goes from level 3 to the top, yet adds only one report, which makes two in
  // all.
  Skills::gain(village, "wood", cap * 2);
  EXPECT_EQ(Skills::experience(village.player, "wood"), cap);
  EXPECT_EQ(rank_news(), 2);
  Skills::gain(village, "wood", 5);
  EXPECT_EQ(Skills::experience(village.player, "wood"), cap);
  EXPECT_EQ(rank_news(), 2) << "nothing at the cap";
}

TEST_F(SkillsTest, BonusesFollowTheParityOfThePaths) {
  const double base = ConfigDB::cfg().career_base_bonus;
  const double advanced = ConfigDB::cfg().career_advanced_bonus;
  EXPECT_DOUBLE_EQ(Skills::bonus(village.player, "farm", 0), 0.0);
  struct Case {
    int five, ten;  // -1: none
    double kind0, kind1;
  };
  // Two level-5 choices, each with no level-10 path, path 0 or path 1, make these six rows the
  // full set of combinations.
  for (const Case& c : std::vector<Case>{{0, -1, base, 0},
                                         {1, -1, 0, base},
                                         {0, 0, base + advanced, 0},
                                         {0, 1, base, advanced},
                                         {1, 0, 0, base + advanced},
                                         {1, 1, advanced, base}}) {
    // Rows with -1 write no level-10 path, so one left over from another row would count if the
    // book were not emptied.
    village.player["quests"] = Value::object();
    set_path("stone", 5, c.five);
    if (c.ten >= 0) set_path("stone", 10, c.ten);
    EXPECT_DOUBLE_EQ(Skills::bonus(village.player, "stone", 0), c.kind0) << c.five << c.ten;
    EXPECT_DOUBLE_EQ(Skills::bonus(village.player, "stone", 1), c.kind1) << c.five << c.ten;
  }
  // A level-10 path alone gives nothing.
  village.player["quests"] = Value::object();
  set_path("stone", 10, 0);
  EXPECT_DOUBLE_EQ(Skills::bonus(village.player, "stone", 0), 0.0);

  // The effort of kind 0 falls with the bonus.
  village.player["quests"] = Value::object();
  // The experience is the same in both effort calls, so any level reduction cancels out and the
  // ratio shows the career bonus alone.
  const double plain = Skills::effort(village.player, "stone", 5.0);
  set_path("stone", 5, 0);
  // Compared with a tolerance because the two sides multiply their factors in a different order
  // and may round differently.
  EXPECT_NEAR(Skills::effort(village.player, "stone", 5.0), plain * (1 - base), 1e-12);
}

TEST_F(SkillsTest, ChoosingAPathNeedsItsLetterAndComesOnce) {
  EXPECT_EQ(Skills::invitation("farm", 5), "farm5");
  EXPECT_EQ(Skills::invitation("combat", 10), "combat10");
  EXPECT_EQ(Skills::invitation("fish", 5), "mastery");
  EXPECT_EQ(Skills::invitation("fish", 10), "fish10");

  EXPECT_FALSE(Skills::choose(village, "farm", 5, 0)) << "no letter";
  // With the tier-10 letter already in the mail, the refusal can only come from the missing tier-5
  // path.
  letter("farm10");
  EXPECT_FALSE(Skills::choose(village, "farm", 10, 0)) << "tier 10 before tier 5";
  letter("farm5");
  // Both farm letters are present by now, so the farm rows below fail for their tier or choice and
  // not for want of a letter. The copy covers the whole player record, so a stray write anywhere
  // in it would show.
  const Value before = village.player;
  for (const auto& [skill, tier, choice] : std::vector<std::tuple<std::string, int, int>>{
           {"sailing", 5, 0}, {"farm", 7, 0}, {"farm", 5, 2}, {"farm", 5, -1}}) {
    EXPECT_FALSE(Skills::choose(village, skill, tier, choice)) << skill << tier << choice;
  }
  EXPECT_EQ(village.player, before) << "a refusal changes nothing";
  EXPECT_TRUE(Skills::choose(village, "farm", 5, 1));
  EXPECT_FALSE(Skills::choose(village, "farm", 5, 0)) << "chosen for good";
  EXPECT_EQ(Skills::path(village.player, "farm", 5), 1);
  EXPECT_TRUE(Skills::choose(village, "farm", 10, 0));
  EXPECT_EQ(Skills::path(village.player, "farm", 10), 0);

  // A letter named after skill and tier does not open fishing's first choice, although that is the
  // pattern for the other careers.
  letter("fish5");
  EXPECT_FALSE(Skills::choose(village, "fish", 5, 0)) << "fishing's letter is \"mastery\"";
  letter("mastery");
  EXPECT_TRUE(Skills::choose(village, "fish", 5, 1));
  EXPECT_EQ(village.player["quests"]["specialty"], "trade");
  EXPECT_EQ(village.player["quests"]["paths"]["fish5"], 1);

  // An older book with only the specialty.
  village.player["quests"] = {{"specialty", "tide"}};
  EXPECT_EQ(Skills::path(village.player, "fish", 5), 0);
  // An unknown word in the older field means no choice. The farm check after it shows that the
  // field is read for fishing alone.
  village.player["quests"]["specialty"] = "nets";
  EXPECT_EQ(Skills::path(village.player, "fish", 5), -1);
  EXPECT_EQ(Skills::path(village.player, "farm", 5), -1);
}

TEST_F(SkillsTest, HarvestQualityFollowsTheRollAndTheLevel) {
  // Repeats the hash of crop_quality() with the same values in the same order. The 7 and 3 must
  // match the weather seed and day passed below, or the bands would be checked against the wrong
  // rolls.
  const auto roll = [](int site) {
    return engine::stable_hash_of(
               {Value(std::int64_t{7}), Value(std::int64_t{3}), Value(site), Value("harvest")}) %
           100u;
  };
  struct Band {
    int level;
    std::uint32_t lo, hi;  // rolls lo..hi
    int stars;
  };
  // The bounds come from the level formulas. At level 10 they are 2 x 3 = 6, 5 x 7 = 35 and 8 + 5
  // x 10 = 58; at level 0 only the first 8 rolls earn a star.
  const std::vector<Band> bands = {{10, 0, 5, 3},  {10, 6, 34, 2}, {10, 35, 57, 1},
                                   {10, 58, 99, 0}, {0, 0, 7, 1},   {0, 8, 99, 0}};
  for (const Band& b : bands) {
    int found = 0;
    // A roll cannot be set directly, so sites are tried until three fall in the band. The
    // narrowest band holds 6 rolls of 100, so 20000 sites leave ample room.
    for (int site = 0; site < 20000 && found < 3; ++site) {
      const std::uint32_t r = roll(site);
      if (r < b.lo || r > b.hi) continue;
      ++found;
      EXPECT_EQ(Skills::crop_quality(7, 3, site, b.level), b.stars)
          << "level " << b.level << " roll " << r;
    }
    // Without this, a band that no site hit would pass with nothing checked.
    EXPECT_EQ(found, 3) << "rolls " << b.lo << " to " << b.hi;
  }
}

TEST_F(SkillsTest, ExtraWoodSaleSkillsAndTheSaveCheck) {
  // Levels 3 and 4, then 6 and 7, stand on either side of the two steps in the bonus.
  for (const auto& [level, extra] : std::vector<std::pair<int, int>>{{3, 0}, {4, 1}, {6, 1}, {7, 2}}) {
    set_level("wood", level);
    EXPECT_EQ(Skills::wood_bonus(village.player), extra) << "level " << level;
  }
  EXPECT_EQ(Skills::sale_skill(village, "wood"), "wood");
  EXPECT_EQ(Skills::sale_skill(village, "rock"), "stone");
  EXPECT_EQ(Skills::sale_skill(village, "wheat"), "farm");
  EXPECT_EQ(Skills::sale_skill(village, "steel_hoe"), "craft");
  EXPECT_EQ(Skills::sale_skill(village, "no_such_item"), "");

  const std::int64_t cap = Skills::thresholds("farm").back();
  struct Case {
    Value value;
    bool ok;
  };
  // A whole number written as 12.0 passes, while 1.5 and the text "3" do not. The cap itself is
  // allowed and one more is not. The fish entry borrows farming's cap, so that row also needs
  // fishing's cap to be no lower.
  for (const Case& c : std::vector<Case>{{Value::object(), true},
                                         {{{"farm", 0}, {"fish", cap}}, true},
                                         {{{"farm", 12.0}}, true},
                                         {{{"farm", cap + 1}}, false},
                                         {{{"farm", -1}}, false},
                                         {{{"farm", 1.5}}, false},
                                         {{{"farm", "3"}}, false},
                                         {{{"sailing", 1}}, false},
                                         {Value::array(), false}}) {
    EXPECT_EQ(Skills::valid(c.value), c.ok) << c.value.dump();
  }
}

TEST(SkillsSale, ACropProductThatIsAlsoCraftedSellsAsFarming) {
  // Adds a recipe that makes wheat, so the item fits both farming and crafting; the answer would
  // be "craft" if recipes were searched first.
  testing::VillageScope config(testing::set_row(
      "vl_tbrecipe", "wheat_from_nothing", {{"output", "wheat"}, {"scope", "station"}}));
  Village village(1);
  EXPECT_EQ(Skills::sale_skill(village, "wheat"), "farm");
}

TEST_F(SkillsTest, NamesFollowTheLanguageAndTheCareerTablesAreComplete) {
  testing::load_shipped_translations();
  engine::set_locale("en");
  // Stops the test before the first element is read from a list that might be empty.
  ASSERT_EQ(Skills::NAMES().size(), 6u);
  EXPECT_EQ(Skills::NAMES()[0], (std::pair<std::string, std::string>{"farm", "Farming"}));
  engine::set_locale("zh_CN");
  // Only the locale changed since the last call, so this fails if the cached names are not rebuilt
  // for a new language.
  EXPECT_EQ(Skills::NAMES()[0].second, "农事");

  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    const std::string upper = [&] {
      std::string s(skill);
      for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return s;
    }();
    // The Chinese career names are the built-in titles joined by "|".
    std::string joined;
    for (const std::string_view title : Skills::PATHS().at(std::string(skill))) {
      joined += (joined.empty() ? "" : "|") + std::string(title);
    }
    EXPECT_EQ(engine::tr_in("zh_CN", "CAREER_" + upper + "_NAMES"), joined);
    const std::string english = engine::tr_in("en", "CAREER_" + upper + "_NAMES");
    // Five separators mean six titles, the number PATHS() holds for each skill.
    EXPECT_EQ(std::count(english.begin(), english.end(), '|'), 5) << english;
    const Skills::Mentor mentor = Skills::MENTORS().at(std::string(skill));
    EXPECT_FALSE(mentor.line.empty());
    // A lookup without a translation can hand back the key itself, which would pass the check for
    // an empty line.
    EXPECT_NE(mentor.line, "CAREER_" + upper + "_INVITATION");
  }
  // The locale is still zh_CN here, so the expected name is the Chinese one.
  EXPECT_EQ(Skills::MENTORS().at("farm").name, "陈禾娘");
  EXPECT_EQ(Skills::PATHS().at("fish")[5], "稳线");
}

}  // namespace
}  // namespace vellmar
