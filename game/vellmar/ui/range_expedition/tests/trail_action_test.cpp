// The trail button's boon multipliers and hit bonus at ranks 0, 1 and 10, their neutral values
// outside the day's trail, and the gate and chest pair's availability, label, icon, layout and
// presses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar::testing {
namespace {

struct TrailTest : FloorTest {
  // Every boon at `rank` in today's ledger (one floor per rank and key), then a refresh.
  void hold(int rank) {
    engine::Value boons = engine::Value::object();
    int floor = 1;
    for (const auto& b : TrailBoons::STEP) {
      const int r = std::min(rank, TrailBoons::limit(b.key));
      for (int i = 0; i < r; ++i) boons[std::to_string(floor++)] = std::string(b.key);
    }
    Mining::survey(sim())["boons"] = boons;
    screen->trail_action->refresh();
  }
};

TEST_F(TrailTest, MultipliersFollowTheRanksHeldToday) {
  climb_to(1);
  TrailAction& t = *screen->trail_action;
  struct Query {
    const char* name;
    std::function<double()> value;
    double rank0, rank1, rank10;
  };
  const Query queries[] = {
      {"speed", [&] { return t.speed(); }, 1.0, 1.03, 1.30},
      {"effort", [&] { return t.effort(); }, 1.0, 0.95, 0.50},
      {"reach", [&] { return t.reach(); }, 1.25, 1.45, 3.25},
      {"dodge_delay", [&] { return t.dodge_delay(); }, 1.0, 0.96, 0.96},
      {"dodge_safe", [&] { return t.dodge_safe(); }, 0.0, 0.02, 0.02},
      {"hurt_safe", [&] { return t.hurt_safe(); }, 0.0, 0.05, 0.5},
      {"stagger", [&] { return t.stagger(); }, 1.0, 0.94, 0.40},
      {"guard", [&] { return t.guard(); }, 1.0, 0.90, 0.63},
      {"charge_rate", [&] { return t.charge_rate(); }, 1.0, 1.06, 1.60},
      {"melee_effort", [&] { return t.melee_effort(); }, 1.0, 0.96, 0.60},
      {"bow_effort", [&] { return t.bow_effort(); }, 1.0, 0.96, 0.60},
  };
  for (int rank : {0, 1, 10}) {
    hold(rank);
    for (const Query& q : queries) {
      SCOPED_TRACE(std::string(q.name) + " at rank " + std::to_string(rank));
      const double want = rank == 0 ? q.rank0 : rank == 1 ? q.rank1 : q.rank10;
      EXPECT_NEAR(q.value(), want, 1e-9);
    }
  }
  // The button shows the count of claimed floors.
  EXPECT_TRUE(t.visible());
  const int floors = int(Mining::survey(sim())["boons"].size());
  EXPECT_EQ(t.text(), engine::format(engine::tr("TRAIL_BOON_COUNT"), {floors}));
  EXPECT_TRUE(t.claimed(1));
  EXPECT_FALSE(t.claimed(500));
}

TEST_F(TrailTest, HitBonusCountsOnlyThePartsOfItsKindOfHit) {
  climb_to(1);
  TrailAction& t = *screen->trail_action;
  hold(10);
  struct Case {
    const char* name;
    bool melee, finisher, dash, charged, boss;
    int bonus;
  };
  const Case cases[] = {
      {"a dash finisher on a boss", true, true, true, false, true, 70},
      {"a charged arrow on a boss", false, false, false, true, true, 70},
      {"an arrow ignores finisher and rush", false, true, true, false, false, 20},
      {"a cut ignores charged", true, false, false, true, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.hit_bonus(c.melee, c.finisher, c.dash, c.charged, c.boss), c.bonus);
  }
}

TEST_F(TrailTest, ADayChangeOrTheEndMakesEveryBoonNeutral) {
  climb_to(1);
  TrailAction& t = *screen->trail_action;
  hold(10);
  ASSERT_NEAR(t.guard(), 0.63, 1e-9);
  const auto neutral = [&] {
    EXPECT_DOUBLE_EQ(t.speed(), 1.0);
    EXPECT_DOUBLE_EQ(t.guard(), 1.0);
    EXPECT_DOUBLE_EQ(t.reach(), 1.25);
    EXPECT_DOUBLE_EQ(t.dodge_safe(), 0.0);
    EXPECT_DOUBLE_EQ(t.hurt_safe(), 0.0);
    EXPECT_EQ(t.hit_bonus(true, true, true, false, true), 0);
    EXPECT_FALSE(t.claimed(1));
    t.refresh();
    EXPECT_FALSE(t.visible());
  };
  {
    SCOPED_TRACE("after midnight");
    screen->day = sim().day - 1;
    neutral();
    screen->day = sim().day;
  }
  {
    SCOPED_TRACE("the screen ended");
    screen->ended = true;
    neutral();
  }
}

struct PairTest : FloorTest {
  GateAction& gate() { return *screen->gate_action; }
  GateAction& chest() { return *screen->chest_action; }
  void sync() {
    gate().sync();
    chest().sync();
    gate().layout();
    chest().layout();
  }
  void resize(float w, float h) {
    gui.set_window_size({w, h});
    gui.layout();
  }
  // The hero at the open exit of the screen, which is the scene's book.
  void at_gate() {
    scene->village_book = screen;
    screen->pos = screen->gate;
  }
  void away() { screen->pos = {screen->gate.x, screen->gate.y + 6.0}; }
  // The floor won with its enemies down: the chest stands beside the exit.
  void chest_waits() {
    while (!screen->tracks.empty()) screen->_defeat(screen->tracks.front());
    ASSERT_TRUE(screen->chest.available());
  }
  // The floor's boon taken: the chest may no longer be opened.
  void boon_taken() { Mining::survey(sim())["boons"][std::to_string(screen->depth)] = "stride"; }
};

TEST_F(PairTest, GateAndChestStandSideBySideWithTheChestLeft) {
  climb_to(1);
  sync();
  EXPECT_FALSE(gate().visible());
  EXPECT_FALSE(chest().visible());
  at_gate();
  sync();
  ASSERT_TRUE(gate().visible());
  const float W = screen->size().x, H = screen->size().y;
  EXPECT_NEAR(gate().position().x + 0.5f * gate().size().x, 0.5f * W, 1.0f) << "alone: centred";
  EXPECT_NEAR(gate().position().y + 0.5f * gate().size().y, 0.68f * H, 1.0f);
  chest_waits();
  sync();
  ASSERT_TRUE(chest().visible());
  EXPECT_LT(chest().position().x + chest().size().x, gate().position().x);
  EXPECT_NEAR(gate().position().x - (chest().position().x + chest().size().x), 12.0f, 1.0f);
  EXPECT_NEAR(0.5f * (chest().position().x + gate().position().x + gate().size().x), 0.5f * W,
              1.0f);
  // One hides: the other centres again.
  boon_taken();
  sync();
  EXPECT_FALSE(chest().visible());
  EXPECT_NEAR(gate().position().x + 0.5f * gate().size().x, 0.5f * W, 1.0f);
}

TEST_F(PairTest, AShortTouchScreenTakesTheCompactSizeClearOfTheTouchButtons) {
  game::Controls::state().mode = game::Controls::TOUCH;
  climb_to(1);
  resize(844, 390);
  at_gate();
  chest_waits();
  sync();
  ASSERT_TRUE(gate().visible());
  EXPECT_TRUE(gate().compact);
  EXPECT_EQ(gate().custom_minimum_size(), (engine::ui::vec2{132.0f, 52.0f}));
  EXPECT_GE(chest().position().x, 8.0f);
  // A tall touch screen: the full touch size.
  resize(1280, 720);
  sync();
  EXPECT_FALSE(gate().compact);
  EXPECT_EQ(gate().custom_minimum_size(), (engine::ui::vec2{156.0f, 62.0f}));
}

TEST_F(PairTest, LabelAndIconFollowTheForkAndStalePressesAreIgnored) {
  climb_to(1);
  at_gate();
  sync();
  // No route chosen at this gate yet: the button asks for one.
  EXPECT_TRUE(gate().fork);
  EXPECT_EQ(gate().text(), engine::tr("MINE_PICK_NEXT_ROUTE"));
  choose(1, "");
  sync();
  EXPECT_FALSE(gate().fork);
  EXPECT_EQ(gate().text(), engine::format(engine::tr("RANGE_PROMPT_NEXT"), {2}));
  // A second sync with nothing changed redraws nothing.
  const int redraws = gate().redraws;
  sync();
  EXPECT_EQ(gate().redraws, redraws);
  // After the floor changed under it, a press does nothing; nor once it is no longer offered.
  screen->depth = 2;
  gate().activate();
  EXPECT_FALSE(screen->dialogue_visible());
  screen->depth = 1;
  away();
  gate().activate();
  EXPECT_FALSE(screen->dialogue_visible()) << "no longer available";
  // The chest's press opens the boon cards of the won floor.
  at_gate();
  chest_waits();
  sync();
  chest().activate();
  const TrailChoices* offer = screen->trail_action->panel();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->review);
  EXPECT_EQ(offer->cards.size(), 3u);
  EXPECT_TRUE(screen->dialogue_visible());
}

}  // namespace
}  // namespace vellmar::testing
