// A battle's outcome as an entry of the village's news log: checked and told by the defence.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/news_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

using engine::Value;

using testing::battle_entry;
using BattleNewsTest = testing::NewsTexts;

TEST_F(BattleNewsTest, TheNewsLogChecksAndTellsABattlesOutcome) {
  EXPECT_TRUE(News::valid(battle_entry()));
  Value half = battle_entry();
  half["battle"]["gate_max"] = 5.5;
  EXPECT_FALSE(News::valid(half));
  Value over = battle_entry();
  over["battle"]["gate"] = 120;
  EXPECT_FALSE(News::valid(over));
  Value names = battle_entry();
  names["injured"] = Value::array({11});
  EXPECT_FALSE(News::valid(names));
  Value fate = battle_entry();
  fate["battle"]["people"]["11"] = "dead";
  EXPECT_FALSE(News::valid(fate));
  Value loot = battle_entry();
  loot["battle"]["rewards"]["helm"] = 0;
  EXPECT_FALSE(News::valid(loot));
  // Rendered by the raid summary, not by a key.
  const Value entry = battle_entry();
  EXPECT_EQ(News::body(entry), Defense::summary(entry["battle"], entry["injured"]));
  EXPECT_EQ(News::dated(entry), engine::format(engine::tr("NEWS_DAY"), {4, News::body(entry)}));
}

}  // namespace
}  // namespace vellmar
