// The fitting window (one resident's worn gear beside the player's bag, shown on a copy of the
// resident) and the slide-in and slide-out motion the scene's full-screen windows share.
#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/people/resident_equipment.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace {

constexpr int FITTING_Z = 22;
constexpr int FITTING_Z_COAST = 90;  // above the coastal screen while the HUD sits on it

}  // namespace

void VillageScene::show_fitting(std::int64_t resident_id) {
  // 1-2. A copy of the resident, dressed for the fitting; the village's record stays as it is.
  if (fitting || !sim_->people.is_array() || sim_->people.empty()) return;
  const std::int64_t wanted = resident_id >= 0 ? resident_id : selected_person;
  const engine::Value* found = &sim_->people[0];
  for (const engine::Value& person : sim_->people)
    if (engine::get_int(person, "id", -2) == wanted) found = &person;
  sample = *found;
  sample["moving"] = false;
  Work::set_status(sample, "RESIDENT_INSPECTION");
  sample["cargo"] = "";
  sample["load"] = 0;
  // 3-4.
  engine::ui::Gui* gui = engine::ui::Gui::of(tree());
  fitting_focus = gui ? gui->focus_owner() : nullptr;
  fitting_focus_alive = fitting_focus ? fitting_focus->tracker().token() : std::weak_ptr<void>();
  auto veil = std::make_unique<engine::ui::ColorRect>("Fitting");
  veil->set_color(engine::Color::rgba8(0x17232AB3));
  veil->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  veil->set_z_index(coast_hud_mounted ? FITTING_Z_COAST : FITTING_Z);
  fitting = add_child(std::move(veil));
  auto* centre = fitting->add_child(std::make_unique<engine::ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  auto* frame = centre->add_child(std::make_unique<engine::ui::PanelContainer>("FittingFrame"));
  frame->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {18, 14}));
  HudArt::modal_shadow(frame);
  auto* column = frame->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  std::string militia = Militia::label(*sim_, sample);
  CurvedModalHeader* header = HudArt::modal_header(column, "GOV_INSPECT_KIT", militia);
  engine::ui::Control* slot = header->right_slot;
  if (!slot) slot = column;
  engine::ui::Button* back = SheetKit::small_button(
      slot, "NAV_BACK", [this] { close_fitting(); }, "close");
  back->set_name("FittingBack");
  auto* margin = column->add_child(std::make_unique<engine::ui::MarginContainer>("Margin"));
  for (auto side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    margin->add_theme_constant_override(side, 14);
  // Only shown: no give action.
  ResidentEquipment* panel = ResidentEquipment::mount(margin, *sim_, sample, {}, dock_item_detail);
  fitting_portrait = panel->portrait;
  // 5. At least 880 wide, or the veil less 32, now and on every resize.
  auto fit = [this, frame] {
    if (!fitting) return;
    frame->set_custom_minimum_size({std::min(880.0f, fitting->size().x - 32.0f), 0.0f});
  };
  fitting->resized.connect(tracker(), fit);
  fit();
  // 6.
  back->grab_focus();
  sync_world_pause();
  animate_window(fitting, frame);
}

void VillageScene::close_fitting() {
  if (!fitting) return;
  engine::ui::Control* leaving = fitting;
  fitting = nullptr;
  fitting_portrait = nullptr;
  close_animated_window(leaving);
  engine::ui::Control* focus = fitting_focus_alive.expired() ? nullptr : fitting_focus;
  fitting_focus = nullptr;
  fitting_focus_alive.reset();
  if (focus && focus->is_inside_tree() && focus->is_visible_in_tree()) focus->grab_focus();
  sync_world_pause();
}

void VillageScene::animate_window(engine::ui::Control* host, engine::ui::Control* foreground) {
  auto motion = std::make_shared<framework::PanelMotion>();
  host->set_meta("window_motion", motion);
  host->set_meta("moving_panel", std::shared_ptr<void>(foreground, [](void*) {}));
  host->hide();
  motion->enter(host, foreground, nullptr, nullptr, true);
}

void VillageScene::close_animated_window(engine::ui::Control* host) {
  if (!host) return;
  // The leaving window takes no more input and does no more frame work.
  // (Its own frame callback stops; the motion's tween, which the host drives, runs on.)
  host->set_input_enabled(false);
  host->set_process(false);
  auto motion = std::static_pointer_cast<framework::PanelMotion>(host->meta("window_motion"));
  auto* foreground = static_cast<engine::ui::Control*>(host->meta("moving_panel").get());
  if (!motion || !foreground) return host->queue_free();
  motion->leave(host, foreground);
  if (const auto& tween = motion->tween())
    tween->finished.connect([host] { host->queue_free(); });
  else
    host->queue_free();
}

}  // namespace vellmar
