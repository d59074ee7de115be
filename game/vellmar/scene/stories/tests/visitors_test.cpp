// The scene's visitors: what the player can interact with at a spot, the guide's walks, the
// household visitor's walk in, and the hunter's and smith's morning visits.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::testing {
namespace {

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

TEST_F(VisitTest, TheSpotOffersTheGateMailboxCoastRoadAndPetsInTheirOrder) {
  mount_visit();
  const MapPoint g = gate();
  struct Case {
    const char* what;
    MapPoint at;
    const char* action;
    const char* kind;  // "" for anything but the scene's own targets
  };
  const MapPoint mailbox = visit->manor_mailbox_point();
  const Case cases[] = {
      {"0.2 north of the gate", {g.x, g.y - 0.2}, "any", ""},
      {"0.1 north of the gate", {g.x, g.y - 0.1}, "any", "manor_entry"},
      {"beside the gate, too far across", {g.x - 0.5, g.y + 0.1}, "interact", ""},
      {"in front of the gate", {g.x - 0.3, g.y + 0.4}, "interact", "manor_entry"},
      {"the mailbox beats the gate", {g.x + 0.4, g.y + 0.3}, "interact", "mailbox"},
      {"at the mailbox", mailbox, "any", "mailbox"},
      {"the coast road for the prompt",
       {Land::COAST_ENTRANCE.x, Land::COAST_ENTRANCE.y - 1.0},
       "any",
       "coast_road"},
      {"never for the interact key",
       {Land::COAST_ENTRANCE.x, Land::COAST_ENTRANCE.y - 1.0},
       "interact",
       ""},
  };
  for (const Case& c : cases) {
    stand_at(c.at);
    const engine::Value t = visit->interaction_target(c.action);
    const std::string kind = engine::get_text(t, "kind");
    if (std::string(c.kind).empty()) {
      EXPECT_TRUE(kind != "manor_entry" && kind != "mailbox" && kind != "coast_road")
          << c.what << ": " << t.dump();
    } else {
      EXPECT_EQ(kind, c.kind) << c.what;
    }
  }
  // The mailbox counts unread letters.
  stand_at(mailbox);
  EXPECT_EQ(engine::get_text(visit->interaction_target("any"), "text"),
            engine::tr("MAILBOX_PROMPT"));
  Quests::letter(sim(), "note", "乡亲来信：你好", engine::Value::object());
  EXPECT_EQ(engine::get_text(visit->interaction_target("any"), "text"),
            engine::format(engine::tr("MAILBOX_PROMPT_UNREAD"), {1}));
}

TEST_F(VisitTest, APetWinsWhenCloserAndOnAClearLine) {
  mount_visit();
  auto pet = std::make_unique<StreetPet>();
  // The village's walk test: where the avatar fits.
  pet->setup(true, {0.0, 0.0}, [this](MapPoint p) { return visit->pioneer._fits(p); }, nullptr);
  StreetPet* cat = visit->add_child(std::move(pet));
  visit->village_pets = {cat};
  // An open spot with nothing else to act on, and a free cell east of it.
  MapPoint open{NAN, NAN};
  for (int y = 10; y < 44 && !std::isfinite(open.x); ++y) {
    for (int x = 3; x < 28; ++x) {
      const MapPoint p{double(x), double(y)};
      stand_at(p);
      if (!visit->pioneer._fits(p) || !visit->pioneer._fits({p.x + 0.5, p.y}) ||
          !visit->pioneer._fits({p.x + 1.0, p.y}) || !visit->pioneer._fits({p.x + 1.5, p.y}))
        continue;
      const engine::Value there = visit->pioneer.nearest_target(-1, "interact", true);
      if (there.is_object() && !there.empty()) continue;
      open = p;
      break;
    }
  }
  ASSERT_TRUE(std::isfinite(open.x));
  stand_at(open);
  cat->place({open.x + 0.5, open.y});
  engine::Value t = visit->interaction_target("interact");
  EXPECT_EQ(engine::get_text(t, "kind"), "pet");
  EXPECT_EQ(engine::get_text(t, "text"),
            engine::format(engine::tr("PET_GREET"), {engine::tr("PET_CAT_NAME")}));
  // Too far: no pet.
  cat->place({open.x + 0.9, open.y});
  EXPECT_NE(engine::get_text(visit->interaction_target("interact"), "kind"), "pet");
  // Behind a wall of warehouses: no pet either, though it is within reach.
  const Cell c{int(open.x) + 1, int(open.y)};
  for (int dy = -1; dy <= 1; ++dy) sim().add_house(Land::index({c.x, c.y + dy}), "warehouse");
  stand_at({open.x + 0.4, open.y});
  cat->place({open.x + 1.1, open.y});
  ASSERT_FALSE(visit->pioneer._clear_path(cat->point()));
  EXPECT_NE(engine::get_text(visit->interaction_target("interact"), "kind"), "pet");
}

struct GuideWalkTest : VisitTest {
  VillageFigure* guide() {
    visit->sync_field_guide_actor(0.0);
    return visit->field_duvivo;
  }
  double walk_out(double limit = 60.0) {
    return run_until([this] { return !visit->is_duvivo_returning(); }, limit, 0.02);
  }
  // Reads every line of the field conversation on the stage.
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

TEST_F(GuideWalkTest, SheWalksHomeAtTheWalkingPaceAndIdlesThere) {
  mount_visit();
  ASSERT_NE(guide(), nullptr);
  const MapPoint idle = visit->duvivo_idle_point();
  EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-9);
  // A clear straight way.
  const MapPoint start{idle.x + 3.0, idle.y};
  ASSERT_TRUE(visit->segment_clear(start, idle));
  visit->walk_duvivo_home(start);
  EXPECT_EQ(visit->duvivo_return_mode, "home");
  EXPECT_EQ(visit->field_duvivo->motion, "Walk");
  const double took = walk_out();
  EXPECT_NEAR(took, 3.0 / VillageFigure::WALK, 0.05);
  EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-6);
  EXPECT_EQ(visit->field_duvivo->motion, "Idle");
  EXPECT_EQ(visit->duvivo_return_mode, "");
  // Already at home: no walk at all.
  visit->walk_duvivo_home(idle);
  EXPECT_FALSE(visit->is_duvivo_returning());
}

TEST_F(GuideWalkTest, AWayAroundABuildingFollowsClearLegs) {
  mount_visit();
  guide();
  const MapPoint idle = visit->duvivo_idle_point();
  const MapPoint start{idle.x + 4.0, idle.y};
  // A warehouse across the straight way (its story told already: a story would stop her walk).
  Quests::mark_story_seen(sim(), "S29");
  sim().add_house(Land::index({int(idle.x) + 2, int(idle.y)}), "warehouse");
  if (visit->segment_clear(start, idle)) GTEST_SKIP() << "the warehouse does not block here";
  const std::vector<MapPoint> way = visit->duvivo_waypoints(start, idle);
  ASSERT_GE(way.size(), 2u);
  // The way bends around the building: no waypoint stands in it.
  for (const MapPoint p : way) EXPECT_TRUE(visit->pioneer._walkable(p)) << p.x << "," << p.y;
  EXPECT_LT(distance(way.back(), idle), 1e-9);
  visit->walk_duvivo_home(start);
  walk_out();
  EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-6);
}

TEST_F(GuideWalkTest, ATalkMidWalkResumesTheWalk) {
  mount_visit();
  guide();
  sim().player["guide_step"] = 6;
  const MapPoint idle = visit->duvivo_idle_point();
  visit->walk_duvivo_home({idle.x + 3.0, idle.y});
  for (int i = 0; i < 20; ++i) frame(0.05);
  ASSERT_TRUE(visit->is_duvivo_returning());
  const MapPoint mid = visit->field_duvivo->point;
  visit->start_field_conversation(false);
  EXPECT_FALSE(visit->field_duvivo->visible());
  EXPECT_FALSE(visit->is_duvivo_returning());
  EXPECT_EQ(visit->duvivo_resume_mode, "home");
  ASSERT_TRUE(visit->manor_stage);
  EXPECT_EQ(visit->manor_stage->visit.lines.size(), 1u);  // the idle remark
  read_conversation();
  EXPECT_TRUE(visit->field_duvivo->visible());
  EXPECT_EQ(visit->duvivo_return_mode, "home");
  // The walk goes on from where the talk left her, beside the player on her side.
  EXPECT_FALSE(visit->manor_stage->has_last_guide_transform) << "taken";
  const MapPoint talked = ManorStage::map_point_of(visit->manor_stage->last_guide_transform);
  EXPECT_LT(distance(visit->field_duvivo->point, talked), 1e-9);
  const MapPoint me = visit->pioneer.point();
  // She stopped on her way in, at most STOP_WITHIN short of the player.
  EXPECT_NEAR(distance(talked, me), std::min(ManorStage::STOP_WITHIN, distance(mid, me)), 1e-5);
  EXPECT_LT(distance(talked, mid), distance(me, mid)) << "she stood on the side she came from";
  walk_out();
  EXPECT_LT(distance(visit->field_duvivo->point, idle), 1e-6);
}

TEST_F(GuideWalkTest, HerIdleTalkIsTheCataloguesNextRemark) {
  mount_visit();
  guide();
  sim().player["guide_step"] = 6;
  SystemStories::reset_idle_cursor();
  std::vector<std::string> heard;
  for (int talk = 0; talk < 2; ++talk) {
    visit->start_field_conversation(false);
    ASSERT_TRUE(visit->manor_stage);
    ASSERT_EQ(visit->manor_stage->visit.lines.size(), 1u);
    heard.push_back(visit->manor_stage->visit.lines.front());
    read_conversation();
  }
  // The same two remarks as a fresh run of the catalogue gives for this village: in turn.
  SystemStories::reset_idle_cursor();
  EXPECT_EQ(heard[0], SystemStories::duvivo_idle_line(&sim()));
  EXPECT_EQ(heard[1], SystemStories::duvivo_idle_line(&sim()));
  EXPECT_NE(heard[0], heard[1]);
  SystemStories::reset_idle_cursor();
}

TEST_F(GuideWalkTest, EndingInTheNorthSheRecedesThenIdlesAtOnce) {
  mount_visit();
  guide();
  sim().player["guide_step"] = 6;
  const MapPoint far{10.0, 34.0};
  visit->field_duvivo->place(far);
  stand_at({far.x, far.y - 0.5});  // the talk is held there, beside the player
  visit->start_field_conversation(false);
  read_conversation();
  EXPECT_EQ(visit->duvivo_return_mode, "recede_north");
  const double took = walk_out();
  EXPECT_NEAR(took, 6.8 / VillageFigure::WALK, 0.05);
  EXPECT_LT(distance(visit->field_duvivo->point, visit->duvivo_idle_point()), 1e-9);
  EXPECT_EQ(visit->field_duvivo->motion, "Idle");
  // South of row 30 she walks home instead.
  visit->field_duvivo->place({10.0, 12.0});
  stand_at({10.0, 12.5});
  visit->start_field_conversation(false);
  read_conversation();
  EXPECT_EQ(visit->duvivo_return_mode, "home");
}

TEST_F(GuideWalkTest, TheCityTalkPlaysOnceAndMovesTheGuideOn) {
  mount_visit();
  sim().player["training"] = "guided";
  sim().player["guide_step"] = 4;
  frame(0.05);
  EXPECT_EQ(visit->calls["field_talk"], 1);
  EXPECT_TRUE(visit->introducing_city);
  ASSERT_TRUE(visit->manor_stage);
  EXPECT_EQ(visit->manor_stage->visit.lines.front(), engine::tr("CITY_DIRECTIONS_1"));
  read_conversation();
  EXPECT_EQ(engine::get_int(sim().player, "guide_step"), 6);
  EXPECT_FALSE(visit->introducing_city);
  for (int i = 0; i < 10; ++i) frame(0.05);
  EXPECT_EQ(visit->calls["field_talk"], 1);
  // A player who has been to town hears the other directions.
  sim().player["guide_step"] = 4;
  sim().player["visited_town"] = true;
  frame(0.05);
  EXPECT_EQ(visit->manor_stage->visit.lines.front(), engine::tr("CITY_DIRECTIONS_VISITED_1"));
}

struct HouseholdTest : VisitTest {
  // No system story interrupts the walk ("skip"), and the village is ready for a household.
  void ready_for_household() {
    sim().player["training"] = "skip";
    sim().player["guide_step"] = 4;
  }
  bool at_gate() { return visit->household_ready(); }
};

TEST_F(HouseholdTest, TheVisitorWalksInFromTheTownPathAndWaitsWithOneNotice) {
  mount_visit();
  ready_for_household();
  stand_at({12.0, 30.0});  // out of the way
  frame(0.05);
  ASSERT_NE(visit->household_visitor, nullptr);
  EXPECT_LT(distance(visit->household_visitor->point, {-4.0, 8.0}), 0.1);
  run_until([this] { return at_gate(); }, 60.0);
  ASSERT_TRUE(at_gate());
  const MapPoint g = gate();
  EXPECT_LT(
      distance(visit->household_visitor->point, visit->pioneer._free_near({g.x - 1.0, g.y + 0.4})),
      1e-6);
  EXPECT_TRUE(visit->household_visitor_waiting());
  EXPECT_TRUE(engine::get_bool(sim().player, "first_household_notified"));
  const auto notices = [this] {
    int n = 0;
    for (const std::string& s : visit->toolbar->toast_log) n += s == engine::tr("HOUSEHOLD_AVAILABLE");
    return n;
  };
  EXPECT_EQ(notices(), 1);
  // Sent away until tomorrow, it comes again the next day without a second notice.
  sim().player["household_return_day"] = sim().day + 1;
  frame(0.05);
  EXPECT_EQ(visit->household_visitor, nullptr);
  sim().day += 1;
  run_until([this] { return at_gate(); }, 60.0);
  EXPECT_TRUE(at_gate());
  EXPECT_EQ(notices(), 1);
  // Ready at the gate, the player can talk to it.
  const MapPoint v = visit->household_visitor->point;
  stand_at({v.x - 0.9, v.y - 0.3});
  ASSERT_GT(distance(visit->pioneer.point(), visit->duvivo_current_point()), 0.75);
  EXPECT_EQ(engine::get_text(visit->interaction_target("interact"), "kind"), "household_visitor");
}

TEST_F(HouseholdTest, ABuildingAcrossItsWayMakesItStopAndPlanAgain) {
  mount_visit();
  ready_for_household();
  stand_at({12.0, 30.0});
  frame(0.05);
  ASSERT_TRUE(visit->household_route.active());
  // A building across its way: on the first stretch of its waypoints at least 0.6 ahead.
  const WalkPath& way = visit->household_route;
  MapPoint from = visit->household_visitor->point;
  const MapPoint at = from;
  bool stopped = false;
  int placed = -1;
  for (std::size_t k = way.index; k < way.points.size() && placed < 0; ++k) {
    const MapPoint next = way.points[k];
    for (double f = 0.05; f < 1.0 && placed < 0; f += 0.05) {
      const MapPoint p{from.x + (next.x - from.x) * f, from.y + (next.y - from.y) * f};
      const int tile = Land::index({int(std::lround(p.x)), int(std::lround(p.y))});
      if (tile < 0 || distance(p, at) < 0.6) continue;
      sim().add_house(tile, "warehouse");
      placed = tile;
    }
    from = next;
  }
  ASSERT_GE(placed, 0);
  for (int i = 0; i < 400 && !stopped; ++i) {
    frame(0.05);
    stopped = !visit->household_route.active() && !at_gate();
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(visit->household_visitor->motion, "Idle");
  run_until([this] { return at_gate(); }, 90.0);
  EXPECT_TRUE(at_gate());
}

TEST_F(HouseholdTest, NoWayMeansATwoSecondWaitBeforeTheNextPlan) {
  mount_visit();
  ready_for_household();
  stand_at({12.0, 30.0});
  frame(0.05);
  ASSERT_NE(visit->household_visitor, nullptr);
  // Caught inside a building, it finds no way out.
  const int site = Land::index({12, 20});
  sim().add_house(site, "warehouse");
  MapPoint inside{NAN, NAN};
  for (const int tile : sim().footprint(site, "warehouse")) {
    const Cell c = Land::cell(tile);
    if (tile >= 0 && !visit->pioneer._walkable({double(c.x), double(c.y)}))
      inside = {double(c.x), double(c.y)};
  }
  ASSERT_TRUE(std::isfinite(inside.x));
  visit->household_route.clear();
  visit->household_visitor->place(inside);
  frame(0.05);

  EXPECT_FALSE(visit->household_route.active());
  EXPECT_DOUBLE_EQ(visit->household_retry, 2.0);
  frame(1.0);
  EXPECT_NEAR(visit->household_retry, 1.0, 1e-9);
  frame(0.9);
  EXPECT_GT(visit->household_retry, 0.0);
  frame(0.2);
  EXPECT_DOUBLE_EQ(visit->household_retry, 2.0);  // planned again, failed again
}

// The household's visitor waiting at the gate, the book's residents tab open on its offer.
class StayScene : public VisitScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct HouseholdStayTest : HouseholdTest {
  // A home on the first lot the player could build it on whose way from the manor is open, or
  // closed.
  int home_where(bool reached) {
    for (int site = 0; site < Land::CELL_COUNT; ++site) {
      if (sim().house(site) || site == sim().manor_site) continue;
      if (!check_placement(sim(), "home", {site}, -1, -1, false, false).ok) continue;
      if (cached_route(sim(), sim().manor_site, site, true).empty() == reached) continue;
      sim().add_house(site, "home");
      return site;
    }
    return -1;
  }
  void wait_at_the_gate() {
    mount(std::make_unique<StayScene>());
    visit = static_cast<VisitScene*>(scene);
    ready_for_household();
    stand_at({12.0, 30.0});
    run_until([this] { return at_gate(); }, 60.0);
    ASSERT_TRUE(at_gate());
    sim().player["settlement_open"] = true;
  }
  engine::ui::Button* stay() {
    visit->change_tab("乡民");
    frame(0.05);
    return visit->content->find_named<engine::ui::Button>("HouseholdStay");
  }
};

TEST_F(HouseholdStayTest, StayingMovesTheHouseholdIntoAHomeOnTheRoad) {
  wait_at_the_gate();
  const int home = home_where(true);
  ASSERT_GE(home, 0);
  engine::ui::Button* button = stay();
  ASSERT_NE(button, nullptr);
  button->pressed.emit();
  frame(0.05);
  ASSERT_EQ(sim().people.size(), 1u);
  EXPECT_EQ(engine::get_int(sim().people[0], "home_site", -1), home);
  EXPECT_TRUE(engine::get_bool(sim().player, "first_household_settled"));
  EXPECT_TRUE(visit->tab.empty()) << "the book closes on the new household";
  frame(0.05);
  EXPECT_EQ(visit->household_visitor, nullptr) << "the visitor has moved in";
}

TEST_F(HouseholdStayTest, AHomeOffTheRoadKeepsTheVisitorWaitingWithTheReason) {
  wait_at_the_gate();
  ASSERT_GE(home_where(false), 0) << "a lot the manor's roads do not reach";
  engine::ui::Button* button = stay();
  ASSERT_NE(button, nullptr);
  button->pressed.emit();
  frame(0.05);
  EXPECT_TRUE(sim().people.empty());
  EXPECT_EQ(visit->toolbar->toast_log.back(), engine::tr("HOUSEHOLD_ROAD"));
  EXPECT_EQ(visit->tab, "乡民") << "the offer stays open";
  EXPECT_TRUE(at_gate());
}

struct WelcomeTest : VisitTest {
  void near_gate_on(std::int64_t day) {
    // The guests fade in over frames, as with a display.
    visit->story_director->has_display = [] { return true; };
    sim().day = day;
    stand_at({gate().x + 0.3, gate().y + 1.2});
  }
  // Frames until the guest speaks, at most 3 seconds.
  void until_speaking() {
    run_until([this] { return visit->hunter_dialogue->visible() && !visit->guest_fading; }, 3.0);
  }
  std::size_t pages() const { return visit->hunter_dialogue->pending().size() + 1; }
};

TEST_F(WelcomeTest, TheHunterComesFromDayFiveWithASwordOnce) {
  mount_visit();
  near_gate_on(4);
  for (int i = 0; i < 5; ++i) frame(0.05);
  EXPECT_EQ(visit->guest_hunter, nullptr);
  EXPECT_FALSE(Hunter::unlocked(sim()));
  near_gate_on(5);
  frame(0.05);
  EXPECT_TRUE(visit->guest_fading);
  EXPECT_TRUE(visit->has_world_modal());
  EXPECT_TRUE(Hunter::unlocked(sim()));
  EXPECT_FALSE(Quests::can_morning_visit(sim()));
  EXPECT_EQ(Grid::count(sim().player["bag"], "sword"), 1);
  until_speaking();
  ASSERT_TRUE(visit->hunter_dialogue->visible());
  EXPECT_EQ(visit->guest_hunter_id, "lin");
  ASSERT_NE(visit->guest_hunter, nullptr);
  EXPECT_EQ(static_cast<VillageFigure*>(visit->guest_hunter)->look, Hunter::look());
  EXPECT_EQ(pages(), 4u);
  EXPECT_EQ(visit->hunter_dialogue->line()->text(), engine::tr("HUNTER_UI_VISIT_1"));
  // The player turned toward the guest.
  const MapPoint spot = static_cast<VillageFigure*>(visit->guest_hunter)->point;
  const MapPoint me = visit->pioneer.point();
  EXPECT_NEAR(engine::get_real(sim().player, "facing"), std::atan2(spot.x - me.x, spot.y - me.y),
              1e-9);
  for (int i = 0; i < 4; ++i) visit->hunter_dialogue->advance();
  run_until([this] { return !visit->guest_fading && !visit->story_director->fading; }, 3.0);
  // Unlocked, he never comes again.
  sim().day = 9;
  for (int i = 0; i < 5; ++i) frame(0.05);
  EXPECT_EQ(Grid::count(sim().player["bag"], "sword"), 1);
}

TEST_F(WelcomeTest, AFullPackLeavesTheSwordAtTheManorWithAFifthPage) {
  mount_visit();
  // A one-cell bag already holding something.
  sim().player["bag"] = Grid::create(1, 1);
  ASSERT_TRUE(Grid::store_piece(sim().player["bag"], "rock", engine::Value::object(), 1));
  near_gate_on(5);
  frame(0.05);
  until_speaking();
  EXPECT_EQ(Grid::count(sim().player["bag"], "sword"), 0);
  EXPECT_EQ(pages(), 5u);
  bool lies_there = false;
  for (const engine::Value& pile : sim().ground_piles)
    lies_there = lies_there || engine::get_text(pile, "item") == "sword";
  EXPECT_TRUE(lies_there);
  for (int i = 0; i < 4; ++i) visit->hunter_dialogue->advance();
  EXPECT_EQ(visit->hunter_dialogue->line()->text(), engine::tr("HUNTER_UI_SWORD_VILLAGE"));
}

TEST_F(WelcomeTest, TheSmithComesAboutCopperWithHisBondAndKilnPage) {
  mount_visit();
  Quests::set_count(sim(), "mountain_visit", 1);  // the hunter has been
  Quests::letter(sim(), "copper_lesson", "邵铁生来信：铜矿石", engine::Value::object());
  near_gate_on(6);
  frame(0.05);
  until_speaking();
  EXPECT_EQ(visit->guest_hunter_id, "shao_tiesheng");
  EXPECT_EQ(Quests::count(sim(), "smith_lesson"), 1);
  EXPECT_EQ(engine::get_int(sim().player["town_bonds"]["home03_0"], "points"), 0);
  EXPECT_EQ(engine::get_int(sim().player["town_bonds"]["home03_0"], "gift_day"), -1);
  EXPECT_EQ(pages(), 2u);
  visit->hunter_dialogue->advance();
  EXPECT_EQ(visit->hunter_dialogue->line()->text(), engine::tr("SMITH_NO_KILN"));
  // He comes only once.
  visit->hunter_dialogue->advance();
  run_until([this] { return !visit->guest_fading && !visit->story_director->fading; }, 3.0);
  near_gate_on(7);
  sim().add_house(Land::index({12, 20}), "kiln");
  EXPECT_EQ(visit->next_workplace_visit(), "");
  for (int i = 0; i < 3; ++i) frame(0.05);
  EXPECT_EQ(Quests::count(sim(), "smith_lesson"), 1);
}

}  // namespace
}  // namespace vellmar::testing
