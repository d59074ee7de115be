// The fort gate panel of the coast road: the fort's stage and gate, what the next stage costs and
// what is missing for it, and the upgrade with its sound, dust and the barbican's new walls.
#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Any level of 3 or more gets the last stage's key and any below 2 the first's, so an unexpected
// level still has a title. The result is a translation key, and callers pass it through tr.
const char* stage_name(std::int64_t level) {
  return level >= 3 ? "FORT_BARBICAN" : level == 2 ? "FORT_REINFORCED" : "FORT_ORIGINAL";
}

}  // namespace

// Makes only the empty, hidden shell and hands its ownership to the watch's tree; panel and column
// just point into it. The rows come later, from rebuild.
void CoastRoad::build_panel() {
  if (!watch) return;
  auto made = std::make_unique<ui::PanelContainer>("GatePanel");
  made->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {18, 14}));
  made->set_anchors_preset(ui::LayoutPreset::BOTTOM_LEFT);
  made->set_grow(ui::GrowDirection::END, ui::GrowDirection::BEGIN);
  made->set_mouse_filter(ui::MouseFilter::STOP);
  panel = watch->add_child(std::move(made));
  column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  panel->hide();
}

bool CoastRoad::panel_shown() const { return panel && panel->visible(); }

void CoastRoad::hide_panel() {
  if (panel) panel->hide();
}

// Throws away the column's rows and builds them again from the present state, then shows the
// panel, so it serves both to open the panel and to refresh it after an upgrade. It does nothing
// during the arrival or away from the gate.
void CoastRoad::rebuild(const std::string& receipt) {
  if (!watch || !watch->game || arrival || !near_gate || !panel) return;
  Village& sim = watch->sim();
  // 1
  SheetKit::clear(column);
  const std::int64_t level = engine::get_int(Defense::state(sim), "fort_level", 1);
  // 2: the header with its close button.
  auto* head = SheetKit::section_title(column, engine::tr("PIN_DIZUVEZID_FORT"));
  SheetKit::label(head, engine::format(engine::tr("REGISTER_LEVEL"), {level}), 14)
      ->set_auto_translate(false);
  SheetKit::spacer(head);
  ui::Button* close = SheetKit::small_button(
      head, engine::tr("FORT_CLOSE"), [this] { hide_panel(); }, "close");
  close->set_name("CloseGateBook");
  HudArt::pad_badge(close, "B", false);
  // 3: the current stage.
  ui::VBoxContainer* card = SheetKit::card(column, engine::tr(stage_name(level)));
  SheetKit::label(
      card, engine::format(engine::tr("FORT_DURABILITY"), {Defense::gate_capacity(level)}), 15)
      ->set_auto_translate(false);
  // 4: the next stage, its cost and what is missing.
  const engine::Value quote = Defense::fort_upgrade_quote(level);
  // An empty quote means there is no further stage: the cost, the shortages and the upgrade button
  // are then all left out.
  const bool has_quote = quote.is_object() && !quote.empty();
  bool ready = false;
  if (has_quote) {
    SheetKit::label(
        card,
        engine::format(engine::tr("FORT_NEXT_STAGE"),
                       {engine::tr(stage_name(level + 1)), Defense::gate_capacity(level + 1)}),
        15)
        ->set_auto_translate(false);
    SheetKit::label(card,
                    engine::format(engine::tr("FORT_MATERIALS"), {engine::get_int(quote, "copper"),
                                                                  engine::get_int(quote, "wood"),
                                                                  engine::get_int(quote, "rock")}),
                    15)
        ->set_auto_translate(false);
    // One plan decides both the list of shortages and whether the button is enabled, so the two
    // cannot disagree.
    const Budget::Plan plan = Budget::plan(sim, quote, Defense::fort_origin(sim));
    ready = plan.missing.empty();
    Materials::shortages(card, sim, plan, "GateShortages");
  }
  // 5
  if (!receipt.empty()) SheetKit::label(column, receipt, 14)->set_auto_translate(false);
  // 6: the upgrade, dark and badged when it can be paid.
  ui::Button* action = nullptr;
  if (has_quote) {
    // The button keeps the level that was on show when it was built, and upgrade passes that on as
    // the expected one instead of reading it afresh.
    action = SheetKit::small_button(
        column, engine::tr("FORT_UPGRADE_ACTION"), [this, level] { upgrade(level); },
        ready ? "jade" : "");
    action->set_name("UpgradeFort");
    action->set_disabled(!ready);
    if (ready) HudArt::pad_badge(action, "A", true);
  }
  // 7: anchored at the bottom left, growing upward.
  const float width = std::clamp(watch->size().x - 32.0f, 250.0f, 550.0f);
  panel->set_custom_minimum_size({width, 0.0f});
  panel->set_offset(ui::SIDE_LEFT, 16.0f);
  panel->set_offset(ui::SIDE_RIGHT, 16.0f + width);
  panel->set_offset(ui::SIDE_BOTTOM, -16.0f);
  // The same offset as the bottom leaves a box of no height, so the rows alone decide how tall the
  // panel gets.
  panel->set_offset(ui::SIDE_TOP, -16.0f);
  panel->show();
  if (hint_label) hint_label->hide();
  // A pad needs a focused button to act on; the upgrade gets the focus only when it can be paid,
  // otherwise the close button does.
  if (game::Controls::mode() == game::Controls::PAD)
    (action && ready ? action : close)->grab_focus();
}

// Success and refusal both end in rebuild, which shows the result's message as the receipt.
void CoastRoad::upgrade(std::int64_t expected_level) {
  // 1
  if (!near_gate || !panel_shown() || !watch || !watch->game) return;
  Village& sim = watch->sim();
  // Read before the rules run, because afterwards the state holds the new level and the step from
  // 2 to 3 could not be recognised.
  const std::int64_t before = engine::get_int(Defense::state(sim), "fort_level", 1);
  // 2
  const Result result = Defense::upgrade_fort(sim, expected_level);
  // 3: the new stones, with their dust, and the fort's new walls.
  if (result.ok) {
    const Vec3 at = GATE + Vec3{0.0f, 0.8f, 0.54f};
    watch->battle_sound("stone_hit", at, 0.9);
    const std::int64_t level = engine::get_int(Defense::state(sim), "fort_level", 1);
    if (watch->field) {
      watch->field->combat_puff(at, engine::Color::rgb8(0xB29C74), true);
      watch->field->set_fort_level(int(level));
    }
    // The barbican's walls now fill this strip beside the passage. A figure left there would have
    // its steps refused by steer for as long as they ended inside the walls, so it is moved clear
    // of them in z and keeps its x.
    if (before == 2 && level == 3 && WALL_SOUTH < position.z && position.z < BARBICAN_SOUTH &&
        std::abs(position.x - GATE.x) > PASSAGE_HALF) {
      place(position.x, BARBICAN_CLEAR_Z);
      // place moves only the figure, so the saved position has to be written separately here.
      store_position();
      follow();
    }
    // Applies the current opening to the door leaves again once the field has taken its new level.
    turn_doors();
  }
  // 4
  rebuild(result.message());
}

}  // namespace vellmar
