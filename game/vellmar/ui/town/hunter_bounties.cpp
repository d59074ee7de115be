// The bounty board's pages and cards: the beast's drop, name, kills and pay, and the seal that
// says whether the bounty waits, can be claimed or was claimed.
#include "game/vellmar/ui/town/hunter_bounties.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The card's face: a pale row, jade-edged while the bounty is ready.
ui::StyleBoxRef card_face(bool ready, bool lit) {
  // The tone's first colour is the fill and its second the edge. Only a ready card changes when
  // lit; the other face ignores the flag, and has a thinner edge with the same margins.
  const SheetKit::Tone& jade = SheetKit::tone("jade");
  if (ready)
    return SheetKit::flat_box(lit ? engine::Color::rgb8(0xD6EAD2) : jade[0], jade[1], 10, {14, 8},
                              2);
  return SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 10, {14, 8}, 1);
}

// A named label for text that is already translated and formatted. Automatic translation is turned
// off so that the finished string is not looked up again as a key.
ui::Label* text(ui::Control* parent, const char* name, std::string shown, float points,
                engine::Color ink) {
  ui::Label* l = SheetKit::label(parent, std::move(shown), points, ink);
  l->set_name(name);
  l->set_auto_translate(false);
  return l;
}

}  // namespace

// Hands the page limit and the beast kinds to the base class here, so they are in place before
// setup calls setup_cards.
HunterBounties::HunterBounties() : LedgerCards("HunterBounties") {
  page_limit = PAGE_LIMIT;
  entries.assign(ENTRIES.begin(), ENTRIES.end());
}

// Returns nullptr when the modal has no body. Otherwise the body owns the board and the returned
// pointer only refers to it.
HunterBounties* HunterBounties::setup(LedgerTown& stage, const LedgerModal& modal,
                                      int first_page) {
  if (!modal.body) return nullptr;
  auto* board = modal.body->add_child(std::make_unique<HunterBounties>());
  // Must come before setup_cards, because _add_card draws nothing while sim_ is null.
  board->sim_ = &stage.sim();
  board->setup_cards(stage, modal);
  // Reopened after a claim: back on the page that was shown.
  board->turn_page(first_page - board->page);
  return board;
}

// Finds the card by the name _add_card gave it, so the two must build that name in the same way.
// Cards are replaced when a page is drawn again; ask for the pointer anew rather than keeping it.
ui::Button* HunterBounties::card(int kind) const {
  return rows ? rows->find<ui::Button>("BountyCard" + std::to_string(kind)) : nullptr;
}

// Draws one card as a button with its content laid on top. A kind outside the bounty table is
// skipped, as is any call before the rows or the village are set.
void HunterBounties::_add_card(int kind) {
  if (!rows || !sim_ || kind < 0 || kind >= int(Hunter::BOUNTIES.size())) return;
  const Hunter::Bounty& bounty = Hunter::BOUNTIES[std::size_t(kind)];
  const int kills = Hunter::bounty_kills(*sim_, kind);
  // Inside this method the name hides the signal of the same name.
  const bool claimed = Hunter::bounty_claimed(*sim_, kind);
  // Equality is enough because bounty_kills stops at the goal: 20 wolves counted against a goal of
  // 16 come back as 16.
  const bool ready = kills == bounty.goal && !claimed;

  auto* button = rows->add_child(std::make_unique<ui::Button>("BountyCard" + std::to_string(kind)));
  button->set_custom_minimum_size({CARD_WIDTH, float(CARD_HEIGHT)});
  button->set_focus_mode(ui::FocusMode::ALL);
  // Only a ready card can be pressed, so waiting and claimed ones take the "disabled" face set
  // below.
  button->set_disabled(!ready);
  button->set_cursor_shape(ready ? engine::CursorShape::POINTING_HAND : engine::CursorShape::ARROW);
  button->add_theme_stylebox_override("normal", card_face(ready, false));
  button->add_theme_stylebox_override("disabled", card_face(ready, false));
  for (const char* look : {"hover", "pressed", "hover_pressed"})
    button->add_theme_stylebox_override(look, card_face(ready, true));
  button->add_theme_stylebox_override("focus", HudArt::focus_ring());

  auto* inner = button->add_child(std::make_unique<ui::MarginContainer>("Inner"));
  inner->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The containers over the button let the mouse through; otherwise they would take the hover and
  // the press meant for the button under them.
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
  // Lets the 16 by 16 minimum below set the coin's size in place of the picture's own.
  coin->set_ignore_texture_size(true);
  coin->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  coin->set_custom_minimum_size({16, 16});
  coin->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  coin->set_mouse_filter(ui::MouseFilter::IGNORE);
  text(figures, "Pay", pay, 14, HudArt::MUTED);
  // Claimed is tested first, then ready; what is left is in progress. The three texts match the
  // three states of the card.
  const std::string seal = engine::tr(claimed ? "HUNTER_CLAIMED"
                                      : ready ? "HUNTER_CLAIM"
                                              : "HUNTER_IN_PROGRESS");
  ui::PanelContainer* stamp = SheetKit::pill(line, seal, ready ? "jade" : "night");
  stamp->set_name("Seal");
  if (auto* l = stamp->find<ui::Label>("Text")) l->set_auto_translate(false);
  // The button has no text of its own, so its parts are joined for assistive tools, such as
  // "Hunted 15 / 16  120 copper  In progress" after the beast's name.
  button->set_accessible_name(name + "  " + progress + "  " + pay + "  " + seal);
  button->pressed.connect(button->tracker(), [this, kind] { _press(kind); });
}

// claim_bounty decides again whether to pay, so the card's look is not what protects the copper.
// It refuses a bounty already claimed and a player who is not a member, even when the card looks
// ready; then no signal goes out and the board stays as it was.
void HunterBounties::_press(int kind) {
  if (!sim_ || !Hunter::claim_bounty(*sim_, kind)) return;
  // Sent only after the payment, so a listener that redraws the sheet reads the new copper.
  claimed.emit(kind);
}

}  // namespace vellmar
