// The controls guide on screen: the tab column and the row cards, rebuilt when the input mode
// changes, and the modal panel the village opens with F1.
#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using game::Controls;

namespace {

// WORK is the fallback group on a mode switch; COMBAT and QUESTIONS mark the two groups that are
// treated specially. They are compared with the keys of the groups that groups_for returns.
constexpr const char* WORK = "CONTROL_GROUP_WORK";
constexpr const char* COMBAT = "PAD_COMBAT_FISH";
constexpr const char* QUESTIONS = "ASK_DUVIVO";
// The longest caption a card shows; a longer one is cut with an ellipsis.
constexpr std::size_t CAPTION_LIMIT = 160;

// The guide's column: the groups it shows (replaced in place on a mode switch), its tabs, the
// row list and the group on show.
class GuideColumn : public ui::VBoxContainer {
 public:
  GuideColumn() : VBoxContainer("ControlGuideColumn") {}
  // Set before the first show_group or index_of, both of which dereference it. On a mode switch
  // the vector's contents are replaced, so a reference to a group or row doesn't outlast the
  // switch.
  std::shared_ptr<ControlGuide::Groups> groups;
  // Parallel to groups: _build makes one button per group in the same order, so one index serves
  // both.
  std::vector<ui::Button*> tabs;
  ui::VBoxContainer* list = nullptr;
  ui::ScrollContainer* scroll = nullptr;
  // The key of the group last shown, empty until the first show_group. A key is kept rather than
  // an index so that redraw can look the group up again in the new table.
  std::string category;

  // Returns -1 for an unknown key, which show_group ignores and redraw tests for.
  int index_of(const std::string& key) const {
    for (std::size_t i = 0; i < groups->size(); ++i)
      if ((*groups)[i].key == key) return int(i);
    return -1;
  }
  void show_group(int i);
};

// Shown as it stands: control characters become spaces and an overlong text is cut.
std::string plain(const std::string& text) {
  std::string out;
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped in the count.
    // "− / +" takes 7 bytes but counts as 5. The cut comes at the first byte of character 161, so
    // no character is split.
    if ((c & 0xC0) != 0x80 && ++points > CAPTION_LIMIT) return out + "…";
    out += (c < 0x20 || c == 0x7F) ? ' ' : char(c);
  }
  return out;
}

void GuideColumn::show_group(int i) {
  // Catches the -1 of index_of as well as an index for which there is a group but no tab.
  if (i < 0 || i >= int(groups->size()) || i >= int(tabs.size())) return;
  const ControlGuide::Group& group = (*groups)[std::size_t(i)];
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    HudArt::dress_button(tabs[t], int(t) == i, {14, 8}, true);
    // The right-hand link may lead to a control in the list, so it is dropped before the list is
    // cleared. The code below sets a new one for the tab on show.
    tabs[t]->set_focus_neighbor_control(ui::SIDE_RIGHT, nullptr);
  }
  scroll->set_scroll_vertical(0);
  SheetKit::clear(list);
  category = group.key;
  ui::Button* tab = tabs[std::size_t(i)];
  // The notes bring their own title, topics and focus links, so this branch returns before the
  // section title and the row cards. The tab is linked to the first topic only if there is one.
  if (group.key == QUESTIONS) {
    if (ui::BaseButton* first = list->add_child(std::make_unique<DuvivoNotes>())->first_topic())
      tab->set_focus_neighbor_control(ui::SIDE_RIGHT, first);
    return;
  }
  SheetKit::section_title(list, engine::tr(group.key))->set_name("GroupTitle");
  std::vector<ui::Control*> cards;
  for (const ControlGuide::Row& row : group.rows) {
    auto* card = list->add_child(std::make_unique<ui::PanelContainer>("GuideRow"));
    card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {14, 10}));
    HudArt::card_shadow(card);
    card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    auto* line = card->add_child(std::make_unique<ui::HBoxContainer>("Line"));
    line->add_theme_constant_override("separation", 14);
    auto* key_box = line->add_child(std::make_unique<ui::PanelContainer>("KeyBox"));
    key_box->add_theme_stylebox_override(
        "panel", SheetKit::flat_box(Color::rgb8(0xECE5D2), Color::rgb8(0xCFC2A6), 7, {10, 5}, 1));
    key_box->set_custom_minimum_size({136, 0});
    key_box->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    ui::Label* key = ControlGuide::_caption(key_box, row.first, 14);
    key->set_name("KeyCaption");
    key->set_horizontal_alignment(ui::HAlign::CENTER);
    key->set_custom_minimum_size({116, 0});
    ui::Label* text = ControlGuide::_caption(line, row.second, 15);
    text->set_name("Description");
    text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    text->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    // Built from the labels' final text, so it names the bound keys and carries the same cut as
    // the card.
    card->set_accessible_name(key->text() + "  " + text->text());
    cards.push_back(card);
  }
  SheetKit::reading_rows(tab, cards);
}

}  // namespace

ui::Label* ControlGuide::_caption(ui::Control* parent, const std::string& value, int size) {
  auto* label = parent->add_child(std::make_unique<ui::Label>("Caption"));
  label->set_auto_translate(false);  // translated here, once: a key's label is no key
  label->set_text(plain(_control_caption(value)));
  label->add_theme_color_override("font_color", HudArt::INK);
  label->add_theme_font_size_override("font_size", float(size));
  label->set_autowrap(true);
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  return label;
}

// One closure does both the first build and the later updates: it runs once here and is then
// registered with Controls::watch for the column, which it also captures.
void ControlGuide::populate(ui::Control* parent) {
  auto* column = parent->add_child(std::make_unique<GuideColumn>());
  column->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  column->groups = std::make_shared<Groups>();
  auto redraw = [column] {
    // 1. The mode's table with its additions; the list keeps its identity for the tabs.
    *column->groups = groups_for(Controls::mode());
    // 2.
    if (column->child_count() == 0) return _build(column, column->groups);
    // 3.
    std::string active = column->category.empty() ? std::string(WORK) : column->category;
    // From here on the existing tabs are kept and only their visibility and the rows change, so
    // the selected group and the focus links between the tabs survive a mode switch.
    const bool pad = Controls::mode() == Controls::PAD;
    ui::Button* combat = nullptr;
    for (ui::Button* tab : column->tabs)
      if (tab->name() == COMBAT) combat = tab;
    if (combat) combat->set_visible(pad);
    // The notes don't depend on the table, and showing the group again would throw away an open
    // answer. The combat tab's visibility is already updated by now.
    if (active == QUESTIONS) return;
    // The combat tab has just been hidden and its group is empty outside gamepad mode, so the
    // column falls back to WORK.
    if (active == COMBAT && !pad) active = WORK;
    ui::Gui* gui = column->gui();
    // Remembered because the rebuild destroys the cards. If the focus was on one of them and is
    // gone afterwards, the tab takes it; a focus that still exists elsewhere is left alone.
    const bool had_focus = gui && gui->focus_owner();
    const int i = column->index_of(active);
    if (i < 0) return;
    // Goes through the tab's own signal, so a mode switch takes the same path as a press: the key
    // is looked up and show_group rebuilds the rows.
    column->tabs[std::size_t(i)]->pressed.emit();
    if (had_focus && gui && !gui->focus_owner()) column->tabs[std::size_t(i)]->grab_focus();
  };
  redraw();
  Controls::watch(*column, redraw);
}

void ControlGuide::_build(ui::Control* parent, const std::shared_ptr<Groups>& groups) {
  // redraw passes the column itself; for any other parent a new column is made inside it. Only
  // populate registers for mode changes, so a guide built directly here isn't redrawn.
  auto* column = dynamic_cast<GuideColumn*>(parent);
  if (!column) {
    column = parent->add_child(std::make_unique<GuideColumn>());
    column->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  }
  column->groups = groups;
  // 1.
  auto* row = column->add_child(std::make_unique<ui::HBoxContainer>("GuideBody"));
  row->add_theme_constant_override("separation", 16);
  row->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  row->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  auto* tabs = row->add_child(std::make_unique<ui::VBoxContainer>("GuideTabs"));
  tabs->set_custom_minimum_size({144, 0});
  tabs->add_theme_constant_override("separation", 8);
  auto* scroll = row->add_child(std::make_unique<ui::FollowScrollContainer>("GuideScroll"));
  HudArt::scroll_gutter(scroll);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  scroll->set_horizontal_enabled(false);
  // scroll and list must be set before the show_group call at the end, which uses both without a
  // test.
  column->scroll = scroll;
  column->list = scroll->add_child(std::make_unique<ui::VBoxContainer>("GuideRows"));
  column->list->add_theme_constant_override("separation", 10);
  column->list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // 2. One tab per group; the combat tab only in gamepad mode.
  column->tabs.clear();
  for (std::size_t i = 0; i < groups->size(); ++i) {
    const std::string key = (*groups)[i].key;
    // The key is the button's name as well as its text; redraw finds the combat tab by that name.
    auto* tab = tabs->add_child(std::make_unique<ui::Button>(key, key));
    tab->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    tab->add_theme_font_size_override("font_size", 15);
    tab->set_focus_mode(ui::FocusMode::ALL);
    if (key == COMBAT) tab->set_visible(Controls::mode() == Controls::PAD);
    // By key, not by place: a mode switch may hand the tabs a list of another length.
    tab->pressed.connect(tab->tracker(),
                         [column, key] { column->show_group(column->index_of(key)); });
    // Links neighbouring tabs up and down. The combat group comes last in the tables from
    // groups_for, so hiding its tab shortens the end of the chain and leaves no gap in the middle.
    if (!column->tabs.empty()) {
      tab->set_focus_neighbor_control(ui::SIDE_TOP, column->tabs.back());
      column->tabs.back()->set_focus_neighbor_control(ui::SIDE_BOTTOM, tab);
    }
    column->tabs.push_back(tab);
  }
  // 4.
  column->show_group(0);
}

}  // namespace vellmar
