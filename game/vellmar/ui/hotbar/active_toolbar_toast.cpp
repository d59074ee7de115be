// The belt's toast line and its meals: showing, dropping repeats, the countdown that waits while
// the toast is hidden, the actionable toast that opens the residents page, and eating.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The latest report entry is a news record of these keys whose text is the message.
bool actionable_news(const Village& v, const std::string& message) {
  // The text must equal the body of the latest report, so an unrelated tip does not become
  // clickable just because such news came last.
  const engine::Value& line = v.report_line;
  if (!line.is_object()) return false;
  const std::string key = engine::get_text(line, "key");
  if (key != "SHORT_GATHER_DONE" && key != "HOUSEHOLD_MOVED_IN") return false;
  return News::valid(line) && News::body(line) == message;
}

}  // namespace

// Time is the sum of frame steps, so the repeat guard stands still whenever the belt is not
// processed.
double ActiveToolbar::_now_ms() const { return clock_ms_; }

void ActiveToolbar::show_tip(const std::string& message, double seconds, bool notice) {
  if (message.empty() || !mounted_) return;
  Village* v = _sim();
  const bool actionable = v && actionable_news(*v, message);
  const bool in_town = host_.visiting_town && host_.visiting_town();
  const double now = _now_ms();
  // Tested before any state changes, so a dropped repeat neither extends the toast nor restarts
  // the guard. After a message at 0 ms, a repeat at 1000 is dropped and one at 1850 enters again.
  if (toast_up() && message == last_text_ && now - last_ms_ < REPEAT_GUARD_MS) return;
  last_text_ = message;
  last_ms_ = now;
  if (toast_log.size() >= TOAST_LOG_SIZE) toast_log.erase(toast_log.begin());
  toast_log.push_back(message);
  actionable_ = actionable;
  // Actionable news counts as a notice too, so it waits behind a world modal.
  notice_ = notice || actionable;
  leaving_ = false;
  toast->set_mouse_filter(actionable && !in_town ? ui::MouseFilter::STOP : ui::MouseFilter::IGNORE);
  // Must follow the change of notice_, which decides whether the layer shows.
  sync_reading();

  toast->set_text(message);
  const engine::Font* font = toast->theme_font();
  const float line = font ? std::ceil(font->measure(message).width) : 0.0f;
  // Never below the minimum width, because the clamp below needs its upper bound to be at least
  // its lower one. That matters before the row has been laid out.
  const float belt = std::max(TOAST_MIN_WIDTH, row_width_);
  const float width = std::clamp(line + 24.0f, TOAST_MIN_WIDTH, belt);
  toast->set_custom_minimum_size({width, 0.0f});
  // The width is applied with no height first, so the wrapped text is measured at its new width. A
  // line of 700 on a row of 595 is cut to 595 and wraps.
  toast->set_size({width, 0.0f});
  toast->set_size({width, toast->combined_minimum_size().y});
  _place_toast();

  toast_motion_.enter(toast, toast);
  toast_left_ = actionable ? ACTIONABLE_SECONDS : seconds;
}

void ActiveToolbar::_process(double dt) {
  // Advances before the early returns, so the repeat guard's clock also runs while no toast is up
  // or its layer is hidden.
  clock_ms_ += dt * 1000.0;
  if (!mounted_ || toast_left_ <= 0.0) return;
  // The countdown waits while its layer is hidden, so the toast keeps its time until seen.
  if (!toast_layer->is_visible_in_tree()) return;
  toast_left_ -= dt;
  if (toast_left_ <= 0.0) _end_toast();
}

void ActiveToolbar::_end_toast() {
  // From here toast_up() is false although the leaving motion still plays, so the same text may be
  // shown again at once.
  toast_left_ = 0.0;
  actionable_ = false;
  leaving_ = true;
  toast->set_mouse_filter(ui::MouseFilter::IGNORE);
  toast_motion_.leave(toast, toast);
}

void ActiveToolbar::_toast_input(const engine::InputEvent& e) {
  // The town is checked again because the player may have arrived there after the toast began to
  // catch input.
  if (!actionable_ || (host_.visiting_town && host_.visiting_town())) return;
  const bool left = e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
                    e.button == engine::MOUSE_BUTTON_LEFT;
  const bool finger = e.type == engine::InputType::SCREEN_TOUCH && e.pressed;
  if (!left && !finger) return;
  toast->accept_event();
  // The toast is closed before the host changes page, so a second press finds nothing to act on
  // and a tip shown by that change is not hidden afterwards.
  toast_left_ = 0.0;
  actionable_ = false;
  toast->set_mouse_filter(ui::MouseFilter::IGNORE);
  toast->hide();
  if (host_.change_tab) host_.change_tab("乡民");
}

// --- Meals -----------------------------------------------------------------------------------

void ActiveToolbar::_eat_meal() {
  if (!meal->visible() || !_is_meal_belt()) return;
  Village* v = _sim();
  if (!v) return;
  // Copied because the stale path calls refresh(), which replaces the stored offer.
  const engine::Value drawn = offer_;
  const std::int64_t drawn_revision = offer_revision_;
  const engine::Value now = Homestead::meal_offer(*v);
  // Board, piece and inventory revision must all agree. The differing defaults -1 and -2 keep two
  // pieces without an id from passing as the same one.
  const bool same =
      now.is_object() && !now.empty() && drawn.is_object() && !drawn.empty() &&
      engine::get_text(now, "board") == engine::get_text(drawn, "board") &&
      engine::get_int(now["piece"], "id", -1) == engine::get_int(drawn["piece"], "id", -2) &&
      v->inventory_revision == drawn_revision;
  if (!same) {
    refresh();  // the offer went stale between drawing and pressing: show the new one
    return;
  }
  _consume(engine::get_text(now, "board"), now["piece"]);
}

bool ActiveToolbar::eat_selected() {
  Village* v = _sim();
  if (!v || kind_ == Kind::EXPEDITION || !_is_meal_belt()) return false;
  engine::Value* grid = engine::find(v->player, "hotbar");
  engine::Value* piece =
      grid ? Grid::at_cell(*grid, {int(engine::get_int(v->player, "hotbar_slot", 0)), 0}) : nullptr;
  if (!piece || !Rural::FOOD_ENERGY.contains(engine::get_text(*piece, "item"))) return false;
  // The stamp is written into the player's own grid, which is why the piece is fetched here as
  // changeable data.
  Pack::hold(*piece);  // so the copy eaten names this very piece
  _consume("hotbar", *piece);
  // True means the piece was food and was handed on; _consume may still have refused it during a
  // swing.
  return true;
}

void ActiveToolbar::_consume(const std::string& board, const engine::Value& piece) {
  Village* v = _sim();
  if (!v) return;
  const bool village = host_.village_context && host_.village_context();
  if (village) {
    if (host_.tool_ready && !host_.tool_ready()) return;  // no meal during a swing
    if (host_.drop_held_work) host_.drop_held_work();
  }
  // The offer names its board, so the grid changed is the one the piece came from.
  engine::Value* own = engine::find(v->player, board);
  if (!own) return;
  const engine::Value copy = piece;  // the piece may live in the very grid eating changes
  const std::string message = Homestead::eat(*v, *own, copy);
  // In the village the host's channel reports the result and refreshes the screen. Elsewhere the
  // belt does both itself.
  if (village) {
    if (!message.empty() && host_.show_tool_result) host_.show_tool_result(message, true);
    if (host_.refresh_ui) host_.refresh_ui();
    return;
  }
  // Redrawn before the tip, so the toast is placed against the meal button as it stands after
  // eating.
  refresh();
  if (!message.empty()) show_tip(message);
  if (host_.update_vitals) host_.update_vitals();
}

}  // namespace vellmar
