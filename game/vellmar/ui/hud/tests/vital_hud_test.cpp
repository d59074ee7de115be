// The vital bars: readouts rounded up, colours from the unrounded values, and repaints only when a
// rounded value moves.
#include "game/vellmar/ui/hud/vital_hud.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using testing::VillageScope;

struct VitalHudTest : ::testing::Test {
  // Members are built in this order, so the scope is in place before the village and the bars
  // exist and is released after them.
  VillageScope scope;
  Village sim;
  VitalHud hud;
  VitalHudTest() { testing::load_shipped_translations(); }
  void set(double hp, double stamina) {
    sim.player["hp"] = hp;
    sim.player["stamina"] = stamina;
  }
};

TEST_F(VitalHudTest, ReadoutsRoundUpWhileColoursFollowTheValues) {
  struct Case {
    double hp, stamina;
    const char *health, *stamina_text;
    engine::Color health_fill, stamina_fill;
    double health_value, stamina_value;
  };
  // The limits differ at equality: health of exactly 30 is already low, while stamina of exactly
  // 15 is still rested. At 14.5 the text says 15 but the fill is tired, since the colour uses the
  // raw value. Rounding goes towards the larger number, so -4.5 reads -4. Texts keep values out of
  // range, while bars are held between 0 and 100.
  const Case cases[] = {
      {30, 100, "30/100", "100/100", VitalHud::HEALTH_LOW, VitalHud::RESTED, 30, 100},
      {30.2, 14.5, "31/100", "15/100", VitalHud::HEALTH, VitalHud::TIRED, 30.2, 14.5},
      {100, 15, "100/100", "15/100", VitalHud::HEALTH, VitalHud::RESTED, 100, 15},
      {100, 0, "100/100", "0/100", VitalHud::HEALTH, VitalHud::EXHAUSTED, 100, 0},
      {100, -4.5, "100/100", "-4/100", VitalHud::HEALTH, VitalHud::EXHAUSTED, 100, 0},
      {130, 50, "130/100", "50/100", VitalHud::HEALTH, VitalHud::RESTED, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health + std::string(" ") + c.stamina_text);
    // New bars for each case, because reused ones would skip the paint of a row whose rounded
    // value had not changed.
    VitalHud fresh;
    set(c.hp, c.stamina);
    fresh.update_state(sim);
    EXPECT_EQ(fresh.paints, 2);  // the first update paints both rows
    EXPECT_EQ(fresh.health_text->text(), c.health);
    EXPECT_EQ(fresh.stamina_text->text(), c.stamina_text);
    EXPECT_EQ(fresh.health_bar->fill, c.health_fill);
    EXPECT_EQ(fresh.stamina_bar->fill, c.stamina_fill);
    EXPECT_DOUBLE_EQ(fresh.health_bar->value, c.health_value);
    EXPECT_DOUBLE_EQ(fresh.stamina_bar->value, c.stamina_value);
  }
}

TEST_F(VitalHudTest, TheTickAndTooltipShowTheFatigueThreshold) {
  set(100, 80);
  hud.update_state(sim);
  // The tick is a fraction of the maximum: a threshold of 15 out of 100 gives 0.15.
  EXPECT_DOUBLE_EQ(hud.stamina_bar->tick, 0.15);
  EXPECT_EQ(hud.stamina_bar->tooltip_text(),
            engine::format(engine::tr("HUD_FATIGUE_THRESHOLD"), {15}));
  // A negative tick is outside the bar; health has no such mark.
  EXPECT_LT(hud.health_bar->tick, 0.0);
}

TEST_F(VitalHudTest, RepaintsOnlyWhenARoundedValueMoves) {
  set(50, 50);
  hud.update_state(sim);
  const int first = hud.paints;
  set(49.4, 49.2);  // both still round up to 50
  hud.update_state(sim);
  EXPECT_EQ(hud.paints, first);
  set(48.9, 49.2);
  hud.update_state(sim);
  // Only health went from 50 to 49. Stamina still rounds up to 50, so its row is left alone and
  // the count rises by one.
  EXPECT_EQ(hud.paints, first + 1);
  EXPECT_EQ(hud.health_text->text(), "49/100");

  // A new maximum and threshold alone wait for the next rounded change of the stamina.
  {
    // The braces limit how long the changed settings last.
    testing::ConfigScope bigger(testing::all_of(
        {testing::set_global("max_stamina", 120), testing::set_global("tired_stamina", 30)}));
    hud.update_state(sim);
    EXPECT_EQ(hud.paints, first + 1);
    EXPECT_EQ(hud.stamina_text->text(), "50/100");
    // The new rounded value makes the row paint, which picks up all settings at once: the maximum
    // of 120, the tick at 30 / 120 = 0.25, and the tired fill, as 20 is below 30 but would be
    // above the former 15.
    sim.player["stamina"] = 20.0;
    hud.update_state(sim);
    EXPECT_EQ(hud.stamina_text->text(), "20/120");
    EXPECT_DOUBLE_EQ(hud.stamina_bar->tick, 0.25);
    EXPECT_EQ(hud.stamina_bar->fill, VitalHud::TIRED);
  }
}

}  // namespace
}  // namespace vellmar
