// The stand-in of the morning accounts sheet, shown over the manor home after a night.
#include "game/vellmar/scene/stories/story_stand_ins.hpp"

#include <cstdint>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

// --- MorningAccounts (village management pages) --------------------------------------------------

MorningAccounts::MorningAccounts() : Control("MorningAccounts") {
  // The control covers the whole window so that a press beside the sheet can close it too.
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // Over the manor home, where it opens after a night.
  set_z_index(ManorStage::DRAW_ORDER + 6);
  auto* center = add_child(std::make_unique<engine::ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // The centering container is as large as this control; ignoring the mouse lets presses beside
  // the panel reach _gui_input below it.
  center->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  auto* panel = center->add_child(std::make_unique<engine::ui::PanelContainer>("Sheet"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {26, 20}));
  auto* column = panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  auto* title = column->add_child(std::make_unique<engine::ui::Label>("Title", "ACCOUNTS_TITLE"));
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  title->add_theme_font_size_override("font_size", 24);
  title->add_theme_color_override("font_color", HudArt::INK);
  body = column->add_child(std::make_unique<engine::ui::Label>("Body"));
  // open() sets text that is already translated and filled with numbers, so it must not be looked
  // up as a key again.
  body->set_auto_translate(false);
  body->add_theme_color_override("font_color", HudArt::INK);
  hide();
}

void MorningAccounts::open(const engine::Value& cash_yesterday) {
  ++opened;
  // The game waits while the statement is read; the sheet itself keeps taking input.
  set_process_mode(engine::ProcessMode::ALWAYS);
  // paused_ records that this sheet did the pausing. If the tree was already paused by something
  // else, dismiss() leaves it paused; a second open() while the sheet is up keeps the flag, so one
  // dismiss() still resumes the game.
  if (tree() && !tree()->paused()) {
    tree()->set_paused(true);
    paused_ = true;
  }
  // A missing income or expense reads as 0, so the line can still be shown.
  const std::int64_t income = engine::get_int(cash_yesterday, "income", 0);
  const std::int64_t spent = engine::get_int(cash_yesterday, "expense", 0);
  body->set_text(engine::format(engine::tr("ACCOUNTS_LINE"), {income, spent}));
  show();
}

void MorningAccounts::dismiss() {
  hide();
  if (paused_ && tree()) tree()->set_paused(false);
  // Cleared even without a tree, so a later dismiss() cannot lift a pause the sheet did not set.
  paused_ = false;
}

void MorningAccounts::_gui_input(engine::InputEvent& e) {
  // Any mouse button closes the sheet, on the press and not the release.
  if (e.type == engine::InputType::MOUSE_BUTTON && e.pressed) {
    accept_event();
    dismiss();
  } else if (is_cancel_command(e)) {
    accept_event();
    dismiss();
  }
}

}  // namespace vellmar
