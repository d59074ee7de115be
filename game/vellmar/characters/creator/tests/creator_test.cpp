// The character creator: its opening look, the mirror scene's single end, undo, the roll, colour
// picks and the picker's one undo entry per visit, saving and deleting looks, and when leaving
// asks first.
#include "game/vellmar/characters/creator/creator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/keys.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/look_stage.hpp"
#include "game/vellmar/characters/creator/tests/look_screen_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::Value;
namespace ui = engine::ui;

// Drives a Creator through simulated frames and button presses and checks what it reports. open()
// mounts a new one on the shared root, counts its closed and confirmed signals, and runs two
// frames, which leaves it at the start of its intro; tests about editing therefore call skip_intro
// first. save() writes to the same store that the Creator is given, so a look meant to be the
// opening one has to be saved before open().
struct CreatorTest : testing::LookScreenTest {
  int closes = 0, confirms = 0;
  Creator* open() {
    auto* c = root->add_child(std::make_unique<Creator>(store));
    c->closed.connect([this] { ++closes; });
    c->confirmed.connect([this] { ++confirms; });
    frames(2);
    return c;
  }
  Error save(std::string_view label, const Value& look) {
    // The callback writes to this local by reference, so the save has to finish before the
    // function returns. Starting at FAILED makes a callback that never ran count as an error.
    Error out = Error::FAILED;
    Presets::save(store, label, look, false, [&](Error e) { out = e; });
    return out;
  }
};

TEST_F(CreatorTest, TheIntroEndsOnceByTime) {
  Creator* c = open();
  EXPECT_FALSE(c->editing());
  EXPECT_TRUE(named("SkipMirror")->has_focus());
  EXPECT_FALSE(named("CreationPanel")->visible());
  EXPECT_TRUE(c->glass_shown());
  frames(60 * 3);  // into the entrance: the bronze mirror is up
  EXPECT_TRUE(c->mirror_shown());
  EXPECT_FALSE(c->glass_shown());
  // Three more seconds carry the scene past its end with no press, so the ending counted below
  // comes from time alone.
  frames(60 * 3);
  EXPECT_TRUE(c->editing());
  EXPECT_EQ(c->intro_endings(), 1);
  EXPECT_FALSE(c->mirror_shown());
  EXPECT_TRUE(named("CreationPanel")->visible());
  EXPECT_FALSE(named("SkipMirror")->visible());
  EXPECT_TRUE(named("Category0")->has_focus());
  // Skipping after the intro is over must not count as a second ending.
  c->skip_intro();
  frames(10);
  EXPECT_EQ(c->intro_endings(), 1);
}

TEST_F(CreatorTest, TheFigureSwaysAsItLowersTheMirror) {
  Creator* c = open();
  Actor& actor = c->stage()->actor();
  frames(60 * 3);  // the entrance: upright
  EXPECT_FLOAT_EQ(actor.roll, 0.0f);
  while (c->intro_time() < 4.2f) frames(1);  // lowering the mirror, half way
  // The loop stops on the first frame at or past 4.2, so the expected roll is worked out from the
  // time really reached.
  const float t = c->intro_time();
  // The lowering runs from 3.7 to 4.72 seconds. At 4.2, x is about 0.49 and the smoothed u about
  // 0.485, so the sine is close to 1 and the roll close to its peak of -0.075.
  const float x = std::clamp((t - 3.7f) / (4.72f - 3.7f), 0.0f, 1.0f);
  const float u = x * x * (3.0f - 2.0f * x);
  EXPECT_NEAR(actor.roll, -0.075f * std::sin(u * 3.14159265f), 1e-4);
  EXPECT_LT(actor.roll, -0.06f);
  // The lean reaches the figure: its up axis tips sideways.
  const engine::Mat4 at = actor.world()->global_transform(actor.root());
  // These two elements are the sideways parts of the up axis. Both are 0 for an upright figure
  // whichever way it faces, so the check does not depend on the yaw. The axis carries the figure's
  // scale, hence the factor on the right.
  EXPECT_GT(std::abs(at.m[4]) + std::abs(at.m[6]), 0.05f * actor.scale);
  frames(60 * 2);
  EXPECT_TRUE(c->editing());
  EXPECT_FLOAT_EQ(actor.roll, 0.0f) << "upright again for editing";
}

TEST_F(CreatorTest, SkippingEarlyLeavesNoMirrorReflectionOrGlass) {
  Creator* c = open();
  frames(30);  // 0.5 s
  press(named<ui::Button>("SkipMirror"));
  EXPECT_TRUE(c->editing());
  EXPECT_FALSE(c->mirror_shown());
  EXPECT_FALSE(c->reflection_running());
  EXPECT_FALSE(c->glass_shown());
  // Long enough to pass the moment at which the intro would have ended by itself.
  frames(60 * 6);
  EXPECT_EQ(c->intro_endings(), 1) << "the timer does not end it again";
  EXPECT_FALSE(c->mirror_shown());
  EXPECT_FLOAT_EQ(c->zoom().distance, Creator::FULL_BODY_SIZE);
}

TEST_F(CreatorTest, UndoKeepsThirtyTwoAndPicksOfTheCurrentValuePushNothing) {
  Creator* c = open();
  c->skip_intro();
  frame();
  // Kept from the opening look because it decides which of the two sex buttons is a real change
  // further down.
  const std::string sex = c->appearance()["sex"];
  c->pick_color("skin_color", c->color_of("skin_color"));
  EXPECT_TRUE(c->history().empty()) << "the current value again: nothing pushed";
  // Neighbouring picks alternate between two shades, so none is skipped as a repeat of the one
  // before; 33 of them go one past the cap of 32.
  for (int i = 0; i < 33; ++i) c->pick_color("hair_color", i % 2 ? "201f28" : "432a27");
  EXPECT_EQ(c->history().size(), 32u);
  // More undos than entries: the last eight meet an empty history and must do no harm.
  for (int i = 0; i < 40; ++i) c->undo();
  EXPECT_TRUE(c->history().empty());
  const Value now = c->appearance();
  c->undo();
  EXPECT_EQ(c->appearance(), now) << "an empty undo does nothing";
  // A choice button is undone back to the look before it.
  c->select_section(0);
  press(named<ui::Button>(sex == "M" ? "sex_F" : "sex_M"));
  EXPECT_NE(c->appearance()["sex"], sex);
  c->undo();
  EXPECT_EQ(c->appearance()["sex"], sex);
}

TEST_F(CreatorTest, ThePickerPushesOneUndoPerVisitAndRollTakesListedInks) {
  Creator* c = open();
  c->skip_intro();
  frame();
  c->open_picker("skin_color", named("skin_color_custom"));
  EXPECT_TRUE(c->picker_open());
  // Five picks within one visit, the first argument running from 0.2 to 0.6. Only the first adds
  // an undo entry, while the look follows the picker to the last one.
  for (int i = 0; i < 5; ++i) c->picker()->pick_sv(0.2f + 0.1f * float(i), 0.7f);
  EXPECT_EQ(c->history().size(), 1u);
  EXPECT_EQ(c->appearance()["skin_color"], ui::to_hex(c->picker()->color()));
  c->picker()->close();
  c->open_picker("skin_color", nullptr);
  c->picker()->pick_hue(0.3f);
  EXPECT_EQ(c->history().size(), 2u) << "a new visit pushes once more";
  c->picker()->close();
  // A fixed seed gives the same roll on each run.
  c->rng.set_seed(5);
  c->roll();
  // The roll is a single undo step, so the count goes from 2 to 3 although a shade is checked for
  // each ink below.
  EXPECT_EQ(c->history().size(), 3u);
  for (const Creator::Ink& ink : Creator::INKS) {
    bool listed = false;
    // The look stores the shade but not its family, so the families of the ink are all searched.
    for (const auto& f : ink.families)
      for (auto s : f.shades) listed = listed || c->appearance()[std::string(ink.key)] == s;
    EXPECT_TRUE(listed) << ink.key;
  }
}

TEST_F(CreatorTest, LeavingAsksOnlyWhenTheLookDiffersFromTheSavedOne) {
  // During the intro: at once.
  Creator* c = open();
  c->close();
  EXPECT_EQ(closes, 1);
  // Removed so that named(), which searches from the root, finds the controls of the next Creator
  // and not those of this one.
  root->remove_child(c);
  // Editing, unchanged: at once.
  c = open();
  c->skip_intro();
  frame();
  c->close();
  EXPECT_EQ(closes, 2);
  // The dialog may not exist before it is first needed, so null counts as hidden.
  EXPECT_FALSE(c->discard_dialog() && c->discard_dialog()->visible());
  // After a change: one question; keeping stays.
  c->pick_color("hair_color", "94664b");
  c->close();
  EXPECT_EQ(closes, 2);
  ASSERT_NE(c->discard_dialog(), nullptr);
  EXPECT_TRUE(c->discard_dialog()->visible());
  c->discard_dialog()->cancel_button->pressed.emit();
  EXPECT_EQ(closes, 2);
  // After saving the change: at once again.
  c->open_save_prompt();
  named<ui::LineEdit>("PresetName")->set_text("Bank");
  press(named<ui::Button>("ConfirmSave"));
  EXPECT_EQ(c->status(), text("CREATOR_SAVED", "Bank"));
  EXPECT_FALSE(c->save_prompt_open());
  // close() signals and leaves the Creator mounted, which is why the same one can still be
  // confirmed below.
  c->close();
  EXPECT_EQ(closes, 3);
  // Confirming hands the look on.
  press(named<ui::Button>("ConfirmAppearance"));
  EXPECT_EQ(confirms, 1);
}

TEST_F(CreatorTest, OpensOnTheLatestLookAndSavesAndDeletesWithoutTheWorkshopFlag) {
  Value look = Appearance::defaults();
  look["sex"] = "M";
  look["hair"] = "Hair_M03";
  ASSERT_EQ(save("Ferry", look), Error::OK);
  Creator* c = open();
  EXPECT_EQ(c->appearance()["hair"], "Hair_M03");
  EXPECT_EQ(c->current_label(), "Ferry");
  c->skip_intro();
  frame();
  // A blank name is refused.
  c->open_save_prompt();
  // The prompt starts with the label of the current look.
  EXPECT_EQ(named<ui::LineEdit>("PresetName")->text(), "Ferry");
  named<ui::LineEdit>("PresetName")->set_text("  ");
  press(named<ui::Button>("ConfirmSave"));
  EXPECT_EQ(c->status(), text("CREATOR_INVALID_NAME"));
  EXPECT_EQ(named<ui::Label>("PromptError")->text(), text("CREATOR_INVALID_NAME"));
  // The refusal left the prompt open, so a new name can be typed and confirmed without opening it
  // again.
  named<ui::LineEdit>("PresetName")->set_text("Dawn");
  press(named<ui::Button>("ConfirmSave"));
  const Value read = Presets::read(store);
  EXPECT_TRUE(read["looks"].contains("Dawn"));
  EXPECT_TRUE(read["workshop"].empty()) << "the creator never sets the workshop's look";
  // The looks section lists both; managing shows remove buttons; deleting reports it.
  c->select_section(3);
  EXPECT_NE(named("Card_Ferry"), nullptr);
  // Cards carry no remove button until managing is switched on.
  EXPECT_EQ(named("Remove_Ferry"), nullptr);
  press(named<ui::Button>("ManageLooks"));
  ASSERT_NE(named("Remove_Ferry"), nullptr);
  press(named<ui::Button>("Remove_Ferry"));
  EXPECT_EQ(c->status(), text("CREATOR_DELETED", "Ferry"));
  EXPECT_EQ(named("Card_Ferry"), nullptr);
  // The cancel action closes the prompt first, giving the focus back to its button.
  c->open_save_prompt();
  // Sent through the tree as a key event, so that the order in which the prompt and the screen
  // answer it is tested too.
  engine::InputEvent esc = engine::InputEvent::key(engine::KEY_ESCAPE, true);
  tree.input(esc);
  EXPECT_FALSE(c->save_prompt_open());
  EXPECT_TRUE(named("SavePresetButton")->has_focus());
  // The prompt used the key up: the same press did not also close the screen.
  EXPECT_EQ(closes, 0);
}

TEST_F(CreatorTest, TilesFollowTheScreenWidth) {
  Creator* c = open();
  // The panel takes 0.436 of the width, here 558.08. Five columns after 87 of fixed space give
  // 94.2, cut to 94.
  EXPECT_EQ(c->tile_size("eyes"), ui::vec2(94, 86));  // (558.08 - 87) / 5 at 1280 wide
  EXPECT_EQ(c->tile_size("hair"), ui::vec2(94, 120));
  EXPECT_EQ(c->tile_size("outfit"), ui::vec2(122, 162));
  gui.set_window_size({844, 390});
  frames(2);
  EXPECT_EQ(c->tile_size("eyes").x, 56.0f);  // (367.98 - 87) / 5
  // 0.436 of 400 would be only 174.4, so the least panel width applies: (344 - 87) / 5 = 51.4, cut
  // to 51.
  gui.set_window_size({400, 390});
  frames(2);
  EXPECT_EQ(c->tile_size("eyes").x, 51.0f) << "the panel is never narrower than 344";
}

}  // namespace
}  // namespace vellmar
