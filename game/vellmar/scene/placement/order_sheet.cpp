// The construction order sheet (progress, refund, continuing the work, moving, cancelling and a
// road's builder), the cancel confirmation, and the cancel markers over the sites on screen.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using Economy::operating;
using game::Controls;
using Residents::assigned_workers;
using Residents::commission_road;
using Residents::find_resident;
using Residents::release_road_builder;
using Residents::road_builder_available;

namespace {

// Shows one construction order as a modal sheet, asks before cancelling it, and keeps a small
// cancel button over sites in the world view. Sheet and cancel dialog are both built by
// modal_card, each held in a scene member that doubles as its "is open" flag, and each closes an
// open predecessor first. Most button callbacks carry the order's id and look the record up again
// when pressed, because the simulation can drop the order while the sheet is up. The markers are
// reconciled on every update against the view's construction entries, through a map from order id
// to button.
constexpr engine::Color TITLE_GREEN = engine::Color::rgb8(0x3D614E);
constexpr float SHEET_WIDTH = 430.0f;

// A dimming layer that stops the pointer, with a centred paper card; the card's column.
ui::VBoxContainer* modal_card(VillageScene& scene, const char* name, float opacity, int layer,
                              ui::Control*& overlay, std::function<void()> dismiss) {
  // The dimming layer stops the pointer so that presses do not reach the map under it. The dismiss
  // callback is bound to this layer and the card together, so a press beside the card can close
  // it.
  auto dim = std::make_unique<ui::ColorRect>(name, engine::Color{0.07f, 0.1f, 0.09f, opacity});
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::STOP);
  dim->set_z_index(layer);
  // The caller's member is filled through the reference before dismiss is bound, since that
  // callback closes the modal through the same member. The scene owns the node and the member is a
  // plain pointer to it.
  overlay = scene.add_child(std::move(dim));
  auto* center = overlay->add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The centring container covers the whole screen too, so it has to let the pointer through, or
  // presses beside the card would end here and not reach the layer.
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* card = center->add_child(std::make_unique<ui::PanelContainer>("Card"));
  HudArt::paper_card(card, {26, 20});
  card->set_custom_minimum_size({SHEET_WIDTH, 0});
  card->set_mouse_filter(ui::MouseFilter::STOP);
  HudArt::bind_backdrop_dismiss(overlay, card, std::move(dismiss));
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 10);
  return column;
}

// Adds one centred line of text. The callers pass text that is already translated and filled in,
// so automatic translation is switched off. A wrap above 0 gives the label that minimum width and
// lets it break lines; 0 keeps it on one line.
ui::Label* centred(ui::Control* parent, std::string text, float size, engine::Color ink,
                   float wrap = 0.0f) {
  ui::Label* l = VillageScene::decorate(
      parent->add_child(std::make_unique<ui::Label>("Line", std::move(text))), size, ink);
  l->set_auto_translate(false);
  l->set_horizontal_alignment(ui::HAlign::CENTER);
  if (wrap > 0.0f) {
    l->set_autowrap(true);
    l->set_custom_minimum_size({wrap, 0});
  }
  return l;
}

ui::HBoxContainer* centred_row(ui::Control* parent) {
  auto* row = parent->add_child(std::make_unique<ui::HBoxContainer>("Buttons"));
  row->set_alignment(ui::BoxAlign::CENTER);
  row->add_theme_constant_override("separation", 10);
  return row;
}

}  // namespace

// Finds where the avatar should stand to work on an order: the point of the order's cells nearest
// to the avatar. The anchor's lot point is the starting candidate, and it also remains the answer
// when the order has no cell array or no cell is strictly nearer.
MapPoint VillageScene::order_work_point(const engine::Value& order) const {
  MapPoint best = Land::lot_point(int(engine::get_int(order, "anchor", 0)));
  if (engine::get_text(order, "kind") == "locker") return best;
  const MapPoint me = pioneer.point();
  double nearest = std::hypot(best.x - me.x, best.y - me.y);
  if (const engine::Value* cells = engine::find(order, "cells"); cells && cells->is_array()) {
    for (const engine::Value& c : *cells) {
      const Cell cell = Land::cell(int(engine::to_int(c)));
      // Clamping the avatar's position into the cell gives the cell's nearest point. The half
      // width is 0.49 and not 0.5 so that rounding finds the same cell again: for cell x 7 and an
      // avatar at 9.2 the result is 7.49, which rounds to 7, while 7.5 would round to 8. The Work
      // button relies on this for work_cell.
      const MapPoint p{std::clamp(me.x, cell.x - 0.49, cell.x + 0.49),
                       std::clamp(me.y, cell.y - 0.49, cell.y + 0.49)};
      const double d = std::hypot(p.x - me.x, p.y - me.y);
      if (d < nearest) best = p, nearest = d;
    }
  }
  return best;
}

void VillageScene::_open_order_modal(std::int64_t order_id) {
  const OrderRecord* found = find_order(*sim_, order_id);
  if (!found) return;
  // The record is copied because the rest of the sheet, and the Work callback long after this
  // call, read it without depending on the simulation's own storage.
  const OrderRecord order = *found;
  // The lookup comes first, so an unknown id returns without touching a sheet that is already
  // open. Otherwise the old sheet goes before modal_card overwrites order_modal, which would lose
  // the pointer to it.
  if (order_modal) _close_order_modal();
  ui::VBoxContainer* column = modal_card(*this, "ConstructionOrderModal", 0.48f, 44, order_modal,
                                         [this] { _close_order_modal(); });
  sync_world_pause();
  const std::string kind = engine::get_text(order, "kind");
  const engine::Value* cells = engine::find(order, "cells");
  const std::int64_t count = cells && cells->is_array() ? std::int64_t(cells->size()) : 0;
  std::string title =
      engine::format(engine::tr("ORDER_SHEET_TITLE"), {Catalog::building_name(order)});
  if (is_road_kind(kind)) title += engine::format(engine::tr("ROAD_COUNT"), {count});
  centred(column, title, 19, TITLE_GREEN)->set_name("Title");
  const OrderRefundRecord refund = order_refund(*sim_, order);
  centred(column,
          engine::format(engine::tr("ORDER_SHEET_INFO"),
                         {project_progress(order), refund.cost, refund.wood, refund.rock}),
          15, INK, 370)
      ->set_name("Info");
  // The builder section is for roads, and is left out while the village has no residents to choose
  // from.
  if (is_road_kind(kind) && sim_->people.is_array() && !sim_->people.empty())
    _show_road_builder(column, order);
  ui::HBoxContainer* row = centred_row(column);
  // The standing point is worked out at the press, from where the avatar is then, but from the
  // cells copied when the sheet opened. The target is complete before the sheet closes, and the
  // walk starts after the pause has been synced without the sheet.
  ui::Button* work = button(row, engine::tr("CLICK_WORK"), [this, order] {
    const MapPoint at = order_work_point(order);
    engine::Value target = engine::Value::object();
    target["kind"] = "work";
    target["id"] = engine::get_int(order, "anchor");
    target["point"] = engine::Value::array({at.x, at.y});
    target["verb"] = engine::tr("CLICK_WORK");
    target["radius"] = 0.8;
    target["order_id"] = engine::get_int(order, "id");
    target["work_cell"] = Land::index({int(std::lround(at.x)), int(std::lround(at.y))});
    _close_order_modal();
    begin_work_walk(target);
  });
  work->set_name("Work");
  HudArt::dress_button(work, true);
  if (!fixed_project(order)) {
    ui::Button* move = button(row, engine::tr("ORDER_RELOCATE_ACTION"),
                              [this, order_id] { begin_relocate_order(order_id); });
    move->set_name("Relocate");
    HudArt::dress_gold_button(move);
  }
  ui::Button* cancel = button(row, engine::tr("ORDER_CANCEL_ACTION"),
                              [this, order_id] { prompt_cancel_order(order_id); });
  cancel->set_name("Cancel");
  HudArt::dress_close_button(cancel);
  // Focus goes to Work so that keyboard and pad have a starting button; the tree check guards
  // against focusing a node that is not attached.
  if (work->is_inside_tree()) work->grab_focus();
}

void VillageScene::begin_work_walk(const engine::Value& target) { village_click.begin(target); }

void VillageScene::_close_order_modal() {
  // The node is queued for freeing because the call can come from a button inside it. The pointer
  // is cleared at once, before the pause is synced, since other methods read a non-null
  // order_modal as an open sheet.
  if (order_modal) order_modal->queue_free(), order_modal = nullptr;
  sync_world_pause();
}

// Adds one of three things to the sheet: a release button for the builder on duty, a line saying
// nobody can be hired, or a list of residents with a hire button.
void VillageScene::_show_road_builder(ui::Control* column, const engine::Value& order) {
  const std::int64_t order_id = engine::get_int(order, "id");
  // 1. A builder on duty: only the release.
  const ResidentRecord* builder = find_resident(*sim_, engine::get_int(order, "road_builder", -1));
  // A stored road_builder counts only while that resident's contract is still the manor. With no
  // builder stored the id is -1, and a builder contracted elsewhere falls through to the hiring
  // part.
  if (builder && engine::get_int(*builder, "contract", -1) == sim_->manor_site) {
    ui::HBoxContainer* row = centred_row(column);
    button(row, engine::format(engine::tr("ROAD_RELEASE"), {Militia::label(*sim_, *builder)}),
           [this, order_id] {
             // The order may be gone by the time of the press, so it is looked up again. Reopening
             // the sheet then replaces this section with the one that fits the new state.
             if (OrderRecord* o = find_order(*sim_, order_id)) release_road_builder(*sim_, *o);
             _open_order_modal(order_id);
           })
        ->set_name("Release");
    return;
  }
  // 2, 3. Who could be hired, while nobody works at the manor.
  std::vector<const ResidentRecord*> free;
  // Anyone assigned to the manor leaves the list empty, which leads to the busy line below. The
  // collected pointers are used only while this method runs; the callback keeps ids.
  if (assigned_workers(*sim_, sim_->manor_site).empty())
    for (const ResidentRecord& r : sim_->people)
      if (road_builder_available(*sim_, r)) free.push_back(&r);
  if (free.empty()) {
    centred(column, engine::tr("ROAD_BUSY"), 14, HudArt::MUTED)->set_name("Busy");
    return;
  }
  // 4. The list and the hire at the manor's wage.
  const std::int64_t wage = operating(*sim_, "manor");
  const bool affordable = sim_->copper >= wage;
  ui::HBoxContainer* row = centred_row(column);
  auto* list = row->add_child(std::make_unique<ui::OptionButton>("Builders"));
  for (const ResidentRecord* r : free) {
    // The item's id is the resident's own id, so selected_id() leads straight to the person
    // without a mapping from list positions.
    list->add_item(Militia::label(*sim_, *r), int(engine::get_int(*r, "id")));
  }
  HudArt::dress_button(list);
  ui::Button* hire =
      button(row, engine::format(engine::tr("ROAD_HIRE"), {wage}), [this, list, order_id] {
        ResidentRecord* person = find_resident(*sim_, list->selected_id());
        OrderRecord* o = find_order(*sim_, order_id);
        // A missing person, a missing order and a refused commission all end in the same message,
        // and the sheet stays open for another choice.
        if (person && o && commission_road(*sim_, *o, *person)) {
          const std::string name = engine::get_text(*person, "name");
          _close_order_modal();
          if (toolbar) toolbar->show_tip(engine::format(engine::tr("ROAD_ASSIGNED"), {name}));
          return;
        }
        list->set_tooltip_text(engine::tr("CLICK_UNREACHABLE"));
        if (toolbar) toolbar->show_tip(engine::tr("CLICK_UNREACHABLE"));
      });
  hire->set_name("Hire");
  hire->set_disabled(!affordable);
  // 5. The shift, or what is missing.
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  centred(column,
          affordable ? engine::format(engine::tr("ROAD_SHIFT"), {std::int64_t(cfg.shift_start_hour),
                                                                 std::int64_t(cfg.shift_end_hour)})
                     : engine::format(engine::tr("BUILD_COST"), {wage}),
          13, HudArt::MUTED)
      ->set_name("Shift");
}

// Reached from the sheet and from the markers. The dialog uses the demolish_modal member and its
// closing method, so it and another dialog kept there cannot be open together. The refund is
// computed afresh for the prompt.
void VillageScene::prompt_cancel_order(std::int64_t order_id) {
  const OrderRecord* found = find_order(*sim_, order_id);
  if (!found) return;
  const OrderRecord order = *found;
  if (order_modal) _close_order_modal();
  if (demolish_modal) _close_demolish_confirm();
  const OrderRefundRecord refund = order_refund(*sim_, order);
  const std::string prompt =
      engine::format(engine::tr("ORDER_CANCEL_PROMPT"),
                     {Catalog::building_name(order), refund.cost, refund.wood, refund.rock});
  ui::VBoxContainer* column = modal_card(*this, "CancelOrderConfirmModal", 0.52f, 45,
                                         demolish_modal, [this] { _close_demolish_confirm(); });
  sync_world_pause();
  centred(column, prompt, 16, INK, 376)->set_name("Prompt");
  ui::HBoxContainer* row = centred_row(column);
  const bool touch = Controls::mode() == Controls::TOUCH;
  const ui::vec2 size = touch ? ui::vec2{128, 48} : ui::vec2{108, 38};
  ui::Button* back = button(row, engine::tr("NAV_BACK"), [this] { _close_demolish_confirm(); });
  back->set_name("Back");
  ui::Button* confirm = button(row, engine::tr("ORDER_CANCEL_ACTION"), [this, order_id] {
    // The dialog closes before the order is cancelled. The result's message is shown for success
    // and failure alike, the coin cue plays on success, and the drawer and interface are refreshed
    // in both cases.
    _close_demolish_confirm();
    const Result r = cancel_order(*sim_, order_id);
    set_alert(r.message());
    if (toolbar) toolbar->show_tip(r.message());
    last_alert = alert_text();
    if (r.ok) play_cue("coin");
    rebuild_drawer();
    refresh_ui();
  });
  confirm->set_name("Confirm");
  HudArt::dress_close_button(confirm);
  for (ui::Button* b : {back, confirm}) b->set_custom_minimum_size(size);
  if (confirm->is_inside_tree()) confirm->grab_focus();
}

// Keeps one button per cancellable order. While a tool, a tab, a modal or a drag is active the
// whole layer is hidden and the method returns early, so buttons of vanished orders are removed on
// the next visible pass.
void VillageScene::update_order_cancel_markers() {
  if (!order_cancel_markers) return;
  const bool shown = tool_.empty() && tab.empty() && !has_world_modal() && !drag_in_progress();
  order_cancel_markers->set_visible(shown);
  if (!shown) return;
  const float size = Controls::mode() == Controls::TOUCH ? 44.0f : 30.0f;
  // Without a map frame the size is zero, so the bounds test below rejects every position and
  // hides the markers.
  const ui::vec2 frame = map_frame ? map_frame->size() : ui::vec2{0.0f};
  std::set<std::int64_t> live;
  if (view3d) {
    for (const ConstructionEntry& entry : view3d->construction) {
      // Entries without an order, or with a finish of 0 or more, get no marker. They also stay out
      // of live, so a button they had before is removed at the end.
      if (entry.order_id < 0 || entry.finish >= 0.0) continue;
      // Recorded before the bounds test: a site scrolled out of view keeps its hidden button,
      // ready to be shown again when the camera returns.
      live.insert(entry.order_id);
      auto it = order_cancel_buttons.find(entry.order_id);
      ui::Button* marker = it == order_cancel_buttons.end() ? nullptr : it->second;
      const std::optional<ui::vec2> seen = view3d->project(entry.top);
      // The marker sits up and to the right of the site's top. With size 30 and a top at (400,
      // 200) in the frame it is placed at (408, 166) and ends at y 196, 4 above the point. Adding
      // the view's position turns view coordinates into frame coordinates.
      const ui::vec2 at =
          seen ? *seen + view3d->position() + ui::vec2{8.0f, -(size + 4.0f)} : ui::vec2{0.0f};
      if (!seen || at.x < 0 || at.y < 0 || at.x + size > frame.x || at.y + size > frame.y) {
        if (marker) marker->hide();
        continue;
      }
      if (!marker) {
        const std::int64_t id = entry.order_id;
        auto made = std::make_unique<ui::Button>("CancelMarker", "×");
        made->set_auto_translate(false);
        made->set_tooltip_text(engine::tr("ORDER_CANCEL_ACTION"));
        made->set_focus_mode(ui::FocusMode::NONE);
        made->add_theme_font_size_override("font_size", 22);
        HudArt::dress_close_button(made.get(), {2, 0});
        made->pressed.connect([this, id] { prompt_cancel_order(id); });
        marker = order_cancel_markers->add_child(std::move(made));
        // The layer owns the button and the map holds a plain pointer, so the two must be removed
        // together, as the loop at the end does.
        order_cancel_buttons[id] = marker;
      }
      // The size is set on every pass because the control mode, and with it the size, can change
      // after the button was made.
      marker->set_custom_minimum_size({size, size});
      marker->set_position({std::floor(at.x), std::floor(at.y)});
      marker->set_size({size, size});
      marker->show();
    }
  }
  // Drops the buttons whose order is no longer in live; erase returns the next valid iterator.
  // Without a view live is empty, and all the buttons go.
  for (auto it = order_cancel_buttons.begin(); it != order_cancel_buttons.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    it->second->queue_free();
    it = order_cancel_buttons.erase(it);
  }
}

}  // namespace vellmar
