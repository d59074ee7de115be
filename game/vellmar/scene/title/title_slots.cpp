// The title's slot page: the village slots and the template villages in pages of three cards,
// the pending opening's card, deleting with its confirmation, and copying a template into the
// next village slot.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "framework/save/save_slots.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/title/title_names.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

using engine::Error;
using engine::ui::BaseButton;
using engine::ui::Button;
using engine::ui::Control;
using engine::ui::Label;
using engine::ui::LayoutPreset;
using engine::ui::MouseFilter;

namespace {

constexpr engine::Color RULE = engine::Color::rgb8(0xDFD3BB);

// Builds the tail of a translation key from a template id, so an id "river" would look up
// SAVE_TEMPLATE_RIVER. The lambda takes unsigned char because std::toupper is undefined for
// negative char values other than EOF.
std::string upper(std::string_view id) {
  std::string s(id);
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// The text arrives already translated or holds a player's name, so automatic translation is turned
// off to keep it from being looked up a second time as a key.
Label* card_label(Control* parent, std::string text, float size, engine::Color colour,
                  bool wrap = false) {
  auto* l = parent->add_child(std::make_unique<Label>("Text", std::move(text)));
  l->set_auto_translate(false);
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", colour);
  if (wrap) l->set_autowrap(true);
  return l;
}

// Takes a translation key, not finished text, and returns the button so the caller can connect it.
// The node name matters: _focus_slot searches the cards for "EnterVillage" and "ResumeOpening".
Button* card_button(Control* parent, const char* name, const char* key, bool main) {
  auto* b = parent->add_child(std::make_unique<Button>(name, engine::tr(key)));
  b->set_auto_translate(false);
  HudArt::dress_button(b, main, {18, 8}, true);
  if (main) b->set_custom_minimum_size({0, 42});
  return b;
}

}  // namespace

// False only when both flags hold. It blocks the new-game path in _begin and the templates button,
// while Continue does not depend on it.
bool TitleScreen::_can_create_village() const { return !(on_web && volatile_storage); }

// An empty value means that no opening is pending; the callers here test for that before they
// offer or resume one.
engine::Value TitleScreen::_birth() const { return own_->opening_record(); }

// Brings the menu buttons in line with the profile. Continue needs menu preferences and at least
// one village or a pending opening, since either gives the slot page a card. One of Continue and
// New carries the main dress: Continue when it is enabled, otherwise New. Run it after anything
// that adds or removes a slot, because other methods read Continue's disabled state.
void TitleScreen::_refresh_slots() {
  auto* cont = element<Button>("Continue");
  auto* new_game = element<Button>("New");
  const bool ready = profile && profile->menu_preferences() != nullptr;
  const bool any = !own_->villages().empty() || !_birth().empty();
  if (cont) cont->set_disabled(!ready || !any);
  const bool cont_main = cont && !cont->disabled();
  if (new_game) HudArt::dress_button(new_game, !cont_main, {18, 8}, true);
  if (cont) HudArt::dress_button(cont, cont_main, {18, 8}, true);
  if (templates_button_) templates_button_->set_disabled(!ready || !_can_create_village());
}

void TitleScreen::_begin(bool continuing) {
  if (screen() != Screen::TITLE || slot_page_ || creator_ || workshop_ || !profile) return;
  if (!continuing && !_can_create_village()) return;
  // A new game with an opening still pending also lands on the slot page, where that opening can
  // be resumed or discarded before another village is created.
  if (continuing || !_birth().empty()) return open_slots(false);
  // The scene may arrive after this title has been destroyed. The weak token expires with it, so
  // the callback checks it before touching this.
  std::weak_ptr<void> alive = alive_.token();
  _load_scene(
      std::string(CREATOR_SCENE),
      [this, alive](const framework::PackedSceneRef& p) {
        if (!alive.expired()) _show_creator(p);
      },
      engine::tr("LOADING_CREATOR"));
}

// --- The page ------------------------------------------------------------------------------------

void TitleScreen::open_slots(bool templates) {
  // The slot page, the workshop and the creator exclude one another, and a second call while the
  // page is open does nothing.
  if (screen() != Screen::TITLE || slot_page_ || workshop_ || creator_) return;
  Control* title = element("Title");
  if (!title) return;
  // Must be set before render_page, which picks its list by it. It keeps its value after the page
  // closes, so that focus can return to the button the page was opened from.
  showing_templates_ = templates;
  if (Control* column = element("Column")) column->hide();
  auto page = std::make_unique<engine::ui::ColorRect>("SlotPage", VEIL);
  page->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  page->set_theme(HudArt::theme());
  // The page covers the title and stops pointer input from reaching the menu below. The centering
  // container on top of it ignores the pointer, so a click beside the paper reaches the page and
  // its dismiss handler.
  page->set_mouse_filter(MouseFilter::STOP);
  slot_page_ = title->add_child(std::move(page));
  auto* center = slot_page_->add_child(std::make_unique<engine::ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  center->set_mouse_filter(MouseFilter::IGNORE);
  slot_paper_ = center->add_child(std::make_unique<engine::ui::PanelContainer>("SlotPaper"));
  HudArt::paper_card(slot_paper_, {0, 0});
  HudArt::bind_backdrop_dismiss(slot_page_, slot_paper_, [this] { close_slots(); });
  auto* box = slot_paper_->add_child(std::make_unique<engine::ui::VBoxContainer>("Box"));
  box->add_theme_constant_override("separation", 0);
  CurvedModalHeader* header =
      HudArt::modal_header(box, engine::tr(templates ? "SAVE_TEMPLATES" : "SAVE_PICK"), {}, 12);
  slots_back_ =
      header->right_slot->add_child(std::make_unique<Button>("SlotsBack", engine::tr("NAV_BACK")));
  slots_back_->set_auto_translate(false);
  HudArt::dress_close_button(slots_back_);
  slots_back_->set_custom_minimum_size({96, 42});
  HudArt::pad_badge(slots_back_, "B");
  slots_back_->pressed.connect(alive_, [this] { close_slots(); });
  auto* margin = box->add_child(std::make_unique<engine::ui::MarginContainer>("Body"));
  margin->add_theme_constant_override("margin_left", 22);
  margin->add_theme_constant_override("margin_right", 22);
  margin->add_theme_constant_override("margin_top", 12);
  margin->add_theme_constant_override("margin_bottom", 20);
  auto* body = margin->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  body->add_theme_constant_override("separation", 14);
  if (templates) {
    Label* hint = card_label(body, engine::tr("SAVE_TEMPLATE_HINT"), 15, HudArt::INK, true);
    hint->set_name("TemplateHint");
  }
  cards_ = body->add_child(std::make_unique<engine::ui::HBoxContainer>("Cards"));
  cards_->add_theme_constant_override("separation", int(CARD_GAP));
  nav_row_ = body->add_child(std::make_unique<engine::ui::HBoxContainer>("Navigation"));
  previous_ =
      nav_row_->add_child(std::make_unique<Button>("PagePrevious", engine::tr("PAGE_PREVIOUS")));
  page_label_ = card_label(nav_row_, "", 14, HudArt::INK);
  page_label_->set_name("PageLabel");
  page_label_->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  page_label_->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  following_ = nav_row_->add_child(std::make_unique<Button>("PageNext", engine::tr("PAGE_NEXT")));
  for (Button* b : {previous_, following_}) {
    b->set_auto_translate(false);
    HudArt::dress_button(b, false, {18, 8}, true);
    b->set_custom_minimum_size({115, 42});
  }
  // Neither handler checks the range: render_page clamps the index and disables the button that
  // would lead past an end.
  previous_->pressed.connect(alive_, [this] { render_page(page_index_ - 1); });
  following_->pressed.connect(alive_, [this] { render_page(page_index_ + 1); });
  // Comes after all the widgets exist, because render_page tests only slot_page_ and cards_ before
  // it writes to the navigation row, the page label and both page buttons.
  render_page(0);
  slot_page_->set_modulate({1, 1, 1, 0});
  slot_motion_ = slot_page_->create_tween();
  // The fade holds the page itself rather than reading slot_page_, which close_slots sets to null
  // while the page is still on screen.
  Control* p = slot_page_;
  slot_motion_->tween_method(
      [p](double a) {
        p->set_modulate({1, 1, 1, float(a)});
      },
      0.0, 1.0, PAGE_FADE_IN);
}

// Rebuilds the cards from the current profile on each call, so it serves for paging and also for
// refreshing after a deletion. Without an open page it does nothing.
void TitleScreen::render_page(int requested) {
  if (!slot_page_ || !cards_) return;
  std::vector<std::string> keys;
  if (showing_templates_) {
    for (std::string_view id : VillageProfile::TEMPLATE_IDS) keys.emplace_back(id);
  } else {
    keys = own_->villages();
    // The pending opening is not in the list of villages. It gets a card key of its own and goes
    // first, so it shows on page one and counts towards the paging.
    if (!_birth().empty()) keys.insert(keys.begin(), std::string(VillageProfile::OPENING_SLOT));
  }
  const int total = int(keys.size());
  // Rounds up: 7 keys give (7 + 2) / 3 = 3 pages. An empty list would give 0, so the minimum of 1
  // keeps the clamp below valid.
  page_count_ = std::max(1, (total + CARDS_PER_PAGE - 1) / CARDS_PER_PAGE);
  // Columns come from the whole list, not from the current page, so the paper keeps its width
  // while paging. Four villages give 3 * 242 + 2 * 16 = 758, and the single card on page two stays
  // 242 wide. One village in total gives a single card of 400.
  const int columns = std::min(CARDS_PER_PAGE, total);
  const float row_width =
      std::max(SINGLE_CARD_WIDTH, float(columns) * SLOT_CARD_WIDTH + float(columns - 1) * CARD_GAP);
  cards_->set_custom_minimum_size({row_width, 0});
  nav_row_->set_visible(page_count_ > 1);
  // The requested page may no longer exist. Deleting the fourth of four villages asks for index 1
  // again when one page is left, and the clamp turns that into 0.
  page_index_ = std::clamp(requested, 0, page_count_ - 1);
  page_label_->set_text(engine::format(engine::tr("PAGE_NUMBER"), {page_index_ + 1, page_count_}));
  previous_->set_disabled(page_index_ == 0);
  following_->set_disabled(page_index_ == page_count_ - 1);
  SheetKit::clear(cards_);
  const float width = columns == 1 ? SINGLE_CARD_WIDTH : SLOT_CARD_WIDTH;
  for (int i = page_index_ * CARDS_PER_PAGE;
       i < std::min(total, (page_index_ + 1) * CARDS_PER_PAGE); ++i)
    _build_card(keys[std::size_t(i)], width);
  // The button that had focus may have gone with the old cards, so focus is placed anew after each
  // rebuild.
  _focus_slot();
}

// Builds one of three cards: the pending opening, a template or a saved village. The key refers to
// an element of render_page's local list, which is gone when a button is pressed, so the handlers
// capture it by value.
void TitleScreen::_build_card(const std::string& key, float width) {
  auto* card = cards_->add_child(std::make_unique<engine::ui::PanelContainer>("Card"));
  card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {14, 12}));
  HudArt::card_shadow(card);
  card->set_custom_minimum_size({width, 0});
  card->set_meta("slot", std::make_shared<std::string>(key));
  auto* column = card->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  const bool opening = key == VillageProfile::OPENING_SLOT;
  std::string heading;
  if (opening)
    heading = engine::tr("OPENING_TITLE");
  else if (showing_templates_)
    heading = engine::tr("SAVE_TEMPLATE_" + upper(key));
  else
    heading = engine::format(engine::tr("SAVE_SLOT_NUMBER"), {VillageProfile::village_number(key)});
  Label* head = card_label(column, heading, 17, HudArt::INK);
  head->set_name("Heading");
  head->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  auto* rule = column->add_child(std::make_unique<engine::ui::ColorRect>("Rule", RULE));
  rule->set_custom_minimum_size({0, 1});
  if (opening) {
    Label* desc = card_label(column, engine::tr("OPENING_DESC"), 15, HudArt::INK, true);
    desc->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
    card_button(column, "ResumeOpening", "OPENING_RESUME", true)->pressed.connect(alive_, [this] {
      resume_opening();
    });
    card_button(column, "DiscardOpening", "OPENING_DISCARD", false)
        ->pressed.connect(alive_, [this, key] { _ask_delete(key, ""); });
    return;
  }
  if (showing_templates_) {
    Label* desc =
        card_label(column, engine::tr("SAVE_TEMPLATE_DESC_" + upper(key)), 16, HudArt::INK, true);
    desc->set_name("Description");
    desc->set_custom_minimum_size({0, 120});
    desc->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
    // The description label doubles as the place for an error: _start_template writes its failure
    // text over the description.
    card_button(column, "EnterVillage", "SAVE_START_TRIAL", true)
        ->pressed.connect(alive_, [this, key, desc] { _start_template(key, desc); });
    return;
  }
  _village_card(column, key);
}

// Reads the summary through a copy of the profile pointed at this slot, so drawing a page of cards
// does not change the slot selected in own_.
void TitleScreen::_village_card(Control* column, const std::string& key) {
  VillageProfile reader(*own_);
  reader.slot = key;
  const engine::Value summary = reader.slot_summary();
  // The default is FAILED, so a summary with no error field counts as unreadable. One that reports
  // OK but has no player does too, because the portrait and the owner's name need it.
  const bool read = engine::get_int(summary, "error", int(Error::FAILED)) == int(Error::OK) &&
                    summary.contains("player");
  // Stands in for the owner's name in the delete question when the summary cannot be read.
  std::string owner = engine::tr("SAVE_UNREADABLE");
  if (read) {
    const engine::Value& player = summary["player"];
    owner = plain_name(engine::get_text(player, "name"));
    auto* frame = column->add_child(std::make_unique<engine::ui::PanelContainer>("PortraitFrame"));
    frame->add_theme_stylebox_override(
        "panel", SheetKit::flat_box(engine::Color::rgb8(0xF8F4EA), engine::Color::rgb8(0xE2D7C2),
                                    10, {6, 4}));
    auto* portrait = frame->add_child(std::make_unique<PlayerPortrait>());
    portrait->set_custom_minimum_size({150, 124});
    portrait->set_animated(!android);
    portrait->show_player(player);
    const std::string line =
        engine::format(engine::tr("SAVE_OWNER_DAY"), {owner, engine::get_int(summary, "day", 1)});
    // The card shows a line shortened with a limit of 22, and the tooltip keeps the full text.
    Label* owner_line = card_label(column, cut_line(line, 22), 15, HudArt::INK);
    owner_line->set_name("OwnerDay");
    owner_line->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    owner_line->set_tooltip_text(line);
    auto* chips = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Chips"));
    chips->add_theme_constant_override("separation", 6);
    for (auto [key_text, field] :
         {std::pair{"SAVE_POPULATION", "population"}, {"SAVE_PROSPERITY", "prosperity"}}) {
      auto* chip = chips->add_child(std::make_unique<engine::ui::PanelContainer>("Chip"));
      chip->add_theme_stylebox_override(
          "panel", SheetKit::flat_box(engine::Color::rgb8(0xF4EFE3), engine::Color::rgb8(0xDFD4BE),
                                      7, {6, 4}));
      chip->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
      chip->set_stretch_ratio(1.0f);
      Label* l = card_label(
          chip, engine::tr(key_text) + " " + std::to_string(engine::get_int(summary, field, 0)), 13,
          HudArt::MUTED);
      l->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    }
    HudArt::money_badge(
        column, engine::format(engine::tr("SAVE_COPPER"), {engine::get_int(summary, "copper", 0)}),
        18, 14, true);
  } else {
    // Only a missing file is shown as empty; every other failure gets the unreadable text.
    const bool missing = engine::get_int(summary, "error", 0) == int(Error::ERR_FILE_NOT_FOUND);
    Label* l = card_label(column, engine::tr(missing ? "SAVE_EMPTY" : "SAVE_UNREADABLE"), 15,
                          HudArt::MUTED);
    l->set_name("Unreadable");
    l->set_horizontal_alignment(engine::ui::HAlign::CENTER);
    l->set_size_flags_vertical(engine::ui::SIZE_EXPAND_FILL);
  }
  Button* enter = card_button(column, "EnterVillage", "SAVE_ENTER", true);
  // A village that cannot be read cannot be entered, but its delete button below stays enabled so
  // the slot can still be cleared.
  enter->set_disabled(!read);
  enter->pressed.connect(alive_, [this, key] { choose_slot(key); });
  card_button(column, "DeleteVillage", "SAVE_DELETE", false)
      ->pressed.connect(alive_, [this, key, owner] { _ask_delete(key, owner); });
}

// Focuses the first card, in order, that has an enabled enter or resume button. Unreadable
// villages are passed over, as are buttons already queued for deletion, which would soon take the
// focus away with them. If no card qualifies, the back button gets it.
void TitleScreen::_focus_slot() {
  if (!cards_) return;
  for (std::size_t i = 0; i < cards_->child_count(); ++i)
    for (const char* n : {"EnterVillage", "ResumeOpening"})
      if (auto* b = dynamic_cast<BaseButton*>(cards_->child(i)->find_child(n, true));
          b && !b->disabled() && !b->is_queued_for_deletion())
        return b->grab_focus();
  if (slots_back_) slots_back_->grab_focus();
}

// Returns to the templates button after the template page, otherwise to Continue, or to New when
// Continue is absent or disabled and so cannot usefully hold focus.
Control* TitleScreen::_menu_focus_after_slots() const {
  auto* cont = element<BaseButton>("Continue");
  if (showing_templates_ && templates_button_) return templates_button_;
  if (!cont || cont->disabled()) return element("New");
  return cont;
}

// The members are cleared at once, although the page lives on until its fade ends. From then on
// the title counts as having no slot page: open_slots may build a new one, and late callbacks see
// that theirs is gone.
void TitleScreen::close_slots() {
  if (!slot_page_) return;
  Control* page = slot_page_;
  Control* focus = _menu_focus_after_slots();
  slot_page_ = nullptr;
  slot_paper_ = nullptr;
  cards_ = nullptr;
  nav_row_ = nullptr;
  page_label_ = nullptr;
  previous_ = following_ = slots_back_ = nullptr;
  if (Control* column = element("Column")) column->show();
  page->set_mouse_filter(MouseFilter::IGNORE);
  page->set_focus_mode(engine::ui::FocusMode::NONE);
  // A fade-in still running would set the same alpha as the fade-out, so it is stopped first. The
  // fade-out starts from the alpha reached so far: a page closed at 0.4 goes from 0.4 to 0 without
  // a jump.
  if (slot_motion_) slot_motion_->kill();
  auto fade = page->create_tween();
  fade->tween_method(
      [page](double a) {
        page->set_modulate({1, 1, 1, float(a)});
      },
      double(page->modulate().a), 0.0, PAGE_FADE_OUT);
  fade->tween_callback([page] { page->queue_free(); });
  slot_motion_.reset();
  if (focus) focus->grab_focus();
}

// Selects the slot before the shell starts the game. It calls the base class's _begin directly,
// because the override in this class would answer a continue by opening the slot page again.
void TitleScreen::choose_slot(const std::string& key) {
  if (screen() != Screen::TITLE) return;
  own_->slot = key;
  close_slots();
  GameMenuShell::_begin(true);
}

void TitleScreen::resume_opening() {
  const engine::Value birth = _birth();
  // The opening may have gone since the card was drawn; drawing the page again then removes the
  // stale card.
  if (birth.empty()) return render_page(page_index_);
  // The record names the slot the opening belongs to, which is used instead of the card's own key.
  // The saved appearance is optional, and without one new_appearance stays as it was.
  own_->slot = engine::get_text(birth, "slot");
  if (const engine::Value* look = engine::find(birth, "appearance")) own_->new_appearance = *look;
  close_slots();
  // As in choose_slot, the base version is called: the override would see the pending opening and
  // return to the slot page.
  GameMenuShell::_begin(false);
}

// --- Deleting ------------------------------------------------------------------------------------

void TitleScreen::_ask_delete(const std::string& key, const std::string& owner) {
  // Only records the key and asks; the deletion itself happens in _delete_slot. Focus starts on
  // the cancel button, so a stray confirm press does not delete anything.
  if (!delete_dialog_) return;
  pending_delete_ = key;
  const std::string text =
      key == VillageProfile::OPENING_SLOT
          ? engine::tr("OPENING_DISCARD_CONFIRM")
          : engine::format(engine::tr("SAVE_DELETE_CONFIRM"),
                           {VillageProfile::village_number(key), plain_name(owner)});
  if (delete_dialog_->text_label) delete_dialog_->text_label->set_text(text);
  delete_dialog_->popup();
  if (delete_dialog_->cancel_button) delete_dialog_->cancel_button->grab_focus();
}

void TitleScreen::_delete_slot() {
  const std::string key = pending_delete_;
  // Accepts the pending opening or a key with a positive village number; with anything else it
  // returns without deleting.
  if (key != VillageProfile::OPENING_SLOT && VillageProfile::village_number(key) <= 0) return;
  // Cleared before the wait, so a later confirmation always acts on the key it asked about.
  pending_delete_.clear();
  std::weak_ptr<void> alive = alive_.token();
  // Deletes through a copy, so the slot selected in own_ is not switched to the one being removed.
  VillageProfile target(*own_);
  target.slot = key;
  target.delete_slot([this, alive](Error e) {
    if (alive.expired()) return;
    if (e != Error::OK) {
      const std::string text =
          engine::format(engine::tr("SAVE_DELETE_FAILED"), {engine::error_name(e)});
      // With the page open, the error takes the place of the page number. The row is shown
      // explicitly because it is hidden when there is only one page. The next render_page restores
      // the number.
      if (slot_page_ && page_label_) {
        page_label_->set_text(text);
        nav_row_->show();
      } else {
        _note(text);
      }
      return;
    }
    // Must run before Continue is read below, since it updates the disabled state. When the last
    // village goes and no opening is pending, Continue is disabled and the page closes; otherwise
    // the same page is drawn again.
    _refresh_slots();
    if (!slot_page_) return;
    auto* cont = element<BaseButton>("Continue");
    if (!showing_templates_ && (!cont || cont->disabled()))
      close_slots();
    else
      render_page(page_index_);
  });
}

// --- Templates -----------------------------------------------------------------------------------

void TitleScreen::_start_template(const std::string& key, Label* feedback) {
  // The flag stays set until the result arrives, so a second press, even on another template,
  // cannot start a second copy meanwhile.
  if (creating_template_) return;
  creating_template_ = true;
  // The callback shares ownership of this copy because it reads the new slot's key from it at the
  // end. Until choose_slot runs, own_ keeps its slot.
  auto copy = std::make_shared<VillageProfile>(*own_);
  std::weak_ptr<void> alive = alive_.token();
  // Paging or closing the page can destroy the label during the wait, so it has a token of its own
  // besides the title's.
  std::weak_ptr<void> label_alive = feedback ? feedback->tracker().token() : std::weak_ptr<void>();
  copy->open_trial(key, [this, alive, copy, feedback, label_alive](Error e) {
    if (alive.expired()) return;
    // Done before the early return below, so the templates do not stay locked when the page was
    // left during the wait.
    creating_template_ = false;
    _refresh_slots();
    // The token is tested before the label is used. A label that is still alive but on a page that
    // is fading out fails the ancestor test. In these cases a finished village remains in its slot
    // but is not entered, so a player who has moved on is not pulled into it.
    if (!feedback || label_alive.expired() || !slot_page_ || !slot_page_->is_ancestor_of(feedback))
      return;
    if (e == Error::OK) return choose_slot(copy->slot);
    feedback->set_text(engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)}));
  });
}

}  // namespace vellmar
