// The catalogue's frame: the cast table, the ids that build knows, cast entries with overrides,
// and the packer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/vellmar/story/system_stories.hpp"

namespace vellmar {
namespace {

using engine::Value;
namespace Stories = SystemStories;

// The expected rows are written out by hand and matched by position, so moving, adding or removing
// a cast row in the catalogue means making the same change here. Each row is checked twice: field
// by field on the raw table, then as the whole entry that actor_spec builds from it.
TEST(StoryCast, TheTableRowByRow) {
  // Holds only three colour parts, because the fourth part of ink is 1.0 in each entry and is
  // written into the expected value below.
  struct Row {
    const char *id, *name, *sex, *bond, *role;
    double r, g, b;
  };
  const Row rows[] = {
      {"player", "阿禾", "M", "", "player", 0.95, 0.93, 0.88},
      {"duvivo", "vuv", "F", "", "duvivo", 0.79, 0.91, 0.72},
      {"liu", "柳掌柜", "F", "", "visitor", 1.0, 0.82, 0.59},
      {"lin", "林茂", "M", "", "visitor", 0.84, 0.79, 0.67},
      {"villager", "汀湾乡邻", "M", "", "villager", 0.88, 0.86, 0.74},
      {"gu", "顾榫", "M", "home01_0", "visitor", 0.94, 0.8, 0.63},
      {"xu_wanqing", "徐晚晴", "F", "home01_1", "visitor", 0.86, 0.88, 0.76},
      {"gu_tong", "顾桐", "F", "home01_2", "visitor", 0.96, 0.86, 0.72},
      {"shen_aqin", "沈阿芹", "F", "home02_0", "visitor", 0.73, 0.89, 0.92},
      {"shen_chao", "沈潮", "M", "home02_1", "visitor", 0.69, 0.84, 0.95},
      {"shao_tiesheng", "邵铁生", "M", "home03_0", "visitor", 0.93, 0.75, 0.64},
      {"shao_you", "邵祐", "M", "home03_1", "visitor", 0.96, 0.82, 0.69},
      {"lu_huairen", "卢怀仁", "M", "home04_0", "visitor", 0.76, 0.9, 0.84},
      {"zhou_jing", "周静", "F", "home04_1", "visitor", 0.8, 0.92, 0.81},
      {"xu_suyun", "许素云", "F", "home05_0", "visitor", 0.87, 0.81, 0.94},
      {"tian_ning", "田宁", "M", "home05_1", "visitor", 0.79, 0.82, 0.93},
      {"xu_shu", "许纾", "F", "home05_2", "visitor", 0.95, 0.82, 0.89},
      {"jin_du", "金渡", "M", "home06_0", "visitor", 0.78, 0.86, 0.91},
      {"wu_jin", "吴槿", "F", "home06_1", "visitor", 0.82, 0.89, 0.92},
      {"jin_zhi", "金稚", "M", "home06_2", "visitor", 0.84, 0.91, 0.96},
      {"yuan_shuping", "袁书平", "M", "home07_0", "visitor", 0.92, 0.89, 0.76},
      {"yuan_laosong", "袁老松", "M", "home07_1", "visitor", 0.88, 0.84, 0.73},
      {"lu_zhou", "陆舟", "M", "home08_0", "visitor", 0.93, 0.85, 0.67},
      {"pei_mingxiu", "裴明绣", "F", "home08_1", "visitor", 0.95, 0.84, 0.78},
      {"lu_xiaoman", "陆小满", "F", "home08_2", "visitor", 0.97, 0.89, 0.75},
      {"tao_zian", "陶子安", "M", "home09_0", "visitor", 0.77, 0.88, 0.86},
      {"tao_xing", "陶杏", "F", "home09_1", "visitor", 0.96, 0.79, 0.67},
      {"ren_axiang", "任阿香", "F", "home10_0", "visitor", 0.98, 0.81, 0.64},
      {"ren_guixia", "任桂霞", "F", "home10_1", "visitor", 0.92, 0.78, 0.68},
      {"ren_lu", "任芦", "M", "home10_2", "visitor", 0.98, 0.87, 0.69},
      {"su_ping", "苏平", "M", "home11_0", "visitor", 0.9, 0.84, 0.7},
      {"yuan_liu", "袁柳", "F", "home11_1", "visitor", 0.86, 0.91, 0.74},
      {"chen_heniang", "陈禾娘", "F", "home12_0", "visitor", 0.84, 0.92, 0.69},
      {"chen_musheng", "陈木生", "M", "home12_1", "visitor", 0.82, 0.87, 0.68},
      {"chen_xiulan", "陈秀兰", "F", "home12_2", "visitor", 0.91, 0.88, 0.73},
  };
  const auto& table = Stories::CAST_META();
  // Fatal on purpose: the loop runs to the table's size and indexes rows with it, so a longer
  // table would read past the end of the array.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Row& want = rows[i];
    // Failures inside the loop don't name the row by themselves; the trace adds the id to each
    // message.
    SCOPED_TRACE(want.id);
    EXPECT_EQ(table[i].id, want.id);
    EXPECT_EQ(table[i].name, want.name);
    EXPECT_EQ(table[i].sex, want.sex);
    EXPECT_EQ(table[i].bond_id, want.bond);
    EXPECT_EQ(table[i].role, want.role);
    const Value spec = Stories::actor_spec(want.id);
    // Whole values are compared, so an entry with an additional key fails as well as one with a
    // wrong field. That keeps a look out of the plain entries.
    EXPECT_EQ(spec, (Value{{"id", want.id},
                           {"name", want.name},
                           {"sex", want.sex},
                           {"bond_id", want.bond},
                           {"role", want.role},
                           {"ink", {want.r, want.g, want.b, 1.0}}}));
  }
  // The generic villager's name has the village's name built in, as 汀湾 plus 乡邻 in the villager row
  // above. Renaming the village therefore means changing both constants.
  EXPECT_EQ(std::string(Stories::VILLAGER_NAME), std::string(Stories::VILLAGE_NAME) + "乡邻");
}

// Walks the table once and rebuilds each expected bond id from two running counters, so the order
// of the rows is part of what is tested. A member moved behind another household would be expected
// as index 0 again and fail.
TEST(StoryCast, HouseholdMembersCarryTheirHouseholdAndIndex) {
  // The thirty townspeople come in twelve households, members in order; the five others have
  // no bond.
  int household = 0, member = 0, townspeople = 0;
  // A set, so the unbonded rows may stand anywhere in the table; only which ids they are matters.
  std::set<std::string> outside;
  for (const Stories::CastRow& row : Stories::CAST_META()) {
    if (row.bond_id.empty()) {
      outside.emplace(row.id);
      continue;
    }
    // Skips the four letters of "home" and reads the two digits after them: "home12_1" gives "12",
    // then 12. A bond id without digits there makes std::stoi throw, which fails the test.
    const int n = std::stoi(std::string(row.bond_id.substr(4, 2)));
    // A new household number restarts the member index. After home01_2 comes home02_0: n is 2
    // while household is 1, so household becomes 2, member becomes 0 and the expected text is
    // "home02_0".
    if (n != household) household = n, member = 0;
    char want[32];
    // The index is used first and advanced afterwards, so the first member of a household is
    // number 0.
    std::snprintf(want, sizeof want, "home%02d_%d", household, member++);
    EXPECT_EQ(row.bond_id, want) << row.id;
    ++townspeople;
  }
  EXPECT_EQ(townspeople, 30);
  // By now household holds the number read from the last bonded row.
  EXPECT_EQ(household, 12);
  EXPECT_EQ(outside, (std::set<std::string>{"player", "duvivo", "liu", "lin", "villager"}));
}

TEST(StoryCast, EntriesAreCopiesWithOverrides) {
  // An override replaces just the key it names; the bond id checked below still comes from the
  // table.
  Value renamed = Stories::actor_spec("gu", {{"name", "老顾"}});
  EXPECT_EQ(renamed["name"], "老顾");
  EXPECT_EQ(renamed["bond_id"], "home01_0");
  renamed["sex"] = "F";  // the caller's copy
  // Looked up afresh after both the override and the write to the returned value. If actor_spec
  // handed out shared data, "老顾" or "F" would show up here.
  EXPECT_EQ(Stories::actor_spec("gu")["name"], "顾榫");
  EXPECT_EQ(Stories::actor_spec("gu")["sex"], "M");

  // An id outside the table: the default visitor under its own id.
  EXPECT_EQ(Stories::actor_spec("npc"), (Value{{"id", "npc"},
                                               {"name", "npc"},
                                               {"sex", "M"},
                                               {"bond_id", ""},
                                               {"role", "visitor"},
                                               {"ink", {0.92, 0.9, 0.84, 1.0}}}));

  // A look only by override; an override may add any key.
  EXPECT_FALSE(Stories::actor_spec("xu_shu").contains("appearance"));
  const Value look{{"sex", "F"}, {"hair", "Hair_F02"}};
  // The look is passed through unchanged, nested keys included.
  EXPECT_EQ(Stories::actor_spec("xu_shu", {{"appearance", look}})["appearance"], look);
  // Overrides that are not a dictionary are ignored, so an array gives the plain entry.
  EXPECT_EQ(Stories::actor_spec("xu_shu", Value::array({1, 2})), Stories::actor_spec("xu_shu"));
}

// Checks both directions: each listed id builds a record with its own id and at least one line,
// and ids outside the list build nothing.
TEST(StoryBuild, KnowsItsThirtyFiveIdsExactly) {
  std::set<std::string> ids;
  for (std::string_view id : Stories::STORY_IDS()) {
    ids.emplace(id);
    const Value record = Stories::build(id);
    EXPECT_EQ(record["id"], id);
    EXPECT_FALSE(record["lines"].empty()) << id;
  }
  // Counts distinct ids, since the set folds duplicates. With 32 numbered ids and 3 named ones
  // required below, 32 + 3 = 35 leaves no room for an unexpected one.
  EXPECT_EQ(ids.size(), 35u);
  for (int n = 1; n <= 32; ++n) {
    char id[16];
    // Ids are padded to two digits, so 4 is looked up as "S04".
    std::snprintf(id, sizeof id, "S%02d", n);
    EXPECT_TRUE(ids.count(id)) << id;
  }
  for (const char* id : {"turnback_town", "turnback_coast", "board_intro"})
    EXPECT_TRUE(ids.count(id)) << id;
  // The lookup is exact: case, padding and the full name all count, and S00 and S33 lie just
  // outside the numbered range. An unknown id yields an empty dictionary, not an error.
  for (const char* unknown : {"S33", "s01", "", "S1", "S00", "turnback_", "Board_intro"})
    EXPECT_EQ(Stories::build(unknown), Value::object()) << unknown;
}

TEST(StoryBuild, TheFirstRecipeNeedsNothing) {
  const Value record = Stories::build("S04");
  EXPECT_EQ(record["tier"], "B");
  // Stops the test here if the cast has another size, because the next lines index into it.
  ASSERT_EQ(record["actors"].size(), 2u);
  EXPECT_EQ(record["actors"][0], Stories::actor_spec("duvivo"));
  EXPECT_EQ(record["actors"][1], Stories::actor_spec("player"));
  ASSERT_EQ(record["lines"].size(), 4u);
  EXPECT_EQ(record["lines"][1]["who"], "player");
  // A context that is not a dictionary reads as an empty one.
  EXPECT_EQ(Stories::build("S03", nullptr, Value::array({1})), Stories::build("S03"));
  EXPECT_EQ(Stories::build("S04", nullptr, Value("x")), record);
}

// Feeds the packer lists that mix usable and unusable items, to pin down which survive and in what
// order.
TEST(StoryPack, KeepsIdsAndEntriesInOrderAndDropsTheRest) {
  const Value own{{"id", "stranger"}, {"name", "过客"}};
  // Of the six actor items three survive: "lin" and "npc" are looked up as ids, and the dictionary
  // is kept as it stands. The number, the null and the nested array are dropped, even though that
  // array holds a valid id.
  const Value record = Stories::_pack(
      "S99", "B", Value::array({"lin", own, 7, nullptr, "npc", Value::array({"gu"})}),
      Value::array({Stories::_line("lin", "走。"), "不是一行", 3, Stories::_line("npc", "好。")}));
  EXPECT_EQ(record["id"], "S99");
  EXPECT_EQ(record["tier"], "B");
  EXPECT_EQ(record["actors"],
            Value::array({Stories::actor_spec("lin"), own, Stories::actor_spec("npc")}));
  EXPECT_EQ(record["lines"], Value::array({Value{{"who", "lin"}, {"text", "走。"}},
                                           Value{{"who", "npc"}, {"text", "好。"}}}));
  // A bare id is not read as a list of one: arguments that are not arrays give empty lists, and
  // the record still has all four keys.
  EXPECT_EQ(Stories::_pack("S98", "A", "lin", 5),
            (Value{{"id", "S98"}, {"tier", "A"}, {"actors", Value::array()},
                   {"lines", Value::array()}}));
}

TEST(StoryCatalogue, LoadsFromItsPathOnly) {
  EXPECT_TRUE(Stories::load(Stories::PATH));
  EXPECT_FALSE(Stories::load("game/vellmar/story/missing"));
  EXPECT_FALSE(Stories::load(""));
}

}  // namespace
}  // namespace vellmar
