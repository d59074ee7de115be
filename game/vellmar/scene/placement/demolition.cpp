// Pulling down what stands: the building window's demolish button, the demolish and fill-field
// tools, and the confirmation card that asks first (farm fields with nothing on them go at once).
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// Asks before a building is pulled down and carries the removal out once confirmed. The building
// window and the tile tools each test demolition_check first and then meet in
// _open_demolish_confirm, which either finishes a field directly or builds a modal card. Nothing
// is removed while the card is open: its confirm button holds copies of the tile, site and kind
// and acts on them later. demolish_modal points to the open card and is null otherwise, and
// opening and closing both end by syncing the world pause.
constexpr float CARD_WIDTH = 420.0f;
// The card's width less the 26 given to paper_card, taken on both sides: 420 - 2 * 26 = 368.
// Change the three numbers together.
constexpr float PROMPT_WRAP = 368.0f;

}  // namespace

// With no building at the site both counts stay 0 and the name comes from the kind alone.
std::string VillageScene::demolish_prompt(int site, const std::string& kind) const {
  engine::Value named = engine::Value::object();
  named["kind"] = kind;
  std::int64_t homes = 0, workers = 0;
  if (const BuildingRecord* house = sim_->house(site)) {
    if (engine::get_text(*house, "kind") == kind) named = *house;  // a granary keeps its name
    homes = std::int64_t(Residents::residents(*sim_, site).size());
    workers = std::int64_t(Residents::assigned_workers(*sim_, site).size());
    // Miners are kept on the building's own record, apart from the assigned workers, so they are
    // added here: 2 assigned and 3 miners give 5 workers.
    if (const engine::Value* miners = engine::find(*house, "miners");
        miners && (miners->is_object() || miners->is_array()))
      workers += std::int64_t(miners->size());
  }
  return engine::format(engine::tr("DEMOLISH_PROMPT"),
                        {Catalog::building_name(named), homes, workers});
}

// The building window already knows the building, so its site serves as the tile too.
void VillageScene::prompt_demolish_site(int site) {
  const BuildingRecord* house = sim_->house(site);
  if (!house) return;
  const std::string kind = engine::get_text(*house, "kind");
  const Result allowed = demolition_check(*sim_, {site, kind, {}});
  if (!allowed.ok) return _refuse_site_tool(allowed.message());
  _open_demolish_confirm(site, site, kind, demolish_prompt(site, kind));
}

// The tile pointed at may differ from the site of the building it belongs to, so both are passed
// on. The fill-field tool turns down everything but a farm before the general check runs.
void VillageScene::_invest_demolition(int tile) {
  const DemolitionTargetRecord target = demolition_target(*sim_, tile);
  if (tool_ == "fill_field" && target.kind != "farm") {
    if (toolbar) toolbar->show_tip(engine::tr("FIELD_SELECT"));
    return;
  }
  const Result allowed = demolition_check(*sim_, target);
  if (!allowed.ok) return _refuse_site_tool(allowed.message());
  _open_demolish_confirm(tile, target.site, target.kind, demolish_prompt(target.site, target.kind));
}

// Every tool but relocate falls through to demolition, so a new site tool needs its own branch
// ahead of the last line.
void VillageScene::invest_site_tool(int plot) {
  if (tool_ == "relocate") return _invest_relocation(plot);
  _invest_demolition(plot);
}

void VillageScene::_open_demolish_confirm(int tile, int site, const std::string& kind,
                                          std::string prompt) {
  const bool field = kind == "farm";
  if (field) {
    // The hoe's swing may still be filling this very field.
    if (!pioneer.tool_ready()) return _refuse_site_tool(engine::tr("DEMOLISH_BUSY"));
    // For a field the caller's prompt is replaced by the warning. An empty warning means there is
    // nothing to ask, and the removal finishes here without a card.
    prompt = field_removal_warning(*sim_, site);
    if (prompt.empty()) {
      if (field_removal) field_removal->finish(tile, site);
      return;
    }
  }
  // One card at a time: overwriting the pointer without closing would leave the old layer on
  // screen with nothing left to close it.
  if (demolish_modal) _close_demolish_confirm();
  // The dimmed layer stops the pointer; a click beside the card closes it.
  auto dim = std::make_unique<ui::ColorRect>("DemolishConfirmModal",
                                             engine::Color{0.07f, 0.1f, 0.09f, 0.52f});
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::STOP);
  dim->set_z_index(45);
  demolish_modal = add_child(std::move(dim));
  auto* center = demolish_modal->add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The centring container covers the whole layer, so it must let the pointer through for clicks
  // beside the card to reach the dimmed layer.
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* card = center->add_child(std::make_unique<ui::PanelContainer>("Card"));
  HudArt::paper_card(card, {26, 20});
  card->set_custom_minimum_size({CARD_WIDTH, 0});
  card->set_mouse_filter(ui::MouseFilter::STOP);
  HudArt::bind_backdrop_dismiss(demolish_modal, card, [this] { _close_demolish_confirm(); });
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 12);
  ui::Label* line = decorate(column->add_child(std::make_unique<ui::Label>("Prompt", prompt)), 16);
  // The prompt is already translated and filled in, so it must not be looked up again as a key.
  line->set_auto_translate(false);
  line->set_horizontal_alignment(ui::HAlign::CENTER);
  line->set_autowrap(true);
  line->set_custom_minimum_size({PROMPT_WRAP, 0});
  auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Buttons"));
  row->set_alignment(ui::BoxAlign::CENTER);
  row->add_theme_constant_override("separation", 12);
  ui::Button* back = button(row, engine::tr("NAV_BACK"), [this] { _close_demolish_confirm(); });
  back->set_name("Back");
  HudArt::dress_button(back);
  ui::Button* confirm = button(row, engine::tr(field ? "FILL_FIELD" : "DEMOLISH_ACTION"),
                               [this, tile, site, kind, field] {
                                 // The card closes before either removal runs, so the refresh and
                                 // any message that follow find it gone.
                                 _close_demolish_confirm();
                                 if (field) {
                                   if (field_removal) field_removal->finish(tile, site);
                                   return;
                                 }
                                 // The message is handed on whether or not the demolition
                                 // succeeded, and the selection and tool are dropped in both
                                 // cases.
                                 _refuse_site_tool(demolish(*sim_, tile, site, kind).message());
                                 clear_selection();
                                 cancel_placement();
                                 refresh_ui();
                               });
  confirm->set_name("Confirm");
  HudArt::dress_button(confirm, true);
  const bool touch = Controls::mode() == Controls::TOUCH;
  // Touch gets larger targets; two of them and the gap take 128 + 12 + 128 = 268, well inside the
  // 368 of the prompt.
  for (ui::Button* b : {back, confirm})
    b->set_custom_minimum_size(touch ? ui::vec2{128, 48} : ui::vec2{108, 38});
  HudArt::pad_badge(confirm, "A");
  HudArt::pad_badge(back, "B");
  if (confirm->is_inside_tree()) confirm->grab_focus();
  sync_world_pause();
}

// May be called with no card open; then it only syncs the pause. The card's own buttons call this,
// so the layer is hidden at once and queued for freeing rather than destroyed inside its callback.
void VillageScene::_close_demolish_confirm() {
  if (demolish_modal) {
    demolish_modal->hide();
    demolish_modal->queue_free();
    demolish_modal = nullptr;
  }
  sync_world_pause();
}

}  // namespace vellmar
