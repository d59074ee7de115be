// Where the guide is handed from one place to another: the wharf host standing in for her while
// the dock merchant is ashore, the arrival's guide kept by the village after the welcome, the
// field visit's last place taken back by her village figure, and the work overlay's marks over
// the waiting household and over her once the view draws them.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "game/vellmar/characters/actor/figure_gpu.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"

namespace vellmar::testing {
namespace {

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

struct HandoverTest : VisitTest {
  int dock = -1;
  // A dock at (9, 13) with a ship of today moored at its berth: the merchant is ashore.
  void moor_a_ship() {
    Village& v = sim();
    dock = Land::index({9, 13});
    v.add_house(dock, "market");
    v.MARKET = dock;
    v.clock = 0.5;
    v.merchant_day = v.day;
    const int berth = Harbor::berth(v, dock);
    ASSERT_GE(berth, 0);
    const MapPoint at = Land::lot_point(berth);
    v.fleet = engine::Value::array(
        {engine::Value{{"site", dock},
                       {"path", engine::Value::array({engine::Value::array({at.x - 3.0, at.y}),
                                                      engine::Value::array({at.x, at.y})})},
                       {"phase", "inbound"},
                       {"distance", 0.5},
                       {"yaw", 0.0},
                       {"delay", 0.0},
                       {"held", false},
                       {"mooring", berth},
                       {"voyage_day", v.day}}});
    Harbor::complete_arrival(v, v.fleet[0]);
    ASSERT_TRUE(Harbor::merchant_at_dock(v));
  }
  MapPoint merchant() {
    return {engine::get_real(sim().dock_merchant, "x"), engine::get_real(sim().dock_merchant, "y")};
  }
  void read_conversation() {
    // She walks up, says each line once it shows, and the camera glides back: the stage's
    // frames only, so the village does not move on in the frame the visit ends.
    for (int i = 0; i < 2000 && visit->manor_stage && visit->manor_stage->mode == "field_visit";
         ++i) {
      tree.process_frame(0.05);
      if (visit->manor_stage->mode == "field_visit") visit->manor_stage->advance_line();
    }
  }
};

TEST_F(HandoverTest, TheWharfHostIsTheGuideWhileTheMerchantIsAshore) {
  mount_visit();
  sim().player["guide_step"] = 6;
  moor_a_ship();
  frame(0.05);
  VillageFigure* host = visit->cinema->host();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(visit->field_duvivo, nullptr);
  EXPECT_FALSE(visit->field_duvivo->visible()) << "she stands at the dock, not at the gate";
  EXPECT_EQ(visit->guide_in_village(), host);
  EXPECT_LT(distance(host->point, merchant()), 1.5);
  EXPECT_TRUE(visit->pioneer._fits(host->point));
  // Talking to the guide happens at the dock now.
  stand_at({host->point.x + 0.4, host->point.y});
  engine::Value t = visit->interaction_target("interact");
  EXPECT_EQ(engine::get_text(t, "kind"), "duvivo");
  const MapPoint offered{t["point"][0].get<double>(), t["point"][1].get<double>()};
  EXPECT_LT(distance(offered, host->point), 1e-9) << t.dump();
  stand_at(visit->duvivo_idle_point());
  EXPECT_NE(engine::get_text(visit->interaction_target("interact"), "kind"), "duvivo");
  // The talk takes her onto the stage and gives her back to the dock.
  stand_at({host->point.x + 0.4, host->point.y});
  visit->start_field_conversation(false);
  EXPECT_FALSE(host->visible());
  read_conversation();
  EXPECT_EQ(visit->cinema->host(), host);
  // The ship gone, or the dock in ruins: she is back at the gate.
  for (const bool ruin : {false, true}) {
    if (ruin) {
      moor_a_ship();
      frame(0.05);
      ASSERT_NE(visit->cinema->host(), nullptr);
      sim().houses[std::to_string(dock)]["ruined"] = true;
    } else {
      sim().fleet = engine::Value::array();
    }
    frame(0.05);
    EXPECT_EQ(visit->cinema->host(), nullptr) << (ruin ? "ruined" : "sailed");
    EXPECT_TRUE(visit->field_duvivo->visible());
    EXPECT_EQ(visit->guide_in_village(), visit->field_duvivo);
  }
}

TEST_F(HandoverTest, SheStaysWhereTheTalkLeftHerAndWalksHomeOnlyFromAfar) {
  mount_visit();
  sim().player["guide_step"] = 6;
  visit->sync_field_guide_actor(0.0);
  const MapPoint idle = visit->duvivo_idle_point();
  struct Case {
    double east;  // the player's distance east of her idle point
    bool walks;   // she walks home afterwards
  };
  for (const Case c : {Case{1.0, false}, Case{3.0, true}}) {
    visit->reset_duvivo_idle();
    const MapPoint me{idle.x + c.east, idle.y};
    ASSERT_TRUE(visit->segment_clear(idle, me));
    stand_at(me);
    visit->start_field_conversation(false);
    read_conversation();
    // She came from the west and stopped short of the player, facing him.
    const MapPoint talked{me.x - ManorStage::STOP_WITHIN, me.y};
    EXPECT_EQ(visit->is_duvivo_returning(), c.walks) << c.east;
    if (!c.walks) {
      EXPECT_LT(distance(visit->field_duvivo->point, talked), 1e-5);
      EXPECT_NEAR(visit->field_duvivo->yaw, std::numbers::pi / 2.0, 1e-6);
      continue;
    }
    const double took = run_until([this] { return !visit->is_duvivo_returning(); }, 30.0, 0.02);
    EXPECT_NEAR(took, distance(talked, idle) / VillageFigure::WALK, 0.05);
    EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-6);
  }
}

TEST_F(HandoverTest, TheArrivalsGuideStaysInTheVillageAndWalksHomeFromTheWelcome) {
  mount_visit();
  sim().player["intro_seen"] = false;
  visit->setup_homestead_stage();
  const MapPoint idle = visit->duvivo_idle_point();
  const MapPoint me{idle.x + 4.0, idle.y + 1.0};
  stand_at(me);
  // The arrival shot hands her over to the north-east of the player.
  GuideHandover handover;
  handover.transform = engine::multiply(engine::translation({float(me.x + 2.0), 0.0f, float(me.y - 2.0)}),
                                        engine::rotation(-2.4f, {0.0f, 1.0f, 0.0f}));
  handover.size = 2.15;
  const MapPoint arrival_at = ManorStage::map_point_of(handover.transform);
  visit->manor_stage->village_reached.emit(handover);
  ASSERT_NE(visit->field_duvivo, nullptr);
  EXPECT_LT(distance(visit->field_duvivo->point, {me.x + 2.0, me.y - 2.0}), 1e-5);
  EXPECT_NEAR(visit->field_duvivo->yaw, -2.4, 1e-5);
  EXPECT_FALSE(visit->field_duvivo->visible()) << "the welcome is held on the stage";
  ASSERT_EQ(visit->manor_stage->mode, "field_visit");
  read_conversation();
  EXPECT_TRUE(engine::get_bool(sim().player, "intro_seen"));
  // At the welcome she waits where the arrival left her, walks to the starter chest when the
  // village shows one, and walks home from there.
  const MapPoint talked = ManorStage::map_point_of(visit->manor_stage->last_guide_transform);
  const int locker = ManorStage::starter_locker(sim());
  auto* view = dynamic_cast<VillageView*>(visit->view3d);
  if (locker >= 0 && view && view->model_bounds(locker)) {
    const MapPoint c = sim().base_center(locker);
    const engine::Vec3 chest = VillageView::grid_point({float(c.x), float(c.y)});
    EXPECT_LT(distance(talked, {chest.x, chest.z + 0.48}), 1e-4) << "in front of the chest";
  } else {
    EXPECT_LT(distance(talked, arrival_at), 1e-5);
  }
  EXPECT_TRUE(visit->field_duvivo->visible());
  EXPECT_EQ(visit->duvivo_return_mode, "home");
  VillageFigure* guide = visit->field_duvivo;
  run_until([this] { return !visit->is_duvivo_returning(); }, 60.0, 0.02);
  EXPECT_EQ(visit->field_duvivo, guide) << "the same figure, not a second one";
  EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-6);
}

TEST_F(HandoverTest, TheWorkOverlayMarksTheWaitingHouseholdAndTheGuideOnceDrawn) {
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  engine::Renderer& renderer = gl.renderer();
  {
    mount_visit();
    auto* view = dynamic_cast<VillageView*>(visit->view3d);
    ASSERT_NE(view, nullptr);
    sim().player["training"] = "skip";
    sim().player["guide_step"] = 4;
    stand_at({12.0, 30.0});
    frame(0.05);
    view->render_picture(renderer);
    run_until([this] { return visit->household_ready(); }, 60.0);
    ASSERT_TRUE(visit->household_ready());
    frame(0.05);
    WorkProgress& overlay = *view->work_progress;
    const engine::NodeId household = visit->household_visitor->actor_node();
    const engine::NodeId guide = visit->field_duvivo->actor_node();
    ASSERT_NE(household, 0u);
    ASSERT_NE(guide, 0u);
    EXPECT_EQ(overlay.household_node, household);
    EXPECT_EQ(overlay.duvivo_node, guide);
    // The "!" stands over the visitor's character, drawn by the overlay alone.
    overlay.sample_in = 0.0;
    overlay.sync(*view, 0.0);
    const MapPoint at = visit->household_visitor->point;
    int marks = 0;
    for (const WorkProgress::Intent& i : overlay.intents)
      if (distance(i.point, at) < 1e-3) ++marks;
    EXPECT_EQ(marks, 1);
    // A hidden guide hides her character, which the overlay then passes over.
    visit->field_duvivo->hide();
    visit->sync_village_figures(0.0);
    EXPECT_FALSE(view->world3d.visible_in_tree(guide));
    visit->field_duvivo->show();
    visit->sync_village_figures(0.0);
    EXPECT_TRUE(view->world3d.visible_in_tree(guide));
    // Sent away until tomorrow: no household mark any more.
    sim().player["household_return_day"] = sim().day + 1;
    frame(0.05);
    EXPECT_EQ(overlay.household_node, 0u);
    tree.root()->remove_child(visit->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
