// The gallery's three columns: frames and dressed buttons; sheet widgets; header, shortcuts,
// confirmation and a dialogue page.
#include <string>
#include <vector>

#include "engine/ui/option_button.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "kit_gallery.hpp"

namespace gallery {

using engine::ui::Control;
using vellmar::HudArt;
using vellmar::SheetKit;
namespace ui = engine::ui;

namespace {

// Top and bottom leave 14 units free on the 720-high canvas. The caller picks left and width so
// that columns do not touch: 16 + 416 ends at 432, and the next column starts at 448. The parent
// owns the container; the returned pointer is only for adding to it.
ui::VBoxContainer* column(Control* root, float left, float width) {
  auto* c = root->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  c->set_offset(ui::SIDE_LEFT, left);
  c->set_offset(ui::SIDE_TOP, 14);
  c->set_offset(ui::SIDE_RIGHT, left + width);
  c->set_offset(ui::SIDE_BOTTOM, 706);
  c->add_theme_constant_override("separation", 8);
  return c;
}

// The names "Line" here and "Sample" in button() are part of a path that build() looks up, so
// renaming either one breaks that lookup.
ui::HBoxContainer* line(Control* parent, float gap = 8) {
  auto* row = parent->add_child(std::make_unique<ui::HBoxContainer>("Line"));
  row->add_theme_constant_override("separation", gap);
  return row;
}

ui::Button* button(Control* parent, const std::string& text) {
  auto* b = parent->add_child(std::make_unique<ui::Button>("Sample", text));
  b->add_theme_font_size_override("font_size", 14);
  return b;
}

// One state of a dressed button: hovered, held down or disabled.
void state(ui::Button* b, const std::string& which) {
  // "normal" matches none of the tests and leaves the button as it was dressed. The pressed look
  // is held through toggle mode, so it lasts without a pointer on the button.
  if (which == "hover") b->set_hovered(true);
  if (which == "pressed") {
    b->set_toggle_mode(true);
    b->set_pressed(true, true);
  }
  if (which == "disabled") b->set_disabled(true);
}

void frames(Control* col, bool en) {
  auto* grid = col->add_child(std::make_unique<ui::GridContainer>("Frames", 4));
  // Eight frames in a grid of four make two rows. The second value serves as both the control's
  // name and its visible text.
  const std::pair<std::string_view, const char*> all[] = {
      {HudArt::NIGHT, "NIGHT"}, {HudArt::PAPER, "PAPER"},    {HudArt::AMBER, "AMBER"},
      {HudArt::GOLD, "GOLD"},   {HudArt::JADE, "JADE"},      {HudArt::LEDGER, "LEDGER"},
      {HudArt::LEAF, "LEAF"},   {HudArt::HEADING, "HEADING"}};
  for (const auto& [path, name] : all) {
    auto* p = grid->add_child(std::make_unique<ui::PanelContainer>(name));
    p->add_theme_stylebox_override("panel", HudArt::frame(path, {10, 8}));
    p->set_custom_minimum_size({96, 58});
    // The three dark frames need light text to stay readable; a new dark frame has to be added to
    // this test too.
    const bool dark = path == HudArt::NIGHT || path == HudArt::JADE || path == HudArt::HEADING;
    auto* l = SheetKit::label(p, name, 12, dark ? HudArt::PEARL : HudArt::INK);
    // The label shows the name of the frame itself, which should read the same in both languages.
    l->set_auto_translate(false);
    l->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    l->set_horizontal_alignment(ui::HAlign::CENTER);
  }
  // One index picks the state and its caption, so these three lists must keep the same order and
  // length.
  const char* states[] = {"normal", "hover", "pressed", "disabled"};
  const std::vector<std::string> zh = {"常态", "悬停", "按下", "停用"};
  const std::vector<std::string> enl = {"Normal", "Hover", "Pressed", "Disabled"};
  // Each row is one way of dressing and each column one state. The first button of the first row
  // is at rest, and it is the one build() hands to the pixel check, so a line put above it or
  // another first state would change what is checked.
  for (int kind = 0; kind < 4; ++kind) {
    auto* row = line(col);
    for (int i = 0; i < 4; ++i) {
      auto* b = button(row, (en ? enl : zh)[i]);
      // Four buttons of 94 and three gaps of 8 take 400 units, which fits the 416-wide column.
      b->set_custom_minimum_size({94, 0});
      if (kind == 0) HudArt::dress_button(b);
      if (kind == 1) HudArt::dress_button(b, true);
      if (kind == 2) HudArt::dress_gold_button(b);
      if (kind == 3) HudArt::dress_close_button(b);
      state(b, states[i]);
    }
  }
  auto* row = line(col);
  auto* toggle = button(row, en ? "Toggle on" : "已选");
  HudArt::dress_button(toggle);
  HudArt::dress_toggle(toggle);
  // Both toggles are dressed alike, so the pressed state is the only difference between them.
  toggle->set_pressed(true, true);
  auto* off = button(row, en ? "Toggle off" : "未选");
  HudArt::dress_button(off);
  HudArt::dress_toggle(off);
  auto* option = row->add_child(std::make_unique<ui::OptionButton>("Option"));
  option->add_item(en ? "Spring" : "春");
  option->add_item(en ? "Summer" : "夏");
  HudArt::dress_button(option);
  HudArt::money_badge(row, "1,280");
}

void paper(Control* col, bool en) {
  auto* card = col->add_child(std::make_unique<ui::PanelContainer>("PaperCard"));
  auto* inner = card->add_child(std::make_unique<ui::VBoxContainer>("Inner"));
  auto* title = inner->add_child(
      std::make_unique<ui::Label>("Title", en ? "A paper card on rice paper" : "宣纸上的纸卡"));
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  title->add_theme_font_size_override("font_size", 24);
  auto* rule = inner->add_child(std::make_unique<ui::ColorRect>("Rule"));
  // Only the height is fixed; the width is left to the container.
  rule->set_custom_minimum_size({0, 2});
  inner->add_child(std::make_unique<ui::CheckBox>(
      "Check", en ? "Ink for every label and check" : "卡内文字与勾选框皆用墨色"));
  // Called last, when the title, rule and check box are already inside the card. The rule gets no
  // colour in this method.
  HudArt::paper_card(card, {24, 14});
}

void sheet(Control* col, vellmar::Village& village, bool en) {
  auto* c = SheetKit::card(col, en ? "Granary ledger" : "仓廪账目");
  auto* pills = line(c, 6);
  const char* tones[] = {"jade", "amber", "muted", "red", "night"};
  const std::vector<std::string> zh = {"已足", "待办", "闲置", "短缺", "驻岗 2/3"};
  const std::vector<std::string> enl = {"Enough", "Pending", "Idle", "Short", "Post 2/3"};
  // The tone and the text share one index, so the lists must stay in step.
  for (int i = 0; i < 5; ++i) SheetKit::pill(pills, (en ? enl : zh)[i], tones[i]);
  auto* chips = line(c, 6);
  // The amounts include zero, so the chip of an empty store is shown beside filled ones.
  SheetKit::chip(chips, "wood", 12);
  SheetKit::chip(chips, "rock", 0);
  SheetKit::chip(chips, "grain", 3, {}, true);
  // Three cases of one widget: default size, explicit size with the flag set, and no item id.
  SheetKit::icon_tile(chips, "copper");
  SheetKit::icon_tile(chips, "wood", 48, 34, true);
  SheetKit::icon_tile(chips, "");
  auto* plain = SheetKit::row(c);
  SheetKit::label(plain, en ? "Woodcutter's hut" : "樵夫小屋");
  // Sits between the name and the level to take up the free width and push the pill to the far
  // end.
  SheetKit::spacer(plain);
  SheetKit::pill(plain, en ? "Lv 2" : "二级", "amber");
  auto* chosen = SheetKit::row(c, true);
  chosen->add_child(SheetKit::selection_mark());
  SheetKit::label(chosen, en ? "Kiln (chosen)" : "砖窑（已选）");
  auto* buttons = line(c, 6);
  SheetKit::small_button(buttons, en ? "Hire" : "雇用", {});
  SheetKit::small_button(buttons, en ? "Build" : "开工", {}, "jade");
  SheetKit::small_button(buttons, en ? "Close" : "关闭", {}, "close");
  SheetKit::tab(buttons, en ? "Today" : "今日", true, {});
  SheetKit::tab(buttons, en ? "Week" : "本周", false, {});
  SheetKit::set_banner(SheetKit::banner(c),
                       en ? "Three carts of rice were sold at the dock." : "码头卖出了三车稻米。");
  auto* guides = SheetKit::card(col, en ? "Guide cards" : "说明卡");
  // Two cards from the same builder, with different ids, let one picture show a card both folded
  // and unfolded.
  SheetKit::guide_card(guides, &village, "gallery_closed", en ? "Wages" : "工钱",
                       en ? "Paid at dusk." : "傍晚发放。", en ? "Got it" : "知道了");
  auto* open = SheetKit::guide_card(guides, &village, "gallery_open", en ? "Prices" : "价钱",
                                    en ? "Prices rise when the granary runs low and fall again "
                                         "after the harvest."
                                       : "仓中粮少时价钱上涨，秋收之后又会回落。",
                                    en ? "Got it" : "知道了");
  // Unfolds the second card directly, without a click. The path must match the names that
  // guide_card gives its children.
  open->find<ui::Label>("Column/Body")->set_visible(true);
  auto* empty = SheetKit::card(col);
  SheetKit::empty_state(empty, "grain", en ? "Nothing in store" : "仓中空空",
                        en ? "Harvest a field to fill it." : "收割田地便会有粮。")
      ->set_custom_minimum_size({0, 120});
}

}  // namespace

// Fills the three columns from left to right, then adds the confirmation and the dialogue box
// straight to root. The pointers in the result belong to root's tree and last only as long as
// those controls. The gallery uses each of them without a null test, so all six must be set before
// returning.
Shown build(Control* root, vellmar::Village& village, bool en) {
  Shown shown;
  auto* left = column(root, 16, 416);
  frames(left, en);
  paper(left, en);
  // Finds the resting button of the first row that frames() made, so it has to run after that
  // call.
  shown.amber = left->find<ui::Button>("Line/Sample");
  sheet(column(root, 448, 400), village, en);

  auto* right = column(root, 864, 400);
  // The shader check compares two pixels 200 units in from the left edge, the middle of this
  // 400-wide column, one near the top and one near the bottom. Text or badges at those points
  // would upset the comparison.
  shown.header = HudArt::modal_header(right, en ? "Ledger" : "乡簿",
                                      en ? "Day 12 of spring" : "春 · 第十二日");
  HudArt::money_badge(shown.header->right_slot, "300");
  HudArt::dress_close_button(button(shown.header->right_slot, "×"), {10, 4});
  auto* grid = right->add_child(std::make_unique<ui::GridContainer>("Shortcuts", 6));
  // The Chinese page names are passed on in both languages; only the captions are read back from
  // the button. An empty key stands for a page without a shortcut key. The first entry needs a
  // key, because the check looks for a cap on that button in keyboard mode.
  const std::pair<const char*, const char*> pages[] = {
      {"行囊", "E"}, {"营造", "N"}, {"任务", "J"},  {"乡民", "H"}, {"科技", "T"}, {"地图", "M"},
      {"历法", ""},  {"日报", "R"}, {"操作", "F1"}, {"设置", "O"}, {"退出", "Q"}, {"乡识", ""}};
  grid->add_theme_constant_override("h_separation", 6);
  for (const auto& [page, key] : pages) {
    // Each shortcut over its caption, so that the pages without a symbol (which the game never
    // puts on a shortcut) can be told apart.
    auto* cell = grid->add_child(std::make_unique<ui::VBoxContainer>("Page"));
    cell->add_theme_constant_override("separation", 2);
    auto* b = cell->add_child(std::make_unique<ui::Button>(page));
    b->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
    HudArt::dress_button(b, false, {6, 4});
    HudArt::dress_shortcut(b, page, key);
    // Read after dress_shortcut, so the caption shows the name the button has once it is dressed.
    auto* caption = SheetKit::label(cell, b->accessible_name(), 11, HudArt::MUTED);
    caption->set_auto_translate(false);
    caption->set_horizontal_alignment(ui::HAlign::CENTER);
    // Keeps the first button and ignores the later ones.
    if (!shown.shortcut) shown.shortcut = b;
  }
  auto* keyed_row = line(right);
  // The check takes the button's right edge less its right content margin as the end of the text.
  // If the button ends at 200 with a margin of 24, the text may reach 176, and the badge must
  // start at 175.5 or further right.
  shown.keyed = button(keyed_row, en ? "Open the quest book" : "打开任务簿");
  HudArt::dress_button(shown.keyed, true, {12, 6});
  shown.badge = vellmar::ShortcutBadge::mount(shown.keyed);
  // The same key as the quest page has in the table above.
  shown.badge->set_key("J");
  auto* padded = button(keyed_row, en ? "Confirm" : "确认");
  HudArt::dress_button(padded);
  HudArt::pad_badge(padded, "A");

  // The confirmation over its own corner of the screen.
  auto* corner = root->add_child(std::make_unique<Control>("ConfirmArea"));
  // An area 440 wide and 178 high. It ends at 470, which leaves 78 units before the dialogue box
  // at 548.
  corner->set_offset(ui::SIDE_LEFT, 834);
  corner->set_offset(ui::SIDE_TOP, 292);
  corner->set_offset(ui::SIDE_RIGHT, 1274);
  corner->set_offset(ui::SIDE_BOTTOM, 470);
  auto* dialog = HudArt::confirm_dialog(corner,
                                        en ? "Pull down the old shed? Its timber goes to the depot."
                                           : "拆掉旧棚屋吗？木料会送回仓库。",
                                        en ? "Pull down" : "拆除", en ? "Keep it" : "保留",
                                        en ? "Pull down" : "拆除");
  // Opened at once, since no click comes to open it before the screenshot.
  dialog->popup();

  auto box = std::make_unique<framework::DialogueBox>();
  // Set while the box is still outside the tree, so it already has its styles when it is added.
  box->styles = HudArt::dialogue_styles();
  box->set_anchors_preset(ui::LayoutPreset::TOP_LEFT);
  // Lines up with the right column, from 864 to 1264, and ends at 706 like the columns do.
  box->set_offset(ui::SIDE_LEFT, 864);
  box->set_offset(ui::SIDE_TOP, 548);
  box->set_offset(ui::SIDE_RIGHT, 1264);
  box->set_offset(ui::SIDE_BOTTOM, 706);
  // Ownership moves to root and box is empty afterwards, so the returned pointer is the one to
  // keep. The page itself is played by the gallery after this method returns.
  shown.dialogue = root->add_child(std::move(box));
  return shown;
}

}  // namespace gallery
