// The guide's notes: the topic grid in one to three columns with its focus links, and the
// answer card (the player's question, the guide's answer and the way back).
#include "game/vellmar/ui/settings/duvivo_notes.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

namespace ui = engine::ui;

// The first value builds the topic's translation keys, the second names its icon for
// HudArt::item_icon. A new topic needs texts for _TITLE, _Q and _A, and the array's length has to
// grow with it. The order here is the order in the grid.
const std::array<DuvivoNotes::Topic, 21> DuvivoNotes::TOPICS = {{
    {"FARM", "hoe"},          {"HARVEST", "scythe"},    {"EAT", "steamed_rice"},
    {"TRAVEL", "travel_shoes"}, {"ROAD", "stone"},      {"SALE", "market"},
    {"HOME", "home"},         {"STAFF", "timber"},      {"WOOL", "wool"},
    {"HAUL", "freight"},      {"INN", "inn"},           {"BAG", "pack_cloth"},
    {"FISH", "crucian"},      {"MINE", "wood_pick"},    {"MINER", "iron_pick"},
    {"PATH", "wood_axe"},     {"DAY", "copper"},        {"FARMER", "seed_wheat"},
    {"REPLANT", "wheat"},     {"GUARD", "armory"},      {"TRAIL", "rock"},
}};

// Optional, and read only while an instance is being built. Set later, it affects just the notes
// created after that; while it is empty the portrait keeps its space but gets no texture.
std::function<ui::TextureInfo()> DuvivoNotes::guide_picture;

namespace {

// For example, FARM with _Q gives ASK_FARM_Q.
std::string topic_key(std::string_view key, std::string_view part) {
  return "ASK_" + std::string(key) + std::string(part);
}

}  // namespace

DuvivoNotes::DuvivoNotes() : ui::VBoxContainer("DuvivoNotes") {
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 8);
  // The number of columns depends on the width, so each resize works it out again. The handler
  // tests choices because that pointer is set only partway through build().
  resized.connect(tracker(), [this] { layout_choices(); });
  build();
}

void DuvivoNotes::build() {
  ui::HBoxContainer* title = SheetKit::section_title(this, engine::tr("ASK_DUVIVO"));
  auto portrait = std::make_unique<ui::TextureRect>("GuidePortrait");
  portrait->set_ignore_texture_size(true);
  portrait->set_custom_minimum_size({30.0f, 30.0f});
  portrait->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  portrait->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  if (guide_picture) portrait->set_texture(guide_picture());
  // The portrait is the title band's second element, after its seal bar.
  ui::Control* shown = title->add_child(std::move(portrait));
  title->move_child(shown, 1);
  choices = add_child(std::make_unique<ui::GridContainer>("Topics", 1));
  choices->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  choices->add_theme_constant_override("h_separation", 8);
  choices->add_theme_constant_override("v_separation", 6);
  answer = add_child(std::make_unique<ui::VBoxContainer>("Answer"));
  answer->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // Either the grid or the answer is visible, never both: tell and back_to_topics swap them.
  answer->hide();
  for (const Topic& topic : TOPICS) {
    auto* b = choices->add_child(std::make_unique<ui::Button>(
        "Ask_" + std::string(topic.key), engine::tr(topic_key(topic.key, "_TITLE"))));
    HudArt::dress_button(b, false, {10, 5});
    ui::TextureInfo icon = HudArt::item_icon(topic.icon);
    // Icons wider than 26 are scaled evenly, so 52 by 40 becomes 26 by 20. Narrower ones keep
    // their size, and the height alone is never limited.
    if (icon.size.x > 26.0f) icon.size = icon.size * (26.0f / icon.size.x);
    b->set_icon(icon);
    b->set_alignment(-1);
    b->add_theme_font_size_override("font_size", 15);
    b->set_custom_minimum_size({0.0f, 44.0f});
    b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    const std::string_view key = topic.key;
    b->pressed.connect(b->tracker(), [this, key, b] { tell(key, b); });
  }
  layout_choices();
}

// Used by the guide to lead the focus from its tab into the grid; null when there are no topics.
ui::BaseButton* DuvivoNotes::first_topic() const {
  if (!choices || choices->child_count() == 0) return nullptr;
  return dynamic_cast<ui::BaseButton*>(choices->child(0));
}

void DuvivoNotes::layout_choices() {
  if (!choices) return;
  std::vector<ui::BaseButton*> buttons;
  float widest = 1.0f;
  for (std::size_t i = 0; i < choices->child_count(); ++i)
    if (auto* b = dynamic_cast<ui::BaseButton*>(choices->child(i))) {
      buttons.push_back(b);
      widest = std::max(widest, b->combined_minimum_size().x);
    }
  // n columns need n times the widest button plus n - 1 gaps of 8; adding one gap to both sides
  // turns this into a plain division. With a widest button of 150, a width of 500 gives 508 / 158,
  // so 3 columns, and 300 gives 308 / 158, so 1. A width of 0 is raised to 1.
  const int columns = std::clamp(int((size().x + 8.0f) / (widest + 8.0f)), 1, 3);
  if (columns != choices->columns()) choices->set_columns(columns);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Up and down are one row, that is one column count, apart. With 21 topics in 3 columns,
    // button 19 has 16 above it and nothing below, since 22 is past the end. The links are set on
    // every call because they change with the column count.
    const std::size_t down = i + std::size_t(columns);
    buttons[i]->set_focus_neighbor_control(ui::SIDE_BOTTOM,
                                           down < buttons.size() ? buttons[down] : nullptr);
    buttons[i]->set_focus_neighbor_control(
        ui::SIDE_TOP, i >= std::size_t(columns) ? buttons[i - std::size_t(columns)] : nullptr);
  }
}

void DuvivoNotes::tell(std::string_view key, ui::BaseButton* button) {
  if (!answer || !choices) return;
  // Kept for back_to_topics. The grid is only hidden, not cleared, so the button still exists when
  // the player returns.
  selected = button;
  choices->hide();
  // Removes the card of the previous answer, which back_to_topics leaves in place.
  SheetKit::clear(answer);
  answer->show();
  ui::VBoxContainer* card = SheetKit::card(answer);
  const auto line = [&](bool highlight, const char* who, std::string_view tone,
                        const std::string& text_key) {
    ui::HBoxContainer* row = SheetKit::row(card, highlight);
    SheetKit::pill(row, engine::tr(who), tone);
    ui::Label* text = SheetKit::label(row, engine::tr(text_key), 16);
    text->set_autowrap(true);
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  };
  line(false, "ASK_PLAYER", "amber", topic_key(key, "_Q"));
  line(true, "GUIDE_CLERK", "jade", topic_key(key, "_A"));
  // The handler only hides the answer. The button is part of that card, so it isn't destroyed
  // while its own press is being handled.
  ui::Button* more = SheetKit::small_button(card, engine::tr("ASK_MORE"),
                                            [this] { back_to_topics(); }, "jade");
  more->set_name("MoreQuestions");
  more->set_custom_minimum_size({0.0f, 40.0f});
  more->set_size_flags_horizontal(ui::SIZE_SHRINK_END);
  // The topic button that was pressed is now hidden, so the focus moves to the one control that
  // leads back.
  more->grab_focus();
}

void DuvivoNotes::back_to_topics() {
  if (!answer || !choices) return;
  answer->hide();
  choices->show();
  // Comes after choices->show(), so the button is visible again when it takes the focus, and the
  // player continues from the topic just read.
  if (selected) selected->grab_focus();
}

}  // namespace vellmar
