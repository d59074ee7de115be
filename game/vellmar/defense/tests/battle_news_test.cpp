// A battle's outcome as an entry of the village's news log: checked and told by the defence.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

using engine::Value;

// A sound battle outcome for a gate of 100.
Value battle_entry() {
  return Value::parse(R"({"day":4,"injured":["阿福"],"battle":{
    "won":true,"wave":1,"gate":80,"gate_max":100,"coins":30,
    "people":{"11":"light","12":"safe"},"sites":[],"rewards":{"helm":1}}})");
}

class BattleNewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::load_shipped_translations();
    engine::set_locale("zh_CN");
  }
  void TearDown() override { engine::set_locale("zh_CN"); }
};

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
