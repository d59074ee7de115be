// The route map's presentation in the dialogue box, its layout, centring, keys and gamepad, and
// the actions of its cards and cancel button.
#include "game/vellmar/ui/trail_map/trail_map.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"
#include "game/vellmar/ui/trail_map/trail_chart.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

// Fills its parent and takes no pointer input itself, so clicks go to the backdrop, sheet and
// buttons that present() adds.
TrailMap::TrailMap() : Control("TrailMap") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

// The common gate for the keys, gamepad, card choices and delayed centring. The dialogue pointer
// is tested first because it is null until present() runs. A box that is still visible but already
// closing counts as shut, so a late press during the closing does nothing.
bool TrailMap::is_open() const {
  return dialog && is_visible_in_tree() && parent() == dialog && !dialog->closing() &&
         !is_queued_for_deletion();
}

// Call this once per map: it adds the child controls and appends to `actions` without clearing
// either. It does not attach the map to `box`; is_open() stays false unless the box is the map's
// direct parent. `box` and `sim` are kept as plain pointers and must outlive their use here.
void TrailMap::present(ActionDialogue& box, Village& sim, int at_depth,
                       std::function<void(const std::string&)> callback) {
  dialog = &box;
  simulation = &sim;
  // The day as it stood on opening. _travel() compares it with the simulation's day to notice that
  // the rows shown have gone stale.
  day = sim.day;
  depth = at_depth;
  callback_ = std::move(callback);

  // 1. The box's heading and words, one empty page, its own speech hidden.
  const std::string title = engine::tr("EAST_MAP_TITLE");
  // The words name the floor being chosen, not the one stood on: from depth 3 they speak of floor
  // 4.
  const std::string words = engine::format(engine::tr("EAST_MAP_CHOOSE"), {depth + 1});
  box.conversation(title, words, {});
  if (box.body()) box.body()->hide();

  // 2. A dark backdrop over the box, then the paper sheet with its header.
  set_theme(HudArt::theme());
  add_to_group(game::PAD_CONTEXT_GROUP);
  backdrop = add_child(std::make_unique<ui::ColorRect>("Backdrop", engine::Color{0.05f, 0.04f, 0.03f, 0.55f}));
  backdrop->set_mouse_filter(ui::MouseFilter::STOP);
  sheet = add_child(std::make_unique<ui::PanelContainer>("Sheet"));
  sheet->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {0, 0}));
  HudArt::modal_shadow(sheet, 14);
  HudArt::attach_paper_grain(sheet);
  body_ = sheet->add_child(std::make_unique<ui::Control>("Body"));
  body_->set_mouse_filter(ui::MouseFilter::IGNORE);
  header = HudArt::modal_header(body_, title, words);

  // 3. The camp vignette, faint, behind a chart that scrolls vertically only.
  vista = body_->add_child(std::make_unique<TrailScene>("Vista"));
  vista->setup("camp", false);
  vista->set_modulate({1.0f, 1.0f, 1.0f, VISTA_OPACITY});
  scroll = body_->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
  scroll->set_horizontal_enabled(false);
  {
    ui::StyleBox empty;
    // The scroll view paints no background of its own, so the vista added before it shows through
    // behind the chart.
    empty.draw_center = false;
    scroll->add_theme_stylebox_override("panel", ui::make_style(empty));
  }

  // 4. The day's rows from floor 1 to the summit, seen from here.
  chart = scroll->add_child(std::make_unique<TrailChart>());
  chart->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // The departure floor is held to at least 1, the first row asked for, so a day start of 0 marks
  // floor 1.
  chart->setup(scroll, Mining::map_rows(sim, depth, 1, Mining::FLOOR_COUNT), depth,
               std::max(1, Mining::day_start(sim)));

  // 5. A card per selectable room of the next floor, in lane order.
  std::vector<ActionDialogue::Entry> entries;
  // With no row above the current floor, as at the summit, row_of() answers -1. No cards are made
  // then, and cancel becomes action 0.
  const int next_row = chart->row_of(depth + 1);
  if (next_row >= 0) {
    for (const engine::Value& node : chart->rows[std::size_t(next_row)]["nodes"]) {
      if (!engine::get_bool(node, "selectable")) continue;
      const std::string key = engine::get_text(node, "key");
      const std::string caption = chart->title_for(key) + "  " + chart->detail_for(key);
      TrailCard* card = chart->add_step(node, caption);
      // Taken before the push, so it is this card's place in `actions` and also in `entries`. The
      // two lists must grow together, because choose() passes the box nothing but the number.
      const int index = int(actions.size());
      // Focus can reach a card that has been scrolled away, by Tab or the D-pad for instance.
      // Centring brings the next floor's row back, so the player sees what is about to be
      // confirmed.
      card->focus_entered.connect(tracker(), [this, card] {
        if (!chart->in_view(card)) center();
      });
      card->pressed.connect(tracker(), [this, index] { choose(index); });
      actions.push_back(card);
      entries.push_back({caption, [this, key] { _travel(key); }, key});
    }
  }

  // 6. The hint: how to commit, or why there is a single card.
  std::string hint_key = "TRAIL_CARD_COMMIT";
  // This must be tested before cancel is appended: at this point `actions` holds cards alone, so a
  // size of 1 means a single room on offer.
  if (actions.size() == 1)
    hint_key = engine::get_bool(Mining::route_info(sim, depth), "locked") ? "EAST_MAP_LOCKED"
                                                                          : "EAST_MAP_ONLY";
  hint = body_->add_child(std::make_unique<ui::Label>("Hint", engine::tr(hint_key)));
  // The text has already been through tr(), so the label must not translate it a second time. The
  // two buttons below are set the same way.
  hint->set_auto_translate(false);
  hint->add_theme_color_override("font_color", HudArt::INK);
  hint->set_vertical_alignment(ui::VAlign::CENTER);
  hint->set_autowrap(true);
  hint->set_clip_contents(true);

  // 7. Locate and cancel; a click on the backdrop outside the sheet cancels too.
  locate = body_->add_child(std::make_unique<ui::Button>("Recenter", engine::tr("EAST_MAP_LOCATE")));
  locate->set_auto_translate(false);
  HudArt::dress_button(locate);
  locate->pressed.connect(tracker(), [this] {
    if (is_open()) center();
  });
  cancel_button =
      body_->add_child(std::make_unique<ui::Button>("Cancel", engine::tr("TRAIL_CARD_CANCEL")));
  cancel_button->set_auto_translate(false);
  HudArt::dress_close_button(cancel_button);
  HudArt::pad_badge(cancel_button, "B");
  // With three cards this is 3. cancel() works out the same number from the size of `actions`, so
  // the cancel button has to stay the last action.
  const int cancel_index = int(actions.size());
  cancel_button->pressed.connect(tracker(), [this, cancel_index] { choose(cancel_index); });
  actions.push_back(cancel_button);
  entries.push_back({engine::tr("TRAIL_CARD_CANCEL"),
                     [this] {
                       if (dialog) dialog->dismiss();
                     },
                     ""});
  box.set_entries(std::move(entries));
  HudArt::bind_backdrop_dismiss(backdrop, sheet, [this] { cancel(); }, [this] { return is_open(); });

  // 8. Focus runs cards, locate, cancel, wrapping.
  _link_focus();

  // 9. Laid out now and on every resize; the first action takes the focus. The map frees itself
  // once its box hides.
  resized.connect(tracker(), [this] { fit_layout(); });
  box.visibility_changed.connect(tracker(), [this] {
    if (dialog && !dialog->visible() && !is_queued_for_deletion()) queue_free();
  });
  fit_layout();
  // The first card takes the focus, or cancel when there are no cards. This comes after
  // _link_focus(), which sets the focus mode on each of these controls.
  if (!actions.empty()) actions.front()->grab_focus();
}

// Builds the ring from `actions` but slips locate in before cancel. Locate is a control without a
// dialogue entry, so ring positions and action indices differ from there on: with two cards,
// cancel is action 2 but ring place 3.
void TrailMap::_link_focus() {
  std::vector<ui::Control*> ring;
  for (ui::BaseButton* b : actions)
    if (b != cancel_button) ring.push_back(b);
  ring.push_back(locate);
  ring.push_back(cancel_button);
  ring_ = ring;
  const int n = int(ring.size());
  for (int i = 0; i < n; ++i) {
    ui::Control* next = ring[std::size_t((i + 1) % n)];
    // Adding n before taking 1 keeps the index from going negative: in a ring of four, place 0
    // gets (0 + 4 - 1) % 4 = 3, the cancel button.
    ui::Control* prev = ring[std::size_t((i + n - 1) % n)];
    ring[std::size_t(i)]->set_focus_mode(ui::FocusMode::ALL);
    ring[std::size_t(i)]->set_focus_neighbor_control(ui::SIDE_RIGHT, next);
    ring[std::size_t(i)]->set_focus_neighbor_control(ui::SIDE_LEFT, prev);
    // Up and down lead back to the control itself. Those directions scroll the chart, so they must
    // not move the focus as well.
    ring[std::size_t(i)]->set_focus_neighbor_control(ui::SIDE_BOTTOM, ring[std::size_t(i)]);
    ring[std::size_t(i)]->set_focus_neighbor_control(ui::SIDE_TOP, ring[std::size_t(i)]);
  }
}

// Works from the outside in: sheet, header, chart area, footer, then the chart. The order matters
// at the end, because the chart fits its rows to the scroll view and the view must have its new
// size by then. Does nothing before present() has made the sheet.
void TrailMap::fit_layout() {
  if (!dialog || !sheet) return;
  const ui::vec2 box = dialog->size();
  // Either dimension is enough: a box of 800 by 500 is compact because 500 is under 520, though
  // its width would do.
  compact = box.x < COMPACT_WIDTH || box.y < COMPACT_HEIGHT;
  set_position({0.0f, 0.0f});
  set_size(box);
  backdrop->set_position({0.0f, 0.0f});
  backdrop->set_size(box);
  // Sizes that the box's numbers would make negative stay at nought.
  const float w = std::max(0.0f, std::min(box.x - 24.0f, MAX_WIDTH));
  const float h = std::max(0.0f, std::min(box.y - 20.0f, MAX_HEIGHT));
  // Rounding keeps the sheet on whole pixels. A box of 1280 by 720 gives a sheet of 928 by 674 at
  // (176, 23).
  sheet->set_position({std::round(0.5f * (box.x - w)), std::round(0.5f * (box.y - h))});
  sheet->set_size({w, h});
  body_->set_size({w, h});
  header->set_position({0.0f, 0.0f});
  header->set_size({w, HEADER_HEIGHT});
  const float side = compact ? 12.0f : 18.0f;
  const float footer_h = compact ? 54.0f : 66.0f;
  const float footer = std::max(0.0f, h - footer_h);
  // The area starts one pixel above the lower edge of the 72-high header and stops 10 above the
  // footer. For the 928 by 674 sheet the footer begins at 608, leaving an area 892 wide and 527
  // high.
  const ui::Rect2 area{{side, 71.0f},
                       {std::max(0.0f, w - 2.0f * side), std::max(0.0f, footer - 10.0f - 71.0f)}};
  vista->set_position(area.position);
  vista->set_size(area.size);
  scroll->set_position(area.position);
  scroll->set_size(area.size);
  const ui::vec2 button = compact ? ui::vec2{120.0f, 42.0f} : ui::vec2{146.0f, 48.0f};
  const float y = footer + std::max(0.0f, 0.5f * (footer_h - button.y));
  // The footer is filled from the right: on a 928-wide sheet cancel lands at 764 and locate at
  // 608, and the hint gets the remaining 580 from the left margin.
  const float cancel_x = std::max(0.0f, w - side - button.x);
  const float locate_x = std::max(0.0f, cancel_x - 10.0f - button.x);
  cancel_button->set_position({cancel_x, y});
  cancel_button->set_size(button);
  locate->set_position({locate_x, y});
  locate->set_size(button);
  hint->add_theme_font_size_override("font_size", compact ? 13 : 15);
  hint->set_visible(w >= HINT_MIN_WIDTH);
  hint->set_position({side, footer});
  hint->set_size({std::max(0.0f, locate_x - side - 10.0f), footer_h});
  // Just the width is set here. The height is passed back unchanged, because chart->fit() sizes
  // the rows.
  chart->set_size({area.size.x, chart->size().y});
  chart->fit();
  center_pending_ = true;
}

// The next floor lies above the current one, so the border between them is half a pitch above the
// current row's centre. With that centre at 850, a pitch of 100 and a view 400 high, the border is
// at 800 and the scroll offset is 600.
void TrailMap::center() {
  if (!scroll || !chart) return;
  ++centred;
  const float offset = chart->y_at(chart->current) - 0.5f * chart->pitch - 0.5f * scroll->size().y;
  scroll->set_scroll_vertical(std::round(offset));
}

void TrailMap::scroll_rows(int count) {
  if (!scroll || !chart) return;
  // The summit is at offset 0, so climbing lowers the offset: with a pitch of 100, one row up
  // takes 300 to 200.
  scroll->set_scroll_vertical(scroll->scroll_vertical() - float(count) * chart->pitch);
}

// Cards, keys and gamepad all end here and go through the box's numbered entries, so each way of
// choosing runs the same action. An index outside `actions` is ignored.
void TrailMap::choose(int index) {
  if (!is_open() || index < 0 || index >= int(actions.size())) return;
  dialog->select(ActionDialogue::ENTRY_PREFIX + std::to_string(index));
}

// Relies on cancel being the last action. Before present() the index is -1, which choose() turns
// away.
void TrailMap::cancel() { choose(int(actions.size()) - 1); }

void TrailMap::_travel(const std::string& key) {
  if (!is_open()) return;
  // The rows belong to the day on which the map opened. If the day has moved on, or there is
  // nobody to call, the box is dismissed without travelling.
  if (!simulation || simulation->day != day || !callback_) {
    dialog->dismiss();
    return;
  }
  // A copy: the callback may close and free the map.
  const auto callback = callback_;
  callback(key);
}

// Locate is not in `actions`, so it gives -1 just as no focus does. The gamepad code uses that to
// tell it from the cards and cancel.
int TrailMap::_focused_action() const {
  for (int i = 0; i < int(actions.size()); ++i)
    if (actions[std::size_t(i)]->has_focus()) return i;
  return -1;
}

// False for locate and cancel as well, so confirming either of them is not held back by the scroll
// position.
bool TrailMap::_focused_card_hidden() const {
  for (TrailCard* card : chart ? chart->steps : std::vector<TrailCard*>{})
    if (card->has_focus()) return !chart->in_view(card);
  return false;
}

void TrailMap::_process(double) {
  // The centring after a layout waits for the view to take its new size.
  if (!center_pending_ || !is_open()) return;
  // Cleared first so that one layout gives one centring. A map that is not yet open returns above
  // and keeps the request for a later frame.
  center_pending_ = false;
  center();
}

// Cases that break have used the key and reach the end, where it is marked handled. Cases that
// return leave it for others, which is how Enter and Space get through to the focused button.
void TrailMap::_input(engine::InputEvent& event) {
  if (event.type != engine::InputType::KEY || !event.pressed || !is_open()) return;
  switch (event.keycode) {
    case engine::KEY_ESCAPE:
      cancel();
      break;
    case engine::KEY_UP:
      scroll_rows(1);
      break;
    case engine::KEY_DOWN:
      scroll_rows(-1);
      break;
    case engine::KEY_PAGE_UP:
      scroll_rows(PAGE_ROWS);
      break;
    case engine::KEY_PAGE_DOWN:
      scroll_rows(-PAGE_ROWS);
      break;
    case engine::KEY_HOME:
      center();
      break;
    case engine::KEY_TAB: {
      // Around the ring of cards, locate and cancel, never out to the screen behind.
      ui::Control* at = nullptr;
      for (ui::Control* c : ring_)
        if (c->has_focus()) at = c;
      // Tab follows the right-hand links made by _link_focus() and Shift+Tab the left-hand ones.
      // If nothing in the ring has the focus, it starts at the first control.
      ui::Control* to = at ? at->focus_neighbor_control(event.shift ? ui::SIDE_LEFT : ui::SIDE_RIGHT)
                           : ring_.front();
      if (to) to->grab_focus();
      break;
    }
    case engine::KEY_ENTER:
    case engine::KEY_KP_ENTER:
    case engine::KEY_SPACE:
      // A card out of sight is brought back first; otherwise the focused button confirms.
      if (!_focused_card_hidden()) return;
      center();
      break;
    default:
      return;
  }
  if (tree()) tree()->set_input_as_handled();
}

bool TrailMap::pad_stick_navigation() { return is_open(); }

// Answers true when the button was used here. Releases and other buttons give false.
bool TrailMap::handle_pad_button(int button, bool pressed) {
  if (!pressed || !is_open()) return false;
  const int n = int(actions.size());
  switch (button) {
    case engine::PAD_BUTTON_DPAD_RIGHT:
    case engine::PAD_BUTTON_DPAD_LEFT: {
      const bool right = button == engine::PAD_BUTTON_DPAD_RIGHT;
      const int at = _focused_action();
      // The D-pad walks `actions`, so it passes over locate. With two cards and cancel (n = 3),
      // right from cancel gives (2 + 1) % 3 = 0, and left from the first card gives (0 + 2) % 3 =
      // 2. With cancel alone both ways stay at 0.
      int to = 0;
      if (at < 0)  // from the locate button: the first or the last card
        to = right ? 0 : std::max(0, n - 2);
      else
        to = (at + (right ? 1 : n - 1)) % n;
      if (n > 0) actions[std::size_t(to)]->grab_focus();
      return true;
    }
    case engine::PAD_BUTTON_DPAD_UP:
      scroll_rows(1);
      return true;
    case engine::PAD_BUTTON_DPAD_DOWN:
      scroll_rows(-1);
      return true;
    case engine::PAD_BUTTON_LEFT_SHOULDER:
      scroll_rows(PAGE_ROWS);
      return true;
    case engine::PAD_BUTTON_RIGHT_SHOULDER:
      scroll_rows(-PAGE_ROWS);
      return true;
    case engine::PAD_BUTTON_B:
      cancel();
      return true;
    case engine::PAD_BUTTON_A: {
      // While the pad drives a pointer, A is left unhandled here, so it does not also confirm
      // whichever card has the focus.
      if (Controls::state().pad_pointer_active) return false;
      const int at = _focused_action();
      // With locate focused, A centres, which is what that button does. A focused card that is out
      // of sight is first brought back, and it takes a second press to choose it.
      if (at < 0 || _focused_card_hidden())
        center();
      else
        choose(at);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vellmar
