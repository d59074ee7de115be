// The pack screen's cards, built once: the personal card with the bag and the hotbar, the storage
// card, the gear card with slots and portrait, the skills card and the craft card, and the
// bindings of their grids, slots and buttons.
#include <algorithm>
#include <memory>

#include "engine/core/translation.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// A gear slot: a square button that takes drops for its slot.
class GearSlot : public ui::Button {
 public:
  // The base class is initialised first, so the name is built from slot before the string is moved
  // into slot_. The button decides nothing itself: both drag hooks hand the question back to the
  // pack with this slot's name, so the rules for what fits stay in one place.
  GearSlot(PersonalPack* pack, std::string slot)
      : Button("Slot_" + slot), pack_(pack), slot_(std::move(slot)) {
    set_custom_minimum_size({float(PersonalPack::SLOT_SIZE), float(PersonalPack::SLOT_SIZE)});
    set_text({});
  }
  bool can_drop_data(ui::vec2 at, const std::any& data) override {
    (void)at;
    return pack_->_can_equip(slot_, data);
  }
  void drop_data(ui::vec2 at, const std::any& data) override {
    (void)at;
    pack_->_equip_drop(slot_, data);
  }

 private:
  // Not owned. The pack passes itself in from _build_gear and holds the button in its own tree.
  PersonalPack* pack_;
  std::string slot_;
};

// Over the bottom of the pack's scroll area while more of the page lies below: a fading band
// and a chevron, so that a card cut off at the edge reads as "scroll on", not as the end.
class ScrollCue : public ui::Control {
 public:
  // The cue covers the whole pack, so it must ignore the mouse or it would take the presses meant
  // for the cards below. It hides itself and has to come back, so it depends on _process being run
  // while it is hidden.
  explicit ScrollCue(ui::ScrollContainer* scroll) : Control("ScrollCue"), scroll_(scroll) {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(ui::MouseFilter::IGNORE);
    set_process(true);
  }
  // What is left to scroll is the maximum minus the current offset, with one pixel of slack for
  // rounding. With a maximum of 300, an offset of 200 leaves 100 and shows the cue, while 299.5
  // leaves 0.5 and does not.
  bool cueing() const {
    return scroll_ && scroll_->is_visible_in_tree() &&
           scroll_->max_scroll().y - scroll_->scroll_vertical() > 1.0f;
  }

 protected:
  // Shown exactly while the page goes on below the edge.
  void _process(double) override { set_visible(cueing()); }
  void _draw(ui::Canvas& c) override {
    // Asked again here because the scroll offset may have changed since _process last set the
    // visibility.
    if (!cueing()) return;
    // Drawing is in this control's own coordinates, so the scroll area's global rectangle is
    // shifted back by the cue's global position.
    const ui::Rect2 area = scroll_->global_rect().moved(-global_rect().position);
    constexpr float BAND = 18.0f;
    // Six strips, each 3 high, fill the 18 pixel band from the top down. The opacity climbs from
    // 0.05 to 0.30, and the last strip starts 3 above the edge and ends exactly on it.
    for (int i = 0; i < 6; ++i) {
      engine::Color fade = HudArt::INK;
      fade.a = 0.05f * float(i + 1);
      const float h = BAND / 6.0f;
      c.rect({{area.position.x, area.end().y - BAND + h * float(i)}, {area.size.x, h}}, fade);
    }
    // The chevron points down: its tip is 4 above the lower edge and its base, 18 wide, is 9 above
    // the tip.
    const ui::vec2 tip{area.center().x, area.end().y - 4.0f};
    c.triangle(tip + ui::vec2(-9.0f, -9.0f), tip + ui::vec2(9.0f, -9.0f), tip, HudArt::INK);
  }

 private:
  ui::ScrollContainer* scroll_ = nullptr;
};

// A thin progress bar under a skill's label.
class SkillBar : public ui::Control {
 public:
  SkillBar() : Control("SkillBar") {
    set_custom_minimum_size({60, 5});
    set_mouse_filter(ui::MouseFilter::IGNORE);
  }
  // Written by _sync_skill_bars. It may hold any value, since drawing clamps it.
  float ratio = 0.0f;

 protected:
  void _draw(ui::Canvas& c) override {
    const ui::vec2 s = size();
    c.rect({{0, 0}, s}, SheetKit::ROW_EDGE);
    // A bar 60 wide with a ratio of 0.25 is filled for 15 pixels, and a ratio of 1.4 fills the
    // full 60 and no more.
    c.rect({{0, 0}, {s.x * std::clamp(ratio, 0.0f, 1.0f), s.y}}, HudArt::ACCENT);
  }
};

}  // namespace

// Only the empty, hidden control is made here. The cards come with _build, which bind_item_details
// runs if it has not happened yet, so the grid and card pointers must not be used before that.
PersonalPack::PersonalPack() : Control("PersonalPack") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  hide();
}

PersonalPack::~PersonalPack() = default;

// The order matters: the three boards are made first, then the cards that adopt them, and _bind
// comes last because it hooks the finished boards. Running this twice would add a second body,
// which is what built_ guards against in bind_item_details.
void PersonalPack::_build() {
  built_ = true;
  auto* body = add_child(std::make_unique<ui::VBoxContainer>("Body"));
  body->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  scroll_ = body->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
  scroll_->set_horizontal_enabled(false);
  scroll_->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  columns_ = scroll_->add_child(std::make_unique<ui::GridContainer>("Columns", 2));
  columns_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  left_ = columns_->add_child(std::make_unique<ui::VBoxContainer>("Left"));
  left_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  right_ = columns_->add_child(std::make_unique<ui::VBoxContainer>("Right"));
  for (ui::VBoxContainer* column : {left_, right_})
    column->add_theme_constant_override("separation", 10);

  // From here until a card mounts them, the boards are bare pointers that nothing owns. Each must
  // be wrapped in a unique_ptr exactly once: the bag and hotbar in _build_personal, the shelf in
  // _build_storage. All three are needed up front because the personal card's touch tools take the
  // shelf too.
  bag = std::make_unique<Board>("Bag").release();
  hotbar = std::make_unique<Board>("Hotbar").release();
  shelf = std::make_unique<Board>("Shelf").release();
  _build_personal(left_);
  _build_storage(right_);
  _build_gear(right_);
  _build_skills(left_);
  _build_craft(left_);

  // A child of the pack itself and not of body, so the vertical box gives it no row of its own.
  add_child(std::make_unique<ScrollCue>(scroll_));
  details_label_ = SheetKit::label(body, details_, 14);
  // The messages passed to _say are already translated, with names and numbers filled in, so the
  // label must not look them up again.
  details_label_->set_auto_translate(false);
  details_label_->set_autowrap(true);
  pad = body->add_child(std::make_unique<ItemGridPad>());
  // Moves made on the pad go through the same _drop as mouse drops and presses, so the lesson,
  // distance and pack rules hold for them as well.
  pad->mount(
      {bag, hotbar, shelf},
      [this](Board* source, int id, Cell cell, int count, Board* target) {
        return _drop(source, id, cell, count, target);
      },
      true);
  _bind();
  // A resize arrives during layout: the cards move between columns once it is over.
  resized.connect(tracker(), [this] {
    // Without a tree there is no queue to defer to, so the cards are laid out at once.
    if (!tree()) return _relayout();
    // Several resizes before the deferred call runs lead to a single relayout.
    if (relayout_queued_) return;
    relayout_queued_ = true;
    // The deferred call can outlive the pack. The weak pointer expires with the tracker's token,
    // and the check comes before anything is read through this.
    tree()->call_deferred([this, alive = std::weak_ptr<void>(tracker().token())] {
      if (alive.expired()) return;
      // Cleared before the relayout, so that a resize caused by moving the cards can queue another
      // pass.
      relayout_queued_ = false;
      _relayout();
    });
  });
  game::Controls::changed().connect(tracker(), [this] { _refresh_hotbar_heading(); });
}

void PersonalPack::_build_personal(ui::Control* column) {
  personal_ = SheetKit::card(column);
  // The kit returns the inside of the card. Its parent is kept as well, for work on the card as a
  // whole, such as the hide() calls in _build_storage and _build_craft.
  personal_card_ = personal_->parent_control();
  auto* band = SheetKit::section_title(personal_, {});
  // The title label is the band's last child only at this moment. It has to be fetched before the
  // badge and the touch tools join the band, because the static_cast would not notice a different
  // control.
  pack_title_ = static_cast<ui::Label*>(band->child(band->child_count() - 1));
  pack_title_->set_auto_translate(false);
  space_badge_ = SheetKit::pill(band, {});
  touch_tools_ = Board::add_touch_tools(band, {bag, hotbar, shelf});
  bag_box_ = personal_->add_child(std::make_unique<ui::ScrollContainer>("BagBox"));
  bag_box_->set_horizontal_enabled(false);
  bag_box_->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  // The temporary unique_ptr takes back the ownership released in _build and passes it on to the
  // frame. The bag member stays as a plain pointer for use.
  Board::mount_pack_frame(bag_box_, std::make_unique<ui::PanelContainer>("BagFrame"),
                          std::unique_ptr<Board>(bag));
  // For the bag the stored frame is the scroll box around everything, not the panel created just
  // above. For the hotbar it is the board's direct parent.
  bag_frame_ = bag_box_;
  hotbar_heading_ = SheetKit::label(personal_, {}, 14);
  hotbar_heading_->set_auto_translate(false);
  hotbar_heading_->set_autowrap(true);
  Board::mount_pack_frame(personal_, std::make_unique<ui::PanelContainer>("HotbarFrame"),
                          std::unique_ptr<Board>(hotbar));
  // Read after mounting, because the board gets its parent only there.
  hotbar_frame_ = hotbar->parent_control();
  tool_row_ = personal_->add_child(std::make_unique<ui::HFlowContainer>("ToolReturns"));
  tool_row_->hide();
}

void PersonalPack::_build_storage(ui::Control* column) {
  storage_ = SheetKit::card(column);
  storage_card_ = storage_->parent_control();
  auto* band = SheetKit::section_title(storage_, {});
  // As on the personal card, the title is taken while it is still the last child, before the
  // upgrade button is added to the same band.
  storage_title_ = static_cast<ui::Label*>(band->child(band->child_count() - 1));
  storage_title_->set_auto_translate(false);
  upgrade_ = SheetKit::small_button(band, {}, [this] { _upgrade_locker(); });
  upgrade_->set_auto_translate(false);
  upgrade_->hide();
  Board::mount_pack_frame(storage_, std::make_unique<ui::PanelContainer>("ShelfFrame"),
                          std::unique_ptr<Board>(shelf));
  store_ = SheetKit::small_button(storage_, "PACK_STORE_BAG", [this] { _store_pack(); });
  pack_returns_ = storage_->add_child(std::make_unique<ui::VBoxContainer>("PackReturns"));
  pages_ = storage_->add_child(std::make_unique<ui::HBoxContainer>("Pages"));
  previous_ = SheetKit::small_button(pages_, "PACK_PREVIOUS", [this] { _turn(-1); });
  next_ = SheetKit::small_button(pages_, "PACK_NEXT", [this] { _turn(1); });
  // The storage card is built in full but starts hidden, so its grid and buttons exist and can be
  // bound before any storage is opened.
  storage_card_->hide();
}

void PersonalPack::_build_gear(ui::Control* column) {
  auto* gear = SheetKit::card(column);
  gear_card_ = gear->parent_control();
  auto* band = SheetKit::section_title(gear, {});
  gear_title_ = static_cast<ui::Label*>(band->child(band->child_count() - 1));
  gear_title_->set_auto_translate(false);
  // Two columns: the figure, with the portrait between its slots, and beside it the wallet, vitals
  // and buttons.
  gear_body_ = gear->add_child(std::make_unique<ui::GridContainer>("GearBody", 2));
  auto* figure = gear_body_->add_child(std::make_unique<ui::HBoxContainer>("Figure"));
  auto* left = figure->add_child(std::make_unique<ui::VBoxContainer>("SlotsLeft"));
  auto* frame = figure->add_child(std::make_unique<ui::PanelContainer>("Portrait"));
  frame->set_custom_minimum_size({112, 144});
  frame->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 6, {2, 2}));
  auto* paper = frame->add_child(std::make_unique<ui::TextureRect>("Frame"));
  paper->set_texture(HudArt::texture("assets/vellmar/hud/ledger_portrait"));
  paper->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* right = figure->add_child(std::make_unique<ui::VBoxContainer>("SlotsRight"));
  // The first two entries of SLOTS go to the left of the portrait and the last two to the right.
  // slot_buttons_ keeps the same index as SLOTS, which bind_item_details relies on.
  for (int i = 0; i < 4; ++i) {
    ui::Control* holder = i < 2 ? static_cast<ui::Control*>(left) : right;
    const std::string slot = SLOTS[i];
    auto* b = holder->add_child(std::make_unique<GearSlot>(this, slot));
    // The slot name is captured by value, since the loop's string is gone by the time the button
    // is pressed.
    b->pressed.connect(tracker(), [this, slot] { _choose_slot(slot); });
    slot_buttons_[std::size_t(i)] = b;
  }
  auto* stats = gear_body_->add_child(std::make_unique<ui::VBoxContainer>("Stats"));
  auto* wallet = stats->add_child(std::make_unique<ui::HBoxContainer>("Wallet"));
  auto* coin = wallet->add_child(std::make_unique<ui::TextureRect>("Copper"));
  coin->set_texture(HudArt::item_icon("copper"));
  coin->set_custom_minimum_size({22, 22});
  coin->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  wallet_ = SheetKit::label(wallet, {}, 15);
  wallet_->set_auto_translate(false);
  vitals_ = SheetKit::label(stats, {}, 14);
  vitals_->set_auto_translate(false);
  auto* buttons = stats->add_child(std::make_unique<ui::HBoxContainer>("GearButtons"));
  wear_ = SheetKit::small_button(buttons, "PACK_WEAR", [this] { _wear(); });
  take_off_ = SheetKit::small_button(buttons, {}, [this] { _take_off(); });
  take_off_->set_auto_translate(false);
  portrait_frame_ = frame;
}

void PersonalPack::_build_skills(ui::Control* column) {
  auto* skills = SheetKit::card(column);
  skills_card_ = skills->parent_control();
  auto* band = SheetKit::section_title(skills, "PACK_SKILLS");
  // The button flips walking_tip_, and the label's visibility and the button's own caption follow
  // it. walking_ is assigned a few lines further down, which is early enough because the lambda
  // reads it only on a press.
  speed_help_ = SheetKit::small_button(band, "PACK_MOVEMENT_HELP", [this] {
    walking_tip_ = !walking_tip_;
    walking_->set_visible(walking_tip_);
    speed_help_->set_text(walking_tip_ ? "PACK_MOVEMENT_HIDE" : "PACK_MOVEMENT_HELP");
    // Scrolled to only on opening; on closing there is nothing to bring into view.
    if (walking_tip_) ui::ScrollContainer::reveal(walking_);
  });
  speed_help_->set_icon(fitted(HudArt::item_icon("travel_shoes"), 22));
  walking_ = SheetKit::label(skills, {}, 14);
  walking_->set_auto_translate(false);
  walking_->set_autowrap(true);
  walking_->hide();
  skill_grid_ = skills->add_child(std::make_unique<ui::GridContainer>("Skills", 3));
  skill_grid_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // Labels, bars and ratios are appended together, so one index means the same skill in all three
  // lists, in the order of Skills::NAMES(). Ratios start at zero, which draws an empty bar.
  for (const auto& [id, name] : Skills::NAMES()) {
    auto* cell = skill_grid_->add_child(std::make_unique<ui::VBoxContainer>("Skill_" + id));
    cell->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    ui::Label* label = SheetKit::label(cell, {}, 13);
    label->set_auto_translate(false);
    if (id == "wood") label->set_tooltip_text("PACK_LOGGING_SKILL");
    auto* bar = cell->add_child(std::make_unique<SkillBar>());
    skill_labels_.push_back(label);
    skill_bars_.push_back(bar);
    skill_ratios_.push_back(0.0f);
  }
}

void PersonalPack::_build_craft(ui::Control* column) {
  auto* craft = SheetKit::card(column);
  craft_card_ = craft->parent_control();
  auto* band = SheetKit::section_title(craft, {});
  craft_title_ = static_cast<ui::Label*>(band->child(band->child_count() - 1));
  manor_rows_ = craft->add_child(std::make_unique<ui::VBoxContainer>("ManorRows"));
  recipe_list_ = craft->add_child(std::make_unique<ui::VBoxContainer>("Recipes"));
  recipe_list_->hide();
  craft_card_->hide();
  // One row per manor job, holding the product, its name, a strip of the materials and the craft
  // button.
  for (const auto& [item, recipe] : MANOR_WORK()) {
    auto* row = manor_rows_->add_child(std::make_unique<ui::HBoxContainer>("Work_" + item));
    // The chip has to stay the row's first child: bind_item_details finds it as child 0 of the
    // craft button's parent.
    SheetKit::chip(row, item, 1);
    ui::Label* name = SheetKit::label(row, Economy::result_name(item), 14);
    name->set_auto_translate(false);
    name->set_custom_minimum_size({72, 0});
    auto strip = std::make_unique<Board>("Materials");
    // The plain pointer is taken before the board is moved into its frame, because strip is empty
    // afterwards.
    Board* b = strip.get();
    Board::mount_pack_frame(row, std::make_unique<ui::PanelContainer>("Strip"), std::move(strip));
    const auto needs = manor_ingredients(item);
    // At least seven cells wide, so short strips have equal length: three materials give a 7 by 1
    // grid with four cells empty, and nine materials give 9 by 1.
    ItemGridRecord g = Grid::create(std::max<int>(7, int(needs.size())), 1);
    int x = 0;
    for (const auto& [material, count] : needs) {
      // Each material gets the next cell to the right, the first at column 0 and the second at
      // column 1. The id is asked for again each time, since it depends on the pieces already in
      // the grid.
      Grid::put_at(g, material, engine::Value::object(), int(count), {x++, 0}, Grid::next_id(g));
    }
    b->set_cell_size(42);
    b->show_single_quantity = true;
    // The strip only displays what is needed, so no piece can be dragged out of it.
    b->can_start_drag = [](Board*, const ItemPieceRecord*) { return false; };
    b->set_grid(g);
    // The item is copied into the lambda, so a later press does not depend on the loop variable.
    auto* button =
        SheetKit::small_button(row, "INPUT_CRAFT_BUTTON", [this, i = item] { _manor_work(i); });
    // Inside this if, row is the recipe record and hides the container of the same name. When the
    // recipe is not in the table, the button keeps its ordinary name.
    if (const VlRecipe* row = ConfigDB::tables().tbRecipe.get_item(recipe))
      button->set_accessible_name(ConfigDB::display_text("recipe", *row, "action_title"));
    // Buttons and strips are appended once per job and so share the same order.
    manor_buttons_.emplace_back(item, button);
    manor_strips_.push_back(b);
  }
}

void PersonalPack::_sync_skill_bars() {
  for (std::size_t i = 0; i < skill_bars_.size(); ++i) {
    // The list holds a more general type because SkillBar is local to this file. The cast holds as
    // long as _build_skills is the one place that fills the list, and only with SkillBars.
    auto* bar = static_cast<SkillBar*>(skill_bars_[i]);
    bar->ratio = skill_ratios_[i];
  }
}

void PersonalPack::_bind() {
  // Each handler captures its own board b as the target, while the source comes with the signal.
  // One set of handlers thus covers moves within a grid and between any two of the three.
  for (Board* b : {bag, hotbar, shelf}) {
    b->keyboard_navigation = true;
    b->piece_pressed.connect(tracker(), [this, b](int id) { _select(id, b); });
    b->piece_dropped.connect(tracker(), [this, b](Board* source, int id, Cell cell, int qty) {
      _drop(source, id, cell, qty, b);
    });
    b->group_dropped.connect(tracker(),
                             [this, b](Board* source, std::vector<int> ids, Cell offset) {
                               _drop_group(source, ids, offset, b);
                             });
    // A right press over a piece shows its details (the grid leaves that button to its page).
    b->gui_input.connect(tracker(), [this, b](const engine::InputEvent& e) {
      // Only the press counts; the release of the same button is dropped, or one click would show
      // the details twice.
      if (e.type != engine::InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_RIGHT ||
          !e.pressed)
        return;
      if (const ItemPieceRecord* piece = b->piece_at_point(e.position))
        _show_piece(int(engine::get_int(*piece, "id")), b);
    });
    // These two hooks only permit or refuse a drag. The move itself is checked again in _drop and
    // _drop_group.
    b->can_start_drag = [this](Board* grid, const ItemPieceRecord* piece) {
      return _can_start_drag(grid, piece);
    };
    b->can_drop_at = [this, b](Board* source, const GridDragRecord& data, Cell cell) {
      return _can_drop_at(source, data, cell, b);
    };
  }
}

void PersonalPack::bind_item_details(ItemDetailCard* detail, Village& sim) {
  // Without a card nothing happens, not even the build. With one, the build must come first,
  // because the boards, strips and slot buttons used below do not exist earlier.
  if (!detail) return;
  if (!built_) _build();
  for (Board* b : {bag, shelf, hotbar}) detail->watch_grid(b, sim);
  for (Board* b : manor_strips_) detail->watch_grid(b, sim);
  for (std::size_t i = 0; i < manor_buttons_.size(); ++i) {
    const std::string item = manor_buttons_[i].first;
    auto* chip = dynamic_cast<ui::Control*>(manor_buttons_[i].second->parent_control()->child(0));
    detail->watch(chip, sim, [item](ui::vec2) {
      // The chip shows no real piece, so a minimal one with just the item id is made for the card.
      engine::Value piece = engine::Value::object();
      piece["item"] = item;
      return piece;
    });
  }
  // The slot callbacks keep a pointer to the village and read the player on each call, so they
  // report what is worn at that time. The village must therefore outlive them.
  const Village* village = &sim;
  for (int i = 0; i < 4; ++i) {
    const std::string slot = SLOTS[i];
    detail->watch(slot_buttons_[std::size_t(i)], sim, [village, slot](ui::vec2) {
      const PlayerRecord& p = village->player;
      // The worn pack is stored under pack_kind, while for the other slots the slot name is itself
      // the player's field.
      const std::string item = engine::get_text(p, slot == "backpack" ? "pack_kind" : slot);
      // An empty slot yields a null value instead of a piece.
      if (item.empty()) return engine::Value();
      engine::Value piece = engine::Value::object();
      piece["item"] = item;
      // The worn pack's contents live in the player's bag, so they are attached here to make the
      // piece look like a pack with its pocket filled.
      if (slot == "backpack") piece["pocket"] = p["bag"];
      return piece;
    });
  }
}

}  // namespace vellmar
