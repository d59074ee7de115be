// Every story and every version: its tier, its cast in order and the speaker of each line, and
// the rules that choose a version from the context and the village's day.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
namespace Stories = SystemStories;

// One expected version of a story. The members are plain literals, so a row stays readable next to
// its neighbours; the test parses the context and splits the two lists when it runs. Several rows
// may share an id, each with a context that selects another version.
struct Version {
  const char* id;
  const char* context;  // JSON
  const char* tier;
  const char* cast;      // ids, space separated
  const char* speakers;  // one per line
};

// As the catalogue's tables give them.
const Version VERSIONS[] = {
    {"S01", "{}", "A", "gu duvivo", "gu gu duvivo gu gu"},
    {"S02", "{}", "A", "yuan_liu duvivo", "yuan_liu duvivo yuan_liu yuan_liu duvivo"},
    {"S03", "{}", "A", "shen_aqin shen_chao",
     "shen_aqin shen_chao shen_aqin shen_aqin shen_aqin shen_chao"},
    {"S03", R"({"met_before":true})", "A", "shen_aqin shen_chao",
     "shen_aqin shen_chao shen_aqin shen_aqin shen_aqin shen_chao"},
    {"S04", "{}", "B", "duvivo player", "duvivo player duvivo duvivo"},
    {"S05", "{}", "S", "duvivo villager", "villager villager duvivo villager duvivo villager"},
    {"S06", "{}", "A", "duvivo villager", "duvivo villager duvivo villager duvivo"},
    {"S07", "{}", "A", "xu_suyun xu_shu duvivo", "xu_suyun xu_shu duvivo xu_suyun xu_shu"},
    {"S07", R"({"has_wool":true})", "A", "xu_suyun xu_shu duvivo",
     "xu_suyun xu_shu duvivo xu_suyun xu_shu"},
    {"S08", "{}", "A", "tao_zian tao_xing duvivo", "tao_zian tao_xing duvivo tao_xing tao_zian"},
    {"S08", R"({"stage":"smelt"})", "A", "tao_zian tao_xing duvivo",
     "tao_xing tao_zian duvivo tao_xing tao_zian"},
    {"S09", "{}", "A", "shao_tiesheng shao_you duvivo",
     "shao_tiesheng shao_you shao_tiesheng duvivo shao_tiesheng"},
    {"S10", "{}", "S", "gu chen_musheng duvivo", "gu chen_musheng gu duvivo chen_musheng gu"},
    {"S10", R"({"kind":"irrigator"})", "S", "gu chen_musheng duvivo",
     "gu chen_musheng gu chen_musheng duvivo gu"},
    {"S11", "{}", "B", "ren_axiang ren_guixia duvivo",
     "ren_axiang ren_guixia ren_axiang ren_axiang duvivo"},
    {"S11", R"({"in_town":true})", "B", "ren_axiang ren_guixia",
     "ren_axiang ren_guixia ren_axiang ren_axiang ren_guixia"},
    {"S12", "{}", "A", "lu_huairen zhou_jing duvivo",
     "lu_huairen zhou_jing duvivo lu_huairen duvivo"},
    {"S12", R"({"reason":"clinic"})", "A", "lu_huairen zhou_jing duvivo",
     "lu_huairen zhou_jing duvivo lu_huairen zhou_jing"},
    {"S13", R"({"kind":"inn"})", "S", "yuan_liu duvivo",
     "yuan_liu duvivo yuan_liu duvivo duvivo yuan_liu"},
    {"S13", R"({"kind":"restaurant"})", "S", "yuan_liu duvivo",
     "yuan_liu duvivo yuan_liu duvivo duvivo yuan_liu"},
    {"S13", "{}", "B", "su_ping yuan_liu duvivo", "su_ping yuan_liu duvivo su_ping"},
    {"S14", "{}", "A", "chen_heniang chen_xiulan duvivo",
     "chen_heniang chen_heniang chen_xiulan duvivo chen_heniang"},
    {"S14", R"({"season_hint":2})", "A", "chen_heniang chen_xiulan duvivo",
     "chen_heniang chen_xiulan chen_heniang duvivo chen_xiulan"},
    {"S15", "{}", "S", "pei_mingxiu lu_zhou duvivo",
     "pei_mingxiu lu_zhou pei_mingxiu duvivo lu_zhou pei_mingxiu"},
    {"S16", R"({"season":0})", "B", "chen_heniang duvivo", "chen_heniang duvivo chen_heniang"},
    {"S16", R"({"season":1})", "B", "shen_aqin duvivo", "shen_aqin duvivo shen_aqin"},
    {"S16", R"({"season":2})", "B", "ren_axiang yuan_shuping duvivo",
     "ren_axiang yuan_shuping duvivo ren_axiang"},
    {"S16", R"({"season":3})", "B", "su_ping chen_xiulan duvivo",
     "su_ping chen_xiulan duvivo su_ping"},
    {"S16", R"({"season":0,"all_four":true})", "B", "chen_heniang duvivo",
     "chen_heniang duvivo chen_heniang duvivo chen_heniang"},
    {"S16", R"({"season":1,"all_four":true})", "B", "shen_aqin duvivo",
     "shen_aqin duvivo shen_aqin duvivo shen_aqin"},
    {"S16", R"({"season":2,"all_four":true})", "B", "ren_axiang yuan_shuping duvivo",
     "ren_axiang yuan_shuping duvivo ren_axiang duvivo ren_axiang"},
    {"S16", R"({"season":3,"all_four":true})", "B", "su_ping chen_xiulan duvivo",
     "su_ping chen_xiulan duvivo su_ping duvivo su_ping"},
    {"S17", "{}", "S", "gu xu_suyun pei_mingxiu liu duvivo",
     "gu xu_suyun pei_mingxiu liu duvivo gu"},
    {"S18", "{}", "B", "shen_aqin shen_chao", "shen_aqin shen_chao shen_aqin shen_aqin"},
    {"S18", R"({"stage":"bait"})", "B", "shen_aqin shen_chao",
     "shen_aqin shen_aqin shen_chao shen_aqin"},
    {"S18", R"({"stage":"float"})", "B", "shen_aqin shen_chao",
     "shen_aqin shen_aqin shen_chao shen_aqin"},
    {"S19", "{}", "B", "shen_aqin jin_du duvivo", "shen_aqin shen_aqin jin_du duvivo jin_du"},
    {"S20", "{}", "B", "shao_tiesheng duvivo",
     "shao_tiesheng shao_tiesheng duvivo shao_tiesheng duvivo"},
    {"S21", "{}", "A", "lu_zhou lin", "lu_zhou lin lu_zhou lin lu_zhou"},
    {"S22", "{}", "S", "lin lu_zhou duvivo", "lin lu_zhou lin duvivo lu_zhou lin"},
    {"S23", "{}", "S", "lu_zhou duvivo", "lu_zhou lu_zhou duvivo duvivo lu_zhou duvivo"},
    {"S24", "{}", "A", "lin shao_tiesheng duvivo", "lin shao_tiesheng duvivo lin shao_tiesheng"},
    {"S25", "{}", "S", "duvivo liu villager", "villager villager liu liu duvivo duvivo"},
    {"S25", R"({"won":false})", "S", "duvivo lu_huairen gu",
     "lu_huairen lu_huairen gu gu duvivo duvivo"},
    {"S26", "{}", "A", "lin duvivo", "lin duvivo lin duvivo lin"},
    {"S27", R"({"skill":"farm","rank":5})", "A", "chen_heniang duvivo",
     "chen_heniang chen_heniang duvivo"},
    {"S27", R"({"skill":"wood","rank":5})", "A", "gu duvivo", "gu gu duvivo"},
    {"S27", R"({"skill":"stone","rank":5})", "A", "shao_tiesheng duvivo",
     "shao_tiesheng shao_tiesheng duvivo"},
    {"S27", R"({"skill":"craft","rank":5})", "A", "xu_suyun duvivo", "xu_suyun xu_suyun duvivo"},
    {"S27", R"({"skill":"fish","rank":5})", "A", "shen_aqin duvivo",
     "shen_aqin shen_aqin duvivo"},
    {"S27", R"({"skill":"combat","rank":5})", "A", "lin duvivo", "lin lin duvivo"},
    {"S27", R"({"skill":"farm","rank":10})", "A", "chen_heniang duvivo",
     "chen_heniang duvivo chen_heniang duvivo"},
    {"S27", R"({"skill":"wood","rank":10})", "A", "gu duvivo", "gu duvivo gu duvivo"},
    {"S27", R"({"skill":"stone","rank":10})", "A", "shao_tiesheng duvivo",
     "shao_tiesheng duvivo shao_tiesheng duvivo"},
    {"S27", R"({"skill":"craft","rank":10})", "A", "xu_suyun duvivo",
     "xu_suyun duvivo xu_suyun duvivo"},
    {"S27", R"({"skill":"fish","rank":10})", "A", "shen_aqin duvivo",
     "shen_aqin duvivo shen_aqin duvivo"},
    {"S27", R"({"skill":"combat","rank":10})", "A", "lin duvivo", "lin duvivo lin duvivo"},
    {"S28", "{}", "S", "duvivo liu lin lu_zhou yuan_shuping",
     "yuan_shuping lu_zhou lin liu duvivo duvivo yuan_shuping duvivo"},
    {"S29", "{}", "B", "duvivo gu", "duvivo gu duvivo"},
    {"S30", "{}", "B", "xu_suyun xu_shu duvivo", "xu_shu xu_suyun duvivo"},
    {"S31", "{}", "B", "pei_mingxiu yuan_liu duvivo", "pei_mingxiu yuan_liu duvivo"},
    {"S32", "{}", "B", "duvivo yuan_liu", "yuan_liu duvivo yuan_liu"},
    {"turnback_town", "{}", "A", "duvivo", "duvivo duvivo duvivo"},
    {"turnback_coast", "{}", "A", "duvivo", "duvivo duvivo duvivo"},
    {"board_intro", "{}", "A", "pei_mingxiu",
     "pei_mingxiu pei_mingxiu pei_mingxiu pei_mingxiu pei_mingxiu pei_mingxiu"},
};

// Splits on whitespace, so "gu duvivo" becomes two entries and a doubled space would not add an
// empty one.
std::vector<std::string> words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Keeps the record's order. The tests rely on it, because the first actor is the host of the fair
// and the mentor of the skill story.
std::vector<std::string> cast_of(const Value& record) {
  std::vector<std::string> out;
  for (const Value& a : record["actors"]) out.push_back(engine::get_text(a, "id"));
  return out;
}

// One entry per line, repeats kept, so comparing the result also checks the number of lines.
std::vector<std::string> speakers_of(const Value& record) {
  std::vector<std::string> out;
  for (const Value& l : record["lines"]) out.push_back(engine::get_text(l, "who"));
  return out;
}

// Used where two versions share their speakers and differ only in wording, which speakers_of could
// not tell apart.
std::vector<std::string> texts_of(const Value& record) {
  std::vector<std::string> out;
  for (const Value& l : record["lines"]) out.push_back(engine::get_text(l, "text"));
  return out;
}

// Carries no state of its own; each row of VERSIONS becomes a separate test through the
// instantiation below.
class StoryVersions : public ::testing::TestWithParam<Version> {};

// Builds without a village, so the row's context alone selects the version. A story whose default
// depends on the day therefore shows its villageless default in a "{}" row.
TEST_P(StoryVersions, TierCastAndSpeakersAsTheTablesSay) {
  const Version& v = GetParam();
  const Value ctx = Value::parse(v.context);
  const Value record = Stories::build(v.id, nullptr, ctx);
  EXPECT_EQ(record["id"], v.id);
  EXPECT_EQ(record["tier"], v.tier);
  EXPECT_EQ(cast_of(record), words(v.cast));
  // S01 lists five words, "gu gu duvivo gu gu", so its record must have exactly five lines with
  // the guide speaking third.
  EXPECT_EQ(speakers_of(record), words(v.speakers));
  const std::vector<std::string> cast = cast_of(record);
  for (const Value& line : record["lines"]) {
    const std::string who = engine::get_text(line, "who");
    // A line whose speaker is missing from the cast would have nobody to say it. This looks at the
    // record itself, so it also catches a row whose two lists disagree with each other.
    EXPECT_NE(std::find(cast.begin(), cast.end(), who), cast.end()) << who << " is not cast";
    EXPECT_FALSE(engine::get_text(line, "text").empty());
  }
  for (const Value& actor : record["actors"]) {
    EXPECT_FALSE(engine::get_text(actor, "name").empty());
    // Red, green, blue and the fixed fourth part.
    EXPECT_EQ(actor["ink"].size(), 4u);
  }
  // The same request must give an equal record again, so a build may not depend on how many came
  // before it.
  EXPECT_EQ(Stories::build(v.id, nullptr, ctx), record) << "built twice";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StoryVersions, ::testing::ValuesIn(VERSIONS),
                         [](const ::testing::TestParamInfo<Version>& info) {
                           // Test names must be unique within the suite, and the id alone is not:
                           // S16 has eight rows. The index in front separates them, and the first
                           // row becomes "0_S01". Ids may hold only letters, digits and
                           // underscores to stay valid here.
                           return std::to_string(info.index) + "_" + info.param.id;
                         });

// Makes a new story fail until it has a row in VERSIONS. The opposite mistake, a row with an
// unknown id, fails in the parameterized test, because build returns an empty dictionary for it.
TEST(StoryVersionRules, EveryIdIsInTheTable) {
  std::set<std::string> covered;
  for (const Version& v : VERSIONS) covered.insert(v.id);
  for (std::string_view id : Stories::STORY_IDS()) EXPECT_TRUE(covered.count(std::string(id))) << id;
}

// For rules that read the village's day. Tests here mix the build helper, which passes the
// village, with direct Stories::build calls that pass nullptr, to compare both sources.
class StoryDays : public ::testing::Test {
 protected:
  // Declared before the village, so it is constructed first and destroyed last; keep this order.
  testing::VillageScope config;
  Village village;
  // Sets the day on the shared village before building, so each call is independent of the day
  // used by the previous one. With the default empty context, the day is left to decide.
  Value build(const char* id, std::int64_t day, const char* ctx = "{}") {
    village.day = day;
    return Stories::build(id, &village, Value::parse(ctx));
  }
};

TEST_F(StoryDays, TheFairBySeason) {
  // The host is the first actor, and each season has a different one, so the id is enough to tell
  // which season was chosen.
  const auto host = [](const Value& r) { return engine::get_text(r["actors"][0], "id"); };
  // Season numbers outside 0 to 3 wrap around: 7 becomes 3, the fourth season, and -4 becomes 0,
  // the first.
  EXPECT_EQ(host(Stories::build("S16", nullptr, {{"season", 7}})), "su_ping");
  EXPECT_EQ(host(Stories::build("S16", nullptr, {{"season", -4}})), "chen_heniang");
  EXPECT_EQ(host(Stories::build("S16")), "chen_heniang") << "no village: day 1, spring";
  // Seasons last 28 days and days count from 1. Day 29 gives (29 - 1) / 28 = 1, the second season,
  // and day 60 gives 59 / 28 = 2, the third.
  EXPECT_EQ(host(build("S16", 29)), "shen_aqin");
  EXPECT_EQ(host(build("S16", 60)), "ren_axiang");
  // Day 29 alone would give season 1, as above; the context's 3 wins.
  EXPECT_EQ(host(build("S16", 29, R"({"season":3})")), "su_ping") << "the context's season first";
  // The closing pair: the guide, then the host.
  for (int season = 0; season < 4; ++season) {
    const Value plain = Stories::build("S16", nullptr, {{"season", season}});
    const Value full = Stories::build("S16", nullptr, {{"season", season}, {"all_four", true}});
    // The closing pair is added to the end, so season 0 goes from 3 lines to 5 and season 2 from 4
    // to 6. Fatal, because the loop below indexes both lists by the plain one's size.
    ASSERT_EQ(full["lines"].size(), plain["lines"].size() + 2);
    for (std::size_t i = 0; i < plain["lines"].size(); ++i)
      EXPECT_EQ(full["lines"][i], plain["lines"][i]);
    // In season 2 this tells the host, ren_axiang, from the second visitor, yuan_shuping, who must
    // not get the last word.
    EXPECT_EQ(full["lines"].back()["who"], host(plain));
  }
}

TEST_F(StoryDays, TheSeasonChangeLetterByHintOrDay) {
  const Value summer = Stories::build("S14", nullptr, {{"season_hint", 0}});
  const Value winter = Stories::build("S14", nullptr, {{"season_hint", 2}});
  // Fatal, because the checks below identify a version by equality; if both letters were the same
  // they would pass whichever one was chosen.
  ASSERT_NE(summer, winter);
  // Hints 1 and 2 share a letter; 0 has the other one.
  EXPECT_EQ(Stories::build("S14", nullptr, {{"season_hint", 1}}), winter);
  EXPECT_EQ(Stories::build("S14"), summer) << "no hint and no village";
  // With 28-day seasons, day 57 is the first day of the third season, 25 lies in the first and 90
  // in the fourth: 56 / 28 = 2, 24 / 28 = 0, 89 / 28 = 3.
  EXPECT_EQ(build("S14", 57), winter);
  EXPECT_EQ(build("S14", 25), summer);
  EXPECT_EQ(build("S14", 90), winter);
  // The same day 57 gave the other letter without a hint.
  EXPECT_EQ(build("S14", 57, R"({"season_hint":0})"), summer) << "the hint first";
}

TEST(StoryVersionRules, TheMentorByTheSkillAndTheRank) {
  // The mentor is the first actor; the guide follows in the cast.
  const auto mentor = [](const Value& ctx) {
    return engine::get_text(Stories::build("S27", nullptr, ctx)["actors"][0], "id");
  };
  // The line count tells the two rank versions apart: three lines for the lower, four for the
  // higher.
  const auto lines = [](const Value& ctx) {
    return Stories::build("S27", nullptr, ctx)["lines"].size();
  };
  // The higher version starts at rank 10 and holds above it. Rank 9 still gives the three-line
  // one, and 12 gives four lines although only 5 and 10 have rows in VERSIONS.
  EXPECT_EQ(mentor({{"skill", "wood"}, {"rank", 9}}), "gu");
  EXPECT_EQ(lines({{"skill", "wood"}, {"rank", 9}}), 3u);
  EXPECT_EQ(lines({{"skill", "wood"}, {"rank", 10}}), 4u);
  EXPECT_EQ(lines({{"skill", "wood"}, {"rank", 12}}), 4u);
  // An unknown skill falls back to the farm mentor instead of giving an empty record.
  EXPECT_EQ(mentor({{"skill", "sailing"}, {"rank", 10}}), "chen_heniang");
  // A missing skill reads as farm and a missing rank as 5.
  EXPECT_EQ(Stories::build("S27"), Stories::build("S27", nullptr, {{"skill", "farm"}, {"rank", 5}}));
  // The six mentors speak lines of their own.
  std::set<std::string> first_lines;
  for (const char* skill : {"farm", "wood", "stone", "craft", "fish", "combat"})
    for (int rank : {5, 10})
      first_lines.insert(engine::get_text(
          Stories::build("S27", nullptr, {{"skill", skill}, {"rank", rank}})["lines"][0], "text"));
  // Six skills times two ranks give 12. The set would shrink if two mentors shared an opening
  // line, or if one mentor opened both ranks with the same words.
  EXPECT_EQ(first_lines.size(), 12u);
}

TEST(StoryVersionRules, TheBusinessOpeningOrTheWorkplaceVisit) {
  // Only "inn" and "restaurant" open a business; the freight kind, a kind without a row in
  // VERSIONS and a missing kind all end in the workplace visit with its tier and three actors.
  for (const Value& ctx : {Value{{"kind", "freight"}}, Value{{"kind", "hauling"}}, Value::object()}) {
    const Value r = Stories::build("S13", nullptr, ctx);
    EXPECT_EQ(r["tier"], "B") << ctx;
    EXPECT_EQ(r["actors"].size(), 3u) << ctx;
  }
  const Value inn = Stories::build("S13", nullptr, {{"kind", "inn"}});
  const Value restaurant = Stories::build("S13", nullptr, {{"kind", "restaurant"}});
  EXPECT_EQ(inn["actors"].size(), 2u);
  EXPECT_EQ(inn["tier"], "S");
  EXPECT_EQ(restaurant["tier"], "S");
  const std::vector<std::string> a = texts_of(inn), b = texts_of(restaurant);
  // Equal lengths come first, so that the comparison after the opening line is like for like.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a[0], b[0]);
  // Of the six lines only the first names the kind of business; the other five are shared word for
  // word, so an edit to one version's later lines must reach the other too.
  EXPECT_EQ(std::vector(a.begin() + 1, a.end()), std::vector(b.begin() + 1, b.end()));
}

TEST(StoryVersionRules, TwoWordingsOfAFirstLineAndTheMealsClosingSpeaker) {
  // Two contexts for one story whose records should differ in the first line alone.
  struct Pair {
    const char* id;
    Value one, other;
  };
  const Pair pairs[] = {
      {"S03", {{"met_before", true}}, {{"met_before", false}}},
      {"S07", {{"has_wool", true}}, {{"has_wool", false}}},
  };
  for (const Pair& p : pairs) {
    const std::vector<std::string> a = texts_of(Stories::build(p.id, nullptr, p.one));
    const std::vector<std::string> b = texts_of(Stories::build(p.id, nullptr, p.other));
    EXPECT_NE(a[0], b[0]) << p.id;
    // Compares from the second line on. A change to the shared lines in just one wording fails
    // here, while the speaker lists in VERSIONS would not notice it.
    EXPECT_EQ(std::vector(a.begin() + 1, a.end()), std::vector(b.begin() + 1, b.end())) << p.id;
  }
  const Value town = Stories::build("S11", nullptr, {{"in_town", true}});
  const Value village = Stories::build("S11", nullptr, {{"in_town", false}});
  // The guide is in the cast only outside the town, which is why the last line needs another
  // speaker there.
  EXPECT_EQ(town["actors"].size(), 2u);
  EXPECT_EQ(village["actors"].size(), 3u);
  ASSERT_EQ(town["lines"].size(), 5u);
  ASSERT_EQ(village["lines"].size(), 5u);
  // The sizes were asserted above, so indexes 0 to 3 exist in both, and the fifth line is the only
  // one that may differ.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(town["lines"][i], village["lines"][i]);
  EXPECT_EQ(town["lines"][4]["who"], "ren_guixia");
  EXPECT_EQ(village["lines"][4]["who"], "duvivo");
}

TEST(StoryVersionRules, TheResidentOfTheContextOnTheVillagerEntry) {
  // Returns a copy, so the entry outlives the temporary record passed in. Without a villager in
  // the cast the result is a null value.
  const auto villager = [](const Value& record) {
    for (const Value& a : record["actors"])
      if (a["id"] == "villager") return a;
    return Value();
  };
  // Empty contexts: the stories' own names, a man, no look of his own.
  const Value settler = villager(Stories::build("S05"));
  EXPECT_EQ(settler["name"], "新迁乡邻");
  EXPECT_EQ(settler["sex"], "M");
  // Accepts a missing look as well as an empty one. The raid story below is held to the stricter
  // rule that the key must be absent.
  EXPECT_TRUE(settler.value("appearance", Value::object()).empty());
  EXPECT_EQ(villager(Stories::build("S06"))["name"], "受雇乡邻");
  const Value militia = villager(Stories::build("S25"));
  EXPECT_EQ(militia["name"], "守城乡勇");
  EXPECT_EQ(militia["sex"], "M");
  EXPECT_FALSE(militia.contains("appearance"));
  EXPECT_EQ(militia["role"], "villager");

  // A named resident: the name and look come in, the id and the lines' speaker stay.
  const Value look{{"sex", "F"}, {"outfit", "Outfit_F01"}};
  // Carries no "won" key on purpose: the raid then takes its default, won version. The lost one
  // casts lu_huairen and gu and has no villager entry to check.
  const Value ctx{{"villager_name", "杏儿"}, {"villager_sex", "F"}, {"villager_appearance", look}};
  const Value record = Stories::build("S05", nullptr, ctx);
  const Value her = villager(record);
  EXPECT_EQ(her["id"], "villager");
  EXPECT_EQ(her["name"], "杏儿");
  EXPECT_EQ(her["sex"], "F");
  EXPECT_EQ(her["appearance"], look);
  // The resident brings no colour of their own; the ink stays that of the villager row in the cast
  // table.
  EXPECT_EQ(her["ink"], Stories::actor_spec("villager")["ink"]);
  // Lines refer to the speaker by id, so replacing the id along with the name would leave them
  // without a matching actor.
  EXPECT_EQ(record["lines"][0]["who"], "villager");
  // The texts stay fixed whoever speaks them, which also keeps them usable as translation keys.
  for (const Value& line : record["lines"])
    EXPECT_EQ(engine::get_text(line, "text").find("杏儿"), std::string::npos) << "nothing formatted";
  // The first raid takes the name and sex but never a look.
  const Value raid = villager(Stories::build("S25", nullptr, ctx));
  EXPECT_EQ(raid["name"], "杏儿");
  EXPECT_FALSE(raid.contains("appearance"));
}

// A context may arrive with loosely typed values, and build must still return a full record. Each
// case builds the story from both contexts and compares whole records, so it pins the visible
// outcome and not the conversion itself.
TEST(StoryVersionRules, ContextValuesOfTheWrongTypeAreConverted) {
  struct Case {
    const char* id;
    const char* wrong;
    const char* right;
  };
  // Numbers lose their fraction: season 3.7 acts as 3, and rank 9.99 as 9, which stays below the
  // threshold of 10. Numeric text counts as its number, and true as 1. Text such as "autumn" that
  // holds no number, a null flag or a look that is not a dictionary acts as if the key were
  // absent, while an array for the skill ends at farm.
  const Case cases[] = {
      {"S03", R"({"met_before":1})", R"({"met_before":true})"},
      {"S03", R"({"met_before":"true"})", R"({"met_before":true})"},
      {"S03", R"({"met_before":0})", R"({"met_before":false})"},
      {"S03", R"({"met_before":null})", R"({})"},
      {"S11", R"({"in_town":"yes"})", R"({"in_town":true})"},
      {"S11", R"({"in_town":"false"})", R"({"in_town":false})"},
      {"S25", R"({"won":0})", R"({"won":false})"},
      {"S16", R"({"season":"2"})", R"({"season":2})"},
      {"S16", R"({"season":3.7})", R"({"season":3})"},
      {"S16", R"({"season":"autumn"})", R"({})"},
      {"S16", R"({"season":true})", R"({"season":1})"},
      {"S14", R"({"season_hint":"2"})", R"({"season_hint":2})"},
      {"S27", R"({"skill":"wood","rank":"10"})", R"({"skill":"wood","rank":10})"},
      {"S27", R"({"skill":"wood","rank":9.99})", R"({"skill":"wood","rank":9})"},
      {"S27", R"({"skill":["wood"]})", R"({"skill":"farm"})"},
      {"S05", R"({"villager_name":42})", R"({"villager_name":"42"})"},
      {"S05", R"({"villager_appearance":"Outfit_F01"})", R"({})"},
      {"S08", R"({"stage":["smelt"]})", R"({"stage":"kiln"})"},
  };
  // The contexts are parsed from JSON, so the types are those a parsed request would have.
  for (const Case& c : cases)
    EXPECT_EQ(Stories::build(c.id, nullptr, Value::parse(c.wrong)),
              Stories::build(c.id, nullptr, Value::parse(c.right)))
        << c.id << " " << c.wrong;
}

// Compares a build with a village and a full context against a bare one; a difference would mean a
// fixed story had begun to read either of them.
TEST(StoryVersionRules, TheFixedStoriesIgnoreWhatTheRequestCarries) {
  testing::VillageScope config;
  Village village;
  // Day 80 gives 79 / 28 = 2, the third season, while a build without a village counts as day 1. A
  // story that read the day would therefore have a chance to differ.
  village.day = 80;
  // These keys do steer other stories: season the fair, won the raid, kind the business opening
  // and villager_name the settler's entry.
  const Value noise{{"season", 2}, {"won", false}, {"kind", "inn"}, {"villager_name", "某人"}};
  for (const char* id : {"turnback_town", "turnback_coast", "board_intro", "S01", "S28"})
    EXPECT_EQ(Stories::build(id, &village, noise), Stories::build(id)) << id;
}

}  // namespace
}  // namespace vellmar
