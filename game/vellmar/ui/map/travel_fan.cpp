// The travel fan's couplets, its cover, hold and reveal sequence, the fitting of the inscription
// and the input it swallows while it is up.
#include "game/vellmar/ui/map/travel_fan.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/render/utf8.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "game/presentation/controls.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

// Classical verse on each destination's theme: trees and hills round a village, a journey by
// boat, a busy market town at night, a village seen from afar, a meal at a friend's farm, a
// quiet and tidy room.
const std::array<TravelFan::Verse, 6> TravelFan::VERSES{{
    {"woods", "绿树村边合", "青山郭外斜", "唐 · 孟浩然《过故人庄》"},
    {"river", "客路青山外", "行舟绿水前", "唐 · 王湾《次北固山下》"},
    {"market", "夜市千灯照碧云", "高楼红袖客纷纷", "唐 · 王建《夜看扬州市》"},
    {"home", "暧暧远人村", "依依墟里烟", "晋 · 陶渊明《归园田居》"},
    {"meal", "故人具鸡黍", "邀我至田家", "唐 · 孟浩然《过故人庄》"},
    {"room", "户庭无尘杂", "虚室有余闲", "晋 · 陶渊明《归园田居》"},
}};

namespace {

const Color SILK = Color::rgb8(0xE9DDBC);
const Color ATTRIBUTION_INK = Color::rgb8(0x88543D);
const Color LINE_INK = Color::rgb8(0x352F29);
const Color HINT_INK = Color::rgb8(0xFFF4D9);
const Color HINT_OUTLINE = Color::rgb8(0x392B23);
constexpr float HINT_SIZE = 16.0f;
constexpr float HINT_OUTLINE_WIDTH = 5.0f;
constexpr float ROW = 1.12f;  // a character's row, in font sizes

// The attribution as the column writes it: without " · ", "《" and "》".
std::string bare(std::string_view text) {
  // Works on a copy, so the verse table keeps its marks.
  std::string out(text);
  for (std::string_view cut :
       {std::string_view(" · "), std::string_view("《"), std::string_view("》")}) {
    // Searches from the start again after each cut and ends when none is left. The attribution of
    // the woods verse comes out as eight characters: one for the dynasty, three for the poet and
    // four for the title.
    for (std::size_t at = out.find(cut); at != std::string::npos; at = out.find(cut))
      out.erase(at, cut.size());
  }
  return out;
}

// Half away from zero, then into 11 to 34.
int font_size(double value) { return std::clamp(int(std::round(value)), 11, 34); }

// Splits the text into one string per character. The decoder is called only to move pos past the
// next one, and the bytes between are kept as they are, so 15 bytes of Chinese give five strings.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t from = pos;
    engine::decode_utf8(text, pos);
    out.push_back(text.substr(from, pos - from));
  }
  return out;
}

}  // namespace

// An unknown destination gets the entry at index 3, which is home, so reordering VERSES changes
// the fallback. The reference points into the static table and stays valid.
const TravelFan::Verse& TravelFan::verse(std::string_view where) {
  for (const Verse& v : VERSES) {
    if (v.destination == where) return v;
  }
  return VERSES[3];
}

// Starts hidden and fits again on each resize, so a window that changes during a trip keeps the
// inscription in place.
TravelFan::TravelFan() : Control("TravelFan") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_z_index(DRAW_ORDER);
  set_mouse_filter(engine::ui::MouseFilter::STOP);
  hide();
  resized.connect([this] { fit(); });
}

// The tween's steps hold a bare this, so they must not run once the fan is gone.
TravelFan::~TravelFan() {
  if (transition_) transition_->kill();
}

// Ends whatever sequence is running. Raising the generation also disarms the done callbacks handed
// out before, which compare it with the number they were given.
void TravelFan::stop() {
  if (transition_) transition_->kill();
  transition_.reset();
  ++generation_;
}

// Makes the fan the last child of its parent; without a parent there is nothing to do.
void TravelFan::raise() {
  if (Node* p = parent()) p->move_child(this, p->child_count());
}

// The plain form of travel_waiting(): the arrival runs and reports itself done in the same call.
// An empty arrival is allowed.
void TravelFan::travel(const std::string& where, std::function<void()> arrive, double seconds) {
  travel_waiting(
      where,
      [arrive = std::move(arrive)](Done done) {
        if (arrive) arrive();
        done();
      },
      seconds);
}

void TravelFan::travel_waiting(const std::string& where, WaitingArrival arrive, double seconds) {
  if (visible()) return;  // one trip at a time
  hold = seconds;
  cover(where, [this, arrive = std::move(arrive), seconds] {
    // Read after cover() has raised the generation and before the arrival runs. A cancel, reveal
    // or new cover made by the arrival therefore changes it, and done can tell.
    const int mine = generation_;
    // The arrival may keep done longer than the fan lives. The token is tested first, before
    // anything is read through this.
    auto done = [this, mine, seconds, alive = tracker().token()] {
      if (alive.expired()) return;
      // A trip the arrival cancelled, or revealed itself, reveals no second time.
      if (!visible() || generation_ != mine) return;
      // The arrival may have added siblings after the fan, so it is moved to the end again before
      // the hold starts.
      raise();
      reveal(seconds);
    };
    if (arrive)
      arrive(done);
    else
      done();
  });
}

// Clears what an earlier trip left and starts the opening. at_cover runs from the tween and not
// from this call.
void TravelFan::cover(const std::string& where, std::function<void()> at_cover) {
  stop();
  covered_ = false;
  can_continue_ = false;
  hint_visible_ = false;
  destination = where;
  const Verse& v = verse(where);
  // The columns are drawn from left to right, so the first line stands rightmost and the
  // attribution leftmost, which gives the traditional reading from right to left.
  columns_ = {bare(v.attribution), std::string(v.second), std::string(v.first)};
  fit();
  text_alpha_ = 0.0f;
  openness_ = 0.0;
  raise();
  show();
  if (!is_inside_tree()) return;
  transition_ = create_tween();
  transition_->tween_method([this](double k) { set_openness(k); }, 0.0, 1.0, OPEN_SECONDS);
  // Runs beside the opening but starts later by its own delay, so the text comes in on a fan that
  // is already partly open.
  transition_->parallel()
      .tween_method([this](double k) { set_text_alpha(float(k)); }, 0.0, 1.0, TEXT_FADE)
      .set_delay(TEXT_DELAY);
  transition_->tween_interval(SETTLE);
  // covered_ is set before at_cover runs, because a reveal started from there reads it to decide
  // whether the hold may be skipped.
  transition_->tween_callback([this, at_cover = std::move(at_cover)] {
    covered_ = true;
    if (at_cover) at_cover();
  });
}

// Holds for the given seconds, then folds within duration. It also serves as the skip: called with
// no hold, it drops the running one and folds at once.
void TravelFan::reveal(double seconds, double duration) {
  stop();
  if (!visible()) return;
  // A hold of 1.25 s can be skipped and shows the hint, one of 0.48 s can be skipped without a
  // hint, and a hold of 0 offers neither. A fan that was never fully covered cannot be skipped.
  can_continue_ = covered_ && seconds > 0.0;
  hint_visible_ = can_continue_ && seconds >= 1.0;
  // The input mode is read once here, so the hint keeps its wording for the whole hold.
  hint_key_ = game::Controls::hint("TRAVEL_PC_CONTINUE", "TRAVEL_PAD_CONTINUE", "TRAVEL_CONTINUE");
  // Started before the fan was fully open: it jumps open and folds from there.
  set_openness(1.0);
  // Outside the tree there is no tween to run the hold, so the fan closes at once.
  if (!is_inside_tree()) return cancel();
  transition_ = create_tween();
  if (seconds > 0.0) {
    transition_->tween_interval(seconds);
    // Ends the chance to skip just as the folding begins; a later press is swallowed but does not
    // restart the fold.
    transition_->tween_callback([this] {
      can_continue_ = false;
      hint_visible_ = false;
    });
  }
  // An early reveal can find the text only half faded in. Fading from the present value avoids a
  // jump to full strength.
  const float alpha = text_alpha_;
  // The text is gone after 0.4 of the folding time, 0.128 s of 0.32, before the fan has closed
  // over it.
  transition_->tween_method([this](double k) { set_text_alpha(float(k)); }, alpha, 0.0,
                            0.4 * duration);
  transition_->parallel().tween_method([this](double k) { set_openness(k); }, 1.0, 0.0, duration);
  // Closing through cancel() hides the fan and resets its flags, which lets the next trip start.
  transition_->tween_callback([this] { cancel(); });
}

// Can be called at any stage, also from inside an arrival. It goes through stop(), so a done
// callback still held elsewhere does nothing afterwards.
void TravelFan::cancel() {
  stop();
  can_continue_ = false;
  covered_ = false;
  hint_visible_ = false;
  openness_ = 0.0;
  hide();
}

bool TravelFan::hint_shown() const { return visible() && hint_visible_; }

void TravelFan::set_openness(double k) { openness_ = k; }

void TravelFan::set_text_alpha(float a) { text_alpha_ = a; }

// Takes the smaller of a height and a width limit as the radius, so the inscription fits tall and
// wide windows alike. At 1280 by 720 it is 597.6, which gives sizes of 17 and 28.
void TravelFan::fit() {
  const vec2 s = size();
  const double r = std::min(0.83 * s.y, 0.49 * s.x);
  attribution_size_ = font_size(r * 0.029);
  line_size_ = font_size(r * 0.047);
  // Measured up from near the bottom edge: 655.2 less 406.4 puts the centre at about 248.8 in a
  // window 720 high.
  centre_ = {0.5f * s.x, float(0.91 * s.y - 0.68 * r)};
}

// --- Input ---------------------------------------------------------------------------------

bool TravelFan::is_skip_press(const engine::InputEvent& e) const {
  // Releases and key repeats are refused first, so a key still held down from before the trip
  // cannot skip the hold.
  if (!e.pressed || e.echo) return false;
  switch (e.type) {
    case engine::InputType::SCREEN_TOUCH:
      return true;
    case engine::InputType::MOUSE_BUTTON:
      return e.button == engine::MOUSE_BUTTON_LEFT;
    case engine::InputType::PAD_BUTTON:
      return e.button == engine::PAD_BUTTON_A;
    case engine::InputType::KEY:
      return engine::Input::current().map().event_is_action_pressed(e, "ui_accept");
    default:
      return false;
  }
}

// Marks every event as handled while the fan is up, whether or not it skips, so nothing below
// reacts during a trip. A hidden fan returns first and leaves the event alone.
void TravelFan::take(engine::InputEvent& e) {
  if (!visible()) return;
  if (can_continue_ && is_skip_press(e)) reveal(0.0, SKIP_SECONDS);
  if (tree()) tree()->set_input_as_handled();
}

void TravelFan::_input(engine::InputEvent& e) { take(e); }

// An event that arrives here after _input() does no harm: the first pass has already cleared
// can_continue_, so a second one cannot start another reveal.
void TravelFan::_gui_input(engine::InputEvent& e) {
  take(e);
  accept_event();
}

// --- Drawing -------------------------------------------------------------------------------

void TravelFan::_draw(engine::ui::Canvas& c) {
  const vec2 s = size();
  // Filled by index, so the count must match the entries set below. Those that are single numbers
  // keep the default size.
  std::vector<engine::UiShaderParam> params(4);
  params[0].name = "preview_size";
  params[0].size = 2;
  params[0].v[0] = s.x;
  params[0].v[1] = s.y;
  params[1].name = "openness";
  params[1].v[0] = float(openness_);
  params[2].name = "reading_fan";
  params[2].v[0] = 1.0f;
  params[3].name = "silk";
  params[3].size = 3;
  params[3].v[0] = SILK.r;
  params[3].v[1] = SILK.g;
  params[3].v[2] = SILK.b;
  const vec2 o = c.origin();
  const engine::ShaderId shader = engine::ui_shaders().get(SHADER);
  // The plain colour handed over with the shader fades with the openness.
  Color fallback = SILK;
  fallback.a = float(openness_);
  // The draw list is given the canvas origin explicitly, while c.text() below takes positions
  // relative to the fan.
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params), fallback);

  // The inscription: columns from left to right, one character a row, centred on the fit point.
  if (text_alpha_ > 0.0f) {
    const int sizes[3] = {attribution_size_, line_size_, line_size_};
    // Starts with the two gaps between three columns; the loop then adds each column's width and
    // finds the tallest. Seven characters at size 28 are 7 × 28 × 1.12, about 219.5 high.
    float width = 2.0f * COLUMN_GAP, height = 0.0f;
    std::array<std::vector<std::string>, 3> chars;
    for (int i = 0; i < 3; ++i) {
      chars[i] = characters(columns_[i]);
      width += float(sizes[i]);
      height = std::max(height, float(chars[i].size()) * float(sizes[i]) * ROW);
    }
    float x = centre_.x - 0.5f * width;
    // The columns share one top edge, set by the tallest, so a shorter one ends higher up.
    const float top = centre_.y - 0.5f * height;
    for (int i = 0; i < 3; ++i) {
      engine::TextStyle style;
      style.face = engine::FontFace::BRUSH;
      style.size = float(sizes[i]);
      style.color = i == 0 ? ATTRIBUTION_INK : LINE_INK;
      style.color.a = text_alpha_;
      engine::Font* font = engine::fonts().font(style.face, style.size);
      float y = top;
      for (const std::string& ch : chars[i]) {
        // Centres each character in its column by its measured width. Without a font the column's
        // size stands in, and the shift becomes zero.
        const float w = font ? font->measure(ch).width : style.size;
        c.text({x + 0.5f * (float(sizes[i]) - w), y}, ch, style);
        y += style.size * ROW;
      }
      x += float(sizes[i]) + COLUMN_GAP;
    }
  }

  if (hint_visible_) {
    const std::string text = translated(hint_key_);
    engine::TextStyle style;
    style.size = HINT_SIZE;
    style.color = HINT_INK;
    style.outline_width = HINT_OUTLINE_WIDTH;
    style.outline_color = HINT_OUTLINE;
    engine::Font* font = engine::fonts().font(style.face, style.size);
    // Without a font the size is zero, and the text simply starts at the middle.
    const engine::TextSize m = font ? font->measure(text) : engine::TextSize{};
    // Centred, 16 px above the bottom edge, and rounded to whole pixels so that the small letters
    // stay sharp.
    c.text({std::round(0.5f * (s.x - m.width)), std::round(s.y - 16.0f - m.height)}, text, style);
  }
}

}  // namespace vellmar
