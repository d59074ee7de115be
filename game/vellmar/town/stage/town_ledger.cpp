// The town's modal sheets in its one panel: the ledger modal of the shops, counters and desks,
// the notice board's modal with its tabs, the fitting of a sheet's height to its sections, and
// the small widgets the sheets share (buttons, tags, progress bars, carried counts, tackle slots).
#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_ledger.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/ui/fishing/tackle_icon.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using ui::vec2;

namespace {

// What the header's copper badge and close button take beside the title, at most.
constexpr float BADGE_ROOM = 150.0f, CLOSE_ROOM = 90.0f;
// The tracks and fills of the progress bars.
constexpr engine::Color SAND = engine::Color::rgb8(0xE4D7BC);
constexpr engine::Color GREEN_FILL = engine::Color::rgb8(0x5E9A5A);
constexpr engine::Color AMBER_FILL = engine::Color::rgb8(0xD29A3E);

// The panel in the ledger cover, edge to edge, with a soft shadow and the grain; its column
// emptied and unspaced.
void dress_panel(TownLayer& layer) {
  // Replaces the paper frame given in the layer's constructor. Controls of the previous sheet go
  // with the clearing below, so pointers to them must not be kept across the opening of a new
  // sheet.
  layer.panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {0, 0}));
  HudArt::attach_soft_shadow(layer.panel);
  HudArt::attach_paper_grain(layer.panel);
  layer.panel_box->add_theme_constant_override("separation", 0);
  SheetKit::clear(layer.panel_box);
}

void size_panel(TownLayer& layer, vec2 size) {
  // The minimum is set along with the size because center_panel resizes the panel to its combined
  // minimum; with the size alone the sheet would shrink to its contents at the next centring.
  layer.panel->set_custom_minimum_size(size);
  layer.panel->set_size(size);
}

ui::MarginContainer* margins(ui::Control* parent, float side, float top, float bottom) {
  auto* m = parent->add_child(std::make_unique<ui::MarginContainer>("Margin"));
  m->set_margins(side, top, side, bottom);
  // Takes the height that the header above leaves free in the panel's column.
  m->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  return m;
}

// The header with the title and the subtitle. A subtitle too long for a sheet of `width` (the
// header's badges need their room too) leaves the header and is answered for the body's first
// line instead, so a narrow layer never widens the sheet past it.
CurvedModalHeader* header(ui::Control* parent, const std::string& title,
                          const std::string& subtitle, float width, float badges,
                          std::string& moved) {
  CurvedModalHeader* h = HudArt::modal_header(parent, title, subtitle);
  // The minimum is measured with the subtitle still in the header. On a sheet 460 wide with 150
  // for the badge, a header asking 330 makes 480 and the subtitle moves; one asking 300 keeps it.
  // `moved` is written only in the first case, so callers pass an empty string.
  if (!subtitle.empty() && h->subtitle_label &&
      h->combined_minimum_size().x + badges > width) {
    h->subtitle_label->set_text({});
    moved = subtitle;
  }
  return h;
}

void moved_subtitle(ui::Control* body, const std::string& text) {
  if (text.empty()) return;
  ui::Label* l = SheetKit::label(body, text, 14, HudArt::MUTED);
  l->set_name("Subtitle");
  l->set_auto_translate(false);
  // Wrapping lets a long subtitle take more lines instead of widening the sheet, which is why it
  // was moved out of the header.
  l->set_autowrap(true);
}

std::string copper_text(const Village* sim) {
  // Without a village the badge reads zero copper.
  return engine::format(engine::tr("SAVE_COPPER"), {sim ? sim->copper : std::int64_t(0)});
}

}  // namespace

// --- Progress bars ----------------------------------------------------------------------------

StyledProgress::StyledProgress(double value, double maximum, bool done)
    : Control("StyledProgress"),
      maximum_(std::max(1.0, maximum)),
      value_(std::clamp(value, 0.0, maximum_)),
      done_(done) {
  // The initialisers above rely on maximum_ being declared before value_, since the clamp reads
  // it. A value of 3 out of 0 becomes 1 out of 1, a full bar, and the division in _draw cannot
  // meet a zero.
  set_custom_minimum_size({0.0f, HEIGHT});
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

void StyledProgress::_draw(ui::Canvas& canvas) {
  const vec2 s = size();
  engine::RectStyle track;
  track.fill = SAND;
  track.corner_radius = s.y * 0.5f;
  canvas.rect({{0, 0}, s}, track);
  const float w = float(value_ / maximum_) * s.x;
  // An empty bar shows its track alone; without this return the minimum width below would draw a
  // dot for a value of zero.
  if (w <= 0.0f) return;
  engine::RectStyle fill = track;
  fill.fill = done_ ? GREEN_FILL : AMBER_FILL;
  // The fill is at least as wide as it is high, so its round ends keep their shape: 1 out of 100
  // on a bar 200 by 8 would be 2 wide and is drawn 8 wide. The inner minimum keeps it inside a bar
  // narrower than its height.
  canvas.rect({{0, 0}, {std::max(w, std::min(s.x, s.y)), s.y}}, fill);
}

// --- The ledger modal -------------------------------------------------------------------------

TownStage::LedgerModal TownStage::_begin_ledger_modal(const std::string& title,
                                                      const std::string& subtitle,
                                                      const std::string& close_label, vec2 target,
                                                      bool show_money) {
  LedgerModal out;
  stop_hero_motion(*this);
  // The hero has been stopped by now even though no sheet opens, and the caller gets a LedgerModal
  // with nothing filled in.
  if (!layer) return out;
  // Dropped before dress_panel empties the column, so a fit still queued for the previous sheet
  // finds no sections and leaves the new one's height alone.
  _fit_sections = {};
  dress_panel(*layer);
  // `target` is an upper limit and the layer's room a second one with a floor: a target 700 wide
  // stays 700 in a layer of 1280, but in one of 480 it becomes max(460, 424) = 460. The panel has
  // to be sized before the header, which is measured against its width.
  size_panel(*layer, {float(std::min<double>(target.x, std::max(460.0, width_ - 56.0))),
                      float(std::min<double>(target.y, std::max(320.0, height_ - 48.0)))});
  std::string moved;
  CurvedModalHeader* head = header(layer->panel_box, title, subtitle, layer->panel->size().x,
                                   show_money ? BADGE_ROOM : 0.0f, moved);
  if (show_money) out.money_badge = HudArt::money_badge(head->right_slot, copper_text(sim));
  auto* column = margins(layer->panel_box, 18, 8, 14)
                     ->add_child(std::make_unique<ui::VBoxContainer>("LedgerColumn"));
  column->add_theme_constant_override("separation", 10);
  // Added before the body, so that the subtitle reads as the first line of the column.
  moved_subtitle(column, moved);
  out.body = column->add_child(std::make_unique<ui::VBoxContainer>("LedgerBody"));
  out.body->add_theme_constant_override("separation", 10);
  // The body takes the spare height, which keeps the footer at the bottom of a sheet with little
  // in it.
  out.body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  out.footer = column->add_child(std::make_unique<ui::HBoxContainer>("LedgerFooter"));
  out.footer->add_theme_constant_override("separation", 8);
  out.footer->set_alignment(ui::BoxAlign::END);
  out.close_btn = out.footer->add_child(std::make_unique<ui::Button>("Close", close_label));
  out.close_btn->set_auto_translate(false);
  HudArt::dress_close_button(out.close_btn, {14, 6});
  out.close_btn->pressed.connect(out.close_btn->tracker(), [this] { close_panel(); });
  // The id has to be set along with the showing: _process hides a visible panel whose id is empty.
  panel_id = "ledger";
  layer->show_panel(true);
  return out;
}

std::function<void()> TownStage::fit_trade_sections(ui::Control* sections, ui::Control* body) {
  _fit_sections = sections;
  // The functions below can run after the stage is gone, so each tests this token before it
  // touches any member through `this`.
  std::weak_ptr<const char> alive = life_;
  std::function<void()> fit = [this, alive] {
    if (alive.expired() || !layer) return;
    ui::Control* s = _fit_sections.get();
    if (!s || !s->is_inside_tree() || !s->is_visible_in_tree()) return;
    // With height_ at 720 the sheet may be 480 to 640 high. At 400 the upper limit is max(380,
    // 364) = 380, and the lower one is cut to the same 380, because std::clamp needs its low bound
    // not to exceed the high one.
    const double most = std::min(640.0, std::max(380.0, height_ - 36.0));
    const double least = std::min(480.0, most);
    ui::PanelContainer* panel = layer->panel;
    // The panel's own minimum: what its contents ask, without the height set last time.
    const vec2 kept = panel->custom_minimum_size();
    // The height set by the last fit is part of the combined minimum. Left in, it would keep a
    // sheet from shrinking when its sections do, so it is taken out for the measurement and put
    // back at once.
    panel->set_custom_minimum_size({kept.x, 0.0f});
    const double own = panel->combined_minimum_size().y;
    panel->set_custom_minimum_size(kept);
    // With 210 of its own and sections asking 300, the sheet gets 210 + 300 + 28 = 538. Sections
    // asking 900 would make 1138 and are held at the upper limit.
    const double natural = own + double(s->combined_minimum_size().y) + 28.0;
    const float h = float(std::clamp(natural, least, most));
    // Setting a new height can itself change minimum sizes and queue another fit; that one ends
    // here, as do the extra ones queued when several controls change in the same frame.
    if (panel->custom_minimum_size().y == h && panel->size().y == h) return;
    panel->set_custom_minimum_size({panel->custom_minimum_size().x, h});
    panel->set_size({panel->size().x, h});
    // Centring sizes the panel to its combined minimum, so it must come after the new minimum
    // height is in place.
    layer->center_panel();
  };
  // Deferred to the end of the frame: the sections have their sizes by then.
  auto deferred = [this, alive, fit] {
    if (alive.expired() || !layer) return;
    if (engine::SceneTree* tree = layer->tree()) {
      // fit checks the token, the layer and the sections again by itself, since any of them may
      // have gone between this call and the end of the frame.
      tree->call_deferred(fit);
    } else {
      fit();
    }
  };
  // A control tells only itself of a new minimum size, so the whole of both columns listens.
  std::function<void(ui::Control*)> listen = [&](ui::Control* c) {
    if (!c) return;
    // Connects the controls that exist at the time of this call, so both columns should be filled
    // before it. Controls added later are not connected themselves.
    c->minimum_size_changed.connect(c->tracker(), deferred);
    for (std::size_t i = 0; i < c->child_count(); ++i)
      listen(dynamic_cast<ui::Control*>(c->child(i)));
  };
  listen(sections);
  listen(body);
  // The first fit, for a sheet whose contents do not change after it opens.
  deferred();
  return fit;
}

// --- The notice board's modal -----------------------------------------------------------------

ui::VBoxContainer* TownStage::_begin_board_modal(const std::string& title,
                                                 const std::string& subtitle,
                                                 const std::string& view,
                                                 const std::string& feedback) {
  stop_hero_motion(*this);
  if (!layer) return nullptr;
  _fit_sections = {};
  dress_panel(*layer);
  // A layer 800 by 600 gives a board of 744 by 556. Wide layers stop at 880 by 620, and small ones
  // at 520 by 380.
  size_panel(*layer, {float(std::min(880.0, std::max(520.0, width_ - 56.0))),
                      float(std::min(620.0, std::max(380.0, height_ - 44.0)))});
  std::string moved;
  // The room set aside counts the close button as well, since it shares the right slot with the
  // badge: on a board 880 wide the subtitle stays while the header asks no more than 640.
  CurvedModalHeader* head = header(layer->panel_box, title, subtitle, layer->panel->size().x,
                                   BADGE_ROOM + CLOSE_ROOM, moved);
  HudArt::money_badge(head->right_slot, copper_text(sim));
  auto* close = head->right_slot->add_child(
      std::make_unique<ui::Button>("BoardClose", engine::tr("SHOP_BOARD_CLOSE")));
  close->set_auto_translate(false);
  HudArt::dress_close_button(close, {12, 5});
  close->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  close->pressed.connect(close->tracker(), [this] { close_panel(); });
  auto* body = margins(layer->panel_box, 18, 8, 16)
                   ->add_child(std::make_unique<ui::VBoxContainer>("BoardBody"));
  body->add_theme_constant_override("separation", 10);
  body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  moved_subtitle(body, moved);
  auto* tabs = body->add_child(std::make_unique<ui::HBoxContainer>("BoardTabs"));
  tabs->add_theme_constant_override("separation", 8);
  // Pressing a tab opens its view through the stage's own method instead of swapping contents
  // here, and `view` decides which tab is marked as current.
  SheetKit::tab(tabs, engine::tr("SHOP_BOARD_JOBS"), view == "board",
                [this] { open_quest_board(); })
      ->set_name("TabJobs");
  SheetKit::tab(tabs, engine::tr("SHOP_BOARD_COMMONS"), view == "commons",
                [this] { open_commons(); })
      ->set_name("TabCommons");
  SheetKit::spacer(tabs);
  // Without a village the tag shows the date of day 1.
  _pill_tag(tabs, Calendar::date_text(sim ? sim->day : 1), engine::Color::rgb8(0x6E5B48))
      ->set_name("DateTag");
  if (!feedback.empty()) {
    ui::Label* banner = SheetKit::banner(body);
    SheetKit::set_banner(banner, feedback);
    banner->set_auto_translate(false);
  }
  // A view other than "commons" is filed as the quest board, even if it matches neither tab.
  panel_id = view == "commons" ? "commons" : "quest_board";
  layer->show_panel(true);
  return body;
}

// --- Widgets ----------------------------------------------------------------------------------

ui::Button* TownStage::add_button(ui::Control* parent, const std::string& text,
                                  std::function<void()> callback) {
  auto* b = parent->add_child(std::make_unique<ui::Button>("SheetButton", text));
  b->set_auto_translate(false);
  HudArt::dress_button(b, false, {10, 5});
  // The layer's flag wins, and the stage's own serves when there is no layer. It is read once, as
  // the button is made: apply_input_mode resizes the dock and status texts, not the buttons of an
  // open sheet.
  if (layer ? layer->touch() : touch_mode) {
    // Thumb-sized on a touch screen.
    b->add_theme_font_size_override("font_size", 18);
    b->set_custom_minimum_size({0.0f, 44.0f});
  }
  // An empty callback is not connected, so the caller can attach a handler of its own to the
  // returned button.
  if (callback) b->pressed.connect(b->tracker(), std::move(callback));
  return b;
}

ui::PanelContainer* TownStage::_pill_tag(ui::Control* parent, const std::string& text,
                                         engine::Color background, engine::Color ink) {
  auto* tag = parent->add_child(std::make_unique<ui::PanelContainer>("PillTag"));
  tag->add_theme_stylebox_override("panel",
                                   SheetKit::flat_box(background, background, 6, {9, 2}, 0));
  // The shrink flags keep the tag as large as its text; filling would stretch it across its row.
  tag->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  tag->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  tag->set_mouse_filter(ui::MouseFilter::IGNORE);
  ui::Label* l = SheetKit::label(tag, text, 13, ink);
  l->set_name("Text");
  l->set_auto_translate(false);
  return tag;
}

std::unique_ptr<ui::Control> TownStage::_styled_progress(double value, double maximum,
                                                         bool done) const {
  return std::make_unique<StyledProgress>(value, maximum, done);
}

int TownStage::_carried_count(const std::string& item) const {
  return sim ? Pack::carried(sim->player, item) : 0;
}

std::unique_ptr<ui::Control> TownStage::_tackle_icon_slot(const std::string& kind, float slot,
                                                          engine::Color border,
                                                          engine::Color background) {
  // A rod uses the item icon, and the other kinds are drawn by TackleIcon at the same 34, so the
  // slots look alike side by side.
  if (kind == "rod") return _icon_slot("fishing_rod", slot, 34, border, background);
  auto frame = std::make_unique<ui::PanelContainer>("TackleSlot");
  frame->add_theme_stylebox_override("panel", SheetKit::flat_box(background, border, 8, {0, 0}));
  frame->set_custom_minimum_size({slot, slot});
  frame->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  frame->set_mouse_filter(ui::MouseFilter::IGNORE);
  // The centring container keeps the icon at its 34 and does not stretch it to the frame: a slot
  // of 48 leaves 7 on each side.
  auto* centre = frame->add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  centre->add_child(std::make_unique<TackleIcon>(kind))->set_custom_minimum_size({34, 34});
  return frame;
}

}  // namespace vellmar
