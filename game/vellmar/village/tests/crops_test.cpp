// Crop rules: daily growth, seasons and seeds, field status lines and saved-field validation.
#include "game/vellmar/village/crops.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Extra crop rows with spans whose repeated sums of 1/span fall short of 1, and one crop of
// every season.
void add_crops(std::string_view base, nlohmann::json& rows) {
  // The tables other than the crop table keep their rows as they are.
  if (base != "vl_tbcrop") return;
  // A copy of an existing row brings every column the table needs, so only the values that matter
  // to a test are overwritten below.
  nlohmann::json row = rows[0];
  // Ten additions of 0.1 in double arithmetic give 0.9999999999999999, which is the shortfall
  // these spans provoke.
  for (int days : {10, 13}) {
    row["id"] = "test_" + std::to_string(days);
    row["days"] = days;
    row["water_bonus_days"] = 0;
    row["regrow_days"] = 0;
    rows.push_back(row);
  }
  // The row still carries the values of the last pass, so this crop also takes 13 days. Its
  // seasons are out of calendar order on purpose of the text test, which expects one phrase for
  // all four.
  row["id"] = "test_evergreen";
  row["seasons"] = {2, 0, 3, 1};
  rows.push_back(row);
}

class CropsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
  void SetUp() override {
    engine::set_locale("zh_CN");
    Crops::init();
  }
  // Runs after the locals of the test body are destroyed, a ConfigScope among them, so the tables
  // are filled again without that scope and the next test starts from the same locale.
  void TearDown() override {
    engine::set_locale("zh_CN");
    Crops::init();
  }

  // Builds a complete farm record, so a test can spoil or add a single key. An empty crop name
  // stands for an unsown field.
  static Value field(std::string crop, double growth = 0.0, double moisture = 0.0) {
    return {{"kind", "farm"},
            {"active", true},
            {"crop", crop},
            {"growth", growth},
            {"moisture", moisture}};
  }
  // Ends `n` days, watering each one first.
  static void watered_days(Value& f, int n, bool by_water = false) {
    for (int i = 0; i < n; ++i) {
      // Has to be set again on each pass, because finish_day leaves the moisture at 0.
      f["moisture"] = Crops::WATERED;
      Crops::finish_day(f, by_water);
    }
  }
};

TEST_F(CropsTest, ADryDayIsLostNotUndone) {
  Value f = field("spinach");  // four days
  const bool watered[] = {true, true, false, true, true};
  // Spinach gains 1/4 per watered day. The dry third day holds growth at 0.5 instead of lowering
  // it, so the crop is ripe on the fifth day rather than the fourth.
  const double expected[] = {0.25, 0.5, 0.5, 0.75, 1.0};
  for (int day = 0; day < 5; ++day) {
    if (watered[day]) f["moisture"] = Crops::WATERED;
    Crops::finish_day(f);
    EXPECT_DOUBLE_EQ(f["growth"].get<double>(), expected[day]) << "day " << day + 1;
    EXPECT_EQ(f["moisture"].get<double>(), 0.0);
  }
  EXPECT_TRUE(Crops::ripe(f));
  f["moisture"] = Crops::WATERED;
  Crops::finish_day(f);  // a ripe field keeps nothing of its water
  EXPECT_EQ(f["growth"].get<double>(), 1.0);
  EXPECT_EQ(f["moisture"].get<double>(), 0.0);
  EXPECT_TRUE(Crops::ripe(f));
}

TEST_F(CropsTest, EverySpanRipensAfterExactlyThatManyWateredDays) {
  testing::ConfigScope config(add_crops);
  // The tables must be filled again once the scope is in place, or the test_ crops would be
  // unknown to Crops.
  Crops::init();
  for (const char* crop : {"cucumber", "broad_bean", "wheat", "rice", "test_10", "test_13"}) {
    Value f = field(crop);
    const int span = Crops::days(crop);
    // One day short of the span the field must still be below 1: for test_10 that is nine days,
    // about 0.9.
    watered_days(f, span - 1);
    EXPECT_LT(f["growth"].get<double>(), 1.0) << crop;
    EXPECT_FALSE(Crops::ripe(f)) << crop;
    watered_days(f, 1);
    // Compared exactly, not with a tolerance: a plain sum of tenths would stop just under 1.0 and
    // fail here, so the last day has to land on 1.0 itself.
    EXPECT_EQ(f["growth"].get<double>(), 1.0) << crop;
    EXPECT_TRUE(Crops::ripe(f)) << crop;
  }
}

TEST_F(CropsTest, SpanDependsOnWaterRegrowthAndTheTutorial) {
  // The dry days run first and the watered ones after them, both with the same by_water answer.
  struct Case {
    const char* what;
    Value field;
    bool by_water;
    int dry_days;      // days that pass without watering
    int watered_days;  // then days watered
    bool ripe;
  };
  // Three watered days are enough only if the regrowth span is used; at the full span of 5 the
  // field would stand at 0.6.
  Value regrowing = field("cucumber");  // 5 days, 3 to regrow
  regrowing["regrowing"] = true;
  Value tutorial = field("wheat");  // 7 days, the guided wheat takes the configured 2
  tutorial["tutorial_wheat"] = true;
  Value inactive = field("spinach");
  inactive["active"] = false;
  // The rice rows come in pairs on either side of the limit: 6 and 5 unwatered days beside water,
  // 8 and 7 watered days away from it. The inactive and empty rows get 8 days, more than spinach
  // needs, and must still not ripen.
  const Case cases[] = {
      {"riverside rice needs no water", field("rice"), true, 6, 0, true},  // 8 days, 6 by water
      {"riverside rice, one day short", field("rice"), true, 5, 0, false},
      {"rice away from water is watered", field("rice"), false, 0, 7, false},
      {"rice away from water, full span", field("rice"), false, 0, 8, true},
      {"regrowing", regrowing, false, 0, 3, true},
      {"tutorial wheat", tutorial, false, 0, 2, true},
      {"inactive", inactive, false, 0, 8, false},
      {"empty", field(""), false, 0, 8, false},
  };
  for (const Case& c : cases) {
    // The cases are const and finish_day writes into the record, so each run works on a copy.
    Value f = c.field;
    for (int i = 0; i < c.dry_days; ++i) Crops::finish_day(f, c.by_water);
    watered_days(f, c.watered_days, c.by_water);
    EXPECT_EQ(Crops::ripe(f), c.ripe) << c.what;
    EXPECT_EQ(f["moisture"].get<double>(), 0.0) << c.what;
  }
  // Not being ripe is not enough for an unsown field: its growth must stay at 0, since a saved
  // empty field with growth is refused as invalid.
  Value empty = field("");
  watered_days(empty, 3);
  EXPECT_EQ(empty["growth"].get<double>(), 0.0);
}

TEST_F(CropsTest, SavedFieldsAreValidated) {
  // Both helpers take the field by value and hand back the changed copy, so a row differs from a
  // good record in just the key it names.
  auto with = [](Value f, const char* key, Value v) {
    f[key] = std::move(v);
    return f;
  };
  auto without = [](Value f, const char* key) {
    f.erase(key);
    return f;
  };
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    Value field;
    bool valid;
  };
  // The limits show in neighbouring rows: moisture 18 passes while 19 and -1 fail, and growth must
  // lie within 0 and 1. A flag has to be a real bool; regrowing may be true for cucumber but not
  // for rice, where false is still accepted, and the tutorial flag is refused on rice.
  const Case cases[] = {
      {"empty field", field(""), true},
      {"growing", field("rice", 0.5, 18), true},
      {"whole numbers", with(field("rice"), "growth", 1), true},
      {"empty with growth", field("", 0.3), false},
      {"unknown crop", field("tulip"), false},
      {"crop not a text", with(field(""), "crop", 3), false},
      {"no growth", without(field("rice"), "growth"), false},
      {"no moisture", without(field("rice"), "moisture"), false},
      {"no crop", without(field("rice"), "crop"), false},
      {"moisture 19", field("rice", 0.2, 19), false},
      {"negative moisture", field("rice", 0.2, -1), false},
      {"negative growth", field("rice", -0.1), false},
      {"growth above 1", field("rice", 1.1), false},
      {"infinite growth", field("rice", inf), false},
      {"growth as text", with(field("rice"), "growth", "0.5"), false},
      {"regrowing cucumber", with(field("cucumber"), "regrowing", true), true},
      {"regrowing rice", with(field("rice"), "regrowing", true), false},
      {"not regrowing rice", with(field("rice"), "regrowing", false), true},
      {"regrowing as a number", with(field("cucumber"), "regrowing", 1), false},
      {"tutorial wheat", with(field("wheat"), "tutorial_wheat", true), true},
      {"tutorial rice", with(field("rice"), "tutorial_wheat", true), false},
      {"tutorial flag not a bool", with(field("wheat"), "tutorial_wheat", "yes"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Crops::valid(c.field), c.valid) << c.what;
}

TEST_F(CropsTest, ClearingAField) {
  Value f = field("cucumber", 0.6, 9);
  f["regrowing"] = true;
  f["wild_seed"] = true;
  // With true the soil keeps its moisture of 9; the call without it further down dries the field
  // as well.
  Crops::clear(f, true);
  // Comparing the whole record also proves that regrowing and wild_seed are erased, not merely set
  // to false.
  EXPECT_EQ(
      f,
      (Value{{"kind", "farm"}, {"active", true}, {"crop", ""}, {"growth", 0.0}, {"moisture", 9}}));
  Crops::clear(f);
  EXPECT_EQ(f["moisture"].get<double>(), 0.0);
  EXPECT_TRUE(Crops::valid(f));
}

TEST_F(CropsTest, SeasonsAndSeeds) {
  // Day 1 is spring; each season lasts 28 days.
  EXPECT_EQ(Crops::available(1),
            (std::vector<std::string>{"rice", "wheat", "broad_bean", "spinach"}));
  // Day 29 is the first day of the second season, as 28 days make up the first; 57 and 85 open the
  // third and fourth in the same way.
  EXPECT_EQ(Crops::available(29),
            (std::vector<std::string>{"rice", "cucumber", "eggplant", "millet", "soybean"}));
  EXPECT_TRUE(Crops::in_season("radish", 57));
  EXPECT_FALSE(Crops::in_season("radish", 1));
  EXPECT_FALSE(Crops::in_season("tulip", 1));
  struct Case {
    const char* seed;
    std::int64_t day, roll;
    const char* crop;
  };
  // A seed name needs both the prefix and a known crop, otherwise the answer is empty. Wild seed
  // takes its crop by the roll, which may be negative or past the end. It does not index
  // available(1): roll 4 would wrap to rice there, but wheat is expected.
  const Case cases[] = {
      {"seed_wheat", 90, 0, "wheat"},  // an ordinary seed ignores the season
      {"seed_tulip", 1, 0, ""},
      {"wheat", 1, 0, ""},
      {"seed_", 1, 0, ""},
      {"seed_wild", 1, 0, "rice"},
      {"seed_wild", 1, 4, "wheat"},
      {"seed_wild", 1, -1, "broad_bean"},
      {"seed_wild", 29, 1, "eggplant"},
      {"seed_wild", 57, 2, "radish"},
      {"seed_wild", 85, 3, "spinach"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Crops::next_from_seed(c.seed, c.day, c.roll), c.crop) << c.seed << " " << c.roll;
  EXPECT_TRUE(Crops::sweep_crop("millet", 1));
  EXPECT_TRUE(Crops::sweep_crop("radish", 3));
  EXPECT_FALSE(Crops::sweep_crop("radish", 2));
  // Skill 3 counts as 4 with the farming trait, and a record with neither key still counts as 1.
  EXPECT_EQ(Crops::farmer_level(Value{{"skill", 3}, {"trait", "farming"}}), 4);
  EXPECT_EQ(Crops::farmer_level(Value::object()), 1);
}

TEST_F(CropsTest, TextsInBothLanguages) {
  testing::ConfigScope config(add_crops);
  Crops::init();
  // 57.49 percent has to read 57%, so the text must not round up.
  Value growing = field("wheat", 0.5749, 18);
  struct Case {
    const char* locale;
    std::string spinach_seasons, evergreen, plain, growing, dry, ripe, empty, wet;
  };
  const Case cases[] = {
      {"zh_CN", "冬、春", "四季皆宜", "寻常", "小麦 长势 57%，已浇水", "小麦 长势 57%，缺水",
       "小麦 已成熟，可以收割", "空田，待播种", "空田，土已润湿"},
      {"en", "Winter, Spring", "All seasons", "Plain", "Wheat 57% grown, watered",
       "Wheat 57% grown, dry", "Wheat is ripe for harvest", "Empty field, ready to sow",
       "Empty field, soil moist"},
  };
  for (const Case& c : cases) {
    // Crops::init is not called again after the switch, so the texts, and even the name held in
    // the variety, must follow the locale by themselves.
    engine::set_locale(c.locale);
    EXPECT_EQ(Crops::season_text("spinach"), c.spinach_seasons);
    EXPECT_EQ(Crops::season_text("test_evergreen"), c.evergreen);
    EXPECT_EQ(Crops::quality_name(0), c.plain);
    EXPECT_EQ(Crops::status(growing), c.growing);
    EXPECT_EQ(Crops::status(field("wheat", 0.5749, 0)), c.dry);
    EXPECT_EQ(Crops::status(field("wheat", 1.0)), c.ripe);
    EXPECT_EQ(Crops::status(field("")), c.empty);
    EXPECT_EQ(Crops::status(field("", 0.0, 3)), c.wet);
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(Crops::variety("wheat")->name, c.locale == std::string("en") ? "Wheat" : "小麦");
  }
  EXPECT_EQ(Crops::quality_name(3), "★★★");
}

TEST_F(CropsTest, TablesFollowTheConfiguration) {
  const Crops::Variety* rice = Crops::variety("rice");
  // An assertion that ends the test, because the lines below dereference the pointer.
  ASSERT_NE(rice, nullptr);
  EXPECT_EQ(rice->product, "paddy");
  EXPECT_EQ(rice->days, 8);
  EXPECT_EQ(rice->water_days, 6);
  EXPECT_EQ(rice->regrow, 0);
  EXPECT_EQ(rice->season, (std::vector<int>{0, 1}));
  // Beside water rice takes its shorter span of 6, while wheat keeps its ordinary 7.
  EXPECT_EQ(Crops::days("rice", true), 6);
  EXPECT_EQ(Crops::days("wheat", true), 7);
  EXPECT_EQ(Crops::PRODUCTS().size(), Crops::VARIETIES().size());
  EXPECT_EQ(Crops::PRODUCTS().front(), "paddy");
  EXPECT_EQ(Crops::QUALITY_MULTIPLIERS(), ConfigDB::cfg().quality_multipliers);
  for (const std::string& item : Crops::FOODS())
    EXPECT_TRUE(ConfigDB::tables().tbItem.get_item(item)->is_village_food) << item;
  for (const std::string& item : Crops::QUALITY_ITEMS())
    EXPECT_TRUE(ConfigDB::tables().tbItem.get_item(item)->has_quality) << item;
  // An empty list would pass the loop above without a single check.
  EXPECT_FALSE(Crops::QUALITY_ITEMS().empty());
}

}  // namespace
}  // namespace vellmar
