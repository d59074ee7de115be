// The crowd's choices without a renderer: the clip and hand of every kind of puppet, the gesture
// phases of work actions, the pick-up hold, the screen facing and the strike crossing.
#include "game/vellmar/models/crowd/village_crowd_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"

namespace vellmar {
namespace {

using crowd_rules::clip_and_hand;

// The rows fix which input wins in clip_and_hand: a combat clip over walking, a work action over
// the work kind, and cargo or a cart over a held weapon.
TEST(CrowdRules, ClipAndHandTable) {
  const CrowdBake& bake = CrowdBake::shared();
  ASSERT_NE(bake.clip("SitEat"), nullptr);
  // The same library without the seated meal and the bowl.
  CrowdBake plain;
  plain.clips = bake.clips;
  plain.clips.erase("SitEat");
  // The rows below fill this by position, so a new field needs a default and a place at the end,
  // as without_sit_eat has; anywhere else it would shift the values of the rows.
  struct Case {
    const char* name;
    engine::Value record;
    const char* activity;
    bool stepping = false;
    double pause = 0.0;
    const char* last = "";
    std::int64_t cargo = 0;
    bool cart = false;
    const char* combat = "";
    const char* clip;
    const char* hand;
    bool without_sit_eat = false;
  };
  const engine::Value sword = {{"weapon", "blade"}};
  // An empty action or tool leaves its key out of the record, so clip_and_hand meets a missing
  // entry and not an empty text.
  const auto work = [](const char* kind, const char* action = "", const char* tool = "") {
    engine::Value r = {{"work_kind", kind}};
    if (*action) r["work_action"] = action;
    if (*tool) r["work_tool"] = tool;
    return r;
  };
  // Three rows bracket the grace after a stop: 0.09 s after walking keeps travel/Walk, 0.11 s
  // falls back to Idle, and 0.05 s after idling stays Idle because the last clip was not the walk.
  // In the farm rows the action outranks the kind: plain farm work hoes, sow becomes work/SetDown
  // with an empty hand although a tool is named, and water and harvest hold the named tool.
  const std::vector<Case> cases = {
      {"eating", {}, "eat", false, 0, "", 0, false, "", "SitEat", "meal_bowl"},
      {"eating without SitEat", {}, "eat", false, 0, "", 0, false, "", "Idle", "", true},
      {"walking", sword, "walk", true, 0, "", 0, false, "", "travel/Walk", "blade"},
      {"walking with cargo", {}, "walk", true, 0, "", 3, false, "", "work/CarryWalk", ""},
      {"stopped 0.09 s", {}, "walk", false, 0.09, "travel/Walk", 0, false, "", "travel/Walk", ""},
      {"stopped 0.11 s", {}, "walk", false, 0.11, "travel/Walk", 0, false, "", "Idle", ""},
      {"stopped after idling", {}, "walk", false, 0.05, "Idle", 0, false, "", "Idle", ""},
      {"smith", work("smith"), "work", false, 0, "", 0, false, "", "work/BuildHammer",
       "forge_hammer"},
      {"build", work("build"), "work", false, 0, "", 0, false, "", "work/BuildHammer", "hammer"},
      {"armory", work("armory"), "work", false, 0, "", 0, false, "", "work/BuildHammer", "hammer"},
      {"workshop", work("workshop"), "work", false, 0, "", 0, false, "", "work/BuildHammer",
       "hammer"},
      {"quarry", work("quarry"), "work", false, 0, "", 0, false, "", "work/BuildHammer",
       "wood_pick"},
      {"mine", work("mine", "", "iron_pick"), "work", false, 0, "", 0, false, "",
       "work/BuildHammer", "iron_pick"},
      {"timber", work("timber"), "work", false, 0, "", 0, false, "", "work/SwordSlash", "wood_axe"},
      {"haul", work("haul"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"weaver", work("weaver"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"pasture", work("pasture"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"kiln", work("kiln"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"freight", work("freight"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"canteen", work("canteen"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"farm", work("farm"), "work", false, 0, "", 0, false, "", "work/Hoe", "hoe"},
      {"drop", work("haul", "drop"), "work", false, 0, "", 0, false, "", "work/SetDown", ""},
      {"sow", work("farm", "sow", "seed"), "work", false, 0, "", 0, false, "", "work/SetDown", ""},
      {"water", work("farm", "water", "watering_can"), "work", false, 0, "", 0, false, "",
       "work/PickUp", "watering_can"},
      {"harvest", work("farm", "harvest", "scythe"), "work", false, 0, "", 0, false, "",
       "work/PickUp", "scythe"},
      {"pickup", work("haul", "pickup"), "work", false, 0, "", 0, false, "", "work/PickUp", ""},
      {"idle with cargo", sword, "idle", false, 0, "", 2, false, "", "work/CarryWalk", ""},
      {"idle", sword, "idle", false, 0, "", 0, false, "", "Idle", "blade"},
      {"combat", sword, "walk", true, 0, "", 0, false, "SwordSlash", "work/SwordSlash", "blade"},
      {"shooting",
       {{"weapon", "bow"}},
       "idle",
       false,
       0,
       "",
       0,
       false,
       "BowShoot",
       "work/BowShoot",
       "bow"},
      {"the official", {{"id", 901}}, "walk", true, 0, "", 0, false, "", "travel/Walk", "scroll"},
      {"the wharf merchant",
       {{"role", "wharf_merchant"}},
       "idle",
       false,
       0,
       "",
       0,
       false,
       "",
       "Idle",
       "merchant_kit"},
      {"a cart empties the hand", work("freight"), "work", false, 0, "", 0, true, "", "work/PickUp",
       ""},
      {"a cart on the road",
       {{"weapon", "blade"}},
       "walk",
       true,
       0,
       "",
       0,
       true,
       "",
       "work/CarryWalk",
       ""},
  };
  for (const Case& c : cases) {
    Puppet p;
    p.record = c.record.is_object() ? c.record : engine::Value::object();
    p.activity = c.activity;
    p.cargo_amount = c.cargo;
    p.show_cart = c.cart;
    p.combat_clip = c.combat;
    // The bake passed in limits the choice: with SitEat missing, eating falls back to Idle and the
    // hand is left empty.
    const crowd_rules::ClipChoice got =
        clip_and_hand(p, c.stepping, c.pause, c.last, c.without_sit_eat ? plain : bake);
    EXPECT_EQ(got.clip, c.clip) << c.name;
    EXPECT_EQ(got.hand, c.hand) << c.name;
  }
}

// gesture_phase maps progress through an action to a place in its clip. Pickup reaches 11/24 at
// half time and covers the other 13/24 after it, so 0.75 gives 11/24 + 13/48 = 35/48; drop and sow
// swap the two shares. Water and harvest swing out and back on a half sine with peaks of 0.25 and
// 0.48, and stack passes its input through.
TEST(CrowdRules, GesturePhases) {
  struct Case {
    const char* action;
    double at25, at50, at75;
  };
  // sin(pi/4), about 0.707, equals sin(3pi/4), which is why the swinging actions expect the same
  // value at 0.25 and 0.75.
  const double s = std::sin(0.25 * std::numbers::pi), one = 1.0;
  for (const Case c :
       std::vector<Case>{{"pickup", 11.0 / 48.0, 11.0 / 24.0, 11.0 / 24.0 + 0.5 * 13.0 / 24.0},
                         {"drop", 13.0 / 48.0, 13.0 / 24.0, 13.0 / 24.0 + 0.5 * 11.0 / 24.0},
                         {"sow", 13.0 / 48.0, 13.0 / 24.0, 13.0 / 24.0 + 0.5 * 11.0 / 24.0},
                         {"water", 0.25 * s, 0.25 * one, 0.25 * s},
                         {"harvest", 0.48 * s, 0.48 * one, 0.48 * s},
                         {"stack", 0.25, 0.5, 0.75}}) {
    EXPECT_NEAR(crowd_rules::gesture_phase(c.action, 0.25), c.at25, 1e-12) << c.action;
    EXPECT_NEAR(crowd_rules::gesture_phase(c.action, 0.5), c.at50, 1e-12) << c.action;
    EXPECT_NEAR(crowd_rules::gesture_phase(c.action, 0.75), c.at75, 1e-12) << c.action;
  }
  EXPECT_DOUBLE_EQ(crowd_rules::gesture_phase("pickup", 1.7), 1.0);  // clamped
  EXPECT_DOUBLE_EQ(crowd_rules::gesture_phase("pickup", -1.0), 0.0);
}

// Up to 0.61 the phase passes unchanged; from there it returns to 0 at the end of the stroke. At
// 0.805, midway between 0.61 and 1, half of 0.61 is left: 0.305.
TEST(CrowdRules, PickUpHoldsAndEasesBack) {
  EXPECT_DOUBLE_EQ(crowd_rules::pickup_hold(0.3), 0.3);
  EXPECT_DOUBLE_EQ(crowd_rules::pickup_hold(0.61), 0.61);
  EXPECT_NEAR(crowd_rules::pickup_hold(0.805), 0.305, 1e-12);  // halfway back
  EXPECT_NEAR(crowd_rules::pickup_hold(1.0), 0.0, 1e-12);
}

TEST(CrowdRules, ScreenFacingAndStrikes) {
  constexpr double PI = std::numbers::pi;
  // With false the bearing is 45 degrees less 45 times the first argument, so -1, 0 and 1 give 90,
  // 45 and 0. With true it turns about the opposite direction, -135 degrees, and the sides swap: 1
  // gives -90 and -1 a half turn.
  EXPECT_NEAR(crowd_rules::screen_bearing(0, false), PI / 4, 1e-12);
  EXPECT_NEAR(crowd_rules::screen_bearing(-1, false), PI / 2, 1e-12);
  EXPECT_NEAR(crowd_rules::screen_bearing(1, false), 0.0, 1e-12);
  EXPECT_NEAR(crowd_rules::screen_bearing(1, true), -PI / 2, 1e-12);
  // A half turn may come out as PI or -PI, which are the same bearing, so the sign is dropped.
  EXPECT_NEAR(std::abs(crowd_rules::screen_bearing(-1, true)), PI, 1e-12);
  // A strike at 0.5 s of a 1 s clip: crossed going forward, also over the wrap, never by a jump
  // of a whole clip or going back.
  EXPECT_TRUE(crowd_rules::crossed(0.45, 0.55, 0.5, 1.0));
  // Times may run past the clip's length: 3.45 to 3.52 is 0.45 to 0.52 within the fourth pass.
  EXPECT_TRUE(crowd_rules::crossed(3.45, 3.52, 0.5, 1.0));
  EXPECT_FALSE(crowd_rules::crossed(0.3, 0.45, 0.5, 1.0));
  EXPECT_FALSE(crowd_rules::crossed(0.45, 1.55, 0.5, 1.0));
  EXPECT_FALSE(crowd_rules::crossed(0.55, 0.45, 0.5, 1.0));
  // The end is smaller than the start, yet 0.95 to 1.05 goes forward over the wrap and takes in
  // 0.02 as 1.02.
  EXPECT_TRUE(crowd_rules::crossed(0.95, 0.05, 0.02, 1.0));  // a work cycle wrapping round
  // The slot takes the palette's place in the dye row: CrowdTest expects plum at an outfit's first
  // row plus 2 and scarlet at plus 0.
  EXPECT_EQ(crowd_rules::clothing_slot("plum"), 2);
  EXPECT_EQ(crowd_rules::clothing_slot("scarlet"), 0);
}

}  // namespace
}  // namespace vellmar
