// The field buttons beside the belt and the fill-field tool's pointer, bar text and fills.
#include "game/vellmar/ui/fields/field_shortcuts.hpp"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// The farm a lot stands for: the lot itself, or the farm on its whole cell.
int farm_of(const Village& village, int tile) { return tile >= 0 ? farm_at(village, tile) : -1; }

// True for a left press and a left release alike; `pointer` tells the two apart by `e.pressed`.
bool left_button(const engine::InputEvent& e) {
  return e.type == engine::InputType::MOUSE_BUTTON && e.button == engine::MOUSE_BUTTON_LEFT;
}

float distance(ui::vec2 a, ui::vec2 b) {
  const ui::vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

// The control covers the whole parent so that the buttons can be placed anywhere in it, and it
// ignores the mouse itself so that clicks beside the buttons still reach what lies below.
FieldShortcut::FieldShortcut() : Control("FieldShortcuts") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_z_index(ActiveToolbar::LAYER);
}

// Calling it again only swaps the scene pointer: a set `fill` means both buttons exist, so neither
// they nor their handlers are added twice. The children belong to this control, and the stored
// pointers only borrow them.
void FieldShortcut::mount(VillageScene& scene) {
  scene_ = &scene;
  if (fill) return;
  auto made_fill = std::make_unique<ui::Button>("FillFieldShortcut", engine::tr("FILL_FIELD"));
  fill = add_child(std::move(made_fill));
  fill->set_auto_translate(false);
  HudArt::dress_gold_button(fill, {10, 6});
  fill->set_tooltip_text(engine::tr("FIELD_FILL_HINT"));
  fill->set_focus_mode(ui::FocusMode::NONE);
  fill_badge = ShortcutBadge::mount(fill);
  fill->pressed.connect(fill->tracker(), [this] { begin(); });
  auto made_manage =
      std::make_unique<ui::Button>("ManageFieldShortcut", engine::tr("FARMS_MANAGE"));
  manage = add_child(std::move(made_manage));
  manage->set_auto_translate(false);
  HudArt::dress_button(manage, false, {10, 6});
  manage->set_focus_mode(ui::FocusMode::NONE);
  manage_badge = ShortcutBadge::mount(manage);
  manage->pressed.connect(manage->tracker(), [this] { open_management(); });
  fill->hide();
  manage->hide();
}

// May run before `mount`, hence the null checks. `down_at` can stay as it is, because it is read
// only while `pressed_lot` holds a farm.
void FieldShortcut::reset() {
  count = 0;
  pressed_lot = -1;
  if (fill) fill->hide();
  if (manage) manage->hide();
}

bool FieldShortcut::in_modes() const {
  return scene_ && std::find(MODES.begin(), MODES.end(), scene_->tool()) != MODES.end();
}

// The scene and its village are checked first, since everything below dereferences them. A chosen
// tool also makes this false, so both buttons stay hidden and `nearby` gives -1 as long as the
// fill-field tool is in use.
bool FieldShortcut::available() const {
  if (!scene_ || !scene_->sim_) return false;
  VillageScene& s = *scene_;
  if (!s.tool().empty()) return false;
  if (!s.can_continue_work_hold() || s.outdoor_blocked()) return false;
  if (s.return_choice()) return false;
  if (!s.view3d || !s.toolbar || !s.toolbar->is_visible_in_tree()) return false;
  return !Homestead::farming_turnback(s.sim().player);
}

int FieldShortcut::nearby() const {
  if (!available()) return -1;
  const Village& v = scene_->sim();
  const MapPoint at = scene_->pioneer.point();
  // Squared distances are compared, which saves the root: the limit is 1.15 * 1.15 = 1.3225. A lot
  // 1 cell across and 0.5 down gives 1.25 and counts; at 0.6 down it gives 1.36 and does not.
  constexpr double LIMIT = REACH * REACH;
  int best = -1;
  double best_d = std::numeric_limits<double>::infinity();
  for (const int site : v.sites("farm")) {
    const MapPoint c = Land::lot_point(site);
    const double dx = c.x - at.x, dy = c.y - at.y;
    const double d = dx * dx + dy * dy;
    // Both comparisons are strict, so of two equally near farms the one listed first is kept.
    if (d < LIMIT && d < best_d) best = site, best_d = d;
  }
  return best;
}

// Does not ask `available`; `open_management` and `sync` do that before they call it.
int FieldShortcut::hoe_target() const {
  if (!scene_ || !scene_->sim_) return -1;
  const Village& v = scene_->sim();
  const std::string item = engine::get_text(hotbar_item(v), "item");
  if (!Rural::is_hoe(item)) return -1;
  const int lot = scene_->front_tool_target(item);
  // Only numbers from CELL_COUNT up are accepted here: lower ones are land cells, not single lots,
  // and -1 for no target drops out too.
  if (lot < Land::CELL_COUNT) return -1;
  if (farm_of(v, lot) >= 0 || till_error(v, lot).empty()) return lot;
  return -1;
}

bool FieldShortcut::open_management() {
  if (!available()) return false;
  // A field within reach wins over the lot in front of the hoe, in the same order `sync` uses to
  // pick the button's text.
  int site = nearby();
  if (site < 0) site = hoe_target();
  if (site < 0) return false;
  VillageScene& s = *scene_;
  // Pending clicks and held work are dropped before the window opens, so that they do not carry on
  // beneath it.
  s.village_click.cancel();
  s.clear_work_hold();
  s.tool_held = false;
  s.cancel_atlas_trip();
  s.open_village_book("管田", site);
  if (fill) fill->hide();
  if (manage) manage->hide();
  return true;
}

void FieldShortcut::sync() {
  if (!fill || !manage || !scene_) return;
  const bool open = available();
  const bool fill_shown = open && nearby() >= 0;
  // The fill button never shows without the manage button, so the early return below covers the
  // case where both are hidden.
  const bool manage_shown = fill_shown || (open && hoe_target() >= 0);
  fill->set_visible(fill_shown);
  manage->set_visible(manage_shown);
  if (!manage_shown) return;
  fill->set_text(engine::tr("FILL_FIELD"));
  fill->set_tooltip_text(engine::tr("FIELD_FILL_HINT"));
  manage->set_text(engine::tr(fill_shown ? "FARMS_MANAGE" : "FARMS_TILL"));
  fill_badge->set_key(Controls::hint("Del", "RT", ""));
  manage_badge->set_key(Controls::hint("G", "RT", ""));
  // Sizes are taken after the texts and key badges are set, because the minimum size depends on
  // them and the placement below depends on the sizes.
  fill->set_size(fill->combined_minimum_size());
  manage->set_size(manage->combined_minimum_size());
  // Beside the belt's last slot; above it when the wider button would pass the right edge.
  ActiveToolbar* belt = scene_->toolbar;
  if (!belt || belt->slots.empty()) return;
  // The slot's rectangle is global while child positions are relative to this control, so its
  // origin is subtracted throughout.
  const ui::Rect2 slot = belt->slots.back()->global_rect();
  const ui::vec2 origin = global_position();
  const float window_right = size().x;
  const float wide = std::max(fill_shown ? fill->size().x : 0.0f, manage->size().x);
  const float right = slot.position.x - origin.x + slot.size.x;
  const float middle = slot.position.y - origin.y + 0.5f * slot.size.y;
  ui::vec2 at{right + GAP, middle - 0.5f * fill->size().y};
  // With a window 1280 wide and the slot ending at 1150, a 120 wide button ends at 1276 and stays
  // beside the belt; a 140 wide one would end at 1296 and goes above. A hidden fill button does
  // not count towards the width.
  bool above = right + GAP + wide > window_right;
  if (above) {
    const float top = slot.position.y - origin.y - GAP;
    at = {right - fill->size().x, top - fill->size().y};
  }
  if (fill_shown) {
    fill->set_position(at);
    const float mx = above ? right - manage->size().x : at.x;
    // The manage button sits on top of the fill button, one GAP higher; above the belt both line
    // up with the slot's right edge.
    manage->set_position({mx, at.y - GAP - manage->size().y});
  } else {
    // Alone, the manage button takes the place the fill button would have: centred beside the
    // slot, or directly above it.
    const float mx = above ? right - manage->size().x : at.x;
    const float my = above ? slot.position.y - origin.y - GAP - manage->size().y
                           : middle - 0.5f * manage->size().y;
    manage->set_position({mx, my});
  }
}

void FieldShortcut::begin() {
  // Must be read before the tool is chosen: once `s.tool()` is not empty, `nearby` returns -1.
  const int site = nearby();
  if (site < 0) return;
  VillageScene& s = *scene_;
  s.village_click.cancel();
  s.clear_work_hold();
  s.tool_held = false;
  if (s.tool() != "fill_field") s.choose("fill_field");
  s.pad_build_lot = site;
  Controls::state().pad_pointer_active = false;
  s.world->preview(s.tool(), site);
  s._sync_placement_bar();
  if (fill) fill->hide();
  if (manage) manage->hide();
}

std::string FieldShortcut::label() const {
  if (!scene_) return {};
  const bool filling = scene_->tool() == "fill_field";
  std::string title = engine::tr(filling ? "FILL_FIELD" : "PLACEMENT_BAR_DEMOLISH");
  if (count > 0) {
    const std::string counted =
        engine::format(engine::tr("FIELD_FILL_COUNT"), {std::int64_t(count)});
    // After three fills the fill-field title is the counted text alone, while the demolish title
    // keeps its name and adds the count in brackets.
    title = filling ? counted : engine::format("%s (%s)", {title, counted});
  }
  const bool pad = Controls::mode() == Controls::PAD;
  return title + "\n" + engine::tr(pad ? "FIELD_FILL_PAD" : "FIELD_FILL_HINT");
}

// In the fill-field tool each left press and release is taken, even on bare ground. In the
// demolish tool only a press that starts on a farm is, and the rest is handed back with false.
bool FieldShortcut::pointer(const engine::InputEvent& e, int tile) {
  if (!in_modes()) return false;
  VillageScene& s = *scene_;
  const bool filling = s.tool() == "fill_field";
  if (e.type == engine::InputType::MOUSE_MOTION) {
    if (pressed_lot < 0 && !filling) return false;
    // A drag of 16 pixels or more drops the press for good; moving back to the start does not
    // revive it.
    if (pressed_lot >= 0 && distance(e.position, down_at) >= SLOP) pressed_lot = -1;
    s.world->preview(s.tool(), tile);
    return true;
  }
  if (!left_button(e)) return false;
  if (e.pressed) {
    pressed_lot = farm_of(s.sim(), tile);
    if (pressed_lot < 0 && !filling) return false;
    down_at = e.position;
    s.pending_build_lot = -1;
    s.world->preview(s.tool(), tile);
    s._sync_placement_bar();
    if (pressed_lot < 0 && s.toolbar) s.toolbar->show_tip(engine::tr("FIELD_SELECT"));
    return true;
  }
  const int farm = pressed_lot;
  // Cleared before any way out, so a cancelled or misplaced release cannot leave a farm pending
  // for the next one.
  pressed_lot = -1;
  if (farm < 0) return filling;
  // The farm is looked up again at release, so the press counts only if the pointer is still over
  // the same farm and that farm still exists.
  if (!e.canceled && distance(e.position, down_at) < SLOP && farm_of(s.sim(), tile) == farm) {
    s.pad_build_lot = farm;
    s.invest(farm);
  }
  return true;
}

// Needs a mounted scene. A refused fill shows its reason and leaves the count and the selection
// alone; the tool is not changed here in either case.
void FieldShortcut::finish(int tile, int site) {
  VillageScene& s = *scene_;
  const Result r = demolish(s.sim(), tile, site, "farm");
  s.pending_build_lot = -1;
  s.world->preview("", -1);
  if (!r.ok) {
    s.set_alert(r.message());
    s.last_alert = r.message();
    if (s.toolbar) s.toolbar->show_tip(r.message());
    s.refresh_ui();
    return;
  }
  // Raised before the alert is built, so the first fill already reads 1.
  ++count;
  s.play_cue("soil_till");
  s.world->flash(site);
  s.set_alert(engine::format(engine::tr("FIELD_FILL_COUNT"), {std::int64_t(count)}));
  s.clear_selection();
}

}  // namespace vellmar
