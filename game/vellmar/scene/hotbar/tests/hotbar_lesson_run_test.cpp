// Headless runs of the hotbar lesson in the village scene with the real pack screen and belt,
// every key, pad button and pointer event through the platform's input path: the starter locker
// opened, the hoe moved, the belt key pressed; a skip; a cancel and a new start; the saved flag;
// the tilling hand giving way to the lesson and to a story.
#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/hud/till_hand_guide.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar::testing {
namespace {

using Lesson = HotbarTutorialOverlay;

struct LessonRun : InputTest {
  int chest = -1;

  Lesson* lesson() { return s->hotbar_tutorial; }
  PersonalPack* pack() { return s->pack_view; }
  engine::Value& belt() { return sim().player["hotbar"]; }
  ItemGridRecord& shelf() { return inventory_grid(*sim().house(chest)); }
  int slot() { return int(engine::get_int(sim().player, "hotbar_slot")); }

  // A new guided village beside its starter locker, nothing on the belt.
  void begin() {
    start();
    Village& v = sim();
    v.player["training"] = "guided";
    v.player["hotbar_guided"] = false;
    v.player["inside_manor"] = false;
    v.player["bag"] = Grid::pocket("pack_cloth");
    v.player["pack_kind"] = "pack_cloth";
    belt() = Grid::create(12, 1);
    Homestead::supplies(v);
    for (const auto& [key, house] : v.houses.items())
      if (engine::get_bool(house, "starter")) chest = std::stoi(key);
    ASSERT_GE(chest, 0);
    const MapPoint lot = Land::lot_point(chest);
    bool near = false;
    for (double dy : {0.9, -0.9, 0.0, 1.4, -1.4})
      for (double dx : {0.0, 0.9, -0.9, 1.4, -1.4})
        if (!near) {
          place_player(lot.x + dx, lot.y + dy);
          near = s->pioneer.in_reach("site", chest) || s->pioneer.in_reach("station", chest);
        }
    ASSERT_TRUE(near);
  }
  void open_locker() {
    s->open_pack_on("storage", chest);
    for (int i = 0; i < 40; ++i) {  // the drawer slides in
      gui.layout();
      frames(1, 0.05);
    }
  }
  engine::ui::vec2 cell_centre(const Board* b, Grid::Cell cell) {
    const Grid::Cell v = b->visual_cell(cell);
    const float c = float(b->cell_size());
    return b->global_rect().position + engine::ui::vec2((v.x + 0.5f) * c, (v.y + 0.5f) * c);
  }
  // Frames of the tree with the scene's own frame, which syncs the tilling hand.
  void play(int n, double dt) {
    for (int i = 0; i < n; ++i) {
      gui.layout();
      frames(1, dt);
      s->frame(dt);
    }
  }
  // The hoe already out of the locker, in the bag, and the tilling step begun: the hand points at
  // the lot to till.
  void show_hand() {
    begin();
    if (HasFatalFailure()) return;
    for (const engine::Value& p : shelf()["pieces"])
      if (engine::get_text(p, "item") == "hoe") {
        Grid::remove(shelf(), int(engine::get_int(p, "id")));
        break;
      }
    ASSERT_TRUE(Grid::store_piece(sim().player["bag"], "hoe", engine::Value::object(), 1));
    sim().player["guide_step"] = 1;
    play(3, 1.0 / 60);
    ASSERT_TRUE(s->till_guide->is_active());
    ASSERT_TRUE(s->till_guide->visible());
  }
  Grid::Cell cell_of(const engine::Value& grid, const std::string& item) {
    for (const engine::Value& p : grid["pieces"])
      if (engine::get_text(p, "item") == item)
        return {int(engine::get_int(p, "x")), int(engine::get_int(p, "y"))};
    return {-1, -1};
  }
};

TEST_F(LessonRun, StepOneSwallowsPackBookHelpAndPageKeysAndTheVeilAndEscSkipsForGood) {
  begin();
  open_locker();
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  s->take();
  for (int k : {engine::KEY_E, engine::KEY_B, engine::KEY_F1, engine::KEY_J, engine::KEY_M})
    EXPECT_TRUE(tap(k)) << engine::key_name(k);
  EXPECT_FALSE(key(engine::KEY_E, false)) << "a release is never taken";
  EXPECT_TRUE(s->take().empty());
  EXPECT_FALSE(s->control_guide->opened);
  EXPECT_TRUE(pack()->visible());
  // A press on the veil reaches nothing below it.
  click(engine::MOUSE_BUTTON_LEFT, {4, 4});
  EXPECT_TRUE(s->take().empty());
  EXPECT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  EXPECT_TRUE(tap(engine::KEY_ESCAPE));
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_TRUE(engine::get_bool(sim().player, "hotbar_guided"));
  pack()->hide();
  frames(1);
  open_locker();
  EXPECT_EQ(lesson()->step, Lesson::NONE) << "skipped for good";
}

TEST_F(LessonRun, TheHoeClickedThroughItsHoleThenARebindedBeltKeyCompletesAndTheFlagIsSaved) {
  begin();
  sim().player["hotbar_slot"] = 0;
  open_locker();
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  ASSERT_EQ(lesson()->designated_source(pack()).board, pack()->shelf);
  ASSERT_GE(lesson()->geometry().hit_holes.size(), 2u);
  const Grid::Cell hoe = cell_of(shelf(), "hoe");
  // Another piece of the shelf does not move.
  const Grid::Cell other = cell_of(shelf(), "scythe");
  click(engine::MOUSE_BUTTON_LEFT, cell_centre(pack()->shelf, other));
  EXPECT_TRUE(belt()["pieces"].empty());
  click(engine::MOUSE_BUTTON_LEFT, cell_centre(pack()->shelf, hoe));
  ASSERT_EQ(Grid::count(belt(), "hoe"), 1);
  EXPECT_EQ(cell_of(belt(), "hoe"), (Grid::Cell{0, 0}));
  frames(1);
  ASSERT_EQ(lesson()->step, Lesson::SELECT_HOTBAR);
  EXPECT_EQ(slot(), 1) << "moved off the target column";
  EXPECT_TRUE(s->has_world_modal());

  input.map().clear_bindings("village_slot_1");
  input.map().add_binding("village_slot_1", engine::InputBinding::physical_key(engine::KEY_P));
  for (int k : {engine::KEY_1, engine::KEY_3, engine::KEY_J, engine::KEY_E}) EXPECT_TRUE(tap(k));
  mouse(engine::MOUSE_BUTTON_WHEEL_UP, true, {640, 400});
  EXPECT_TRUE(handled) << "the wheel is taken";
  EXPECT_EQ(slot(), 1);
  EXPECT_EQ(lesson()->step, Lesson::SELECT_HOTBAR);
  EXPECT_TRUE(tap(engine::KEY_P));
  EXPECT_EQ(slot(), 0);
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_FALSE(s->has_world_modal());

  // Saved and loaded, the flag holds: the next opening of the locker with an empty belt is plain.
  Village home(0);
  home.player["hotbar_guided"] = sim().player["hotbar_guided"];
  const engine::Value data = Snapshot::build_data(home, {});
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(Snapshot::make_section(data));
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village loaded(0);
  ASSERT_TRUE(Migration::restore_sim(loaded, decoded, "vellmar"));
  ASSERT_TRUE(engine::get_bool(loaded.player, "hotbar_guided"));
  sim().player["hotbar_guided"] = loaded.player["hotbar_guided"];
  pack()->hide();
  frames(1);
  belt() = Grid::create(12, 1);
  open_locker();
  EXPECT_EQ(lesson()->step, Lesson::NONE);
}

TEST_F(LessonRun, OnThePadYTakesTheToolsBSkipsAndAShoulderCompletes) {
  begin();
  open_locker();
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  pad(engine::PAD_BUTTON_Y, true);
  pad(engine::PAD_BUTTON_Y, false);
  frames(1);
  ASSERT_EQ(lesson()->step, Lesson::SELECT_HOTBAR);
  EXPECT_EQ(int(belt()["pieces"].size()), int(Homestead::starter_items().size()));
  const int before = slot(), target = lesson()->target_slot;
  ASSERT_NE(before, target);
  pad(engine::PAD_BUTTON_X, true);
  pad(engine::PAD_BUTTON_X, false);
  EXPECT_EQ(slot(), before) << "other buttons do nothing";
  EXPECT_EQ(lesson()->step, Lesson::SELECT_HOTBAR);
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, false);
  EXPECT_EQ(slot(), target);
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_TRUE(engine::get_bool(sim().player, "hotbar_guided"));

  // Another guided start: B skips unless the pad carries a piece.
  sim().player["hotbar_guided"] = false;
  belt() = Grid::create(12, 1);
  pack()->hide();
  frames(1);
  ASSERT_TRUE(Grid::store_piece(shelf(), "hoe", engine::Value::object()));
  open_locker();
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  pack()->pad->source = pack()->shelf;
  lesson()->handle_pad_button(engine::PAD_BUTTON_B, true);
  EXPECT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR) << "B puts a carried piece back first";
  pack()->pad->source = nullptr;
  pad(engine::PAD_BUTTON_B, true);
  pad(engine::PAD_BUTTON_B, false);
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_TRUE(engine::get_bool(sim().player, "hotbar_guided"));
}

TEST_F(LessonRun, AStoryClosingThePackCancelsUnmarkedAndTheNextOpeningStartsAgain) {
  begin();
  open_locker();
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  pack()->hide();  // a story stage takes the screen
  frames(1);
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_FALSE(lesson()->visible());
  EXPECT_FALSE(engine::get_bool(sim().player, "hotbar_guided"));
  open_locker();
  EXPECT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  // A tab guide: Esc ends it; nothing is written.
  lesson()->cancel();
  pack()->hide();
  frames(1);
  const engine::Value before = sim().player;
  s->rebuild();
  gui.layout();
  ASSERT_TRUE(
      lesson()->start_tab_guide("任务", "TUTORIAL_TAB_QUEST_TITLE", "TUTORIAL_TAB_QUEST_BODY"));
  EXPECT_TRUE(tap(engine::KEY_ESCAPE));
  EXPECT_EQ(lesson()->step, Lesson::NONE);
  EXPECT_EQ(sim().player, before);
}

TEST_F(LessonRun, TheTillingHandGivesWayWhileTheLessonRunsAndComesBackAsItsStepsEnd) {
  show_hand();
  if (HasFatalFailure()) return;
  TillHandGuide& hand = *s->till_guide;

  s->open_pack_on("storage", chest);
  play(40, 0.05);  // the drawer slides in
  ASSERT_EQ(lesson()->step, Lesson::PLACE_IN_HOTBAR);
  EXPECT_FALSE(hand.visible()) << "step 1";
  pad(engine::PAD_BUTTON_Y, true);
  pad(engine::PAD_BUTTON_Y, false);
  play(3, 1.0 / 60);
  ASSERT_EQ(lesson()->step, Lesson::SELECT_HOTBAR);
  EXPECT_FALSE(hand.visible()) << "step 2";

  // Done: the hand is back at once, while the veil is still fading out.
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, false);
  ASSERT_EQ(lesson()->step, Lesson::NONE);
  play(1, 1.0 / 60);
  ASSERT_TRUE(lesson()->visible());
  EXPECT_TRUE(hand.is_active());
  EXPECT_TRUE(hand.visible());
}

TEST_F(LessonRun, TheTillingHandGivesWayToAStoryAndComesBackAfterIt) {
  show_hand();
  if (HasFatalFailure()) return;
  TillHandGuide& hand = *s->till_guide;
  ASSERT_GE(s->world->guide_lot, 0);
  const MapPoint stood = s->pioneer.point();

  // Walking out toward the coast before the field is tilled turns the player back with a story.
  s->trigger_turnback("coast");
  ASSERT_TRUE(s->story_director->active);
  play(2, 1.0 / 60);
  ASSERT_TRUE(s->story_director->active);
  EXPECT_FALSE(hand.visible());
  EXPECT_FALSE(hand.is_active());
  EXPECT_EQ(s->world->guide_lot, -1) << "the lot lets go too";

  // The guide's lines are read one a frame; she walks the player back.
  for (int i = 0; i < 600 && s->story_playing(); ++i) {
    s->story_director->cancel_or_advance();
    play(1, 1.0 / 60);
  }
  ASSERT_FALSE(s->story_playing());
  // Back where the hand was seen, it shows again.
  place_player(stood.x, stood.y);
  play(60, 1.0 / 60);
  EXPECT_TRUE(hand.visible());
}

}  // namespace
}  // namespace vellmar::testing
