// The story director on the real village scene and dialogue box: whether a story fades in, where
// the cast stands, who is labelled how, the letterbox, the bonds and walk offs at the end, the
// residents a visitor stands in for, the guide's way home, the lines read on by the cancel key,
// and the records it refuses; the interface comes back after each and the village stands still.
#include <numbers>

#include "framework/dialogue/dialogue_box.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/story/director/tests/director_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

// Yaw 0 looks along +y and grows towards +x, so x goes first into atan2: a point due east gives
// pi/2. The same convention lets sin(yaw) step x and cos(yaw) step y in the ring cases below.
double yaw_to(MapPoint a, MapPoint b) { return std::atan2(b.x - a.x, b.y - a.y); }
// The unsigned shortest turn between two yaws, needed because plain subtraction fails across the
// seam at pi. From 3.0 to -3.0 the difference is -6.0; adding a full turn leaves 0.283.
double arc(double a, double b) {
  double d = std::fmod(b - a, 2.0 * std::numbers::pi);
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  if (d < -std::numbers::pi) d += 2.0 * std::numbers::pi;
  return std::abs(d);
}

// One line costs two presses: the first shows it whole, the second ends the story. Cases that
// press by hand count on this.
const Value GUIDE_LINE = Value::array({SystemStories::_line("duvivo", "今天的风不小。")});
const Value TWO_LINES = Value::array({SystemStories::_line("gu", "木料备齐了。"),
                                      SystemStories::_line("xu_wanqing", "我记下了。")});

// The faked display matters here: without one a fade finishes inside the call, so `fading` would
// read false in every case and the near and far ones would look alike.
TEST_F(DirectorTest, TheGuideAloneNearbyNeedsNoFadeAndStandsWhereSheIs) {
  start();
  display();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  const MapPoint idle = own->point;
  struct Case {
    double away;       // the player's distance east of the guide
    bool fades;
    bool at_her_point;  // her story figure stands where she stood
  };
  // The first three distances need no fade, 3.0 does. At 0.4 she stands too close to the player,
  // so her story figure is set elsewhere although nothing fades.
  for (const Case c : {Case{1.5, false, true}, Case{0.4, false, false}, Case{2.4, false, true},
                       Case{3.0, true, false}}) {
    SCOPED_TRACE(c.away);
    ended.clear();
    // The previous case's story may have left her own figure off its idle place, and the distance
    // to the player is measured from there.
    visit->reset_duvivo_idle();
    const MapPoint p{idle.x + c.away, idle.y};
    stand_at(p);
    const auto before = shown_layers();
    ASSERT_FALSE(before.empty()) << "the HUD shows in free play";
    d().play_story(record("T1", "A", Value::array({"duvivo"}), GUIDE_LINE));
    // Checked right after the call, with no frame run: the choice to fade is made inside
    // play_story.
    EXPECT_EQ(d().fading, c.fades);
    if (c.fades) run(0.5);  // staged at black
    ASSERT_NE(d().figure("duvivo"), nullptr);
    EXPECT_EQ(d().spawned.size(), 1u);
    EXPECT_FALSE(own->visible()) << "her own figure gives way to the story's";
    EXPECT_TRUE(d().hidden_duvivo);
    const MapPoint at = d().figure("duvivo")->point;
    if (c.at_her_point) {
      EXPECT_LT(distance(at, idle), 1e-9);
    } else {
      EXPECT_GT(distance(at, idle), 1e-6);
    }
    // Without a fade the staging and the first line are both done before play_story returns.
    if (!c.fades) {
      EXPECT_EQ(d().mode, "story");
      EXPECT_TRUE(d().dialogue()->visible());
    }
    EXPECT_EQ(shown_layers(), std::vector<std::string>{}) << "no HUD while the story plays";
    read_all();
    EXPECT_EQ(ended, std::vector<std::string>{"T1"});
    EXPECT_TRUE(own->visible());
    EXPECT_FALSE(clock_moved);
    if (!c.fades) {
      EXPECT_EQ(shown_layers(), before);
    }
  }
}

TEST_F(DirectorTest, TwoTownspeopleFadeInAndAreStagedAtBlack) {
  start();
  display();
  stand_at({12.0, 30.0});
  d().play_story(record("T2", "B", Value::array({"gu", "xu_wanqing"}), TWO_LINES));
  EXPECT_TRUE(d().fading);
  EXPECT_EQ(d().mode, "story_transition");
  EXPECT_TRUE(d().spawned.empty()) << "nobody stands there before the screen is black";
  // Eight frames of 0.05 s stop just short of black, and the two further frames below pass it, so
  // the staging is pinned to that moment.
  run(0.4);
  EXPECT_TRUE(d().spawned.empty());
  run(0.1);  // black at 0.44 s
  EXPECT_EQ(d().spawned.size(), 2u);
  EXPECT_FALSE(d().dialogue()->visible()) << "the lines wait for the fade back";
  // This brings the total to 1.2 s, enough for the way back from black; only then do the mode
  // change and the box open.
  run(0.7);
  EXPECT_FALSE(d().fading);
  EXPECT_EQ(d().mode, "story");
  EXPECT_TRUE(d().dialogue()->visible());
  EXPECT_FALSE(d().curtain()->visible());
  read_all();
  EXPECT_EQ(ended, std::vector<std::string>{"T2"});
  EXPECT_FALSE(clock_moved);
}

// First the pure ring formula is checked round an arbitrary point, then the real staging, which
// may shift each candidate to suit the ground and the figures already placed.
TEST_F(DirectorTest, ASixFoldCastStandsOnTheRingThenOnFreeCells) {
  // The ring before the free cells: angles 0.45, -0.45, 1.05, -1.05, 1.55, 0.45 and radii
  // 1.05, 1.05, 1.21, 1.21, 1.37, 1.37.
  const double angles[] = {0.45, -0.45, 1.05, -1.05, 1.55, 0.45};
  // Each pair of candidates lies 0.16 further out than the one before. The sixth repeats the first
  // angle, only 0.32 beyond it, so the two can easily want the same cell. The first, round (10,
  // 20), is about (10.457, 20.945).
  const double radii[] = {1.05, 1.05, 1.21, 1.21, 1.37, 1.37};
  const MapPoint o{10.0, 20.0};
  for (int i = 0; i < 6; ++i) {
    const MapPoint c = VillageStoryDirector::ring_candidate(o, i);
    EXPECT_NEAR(distance(o, c), radii[i], 1e-12) << i;
    EXPECT_NEAR(yaw_to(o, c), angles[i], 1e-12) << i;
  }
  start();
  const MapPoint p{12.0, 30.0};
  stand_at(p);
  const Value cast =
      Value::array({"gu", "xu_wanqing", "gu_tong", "shen_aqin", "shen_chao", "zhou_jing"});
  d().play_story(record("T3", "B", cast, TWO_LINES));
  // No display is faked in this test, so the cast is already staged when play_story returns.
  ASSERT_EQ(d().spawned.size(), 6u);
  std::vector<MapPoint> taken;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const VillageFigure* f = d().spawned[std::size_t(i)].second.get();
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->yaw, yaw_to(f->point, p), 1e-9) << "turned to the player";
    // Its ring candidate's nearest free cell, unless an earlier one stands there; a cell
    // nearer the player than 0.55 gives way to the candidate's direction at 1.0.
    const MapPoint nearest = visit->pioneer._free_near(VillageStoryDirector::ring_candidate(p, i));
    bool shared = false;
    // Half a cell is the tolerance: an earlier figure closer than that to the wanted cell counts
    // as standing on it.
    for (const MapPoint t : taken) shared = shared || distance(t, nearest) < 0.5;
    // The fallback ignores free cells and stands exactly 1.0 from the player along the candidate's
    // angle, for the first about (12.435, 30.900). Such a figure is not added to `taken`, so later
    // ones are not measured against it.
    if (distance(nearest, p) < 0.55) {
      EXPECT_LT(distance(f->point, {p.x + std::sin(angles[i]), p.y + std::cos(angles[i])}), 1e-9);
      continue;
    }
    if (!shared) {
      EXPECT_LT(distance(f->point, nearest), 1e-9);
    } else {
      // Where a crowded figure ends up depends on the search, so only the rules are checked:
      // ground the avatar fits on, and the spacing below.
      EXPECT_TRUE(visit->pioneer._fits(f->point));
    }
    for (const MapPoint t : taken) EXPECT_GE(distance(t, f->point), 0.5) << "one to a cell";
    taken.push_back(f->point);
  }
  // The player faces the first spot.
  EXPECT_NEAR(engine::get_real(sim().player, "facing"), yaw_to(p, d().spawned[0].second.node->point),
              1e-9);
  read_all();
}

// The ground of the opening pair's cases: each test refuses the offsets it names.
struct Ground {
  // Each list holds refused points. The cases write them as offsets from the player, and the test
  // shifts them to map points before asking for spots.
  std::vector<MapPoint> off_land, unfit, wet, resource;
  // Compared with a tolerance because both sides are sums of the player's point and an offset.
  static bool has(const std::vector<MapPoint>& list, MapPoint q) {
    for (const MapPoint m : list)
      if (distance(m, q) < 1e-9) return true;
    return false;
  }
  // The predicates keep a pointer to this Ground, so it has to outlive the SpotGround made from
  // it. The test's local copy does, through the whole call.
  VillageStoryDirector::SpotGround spots() const {
    VillageStoryDirector::SpotGround g;
    g.on_land = [this](MapPoint q) { return !has(off_land, q); };
    g.fits = [this](MapPoint q) { return !has(unfit, q); };
    g.dry = [this](MapPoint q) { return !has(wet, q); };
    g.bare = [this](MapPoint q) { return !has(resource, q); };
    return g;
  }
};

// Needs no scene: opening_spots is given its four ground questions as functions, so every refusal
// can be set up by hand.
TEST(OpeningPair, TakesTheFirstTwoOffsetsTheGroundAndTheScreenLet) {
  struct Case {
    const char* name;
    Ground ground;
    std::vector<MapPoint> expected;  // offsets from the player
  };
  // The middle cases each use a different list, showing that any one of the four questions can
  // refuse an offset on its own. The last case shows the result may hold fewer than two spots.
  const Case cases[] = {
      {"all open", {}, {{1.2, 0.2}, {0.1, 1.25}}},
      {"off the land", {{{1.2, 0.2}}, {}, {}, {}}, {{0.1, 1.25}, {1.1, -0.6}}},
      {"the avatar cannot stand", {{}, {{1.2, 0.2}, {0.1, 1.25}}, {}, {}}, {{1.1, -0.6}, {-0.8, 1.0}}},
      // Without the second offset the third lies within 0.85 across the screen of the first.
      {"the water's edge", {{}, {}, {{0.1, 1.25}}, {}}, {{1.2, 0.2}, {-0.8, 1.0}}},
      {"a resource", {{}, {}, {}, {{1.2, 0.2}}}, {{0.1, 1.25}, {1.1, -0.6}}},
      // Of the last five only (1.8, 1.6), too near the player's column, and (-0.2, 1.8) are open.
      {"one left",
       {{{1.2, 0.2}, {0.1, 1.25}, {1.1, -0.6}, {-0.8, 1.0}, {-1.0, 0.0}, {0.0, -1.1}},
        {{1.9, 0.6}, {2.1, -0.4}, {-1.7, 0.2}},
        {},
        {}},
       {{-0.2, 1.8}}},
  };
  const MapPoint p{10.0, 20.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the shift below changes the points in place and the cases are const.
    Ground g = c.ground;
    for (auto* list : {&g.off_land, &g.unfit, &g.wet, &g.resource})
      for (MapPoint& m : *list) m = {p.x + m.x, p.y + m.y};
    const std::vector<MapPoint> got = VillageStoryDirector::opening_spots(p, g.spots());
    // Fatal on a mismatch, since the loop below indexes the expected list by the size of the
    // result.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_LT(distance(got[i], {p.x + c.expected[i].x, p.y + c.expected[i].y}), 1e-9) << i;
  }
}

TEST_F(DirectorTest, TheInnsOpeningPairStandsOnItsOffsetsAndAThreesomeOnTheRing) {
  start();
  const MapPoint p{12.0, 30.0};
  stand_at(p);
  const Value pair = SystemStories::build("S13", &sim(), {{"kind", "inn"}});
  ASSERT_EQ(pair["actors"].size(), 2u);
  d().play_story(pair);
  ASSERT_EQ(d().spawned.size(), 2u);
  // The expected spots come from the same static function, fed with questions asked of the real
  // village, so the test follows the actual terrain instead of fixed coordinates.
  VillageStoryDirector::SpotGround ground;
  ground.fits = [this](MapPoint q) { return visit->pioneer._fits(q); };
  // A point belongs to the cell it rounds to: (13.2, 30.2) is cell (13, 30). A negative index
  // means the cell is off the land.
  ground.on_land = [](MapPoint q) {
    return Land::index({int(std::lround(q.x)), int(std::lround(q.y))}) >= 0;
  };
  ground.dry = [this](MapPoint q) { return sim().land.bank_height(q) >= -0.04; };
  ground.bare = [this](MapPoint q) {
    return !visit->world->resource_spots.contains(
        Land::index({int(std::lround(q.x)), int(std::lround(q.y))}));
  };
  const auto spots = VillageStoryDirector::opening_spots(p, ground);
  // With fewer than two spots there would be nothing to compare the pair with, so the test stops
  // here.
  ASSERT_EQ(spots.size(), 2u) << "open ground round the player";
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_LT(distance(d().spawned[i].second.node->point, spots[i]), 1e-9);
  read_all();
  // Three entries: the ring.
  const Value three = SystemStories::build("S13", &sim(), {{"kind", "freight"}});
  ASSERT_EQ(three["actors"].size(), 3u);
  // Possible only because the pair's story was read to its end; a story asked for while another
  // plays is ignored.
  d().play_story(three);
  ASSERT_EQ(d().spawned.size(), 3u);
  // Only the first figure is compared, as nobody stands before it; later ones may have to give way
  // to earlier ones.
  const MapPoint first = visit->pioneer._free_near(VillageStoryDirector::ring_candidate(p, 0));
  EXPECT_LT(distance(d().spawned[0].second.node->point, first), 1e-9);
  read_all();
}

TEST_F(DirectorTest, ThePlayersOwnLinesWearTheCastsNameAndInkAndTheGuideLooksAtThePlayer) {
  start();
  // Deliberately different from the name in the cast's entry, so the checks below can tell which
  // of the two is used.
  sim().player["name"] = "石青";
  const MapPoint p{12.0, 30.0};
  stand_at(p);
  const Value s04 = SystemStories::build("S04");
  d().play_story(s04);
  ASSERT_EQ(d().spawned.size(), 1u) << "the player gets no figure";
  VillageFigure* guide = d().figure("duvivo");
  ASSERT_NE(guide, nullptr);
  const auto& player = d().participants.at("player");
  EXPECT_EQ(player.name, "阿禾") << "the cast's entry names the player";
  ASSERT_TRUE(player.ink.has_value());
  EXPECT_NEAR(player.ink->r, 0.95, 1e-6);
  EXPECT_NEAR(player.ink->g, 0.93, 1e-6);
  EXPECT_NEAR(player.ink->b, 0.88, 1e-6);
  // The guide's line: the player turns to her.
  EXPECT_EQ(d().active_speaker, "duvivo");
  EXPECT_TRUE(guide->performing && guide->speaking);
  // Turning takes time, so the facing is compared only after 1.5 s and to within 0.01 radians.
  run(1.5);
  EXPECT_LT(arc(engine::get_real(sim().player, "facing"), yaw_to(p, guide->point)), 0.01);
  // The player's line, under the cast's name; the guide listens, facing the player.
  d().cancel_or_advance();
  d().cancel_or_advance();
  EXPECT_EQ(d().active_speaker, "player");
  // The label holds the translated name, so the expected text goes through the same translation.
  EXPECT_EQ(d().dialogue()->speaker()->text(), engine::tr("阿禾"));
  EXPECT_TRUE(guide->performing);
  EXPECT_FALSE(guide->speaking);
  // Knocked off by a radian to prove that a listener keeps turning to the player while the line is
  // up, and is not merely left facing the right way.
  guide->yaw += 1.0;
  run(1.5);
  EXPECT_LT(arc(guide->yaw, yaw_to(guide->point, p)), 0.01);
  EXPECT_LT(arc(engine::get_real(sim().player, "facing"), yaw_to(p, guide->point)), 0.01)
      << "the player keeps facing her";
  read_all();
  EXPECT_EQ(ended, std::vector<std::string>{"S04"});
}

TEST_F(DirectorTest, OnlyTheGreatMomentsAreLetterboxed) {
  start();
  stand_at({12.0, 30.0});
  // All four tiers play one after another in the same scene. "S" comes first, so bars left over
  // from it would show up in the next case; an empty tier counts as an ordinary one.
  for (const char* tier : {"S", "A", "B", ""}) {
    SCOPED_TRACE(tier);
    d().play_story(record("T4", tier, Value::array({"gu"}), Value::array({line("gu", "好。")})));
    const bool bars = std::string(tier) == "S";
    EXPECT_EQ(d().top_bar()->visible(), bars);
    EXPECT_EQ(d().bottom_bar()->visible(), bars);
    // Long enough for the bars to slide to their full height.
    run(0.6);
    EXPECT_FLOAT_EQ(d().bar_height(), bars ? VillageStoryDirector::BAR_HEIGHT : 0.0f);
    if (bars) {
      // Each bar is measured from its own screen edge, hence the opposite signs: the upper one
      // reaches 36 down, the lower one 36 up.
      EXPECT_FLOAT_EQ(d().top_bar()->offset(engine::ui::SIDE_BOTTOM), 36.0f);
      EXPECT_FLOAT_EQ(d().bottom_bar()->offset(engine::ui::SIDE_TOP), -36.0f);
    }
    read_all();
    run(0.5);  // the bars withdraw
    EXPECT_FALSE(d().top_bar()->visible());
    EXPECT_FALSE(d().bottom_bar()->visible());
  }
}

TEST_F(DirectorTest, EveryBondOfTheCastIsKnownAtTheEndEvenWithoutLinesOrAFigure) {
  start();
  stand_at({12.0, 30.0});
  // The carpenter's bond comes with his own entry; the player's entry names one outright and gets
  // no figure, so the two together show that bonds are read from the cast and not from the
  // figures.
  const Value cast = Value::array(
      {SystemStories::actor_spec("gu"), Value{{"id", "player"}, {"bond_id", "home02_0"}}});
  d().play_story(record("T5", "B", cast, Value::array()));
  EXPECT_FALSE(d().active) << "a story without lines ends at once";
  EXPECT_EQ(ended, std::vector<std::string>{"T5"});
  const Value& bonds = sim().player["town_bonds"];
  EXPECT_TRUE(bonds.contains("home01_0"));
  EXPECT_TRUE(bonds.contains("home02_0")) << "the entry without a figure";
  // A figure that leaves on foot passes from `spawned` to `departing_visitors`, which keeps it
  // walking after the story has ended.
  ASSERT_EQ(d().departing_visitors.size(), 1u) << "the carpenter walks off";
  EXPECT_EQ(d().departing_visitors[0].aid, "gu");
  EXPECT_TRUE(d().spawned.empty());
}

TEST_F(DirectorTest, AVisitorOfAResidentsNameHidesThemAndHandsBackOnArrival) {
  start();
  // The resident shares the visitor's displayed name; that match is what makes the director hide
  // them.
  ResidentRecord& person = add_resident(sim(), "顾榫");
  const std::int64_t id = engine::get_int(person, "id");
  frame(0.05);  // the view makes the resident's figure
  IsometricView& view = *visit->view3d;
  ASSERT_TRUE(view.resident_figure_shown(id));
  stand_at({12.0, 30.0});
  d().play_story(record("T6", "B", Value::array({"gu"}), Value::array({line("gu", "好。")})));
  EXPECT_FALSE(view.resident_figure_shown(id)) << "the resident gives way to the visitor";
  EXPECT_EQ(d().hidden_residents, std::vector<std::int64_t>{id});
  EXPECT_EQ(d().hidden_resident_map.at("gu"), id);
  // Pressed without running frames, so the visitor has not taken a step when the path is examined.
  // One line needs two presses; four is only a bound.
  for (int i = 0; i < 4 && d().active; ++i) d().cancel_or_advance();
  ASSERT_FALSE(d().active);
  ASSERT_EQ(d().departing_visitors.size(), 1u);
  EXPECT_EQ(d().departing_visitors[0].resident, id);
  const std::optional<MapPoint> home = view.resident_figure_point(id);
  ASSERT_TRUE(home);
  EXPECT_LT(distance(d().departing_visitors[0].path.back(), *home), 1e-6);
  EXPECT_FALSE(view.resident_figure_shown(id)) << "still away while the visitor walks";
  // Only the walkers are moved on, not the whole scene. The bound of 2000 ticks, 100 s of walking,
  // keeps a stuck visitor from hanging the test.
  for (int i = 0; i < 2000 && !d().departing_visitors.empty(); ++i) d().tick_departing(0.05);
  EXPECT_TRUE(d().departing_visitors.empty());
  EXPECT_TRUE(view.resident_figure_shown(id)) << "back once the visitor arrived";

  // A visitor ending beside the resident's place is swapped back at once.
  VillageFigure* near = d()._spawn_actor(SystemStories::actor_spec("gu"), *home);
  // Spawning alone hides the namesake, even outside a story.
  EXPECT_FALSE(view.resident_figure_shown(id));
  near->place({home->x + 0.2, home->y});
  // True means the leaving is dealt with, not that somebody is walking: here no walk is queued.
  EXPECT_TRUE(d().depart_actor(near, "gu", id));
  EXPECT_TRUE(d().departing_visitors.empty());
  EXPECT_TRUE(near->is_queued_for_deletion());
  EXPECT_TRUE(view.resident_figure_shown(id));
}

TEST_F(DirectorTest, TheWharfMerchantHeadsForTheMarketOrDownTheLand) {
  start();
  const MapPoint s{12.0, 30.0};
  VillageFigure* liu = d()._spawn_actor(SystemStories::actor_spec("liu"), s);
  // -1 stands for no market, so the merchant takes a fixed offset from where he stands: from (12,
  // 30) to (19.5, 32.5).
  ASSERT_EQ(sim().MARKET, -1);
  ASSERT_TRUE(d().depart_actor(liu, "liu"));
  EXPECT_LT(distance(d().departing_visitors.back().path.back(), {s.x + 7.5, s.y + 2.5}), 1e-9);
  d().clear_departing();
  EXPECT_TRUE(liu->is_queued_for_deletion());
  // The first figure is on its way to deletion, so the second half needs a new one.
  liu = d()._spawn_actor(SystemStories::actor_spec("liu"), s);
  // Only the index is set and nothing is built; the destination is taken from the lot's point.
  const int market = Land::index({20, 24});
  sim().MARKET = market;
  ASSERT_TRUE(d().depart_actor(liu, "liu"));
  EXPECT_LT(distance(d().departing_visitors.back().path.back(), Land::lot_point(market)), 1e-9);
  d().clear_departing();
  sim().MARKET = -1;
}

TEST_F(DirectorTest, TownspeopleWalkToTheTrailAndAreGoneThereOrFarFromThePlayer) {
  start();
  const MapPoint trail{VillageStoryDirector::TOWN_TRAIL_X, visit->town_trail_row()};
  // Near the trail: gone on arriving there.
  stand_at({1.5, 7.5});
  // The player stands close by, so the distance rule tested further down cannot remove him before
  // he arrives.
  VillageFigure* gu = d()._spawn_actor(SystemStories::actor_spec("gu"), {1.0, 7.5});
  ASSERT_TRUE(d().depart_actor(gu, "gu"));
  EXPECT_LT(distance(d().departing_visitors[0].path.back(), trail), 1e-9);
  EXPECT_EQ(gu->motion, "Walk");
  EXPECT_TRUE(gu->travel);
  MapPoint last = gu->point;
  for (int i = 0; i < 400 && !d().departing_visitors.empty(); ++i) {
    // Noted before the tick, so after the loop it holds the place before the final step. A step is
    // 0.88 * 0.05 = 0.044, which is why being within 0.05 of the trail counts as arriving.
    last = gu->point;
    d().tick_departing(0.05);
  }
  EXPECT_TRUE(d().departing_visitors.empty());
  EXPECT_TRUE(gu->is_queued_for_deletion());
  EXPECT_LT(distance(last, trail), 0.05) << "it got there";
  // Far out in the village: gone past 10.5 from the player, long before the trail.
  const MapPoint p{24.0, 40.0};
  stand_at(p);
  VillageFigure* xu = d()._spawn_actor(SystemStories::actor_spec("xu_wanqing"), {23.0, 40.0});
  ASSERT_TRUE(d().depart_actor(xu, "xu_wanqing"));
  // One tick's walk. The last place noted before the removal must lie within one such step inside
  // the limit, between 10.456 and 10.5 from the player.
  const double step = 0.88 * 0.05;
  for (int i = 0; i < 2000 && !d().departing_visitors.empty(); ++i) {
    last = xu->point;
    d().tick_departing(0.05);
  }
  EXPECT_TRUE(xu->is_queued_for_deletion());
  EXPECT_LE(distance(last, p), 10.5);
  EXPECT_GT(distance(last, p), 10.5 - step - 1e-9);
  EXPECT_GT(distance(last, trail), 5.0);
  // A frame longer than 0.075 s moves only as far as 0.075 s would.
  VillageFigure* tong = d()._spawn_actor(SystemStories::actor_spec("gu_tong"), {23.0, 40.0});
  ASSERT_TRUE(d().depart_actor(tong, "gu_tong"));
  const MapPoint from = tong->point;
  d().tick_departing(1.0);
  // 0.066 rather than 0.88, so a long hitch cannot make a walker jump.
  EXPECT_NEAR(distance(from, tong->point), 0.88 * 0.075, 1e-9);
  d().clear_departing();
}

TEST_F(DirectorTest, TheGuideGoesHomeOrNorthOrStaysWhereTheStoryLeftHer) {
  start();
  VillageFigure* own = visit->field_duvivo;
  ASSERT_NE(own, nullptr);
  struct Case {
    MapPoint player;
    MapPoint guide;    // where her own figure stands when the story begins
    const char* walk;  // the walk she is given after it
  };
  visit->reset_duvivo_idle();
  // Read after the reset, so it is the place she really idles at; the third case puts her there
  // and expects no walk.
  const MapPoint idle = visit->duvivo_idle_point();
  const Case cases[] = {
      {{12.0, 32.0}, {13.0, 32.0}, "recede_north"},
      {{12.0, 20.0}, {13.0, 20.0}, "home"},
      {{idle.x + 1.5, idle.y}, idle, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    // A walk begun by the previous case would otherwise still be in force when she is placed for
    // this one.
    visit->stop_duvivo_return();
    own->place(c.guide);
    own->show();
    stand_at(c.player);
    d().play_story(record("T8", "A", Value::array({"duvivo"}), GUIDE_LINE));
    ASSERT_NE(d().figure("duvivo"), nullptr);
    EXPECT_LT(distance(d().figure("duvivo")->point, c.guide), 1e-9);
    // Two presses and no frame: her return mode is read before she can take a step.
    d().cancel_or_advance();
    d().cancel_or_advance();
    EXPECT_FALSE(d().active);
    EXPECT_TRUE(own->visible());
    EXPECT_EQ(visit->duvivo_return_mode, c.walk);
    EXPECT_EQ(d().duvivo_recede != nullptr, std::string(c.walk) == "recede_north");
    if (std::string(c.walk).empty()) {
      EXPECT_LT(distance(own->point, c.guide), 1e-9);
    }
  }
}

TEST_F(DirectorTest, TheCancelKeyCompletesTheLineThenGoesOnThenEnds) {
  start();
  stand_at({12.0, 30.0});
  d().play_story(record("T9", "B", Value::array({"gu", "xu_wanqing"}), TWO_LINES));
  framework::DialogueBox& box = *d().dialogue();
  ASSERT_TRUE(box.visible());
  EXPECT_TRUE(box.is_revealing());
  // The label holds the full text even while it is being revealed, so comparing it before and
  // after the first press shows that the press did not skip a line.
  const std::string first = box.line()->text();
  d().cancel_or_advance();
  EXPECT_FALSE(box.is_revealing()) << "the line shows whole";
  EXPECT_EQ(box.line()->text(), first);
  d().cancel_or_advance();
  EXPECT_NE(box.line()->text(), first) << "the next line";
  EXPECT_EQ(d().active_speaker, "xu_wanqing");
  EXPECT_TRUE(d().figure("xu_wanqing")->speaking);
  EXPECT_FALSE(d().figure("gu")->speaking);
  d().cancel_or_advance();
  EXPECT_TRUE(d().active);
  d().cancel_or_advance();
  EXPECT_FALSE(d().active) << "past the last line the story ends";
  EXPECT_EQ(ended, std::vector<std::string>{"T9"});
  // A press while idle must not send `finished` a second time.
  d().cancel_or_advance();  // idle: nothing
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(DirectorTest, AnEmptyRecordOrASecondStoryChangesNothing) {
  start();
  stand_at({12.0, 30.0});
  const auto before = shown_layers();
  // An empty object and an empty array are both turned away before the director shows itself or
  // touches the interface.
  d().play_story(Value::object());
  d().play_story(Value::array());
  EXPECT_FALSE(d().active);
  EXPECT_FALSE(d().visible());
  EXPECT_EQ(shown_layers(), before);
  bool done = false;
  d().play_story(record("T10", "S", Value::array({"gu"}), Value::array({line("gu", "好。")})),
                 [&done] { done = true; });
  const Value first = d().current_story;
  // The second story is dropped, not queued: once the first has been read, only T10 is ever
  // reported as ended.
  d().play_story(record("T11", "A", Value::array({"xu_wanqing", "gu_tong"}), TWO_LINES));
  EXPECT_EQ(d().current_id, "T10");
  EXPECT_EQ(d().current_story, first);
  EXPECT_EQ(d().spawned.size(), 1u);
  EXPECT_TRUE(ended.empty());
  read_all();
  EXPECT_TRUE(done) << "the completion call";
  EXPECT_EQ(ended, std::vector<std::string>{"T10"}) << "one end, the first story's";
  EXPECT_EQ(shown_layers(), before);
  EXPECT_FALSE(clock_moved);
}

TEST_F(DirectorTest, AVisitorWithNoWayOffIsTakenAwayInTheClosingFade) {
  start();
  display();
  const MapPoint trail{VillageStoryDirector::TOWN_TRAIL_X, visit->town_trail_row()};
  stand_at({12.0, 30.0});
  d().play_story(record("T12", "B", Value::array({"gu"}), Value::array({line("gu", "好。")})));
  // Covers the whole opening fade, to black and back, so the line is up before the figure is
  // moved.
  run(1.2);
  ASSERT_EQ(d().mode, "story");
  VillageFigure* gu = d().figure("gu");
  ASSERT_NE(gu, nullptr);
  gu->place(trail);  // already where it would go
  d().cancel_or_advance();
  d().cancel_or_advance();
  // The last line is read, yet the story stays active and unreported until the closing fade is
  // over.
  EXPECT_TRUE(d().active);
  EXPECT_EQ(d().mode, "story_transition");
  EXPECT_TRUE(d().fading);
  EXPECT_TRUE(ended.empty());
  // Just past black at 0.44 s; the further 0.6 s below lets the fade run out.
  run(0.45);
  EXPECT_TRUE(gu->is_queued_for_deletion() || d().figure("gu") == nullptr) << "gone at black";
  run(0.6);
  EXPECT_FALSE(d().active);
  EXPECT_FALSE(d().fading);
  EXPECT_EQ(ended, std::vector<std::string>{"T12"});
  EXPECT_TRUE(d().departing_visitors.empty());
  EXPECT_FALSE(clock_moved);
}

TEST_F(DirectorTest, WithoutADisplayAFadeCallsBothAtOnce) {
  start();
  int black = 0, done = 0;
  // Adding `black` rather than 1 tests the order: had `done` been called first, it would have
  // added 0.
  d().fade_transition([&] { ++black; }, [&] { done += black; });
  EXPECT_EQ(black, 1);
  EXPECT_EQ(done, 1) << "black first, then done";
  EXPECT_FALSE(d().fading);
  // With one, the fade runs its course; a second fade stops the first, whose calls never come.
  display();
  d().fade_transition([&] { black += 10; }, [&] { done += 10; });
  EXPECT_TRUE(d().fading);
  // Still before black, so the first fade has called nothing when the second replaces it.
  run(0.2);
  d().fade_transition([&] { black += 100; }, [&] { done += 100; }, 0.1, 0.1);
  run(0.6);
  // 1 from the first part and 100 from the second fade; 111 would mean the stopped fade had still
  // made its call.
  EXPECT_EQ(black, 101);
  EXPECT_EQ(done, 101);
  EXPECT_FALSE(d().fading);
  EXPECT_FALSE(d().visible());
}

}  // namespace
}  // namespace vellmar::testing
