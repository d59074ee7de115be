// Drawing the belt: the fingerprint that keeps an unchanged belt cheap, one slot's icon, frame,
// caption, count and meter, and the meal button with its key badge.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// The command key of each slot, in the order of the hotbar's keys.
constexpr int SLOT_COMMANDS[ActiveToolbar::SLOTS] = {'1', '2', '3', '4', '5', '6',
                                                     '7', '8', '9', '0', '-', '='};

// An item missing from the catalogue shows its raw id.
std::string display_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() ? item : it->second;
}

// The kit's frame with the icon inset of the grid control on every side, more at the bottom
// for a can's meter.
ui::StyleBoxRef slot_skin(bool selected, bool can) {
  // The kit's frame is copied before its margins change, so other users of that frame keep theirs.
  ui::StyleBox box = *HudArt::frame(selected ? HudArt::JADE : HudArt::NIGHT, {2, 2});
  box.content_margin = {2, 2, 2, can ? 8.0f : 2.0f};
  return ui::make_style(box);
}

}  // namespace

void ActiveToolbar::refresh() {
  if (!mounted_) return;
  // The host may install another village after mounting: follow its selection signal too.
  if (Village* v = _sim(); v && v != wired_) {
    // Remembering the village keeps repeated refreshes from connecting to the same signal again.
    wired_ = v;
    v->hotbar_selection_changed.connect(tracker(), [this] { refresh(); });
  }
  const engine::Value* grid = _grid();
  if (!grid) return;
  // This comes before the early return below because an offer also depends on things outside the
  // belt's fingerprint, such as stamina.
  _sync_meal();
  // Without the identity stamps that offering a meal gives pieces: holding the selected bowl
  // is no change of content.
  const std::uint32_t print =
      engine::stable_hash_of({Pack::without_stamps(*grid), engine::Value(engine::locale())});
  const int before = selected_slot;
  Village* v = _sim();
  selected_slot = int(engine::get_int(v->player, "hotbar_slot", 0));
  // A previous selection of -1 means nothing has been drawn yet, which forces the full pass
  // whatever the stamp says.
  const bool changed = print != stamp || before == -1;
  if (!changed && before == selected_slot) return;
  stamp = print;
  // Hidden first, then shown again by _draw_slot if the selected piece is an empty can. Both
  // branches redraw the selected slot, so the hint cannot be lost.
  hint->hide();
  if (changed) {
    for (int i = 0; i < SLOTS; ++i) _draw_slot(i);
  } else {
    // Moving the selection from slot 2 to slot 5 redraws just those two: one loses its ring and
    // the other gains it.
    if (before >= 0 && before < SLOTS) _draw_slot(before);
    if (selected_slot != before) _draw_slot(selected_slot);
  }
}

void ActiveToolbar::_draw_slot(int i) {
  // The selected slot comes from player data, so an index outside the belt is ignored here.
  if (i < 0 || i >= SLOTS) return;
  ++slots_drawn;
  BeltSlot* s = slots[std::size_t(i)];
  const engine::Value* grid = _grid();
  // An empty cell gives no piece and an empty item name. The uses of the piece below are therefore
  // guarded by a matching item name or by a test of the pointer.
  const engine::Value* piece = grid ? Grid::at_cell(*grid, {i, 0}) : nullptr;
  const std::string item = piece ? engine::get_text(*piece, "item") : std::string();
  const bool selected = i == selected_slot;
  const bool can = item == "watering_can";

  s->picture = item.empty() ? ui::TextureInfo{} : HudArt::item_icon(item);
  const ui::StyleBoxRef skin = slot_skin(selected, can);
  // The same skin serves every listed state, so only selection changes a slot's frame, not
  // hovering or pressing.
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
    s->add_theme_stylebox_override(state, skin);
  s->add_theme_stylebox_override("focus", ui::empty_style());
  s->ring->set_visible(selected);

  const std::string key = Controls::key_label(SLOT_COMMANDS[i]);
  // The text is set even while the caption is hidden, and the key stays part of the accessible
  // name in every mode.
  s->caption->set_text(key);
  s->caption->set_visible(Controls::mode() == Controls::KEYBOARD);
  s->set_accessible_name(key + "\u3000" +
                         (item.empty() ? std::string("空格") : display_name(item)));

  std::string count;
  // A rod shows its level in place of a count, starting at 1 when none is stored. Other pieces
  // show a number only from two units up.
  if (item == "fishing_rod") {
    count = engine::format("Lv.%d", {engine::get_int(*piece, "rod_level", 1)});
  } else if (piece && Grid::amount(*piece) > 1) {
    count = std::to_string(Grid::amount(*piece));
  }
  s->count->set_text(count);

  s->meter->set_visible(can);
  if (can) {
    s->meter->max = Homestead::can_capacity();
    s->meter->value = double(engine::get_int(*piece, "water", 0));
    if (selected && engine::get_int(*piece, "water", 0) <= 0) hint->show();
  }
}

void ActiveToolbar::_sync_meal() {
  Village* v = _sim();
  const bool allowed = v && _is_meal_belt();
  offer_ = allowed ? Homestead::meal_offer(*v) : engine::Value::object();
  const bool shown = offer_.is_object() && !offer_.empty();
  meal->set_visible(shown);
  if (shown) {
    // Kept with the offer so that _eat_meal can tell whether the inventory moved on after the
    // button was drawn.
    offer_revision_ = v->inventory_revision;
    const engine::Value& p = offer_["piece"];
    const std::string item = engine::get_text(p, "item");
    const auto& scales = Crops::QUALITY_MULTIPLIERS();
    const auto stars = std::size_t(std::clamp(Grid::quality(p), 0, 3));
    const double scale = stars < scales.size() ? scales[stars] : 1.0;
    const auto food = Rural::FOOD_ENERGY.find(item);
    const double restore = food == Rural::FOOD_ENERGY.end() ? 0.0 : food->second.stamina;
    const double room =
        Homestead::max_stamina() - engine::get_real(v->player, "stamina", Homestead::max_stamina());
    // The label promises only what fits: with 3.2 of room and a restore of 10 it says 4, as
    // fractions round up. At full stamina the room is 0 and the healing text is used instead.
    const int gain = int(std::ceil(std::min(room, restore * scale)));
    ui::TextureInfo icon = HudArt::item_icon(item);
    // Wide icons shrink in proportion, 60 by 48 becoming 30 by 24; narrower ones are not enlarged.
    if (icon && icon.size.x > MEAL_ICON_WIDTH)
      icon.size = icon.size * (MEAL_ICON_WIDTH / icon.size.x);
    meal->set_icon(icon);
    meal->set_text(gain > 0 ? engine::format(engine::tr("MEAL_STAMINA"), {display_name(item), gain})
                            : engine::format(engine::tr("MEAL_HEAL"), {display_name(item)}));
    // The key badge shows only when the offered piece lies in the selected belt slot. A missing x
    // reads as -1, so it cannot match the default slot 0.
    const bool selected_piece =
        engine::get_text(offer_, "board") == "hotbar" &&
        engine::get_int(p, "x", -1) == engine::get_int(v->player, "hotbar_slot", 0);
    meal_badge->set_key(selected_piece ? Controls::hint(Controls::key_label(engine::KEY_C), "X", "")
                                       : std::string());
    // Measured only now, since icon and text decide the size. A button 44 high then sits at -50,
    // leaving 6 above the slots.
    const ui::vec2 m = meal->combined_minimum_size();
    meal->set_size(m);
    meal->set_position({0.0f, -6.0f - m.y});
  }
  _place_toast();
}

void ActiveToolbar::_place_toast() {
  if (!toast) return;
  const ui::vec2 t = toast->size();
  // Meal and toast layers share the belt's origin, so the positions compare directly. Above a meal
  // button at -50 the toast ends at -57; without one it ends at -7.
  const float base = meal && meal->visible() ? meal->position().y : 0.0f;
  toast->set_position({0.0f, base - 7.0f - t.y});
}

}  // namespace vellmar
