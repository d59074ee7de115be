// Puppets: goods in the hands through a gesture, the activity and the run of combat clips.
#include "game/vellmar/life/puppets.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vellmar {
namespace {

using engine::Value;

// A carrier holding three wood, in a gesture at some progress.
Value carrier(const char* gesture, double progress) {
  // Cargo and work item differ on purpose of telling them apart: a result of "rock" comes from
  // work_item, "wood" from cargo.
  return Value{{"id", 12},
               {"cargo", "wood"},
               {"load", 3},
               {"work_kind", "freight"},
               {"work_action", gesture},
               {"work_progress", progress},
               {"work_item", "rock"}};
}

TEST(Puppet, GoodsChangeHandsAtTheMiddleOfAGesture) {
  struct Case {
    const char* gesture;
    double progress;
    const char* kind;
    std::int64_t amount;
  };
  // At progress 0.5 a pickup fills the hands, while a drop or a sowing empties them. Without a
  // gesture the progress is ignored and the cargo shows, as in the last row at 0.7.
  for (const Case& c : std::vector<Case>{{"pickup", 0.49, "", 0},
                                         {"pickup", 0.5, "rock", 3},
                                         {"drop", 0.49, "rock", 3},
                                         {"drop", 0.5, "", 0},
                                         {"sow", 0.0, "rock", 3},
                                         {"sow", 0.5, "", 0},
                                         {"", 0.7, "wood", 3}}) {
    Puppet p;
    p.setup();
    p.sync(carrier(c.gesture, c.progress), 0.016);
    EXPECT_EQ(p.cargo_kind, c.kind) << c.gesture << " at " << c.progress;
    EXPECT_EQ(p.cargo_amount, c.amount) << c.gesture << " at " << c.progress;
  }
  // Held goods show at least one unit, and the cargo itself without a work item.
  Puppet p;
  Value empty_handed = carrier("pickup", 0.8);
  // With no load and no item, the kind falls back to the cargo and the amount is raised from 0 to
  // 1.
  empty_handed["load"] = 0;
  empty_handed.erase("work_item");
  p.sync(empty_handed, 0.0);
  EXPECT_EQ(p.cargo_kind, "wood");
  EXPECT_EQ(p.cargo_amount, 1);
}

TEST(Puppet, AnItemBetweenTasksShowsOneUnitOnlyWithoutCargoOrWork) {
  Puppet p;
  p.sync(Value{{"work_item", "cloth"}, {"cargo", ""}, {"load", 0}}, 0.0);
  EXPECT_EQ(p.cargo_kind, "cloth");
  EXPECT_EQ(p.cargo_amount, 1);
  // The same puppet is synced again, so this also checks that the cloth shown before is cleared
  // once the record has a work_kind.
  p.sync(Value{{"work_item", "cloth"}, {"work_kind", "weaver"}}, 0.0);
  EXPECT_EQ(p.cargo_kind, "");
  EXPECT_EQ(p.cargo_amount, 0);
}

TEST(Puppet, ActivityPrefersEatingAndAGestureIsNeverWalking) {
  struct Case {
    Value record;
    const char* activity;
  };
  // The rows fix the order of the tests: eating first, then moving unless a work_action is set,
  // then a work_kind, else idle. A moving record with "pickup" but no work_kind therefore falls
  // through to "idle".
  const std::vector<Case> cases = {
      {{{"eating", true}, {"moving", true}, {"work_kind", "farm"}}, "eat"},
      {{{"moving", true}}, "walk"},
      {{{"moving", true}, {"work_kind", "farm"}}, "walk"},
      {{{"moving", true}, {"work_action", "pickup"}, {"work_kind", "freight"}}, "work"},
      {{{"moving", true}, {"work_action", "pickup"}}, "idle"},
      {{{"work_kind", "kiln"}}, "work"},
      {Value::object(), "idle"},
  };
  for (const Case& c : cases) {
    Puppet p;
    p.sync(c.record, 0.0);
    EXPECT_EQ(p.activity, c.activity) << c.record.dump();
    EXPECT_EQ(p.record, c.record);
  }
}

TEST(Puppet, CombatClipsRunTheirLengthAtTheirRateAndAHitRestarts) {
  Puppet p;
  p.setup(true);
  const Value archer{{"weapon", "bow"}};
  p.sync(archer, 0.0);
  // animate() is given no weapon, so the archer's record has to be synced before it to get the bow
  // clip.
  p.animate(false);
  EXPECT_EQ(p.combat_clip, "BowShoot");
  // Time for a combat clip passes through the delta of sync().
  p.sync(archer, 0.3);
  EXPECT_DOUBLE_EQ(p.combat_elapsed, 0.3);
  p.animate(true);  // a hit replaces the shot and starts from 0
  EXPECT_EQ(p.combat_clip, "Hit");
  EXPECT_EQ(p.combat_elapsed, 0.0);
  // A clip lasts its length divided by its rate: 1.5 s of clip at rate 1.5 would run for 1 s. The
  // two syncs below add up to 1.1 of that time, so the clip ends during the second.
  const double hit = Motions::HIT_SECONDS / 1.5;
  p.sync(archer, hit * 0.9);
  EXPECT_EQ(p.combat_clip, "Hit");
  p.sync(archer, hit * 0.2);
  EXPECT_EQ(p.combat_clip, "");

  const Value swordsman{{"weapon", "sword"}};
  p.sync(swordsman, 0.0);
  p.animate(false);
  EXPECT_EQ(p.combat_clip, "SwordSlash");
  const double slash = Motions::SWORD_SLASH_SECONDS / 1.62;
  p.sync(swordsman, slash - 0.01);
  EXPECT_EQ(p.combat_clip, "SwordSlash");
  // The extra nanosecond keeps rounding in the sum from leaving the elapsed time just short of the
  // end.
  p.sync(swordsman, 0.01 + 1e-9);
  EXPECT_EQ(p.combat_clip, "");
  EXPECT_EQ(Motions::combat_rate("BowShoot"), 1.62);
  EXPECT_EQ(Motions::combat_rate("Hit"), 1.5);
}

}  // namespace
}  // namespace vellmar
