// The fishing panel played headless in fixed frames: the strike window, the reel game's zone,
// fish and meter, the ends of a fight, the input rules, the reveal on a figure and its cancel,
// the sizes and hints by input mode, and the fish journal's card focus.
#include "game/vellmar/ui/fishing/fishing_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/fishing/fish_card_focus.hpp"
#include "game/vellmar/ui/fishing/fishing_cast_pose.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
// Whole rounds of fishing are played through the panel's public calls in steps of a sixtieth of a
// second. The fixture mounts a panel on a Host whose callbacks hand out the village and record
// messages and sounds; a test then begins an offer, runs past the bite, strikes, and plays on
// until the panel closes. The reveal fixture adds a world, a figure and a camera, so that a landed
// fish leads to the reveal before the closing. The last test stands apart and checks the focus
// links that connect_grid makes between bare controls.
constexpr double DT = 1.0 / 60.0;

struct FishingPanelTest : testing::KitTest {
  testing::VillageScope config;
  Village village{1};
  FishingPanel* panel = nullptr;
  std::vector<std::string> messages, sounds;

  FishingPanelTest() {
    // Translations and locale are set before the panel is made, so its texts and the expected tr()
    // texts come from the same table on any machine.
    testing::load_shipped_translations();
    engine::set_locale("zh_CN");
    // add() takes over the ownership; the fixture keeps a plain pointer for the tests.
    panel = add(std::make_unique<FishingPanel>());
    FishingPanel::Host host;
    // The panel gets the address of the fixture's own village, so a test can change the player
    // directly and read the results of a catch from the same object.
    host.sim = [this] { return &village; };
    host.sound = [this](std::string_view clip, double, double, std::optional<engine::Vec3>) {
      sounds.emplace_back(clip);
    };
    host.show_tool_result = [this](const std::string& m, bool tip) {
      // Checked inside the callback, so each message in each test must arrive with the tip flag
      // set.
      EXPECT_TRUE(tip);
      messages.push_back(m);
    };
    panel->mount(std::move(host));
    village.player["x"] = 5.0;
    village.player["y"] = 30.0;
    frame();
  }
  // An offer of the fish "carp" that bites after `delay` and does not move (speed 0).
  Value offer(double delay = 0.5, double speed = 0.0, int rod = 2, std::string float_kind = "") {
    return {{"rod_level", rod}, {"float", float_kind}, {"sea", false}, {"item", "carp"},
            {"speed", speed},   {"delay", delay},      {"roll", 17}};
  }
  // Rounds to whole frames, because a product such as 0.55 * 60 may fall a hair below 33 and
  // truncation would drop a frame. It stops early when the panel closes, so a test that needs the
  // panel open afterwards has to check that itself.
  void run(double seconds) {
    for (int i = 0, n = int(std::lround(seconds / DT)); i < n && panel->open(); ++i) frame(DT);
  }
  // Frames until the panel closes or the test gives up; the seconds they took.
  double until_closed(double limit = 40.0) {
    // The limit lies above the longest round, a bite delay, three seconds to strike and thirty of
    // fight, so a panel that fails to close ends the loop with a time near the limit instead of
    // hanging. An already closed panel gives 0.
    double t = 0.0;
    while (panel->open() && t < limit) frame(DT), t += DT;
    return t;
  }
  void set_fishing_level(int level) {
    // Levels count from 1 and the thresholds from 0: level 10 reads entry 9. The level must be at
    // least 1, since 0 would wrap to a huge index.
    village.player["proficiency"]["fish"] = Skills::thresholds("fish")[std::size_t(level - 1)];
  }
  // A press followed at once by a release strikes without reeling; a press left down strikes and
  // goes on reeling.
  void hold_x(bool down) { panel->handle_pad_button(engine::PAD_BUTTON_X, down); }
};

TEST_F(FishingPanelTest, APressBeforeTheBiteCostsNothingAndTheFirstAfterItStrikes) {
  panel->begin(offer(1.0));
  ASSERT_TRUE(panel->open());
  EXPECT_EQ(panel->title()->text(), engine::tr("FISH_WAIT"));
  EXPECT_EQ(panel->hint()->text(), engine::tr("FISH_ON_BITE"));
  EXPECT_TRUE(panel->cancel_button()->visible());
  EXPECT_FALSE(panel->meter_bar()->visible());
  run(0.5);
  press_at({20, 20});
  EXPECT_FALSE(panel->hooked()) << "too early";
  // 0.5 + 0.6 = 1.1 seconds, just past the bite at 1.0 and well within the time allowed for a
  // strike.
  run(0.6);
  EXPECT_TRUE(panel->bite_notified());
  EXPECT_EQ(panel->title()->text(), engine::tr("FISH_BITE"));
  EXPECT_FALSE(panel->cancel_button()->visible()) << "no cancel during the bite";
  press_at({20, 20});
  EXPECT_TRUE(panel->hooked());
  EXPECT_TRUE(panel->meter_bar()->visible());
  EXPECT_TRUE(panel->cancel_button()->visible());
  EXPECT_EQ(panel->meter(), FishingPanel::METER_START);
  EXPECT_EQ(sounds.back(), "assets/vellmar/audio/fish_tighten.wav");
  // The hooked state and the meter are checked right after the press, the title and hint after one
  // more frame.
  frame(DT);
  EXPECT_EQ(panel->title()->text(), engine::tr("FISH_CATCH"));
  EXPECT_EQ(panel->hint()->text(), engine::tr("FISH_HOLD_MOUSE_GUIDE"));
}

TEST_F(FishingPanelTest, NoStrikeWithinThreeSecondsIsLateWithStaminaAndBaitSpent) {
  Value& hotbar = village.player["hotbar"];
  hotbar["pieces"] = Value::array();
  ASSERT_TRUE(Grid::place(hotbar, "fishing_rod", 7, {0, 0}));
  (*Grid::at_cell(hotbar, {0, 0}))["rod_level"] = 2;
  (*Grid::at_cell(hotbar, {0, 0}))["bait"] = 3;
  village.player["hotbar_slot"] = 0;
  village.player["stamina"] = 100.0;
  const Value cast = Fishing::cast_from_bank(village, 4, {"carp"});
  ASSERT_FALSE(cast.contains("error"));
  // Read after the cast, which has already taken its price. Equality at the end shows that waiting
  // and missing the bite cost no more, while the value below 100 shows that the cast did.
  const double stamina = engine::get_real(village.player, "stamina");
  panel->begin(cast);
  const double took = until_closed();
  // The wait is the offer's own delay plus the three seconds for a strike; two frames are allowed
  // for stepping and summing.
  EXPECT_NEAR(took, cast["delay"].get<double>() + 3.0, 2 * DT);
  ASSERT_EQ(messages, std::vector<std::string>{engine::tr("FISH_LATE")});
  EXPECT_EQ(engine::get_real(village.player, "stamina"), stamina);
  EXPECT_LT(stamina, 100.0);
  EXPECT_EQ(engine::get_int(*Grid::at_cell(hotbar, {0, 0}), "bait"), 2);
  EXPECT_EQ(Grid::count(village.player["bag"], "carp"), 0);
}

TEST_F(FishingPanelTest, AFishKeptInTheZoneLandsAfterAboutTwoSecondsAndClosesAtOnceWithoutAFigure) {
  set_fishing_level(10);
  // The widest zone holds the still fish even at its left end.
  panel->begin(offer(0.5, 0.0, 2, "wide"));
  run(0.55);
  hold_x(true);
  hold_x(false);
  ASSERT_TRUE(panel->hooked());
  frame(DT);
  // The reach is 0.28 + 0.135 + 0.09 = 0.505. At the left end the zone covers 0 to 0.505, which
  // just takes in the still fish at 0.5, so the fight needs no reeling at all.
  EXPECT_NEAR(panel->zone_reach(), 0.28 + 0.015 * 9 + 0.09, 1e-9) << "level and wide float";
  until_closed();
  // The meter starts near 0.28 and has 0.72 left to fill at 0.38 a second, which takes about 1.89
  // seconds.
  EXPECT_NEAR(panel->played(), 0.72 / 0.38, 2 * DT);
  // The fish was inside for the whole fight, the share for which the message below must show three
  // stars.
  EXPECT_NEAR(panel->good_time() / panel->played(), 1.0, 1e-9);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("★★★"), std::string::npos) << messages[0];
  EXPECT_EQ(Grid::count(village.player["bag"], "carp"), 1);
  EXPECT_EQ(Quests::count(village, "catch"), 1);
  EXPECT_LT(panel->reveal_age(), 0.0) << "no reveal without a figure";
}

TEST_F(FishingPanelTest, HeldInputRestsTheZoneAtTheRightAndItDriftsOnAfterRelease) {
  panel->begin(offer(0.2));
  run(0.25);
  hold_x(true);
  run(1.0);
  // The position is the zone's middle, so at the right end it stops half a reach short of 1.
  EXPECT_NEAR(panel->position_on_line(), 1.0 - panel->zone_reach() / 2, 1e-9);
  EXPECT_NEAR(panel->velocity(), 0.68, 1e-9) << "resting at the end keeps the speed";
  hold_x(false);
  double t = 0.0;
  while (panel->velocity() >= 0.0 && t < 2.0) frame(DT), t += DT;
  // After the release the speed falls by 2.2 a second each second, from 0.68 through zero in about
  // 0.31 seconds. The zone moves left only from then on, which is why the position is sampled
  // after this loop.
  EXPECT_NEAR(t, 0.68 / 2.2, 2 * DT);
  const double at = panel->position_on_line();
  run(0.2);
  EXPECT_LT(panel->position_on_line(), at);
}

TEST_F(FishingPanelTest, TheMeterEmptiesOutsideTheZoneFasterWithoutTheSteadyFloat) {
  for (const char* kind : {"", "steady"}) {
    // Both floats are played on the same panel, so the first round's message must go before the
    // second is compared.
    messages.clear();
    panel->begin(offer(0.2, 0.0, 2, kind));
    run(0.25);
    hold_x(true);  // the zone runs right, away from the still fish at the middle
    ASSERT_TRUE(panel->hooked());
    while (panel->open() && (panel->inside() || panel->played() == 0.0)) frame(DT);
    // Measured once the fish is outside, because the meter also moves while the fish is still in
    // the zone. The loop above also passes the frames where no fight time has been counted yet.
    const double from = panel->meter();
    const double took = until_closed();
    // Made a std::string so that the text is compared and not the pointers.
    const double rate = std::string(kind) == "steady" ? 0.05 : 0.09;
    EXPECT_NEAR(took, from / rate, 2 * DT) << kind;
    EXPECT_EQ(messages, std::vector<std::string>{engine::tr("FISH_ESCAPED")}) << kind;
    // Released here so that the next round does not begin with the button still down.
    hold_x(false);
  }
  EXPECT_NEAR(FishingPanel::METER_START / 0.09, 3.1, 0.05);
  // The tighter of the two bounds: it holds the starting meter between 0.2775 and 0.2825.
  EXPECT_NEAR(FishingPanel::METER_START / 0.05, 5.6, 0.05);
}

TEST_F(FishingPanelTest, AfterThirtySecondsHookedTheFishEscapesWithTheMeterAboveZero) {
  panel->begin(offer(0.2));
  run(0.25);
  hold_x(true);
  hold_x(false);
  ASSERT_TRUE(panel->hooked());
  // Keep the meter near the middle: the zone over the fish while low, beside it while high.
  double lowest = 1.0;
  while (panel->open()) {
    // The fish rests at 0.5. Without the wide float even a level 10 zone reaches 0.415, so half of
    // it, about 0.21, is less than the 0.3 between the two goals, and a zone centred on 0.8 leaves
    // the fish outside.
    const double goal = panel->meter() < 0.5 ? 0.5 : 0.8;
    // Holding pushes the zone right and releasing lets it drift left, so choosing anew each frame
    // keeps it hovering about the goal.
    hold_x(panel->position_on_line() < goal);
    frame(DT);
    if (panel->open()) lowest = std::min(lowest, panel->meter());
  }
  // An empty meter and the time limit end with the same message. The lowest meter seen is what
  // shows that the limit ended this fight.
  EXPECT_GT(lowest, 0.1);
  EXPECT_GT(panel->played(), FishingPanel::FIGHT_LIMIT);
  EXPECT_LT(panel->played(), FishingPanel::FIGHT_LIMIT + 2 * DT);
  EXPECT_EQ(messages, std::vector<std::string>{engine::tr("FISH_ESCAPED")});
}

TEST_F(FishingPanelTest, ATouchNearTheCancelButtonNeitherStrikesNorReelsAndTheButtonCancels) {
  switch_to(game::Controls::TOUCH);
  panel->begin(offer(0.2));
  frame();
  EXPECT_EQ(panel->reel_button()->size().x, 96.0f);
  EXPECT_EQ(panel->cancel_button()->size().y, 48.0f);
  run(0.3);
  // The bite hides the cancel button; a touch anywhere strikes.
  auto down = engine::InputEvent::touch(0, true, {30, 30});
  tree.input(down);
  ASSERT_TRUE(panel->hooked());
  // The striking finger is lifted first; otherwise it would still be reeling and the next checks
  // would prove nothing about the new touches.
  auto up = engine::InputEvent::touch(0, false, {30, 30});
  tree.input(up);
  frame();
  EXPECT_FALSE(panel->reeling());
  // Read after the strike and a frame, when the button that the bite had hidden is showing again.
  const engine::ui::Rect2 r = panel->cancel_button()->global_rect();
  // Seven pixels left of the button falls within the 8-pixel margin, and the twelve used below
  // falls outside it. Each touch has its own finger index, so they count as separate presses.
  auto near = engine::InputEvent::touch(1, true, {r.position.x - 7, r.position.y + 4});
  tree.input(near);
  EXPECT_FALSE(panel->reeling()) << "within 8 px of the cancel button";
  auto far = engine::InputEvent::touch(2, true, {r.position.x - 12, r.position.y + 4});
  tree.input(far);
  EXPECT_TRUE(panel->reeling());
  press_at({r.position.x + r.size.x / 2, r.position.y + r.size.y / 2});
  EXPECT_EQ(messages, std::vector<std::string>{engine::tr("FISH_CANCELLED")});
  EXPECT_FALSE(panel->open());
}

TEST_F(FishingPanelTest, SizesAndHintsFollowTheInputMode) {
  // A delay of five seconds keeps the panel waiting for the bite through all the checks, so the
  // hints compared are those of the wait.
  panel->begin(offer(5.0));
  frame();
  EXPECT_EQ(panel->column()->size(), (engine::ui::vec2{400, 232}));
  EXPECT_EQ(panel->gauge()->size(), (engine::ui::vec2{360, 44}));
  switch_to(game::Controls::PAD);
  EXPECT_EQ(panel->hint()->text(), engine::tr("FISH_PAD_WAIT"));
  EXPECT_TRUE(panel->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_TRUE(panel->handle_pad_button(engine::PAD_BUTTON_A, false));
  // Y is not used by the panel, which reports it as unhandled, while both the press and the
  // release of A are claimed.
  EXPECT_FALSE(panel->handle_pad_button(engine::PAD_BUTTON_Y, true));
  EXPECT_TRUE(panel->handle_pad_button(engine::PAD_BUTTON_B, true));
  EXPECT_EQ(messages, std::vector<std::string>{engine::tr("FISH_CANCELLED")});
  EXPECT_FALSE(panel->handle_pad_button(engine::PAD_BUTTON_B, true)) << "closed";
  switch_to(game::Controls::TOUCH);
  panel->begin(offer(5.0));
  frame();
  EXPECT_EQ(panel->column()->size(), (engine::ui::vec2{448, 270}));
  EXPECT_EQ(panel->hint()->text(), engine::tr("FISH_ON_BITE"));
}

// A figure in a world and a camera: the reveal plays on them.
struct FishingRevealTest : FishingPanelTest {
  engine::World world;
  Actor actor;
  engine::Camera camera;
  // Starts at a value that differs from the headings expected below, so an uncalled callback shows
  // up.
  float faced = -1.0f;

  FishingRevealTest() {
    actor.scale = 0.33f;
    actor.enter(world);
    actor.position = {4.0f, 0.0f, 30.0f};
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.position = {14.0f, 12.0f, 40.0f};
    camera.target = {4.0f, 0.0f, 30.0f};
    camera.ortho_height = 12.0f;
  }
  // The stage carries pointers to the fixture's own members, so the tests can look at the same
  // figure and camera that the panel changes. The callback records the heading the panel reports.
  FishingPanel::Stage stage() {
    return {&world, &actor, &camera, [this](float yaw) { faced = yaw; }};
  }
};

TEST_F(FishingRevealTest, ALandedFishSwingsToTheHandIsShownAndTheCameraReturns) {
  set_fishing_level(10);
  panel->begin(offer(0.3, 0.0, 2, "wide"), stage(), {6.0f, -0.18f, 30.0f});
  // The water lies 2 units along x and 0 along z from the figure, and atan2(2, 0) is a quarter
  // turn, about 1.571.
  EXPECT_NEAR(actor.yaw, std::atan2(2.0f, 0.0f), 1e-5) << "turned to the water";
  EXPECT_NEAR(faced, actor.yaw, 1e-6);
  ASSERT_NE(panel->shot(), nullptr);
  EXPECT_EQ(panel->shot()->near_plane, 0.025f);
  ASSERT_NE(panel->pose(), nullptr);
  run(0.3);
  // Twenty-one points make twenty straight pieces of line.
  EXPECT_EQ(panel->line_points().size(), 21u);
  hold_x(true);
  hold_x(false);
  ASSERT_TRUE(panel->hooked());
  while (panel->reveal_age() < 0.0 && panel->open()) frame(DT);
  // The loop above ends on a started reveal or on a closed panel; this check rules out the second.
  ASSERT_TRUE(panel->open());
  EXPECT_FALSE(panel->column()->visible());
  EXPECT_NE(panel->catch_model(), 0u);
  EXPECT_TRUE(messages.empty()) << "the message waits for the reveal's end";
  run(FishingPanel::HANDOFF + 0.1);
  EXPECT_EQ(actor.mouth, "smile");
  EXPECT_GT(panel->pose()->display, 0.0f);
  const double took = until_closed();
  // The reveal lasts HANDOFF + DISPLAY_END in all. HANDOFF + 0.1 of it was run above, so about
  // DISPLAY_END - 0.1 should remain.
  EXPECT_NEAR(took + FishingPanel::HANDOFF + 0.1, FishingPanel::HANDOFF + FishingPanel::DISPLAY_END,
              3 * DT);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], panel->landed_message());
  EXPECT_EQ(camera.position.x, 14.0f) << "the view's camera is current again";
  EXPECT_EQ(camera.ortho_height, 12.0f);
  // The panel still tells the model's id after closing, but the world no longer holds it.
  EXPECT_FALSE(world.alive(panel->catch_model()));
}

TEST_F(FishingRevealTest, ACancelMidRevealReportsTheCatchAndRestoresExpressionAndHeading) {
  set_fishing_level(10);
  // An expression other than the reveal's smile, set before the round begins, so that giving it
  // back can be told from leaving it alone.
  actor.set_expression("left", "speak");
  // Here the water is 2 along x and 4 along z, a heading of about 0.464. The camera lies 10 and 10
  // away, about 0.785, so a turn toward it can be seen.
  panel->begin(offer(0.3, 0.0, 2, "wide"), stage(), {6.0f, -0.18f, 34.0f});
  const float water_yaw = actor.yaw;
  run(0.35);
  hold_x(true);
  hold_x(false);
  ASSERT_TRUE(panel->hooked());
  while (panel->reveal_age() < 0.0 && panel->open()) frame(DT);
  run(FishingPanel::HANDOFF + 1.0);
  ASSERT_TRUE(panel->open());
  EXPECT_NE(actor.yaw, water_yaw) << "turned toward the camera";
  // Counted during the reveal, while the scene's pieces are in the world, so a lower count
  // afterwards shows their removal.
  const std::size_t nodes_before = world.node_count();
  panel->finish(engine::tr("FISH_CANCELLED"));
  // The cancel text passed to finish() is not what gets reported: the fish has been landed by
  // then, and the bag check below finds it there.
  EXPECT_EQ(messages, std::vector<std::string>{panel->landed_message()});
  EXPECT_EQ(actor.eye_pose, "left");
  EXPECT_EQ(actor.mouth, "speak");
  EXPECT_EQ(actor.yaw, water_yaw);
  EXPECT_EQ(faced, water_yaw);
  EXPECT_LT(world.node_count(), nodes_before);
  EXPECT_EQ(Grid::count(village.player["bag"], "carp"), 1);
  // The pose hook has to leave the animator as well, or the figure would stay tied to a pose whose
  // round is over.
  EXPECT_EQ(actor.animator()->hook("CastPose"), nullptr);
}

TEST_F(FishingRevealTest, AFigureWithoutACameraClosesAtOnceOnLanding) {
  set_fishing_level(10);
  FishingPanel::Stage s = stage();
  // A figure alone is not enough for the reveal, so landing must report the catch and close as it
  // does without any stage.
  s.camera = nullptr;
  panel->begin(offer(0.3, 0.0, 2, "wide"), s, {6.0f, -0.18f, 30.0f});
  run(0.35);
  hold_x(true);
  hold_x(false);
  until_closed();
  EXPECT_EQ(messages.size(), 1u);
  // The fight takes about 1.89 seconds, which fits under this bound.
  EXPECT_LT(panel->played(), 2.0);
}

TEST(FishCardFocusTest, CardsLeadToNeighboursTheFilterAndTheSectionEntry) {
  namespace ui = engine::ui;
  for (int columns : {2, 1}) {
    ui::Control marker("Marker"), filter("Filter");
    ui::GridContainer grid("Cards", columns);
    std::vector<ui::Control*> cards;
    // Five cards in two columns make rows of 0 1, 2 3 and 4, which leaves a gap beneath card 3.
    // The single column needs just a first, a middle and a last card.
    const int n = columns == 2 ? 5 : 3;
    for (int i = 0; i < n; ++i)
      cards.push_back(grid.add_child(std::make_unique<ui::Control>("Card" + std::to_string(i))));
    connect_grid(&grid, &filter, &marker);
    auto is = [](ui::Control* c, ui::Side side, ui::Control* want) {
      return c->focus_neighbor_control(side) == want;
    };
    EXPECT_TRUE(is(&filter, ui::SIDE_BOTTOM, cards[0]));
    if (columns == 2) {
      EXPECT_TRUE(is(cards[0], ui::SIDE_LEFT, &marker));
      EXPECT_TRUE(is(cards[1], ui::SIDE_LEFT, cards[0]));
      // A card with no neighbour on a side is linked to itself, which keeps the focus where it is.
      EXPECT_TRUE(is(cards[1], ui::SIDE_RIGHT, cards[1])) << "end of a row";
      EXPECT_TRUE(is(cards[4], ui::SIDE_RIGHT, cards[4])) << "the last card";
      EXPECT_TRUE(is(cards[1], ui::SIDE_TOP, &filter));
      EXPECT_TRUE(is(cards[3], ui::SIDE_TOP, cards[1]));
      // The place below card 3 would be index 5, which does not exist, so the link falls back to
      // the last card, 4.
      EXPECT_TRUE(is(cards[3], ui::SIDE_BOTTOM, cards[4])) << "above the gap: the last card";
      EXPECT_TRUE(is(cards[2], ui::SIDE_BOTTOM, cards[4]));
      EXPECT_TRUE(is(cards[4], ui::SIDE_BOTTOM, cards[4])) << "no next row";
    } else {
      for (int i = 0; i < n; ++i) EXPECT_TRUE(is(cards[std::size_t(i)], ui::SIDE_LEFT, &marker));
      EXPECT_TRUE(is(cards[1], ui::SIDE_BOTTOM, cards[2]));
      EXPECT_TRUE(is(cards[2], ui::SIDE_BOTTOM, cards[2]));
      EXPECT_TRUE(is(cards[2], ui::SIDE_TOP, cards[1]));
    }
    EXPECT_EQ(cards[0]->focus_mode(), ui::FocusMode::ALL);
  }
  ui::GridContainer empty("Empty", 2);
  ui::Control filter("Filter");
  // With no cards the filter has nothing to lead down to and its link stays null. The missing
  // marker must be accepted too.
  connect_grid(&empty, &filter, nullptr);
  EXPECT_EQ(filter.focus_neighbor_control(ui::SIDE_BOTTOM), nullptr);
}

}  // namespace
}  // namespace vellmar
