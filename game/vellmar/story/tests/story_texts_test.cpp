// The catalogue's texts against the shipped tables: every name, line and remark it can give has
// its English text (and its Chinese one, unchanged) in the table keyed by the Chinese text, and
// the table holds nothing else.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
namespace Stories = SystemStories;

// Every version of every story, by the contexts that choose them.
std::vector<Value> every_record() {
  std::vector<Value> out;
  const std::map<std::string, std::vector<Value>> versions = {
      {"S03", {{{"met_before", true}}, {{"met_before", false}}}},
      {"S07", {{{"has_wool", true}}, {{"has_wool", false}}}},
      {"S08", {{{"stage", "smelt"}}, {{"stage", "kiln"}}}},
      {"S10", {{{"kind", "irrigator"}}, {{"kind", "water_pestle"}}}},
      {"S11", {{{"in_town", true}}, {{"in_town", false}}}},
      {"S12", {{{"reason", "clinic"}}, {{"reason", "rescue"}}}},
      {"S13", {{{"kind", "inn"}}, {{"kind", "restaurant"}}, {{"kind", "freight"}}}},
      {"S14", {{{"season_hint", 0}}, {{"season_hint", 2}}}},
      {"S18", {{{"stage", "sea"}}, {{"stage", "bait"}}, {{"stage", "float"}}}},
      {"S25", {{{"won", true}}, {{"won", false}}}},
  };
  for (std::string_view id : Stories::STORY_IDS()) {
    const std::string key(id);
    if (key == "S16") {
      for (int season = 0; season < 4; ++season)
        out.push_back(Stories::build(id, nullptr, {{"season", season}, {"all_four", true}}));
    } else if (key == "S27") {
      for (const char* skill : {"farm", "wood", "stone", "craft", "fish", "combat"})
        for (int rank : {5, 10})
          out.push_back(Stories::build(id, nullptr, {{"skill", skill}, {"rank", rank}}));
    } else if (const auto it = versions.find(key); it != versions.end()) {
      for (const Value& ctx : it->second) out.push_back(Stories::build(id, nullptr, ctx));
    } else {
      out.push_back(Stories::build(id));
    }
  }
  return out;
}

// Every remark: each stage's pool in every season, and the general ones.
std::set<std::string> every_remark() {
  testing::VillageScope config;
  Village v;
  std::set<std::string> out;
  const auto ask = [&] {
    for (int i = 0; i < 6; ++i) out.insert(Stories::duvivo_idle_line(&v));
  };
  for (std::int64_t season = 0; season < 4; ++season) {
    v.day = 1 + season * 28;
    v.people = Value::array();
    v.MARKET = -1;
    v.wave = 0;
    v.player["defense"] = {{"due", 0}, {"last_report", ""}};
    ask();  // early
    v.MARKET = 0;
    ask();  // dock
    v.people = Value::array({Value{{"id", 1}}});
    ask();  // villagers
    v.wave = 1;
    ask();  // held
    v.player["defense"]["last_report"] = "breached";
    ask();  // lost
    v.wave = 3;
    ask();  // peace
    v.player["defense"]["due"] = v.day + 1;
    ask();  // alarm
  }
  for (int i = 0; i < 4; ++i) out.insert(Stories::duvivo_idle_line(nullptr));
  Stories::reset_idle_cursor();
  return out;
}

class StoryTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
};

TEST_F(StoryTexts, EveryNameLineAndRemarkHasItsEnglishText) {
  std::set<std::string> texts = every_remark();
  EXPECT_EQ(texts.size(), 4u + 4 + 3 + 3 + 4 + 3 + 4 + 2 + 8);
  std::size_t lines = 0;
  for (const Value& record : every_record()) {
    for (const Value& line : record["lines"]) {
      texts.insert(engine::get_text(line, "text"));
      ++lines;
    }
  }
  EXPECT_GE(lines, 270u);
  for (const Stories::CastRow& row : Stories::CAST_META())
    if (row.name != "vuv") texts.emplace(row.name);  // the guide's name reads the same in both
  for (const char* name : {"新迁乡邻", "受雇乡邻", "守城乡勇"}) texts.insert(name);

  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('%'), std::string::npos) << "a table text may not hold a placeholder";
    EXPECT_EQ(engine::tr_in("zh_CN", text), text);
    ASSERT_TRUE(engine::has_translation("en", text));
    const std::string english = engine::tr_in("en", text);
    EXPECT_NE(english, text);
    for (unsigned char c : english) EXPECT_LT(c, 0x80) << english;
  }

  // The table holds the catalogue's texts and the scene's name for a resident nobody named.
  for (const char* locale : {"zh_CN", "en"}) {
    Value table;
    ASSERT_EQ(engine::read_resource_json(std::string("i18n/") + locale + "/story_lines.json", table),
              engine::Error::OK);
    for (const auto& [key, value] : table.items())
      EXPECT_TRUE(texts.count(key) || key == "乡亲") << locale << " has a stale entry: " << key;
  }
}

}  // namespace
}  // namespace vellmar
