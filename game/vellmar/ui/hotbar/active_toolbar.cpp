// Building the belt: its slots, hint, meal button and toast, their looks, the touch sizes and
// which layers show while the host reads.
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// Pearl text with the belt's dark outline, never catching the pointer.
ui::Label* belt_label(ui::Control* parent, const char* name, float font_size) {
  // The parent owns the label; the returned pointer is only borrowed and lives as long as the
  // parent keeps it.
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  // Callers hand over finished text such as key names, counts and translated lines, so the label
  // must not translate it again.
  l->set_auto_translate(false);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->add_theme_color_override("font_color", HudArt::PEARL);
  l->add_theme_color_override("font_outline_color", ActiveToolbar::OUTLINE);
  l->add_theme_constant_override("outline_size", 3);
  l->add_theme_font_size_override("font_size", font_size);
  return l;
}

// A finger lifted (not cancelled) inside the control's rectangle runs `act`: touches act on
// release whatever the pointer emulation does.
void act_on_release(ui::Control& control, std::function<void()> act) {
  ui::Control* self = &control;
  // The event position is compared with a rectangle at the origin, so it is taken as local to the
  // control. A finger that slides off before lifting does nothing.
  game::set_direct_touch(control, [self, act](engine::InputEvent& e) {
    if (e.type != engine::InputType::SCREEN_TOUCH || e.pressed || e.canceled) return;
    if (!ui::Rect2{{0.0f, 0.0f}, self->size()}.has_point(e.position)) return;
    act();
  });
}

}  // namespace

// --- Slot parts ------------------------------------------------------------------------------

BeltMeter::BeltMeter() : Control("WaterMeter") { set_mouse_filter(ui::MouseFilter::IGNORE); }

// The fill is the clamped share of the width: 5 of 20 on a meter 33 wide gives 8.25. A maximum of
// zero or less counts as empty instead of dividing by it, and an empty meter shows just its
// groove.
void BeltMeter::_draw(ui::Canvas& c) {
  const ui::vec2 s = size();
  c.rect({{0, 0}, s}, engine::RectStyle{ActiveToolbar::METER_BACK, 2.0f});
  const double f = max > 0.0 ? std::clamp(value / max, 0.0, 1.0) : 0.0;
  if (f > 0.0)
    c.rect({{0, 0}, {s.x * float(f), s.y}}, engine::RectStyle{ActiveToolbar::METER_FILL, 2.0f});
}

// The node name counts from 1 while column counts from 0, as the grid's cells do. Without focus,
// clicking a slot does not take keyboard focus from another control.
BeltSlot::BeltSlot(int i) : Button("Slot" + std::to_string(i + 1)), column(i) {
  set_focus_mode(ui::FocusMode::NONE);
  set_auto_translate(false);
}

void BeltSlot::_draw(ui::Canvas& c) {
  Button::_draw(c);
  if (!picture) return;
  // Stretched into the frame's content, keeping its proportions, centred.
  const ui::StyleBoxRef face = _face();
  // The content margins come from the slot's skin, so the room left for a can's meter shrinks the
  // icon without any special case here.
  const ui::Rect2 box = face ? face->content_rect({{0, 0}, size()}) : ui::Rect2{{0, 0}, size()};
  const ui::vec2 p = picture.size;
  if (p.x <= 0 || p.y <= 0 || box.size.x <= 0 || box.size.y <= 0) return;
  // The smaller ratio fits both sides. A slot of 45 by 46 with margins of 2 and 8 at the bottom
  // leaves 41 by 36, so a 32 by 32 picture scales by 1.125 to 36 by 36 and is centred with 2.5
  // free on the left and right.
  const float k = std::min(box.size.x / p.x, box.size.y / p.y);
  const ui::vec2 drawn = p * k;
  c.texture({box.position + (box.size - drawn) * 0.5f, drawn}, picture.id, picture.uv);
}

// --- The belt --------------------------------------------------------------------------------

ActiveToolbar::Sizes ActiveToolbar::sizes(bool touch) {
  // The values follow the field order of Sizes. Twelve slots and eleven gaps make a row of 762 for
  // touch and 595 otherwise.
  if (touch) return {{58, 60}, 6, {3, 35}, {49, 18}, 14, {7, 52}, {44, 5}, 14, 78};
  return {{45, 46}, 5, {2, 24}, {37, 15}, 12, {6, 40}, {33, 4}, 12, 70};
}

ActiveToolbar::ActiveToolbar(Kind kind) : Control("ActiveToolbar"), kind_(kind) {
  // The belt's own rectangle lets the pointer through, gaps included; the slots are buttons and
  // still receive it.
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_z_index(LAYER);
  // _process runs the clock behind the repeat guard and the toast's countdown, so both need
  // processing on.
  set_process(true);
}

ActiveToolbar::~ActiveToolbar() = default;

// The host is asked on each call and the answer may be null, so callers check it and follow a
// change of village.
Village* ActiveToolbar::_sim() const { return host_.sim ? host_.sim() : nullptr; }

// The result points into the player's data. It is fetched anew for each use and must not be kept
// across changes to that data.
const engine::Value* ActiveToolbar::_grid() const {
  Village* v = _sim();
  if (!v) return nullptr;
  const engine::Value* g = engine::find(v->player, "hotbar");
  return g && g->is_object() ? g : nullptr;
}

bool ActiveToolbar::_is_meal_belt() const {
  return kind_ != Kind::EXPEDITION && host_.meal_belt && host_.meal_belt() == this;
}

bool ActiveToolbar::_reading() const {
  return (host_.mailbox && host_.mailbox->visible()) || (host_.book && host_.book->visible());
}

void ActiveToolbar::mount(BeltHost host) {
  host_ = std::move(host);
  // The children must exist before mounted_ is set, because sync_reading, _sync_touch_scale and
  // refresh do nothing until then and use those children afterwards.
  if (!mounted_) _build();
  mounted_ = true;
  for (ui::Control* c : {host_.mailbox, host_.book})
    if (c) c->visibility_changed.connect(tracker(), [this] { sync_reading(); });
  sync_reading();
  // The fingerprint covers content and language but not the input mode, so without clearing the
  // stamp a mode change alone would leave the old captions in place.
  Controls::watch(*this, [this] {
    _sync_touch_scale();
    stamp = 0;  // captions and the can's margin follow the mode
    refresh();
  });
  _sync_touch_scale();
  refresh();
}

void ActiveToolbar::_build() {
  set_anchors_preset(ui::LayoutPreset::BOTTOM_LEFT);
  set_grow(ui::GrowDirection::END, ui::GrowDirection::END);
  set_offset(ui::SIDE_LEFT, LEFT);
  set_offset(ui::SIDE_TOP, BASE_TOP);
  // Top and bottom start equal, which gives the belt no height until _sync_touch_scale fits it to
  // the row.
  set_offset(ui::SIDE_BOTTOM, BASE_TOP);
  for (int i = 0; i < SLOTS; ++i) {
    auto* s = add_child(std::make_unique<BeltSlot>(i));
    s->caption = belt_label(s, "KeyCaption", 11);
    s->caption->set_position({4, 0});
    s->caption->set_size({38, 15});
    s->caption->set_clip_contents(true);
    s->count = belt_label(s, "Count", 12);
    s->count->set_horizontal_alignment(ui::HAlign::RIGHT);
    s->meter = s->add_child(std::make_unique<BeltMeter>());
    s->meter->hide();
    auto ring = std::make_unique<ui::Panel>("SelectRing");
    ring->set_mouse_filter(ui::MouseFilter::IGNORE);
    ring->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    ui::StyleBox box;
    // The ring is the last child and lies over the icon, so its centre stays open.
    box.draw_center = false;
    box.border_width = 3;
    box.border_color = RING;
    box.corner_radius = 7;
    box.shadow_color = RING_GLOW;
    box.shadow_size = 4;
    ring->add_theme_stylebox_override("panel", ui::make_style(box));
    ring->hide();
    s->ring = s->add_child(std::move(ring));
    // Nothing is redrawn here; refresh() is connected to the village's selection signal and does
    // that.
    s->pressed.connect(tracker(), [this, i] {
      if (Village* v = _sim()) hotbar_select(*v, i);
    });
    // This path does not go through the button's pressed signal, so it has to test for a disabled
    // slot itself.
    act_on_release(*s, [this, s, i] {
      if (s->disabled()) return;
      if (Village* v = _sim()) hotbar_select(*v, i);
    });
    slots.push_back(s);
  }
  hint = belt_label(this, "EmptyCanHint", 12);
  hint->set_text(engine::tr("HUD_EMPTY_CAN"));
  hint->hide();

  // Meal and toast each get a layer so that sync_reading can hide them without touching the
  // controls' own visible flags. For the meal button that flag keeps meaning that an offer exists.
  auto layer = [this](const char* name, int z) {
    auto* l = add_child(std::make_unique<ui::Control>(name));
    l->set_mouse_filter(ui::MouseFilter::IGNORE);
    l->set_anchors_preset(ui::LayoutPreset::TOP_LEFT);
    l->set_z_index(z);
    return l;
  };
  meal_layer = layer("MealLayer", 1);
  toast_layer = layer("ToastLayer", TOAST_LAYER);

  meal = meal_layer->add_child(std::make_unique<ui::Button>("EatMeal"));
  meal->set_auto_translate(false);
  meal->set_focus_mode(ui::FocusMode::NONE);
  meal->set_custom_minimum_size({0, MEAL_MIN_HEIGHT});
  const ui::StyleBoxRef idle = HudArt::frame(HudArt::JADE, {14, 6});
  const ui::StyleBoxRef busy = HudArt::frame(HudArt::NIGHT, {14, 6});
  meal->add_theme_stylebox_override("normal", idle);
  meal->add_theme_stylebox_override("disabled", idle);
  meal->add_theme_stylebox_override("focus", ui::empty_style());
  for (const char* state : {"hover", "pressed", "hover_pressed"})
    meal->add_theme_stylebox_override(state, busy);
  // One colour for all states keeps the text from dimming or shifting when the button changes
  // state.
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                        "font_hover_pressed_color", "font_focus_color", "font_disabled_color"})
    meal->add_theme_color_override(c, HudArt::PEARL);
  meal->add_theme_font_size_override("font_size", 16);
  HudArt::floating_shadow(meal);
  meal_badge = ShortcutBadge::mount(meal);
  meal->pressed.connect(tracker(), [this] { _eat_meal(); });
  act_on_release(*meal, [this] { _eat_meal(); });
  meal->hide();

  toast = belt_label(toast_layer, "ActionTip", 14);
  toast->add_theme_constant_override("outline_size", 0);
  toast->add_theme_stylebox_override("normal", HudArt::frame(HudArt::NIGHT, {11, 5}));
  toast->set_autowrap(true);
  HudArt::floating_shadow(toast);
  // The label starts out ignoring the pointer; show_tip makes it catch input for an actionable
  // message.
  toast->gui_input.connect(tracker(), [this](const engine::InputEvent& e) { _toast_input(e); });
  toast->hide();
}

void ActiveToolbar::_sync_touch_scale() {
  if (!mounted_) return;
  touch_ = Controls::mode() == Controls::TOUCH;
  const Sizes z = sizes(touch_);
  for (int i = 0; i < SLOTS; ++i) {
    BeltSlot* s = slots[std::size_t(i)];
    s->set_position({float(i) * (z.slot.x + z.gap), 0.0f});
    s->set_size(z.slot);
    s->set_custom_minimum_size(z.slot);
    s->count->set_position(z.count_at);
    s->count->set_size(z.count_size);
    s->count->add_theme_font_size_override("font_size", z.count_font);
    s->meter->set_position(z.meter_at);
    s->meter->set_size(z.meter_size);
  }
  const float width = float(SLOTS) * z.slot.x + float(SLOTS - 1) * z.gap;
  hint->add_theme_font_size_override("font_size", z.hint_font);
  hint->set_position({0.0f, z.slot.y - 1.0f});
  hint->set_size({width, z.hint_font + 6.0f});
  // A belt whose top is no longer anchored to the bottom edge keeps its own top offset. Otherwise
  // touch gives min(-70, -60 - 18) = -78, lifting the taller slots further from the screen edge.
  if (anchor(ui::SIDE_TOP) >= 0.99f) {
    const float top = touch_ ? std::min(BASE_TOP, -z.slot.y - 18.0f) : BASE_TOP;
    set_offset(ui::SIDE_TOP, top);
    set_offset(ui::SIDE_BOTTOM, top);
  }
  // Fitted to the row: the bottom follows the top, growing downward.
  row_width_ = width;
  set_custom_minimum_size({width, z.slot.y});
  set_offset(ui::SIDE_RIGHT, offset(ui::SIDE_LEFT) + width);
  // This replaces the bottom set above and applies to any anchoring: a touch belt runs from -78 to
  // -18, a smaller one from -70 to -24.
  set_offset(ui::SIDE_BOTTOM, offset(ui::SIDE_TOP) + z.slot.y);
  _place_toast();
}

void ActiveToolbar::set_world_modal(bool active) {
  if (active == world_modal_) return;
  world_modal_ = active;
  sync_reading();
}

void ActiveToolbar::sync_reading() {
  if (!mounted_) return;
  const bool reading = _reading();
  // A world modal hides the toast only if it is a notice; an ordinary tip stays up. Reading hides
  // both kinds.
  toast_layer->set_visible(!reading && !(notice_ && world_modal_));
  meal_layer->set_visible(!reading);
}

// Call it after mount, since there are no slots to register before that. The resolvers keep a
// plain pointer to the village, which must outlive them.
void ActiveToolbar::bind_item_details(const DetailWatch& watch, Village& sim) {
  if (!watch) return;
  Village* v = &sim;
  for (BeltSlot* s : slots) {
    const int column = s->column;
    // The piece is looked up when the card asks, so the card follows later changes to the belt. An
    // empty slot answers with an empty object.
    watch(*s, sim, [v, column](vec2) {
      const engine::Value* g = engine::find(v->player, "hotbar");
      const engine::Value* p = g ? Grid::at_cell(*g, {column, 0}) : nullptr;
      return p ? *p : engine::Value::object();
    });
  }
}

}  // namespace vellmar
