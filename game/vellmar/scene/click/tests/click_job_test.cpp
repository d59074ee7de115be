// The click walker's jobs as the scene runs them: the order sheet's work job hammers the order
// until the player tires, and only a job begun rested stops for fatigue, telling the player once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/click/tests/click_fixture.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

struct ClickJobTest : WorkHoldTest {
  // The order sheet's work target for the order at the anchor, its work cell under the player.
  Value work_target(int anchor) {
    const MapPoint at = scene->pioneer.point();
    const MapPoint edge{double(Land::cell(anchor).x), Land::cell(anchor).y + 0.5};
    return {{"kind", "work"},
            {"id", anchor},
            {"point", Value::array({edge.x, edge.y})},
            {"verb", tr("CLICK_WORK")},
            {"work_cell", Land::index({int(std::lround(at.x)), int(std::lround(at.y))})}};
  }
  int tired_tips() const {
    const auto& log = scene->toolbar->toast_log;
    return int(std::count_if(log.begin(), log.end(), [](const std::string& t) {
      return t.starts_with(tr("CLICK_TIRED"));
    }));
  }
};

// A work job begun rested or already tired; the player tires while it hammers.
struct FatigueCase {
  const char* name;
  bool rested;  // stamina 100 at the start, else at the tired threshold
};
struct ClickJobFatigueTest : ClickJobTest, ::testing::WithParamInterface<FatigueCase> {};

TEST_P(ClickJobFatigueTest, AWorkJobHammersTheOrderAndStopsOnlyIfBegunRested) {
  const FatigueCase& c = GetParam();
  const double tired = Homestead::tired_stamina();
  start(0.9);
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  sim().player["stamina"] = c.rested ? 100.0 : tired;
  frame(0.0);  // the fatigue level of the start is seen
  scene->toolbar->toast_log.clear();
  scene->begin_work_walk(work_target(anchor));
  const Value job = scene->village_click.pending;
  EXPECT_EQ(engine::get_text(job, "kind"), "work");
  EXPECT_EQ(engine::get_bool(job, "stop_on_fatigue"), c.rested);
  frames(3.0);
  const double hammered = work_of(anchor);
  EXPECT_GT(hammered, 0.0) << "strokes on arrival";
  EXPECT_TRUE(engine::get_bool(scene->village_click.pending, "work_started"));
  // The player runs down to the tired threshold between two strokes.
  sim().player["stamina"] = tired;
  frames(0.5);
  EXPECT_EQ(scene->village_click.has_pending(), !c.rested);
  frames(2.0);  // a stroke already swinging lands
  const double settled = work_of(anchor);
  frames(3.0);
  if (c.rested) {
    EXPECT_DOUBLE_EQ(work_of(anchor), settled) << "no stroke after the stop";
    EXPECT_EQ(tired_tips(), 1) << "told once";
    EXPECT_TRUE(scene->alert_text().starts_with(tr("CLICK_TIRED")));
  } else {
    EXPECT_GT(work_of(anchor), settled) << "a tired start works on";
    EXPECT_EQ(tired_tips(), 0) << "no new rise to tell";
    // Spent: the job ends by itself once a stroke has been made.
    sim().player["stamina"] = 0.0;
    frames(3.0);
    EXPECT_FALSE(scene->village_click.has_pending());
  }
}

INSTANTIATE_TEST_SUITE_P(Begun, ClickJobFatigueTest,
                         ::testing::Values(FatigueCase{"rested", true},
                                           FatigueCase{"tired", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickJobTest, AnOrderOutOfReachIsWalkedToWithItsTipThenWorked) {
  start();
  // A warehouse order with open ground for three cells below it; the player at the far end.
  int anchor = -1;
  Cell work{-1, -1};
  for (int y = 13; y < 30 && anchor < 0; ++y) {
    for (int x = 3; x < 26 && anchor < 0; ++x) {
      bool open = true;
      for (double dy = 1.0; dy <= 3.0 && open; dy += 0.25)
        open = scene->pioneer._fits({double(x), y + dy});
      if (!open || !place_order(sim(), "warehouse", {Land::index({x, y})}).ok) continue;
      anchor = Land::index({x, y});
      work = {x, y + 1};
      place_player(x, y + 3.0);
    }
  }
  ASSERT_GE(anchor, 0) << "no order with an open approach";
  ASSERT_FALSE(scene->pioneer.in_reach("order", anchor));
  Value target = work_target(anchor);
  target["work_cell"] = Land::index(work);
  scene->tool_held = true;
  scene->begin_work_walk(target);
  EXPECT_FALSE(scene->tool_held) << "the job takes over from the held tool";
  ASSERT_TRUE(scene->village_click.tip_shown());
  EXPECT_EQ(scene->village_click.tip->text(), engine::format(tr("CLICK_GO"), {tr("CLICK_WORK")}));
  for (int i = 0; i < 200 && work_of(anchor) == 0.0; ++i) frame(0.05);
  EXPECT_GT(work_of(anchor), 0.0);
  EXPECT_TRUE(scene->pioneer.in_reach("order", anchor));
  EXPECT_FALSE(scene->village_click.tip_shown()) << "the tip goes on arrival";
}

TEST_F(ClickJobTest, APressShowsTheWalkTipOnlyWhereThereIsGround) {
  start();
  FlatClickView view;
  scene->village_click.view = &view;
  const std::optional<MapPoint> open = open_ground(sim(), scene->pioneer);
  ASSERT_TRUE(open);
  view.look_at(*open);
  scene->village_click.press({640.0f, 360.0f});
  ASSERT_TRUE(scene->village_click.tip_shown());
  EXPECT_EQ(scene->village_click.tip->text(), tr("CLICK_WALK"));
  view.has_ground = false;
  scene->village_click.press({20.0f, 20.0f});
  EXPECT_FALSE(scene->village_click.tip_shown());
}

TEST_F(ClickJobTest, APlainWalkWalksOnWhenThePlayerTires) {
  start();
  const MapPoint from = scene->pioneer.point();
  scene->village_click.begin(
      walk_target(Land::index({int(std::lround(from.x)) + 4, int(std::lround(from.y))})));
  ASSERT_TRUE(scene->village_click.has_pending());
  EXPECT_FALSE(engine::get_bool(scene->village_click.pending, "stop_on_fatigue"));
  sim().player["stamina"] = Homestead::tired_stamina();
  frames(0.5);
  EXPECT_TRUE(scene->village_click.has_pending());
  EXPECT_NE(scene->pioneer.point().x, from.x);
}

TEST_F(ClickJobTest, AWorkTargetWithNoWayThereIsTooFar) {
  start();
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  place_player(1.0, 45.0);  // far off, out of reach
  Value target = work_target(anchor);
  target["work_cell"] = -1;
  scene->toolbar->toast_log.clear();
  scene->begin_work_walk(target);
  EXPECT_FALSE(scene->village_click.has_pending());
  ASSERT_FALSE(scene->toolbar->toast_log.empty());
  EXPECT_EQ(scene->toolbar->toast_log.back(), tr("CLICK_TOO_FAR"));
}

}  // namespace
}  // namespace vellmar::testing
