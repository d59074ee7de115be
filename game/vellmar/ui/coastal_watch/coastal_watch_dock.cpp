// The deployment dock: a card for each resident who can fight, in the order the cards were first
// made, with a portrait, name and role; putting a resident on the board or taking them off; the
// cells they go to; the toast line and the Back and Begin buttons.
#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Vec3;

namespace {

constexpr float DOCK_SIDE = 24.0f, DOCK_BOTTOM = 18.0f, DOCK_MAX_H = 230.0f;
constexpr float STRIP_H = 114.0f;
// Middle columns come first, then outward on alternating sides. pick_deploy_cell indexes its table
// with these unchecked, so each must stay below Defense::WIDTH.
constexpr int COLUMNS[8] = {3, 4, 2, 5, 1, 6, 0, 7};

// The name cut with an ellipsis until it fits the card.
void fit_name(ui::Label* label, std::string name, float width) {
  label->set_text(name);
  // The ellipsis goes only to the label, never into name, so each pass measures the shortened name
  // with a single mark. If even one letter is too wide, the loop ends with the ellipsis alone.
  while (label->combined_minimum_size().x > width && !name.empty()) {
    // Drop the last code point: its continuation bytes, then its lead byte.
    while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
      name.pop_back();
    // In UTF-8 an é is the bytes C3 A9: the inner loop removes A9, and this removes C3. The test
    // covers a name that the inner loop has already emptied.
    if (!name.empty()) name.pop_back();
    label->set_text(name + "…");
  }
}

}  // namespace

float CoastalWatch::strip_width(std::size_t residents, float screen_width) {
  // Each card takes 92: CARD_W of 82 and the row's separation of 10. On a screen 1280 wide, 5
  // residents get 472, 10 would want 932 and are held to 820, and 1 gets the floor of 320. The
  // floor also wins on a narrow screen, even over the screen's own limit.
  const float wanted = 92.0f * float(residents) + 12.0f;
  const float most = std::min(screen_width - 96.0f, 820.0f);
  return std::max(320.0f, std::min(wanted, most));
}

// Stacks three rows from top to bottom: toast, card strip, buttons. Parents own the controls
// through add_child; the pointers kept in the fields do not own them.
void CoastalWatch::build_dock() {
  auto dock = std::make_unique<ui::VBoxContainer>("DeployDock");
  // The dock spans nearly the whole width of the screen, so its bare area must not take the
  // pointer from the field behind it.
  dock->set_mouse_filter(ui::MouseFilter::IGNORE);
  dock->add_theme_constant_override("separation", 10);
  dock->set_alignment(ui::BoxAlign::END);
  deploy_dock = add_child(std::move(dock));
  deploy_dock->hide();

  toast_label = SheetKit::label(deploy_dock, "", 15, HudArt::PEARL);
  // show_toast is given words that are already translated.
  toast_label->set_auto_translate(false);
  toast_label->set_horizontal_alignment(ui::HAlign::CENTER);
  toast_label->add_theme_constant_override("outline_size", 4);
  toast_label->add_theme_color_override("font_outline_color", HudArt::SHADOW_INK);
  toast_label->hide();

  auto frame = std::make_unique<ui::PanelContainer>("CardFrame");
  frame->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {10, 8}));
  // The width is only a start; sync_cards replaces it with strip_width's answer. The height stays
  // at STRIP_H.
  frame->set_custom_minimum_size({620.0f, STRIP_H});
  frame->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  card_frame = deploy_dock->add_child(std::move(frame));
  HudArt::modal_shadow(card_frame);
  auto scroll = std::make_unique<ui::ScrollContainer>("CardScroll");
  scroll->set_vertical_enabled(false);
  card_scroll = card_frame->add_child(std::move(scroll));
  auto row = std::make_unique<ui::HBoxContainer>("Cards");
  row->add_theme_constant_override("separation", 10);
  row->set_alignment(ui::BoxAlign::CENTER);
  row->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  card_row = card_scroll->add_child(std::move(row));

  auto actions = std::make_unique<ui::HBoxContainer>("Actions");
  actions->add_theme_constant_override("separation", 14);
  // Back at 104, the gap of 14 and Begin at 340 make 458, just inside this width; Begin expands to
  // take what is left.
  actions->set_custom_minimum_size({460.0f, 52.0f});
  actions->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  action_row = deploy_dock->add_child(std::move(actions));
  back_button = VillageScene::button(action_row, engine::tr("NAV_BACK_ARROW"), [this] { close(); });
  back_button->set_custom_minimum_size({104.0f, 52.0f});
  back_button->add_theme_font_size_override("font_size", 17);
  HudArt::pad_badge(back_button, "B", false);
  battle_button =
      VillageScene::button(action_row, engine::tr("DEFENSE_BEGIN"), [this] { begin(); });
  battle_button->set_name("Begin");
  battle_button->set_custom_minimum_size({340.0f, 52.0f});
  battle_button->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  HudArt::dress_button(battle_button, true);
  battle_button->add_theme_font_size_override("font_size", 28);
  battle_button->add_theme_font_face_override("font", HudArt::HANDWRITING);
  HudArt::button_shadow(battle_button);
  HudArt::pad_badge(battle_button, "A", true);
}

void CoastalWatch::place_dock() {
  const ui::vec2 s = size();
  const ui::vec2 want = deploy_dock->combined_minimum_size();
  // The height follows the rows' minimum up to DOCK_MAX_H, so this has to run again when the rows
  // or the screen change. On 1280 by 720 with rows 200 high, the dock sits at y 502 and is 1232
  // wide. Below a screen width of 48 the width stops at zero.
  const float h = std::min(DOCK_MAX_H, want.y);
  deploy_dock->set_position({DOCK_SIDE, s.y - DOCK_BOTTOM - h});
  deploy_dock->set_size({std::max(0.0f, s.x - 2.0f * DOCK_SIDE), h});
}

// Builds the card without its picture, name or role, and with the deployed tint not yet hidden.
// update_villager_card must follow before the card is right, as sync_cards sees to.
CoastalWatch::VillagerCardRecord CoastalWatch::make_villager_card(const Value& person) {
  VillagerCardRecord r;
  const std::int64_t id = engine::get_int(person, "id");
  auto card = std::make_unique<ui::PanelContainer>("Card" + std::to_string(id));
  card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {8, 6}));
  card->set_custom_minimum_size({CARD_W, CARD_H});
  r.card = card_row->add_child(std::move(card));
  ui::VBoxContainer* column = r.card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 2);
  column->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto ground = std::make_unique<ui::PanelContainer>("Ground");
  ground->add_theme_stylebox_override(
      "panel",
      SheetKit::flat_box(engine::Color::rgb8(0xF4EAD2), engine::Color::rgb8(0xD8C7A1), 6, {0, 0}));
  ground->set_mouse_filter(ui::MouseFilter::IGNORE);
  ground->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  ui::PanelContainer* face = column->add_child(std::move(ground));
  auto preview = std::make_unique<ResidentPreview>();
  preview->set_custom_minimum_size({66.0f, 70.0f});
  preview->set_mouse_filter(ui::MouseFilter::IGNORE);
  r.preview = face->add_child(std::move(preview));
  r.name_lbl = SheetKit::label(column, "", 13, HudArt::INK);
  r.name_lbl->set_auto_translate(false);
  r.name_lbl->set_horizontal_alignment(ui::HAlign::CENTER);
  // The role tag at the top right, the deployed tint over all, the button over everything.
  auto tag = std::make_unique<ui::Label>("Role");
  tag->add_theme_font_size_override("font_size", 11);
  tag->add_theme_color_override("font_color", HudArt::PEARL);
  tag->add_theme_stylebox_override(
      "normal", SheetKit::flat_box(engine::Color::rgba8(0x2A2420DD),
                                   engine::Color::rgba8(0x00000000), 4, {4, 1}, 0));
  tag->set_mouse_filter(ui::MouseFilter::IGNORE);
  tag->set_top_level(false);
  r.role_lbl = r.card->add_child(std::move(tag));
  r.role_lbl->set_size_flags_horizontal(ui::SIZE_SHRINK_END);
  r.role_lbl->set_size_flags_vertical(ui::SIZE_SHRINK_BEGIN);
  auto tint = std::make_unique<ui::ColorRect>("Deployed", engine::Color::rgba8(0x4B915366));
  tint->set_mouse_filter(ui::MouseFilter::IGNORE);
  ui::ColorRect* overlay = r.card->add_child(std::move(tint));
  ui::Label* check = SheetKit::label(overlay, "✓", 44, HudArt::PEARL);
  check->set_auto_translate(false);
  check->set_anchors_and_offsets_preset(ui::LayoutPreset::CENTER);
  r.sel_overlay = overlay;
  auto hit = std::make_unique<ui::Button>("Hit");
  // The button lies over the whole card, so its normal face is fully transparent; hover and press
  // add only a faint light or dark wash.
  hit->add_theme_stylebox_override(
      "normal", SheetKit::flat_box(engine::Color::rgba8(0x00000000),
                                   engine::Color::rgba8(0x00000000), 0, {0, 0}, 0));
  hit->add_theme_stylebox_override(
      "hover", SheetKit::flat_box(engine::Color::rgba8(0xFFFFFF18),
                                  engine::Color::rgba8(0x00000000), 6, {0, 0}, 0));
  hit->add_theme_stylebox_override(
      "pressed", SheetKit::flat_box(engine::Color::rgba8(0x00000020),
                                    engine::Color::rgba8(0x00000000), 6, {0, 0}, 0));
  hit->add_theme_stylebox_override("focus", HudArt::focus_ring());
  hit->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  r.hit = r.card->add_child(std::move(hit));
  HudArt::pad_badge(r.hit, "X", true);
  // The handlers keep the id by value and look the resident up again when used, so they hold no
  // reference to the person passed in here.
  r.hit->pressed.connect(r.hit->tracker(), [this, id] { toggle_villager(id); });
  r.hit->mouse_entered.connect(r.hit->tracker(), [this, id] { hovered_card_id = id; });
  r.hit->mouse_exited.connect(r.hit->tracker(), [this, id] {
    // Clears only its own id: if the pointer enters the next card before this one reports the
    // exit, a plain reset would wipe out the new hover.
    if (hovered_card_id == id) hovered_card_id = -1;
  });
  return r;
}

void CoastalWatch::update_villager_card(VillagerCardRecord& card, const Value& person,
                                        bool deployed) {
  card.preview->sync(person, 0.0f, sim().day);
  // Measured against 74 pixels, the card's width less 8.
  fit_name(card.name_lbl, Militia::label(sim(), person), CARD_W - 8.0f);
  // These are translation keys, not words. They rely on the label's automatic translation, which
  // make_villager_card turns off for the name and the tick but not for the role.
  card.role_lbl->set_text(engine::get_text(person, "weapon") == "bow" ? "DEFENSE_ARCHER"
                                                                      : "DEFENSE_FIGHTER");
  card.sel_overlay->set_visible(deployed);
}

// Matches the cards to the residents without rebuilding those that stay, so their controls and
// their places in the row survive a refresh. Expects b to be the board whose allies count as
// deployed.
void CoastalWatch::sync_cards(const Value& b) {
  // 1: the residents who can fight, in the village's order.
  std::vector<const Value*> eligible;
  // The list holds pointers into sim().people, so nothing below may add or remove residents while
  // it is in use.
  for (const Value& person : sim().people)
    if (Defense::eligible(sim(), person)) eligible.push_back(&person);
  // 2: cards of those who no longer can, and an earlier empty hint, go.
  for (auto it = card_order.begin(); it != card_order.end();) {
    const bool still = std::any_of(eligible.begin(), eligible.end(), [&](const Value* p) {
      return engine::get_int(*p, "id") == *it;
    });
    if (still) {
      ++it;
      continue;
    }
    if (auto found = card_widgets.find(*it); found != card_widgets.end()) {
      // Forgets the hover along with the card, so that hovered_card_id cannot name a card that is
      // gone.
      if (hovered_card_id == *it) hovered_card_id = -1;
      // Hidden at once because queue_free only asks for removal later; the record is erased now,
      // so no later call can reach its pointers.
      found->second.card->hide();
      found->second.card->queue_free();
      card_widgets.erase(found);
    }
    // erase returns the entry after the removed one, so the loop goes on without a step of its
    // own.
    it = card_order.erase(it);
  }
  // The hint shares the row with the cards, so it is dropped on each call and made again only if
  // nobody is eligible.
  if (empty_hint) {
    empty_hint->hide();
    empty_hint->queue_free();
    empty_hint = nullptr;
  }
  // 3: nobody to send.
  if (eligible.empty()) {
    empty_hint = SheetKit::label(card_row, engine::tr("DEFENSE_NO_MILITIA"), 15, HudArt::PEARL);
    empty_hint->set_auto_translate(false);
  }
  // 4: a card for each newcomer; every card brought up to date.
  for (const Value* person : eligible) {
    const std::int64_t id = engine::get_int(*person, "id");
    if (!card_widgets.count(id)) {
      card_widgets[id] = make_villager_card(*person);
      // A newcomer goes to the end, whatever the village's order. With cards 4 and 7, if 4 stops
      // being eligible for one call and then returns, the order becomes 7, 4.
      card_order.push_back(id);
    }
    update_villager_card(card_widgets[id], *person, occupant_for_id(b, id));
  }
  // 5: the strip's width follows the number of cards.
  const float w = strip_width(eligible.size(), size().x);
  card_frame->set_custom_minimum_size({w, STRIP_H});
}

// A board without an allies array counts as empty. A member still running in counts as deployed,
// since toggle_villager puts them on the board before the run starts.
bool CoastalWatch::occupant_for_id(const Value& b, std::int64_t id) {
  const Value* allies = engine::find(b, "allies");
  if (!allies || !allies->is_array()) return false;
  return std::any_of(allies->begin(), allies->end(),
                     [id](const Value& ally) { return engine::get_int(ally, "id") == id; });
}

int CoastalWatch::pick_deploy_cell(const Value& b, const Value& person) {
  // Marks the taken cells of the deployment rows only; an ally with no cell, or one beyond these
  // rows, blocks nothing.
  std::vector<bool> held(std::size_t(Defense::DEPLOY_ROWS * Defense::WIDTH), false);
  if (const Value* allies = engine::find(b, "allies"); allies && allies->is_array())
    for (const Value& ally : *allies) {
      const std::int64_t cell = engine::get_int(ally, "cell", -1);
      if (cell >= 0 && std::size_t(cell) < held.size()) held[std::size_t(cell)] = true;
    }
  const bool archer = engine::get_text(person, "weapon") == "bow";
  // Archers try row 0 first and others row 1, each falling back to the other row. With a WIDTH of
  // 8 and an empty board, an archer gets cell 3 and the next one 4, while a fighter gets 11. When
  // every cell tried is held the answer is -1.
  for (const int row : archer ? std::array<int, 2>{0, 1} : std::array<int, 2>{1, 0})
    for (const int column : COLUMNS) {
      const int cell = row * int(Defense::WIDTH) + column;
      if (!held[std::size_t(cell)]) return cell;
    }
  return -1;
}

void CoastalWatch::show_toast(const std::string& words) {
  toast_label->set_text(words);
  toast_label->show();
  // A new toast replaces the words of the last one and starts the full time again.
  toast_timer = TOAST_SECONDS;
}

// One press works both ways, according to whether the resident is on the board. Both ways go
// through Defense::deploy, where cell -1 takes the member off, and figures start moving only once
// it has agreed.
void CoastalWatch::toggle_villager(std::int64_t id) {
  if (!active_deployment()) return;
  const Value* person = Residents::find_resident(sim(), id);
  // Checked again at the press, because a card shows the state of the last sync and the resident
  // may have gone or become unfit since.
  if (!person || !Defense::eligible(sim(), *person)) return;
  Value& b = board();
  if (occupant_for_id(b, id)) {
    // Off the board: from wherever the member stands now.
    Value piece;
    // Copied before deploy takes the ally off the board, because start_retreat still needs the
    // piece afterwards.
    for (const Value& ally : b["allies"])
      if (engine::get_int(ally, "id") == id) piece = ally;
    Vec3 from;
    // A runner comes first: the board already places them on their cell while they are still on
    // the way. Dropping the run stops it from moving a member who is now leaving.
    if (auto run = runners.find(id); run != runners.end()) {
      from = run->second.pos;
      runners.erase(run);
    } else if (auto fig = field->troops.find("allies" + std::to_string(id));
               fig != field->troops.end() && fig->second) {
      // Otherwise the drawn figure's place is used, found under a key such as allies12; the cell's
      // own point is the last resort, when no figure exists.
      from = fig->second->actor.position;
    } else {
      const Defense::BoardPoint at = Defense::position_of(piece);
      from = {float(at.x), 0.0f, float(at.z)};
    }
    if (Defense::deploy(sim(), id, -1)) {
      start_retreat(id, piece, from);
      refresh();
    }
    return;
  }
  // 1, 2: a full board, or no cell left.
  if (count_on_board(b) >= std::int64_t(Defense::MAX_ALLIES))
    return show_toast(engine::tr("COAST_FULL"));
  const int cell = pick_deploy_cell(b, *person);
  if (cell < 0) return show_toast(engine::tr("COAST_NO_CELL"));
  // 3: from the gate, or from where a walk-off has got to.
  Vec3 from = GATE_SPAWN;
  bool via_gate = true;
  if (auto walk = retreaters.find(id); walk != retreaters.end()) {
    from = walk->second.pos;
    // Near the gate the way in still leads through it: a walk-off at z -5 turns back by the gate,
    // one at z -2 runs straight to the cell.
    via_gate = from.z < -3.4f;
    // The position is copied first, since erasing the record also destroys the walking figure it
    // owns; left in place, the same resident would be seen both leaving and arriving.
    retreaters.erase(walk);
  }
  // 4: on the board, running in at once.
  if (Defense::deploy(sim(), id, cell)) {
    start_run_in(id, from, cell, 0.0, via_gate);
    refresh();
  } else {
    // deploy has the last word and can refuse even after the count and the cell have passed; no
    // run has been started by then.
    show_toast(engine::tr("COAST_FULL_SHORT"));
  }
}

}  // namespace vellmar
