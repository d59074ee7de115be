// The closing panel of a finished village, and the two ways out of it: back to the title or
// straight into a new village. Neither saves.
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace {

// Covers the scene with the ending panel and carries out its two buttons. show_ending does its
// work once: it closes the building book and the ship trade, sets the ended flag, syncs the pause
// and fills the panel from the sim. Both buttons then look for a menu shell above the scene. With
// one they press the shell's own buttons by name, deferred when there is a tree; without one they
// count a reload and call scene_switcher if it is set.
constexpr int ENDING_LAYER = 90;

// The walk starts at the parent, so the node itself is never the answer; a null node or a chain
// without a shell gives null.
framework::GameMenuShell* menu_shell_above(engine::Node* node) {
  for (engine::Node* n = node ? node->parent() : nullptr; n; n = n->parent())
    if (auto* shell = dynamic_cast<framework::GameMenuShell*>(n)) return shell;
  return nullptr;
}

// Emits the signal directly, as a click would; a name that is not found, or is not a Button, does
// nothing.
void press(engine::Node* shell, std::string_view name) {
  if (auto* b = dynamic_cast<engine::ui::Button*>(shell->find_child(name, true))) b->pressed.emit();
}

}  // namespace

std::function<void(const std::string&)> VillageScene::scene_switcher;

void VillageScene::show_ending() {
  // 1-2. Once; the village stops.
  if (ending) return;
  if (building_book) building_book->close(true);
  if (ship_trade) ship_trade->dismiss();
  // sync_fleet reads this flag too and takes the tags off the boats.
  ended = true;
  sync_world_pause();
  // 3. The veil and its panel.
  auto veil = std::make_unique<engine::ui::ColorRect>("Ending");
  // The last byte is the alpha: 0xB3 is 179, and 179 / 255 is about 0.70.
  veil->set_color(engine::Color::rgba8(0x17232AB3));  // 70 %
  veil->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  veil->set_z_index(ENDING_LAYER);
  ending = add_child(std::move(veil));
  auto* centre = ending->add_child(std::make_unique<engine::ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  auto* panel = centre->add_child(std::make_unique<engine::ui::PanelContainer>("EndingPanel"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {30, 24}));
  panel->set_custom_minimum_size({390, 180});
  HudArt::modal_shadow(panel);
  auto* column = panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  // 4. The victory text, the pills, the last news line, restart and back to the title.
  engine::ui::Label* title = text_line(column, sim_->victory, 30, VERMILION);
  title->set_auto_translate(false);
  title->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  auto* pills = column->add_child(std::make_unique<engine::ui::HFlowContainer>("Pills"));
  SheetKit::pill(pills, engine::format(engine::tr("ENDING_DAY"), {sim_->day}), "muted");
  SheetKit::pill(pills, engine::format(engine::tr("ENDING_RAIDS"), {sim_->wave}), "red");
  // Anything but an array counts as no survivors.
  const std::int64_t people = sim_->people.is_array() ? std::int64_t(sim_->people.size()) : 0;
  SheetKit::pill(pills, engine::format(engine::tr("ENDING_SURVIVORS"), {people}), "jade");
  if (News::valid(sim_->report_line)) {
    engine::ui::Label* news = text_line(column, News::body(sim_->report_line), 15);
    news->set_auto_translate(false);
    news->set_autowrap(true);
  }
  auto* actions = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Actions"));
  engine::ui::Button* again = SheetKit::small_button(
      actions, "ENDING_RESTART", [this] { restart(); }, "jade");
  again->set_name("EndingRestart");
  SheetKit::small_button(actions, "ENDING_TITLE", [this] {
    return_title();
  })->set_name("EndingTitle");
  // Focus gives keyboard and pad players a button to start from.
  again->grab_focus();
}

void VillageScene::return_title() {
  // The shell's "Leave" frees this scene: press it once the frame has ended, from the shell.
  framework::GameMenuShell* shell = menu_shell_above(this);
  engine::SceneTree* t = tree();
  if (!shell) {
    ++scene_reloads;
    if (scene_switcher) scene_switcher("game/presentation/main");
    return;
  }
  // Captures the shell and not this, because the scene may be gone while the press is still
  // running.
  auto leave = [shell] { press(shell, "Leave"); };
  t ? t->call_deferred(leave) : leave();
}

void VillageScene::restart() {
  framework::GameMenuShell* shell = menu_shell_above(this);
  engine::SceneTree* t = tree();
  if (!shell) {
    ++scene_reloads;
    if (scene_switcher) scene_switcher("");
    return;
  }
  // Both presses share one call that holds only the shell: the second must still run after the
  // first has freed this scene.
  auto again = [shell] {
    press(shell, "Leave");
    press(shell, "New");
  };
  t ? t->call_deferred(again) : again();
}

}  // namespace vellmar
