// News entries: which stored entries are valid, achievements, rendering and the village's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/testing/news_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

using engine::Value;

using testing::battle_entry;
using NewsTest = testing::NewsTexts;

// A plain string passes whatever it says. A record needs a whole day of at least 1, a known key
// and arguments that suit the key in number, type and range.
TEST_F(NewsTest, ValidEntries) {
  // The entry is JSON text, so a plain line carries inner quotes of its own, and a failure prints
  // the text as written here.
  struct Case {
    const char* entry;
    bool valid;
  };
  // Whole numbers may be stored as 3.0, but 1.5 and 40.5 are refused. Season 3 passes while -1 and
  // 4 fail, and an id must name something that exists: warehouse passes, castle does not.
  const std::vector<Case> cases = {
      {R"("第3日　一行旧消息")", true},
      {R"("any text line")", true},
      {R"(7)", false},
      {R"([])", false},
      {R"({"day":3,"key":"NEWS_SEASON","args":[4]})", false},
      {R"({"day":3,"key":"NEWS_SEASON","args":[3]})", true},
      {R"({"day":3,"key":"NEWS_SEASON","args":[3.0]})", true},
      {R"({"day":3,"key":"NEWS_SEASON","args":[-1]})", false},
      {R"({"day":0,"key":"NEWS_ARRIVAL","args":[]})", false},
      {R"({"day":1,"key":"NEWS_ARRIVAL","args":[]})", true},
      {R"({"day":1.0,"key":"NEWS_ARRIVAL","args":[]})", true},
      {R"({"day":1.5,"key":"NEWS_ARRIVAL","args":[]})", false},
      {R"({"key":"NEWS_ARRIVAL","args":[]})", false},
      {R"({"day":1,"key":"NEWS_ARRIVAL","args":[1]})", false},
      {R"({"day":1,"key":"NEWS_ARRIVAL"})", false},
      {R"({"day":2,"key":"NEWS_NO_SUCH_KEY","args":[]})", false},
      {R"({"day":2,"key":5,"args":[]})", false},
      {R"({"day":2,"key":"NEWS_TRAIL_COINS","args":[3]})", false},
      {R"({"day":2,"key":"NEWS_TRAIL_COINS","args":[3,40,5]})", false},
      {R"({"day":2,"key":"NEWS_TRAIL_COINS","args":[3,40]})", true},
      {R"({"day":2,"key":"NEWS_TRAIL_COINS","args":[3,40.5]})", false},
      {R"({"day":2,"key":"NEWS_LEFT","args":["阿福"]})", true},
      {R"({"day":2,"key":"NEWS_LEFT","args":[11]})", false},
      {R"({"day":2,"key":"NEWS_COMPLETED","args":["warehouse"]})", true},
      {R"({"day":2,"key":"NEWS_COMPLETED","args":["castle"]})", false},
      {R"({"day":2,"key":"NEWS_INN_SALE","args":["wood",12]})", true},
      {R"({"day":2,"key":"NEWS_INN_SALE","args":["moonstone",12]})", false},
      {R"({"day":2,"key":"NEWS_INDUSTRY_GUIDE","args":["canteen"]})", true},
      {R"({"day":2,"key":"NEWS_INDUSTRY_GUIDE","args":["manor"]})", false},
      {R"({"day":2,"key":"NEWS_FAIR_NOTICE","args":[0,"wood"]})", true},
      {R"({"day":2,"key":"NEWS_FAIR_NOTICE","args":[4,"wood"]})", false},
      {R"({"day":2,"key":"NEWS_RANK","args":["no_skill",2]})", false},
      {R"({"day":2,"key":"NEWS_ORDER_EXPIRED","args":["no_commission"]})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(News::valid(Value::parse(c.entry)), c.valid) << c.entry;
  }
}

TEST_F(NewsTest, KeyTableNamesConfigRowsThatExist) {
  // The count is pinned, so adding or removing a key fails here until the number is changed with
  // it.
  EXPECT_EQ(News::ARGUMENTS.size(), 49u);
  const auto& t = ConfigDB::tables();
  // The ids come from the first row of each table, so the accepted cases do not depend on
  // particular names. Calling front() needs at least one row in both tables.
  const std::string rank_skill = t.tbProficiency.get_data_list().front().id;
  const std::string commission = t.tbCommission.get_data_list().front().id;
  EXPECT_TRUE(News::valid({{"day", 1}, {"key", "NEWS_RANK"}, {"args", {rank_skill, 2}}}));
  EXPECT_TRUE(News::valid({{"day", 1}, {"key", "NEWS_ORDER_EXPIRED"}, {"args", {commission}}}));
  // A season is a bare number with no config row behind it. Industry ids are narrower than
  // building kinds: manor is a kind of building, yet it has no row here.
  EXPECT_FALSE(has_row(News::config_row("season", "0")));
  EXPECT_TRUE(has_row(News::config_row("industry", "canteen")));
  EXPECT_FALSE(has_row(News::config_row("industry", "manor")));
}

TEST_F(NewsTest, Achievements) {
  struct Case {
    Value entry;
    bool achievement;
  };
  // A record is judged by its key. A text line counts when the achievement mark opens it or
  // directly follows the day stamp; the mark after other words, or without the space before its
  // dot, does not count.
  const std::vector<Case> cases = {
      {{{"day", 2}, {"key", "NEWS_ACH_GATHER"}, {"args", Value::array()}}, true},
      {{{"day", 2}, {"key", "NEWS_ARRIVAL"}, {"args", Value::array()}}, false},
      {{{"day", 2}}, false},
      {"第5日　成就 · 初次采集", true},
      {"成就 · 初次采集", true},
      {"第5日　新居落成，成就 · 初次采集", false},
      {"第5日　消息　成就 · 初次采集", false},
      {"成就· 初次采集", false},
      {Value(3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(News::is_achievement(c.entry), c.achievement) << c.entry;
}

// The body leaves out a record's day, turns ids into titles and prints 3.0 as 3. The same records
// are rendered again after the switch to English, which works because they hold a key and
// arguments instead of finished text.
TEST_F(NewsTest, BodiesInBothLanguages) {
  const Value winter = Value::parse(R"({"day":3,"key":"NEWS_SEASON","args":[3]})");
  const Value arrival = Value::parse(R"({"day":1,"key":"NEWS_ARRIVAL","args":[]})");
  const Value done = Value::parse(R"({"day":2,"key":"NEWS_COMPLETED","args":["warehouse"]})");
  const Value ore = Value::parse(R"({"day":2,"key":"NEWS_ORE","args":[3.0]})");
  const Value guide = Value::parse(R"({"day":2,"key":"NEWS_INDUSTRY_GUIDE","args":["canteen"]})");
  const Value sale = Value::parse(R"({"day":2,"key":"NEWS_INN_SALE","args":["wood",12]})");

  EXPECT_EQ(News::body(winter), "冬季到了。");
  EXPECT_EQ(News::body(arrival), engine::tr("NEWS_ARRIVAL"));
  EXPECT_EQ(News::body(done), "仓房落成了。");
  EXPECT_EQ(News::body(ore), "矿井挖出矿石3块。");
  EXPECT_EQ(News::body(guide), "食堂：" + engine::tr("data.building.canteen.industry_guide"));
  EXPECT_EQ(News::body(sale), "客栈卖出" + engine::tr("data.item.wood.title") + "，得12文。");
  // A stored string has no separate day field, so its body is the whole line with the date still
  // in it.
  EXPECT_EQ(News::body(Value("第2日　旧的一行")), "第2日　旧的一行");

  engine::set_locale("en");
  EXPECT_EQ(News::body(winter), "Winter has begun.");
  EXPECT_EQ(News::body(done), "The Storehouse is finished.");
  EXPECT_EQ(News::body(ore), "The mine produced 3 ore.");
  EXPECT_EQ(News::body(guide), "Canteen: " + engine::tr("data.building.canteen.industry_guide"));
  EXPECT_NE(News::body(arrival), "NEWS_ARRIVAL");
}

TEST_F(NewsTest, EveryKeyHasATextInBothLanguages) {
  // Each locale is asked by name, so a text missing from one language is found whichever locale is
  // active.
  for (const char* locale : {"zh_CN", "en"}) {
    EXPECT_TRUE(engine::has_translation(locale, "NEWS_DAY")) << locale;
    for (const News::KeyArgs& key : News::ARGUMENTS) {
      EXPECT_TRUE(engine::has_translation(locale, key.key)) << locale << " " << key.key;
    }
  }
}

// A string already carries its date and gets no second one. A record gets the stamp of the active
// locale in front of its body, so day 12 reads differently in each language.
TEST_F(NewsTest, DatedEntries) {
  const Value line("第4日　码头来了船");
  EXPECT_EQ(News::dated(line), "第4日　码头来了船");
  const Value winter = Value::parse(R"({"day":12,"key":"NEWS_SEASON","args":[3]})");
  EXPECT_EQ(News::dated(winter), "第12日　冬季到了。");
  engine::set_locale("en");
  EXPECT_EQ(News::dated(winter), "Day 12: Winter has begun.");
}

TEST_F(NewsTest, TheVillageLogWritesLinesAndRecordsAndEmitsEachAsANotice) {
  testing::VillageScope config;
  Village v(1);
  std::vector<std::string> notices;
  // The listener is connected after the village is made, so the arrival entry is among the reports
  // but not among the notices. That is why the test ends with four reports and three notices.
  v.notice.connect([&](const std::string& text) { notices.push_back(text); });

  v.day = 3;
  // The day is written into the stored line only; report_line and the notice keep the bare text. A
  // keyed entry holds its day as a field, so there reports and report_line get the same record.
  v.log_event("河水涨了");
  EXPECT_EQ(v.reports.back(), Value("第3日　河水涨了"));
  EXPECT_EQ(v.report_line, Value("河水涨了"));

  v.log_key("NEWS_SEASON", {2});
  const Value keyed = Value::parse(R"({"day":3,"key":"NEWS_SEASON","args":[2]})");
  EXPECT_EQ(v.reports.back(), keyed);
  EXPECT_EQ(v.report_line, keyed);

  // The record is stored exactly as given, and the notice carries its rendered body.
  v.log_record(battle_entry());
  EXPECT_EQ(v.reports.back(), battle_entry());

  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0], "河水涨了");
  EXPECT_EQ(notices[1], "秋季到了。");
  EXPECT_EQ(notices[2], News::body(battle_entry()));
  EXPECT_EQ(v.reports.size(), 4u);  // the arrival stays first
  // A battle's entry is the defence's to check (battle_news_test); the rest are the village's.
  for (const Value& entry : v.reports) {
    if (!entry.contains("battle")) EXPECT_TRUE(News::valid(entry)) << entry;
  }
}

}  // namespace
}  // namespace vellmar
