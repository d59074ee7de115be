// The battle report card: built once from the raid's outcome, fitted to the screen, dismissed by
// its button, a press beside the card or the pad.
#include "game/vellmar/ui/militia/battle_report.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Value;

namespace {

// Looks up the row for this id and falls back to the raw id when the row gives no text, so a card
// still names the item or building by something.
std::string display_name(std::string_view domain, std::string_view id) {
  std::string name = row_text(find_row(domain, id));
  return name.empty() ? std::string(id) : name;
}

// Callers pass lines that are already translated, formatted or plain names. Auto translation is
// switched off so that the finished text is not looked up again as a key.
ui::Label* text(ui::Control* parent, std::string line, float points,
                engine::Color ink = HudArt::INK) {
  ui::Label* label = SheetKit::label(parent, std::move(line), points, ink);
  label->set_auto_translate(false);
  return label;
}

// A grid of `columns` in which tiles and cards flow row after row.
ui::GridContainer* flow(ui::Control* parent, int columns) {
  auto* grid = parent->add_child(std::make_unique<ui::GridContainer>("Flow", columns));
  grid->set_mouse_filter(ui::MouseFilter::IGNORE);
  return grid;
}

}  // namespace

// The table is built on the first call and shared afterwards. Here it only supplies the ink for an
// injury name; the order of the tiles comes from Defense::INJURY_LABELS, which tiles() walks.
const std::vector<std::pair<std::string, engine::Color>>& BattleReport::INJURY_INKS() {
  static const std::vector<std::pair<std::string, engine::Color>> inks = {
      {"serious", Color::rgb8(0x993F32)},
      {"light", Color::rgb8(0x865719)},
      {"safe", Color::rgb8(0x356154)}};
  return inks;
}

BattleReport::BattleReport() : Control("BattleReport") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::STOP);
}

// Each axis is the screen less its margin, held between the two limits. A 1280 by 720 screen gives
// 1190 and 630, both cut to 815 by 430; an 844 by 390 screen gives 754 by 300. On a very small
// screen the minimum wins, so 300 by 200 still yields 240 by 180.
BattleReport::vec2 BattleReport::page_size(vec2 screen) {
  return {std::clamp(screen.x - SCREEN_MARGIN.x, PAGE_MIN.x, PAGE_MAX.x),
          std::clamp(screen.y - SCREEN_MARGIN.y, PAGE_MIN.y, PAGE_MAX.y)};
}

// Flattens the outcome's people, an object of resident id to injury name, into a list grouped by
// injury. An outcome without that object gives an empty list.
std::vector<std::pair<std::int64_t, std::string>> BattleReport::tiles(const Village& village,
                                                                      const Value& outcome) {
  std::vector<std::pair<std::int64_t, std::string>> out;
  const Value* people = engine::find(outcome, "people");
  if (people == nullptr || !people->is_object()) return out;
  // The outer loop runs over the injuries and the inner one over all the people, which is what
  // does the grouping. Someone whose injury is not among the labels matches no pass and gets no
  // tile.
  for (const auto& [injury, key] : Defense::INJURY_LABELS) {
    (void)key;
    for (const auto& [id, fate] : people->items()) {
      if (!fate.is_string() || fate.get_ref<const std::string&>() != injury) continue;
      // Object keys are text, so the id is parsed back to a number: "17" becomes 17.
      const std::int64_t n = std::strtoll(id.c_str(), nullptr, 10);
      // Residents no longer found in the village are left out. build_people relies on this when it
      // dereferences its own lookup of the same ids.
      if (Residents::find_resident(village, n) != nullptr) out.emplace_back(n, std::string(injury));
    }
  }
  return out;
}

ui::PanelContainer* BattleReport::item_card(ui::Control* parent, std::string_view item,
                                            std::int64_t count) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>("ItemCard"));
  card->add_theme_stylebox_override("panel", SheetKit::row_style(false, {6, 3}));
  card->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* row = card->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  SheetKit::icon_tile(row, item, 30, 22);
  text(row, engine::format("%s ×%d", {display_name("item", item), count}), 14)
      ->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return card;
}

// Builds the tree from top to bottom, then starts the entrance and fits the page. The callbacks
// are stored first, because build_people already uses the portrait function and the close handlers
// end in on_close_.
void BattleReport::open(const Village& village, const Value& outcome,
                        std::function<void()> on_close, PortraitFn portrait) {
  on_close_ = std::move(on_close);
  portrait_ = std::move(portrait);
  add_to_group(game::PAD_CONTEXT_GROUP);
  const bool won = engine::get_bool(outcome, "won");

  auto* center = add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The centring container covers the whole report, so it must let the mouse through for a press
  // beside the card to reach the report; the card itself stops presses.
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  card_ = center->add_child(std::make_unique<ui::PanelContainer>("Card"));
  HudArt::paper_card(card_);
  HudArt::modal_shadow(card_);
  card_->set_mouse_filter(ui::MouseFilter::STOP);
  page_ = card_->add_child(std::make_unique<ui::VBoxContainer>("Page"));

  // Heading band.
  auto* heading = page_->add_child(std::make_unique<ui::PanelContainer>("Heading"));
  heading->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::TITLE_INK, SheetKit::SELECTED_JADE, 10, {16, 8}));
  auto* titles = heading->add_child(std::make_unique<ui::VBoxContainer>("Titles"));
  text(titles, engine::format(engine::tr("BATTLE_REPORT_WAVE"), {engine::get_int(outcome, "wave")}),
       14, HudArt::PEARL);
  text(titles, engine::tr(won ? "BATTLE_REPORT_HELD" : "BATTLE_REPORT_BREACHED"), 24,
       HudArt::PEARL);

  // The body scrolls.
  scroll_ = page_->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
  scroll_->set_horizontal_enabled(false);
  scroll_->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll_);
  auto* body = scroll_->add_child(std::make_unique<ui::VBoxContainer>("Body"));
  body->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  auto* ledger = body->add_child(std::make_unique<ui::HBoxContainer>("Ledger"));
  SheetKit::icon_tile(ledger, "copper", 30, 22);
  const std::int64_t coins = engine::get_int(outcome, "coins");
  // The wording chosen by the outcome already says gain or loss, so the amount is shown without
  // its sign: -120 reads as 120.
  text(ledger,
       engine::format(engine::tr(won ? "BATTLE_REPORT_PAY" : "BATTLE_REPORT_LOSS"),
                      {std::llabs(coins)}),
       16)
      ->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  if (const Value* rewards = engine::find(outcome, "rewards"); rewards && rewards->is_object()) {
    for (const auto& [item, count] : rewards->items()) {
      item_card(ledger, item, engine::to_int(count));
    }
  }
  text(body,
       engine::format(engine::tr("FORT_BATTLE_DURABILITY"),
                      {engine::get_int(outcome, "gate"), engine::get_int(outcome, "gate_max")}),
       15, HudArt::MUTED);
  auto* rule = body->add_child(std::make_unique<ui::ColorRect>("Separator", SheetKit::ROW_EDGE));
  rule->set_custom_minimum_size({0, 1});

  // Two columns are only a starting value; the fit at the end of open() sets the real count for
  // the screen. After a victory the grid holds the people section alone.
  sections_ = body->add_child(std::make_unique<ui::GridContainer>("Sections", 2));
  sections_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  build_people(sections_, village, outcome);
  if (!won) build_losses(sections_, outcome);

  return_ = SheetKit::small_button(
      page_, engine::tr("BATTLE_REPORT_RETURN"), [this] { request_close(); }, "jade");
  return_->set_name("CloseReport");
  return_->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  HudArt::pad_badge(return_, "B");

  // The return button, the backdrop and the pad all go through request_close, so whichever comes
  // first closes the report and the others then do nothing.
  HudArt::bind_backdrop_dismiss(this, card_, [this] { request_close(); });
  // The card starts fully transparent to match card_alpha() at zero elapsed time; _process raises
  // it once the curtain has gone.
  card_->set_modulate(Color{1, 1, 1, 0});
  // Added after the centred card so that it lies over it. It ignores the mouse, so it does not
  // take presses while it fades.
  auto* curtain = add_child(std::make_unique<ui::ColorRect>("Curtain", Color{0, 0, 0, 1}));
  curtain->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  curtain->set_mouse_filter(ui::MouseFilter::IGNORE);
  curtain_ = curtain;
  resized.connect(tracker(), [this] { fit(size()); });
  // The signal reports later changes of size only, so the page is fitted once here for the current
  // one.
  fit(size());
  if (is_inside_tree()) return_->grab_focus();
}

// Adds one tile per entry of tiles(), four to a row, each with a portrait, the name and the injury
// in its ink. With no people in the outcome a single muted line takes the grid's place.
void BattleReport::build_people(ui::Control* parent, const Village& village, const Value& outcome) {
  auto* column = parent->add_child(std::make_unique<ui::VBoxContainer>("People"));
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  SheetKit::section_title(column, engine::tr("BATTLE_REPORT_PEOPLE"));
  const auto shown = tiles(village, outcome);
  const Value* people = engine::find(outcome, "people");
  if (people == nullptr || !people->is_object() || people->empty()) {
    text(column, engine::tr("BATTLE_REPORT_NO_INJURY"), 15, HudArt::MUTED);
    return;
  }
  auto* grid = flow(column, 4);
  for (const auto& [id, injury] : shown) {
    const ResidentRecord* person = Residents::find_resident(village, id);
    auto* tile = grid->add_child(std::make_unique<ui::PanelContainer>("Tile"));
    tile->add_theme_stylebox_override("panel", SheetKit::row_style(false, {6, 5}));
    auto* box = tile->add_child(std::make_unique<ui::VBoxContainer>("Box"));
    // A missing portrait function and one that returns null are handled alike: the blank frame
    // below stands in, and both kinds of face get the same size.
    std::unique_ptr<ui::Control> face = portrait_ ? portrait_(*person, village.day) : nullptr;
    if (!face) {
      auto frame = std::make_unique<ui::PanelContainer>("Portrait");
      frame->add_theme_stylebox_override(
          "panel", SheetKit::flat_box(Color::rgb8(0xEEE8DA), Color::rgb8(0xD6CBB6), 6, {2, 2}));
      face = std::move(frame);
    }
    face->set_custom_minimum_size(PORTRAIT);
    face->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
    // Ownership passes to the box here, so the size and alignment have to be set on the face
    // before this line.
    box->add_child(std::move(face));
    text(box, engine::get_text(*person, "name"), 13)
        ->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
    // Two lookups by injury name: this table gives the ink, the inner one the translation key. A
    // name missing from either leaves the tile without an injury line.
    for (const auto& [fate, ink] : INJURY_INKS()) {
      if (fate != injury) continue;
      for (const auto& [key_fate, key] : Defense::INJURY_LABELS) {
        if (key_fate == fate) {
          text(box, engine::tr(std::string(key)), 13, ink)
              ->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
        }
      }
    }
  }
}

// Lists each ruined site with its building and cell, followed by the goods taken from it, three
// cards to a row. open() calls this only after a breach.
void BattleReport::build_losses(ui::Control* parent, const Value& outcome) {
  auto* column = parent->add_child(std::make_unique<ui::VBoxContainer>("Losses"));
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  SheetKit::section_title(column, engine::tr("BATTLE_REPORT_LOOT"));
  const Value* sites = engine::find(outcome, "sites");
  if (sites == nullptr || !sites->is_array() || sites->empty()) {
    text(column, engine::tr("BATTLE_REPORT_NO_DAMAGE"), 15, HudArt::MUTED);
    return;
  }
  for (const Value& site : *sites) {
    const std::string kind = engine::get_text(site, "kind");
    // The outcome stores a site as one index; Land::cell turns it into the two coordinates shown
    // in the rebuild line.
    const Cell cell = Land::cell(static_cast<int>(engine::get_int(site, "site")));
    auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("Site"));
    SheetKit::icon_tile(row, kind, 30, 22);
    text(row,
         engine::format(engine::tr("BATTLE_REPORT_REBUILD"),
                        {display_name("building", kind), cell.x, cell.y}),
         15)
        ->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    const Value* loot = engine::find(site, "loot");
    if (loot == nullptr || !loot->is_object() || loot->empty()) {
      text(column, engine::tr("BATTLE_REPORT_EMPTY"), 14, HudArt::MUTED);
      // Only this site has nothing to list; the loop goes on to the next ruin.
      continue;
    }
    auto* goods = flow(column, 3);
    for (const auto& [item, count] : loot->items()) item_card(goods, item, engine::to_int(count));
  }
}

// Runs on every resize and does nothing until open() has made the page.
void BattleReport::fit(vec2 screen) {
  if (page_ == nullptr) return;
  page_->set_custom_minimum_size(page_size(screen));
  // The card's own width decides: a phone held sideways stacks the sections.
  side_by_side_ = page_size(screen).x >= SIDE_BY_SIDE_WIDTH;
  if (sections_ != nullptr) sections_->set_columns(side_by_side_ ? 2 : 1);
}

// Returning true claims the button. Releases and buttons without a use here are claimed too, so
// they do not act on what lies behind the report. Once closing has begun, or while hidden, nothing
// is claimed.
bool BattleReport::handle_pad_button(int button, bool pressed) {
  if (!is_visible_in_tree() || closing_) return false;
  if (!pressed) return true;
  if (button == engine::PAD_BUTTON_DPAD_UP || button == engine::PAD_BUTTON_DPAD_DOWN) {
    const float step = button == engine::PAD_BUTTON_DPAD_UP ? -PAD_SCROLL : PAD_SCROLL;
    // The target is clamped to the scroll range: with 30 left below, a step of 48 stops at the
    // end.
    scroll_->set_scroll_vertical(
        std::clamp(scroll_->scroll_vertical() + step, 0.0f, scroll_->max_scroll().y));
  } else if (button == engine::PAD_BUTTON_A || button == engine::PAD_BUTTON_B) {
    request_close();
  }
  return true;
}

void BattleReport::request_close() {
  if (closing_) return;
  // Set before the callback, which may free the report. A repeated request returns early, and no
  // member is touched after the call.
  closing_ = true;
  if (on_close_) on_close_();
}

float BattleReport::curtain_alpha() const {
  return static_cast<float>(std::max(0.0, 1.0 - elapsed_ / CURTAIN_SECONDS));
}

float BattleReport::card_alpha() const {
  return static_cast<float>(std::clamp((elapsed_ - CURTAIN_SECONDS) / CARD_FADE_SECONDS, 0.0, 1.0));
}

// Advances both fades from the one clock and stops counting once the card is opaque. A single long
// frame is enough to finish both, as the curtain is dropped and the card set in the same call.
void BattleReport::_process(double dt) {
  if (card_ == nullptr || card_alpha() >= 1.0f) return;
  elapsed_ += dt;
  if (curtain_ != nullptr) {
    if (curtain_alpha() <= 0.0f) {
      curtain_->queue_free();
      // The node is only queued for deletion, so the pointer is cleared at once to keep later
      // frames from using it.
      curtain_ = nullptr;
    } else {
      curtain_->set_modulate(Color{1, 1, 1, curtain_alpha()});
    }
  }
  card_->set_modulate(Color{1, 1, 1, card_alpha()});
}

void BattleReport::_draw(ui::Canvas& canvas) { canvas.rect({{0, 0}, size()}, BACKDROP); }

}  // namespace vellmar
