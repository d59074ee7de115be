// Held work in the running village on a fake frame clock: the quick tap that opens an order's
// sheet, the hold that hammers, releases and reach that end it, exhaustion, one stroke's work,
// and a held F crafting batch after batch at a station.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;

TEST_F(WorkHoldTest, ARightClickOnAnOrderTapsItsSheetOnlyWhenReleasedWithinAQuarterSecond) {
  start();
  ASSERT_FALSE(scene->has_world_modal());
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0) << place_order(sim(), "warehouse", {Land::index({6, 16})}).key;
  // Released at 0.2 s: the sheet opens, no work was done.
  scene->begin_work_hold("order", anchor, engine::MOUSE_BUTTON_RIGHT, true);
  frames(0.2);
  EXPECT_EQ(scene->held_work_kind, "order");
  scene->release_work_hold(engine::MOUSE_BUTTON_RIGHT, false);
  EXPECT_NE(scene->order_modal, nullptr);
  EXPECT_EQ(work_of(anchor), 0.0);
  EXPECT_EQ(scene->held_work_kind, "");
  scene->_close_order_modal();
  frame(0.0);
  ASSERT_EQ(scene->order_modal, nullptr);
  // Released at 0.3 s: the hammer is already swinging, the sheet stays shut.
  scene->begin_work_hold("order", anchor, engine::MOUSE_BUTTON_RIGHT, true);
  frames(0.3);
  EXPECT_FALSE(scene->pioneer.tool_ready()) << "the stroke started";
  scene->release_work_hold(engine::MOUSE_BUTTON_RIGHT, false);
  EXPECT_EQ(scene->order_modal, nullptr);
  // A cancelled release never taps, whatever the time.
  frames(1.5);
  scene->begin_work_hold("order", anchor, engine::MOUSE_BUTTON_RIGHT, true);
  frames(0.1);
  scene->release_work_hold(engine::MOUSE_BUTTON_RIGHT, true);
  EXPECT_EQ(scene->order_modal, nullptr);
  EXPECT_EQ(scene->held_work_source, 0);
}

TEST_F(WorkHoldTest, AHoldEndsOnlyByItsOwnReleaseOrByLeavingReach) {
  start();
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  scene->begin_work_hold("order", anchor, engine::KEY_C, std::function<void()>());
  EXPECT_FALSE(scene->pioneer.tool_ready()) << "no tap: the first stroke starts at once";
  scene->release_work_hold(engine::KEY_X, false);
  scene->release_work_hold(engine::MOUSE_BUTTON_LEFT, false);
  scene->release_work_hold(0, false);
  EXPECT_EQ(scene->held_work_source, engine::KEY_C);
  frames(2.0);
  EXPECT_GT(work_of(anchor), 0.0) << "strokes land while held";
  // Walking off: the next frame ends the hold.
  place_player(engine::get_real(sim().player, "x"), engine::get_real(sim().player, "y") + 3.0);
  frame(0.05);
  EXPECT_EQ(scene->held_work_kind, "");
  EXPECT_EQ(scene->held_work_target, -1);
}

TEST_F(WorkHoldTest, ExhaustionStopsTheHoldAndIsToldOnce) {
  start();
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  // One stroke more and the player collapses.
  sim().player["stamina"] = Homestead::pass_out_stamina() + 0.2;
  sim().player["exhausted"] = true;
  scene->begin_work_hold("order", anchor, engine::KEY_C, std::function<void()>());
  frames(3.0);
  const std::string passed_out = tr("TOOL_PASSED_OUT");
  EXPECT_TRUE(engine::get_bool(sim().player, "passed_out"));
  EXPECT_EQ(work_of(anchor), 0.0) << "a collapsing stroke adds nothing";
  EXPECT_EQ(scene->alert_text(), passed_out);
  EXPECT_EQ(std::count(scene->toolbar->toast_log.begin(), scene->toolbar->toast_log.end(), passed_out), 1);
  EXPECT_FALSE(scene->can_continue_work_hold());
  EXPECT_EQ(scene->work_at_order(anchor), "") << "no stroke while passed out";
}

TEST_F(WorkHoldTest, AStrokeAddsTheHammersTimeAndTheLastOneOnlyWhatIsLeft) {
  start(0.9);
  const int anchor = order_beside_player();
  ASSERT_GE(anchor, 0);
  const std::int64_t id = engine::get_int(*order_at(anchor), "id");
  const double required = required_work(*order_at(anchor));
  ASSERT_GT(required, 2.0);
  const auto& cfg = ConfigDB::cfg();
  const double per_second = cfg.construction_effort * cfg.stamina_per_effort;
  double stamina = engine::get_real(sim().player, "stamina");
  EXPECT_EQ(scene->apply_order_swing(id), "");
  EXPECT_NEAR(work_of(anchor), 1.537, 1e-9);  // (0.9 + 0.16) x 1.45
  EXPECT_NEAR(stamina - engine::get_real(sim().player, "stamina"), 1.537 * per_second, 1e-9);
  // Half a second short of done: the stroke gives exactly that and says the order stands.
  for (engine::Value& o : sim().orders)
    if (engine::get_int(o, "anchor", -1) == anchor) o["work"] = required - 0.5;
  stamina = engine::get_real(sim().player, "stamina");
  const std::string line = scene->apply_order_swing(id);
  EXPECT_EQ(order_at(anchor), nullptr);
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line, News::body(sim().report_line));
  EXPECT_NEAR(stamina - engine::get_real(sim().player, "stamina"), 0.5 * per_second, 1e-9);
  EXPECT_EQ(scene->apply_order_swing(id), "") << "the order is gone";
}

TEST_F(WorkHoldTest, AHeldFCraftsBatchAfterBatchUntilTheMaterialsRunOut) {
  start(0.9, false);
  const int kiln = station_beside_player("kiln");
  ASSERT_GE(kiln, 0);
  sim().player["economy"]["recipes"].push_back("kiln_charcoal");
  (*sim().house(kiln))["queue"] = engine::Value::array({"charcoal"});
  carry("wood", 7);  // two batches of three
  ASSERT_TRUE(scene->pioneer.in_reach("station", kiln));
  int batches = 0;
  std::string last;
  scene->begin_work_hold("station", kiln, engine::KEY_F, std::function<void()>());
  batches += engine::find(sim().player, "hand_batch") && !sim().player["hand_batch"].empty();
  for (int i = 0; i < 2000 && !scene->held_work_kind.empty(); ++i) {
    const bool before =
        engine::find(sim().player, "hand_batch") && !sim().player["hand_batch"].empty();
    frame(0.05);
    const bool after =
        engine::find(sim().player, "hand_batch") && !sim().player["hand_batch"].empty();
    batches += after && !before;
    last = scene->alert_text();
  }
  EXPECT_EQ(batches, 2);
  EXPECT_EQ(scene->held_work_kind, "") << "the third batch could not start";
  const Result refused = Economy::start_next(sim(), kiln);
  EXPECT_EQ(refused.key, "WORK_LACKS_ITEM");
  EXPECT_EQ(last, refused.message());
}

}  // namespace
}  // namespace vellmar::testing
