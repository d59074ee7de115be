// The ship trade desk: the veil, the ledger desk with its header and leave button, the scrolling
// trays, and its size following the screen.
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"

#include <algorithm>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Runs one modal control that starts hidden and without children. The first open() creates the
// widgets through _build; later calls replace the trays only when the host's sim is a different
// object, then refresh and show them. The pointers set in _build are shared by the other methods,
// and a non-null panel is what counts as built. _fit runs on every resize and after each tray
// renewal, so desk and trays are sized from the same numbers.
ShipTradeDesk::ShipTradeDesk() : Control("ShipTrade") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  hide();
}

// The lower bound of 1 keeps tiny screens from giving a negative size: 844x390 gives 812x366,
// while 20x10 would give -12x-14 and becomes 1x1.
ShipTradeDesk::vec2 ShipTradeDesk::desk_size(vec2 screen) {
  return glm::clamp(screen - SCREEN_MARGIN, vec2{1.0f}, MOST);
}

void ShipTradeDesk::_build() {
  set_theme(HudArt::theme());
  auto* dim = add_child(
      std::make_unique<ui::ColorRect>("Veil", engine::Color{0.09f, 0.07f, 0.05f, 0.5f}));
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::STOP);
  veil = dim;
  panel = add_child(std::make_unique<ui::PanelContainer>("Desk"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {16, 12}));
  HudArt::modal_shadow(panel);
  HudArt::attach_paper_grain(panel, 0.92f);
  panel->set_anchors_preset(ui::LayoutPreset::CENTER);
  auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 6);
  CurvedModalHeader* header = HudArt::modal_header(column, "DOCK_LEDGER", "MERCHANT_NAME");
  leave_button = header->right_slot->add_child(
      std::make_unique<ui::Button>("Leave", "DOCK_RETURN"));
  HudArt::dress_close_button(leave_button, {12, 5});
  HudArt::pad_badge(leave_button, "B");
  leave_button->pressed.connect(leave_button->tracker(), [this] { dismiss(); });
  scroll = column->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll, 8);
  HudArt::bind_backdrop_dismiss(veil, panel, [this] { dismiss(); }, [this] { return visible(); });
  resized.connect(tracker(), [this] { _fit(); });
  // Comes last because it adds the trays to scroll and then calls _fit, which reads both panel and
  // scroll.
  _renew_trays();
}

void ShipTradeDesk::_renew_trays() {
  if (trays) {
    // The card belongs to the host and outlives these trays, so its watches on them are dropped
    // before they go.
    if (ItemDetailCard* card = host_ ? host_->item_card() : nullptr) {
      card->unwatch(trays->bag_tray);
      card->unwatch(trays->crate_tray);
    }
    std::unique_ptr<engine::Node> gone = scroll->remove_child(trays);
    // The closure owns the removed trays until the deferred call has run, so they outlast the
    // current call; the shared_ptr makes it copyable. Without a tree they are freed at the end of
    // this block.
    if (engine::SceneTree* t = tree()) t->call_deferred([gone = std::shared_ptr<engine::Node>(std::move(gone))] {});
  }
  trays = scroll->add_child(std::make_unique<ConsignmentTrays>());
  if (host_) trays->mount(*host_);
  _fit();
}

void ShipTradeDesk::_fit() {
  if (!panel) return;
  const vec2 d = desk_size(size());
  panel->set_custom_minimum_size(d);
  // The anchors sit at the centre, so half the size goes to either side: a width of 960 gives
  // offsets of -480 and 480.
  panel->set_offset(ui::SIDE_LEFT, -d.x / 2);
  panel->set_offset(ui::SIDE_TOP, -d.y / 2);
  panel->set_offset(ui::SIDE_RIGHT, d.x / 2);
  panel->set_offset(ui::SIDE_BOTTOM, d.y / 2);
  // The trays fit the width they will have before the layout asks their size: fitted to a
  // wider desk they would hold a narrower one open.
  const float frames = panel->theme_stylebox("panel")->minimum_size().x +
                       scroll->theme_stylebox("panel")->minimum_size().x;
  if (trays) trays->fit(d.x - frames);
}

void ShipTradeDesk::open() {
  if (!built()) _build();
  // Compares addresses, and must precede the calls below so that they reach the new trays.
  if (host_ && trays->built_for() != &host_->sim()) _renew_trays();
  trays->bind_card();
  trays->refresh();
  show();
  scroll->set_scroll_vertical(0.0f);
  if (game::Controls::mode() == game::Controls::PAD)
    trays->focus_first();
  else if (leave_button->is_inside_tree())
    leave_button->grab_focus();
}

void ShipTradeDesk::dismiss() {
  if (trays && host_)
    if (ItemDetailCard* card = host_->item_card(); card && card->visible()) card->hide();
  hide();
}

}  // namespace vellmar
