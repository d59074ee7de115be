// The bounty board's pages and cards: the beast's drop, name, kills and pay, and the seal that
// says whether the bounty waits, can be claimed or was claimed.
#include "game/vellmar/ui/town/hunter_bounties.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/town/town_desk_stand_in.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The card's face: a pale row, jade-edged while the bounty is ready.
ui::StyleBoxRef card_face(bool ready, bool lit) {
  const SheetKit::Tone& jade = SheetKit::tone("jade");
  if (ready)
    return SheetKit::flat_box(lit ? engine::Color::rgb8(0xD6EAD2) : jade[0], jade[1], 10, {14, 8},
                              2);
  return SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 10, {14, 8}, 1);
}

ui::Label* text(ui::Control* parent, const char* name, std::string shown, float points,
                engine::Color ink) {
  ui::Label* l = SheetKit::label(parent, std::move(shown), points, ink);
  l->set_name(name);
  l->set_auto_translate(false);
  return l;
}

}  // namespace

HunterBounties::HunterBounties() : VBoxContainer("HunterBounties") {
  add_theme_constant_override("separation", 8);
  set_mouse_filter(ui::MouseFilter::PASS);
}

HunterBounties* HunterBounties::setup(Village& village, TownDesk& desk) {
  auto* board = desk.body->add_child(std::make_unique<HunterBounties>());
  board->sim_ = &village;
  board->desk_ = &desk;
  board->rows = board->add_child(std::make_unique<ui::VBoxContainer>("Rows"));
  board->rows->add_theme_constant_override("separation", 8);
  board->rows->set_mouse_filter(ui::MouseFilter::PASS);

  // The page turner sits in the footer, before the close button.
  board->turner = desk.footer->add_child(std::make_unique<ui::HBoxContainer>("PageTurner"));
  desk.footer->move_child(board->turner, 0);
  board->turner->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  board->turner->add_theme_constant_override("separation", 8);
  board->previous = board->turner->add_child(
      std::make_unique<ui::Button>("PagePrevious", engine::tr("PAGE_PREVIOUS")));
  board->counter = text(board->turner, "PageCounter", "", 14, HudArt::INK);
  board->counter->set_horizontal_alignment(ui::HAlign::CENTER);
  board->counter->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  board->counter->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  board->next =
      board->turner->add_child(std::make_unique<ui::Button>("PageNext", engine::tr("PAGE_NEXT")));
  for (ui::Button* b : {board->previous, board->next}) {
    b->set_auto_translate(false);
    HudArt::dress_button(b, false, {14, 6});
  }
  board->previous->pressed.connect(board->tracker(),
                                   [board] { board->show_page(board->page_ - 1); });
  board->next->pressed.connect(board->tracker(), [board] { board->show_page(board->page_ + 1); });
  desk.set_money_badge(village);
  board->show_page(0);
  return board;
}

int HunterBounties::page_size() const {
  const float stage = desk_ ? desk_->stage_height() : 0.0f;
  return std::clamp(int(std::floor((stage - DESK_ROOM) / CARD_HEIGHT)), 1, PAGE_LIMIT);
}

int HunterBounties::page_count() const {
  const int per = page_size();
  return std::max(1, (int(ENTRIES.size()) + per - 1) / per);
}

void HunterBounties::show_page(int index) {
  if (!rows || !sim_) return;
  const int per = page_size();
  page_ = std::clamp(index, 0, page_count() - 1);
  SheetKit::clear(rows);
  for (int i = page_ * per; i < std::min(int(ENTRIES.size()), (page_ + 1) * per); ++i)
    _build_card(ENTRIES[std::size_t(i)]);
  turner->set_visible(page_count() > 1);
  counter->set_text(engine::format("%d / %d", {page_ + 1, page_count()}));
  previous->set_disabled(page_ == 0);
  next->set_disabled(page_ == page_count() - 1);
  // The first card that can be pressed takes the focus, else the page turner or the close button.
  for (int kind : ENTRIES) {
    if (ui::Button* c = card(kind); c && !c->disabled()) {
      c->grab_focus();
      return;
    }
  }
  if (turner->visible() && !next->disabled())
    next->grab_focus();
  else if (turner->visible() && !previous->disabled())
    previous->grab_focus();
  else if (desk_ && desk_->close_btn)
    desk_->close_btn->grab_focus();
}

ui::Button* HunterBounties::card(int kind) const {
  return rows ? rows->find<ui::Button>("BountyCard" + std::to_string(kind)) : nullptr;
}

void HunterBounties::_build_card(int kind) {
  const Hunter::Bounty& bounty = Hunter::BOUNTIES[std::size_t(kind)];
  const int kills = Hunter::bounty_kills(*sim_, kind);
  const bool claimed = Hunter::bounty_claimed(*sim_, kind);
  const bool ready = kills == bounty.goal && !claimed;

  auto* button = rows->add_child(std::make_unique<ui::Button>("BountyCard" + std::to_string(kind)));
  button->set_custom_minimum_size({440, CARD_HEIGHT});
  button->set_focus_mode(ui::FocusMode::ALL);
  button->set_disabled(!ready);
  button->set_cursor_shape(ready ? engine::CursorShape::POINTING_HAND : engine::CursorShape::ARROW);
  button->add_theme_stylebox_override("normal", card_face(ready, false));
  button->add_theme_stylebox_override("disabled", card_face(ready, false));
  for (const char* look : {"hover", "pressed", "hover_pressed"})
    button->add_theme_stylebox_override(look, card_face(ready, true));
  button->add_theme_stylebox_override("focus", HudArt::focus_ring());
  if (ready) HudArt::pad_badge(button, "A", true);

  auto* inner = button->add_child(std::make_unique<ui::MarginContainer>("Inner"));
  inner->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  inner->set_mouse_filter(ui::MouseFilter::IGNORE);
  for (const char* side : {"margin_left", "margin_right"})
    inner->add_theme_constant_override(side, 12);
  for (const char* side : {"margin_top", "margin_bottom"})
    inner->add_theme_constant_override(side, 8);
  auto* line = inner->add_child(std::make_unique<ui::HBoxContainer>("Line"));
  line->add_theme_constant_override("separation", 12);
  line->set_mouse_filter(ui::MouseFilter::IGNORE);
  SheetKit::icon_tile(line, bounty.drop, 56, 40);
  auto* words = line->add_child(std::make_unique<ui::VBoxContainer>("Words"));
  words->set_mouse_filter(ui::MouseFilter::IGNORE);
  words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  words->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  words->add_theme_constant_override("separation", 2);
  const std::string name = engine::tr(bounty.beast);
  const std::string progress =
      engine::format(engine::tr("HUNTER_HUNT_PROGRESS"), {kills, bounty.goal});
  const std::string pay = engine::format(engine::tr("SHOP_COINS"), {bounty.pay});
  text(words, "Beast", name, 17, SheetKit::TITLE_INK);
  auto* figures = words->add_child(std::make_unique<ui::HBoxContainer>("Figures"));
  figures->set_mouse_filter(ui::MouseFilter::IGNORE);
  figures->add_theme_constant_override("separation", 14);
  text(figures, "Progress", progress, 14, HudArt::INK);
  auto* coin = figures->add_child(std::make_unique<ui::TextureRect>("Coin"));
  coin->set_texture(HudArt::item_icon("copper"));
  coin->set_ignore_texture_size(true);
  coin->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  coin->set_custom_minimum_size({16, 16});
  coin->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  coin->set_mouse_filter(ui::MouseFilter::IGNORE);
  text(figures, "Pay", pay, 14, HudArt::MUTED);
  const std::string seal = engine::tr(claimed ? "HUNTER_CLAIMED"
                                      : ready ? "HUNTER_CLAIM"
                                              : "HUNTER_IN_PROGRESS");
  ui::PanelContainer* stamp = SheetKit::pill(line, seal, ready ? "jade" : "night");
  stamp->set_name("Seal");
  if (auto* l = stamp->find<ui::Label>("Text")) l->set_auto_translate(false);
  button->set_accessible_name(name + "  " + progress + "  " + pay + "  " + seal);
  button->pressed.connect(button->tracker(), [this, kind] { _press(kind); });
}

void HunterBounties::_press(int kind) {
  if (!sim_ || !Hunter::claim_bounty(*sim_, kind)) return;
  if (desk_) desk_->set_money_badge(*sim_);
  show_page(page_);
}

void HunterBounties::_gui_input(engine::InputEvent& event) {
  // Left and right, the shoulders and Page Up / Page Down turn the pages.
  if (!event.pressed || page_count() < 2) return;
  const engine::InputMap& map = engine::Input::current().map();
  int step = 0;
  if (map.event_is_action_pressed(event, "ui_left", true)) step = -1;
  if (map.event_is_action_pressed(event, "ui_right", true)) step = 1;
  if (event.type == engine::InputType::PAD_BUTTON) {
    if (event.button == engine::PAD_BUTTON_LEFT_SHOULDER) step = -1;
    if (event.button == engine::PAD_BUTTON_RIGHT_SHOULDER) step = 1;
  }
  if (event.type == engine::InputType::KEY) {
    if (event.keycode == engine::KEY_PAGE_UP) step = -1;
    if (event.keycode == engine::KEY_PAGE_DOWN) step = 1;
  }
  if (step == 0) return;
  const int target = std::clamp(page_ + step, 0, page_count() - 1);
  if (target != page_) show_page(target);
  accept_event();
}

}  // namespace vellmar
