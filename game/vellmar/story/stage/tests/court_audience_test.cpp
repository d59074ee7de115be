// The prologue's court on a real stage, played by a scripted player: the courtyard as built, the
// herald's summons, a walk up to the hall's door under the stick, the bows in the hall, the
// question and its reply, the way back out and the journey south; taps and places on the way.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/render/multimesh.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"
#include "game/vellmar/story/stage/court_scene.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/story/stage/tests/manor_stage_fixture.hpp"
#include "game/vellmar/testing/translation_scope.hpp"

namespace vellmar {
namespace {

using P = HomecomingPrologue;
namespace CS = CourtScene;

struct CourtTest : testing::StageTest {
  testing::KeysOnlyScope keys;
  P& director = stage->prologue;
  engine::Vec2 push{0.0f, 0.0f};
  int changes = 0;
  engine::Signal<> changed;
  std::vector<std::string> pages;  // the page ids shown, in order

  CourtTest() {
    stage->opening_changed = &changed;
    changed.connect([this] { ++changes; });
    director.movement_input = [this] { return push; };
    director.sprint_input = [] { return false; };
    engine::add_translation(engine::locale(), "OPENING_REPLY_BORN", "[born]");
    stage->begin("birth", engine::Value::object());
    director.court(*stage);
  }
  ~CourtTest() override { stage->close_stage(); }
  std::string page() const { return stage->speech->visible() ? stage->speech->current_id() : ""; }
  std::string text() const { return stage->speech->line() ? stage->speech->line()->text() : ""; }
  // Reads the page on with its first choice (or the one given).
  void read(const std::string& id = {}) {
    ASSERT_TRUE(shown());
    pages.push_back(page());
    stage->speech->select(id.empty() ? stage->speech->choice_button(0)->choice_id() : id);
  }
  // A page waits to be read (not the box sliding out after the last one).
  bool shown() const { return stage->speech->visible() && !stage->speech->closing(); }
  void play(double seconds) {
    const double dt = 1.0 / 60;
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) frame(dt);
  }
  int plants() const {
    int n = 0;
    stage->world()->each([&n, this](engine::NodeId, const engine::Node3D& node) {
      if (node.parent == stage->decor && node.multimesh) n += node.multimesh->capacity();
    });
    return n;
  }
  // The set's pieces by name under the court's set root.
  bool has_piece(std::string_view name) const {
    bool found = false;
    stage->world()->each([&](engine::NodeId, const engine::Node3D& node) {
      found = found || (node.parent == director.court_set && node.name == name);
    });
    return found;
  }
};

TEST_F(CourtTest, TheCourtOpensWithItsSetsPeopleAndTheHeraldsSummons) {
  EXPECT_EQ(stage->mode, "court");
  EXPECT_EQ(changes, 1) << "the skip button shows again";
  engine::World* w = stage->world();
  ASSERT_NE(w, nullptr);
  for (std::string_view kind : CS::SETS)
    EXPECT_TRUE(has_piece(kind)) << kind;
  EXPECT_EQ(plants(), 37);
  ASSERT_NE(director.gate_cut, nullptr);
  EXPECT_EQ(director.gate_cut->blockers().count(director.gate), 1u);
  EXPECT_EQ(w->point_lights.size(), 2u);
  ASSERT_TRUE(director.guard && director.secretary && director.herbalist);
  EXPECT_EQ(director.guard->position.x, CS::GUARD.at.x);
  EXPECT_EQ(director.minister, nullptr);
  EXPECT_FLOAT_EQ(stage->hero->position.z, CS::HERO_START.z);
  frame(1.0 / 60);
  ASSERT_TRUE(stage->hero->entered());
  EXPECT_TRUE(w->visible_in_tree(stage->hero->skeleton_node())) << "the grown hero shows";
  const engine::Vec3 feet = engine::translation_of(w->global_transform(stage->hero->skeleton_node()));
  EXPECT_NEAR(feet.z, CS::HERO_START.z, 0.05);
  EXPECT_FLOAT_EQ(stage->lens.ortho_height, 5.2f);
  EXPECT_EQ(page(), "opening_0");
  EXPECT_FALSE(director.can_walk()) << "the summons first";
}

TEST_F(CourtTest, TheGateOpensRoundTheHeroBehindItWithoutHidingHimUnderWashes) {
  read();  // the summons
  ASSERT_TRUE(director.walking);
  const auto& blockers = director.gate_cut->blockers();
  ASSERT_EQ(blockers.count(director.gate), 1u);
  const view::ActorOcclusion::Blocker& gate = blockers.at(director.gate);
  frame(1.0 / 60);
  EXPECT_FALSE(gate.cut) << "at the entrance the gate hides no one";
  // Past the gate, in the narrow stretch before the door: the gate's roof is in front of him.
  director.walk.at = {0.0, -4.3};
  push = {0.2f, -0.2f};
  for (int i = 0; i < 30; ++i) frame(1.0 / 60);
  ASSERT_LT(director.walk.at.y, CourtWalk::NARROW_Z - 0.5) << "he walked on behind the gate";
  push = {0.0f, 0.0f};
  ASSERT_TRUE(gate.cut);
  ASSERT_TRUE(gate.player.has_value());
  EXPECT_GT(gate.player->radius, 0.0f);
  const view::CutCircle centre =
      director.gate_cut->actor_circle(stage->lens, director.centre_mark);
  EXPECT_NEAR(gate.player->x, centre.x, 1e-3);
  EXPECT_NEAR(gate.player->y, centre.y, 1e-3);
  ASSERT_NE(gate.material, nullptr);
  EXPECT_EQ(gate.material->next_pass, nullptr) << "no wash over the opening";
  // Back at the entrance the gate looks as it did.
  director.walk.at = {0.0, 3.7};
  push = {0.0f, 0.2f};
  for (int i = 0; i < 3; ++i) frame(1.0 / 60);
  push = {0.0f, 0.0f};
  EXPECT_FALSE(gate.cut);
}

// The court's trees stand over its people: the leaves open round the hero and the attendants in
// the courtyard, and round the secretary and the minister in the hall.
TEST_F(CourtTest, TheLeavesOpenRoundTheHeroAndTheAttendantsInTheCourtyardAndTheHall) {
  play(0.1);
  EXPECT_FALSE(stage->leaf_cutaway().bound().empty()) << "the court's plants can open";
  for (const Actor* a : {stage->hero.get(), director.guard.get(), director.secretary.get()})
    EXPECT_TRUE(leaves_open_round(opening_of(*a))) << a->root();
  read();  // the summons
  director.walk.at = {0.0, CourtWalk::DOOR_Z + 0.05};
  push = {0.70710678f, -0.70710678f};
  for (int i = 0; i < 60 && director.walking; ++i) frame(1.0 / 60);
  push = {0.0f, 0.0f};
  play(P::DISSOLVE_OUT + 0.02);
  ASSERT_EQ(director.minister, director.guard.get()) << "in the hall";
  play(0.1);
  EXPECT_EQ(stage->leaf_cutaway().circles().size(), 3u) << "the minister opens once";
  for (const Actor* a : {stage->hero.get(), director.secretary.get(), director.minister})
    EXPECT_TRUE(leaves_open_round(opening_of(*a))) << a->root();
}

TEST_F(CourtTest, AScriptedPlayerWalksToTheDoorIsReceivedAnswersAndGoesSouth) {
  read();  // the summons
  ASSERT_TRUE(director.walking);
  EXPECT_TRUE(director.can_walk());
  EXPECT_EQ(stage->caption->text(), engine::tr("COURT_MOVE_KEYS"));
  EXPECT_TRUE(director.walk.has_marker_goal());
  // Up and right on the screen: straight up the courtyard toward the hall.
  push = {0.70710678f, -0.70710678f};
  for (int i = 0; i < 60 * 20 && director.walking; ++i) frame(1.0 / 60);
  push = {0.0f, 0.0f};
  ASSERT_FALSE(director.walking) << "the door reached at z " << director.walk.at.y;
  EXPECT_FALSE(stage->caption->visible());
  EXPECT_TRUE(director.fading);
  play(P::DISSOLVE_OUT + 0.02);
  // In the hall: the guard is now the minister, the sovereign before the hero, the bows rise.
  ASSERT_NE(director.sovereign, nullptr);
  EXPECT_EQ(director.minister, director.guard.get());
  EXPECT_EQ(director.court_listener, stage->hero.get());
  ASSERT_TRUE(director.hero_bow && director.sovereign_bow);
  play(CS::BOW_SECONDS);
  EXPECT_NEAR(director.hero_bow->influence, 1.0, 0.05);
  EXPECT_LT(director.sovereign_bow->influence, 0.9) << "the sovereign's bow comes later";
  play(P::DISSOLVE_HOLD + P::DISSOLVE_IN);
  EXPECT_FALSE(director.fading);
  EXPECT_EQ(page(), "opening_2");
  read();  // the hero's greeting
  read();  // "stand": the bows fall
  play(CS::BOW_SECONDS + 0.05);
  EXPECT_NEAR(director.hero_bow->influence, 0.0, 1e-6);
  while (page() != "opening_court_9") {
    if (!shown()) {
      play(0.5);  // the minister's walk to the throne
      continue;
    }
    read();
    ASSERT_LT(pages.size(), 20u);
  }
  ASSERT_EQ(stage->speech->choice_count(), 3);
  read("A");
  EXPECT_EQ(text(), "[born]");
  while (stage->mode == "court") {
    if (shown()) {
      read();
    } else {
      play(0.1);
    }
    ASSERT_LT(pages.size(), 30u) << ::testing::PrintToString(pages);
  }
  EXPECT_EQ(stage->mode, "intro");
  // The 17 beats played (the reply inserted) less the walk, which shows no page.
  EXPECT_EQ(pages.size(), OpeningBeats::COURT.size());
}

TEST_F(CourtTest, TapsAndPlacesOnTheWay) {
  read();
  ASSERT_TRUE(director.can_walk());
  // A tap far off the band cannot be reached; a tap up the path plans a route.
  engine::Vec2 off;
  ASSERT_TRUE(engine::world_to_screen(stage->lens, {4.0f, 0.036f, 3.0f},
                                      stage->scene->picture_size().x,
                                      stage->scene->picture_size().y, off));
  director.tap_floor(*stage, off);
  EXPECT_EQ(stage->caption->text(), engine::tr("CLICK_UNREACHABLE"));
  engine::Vec2 up;
  ASSERT_TRUE(engine::world_to_screen(stage->lens, {0.0f, 0.036f, 2.6f},
                                      stage->scene->picture_size().x,
                                      stage->scene->picture_size().y, up));
  director.tap_floor(*stage, up);
  EXPECT_TRUE(director.walk.route.active());
  EXPECT_FALSE(director.walk.has_marker_goal());
  play(1.5);
  EXPECT_NEAR(director.walk.at.y, 2.6, 0.2);
  // Nothing within reach at the bridge; the censer by the east side.
  director.inspect(*stage);
  EXPECT_FALSE(director.waiting);
  director.walk.at = {1.4, -1.0};
  director.inspect(*stage);
  ASSERT_TRUE(director.waiting);
  EXPECT_FALSE(director.can_walk());
  EXPECT_EQ(page(), "opening_place_1") << "the censer, first in reach";
  const std::size_t beat = director.cursor;
  read();
  EXPECT_FALSE(director.waiting);
  EXPECT_EQ(director.cursor, beat) << "the walk goes on on the same beat";
  EXPECT_TRUE(director.can_walk());
}

TEST_F(CourtTest, ClosingTheStageMidDissolveLeavesNoCourtBehind) {
  read();
  director.walk.at = {0.0, CourtWalk::DOOR_Z + 0.05};
  push = {0.70710678f, -0.70710678f};
  for (int i = 0; i < 60 && director.walking; ++i) frame(1.0 / 60);
  ASSERT_TRUE(director.fading);
  stage->close_stage();
  EXPECT_FALSE(director.fading);
  EXPECT_FALSE(director.directing());
  EXPECT_EQ(director.guard, nullptr);
  EXPECT_EQ(director.sovereign, nullptr);
  EXPECT_FALSE(director.walking);
}

TEST_F(CourtTest, TheMoveHintIsThatOfTheModeTheWalkBeganIn) {
  struct Case {
    game::Controls::Mode mode;
    const char* key;
  };
  for (const Case c : {Case{game::Controls::KEYBOARD, "COURT_MOVE_KEYS"},
                       Case{game::Controls::PAD, "COURT_MOVE_PAD"},
                       Case{game::Controls::TOUCH, "COURT_MOVE_TOUCH"}}) {
    SCOPED_TRACE(c.key);
    game::Controls::state().mode = c.mode;
    stage->begin("birth", engine::Value::object());
    director.court(*stage);
    read();
    ASSERT_TRUE(director.walking);
    EXPECT_EQ(stage->caption->text(), engine::tr(c.key));
    // Touching the keyboard mid-walk leaves the hint as it was.
    game::Controls::state().mode = game::Controls::KEYBOARD;
    game::Controls::changed().emit();
    frame(1.0 / 60);
    EXPECT_EQ(stage->caption->text(), engine::tr(c.key));
  }
  game::Controls::reset_state();
}

}  // namespace
}  // namespace vellmar
