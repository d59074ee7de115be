// The placement bar: built once at assembly, then rebuilt from the placement state on every sync
// (title, detail, the road's materials row, confirm, flip and cancel), centred at the top.
#include "game/vellmar/scene/placement/placement_bar.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// Computes what the placement bar should say and offer, then writes it to widgets that are built
// once and reused. _sync_placement_bar() asks placement_bar_state() for a plain record, copies it
// into the widgets and re-centres the panel. The record is derived from the tool, the pending
// plot, the world's preview and the simulation. For roads that step also changes state, since it
// can renew the preview and rechecks the price. build_placement_bar() has to run first; until then
// a sync returns at once.
constexpr engine::Color WARNING_TINT = engine::Color::rgb8(0xFFB09D);
constexpr engine::Color PLAIN_TINT = engine::Color::rgb8(0xEFDBB3);
constexpr engine::Color GOLD_INK = engine::Color::rgb8(0xF2CF7A);
// Only fills in the message for an empty chest list. The search itself is done by
// waterworks_chests(), which does not receive this number.
constexpr double MILL_REACH = 2.0;

// The catalog names building records, so a minimal one is made up for a kind that has not been
// built yet. The granary flag is part of the record because it can affect the name.
std::string kind_name(std::string_view kind, bool granary = false) {
  engine::Value b = engine::Value::object();
  b["kind"] = std::string(kind);
  if (granary) b["granary"] = true;
  return Catalog::building_name(b);
}

ui::Label* bar_label(ui::Control* parent, const char* name, float size, engine::Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  // The sync writes text that is already translated. The pointer is ignored as well, so the labels
  // do not catch presses.
  l->set_auto_translate(false);
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", ink);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

}  // namespace

void VillageScene::build_placement_bar() {
  auto made = std::make_unique<ui::PanelContainer>("PlacementActionBar");
  made->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {14, 8}));
  made->set_z_index(PlacementBar::LAYER);
  made->set_anchors_preset(ui::LayoutPreset::CENTER_TOP);
  // The tree owns the panel and all its children. The pointers kept in bar are plain ones, used by
  // every later sync.
  bar.panel = add_child(std::move(made));
  HudArt::floating_shadow(bar.panel);
  auto* row = bar.panel->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 10);
  auto* text = row->add_child(std::make_unique<ui::VBoxContainer>("Text"));
  text->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  auto* line = text->add_child(std::make_unique<ui::HBoxContainer>("TitleLine"));
  line->add_theme_constant_override("separation", 8);
  bar.title = bar_label(line, "Title", 15, HudArt::PEARL);
  bar.materials = line->add_child(std::make_unique<ui::HBoxContainer>("Materials"));
  bar.materials->add_theme_constant_override("separation", 6);
  bar.tiles = bar_label(bar.materials, "Tiles", 14, PLAIN_TINT);
  bar.cost = bar_label(bar.materials, "Cost", 14, GOLD_INK);
  bar.stone = bar_label(bar.materials, "Stone", 14, GOLD_INK);
  for (ui::Label* boxed : {bar.cost, bar.stone})
    boxed->add_theme_stylebox_override(
        "normal", SheetKit::flat_box(engine::Color::rgb8(0x2A2622), engine::Color::rgb8(0x8C7448),
                                     4, {6, 1}));
  bar.duration = bar_label(bar.materials, "Duration", 14, PLAIN_TINT);
  bar.materials->hide();
  bar.detail = bar_label(text, "Detail", 14, PLAIN_TINT);
  bar.detail->hide();
  // The captions given here are translation keys; the sync replaces those of Confirm and Flip with
  // translated text, as they depend on the tool.
  bar.confirm = button(row, "BUILD_CONFIRM_PLACE", [this] { _confirm_pending_placement(); });
  bar.confirm->set_name("Confirm");
  bar.flip = button(row, "INPUT_FLIP_BUTTON", [this] { _flip_placement(); });
  bar.flip->set_name("Flip");
  HudArt::dress_gold_button(bar.flip);
  bar.cancel = button(row, "INPUT_CANCEL_BUTTON", [this] { cancel_placement(); });
  bar.cancel->set_name("Cancel");
  HudArt::dress_close_button(bar.cancel);
  // New text can change the bar's width after a sync, so each change of the minimum size centres
  // it again.
  bar.panel->minimum_size_changed.connect(tracker(), [this] { _position_placement_bar(); });
  bar.panel->hide();
}

// Works out the bar's whole content for the current tool. The returned record stays in its hidden
// default when there is no tool, a modal is open, the player is visiting town or the outdoors is
// blocked.
PlacementBarState VillageScene::placement_bar_state() {
  PlacementBarState s;
  if (tool_.empty() || has_world_modal() || visiting_town() || outdoor_blocked()) return s;
  s.visible = true;
  const bool touch = Controls::mode() == Controls::TOUCH;
  const int pending = pending_build_lot;
  const bool picked = world->relocate_source_site >= 0 || world->relocate_order_id >= 0;
  const bool road = is_road_kind(tool_);
  const bool removal = tool_ == "fill_field" || tool_ == "demolish";
  // The preview speaks for the pending plot only when it was made there for this tool.
  const auto pending_valid = [&] {
    // The preview can follow the pointer away from the pending plot. With 57 pending and a good
    // preview at 58, confirming stays disabled, because that result says nothing about 57.
    return pending >= 0 && world->preview_ok && world->preview_anchor == pending &&
           world->preview_tool == tool_;
  };
  if (tool_ == "mill_chest") {
    s.title =
        engine::tr(mill_chest_input ? "BUILD_PICK_INPUT_CHEST" : "BUILD_PICK_OUTPUT_CHEST");
    s.detail =
        Controls::hint(engine::tr("BUILD_MILL_PICK_MOUSE"), engine::tr("BUILD_MILL_PICK_PAD"),
                       engine::tr("BUILD_MILL_PICK_TOUCH"));
    if (waterworks_chests(*sim_, world->mill_chest_site).empty())
      s.detail = engine::format(engine::tr("BUILD_MILL_PICK_EMPTY"), {MILL_REACH});
  } else if (removal) {
    s.title = field_removal_label();
    s.confirm_label = "DEMOLISH_ACTION";
    // Only demolish can be confirmed, and only over a plot with something to demolish. For
    // fill_field this stays false, which also keeps its Confirm button hidden further down.
    s.confirm_allowed =
        tool_ == "demolish" && pending >= 0 && !demolition_target(*sim_, pending).empty();
  } else if (tool_ == "relocate" && !picked) {
    s.title = engine::tr("PLACEMENT_BAR_RELOCATE_PICK");
    s.confirm_label = "BUILD_RELOCATE_ACTION";
  } else if (tool_ == "relocate") {
    s.title = engine::format(engine::tr("PLACEMENT_BAR_RELOCATE_PLACE"),
                             {kind_name(world->relocate_kind, world->preview_granary)});
    s.confirm_label = "BUILD_CONFIRM_RELOCATE";
    s.confirm_allowed = pending_valid();
    // The reason is asked for only when a pending plot cannot be confirmed. If the rules give no
    // error, for instance because the preview merely stands elsewhere, detail stays empty and the
    // ordinary hint fills it later.
    if (pending >= 0 && !s.confirm_allowed) {
      s.detail = placement_error_relocate(*sim_, world->relocate_kind, {pending},
                                          world->relocate_source_site, world->relocate_order_id,
                                          world->preview_rotated);
      s.warning = !s.detail.empty();
    }
  } else if (road) {
    s.title = kind_name(tool_);
    s.confirm_label = "ROAD_CONFIRM";
    RoadPlan& plan = world->road;
    // (a) the pending plot previewed for this tool, (b) the price checked again.
    if (pending >= 0 && (pending != world->preview_anchor || world->preview_tool != tool_))
      world->preview(tool_, pending);
    if (pending >= 0 && plan.bill) {
      // The price is checked on every sync, since the village's stocks can change while the plot
      // stays the same. An empty message means that the road can be paid for, and preview_ok
      // follows it.
      plan.error = check_construction_budget(*sim_, *plan.bill).message();
      world->preview_ok = plan.error.empty();
    }
    s.detail = engine::tr(plan.start < 0 ? "ROAD_GESTURE" : "ROAD_END");            // (c)
    // The materials row needs a started, unblocked route with cells and a bill. The earlier hint
    // is cleared once the end differs from the start; on the start plot itself it stays, asking
    // for an end.
    if (plan.start >= 0 && plan.blocked < 0 && !plan.cells.empty() && plan.bill) {  // (d)
      const ConstructionQuoteRecord& bill = *plan.bill;
      s.materials = true;
      s.tiles = engine::format(engine::tr("ROAD_TILES"), {std::int64_t(plan.cells.size())});
      s.cost = engine::format(engine::tr("SAVE_COPPER"), {bill.cost});
      // A bill without rock hides the stone box instead of showing a zero.
      s.stone_shown = bill.rock > 0;
      if (s.stone_shown) {
        const auto name = Catalog::NAMES().find("rock");
        s.stone = engine::format(
            "%s ×%d",
            {name == Catalog::NAMES().end() ? std::string("rock") : name->second, bill.rock});
      }
      s.duration = work_time(bill.duration);
      if (pending != plan.start) s.detail.clear();
    }
    // Comes after the hints and the materials so that an error replaces whatever detail they left.
    if (!plan.error.empty()) s.detail = plan.error, s.warning = true;  // (e)
    // pending_valid() is not needed here, because the preview was brought to the pending plot and
    // this tool above.
    s.confirm_allowed = pending >= 0 && world->preview_ok;
  } else if (tool_ == "bridge" || tool_ == "arch") {
    // The same button confirms the two banks in turn, so title and caption depend on whether a
    // first bank is set.
    const bool first = bridge_start() < 0;
    s.title = engine::format(
        engine::tr(first ? "PLACEMENT_BAR_BRIDGE_START" : "PLACEMENT_BAR_BRIDGE_END"),
        {kind_name(tool_)});
    s.confirm_label = first ? "BUILD_CONFIRM_BANK" : "BUILD_CONFIRM_PLACE";
    s.confirm_allowed = pending_valid();
  } else {
    s.title = engine::format(engine::tr("PLACEMENT_BAR_BUILD"),
                             {kind_name(tool_, world->preview_granary)});
    s.confirm_allowed = pending_valid();
    if (pending >= 0 && !s.confirm_allowed) {
      s.detail = placement_error(*sim_, tool_, {pending}, world->preview_rotated);
      s.warning = !s.detail.empty();
    }
  }
  const bool flips = can_flip_building();
  // 4. The fallback detail tells the next gesture.
  if (s.detail.empty() && tool_ != "mill_chest" && !road && !removal) {
    // On touch the hint asks for a tap while no plot is pending. It is left out when a relocation
    // still has to pick its source, as the title already asks for that.
    if (touch) {
      if (pending < 0 && !(tool_ == "relocate" && !picked))
        s.detail = engine::tr("PLACEMENT_TAP_TO_PREVIEW");
    } else {
      s.detail = engine::tr(flips ? "PLACEMENT_HINT_PC_FLIP" : "PLACEMENT_HINT_PC");
    }
  }
  // 6, 7. The buttons.
  s.confirm_shown = (touch || road) && tool_ != "mill_chest" && !(tool_ == "relocate" && !picked);
  // Overrides the general rule for the removal tools: their Confirm button appears only on touch
  // and only with a valid target, not greyed out.
  if (removal) s.confirm_shown = touch && s.confirm_allowed;
  s.confirm_size = touch ? ui::vec2{108, 44} : ui::vec2{88, 34};
  s.button_size = touch ? ui::vec2{76, 44} : ui::vec2{64, 34};
  // A road gets this button only when its route has a bend, and there it swaps the bend instead of
  // turning a building.
  s.flip_shown = flips || (road && world->road.has_bend);
  s.flip_label = road ? "ROAD_BEND" : "INPUT_FLIP_BUTTON";
  return s;
}

void VillageScene::_sync_placement_bar() {
  if (!bar.panel) return;
  // 2. A relocation whose order went meanwhile ends here.
  if (tool_ == "relocate" && world->relocate_order_id >= 0 &&
      !find_order(*sim_, world->relocate_order_id) && !has_world_modal()) {
    // The order being moved can finish or be cancelled during placement. While a modal is open
    // this waits, and the next sync after it closes ends the relocation.
    cancel_placement();
    set_alert(engine::tr("ORDER_NOT_FOUND"));
    return;
  }
  const PlacementBarState s = placement_bar_state();
  // Compared with the last shown state, so this must come before bar.shown is overwritten. The
  // Confirm button is dressed again only when the bar reappears or its permission changes, not on
  // every sync.
  const bool redress = !bar.shown.visible || bar.shown.confirm_allowed != s.confirm_allowed;
  bar.shown = s;
  if (!s.visible) {
    bar.panel->hide();
    return;
  }
  bar.title->set_text(s.title);
  bar.detail->set_text(s.detail);
  bar.detail->set_visible(!s.detail.empty());
  bar.detail->add_theme_color_override("font_color", s.warning ? WARNING_TINT : PLAIN_TINT);
  bar.materials->set_visible(s.materials);
  bar.tiles->set_text(s.tiles);
  bar.cost->set_text(s.cost);
  bar.stone->set_text(s.stone);
  bar.stone->set_visible(s.stone_shown);
  bar.duration->set_text(s.duration);
  bar.confirm->set_visible(s.confirm_shown);
  bar.confirm->set_text(engine::tr(s.confirm_label));
  bar.confirm->set_disabled(!s.confirm_allowed);
  if (redress) HudArt::dress_button(bar.confirm, s.confirm_allowed);
  bar.confirm->set_custom_minimum_size(s.confirm_size);
  bar.flip->set_visible(s.flip_shown);
  bar.flip->set_text(engine::tr(s.flip_label));
  bar.flip->set_custom_minimum_size(s.button_size);
  bar.cancel->set_custom_minimum_size(s.button_size);
  // The panel must be visible before it is positioned, since positioning returns early for a
  // hidden one.
  bar.panel->show();
  _position_placement_bar();
}

// Centres the panel by anchoring both sides to the middle and spreading the wanted width around
// it. Rounding one half down and the other up keeps whole pixels: a width of 301 gives offsets of
// -150 and 151, which add up to 301 again.
void VillageScene::_position_placement_bar() {
  if (!bar.panel || !bar.panel->visible()) return;
  const ui::vec2 want = bar.panel->combined_minimum_size();
  bar.panel->set_anchor(ui::SIDE_LEFT, 0.5f);
  bar.panel->set_anchor(ui::SIDE_RIGHT, 0.5f);
  bar.panel->set_anchor(ui::SIDE_TOP, 0.0f);
  bar.panel->set_anchor(ui::SIDE_BOTTOM, 0.0f);
  bar.panel->set_offset(ui::SIDE_LEFT, -std::floor(want.x * 0.5f));
  bar.panel->set_offset(ui::SIDE_RIGHT, std::ceil(want.x * 0.5f));
  bar.panel->set_offset(ui::SIDE_TOP, PlacementBar::TOP);
  bar.panel->set_offset(ui::SIDE_BOTTOM, PlacementBar::TOP + want.y);
}

}  // namespace vellmar
