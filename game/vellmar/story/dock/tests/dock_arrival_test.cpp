// The first merchant ship's cut-scene in the running village scene: when it is offered and how
// long it waits, the sail, the hop ashore and the subtitles, the camera's blend, the sightlines,
// the finish that moors the ship, and the host and merchant kept on the dock afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/render/camera.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/story/dock/dock_arrival.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

TEST(DockShot, TheSailLeavesAtFullSpeedAndRestsOnTheLastPoint) {
  EXPECT_DOUBLE_EQ(DockShot::sail_distance(6, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(DockShot::sail_distance(6, 1.0), 5.0);
  EXPECT_DOUBLE_EQ(DockShot::sail_distance(6, 2.0), 5.0);
  EXPECT_DOUBLE_EQ(DockShot::sail_distance(1, 0.5), 0.0);
  // Full speed at the start (the slope of p + p^2 - p^3 is 1 at 0), none at the end.
  const double h = 1e-6;
  EXPECT_NEAR(DockShot::sail_distance(6, h) / h, 5.0, 1e-4);
  EXPECT_NEAR((DockShot::sail_distance(6, 1.0) - DockShot::sail_distance(6, 1.0 - h)) / h, 0.0,
              1e-4);
  EXPECT_NEAR(DockShot::hop(0.5), 0.09, 1e-12);
  EXPECT_NEAR(DockShot::hop(0.0), 0.0, 1e-12);
  EXPECT_NEAR(DockShot::hop(1.0), 0.0, 1e-12);
  // Subtitles: at least 3 s, else 0.15 s a character (Chinese characters count one each).
  EXPECT_DOUBLE_EQ(DockShot::line_seconds("0123456789"), 3.0);
  EXPECT_DOUBLE_EQ(DockShot::line_seconds(std::string(40, 'x')), 6.0);
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "码";
  EXPECT_DOUBLE_EQ(DockShot::line_seconds(forty), 6.0);
  EXPECT_DOUBLE_EQ(DockShot::line_seconds("码头", 2.4), 2.4);
}

TEST(DockShot, TheBlendStartsAsTheGameCameraAndEndsAsTheShot) {
  engine::Camera game;
  game.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  game.target = {10.0f, 0.0f, 12.0f};
  game.position = game.target + engine::Vec3{20.0f, 20.0f, 20.0f};
  game.ortho_height = 11.0f;
  const engine::Vec3 shot{3.0f, 1.5f, 4.0f}, aim{2.0f, 0.3f, 2.0f};
  const engine::Camera at0 = DockShot::blend(game, shot, aim, 0.0);
  EXPECT_NEAR(engine::length(at0.position - game.position), 0.0, 1e-3);
  EXPECT_NEAR(at0.fov_y_degrees, DockShot::game_fov(11.0), 1e-4);
  // The same height framed at the game camera's look point.
  const double half = std::tan(at0.fov_y_degrees / 2.0 * M_PI / 180.0);
  EXPECT_NEAR(2.0 * DockShot::GAME_DISTANCE * half, 11.0, 1e-3);
  const engine::Camera at1 = DockShot::blend(game, shot, aim, 1.0);
  EXPECT_NEAR(at1.fov_y_degrees, 40.0, 1e-4);
  EXPECT_NEAR(engine::length(at1.position - shot), 0.0, 1e-4);
  EXPECT_NEAR(engine::length(at1.target - aim), 0.0, 1e-4);
  EXPECT_EQ(at1.projection, engine::Camera::Projection::PERSPECTIVE);
  // Half way the camera stands between the two distances, still looking at its aim.
  const engine::Camera mid = DockShot::blend(game, shot, aim, 0.5);
  const double d = engine::length(mid.target - mid.position);
  EXPECT_GT(d, engine::length(shot - aim));
  EXPECT_LT(d, DockShot::GAME_DISTANCE);
}

TEST(DockShot, ASegmentHitsABoxOnlyWhereItCrossesIt) {
  const engine::Aabb box{{0, 0, 0}, {1, 1, 1}};
  struct Case {
    engine::Vec3 a, b;
    float grow;
    bool hit;
  };
  const Case cases[] = {
      {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 0.0f, true},    // straight through
      {{-1, 1.05f, 0.5f}, {2, 1.05f, 0.5f}, 0.0f, false},  // just above
      {{-1, 1.05f, 0.5f}, {2, 1.05f, 0.5f}, 0.07f, true},  // above, but within the margin
      {{-2, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, 0.0f, false},  // stops short
      {{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}, 0.0f, true},  // inside
  };
  for (const Case& c : cases)
    EXPECT_EQ(DockShot::segment_hits(box, c.a, c.b, c.grow), c.hit)
        << c.a.x << "," << c.a.y << " grow " << c.grow;
}

struct DockRun : VisitTest {
  int dock = -1;
  DockArrival* cut = nullptr;
  void SetUp() override {
    mount_visit();
    sim().player["guide_step"] = 6;
    cut = visit->cinema;
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->ready);
    Village& v = sim();
    dock = Land::index({9, 13});
    v.add_house(dock, "market");
    v.MARKET = dock;
    v.houses[std::to_string(dock)]["arrival_story"] = "pending";
    v.clock = 0.5;
    v.merchant_day = v.day;
    v.fleet = Value::array();
  }
  // A ship of today rowing in along `points` points to the berth.
  ShipRecord& send_ship(int points, const std::string& phase = "inbound", bool held = false) {
    Village& v = sim();
    const int berth = Harbor::berth(v, dock);
    EXPECT_GE(berth, 0);
    const MapPoint at = Land::lot_point(berth);
    Value path = Value::array();
    for (int i = points - 1; i >= 0; --i) path.push_back(Value::array({at.x - 0.9 * i, at.y}));
    v.fleet.push_back(Value{{"site", dock},
                            {"path", path},
                            {"phase", phase},
                            {"distance", 0.0},
                            {"yaw", 0.0},
                            {"delay", 0.0},
                            {"held", held},
                            {"mooring", berth},
                            {"voyage_day", v.day}});
    return v.fleet.back();
  }
  const Value& dock_record() { return sim().houses[std::to_string(dock)]; }
  void run_cut(double seconds, double dt = 1.0 / 30) {
    for (double t = 0.0; t < seconds - 1e-9 && cut->active(); t += dt) cut->tick(dt);
  }
};

TEST_F(DockRun, TheOfferHoldsInHarbourHoursForAShipOfTodayOrAnEmptyRiver) {
  Village& v = sim();
  struct Case {
    const char* name;
    std::function<void()> set;
    bool offered;
  };
  const Case cases[] = {
      {"a ship at dawn exactly", [&] { send_ship(4), v.clock = Harbor::DAWN; }, true},
      {"a ship at closing time", [&] { send_ship(4), v.clock = Harbor::CLOSE; }, false},
      {"a ship before dawn", [&] { send_ship(4), v.clock = Harbor::DAWN - 1e-6; }, false},
      {"an outbound ship", [&] { send_ship(4, "outbound"); }, false},
      {"a held ship", [&] { send_ship(4, "inbound", true); }, false},
      {"a ship of yesterday", [&] { send_ship(4)["voyage_day"] = v.day - 1; }, false},
      {"no ship, the merchant came today", [] {}, false},
      {"no ship, none came today", [&] { v.merchant_day = v.day - 1; }, true},
      {"the story seen", [&] { send_ship(4), v.houses[std::to_string(dock)]["arrival_story"] = "seen"; }, false},
      {"the dock ruined", [&] { send_ship(4), v.houses[std::to_string(dock)]["ruined"] = true; }, false},
  };
  for (const Case& c : cases) {
    v.fleet = Value::array();
    v.clock = 0.5;
    v.merchant_day = v.day;
    v.houses[std::to_string(dock)]["arrival_story"] = "pending";
    v.houses[std::to_string(dock)]["ruined"] = false;
    c.set();
    EXPECT_EQ(cut->available(), c.offered) << c.name;
    if (c.offered) {
      EXPECT_TRUE(cut->arrival_ship() || v.fleet.empty()) << c.name;
    }
  }
}

TEST_F(DockRun, TheDelayPausesUnderAWindowAndStartsOverWhenTheOfferEnds) {
  send_ship(4);
  const double wait = cut->story.reaction_seconds;
  EXPECT_FALSE(cut->ready_to_begin(wait * 0.6, false));
  EXPECT_FALSE(cut->ready_to_begin(wait, true)) << "a world modal holds the delay";
  EXPECT_NEAR(cut->reaction, wait * 0.6, 1e-12);
  sim().clock = Harbor::CLOSE;
  EXPECT_FALSE(cut->ready_to_begin(0.01, false));
  EXPECT_EQ(cut->reaction, 0.0) << "night resets it";
  sim().clock = 0.5;
  EXPECT_FALSE(cut->ready_to_begin(wait * 0.6, false));
  EXPECT_TRUE(cut->ready_to_begin(wait * 0.5, false));
  EXPECT_EQ(cut->reaction, 0.0);
}

TEST_F(DockRun, AShortRouteSailsWholeAndCancelFinishesWithEverythingSettled) {
  send_ship(3);  // fewer points than the story's approach
  Village& v = sim();
  const double clock = v.clock;
  ASSERT_TRUE(cut->start_arrival());
  ASSERT_TRUE(cut->active());
  EXPECT_EQ(cut->voyage["path"], v.fleet[0]["path"]);
  EXPECT_TRUE(visit->has_world_modal());
  // Accept before she is ashore does nothing.
  run_cut(3.0);
  cut->advance_requested.emit();
  EXPECT_FALSE(cut->talking);
  EXPECT_EQ(cut->line_index, -1);
  // The scene's frames leave the village still while the cut-scene plays.
  for (int i = 0; i < 10; ++i) frame(0.1);
  EXPECT_EQ(v.clock, clock);
  EXPECT_EQ(engine::get_text(v.fleet[0], "phase"), "inbound");
  cut->skipped.emit();
  EXPECT_FALSE(cut->active());
  EXPECT_EQ(engine::get_text(dock_record(), "arrival_story"), "seen");
  EXPECT_TRUE(engine::get_bool(dock_record(), "merchant_met"));
  EXPECT_EQ(engine::get_text(v.fleet[0], "phase"), "moored");
  // The merchant on her mark facing the host, the player on his; the records agree.
  VillageFigure* merchant = cut->passenger();
  ASSERT_NE(merchant, nullptr);
  const engine::Vec3 own = cut->mark(cut->frame_of_dock.passenger);
  const engine::Vec3 host = cut->mark(cut->frame_of_dock.host);
  const engine::Vec3 player = cut->mark(cut->frame_of_dock.player);
  EXPECT_NEAR(merchant->point.x, own.x, 1e-6);
  EXPECT_NEAR(merchant->point.y, own.z, 1e-6);
  EXPECT_NEAR(merchant->yaw, std::atan2(host.x - own.x, host.z - own.z), 1e-9);
  EXPECT_NEAR(engine::get_real(v.dock_merchant, "x"), own.x, 1e-6);
  EXPECT_NEAR(engine::get_real(v.dock_merchant, "y"), own.z, 1e-6);
  EXPECT_NEAR(engine::get_real(v.player, "x"), player.x, 1e-6);
  EXPECT_NEAR(engine::get_real(v.player, "y"), player.z, 1e-6);
  EXPECT_FALSE(cut->available()) << "never offered again";
  // The host and the merchant stand at the dock while the ship is moored.
  frame(0.05);
  ASSERT_NE(cut->host(), nullptr);
  EXPECT_TRUE(merchant->visible());
  EXPECT_EQ(visit->guide_in_village(), cut->host());
  EXPECT_NEAR(cut->host()->point.x, host.x, 1e-6);
  EXPECT_NEAR(cut->host()->point.y, host.z, 1e-6);
}

TEST_F(DockRun, TheSkiffSailsInTheMerchantHopsAshoreAndTheSubtitlesPlayToTheReturn) {
  send_ship(10);
  ASSERT_TRUE(cut->start_arrival());
  const DockStory& s = cut->story;
  // Sailing: the route's last six points; at the end of the sail the skiff rests on the last.
  ASSERT_EQ(cut->voyage["path"].size(), std::size_t(s.approach_cells));
  run_cut(s.bars_seconds + s.sail_seconds * 0.5);
  EXPECT_GT(cut->blend_amount, 0.8);
  EXPECT_TRUE(cut->staged);
  EXPECT_FALSE(cut->stepping);
  run_cut(s.sail_seconds * 0.5 + 1e-3, 1e-3);
  const Value& last = cut->voyage["path"].back();
  EXPECT_NEAR(cut->skiff_at.x, last[0].get<double>(), 1e-3);
  EXPECT_NEAR(cut->skiff_at.z, last[1].get<double>(), 1e-3);
  // The hop: half way through the landing she is 0.09 above the line from the seat.
  const double landing_start = cut->elapsed;
  run_cut(s.landing_seconds * 0.5, 1e-3);
  VillageFigure* merchant = cut->passenger();
  ASSERT_NE(merchant, nullptr);
  EXPECT_TRUE(merchant->visible());
  EXPECT_NEAR(cut->landing_step, (cut->elapsed - landing_start) / s.landing_seconds, 2e-3);
  const double q = cut->landing_step;
  const double line = cut->seat.y + (cut->mark(cut->frame_of_dock.passenger).y - cut->seat.y) * q;
  EXPECT_NEAR(merchant->height() - line, DockShot::hop(q), 1e-4);
  EXPECT_NEAR(DockShot::hop(q), 0.09, 1e-4);
  // Ashore: the conversation plays as subtitles the player can read.
  run_cut(s.landing_seconds * 0.5 + 0.05);
  ASSERT_TRUE(cut->talking);
  EXPECT_EQ(cut->line_index, 0);
  EXPECT_TRUE(cut->dialogue()->visible());
  EXPECT_TRUE(cut->dialogue()->subtitle_mode());
  // The bars and the subtitles cover the scene's width, each bar its share of the height.
  const engine::ui::vec2 screen = visit->size();
  ASSERT_GT(screen.x, 0.0f);
  EXPECT_FLOAT_EQ(cut->frame()->size().x, screen.x);
  EXPECT_NEAR(cut->upper()->size().y, framework::CinemaFrame::BAR_SHARE * screen.y, 0.5f);
  EXPECT_NEAR(cut->lower()->global_rect().position.y + cut->lower()->size().y, screen.y, 0.5f);
  EXPECT_GT(cut->dialogue()->size().x, 0.0f) << "the subtitles have room to show";
  EXPECT_EQ(cut->speaker, s.lines[0].who);
  EXPECT_NEAR(cut->shot.fov_y_degrees, 40.0, 1e-3);
  // A timed subtitle moves on by itself; accept moves on at once.
  run_cut(DockShot::line_seconds(engine::tr(s.lines[0].text)) + 0.05);
  EXPECT_EQ(cut->line_index, 1);
  for (std::size_t i = 1; i < s.lines.size(); ++i) cut->advance_requested.emit();
  EXPECT_GE(cut->closing_time, 0.0) << "the last line begins the return";
  EXPECT_TRUE(cut->active());
  run_cut(s.camera_blend_seconds + s.bars_seconds + 0.2);
  EXPECT_FALSE(cut->active());
  EXPECT_EQ(engine::get_text(sim().fleet[0], "phase"), "moored");
  auto* view = dynamic_cast<VillageView*>(visit->view3d);
  if (view) {
    EXPECT_EQ(view->shot_camera, nullptr) << "the game camera draws again";
  }
}

// With the view drawn, the merchant is a character of the village's world: she rows the skiff in
// herself, her hands on its oars, and lets go of them for the step ashore.
struct DockRowing : DockRun {
  OffscreenGl gl;
  void SetUp() override {
    if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
    DockRun::SetUp();
  }
  void TearDown() override {
    // The scene's characters go while the context that draws them still stands.
    if (visit && visit->parent()) tree.root()->remove_child(visit->parent());
  }
  // Where a bone of the character stands in its world.
  static engine::Vec3 bone_at(Actor& a, std::string_view bone) {
    const engine::Pose& pose = a.animator()->pose();
    const int b = pose.skeleton().find(bone);
    return engine::transform_point(a.world()->global_transform(a.skeleton_node()), pose.origin(b));
  }
};

TEST_F(DockRowing, TheMerchantRowsInWithHerHandsOnTheOarsAndLetsGoToStepAshore) {
  auto* view = dynamic_cast<VillageView*>(visit->view3d);
  ASSERT_NE(view, nullptr);
  frame(0.05);
  view->render_picture(gl.renderer());
  send_ship(10);
  ASSERT_TRUE(cut->start_arrival());
  const DockStory& s = cut->story;
  for (const double at : {0.3, 0.7}) {
    SCOPED_TRACE(at);
    run_cut(s.bars_seconds + s.sail_seconds * at - cut->elapsed);
    ASSERT_FALSE(cut->stepping);
    VillageFigure* merchant = cut->passenger();
    ASSERT_NE(merchant, nullptr);
    EXPECT_TRUE(merchant->visible()) << "she is on the river, not hidden";
    ASSERT_NE(merchant->actor(), nullptr);
    ASSERT_NE(cut->skiff, nullptr);
    EXPECT_EQ(cut->skiff->fisher, nullptr) << "no stand-in rows in her place";
    // Standing at the skiff's rowing place, the stroke's phase the oars'.
    EXPECT_NEAR(merchant->point.x, cut->seat.x, 1e-4);
    EXPECT_NEAR(merchant->point.y, cut->seat.z, 1e-4);
    ASSERT_NE(cut->rowing, nullptr);
    EXPECT_TRUE(cut->rowing->active);
    EXPECT_EQ(merchant->actor()->animator()->hook("Rowing"), cut->rowing.get());
    EXPECT_NEAR(cut->rowing->stroke, 4.6 * cut->elapsed, 1e-4);
    // Each hand closes on its oar's grip.
    Actor& her = *merchant->actor();
    const Ferry::Pivots& grips = cut->skiff->grips();
    ASSERT_EQ(cut->rowing->left_grip, grips[0]);
    ASSERT_EQ(cut->rowing->right_grip, grips[1]);
    for (const auto& [hand, grip] : {std::pair{"LeftHand", grips[0]}, {"RightHand", grips[1]}}) {
      const engine::Vec3 marker = engine::translation_of(view->world3d.global_transform(grip));
      EXPECT_LT(engine::length(bone_at(her, hand) - marker), 0.03f) << hand;
    }
  }
  // The step ashore: her hands leave the oars; once she stands there, the rowing is gone.
  run_cut(s.sail_seconds * 0.3 + s.landing_seconds * 0.5);
  ASSERT_TRUE(cut->stepping);
  ASSERT_NE(cut->rowing, nullptr);
  EXPECT_FALSE(cut->rowing->active);
  Actor* her = cut->passenger()->actor();
  cut->skipped.emit();
  EXPECT_EQ(cut->rowing, nullptr);
  ASSERT_NE(her, nullptr);
  EXPECT_EQ(her->animator()->hook("Rowing"), nullptr);
}

TEST_F(DockRun, SightlinesAreHiddenOnlyInTheWayAndRestoredExactly) {
  auto* view = dynamic_cast<VillageView*>(visit->view3d);
  if (!view || !view->props) GTEST_SKIP() << "no 3D view in this build";
  send_ship(6);
  // A tall post right between the shot and the party, and one far off.
  engine::World& w = view->world3d;
  const auto post = [&](engine::Vec3 at) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.parent = view->props;
    engine::MeshData data;
    data.positions = {{-0.1f, 0.0f, -0.1f}, {0.1f, 0.0f, -0.1f}, {0.1f, 2.0f, 0.1f}};
    data.indices = {0, 1, 2};
    data.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    n.mesh = engine::Mesh::make(data);
    n.transform = engine::translation(at);
    return w.add(n);
  };
  cut->prepare_stage();
  const engine::Vec3 meeting = cut->frame_of_dock.meeting;
  const engine::NodeId far = post(meeting + engine::Vec3{30.0f, 0.0f, 0.0f});
  ASSERT_TRUE(cut->start_arrival());
  // The post that blocks the view is placed once the shot has closed in: half way along the
  // sightline to the host.
  run_cut(cut->story.bars_seconds + cut->story.camera_blend_seconds);
  ASSERT_GT(cut->blend_amount, 0.8);
  const engine::Vec3 host = cut->mark(cut->frame_of_dock.host) + engine::Vec3{0.0f, 0.35f, 0.0f};
  const engine::Vec3 between = host + (cut->shot.position - host) * 0.5f;
  const engine::NodeId near = post({between.x, between.y - 1.0f, between.z});
  const engine::Mat4 near_at = w.node(near)->transform;
  cut->restore_sightlines();
  cut->prepare_sightlines();
  bool listed_far = false, listed_near = false;
  for (const auto& s : cut->sightlines) {
    listed_far = listed_far || s.node == far;
    listed_near = listed_near || s.node == near;
  }
  EXPECT_FALSE(listed_far) << "beyond the reach round the meeting point";
  EXPECT_TRUE(listed_near);
  run_cut(0.1);
  EXPECT_FALSE(w.node(near)->visible);
  EXPECT_TRUE(w.node(far)->visible);
  cut->skipped.emit();
  EXPECT_TRUE(w.node(near)->visible);
  EXPECT_EQ(0, std::memcmp(w.node(near)->transform.m, near_at.m, sizeof near_at.m));
  EXPECT_TRUE(cut->sightlines.empty());
}

TEST_F(DockRun, ALaterDaysFirstShipPlaysTheArrivalTheMerchantTradesAndASaveKeepsItSeen) {
  // Through the scene's own frames: the offer waits its delay, the cut-scene plays out timed.
  sim().merchant_day = sim().day - 1;  // no ship has come today: the harbour is asked for one
  double t = run_until([&] { return cut->active(); }, 10.0);
  ASSERT_TRUE(cut->active()) << "offered after " << t << " s";
  EXPECT_GE(t, cut->story.reaction_seconds - 0.06);
  ASSERT_FALSE(sim().fleet.empty());
  bool subtitled = false;
  run_until(
      [&] {
        subtitled = subtitled || (cut->dialogue()->visible() && !cut->dialogue()->caption_text()->text().empty());
        return !cut->active();
      },
      60.0);
  EXPECT_TRUE(subtitled) << "the conversation reached the screen";
  ASSERT_FALSE(cut->active());
  EXPECT_EQ(engine::get_text(dock_record(), "arrival_story"), "seen");
  EXPECT_TRUE(Harbor::merchant_at_dock(sim()));
  // Talking to her now opens the greeting and then her trade.
  visit->talk_to_dock_merchant(dock);
  ASSERT_TRUE(visit->merchant_dialogue->visible());
  EXPECT_TRUE(cut->greeting);
  // Saved and loaded, the story stays seen (the written data taken as the loader's, through
  // its text form).
  Value data = Value::parse(Snapshot::build_data(sim(), {}).dump());
  EXPECT_EQ(data["houses"][std::to_string(dock)]["arrival_story"], "seen");
  Snapshot::DecodedSectionRecord decoded(std::move(data), Snapshot::CURRENT_VERSION);
  Village back(0);
  ASSERT_TRUE(Migration::restore_sim(back, decoded, "vellmar"));
  EXPECT_EQ(engine::get_text(*back.house(dock), "arrival_story"), "seen");
  EXPECT_TRUE(engine::get_bool(*back.house(dock), "merchant_met"));
}

}  // namespace
}  // namespace vellmar::testing
