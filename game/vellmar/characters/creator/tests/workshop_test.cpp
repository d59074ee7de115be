// The wardrobe workshop over a real store: its opening look, the choices, the expression tab,
// the turntable's focus rule, and saving, overwriting, applying and deleting looks.
#include "game/vellmar/characters/creator/workshop.hpp"

#include <filesystem>
#include <fstream>

#include "engine/input/input.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/tests/look_screen_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::Value;
namespace ui = engine::ui;

// Runs a Workshop over the fixture's file store and reads back its look, status text and controls.
// open() mounts one and runs two frames; close() takes it off the root, so the next open() shows
// what was really stored. The form is rebuilt after a choice, so tests look its controls up by
// name again and do not keep pointers. Modals are given twenty frames to finish opening or closing
// before their state is read. cards() returns the preset buttons in grid order.
struct WorkshopTest : testing::LookScreenTest {
  Workshop* open() {
    auto* w = root->add_child(std::make_unique<Workshop>(store));
    frames(2);
    return w;
  }
  void close(Workshop* w) {
    root->remove_child(w);
    frame();
  }
  std::vector<ui::BaseButton*> cards() {
    std::vector<ui::BaseButton*> out;
    auto* grid = named("Cards");
    // No grid counts as no cards, so a test can expect an empty list without asking whether the
    // grid exists.
    if (!grid) return out;
    for (std::size_t i = 0; i < grid->child_count(); ++i)
      if (auto* b = grid->child(i)->find_child("CardButton"))
        out.push_back(dynamic_cast<ui::BaseButton*>(b));
    return out;
  }
};

TEST_F(WorkshopTest, ChoicesChangeTheLookAndKeepTheFocus) {
  Workshop* w = open();
  EXPECT_EQ(w->appearance(), Appearance::defaults());
  // Belongs to the form as it is now. The press replaces that form, so this pointer must not be
  // used after the frame that follows it.
  auto* male = named<ui::Button>("sex_M");
  ASSERT_NE(male, nullptr);
  EXPECT_TRUE(named<ui::Button>("sex_F")->button_pressed());
  press(male);
  frame();
  EXPECT_EQ(w->appearance()["sex"], "M");
  // The form was rebuilt: the new button of the same name has the focus and is the pressed one.
  auto* again = named<ui::Button>("sex_M");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->has_focus());
  EXPECT_TRUE(again->button_pressed());
  EXPECT_FALSE(named<ui::Button>("sex_F")->button_pressed());
  // Hair buttons are pictures named from the key and the value.
  const Value hairs = Appearance::options("hair", "M");
  const std::string second = hairs[1]["id"];
  auto* hair = named<ui::Button>("hair_" + second);
  ASSERT_NE(hair, nullptr);
  // A picture button has no text, so its accessible name has to say what it is: Hair_M02 becomes
  // LOOK_HAIR_M02.
  EXPECT_TRUE(hair->text().empty());
  EXPECT_EQ(hair->accessible_name(), "LOOK_" + std::string("HAIR_M02"));
  press(hair);
  EXPECT_EQ(w->appearance()["hair"], second);
  // A palette swatch per palette of the outfit.
  EXPECT_NE(named("palette_3"), nullptr);
  press(named<ui::Button>("palette_2"));
  EXPECT_EQ(w->appearance()["palette"], 2);
  EXPECT_TRUE(named<ui::Button>("iris_3") != nullptr);
  // A random look is a whole look.
  w->rng.set_seed(9);
  w->randomize();
  // with_head has nothing left to change in the rolled look.
  EXPECT_EQ(w->appearance(), Appearance::with_head(w->appearance()));
}

TEST_F(WorkshopTest, ExpressionTabZoomsInAndBackAndNeverTouchesTheLook) {
  Workshop* w = open();
  const Value before = w->appearance();
  w->set_tab(true);
  // Half a second outlasts the zoom's ease, so the distance can be compared with its target
  // exactly.
  frames(30);
  EXPECT_FLOAT_EQ(w->zoom().distance, OrbitCamera::EXPRESSION_VIEW);
  ASSERT_NE(named("EyePose_left"), nullptr);
  press(named<ui::Button>("EyePose_left"));
  frames(20);
  // Expressions are set on the stage's actor and not in the look, which is why the look can be
  // compared unchanged below.
  EXPECT_EQ(w->stage()->actor().eye_pose, "left");
  EXPECT_TRUE(named<ui::Button>("EyePose_left")->button_pressed());
  press(named<ui::Button>("Mouth_smile"));
  EXPECT_EQ(w->stage()->actor().mouth, "smile");
  // The mouth and the eye pose are independent: choosing one keeps the other.
  EXPECT_EQ(w->stage()->actor().eye_pose, "left");
  EXPECT_EQ(w->appearance(), before);
  w->set_tab(false);
  frames(30);
  EXPECT_FLOAT_EQ(w->zoom().distance, OrbitCamera::FAR);
  EXPECT_NE(named("sex_F"), nullptr);
}

TEST_F(WorkshopTest, LosingTheWindowFocusStopsADrag) {
  Workshop* w = open();
  // Puts the turntable in the middle of a drag by hand, with pixels still waiting and speed left
  // over. All three would keep it moving.
  w->turntable().dragging = true;
  w->turntable().gathered = -300.0f;
  w->turntable().velocity = 3.0f;
  engine::Input::current().set_window_focused(false);
  // Checked without running a frame: the stop has to happen in the focus change itself.
  EXPECT_FALSE(w->turntable().moving());
  EXPECT_FALSE(w->turntable().dragging);
  // Input is shared beyond this test, so the focus is given back for those that follow.
  engine::Input::current().set_window_focused(true);
}

TEST_F(WorkshopTest, DisplayPoseFadesInWhileIdleAndOutForOtherMotions) {
  Workshop* w = open();
  EXPECT_TRUE(w->display_shown());
  frames(30);
  EXPECT_FLOAT_EQ(w->display_influence(), 1.0f);
  w->choose_motion("Walk");
  // The flag changes at once, while the influence fades over the following frames.
  EXPECT_FALSE(w->display_shown());
  frames(30);
  EXPECT_FLOAT_EQ(w->display_influence(), 0.0f);
  EXPECT_EQ(w->motion(), "Walk");
}

TEST_F(WorkshopTest, SaveOverwriteApplyAndDeleteReportTheirStatus) {
  Workshop* w = open();
  w->open_presets(true);
  frames(20);
  EXPECT_TRUE(w->preset_modal_open());
  // Blank: refused.
  press(named<ui::Button>("AddPreset"));
  auto* field = named<ui::LineEdit>("PresetName");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(named("NameRow")->visible());
  field->set_text("   ");
  press(named<ui::Button>("ConfirmName"));
  EXPECT_EQ(w->status(), text("CREATOR_INVALID_NAME"));
  EXPECT_TRUE(named("NameError")->visible());
  // 25 characters cannot be typed.
  field->set_text("");
  // The field was emptied first, so the count starts from nothing and 24 of the 25 characters
  // stay.
  field->insert_text(std::string(25, 'x'));
  EXPECT_EQ(field->text().size(), 24u);
  // The spaces at both ends are trimmed before the name is stored, as the status shows.
  field->set_text("  Riverside  ");
  press(named<ui::Button>("ConfirmName"));
  EXPECT_EQ(w->status(), text("PRESET_ADDED", "Riverside"));
  frames(20);
  EXPECT_FALSE(w->preset_modal_open());

  // Overwrite from the save modal.
  press(named<ui::Button>("sex_M"));
  // True opens the modal for saving, where pressing a card overwrites that look; false opens it
  // for managing, where the same press loads it.
  w->open_presets(true);
  frames(20);
  // Asserted because the first card is used next.
  ASSERT_EQ(cards().size(), 1u);
  press(cards()[0]);
  EXPECT_EQ(w->status(), text("PRESET_UPDATED", "Riverside"));
  frames(20);

  // Apply from the manage modal.
  press(named<ui::Button>("sex_F"));
  w->open_presets(false);
  frames(20);
  ASSERT_EQ(cards().size(), 1u);
  press(cards()[0]);
  EXPECT_EQ(w->status(), text("PRESET_LOADED", "Riverside"));
  // The form was switched to F just before, so M can only have come from the stored look. This
  // also proves that the overwrite above reached the store.
  EXPECT_EQ(w->appearance()["sex"], "M");
  frames(20);

  // Delete: the modal rebuilds with the empty box.
  w->open_presets(false);
  frames(20);
  press(named<ui::Button>("RemoveButton"));
  EXPECT_EQ(w->status(), text("CREATOR_DELETED", "Riverside"));
  // The list is rebuilt after the press, so it gets two frames before the empty box is looked for.
  frames(2);
  EXPECT_NE(named("EmptyState"), nullptr);
}

TEST_F(WorkshopTest, EmptyManageOffersOnlyTheCloseButton) {
  Workshop* w = open();
  w->open_presets(false);
  frames(20);
  ASSERT_NE(named("EmptyState"), nullptr);
  auto* modal = w->preset_modal();
  int focusable = 0;
  // A std::function, because the lambda has to call itself for the children.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (auto* c = dynamic_cast<ui::Control*>(n);
        c && c->is_visible_in_tree() && c->focus_mode() == ui::FocusMode::ALL)
      ++focusable;
    for (std::size_t i = 0; i < n->child_count(); ++i) walk(n->child(i));
  };
  walk(modal);
  // With one control that can take the focus, keyboard movement has nowhere else to go inside the
  // modal.
  EXPECT_EQ(focusable, 1);
  EXPECT_TRUE(named<ui::Button>("CloseButton")->has_focus());
  // Behind the modal nothing takes input.
  EXPECT_FALSE(named("Layout")->is_input_enabled_in_tree());
  named<ui::Button>("CloseButton")->pressed.emit();
  frames(20);
  EXPECT_FALSE(w->preset_modal_open());
  // Closing has to hand input back to the layout, or the screen would stay dead.
  EXPECT_TRUE(named("Layout")->is_input_enabled_in_tree());
}

TEST_F(WorkshopTest, ReopeningStartsWithTheSavedLookAndLegacyVersionsAreChecked) {
  // With no workshop look, a version-4 legacy look is used, a version-5 one is not.
  ASSERT_EQ(store.write(Presets::LEGACY_KEY, 5, {{"sex", "M"}}), Error::OK);
  Workshop* w = open();
  EXPECT_EQ(w->appearance(), Appearance::defaults());
  EXPECT_TRUE(w->status().empty()) << "an unlisted version is ignored without a message";
  close(w);
  // The opening look is chosen when a Workshop is mounted, so the first one is closed before the
  // document is replaced and a new one is opened after.
  ASSERT_EQ(store.write(Presets::LEGACY_KEY, 4, {{"sex", "M"}, {"eyes", 2}}), Error::OK);
  w = open();
  EXPECT_EQ(w->appearance()["sex"], "M");
  EXPECT_EQ(w->appearance()["eyes"], 2);
  // A save here becomes the opening look next time, ahead of the legacy one.
  press(named<ui::Button>("sex_F"));
  w->open_presets(true);
  frames(20);
  press(named<ui::Button>("AddPreset"));
  named<ui::LineEdit>("PresetName")->set_text("Mine");
  press(named<ui::Button>("ConfirmName"));
  const Value saved = w->appearance();
  close(w);
  w = open();
  // The legacy document still says M, so getting the F look back shows that the saved one comes
  // first.
  EXPECT_EQ(w->appearance(), saved);
}

TEST_F(WorkshopTest, DamagedDocumentIsReportedListsNothingAndStaysUntouched) {
  // The path follows the store's own naming, the key plus .json in its folder, so that the store
  // finds the damaged text when it reads that key.
  const std::string path = files.folder() + "/" + std::string(Presets::KEY) + ".json";
  std::filesystem::create_directories(files.folder());
  { std::ofstream(path) << "{ not json"; }
  Workshop* w = open();
  // The failure shows as soon as the Workshop opens, before any list is asked for.
  EXPECT_EQ(w->status(), text("PRESET_READ_ERROR", "ERR_FILE_CORRUPT"));
  w->open_presets(true);
  frames(20);
  EXPECT_TRUE(cards().empty()) << "the save modal lists no stored looks";
  press(named<ui::Button>("AddPreset"));
  named<ui::LineEdit>("PresetName")->set_text("Try");
  press(named<ui::Button>("ConfirmName"));
  // Only the absence of the success message is required here; the wording of the failure is left
  // open.
  EXPECT_NE(w->status(), text("PRESET_ADDED", "Try"));
  std::ifstream in(path);
  // Reads the whole file, so text added at the end would be noticed too.
  std::string now((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(now, "{ not json") << "a later save leaves the damaged file as it is";
  close(w);
  w = open();
  w->open_presets(false);
  frames(20);
  // Managing treats the unreadable document as an empty list and still opens.
  EXPECT_NE(named("EmptyState"), nullptr);
}

}  // namespace
}  // namespace vellmar
