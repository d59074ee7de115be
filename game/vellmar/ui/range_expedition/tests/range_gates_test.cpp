// The ways off a real floor: what the interact command picks by where the player stands, the
// locked gate's count, the summit, the driver's dialogue, a new station's note, a passage refused
// after an alarm, the reward chest's return and the retreat prompts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/range_status.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar::testing {
namespace {

constexpr double INF = RangeExpedition::INF;

struct GateTest : PlayTest {
  void fixed_village(int deepest) {
    PlayTest::fixed_village(deepest);
    full_record();
  }
  // The floor open as the scene's book with the hero at `at`, nothing stepped yet.
  void on_floor(int floor, int deepest = 0) {
    fixed_village(deepest > 0 ? deepest : floor);
    play(60, floor);
    ASSERT_EQ(screen->depth, floor);
  }
  void stand(MapPoint at) {
    screen->pos = at;
    screen->click_walk.clear();
  }
  // A find lying at a floor point (an enemy's drop, so picking it up touches only the loot).
  void drop_at(MapPoint at) { screen->drop_icon(at, "3", "wild_fruit", true, false, false); }
  bool driver_talks() const {
    return screen->dialogue_visible() &&
           screen->dialogue->heading() == engine::tr("RANGE_DRIVER_NAME");
  }
  // Every enemy of the floor falls by the real kill, so the day record knows the floor as won.
  void defeat_all() {
    while (!screen->tracks.empty()) screen->_defeat(screen->tracks.front());
  }
};

MapPoint offset(MapPoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// --- The interact command ------------------------------------------------------------------------

TEST_F(GateTest, TheGateBeatsAFindOnlyAtTheOpenGateAndFindsComeFirstElsewhere) {
  on_floor(1);
  choose(1, "");
  RangeExpedition& s = *screen;
  ASSERT_TRUE(s.gate_unlocked);
  // At the open gate a find in reach is left lying: the route map opens.
  stand(s.gate);
  drop_at(offset(s.gate, 0.6, 0.0));
  ASSERT_NE(s.nearest_find(), nullptr);
  ASSERT_TRUE(s.at_open_gate());
  s.pass_gate();
  EXPECT_NE(s.nearest_find(), nullptr) << "the gate took the command";
  EXPECT_TRUE(s.dialogue_visible() || scene->travel_fan->visible()) << "the way up opened";
}

TEST_F(GateTest, AtTheRetreatPortalAFindInReachIsPickedUpBeforeThePortal) {
  on_floor(1);
  RangeExpedition& s = *screen;
  stand(s.retreat);
  drop_at(offset(s.retreat, 0.5, 0.0));
  s.pass_gate();
  EXPECT_EQ(s.nearest_find(), nullptr) << "picked up";
  EXPECT_FALSE(s.ended);
  // With nothing left to pick up, the portal takes the player home from the first floor.
  s.pass_gate();
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(scene->travel_fan->destination, "room");
}

TEST_F(GateTest, DriverOrPortalTheNearerWins) {
  on_floor(5);
  RangeExpedition& s = *screen;
  ASSERT_TRUE(Encounters::is_elevator(5));
  ASSERT_TRUE(std::isfinite(s.driver_pos.x));
  const MapPoint driver = s.driver_pos;
  // The hero stands 1.4 beside the driver (farther from the cart); the portal is moved around.
  struct Case {
    const char* name;
    double portal_from_hero;  // the portal's distance from the hero, on the far side
    bool driver;
  };
  const Case cases[] = {
      {"the portal out of reach", 3.0, true},
      {"the portal within reach but farther", 1.6, true},
      {"the portal nearer than the driver", 0.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapPoint hero = offset(driver, -1.4, 0.0);
    s.cart_pos = offset(driver, 5.0, 0.0);
    s.retreat = offset(hero, -c.portal_from_hero, 0.0);
    stand(hero);
    EXPECT_EQ(s.near_driver(), c.driver);
    EXPECT_EQ(s.current_prompt_text().find(engine::tr("RANGE_PROMPT_DRIVER")) != std::string::npos,
              c.driver);
    // Out of the driver's 2.1 the portal answers even when it is far.
    stand(offset(driver, -2.2, 0.0));
    EXPECT_FALSE(s.near_driver());
  }
  // The nearer driver talks; the nearer portal takes the player to town (the trip began here).
  stand(offset(driver, -1.4, 0.0));
  s.retreat = offset(s.pos, -3.0, 0.0);
  s.pass_gate();
  EXPECT_TRUE(driver_talks());
  s.dialogue->dismiss();
  run(0.5);
  ASSERT_FALSE(s.dialogue_visible());
  s.retreat = offset(s.pos, -0.9, 0.0);
  s.pass_gate();
  EXPECT_FALSE(driver_talks());
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(scene->travel_fan->destination, "market");
}

TEST_F(GateTest, TheDriverStopsEveryActionAndOffersTownHomeOrStay) {
  on_floor(5);
  RangeExpedition& s = *screen;
  stand(offset(s.driver_pos, -1.0, 0.0));
  s.retreat = offset(s.pos, -4.0, 0.0);
  // The hero in the middle of things.
  s._velocity = {2.0, 1.0};
  s.roll = 0.2;
  s.cut_age = 0.05;
  s.cut_hit = true;
  s.attack = s.buffer = s.dodge_buffer = 0.3;
  s.dash_strike_queued = s.dash_strike_active = true;
  s.lunge_vel = s.hurt_vel = {1.0, 1.0};
  s.hurt_anim_t = 0.2;
  s.draw_time = 0.4;
  s.chain_time = 0.3;
  s.pending_tool_action = "hoe";
  s.pick_contact_in = 0.1;
  s.pass_gate();
  ASSERT_TRUE(driver_talks());
  EXPECT_EQ(s.dialogue->words(), engine::format(engine::tr("RANGE_DRIVER_INTRO"), {5}));
  EXPECT_EQ(s._velocity, (MapPoint{0.0, 0.0}));
  EXPECT_EQ(s.roll, 0.0);
  EXPECT_EQ(s.cut_age, -1.0);
  EXPECT_FALSE(s.cut_hit);
  EXPECT_EQ(s.attack + s.buffer + s.dodge_buffer + s.hurt_anim_t + s.chain_time, 0.0);
  EXPECT_FALSE(s.dash_strike_queued || s.dash_strike_active);
  EXPECT_EQ(s.lunge_vel, (MapPoint{0.0, 0.0}));
  EXPECT_EQ(s.hurt_vel, (MapPoint{0.0, 0.0}));
  EXPECT_EQ(s.draw_time, -1.0);
  EXPECT_TRUE(s.pending_tool_action.empty());
  EXPECT_EQ(s.pick_contact_in, -1.0);
  ASSERT_EQ(s.dialogue->entries().size(), 3u);
  EXPECT_EQ(s.dialogue->entries()[0].text, engine::tr("RANGE_DRIVER_TO_TOWN"));
  EXPECT_EQ(s.dialogue->entries()[1].text, engine::tr("RANGE_DRIVER_TO_HOME"));
  EXPECT_EQ(s.dialogue->entries()[2].text, engine::tr("RANGE_DRIVER_STAY"));
  // While it shows, the floor stands still and no prompt or gate button shows.
  const MapPoint before = s.pos;
  key(engine::KEY_W, true);
  run(0.3);
  key(engine::KEY_W, false);
  EXPECT_EQ(s.pos, before);
  EXPECT_TRUE(s.current_prompt_text().empty());
  EXPECT_FALSE(s.prompt->visible());
  // Staying closes it; going home ends the trip toward the manor.
  s.dialogue->entries()[2].action();
  run(0.5);
  EXPECT_FALSE(s.dialogue_visible());
  EXPECT_FALSE(s.ended);
  s.pass_gate();
  ASSERT_TRUE(driver_talks());
  s.dialogue->entries()[1].action();
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(scene->travel_fan->destination, "room");
}

TEST_F(GateTest, TheDriversDialogueInATinyWindowStillLaysOutAndAnswersKeys) {
  on_floor(5);
  RangeExpedition& s = *screen;
  gui.set_window_size({300.0f, 200.0f});
  gui.layout();
  stand(offset(s.driver_pos, -1.0, 0.0));
  s.retreat = offset(s.pos, -4.0, 0.0);
  tap_key(engine::KEY_X);
  ASSERT_TRUE(driver_talks());
  run(0.3);
  gui.layout();
  EXPECT_GE(s.dialogue->size().x, 0.0f);
  EXPECT_GE(s.dialogue->size().y, 0.0f);
  s.refresh_hud();
  EXPECT_GE(s.header->size().x, 0.0f);
  // The focused first choice still answers the keyboard: down to the town.
  tap_key(engine::KEY_ENTER);
  EXPECT_TRUE(s.ended);
}

TEST_F(GateTest, ALockedGateCountsTheEnemiesLeftInItsNoteAndPrompt) {
  on_floor(7, 7);
  RangeExpedition& s = *screen;
  ASSERT_TRUE(Encounters::is_infested(7));
  ASSERT_FALSE(s.gate_unlocked);
  ASSERT_GE(s.tracks.size(), 3u);
  while (s.tracks.size() > 3) s._defeat(s.tracks.front());
  const std::string left = engine::format(engine::tr("RANGE_TARGETS_LEFT"), {3});
  stand(offset(s.gate, 0.0, 2.15));
  EXPECT_EQ(s.current_prompt_text(), left);
  s.refresh_hud();
  EXPECT_TRUE(s.prompt->visible());
  EXPECT_EQ(s.prompt->text(), left);
  s.pass_gate();
  EXPECT_EQ(s.note->text(), left);
  EXPECT_TRUE(s.note->visible());
  EXPECT_FALSE(s.dialogue_visible());
  EXPECT_FALSE(s.can_offer_gate());
  // Beyond the gate's reach neither the prompt nor the command knows the gate.
  s.show_note("", 0.0);
  stand(offset(s.gate, 0.0, 2.3));
  EXPECT_TRUE(s.current_prompt_text().empty());
  s.pass_gate();
  EXPECT_TRUE(s.note->text().empty());
}

TEST_F(GateTest, TheSummitsExitDoesNothingAndOffersNoGate) {
  on_floor(120, 120);
  RangeExpedition& s = *screen;
  stand(s.gate);
  EXPECT_FALSE(s.needs_route());
  EXPECT_FALSE(s.at_open_gate());
  EXPECT_FALSE(s.can_offer_gate());
  s.show_note("", 0.0);
  s.pass_gate();
  EXPECT_FALSE(s.dialogue_visible());
  EXPECT_FALSE(s.ended);
  EXPECT_TRUE(s.note->text().empty());
  s.refresh_hud();
  EXPECT_FALSE(s.gate_action->visible());
}

// --- Going on ------------------------------------------------------------------------------------

TEST_F(GateTest, ANewStationIsAnnouncedOnceWithTheNextDepthStory) {
  on_floor(20, 24);
  RangeExpedition& s = *screen;
  // Up to 24, clearing the infested floor on the way.
  for (int d = 20; d < 24; ++d) {
    if (!s.gate_unlocked) defeat_all();
    choose(d, "");
    s.enter_range(d + 1);
    ASSERT_EQ(s.depth, d + 1);
  }
  ASSERT_EQ(engine::get_int(Mining::survey(sim()), "deepest"), 24);
  choose(24, "");
  stand(s.gate);
  ASSERT_FALSE(s.needs_route());
  // The passage runs under the fan with its short hold.
  s.cues.clear();
  s._advance_gate(24, s.day);
  ASSERT_TRUE(scene->travel_fan->visible());
  EXPECT_EQ(scene->travel_fan->destination, "woods");
  EXPECT_NEAR(scene->travel_fan->hold, RangeExpedition::ADVANCE_HOLD, 1e-12);
  ASSERT_TRUE(run_until([&] { return s.depth == 25; }, 2.0));
  std::string want = engine::format(engine::tr("RANGE_ELEVATOR_UNLOCKED"), {25});
  if (const Quests::StoryRow* row = Quests::STORIES().find(Quests::next_ascent(25)))
    want += "\n" + engine::format(engine::tr("RANGE_NEXT_STOP"),
                                  {engine::tr(row->title), row->target, row->reward});
  EXPECT_EQ(s.note->text(), want);
  EXPECT_NEAR(s.note_timer, RangeExpedition::UNLOCK_NOTE_SECONDS, 0.05);
  int milestones = 0;
  for (const auto& c : s.cues) milestones += c.cue == "milestone";
  EXPECT_EQ(milestones, 1);
  // Down and up again the same day: the station is no longer new.
  run(1.0);
  s.enter_range(24, true);
  stand(s.gate);
  s._advance_gate(24, s.day);
  ASSERT_TRUE(run_until([&] { return s.depth == 25; }, 2.0));
  EXPECT_EQ(s.note->text().find(engine::format(engine::tr("RANGE_ELEVATOR_UNLOCKED"), {25})),
            std::string::npos);
}

TEST_F(GateTest, APassageAfterAnAlarmIsRefusedAndTheNextBatchEndsTheTrip) {
  on_floor(1);
  RangeExpedition& s = *screen;
  choose(1, "");
  stand(s.gate);
  ASSERT_TRUE(s._can_advance(1, s.day));
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  ASSERT_TRUE(can_answer_alarm(sim()));
  // What the route map runs once a route is chosen.
  s._advance_gate(1, s.day);
  EXPECT_FALSE(scene->travel_fan->visible());
  EXPECT_EQ(s.depth, 1);
  EXPECT_TRUE(run_until([&] { return s.ended; }, 0.26)) << "left at the next batch";
}

TEST_F(GateTest, AChangeUnderTheFanCancelsThePassageSilently) {
  on_floor(2);
  RangeExpedition& s = *screen;
  choose(2, "");
  stand(s.gate);
  s._advance_gate(2, s.day);
  ASSERT_TRUE(scene->travel_fan->visible());
  stand(offset(s.gate, 0.0, 3.0));  // walked away before the fan covered
  run(1.5);
  EXPECT_EQ(s.depth, 2);
  // No route yet at a new floor's gate: nothing starts.
  s.enter_range(3);
  stand(s.gate);
  ASSERT_TRUE(s.needs_route());
  s._advance_gate(3, s.day);
  EXPECT_FALSE(scene->travel_fan->visible());
}

// --- The reward chest ----------------------------------------------------------------------------

TEST_F(GateTest, NoChestOnACampFloorAndAnUnclaimedChestReturnsOnReentry) {
  on_floor(10, 10);
  RangeExpedition& s = *screen;
  defeat_all();
  EXPECT_FALSE(s._restore_chest());
  EXPECT_FALSE(s.chest.available());
  // An ordinary floor: the last enemy brings the chest, and each entry today brings it back.
  choose(10, "");
  s.enter_range(11);
  ASSERT_EQ(s.depth, 11);
  ASSERT_FALSE(s.chest.available());
  defeat_all();
  ASSERT_TRUE(s.chest.available());
  EXPECT_TRUE(s.minimap->chest_waiting);
  reenter();
  ASSERT_EQ(s.depth, 11);
  EXPECT_TRUE(s.chest.available()) << "back while unclaimed";
  // Beside it, the chest may be opened; the button takes over the note's hint.
  stand(s.chest.point);
  s.show_note(engine::tr("RANGE_CHEST_READY"));
  EXPECT_TRUE(s.can_open_chest());
  s.refresh_hud();
  EXPECT_TRUE(s.chest_action->visible());
  EXPECT_FALSE(s.note->visible());
  // Claimed: it goes, and stays gone on the next entry.
  Mining::survey(sim())["boons"]["11"] = "stride";
  EXPECT_FALSE(s.can_open_chest());
  s.on_chest_claimed();
  EXPECT_FALSE(s.minimap->chest_waiting);
  reenter();
  EXPECT_FALSE(s.chest.available());
}

// --- The prompt ----------------------------------------------------------------------------------

TEST_F(GateTest, TheRetreatPromptNamesHomeTheTownOrTheFloorBelow) {
  struct Case {
    int floor;
    std::string text;
  };
  const Case cases[] = {
      {1, engine::tr("RANGE_PROMPT_HOME")},
      {5, engine::tr("RANGE_BACK_TO_TOWN")},
      {6, engine::format(engine::tr("RANGE_PROMPT_PREV"), {5})},
  };
  const std::string verb = engine::tr("INPUT_RIGHT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    fixed_village(c.floor);
    climb_to(c.floor);
    scene->village_book = screen;
    RangeExpedition& s = *screen;
    s.driver_pos = s.cart_pos = {INF, INF};  // the driver's own prompt is another case
    stand(s.retreat);
    EXPECT_EQ(s.current_prompt_text(), verb + "  " + c.text);
    // A find in reach comes first, with the pick-up hint and its name.
    drop_at(offset(s.retreat, 0.5, 0.0));
    EXPECT_EQ(s.current_prompt_text().rfind(engine::tr("PICK_MOUSE") + "  ", 0), 0u);
  }
}

}  // namespace
}  // namespace vellmar::testing
