// The pack screen: the worn pack and the hotbar, the gear slots, copper, vitals and skills, and,
// by how it was opened, a building's stock, the home chest, the goods on a ground cell, a
// smith's or workshop's crafting list or the manor's workbench.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar {

class Board;
struct GridDragRecord;
class ItemGridPad;
class ItemDetailCard;
class PersonalPack;
class Village;

// What the pack asks of the hotbar lesson. The screen asks the gates only while the lesson
// blocks closing; without a lesson everything is allowed.
class PackLesson {
 public:
  using Cell = Grid::Cell;
  virtual ~PackLesson() = default;
  // The lesson runs while the pack may not be closed.
  virtual bool blocks_pack_close() const = 0;
  virtual bool allows_drag(Board* grid, const ItemPieceRecord* piece) const = 0;
  virtual bool allows_drop(Board* source, int id, Board* target, Cell cell) const = 0;
  virtual bool allows_select(Board* grid) const = 0;
  // The hotbar cell a pressed piece goes to while the lesson runs.
  virtual Cell designated_dest_cell() const = 0;
  // Each time the screen opens: the lesson may start; true when it did.
  virtual bool maybe_start(PersonalPack& pack) = 0;
  // After each of the screen's refreshes.
  virtual void on_pack_changed() = 0;
};

// The village scene as the pack screen reaches it.
class PackGame {
 public:
  virtual ~PackGame() = default;
  virtual Village& sim() = 0;
  virtual bool inside_manor() const = 0;
  // The avatar has the target among what it can act on from where it stands.
  virtual bool in_reach(const std::string& kind, std::int64_t id) const = 0;
  // Turns the book to the pack's tab and rebuilds it; closes the tab.
  virtual void show_pack_tab() = 0;
  virtual void close_pack_tab() = 0;
  // The book's tab button of the pack (focus goes there without a gamepad), or none.
  virtual engine::ui::Control* pack_tab_button() { return nullptr; }
  virtual void refresh_belt() {}
  virtual void notice(const std::string& text) { (void)text; }
  // Copper changed: the sundial clock's purse follows.
  virtual void clock_changed() {}
  // Makes the site the selected building and opens its window at the upgrade page.
  virtual void open_upgrade(int site) { (void)site; }
  // The hotbar lesson while one exists.
  virtual PackLesson* lesson() { return nullptr; }
  // The live portrait of the player (none: the paper frame stays empty) and showing a look on it.
  virtual std::unique_ptr<engine::ui::Control> make_portrait() { return nullptr; }
  virtual void show_portrait(engine::ui::Control* portrait, const engine::Value& player) {
    (void)portrait, (void)player;
  }
};

// The columns, cell size and card places of the screen for a width and height.
struct PackSizing {
  int side_columns = 6, shelf_columns = 0, side_width = 282;
  bool lesson_layout = false, one_column = false, hotbar_in_storage = false;
  bool storage_left = false, gear_left = false, gear_stacked = false;
  int available = 0, skill_columns = 3, bag_columns = 12, cell = 40;
  int bag_box_w = 0, bag_box_h = 0, shelf_display_columns = 0, right_min = 0;

  // `shelf_cells` 0: no second grid.
  static PackSizing plan(float screen_w, float screen_h, int shelf_cells, int bag_cells,
                         bool lesson_source, bool lesson_is_bag);
};

class PersonalPack : public engine::ui::Control {
 public:
  using Cell = Grid::Cell;
  static constexpr int SLOT_SIZE = 56;
  static constexpr int GROUND_GRID_CELLS = 35;
  // The slots in order with their glyph in the slot strip.
  static constexpr const char* SLOTS[4] = {"head", "body", "accessory_1", "backpack"};

  PersonalPack();
  ~PersonalPack() override;

  // Output item -> manor recipe, for every manor row with an action title, in table order.
  static const std::vector<std::pair<std::string, std::string>>& MANOR_WORK();

  // --- Opening ---------------------------------------------------------------------------------
  void open(PackGame* game, int at = -1, bool workbench = false);
  void open_indoor_chest(PackGame* game);
  void open_ground(PackGame* game, int cell);
  void close() { hide(); }
  void bind_item_details(ItemDetailCard* detail, Village& sim);
  void set_lesson_source(Board* board);
  void refresh();

  // --- State -----------------------------------------------------------------------------------
  PackGame* game = nullptr;
  int site = -1;
  int ground_cell = -1;
  bool indoor_chest = false;
  bool at_workbench = false;
  int page = 0;
  int selected_piece = -1;
  std::string selected_slot = "head";
  Board* lesson_source = nullptr;
  engine::ui::Button* pending_return = nullptr;

  Board* bag = nullptr;
  Board* hotbar = nullptr;
  Board* shelf = nullptr;
  ItemGridPad* pad = nullptr;

  // --- Actions (the bindings call these; tests may too) ----------------------------------------
  void _select(int id, Board* grid);
  bool _drop(Board* source, int id, Cell cell, int quantity, Board* target);
  void _drop_group(Board* source, const std::vector<int>& ids, Cell offset, Board* target);
  void _show_piece(int id, Board* grid);
  bool _can_start_drag(Board* grid, const ItemPieceRecord* piece);
  bool _can_drop_at(Board* source, const GridDragRecord& data, Cell cell, Board* target);
  void _choose_slot(const std::string& slot);
  void _wear(const std::string& slot = {});
  void _take_off();
  bool _can_equip(const std::string& slot, const std::any& data);
  void _equip_drop(const std::string& slot, const std::any& data);
  void _store_pack();
  void _equip_bag(int id);
  void _refresh_returns();
  void _buyback(engine::ui::Button* button);
  void _forge(const std::string& item);
  void _manor_work(const std::string& item);
  void _turn(int by);
  void _upgrade_locker();
  bool _near() const;
  bool _store_shown() const;
  // Writes the details line under the cards.
  void _say(std::string text);

  // --- What the screen shows (read by tests and the lesson) ------------------------------------
  bool second_grid() const { return indoor_chest || site >= 0 || ground_cell >= 0; }
  bool lesson_running() const;
  std::string details_text() const;
  std::string storage_title() const { return storage_title_text_; }
  std::string pack_title() const;
  const PackSizing& sizing() const { return sizing_; }
  engine::ui::Button* slot_button(int index) const { return slot_buttons_[std::size_t(index)]; }
  engine::ui::Button* wear_button() const { return wear_; }
  engine::ui::Button* take_off_button() const { return take_off_; }
  engine::ui::Button* store_button() const { return store_; }
  engine::ui::Button* upgrade_button() const { return upgrade_; }
  engine::ui::Button* previous_button() const { return previous_; }
  engine::ui::Button* next_button() const { return next_; }
  engine::ui::Button* swap_button() const { return swap_; }
  // The sell-back buttons in list order (tool row, then the storage column).
  std::vector<engine::ui::Button*> return_buttons() const;
  std::vector<engine::ui::Button*> recipe_buttons() const;
  engine::ui::Control* craft_card() const { return craft_card_; }
  engine::ui::Control* storage_card() const { return storage_card_; }
  engine::ui::Control* bag_box() const { return bag_box_; }
  // The screen's outer scroll area and the bag's own (the hotbar lesson holds both at the top).
  engine::ui::ScrollContainer* holder() const { return scroll_; }
  engine::ui::ScrollContainer* bag_scroll() const { return bag_box_; }
  engine::ui::Label* skill_label(int index) const;
  float skill_ratio(int index) const;
  engine::ui::Control* portrait() const { return portrait_; }
  // The icon drawn within a square of `pixels`, its aspect kept.
  static engine::ui::TextureInfo fitted(engine::ui::TextureInfo icon, float pixels);
  // The sale name of a piece: the name, a rod's " Lv." level and its float in brackets.
  static std::string sale_name(const ItemPieceRecord& piece);

 protected:
  void _on_visibility_changed() override;

 private:
  struct Offer {
    engine::ui::Button* button = nullptr;
    Board* from = nullptr;
    engine::Value piece;  // a copy carrying the piece's stamp
    std::string text;     // the offer's caption
    bool pack = false;
  };

  void _build();
  void _build_personal(engine::ui::Control* column);
  void _build_storage(engine::ui::Control* column);
  void _build_gear(engine::ui::Control* column);
  void _build_skills(engine::ui::Control* column);
  void _build_craft(engine::ui::Control* column);
  void _bind();
  bool _enter();
  void _fill_recipes(bool smith);
  void _refresh_hotbar_heading();
  void _refresh_gear();
  void _refresh_skills();
  void _sync_skill_bars();
  void _refresh_shelf(bool& hidden);
  void _refresh_craft();
  void _relayout();
  void _relink_focus();
  Village& _sim() const;
  ItemGridRecord* _shelf_grid();
  std::string _recipe_block(const std::string& item, bool manor) const;
  void _add_offer(const ItemPieceRecord& piece, Board* from);
  void _moved_stock();

  PackSizing sizing_;
  std::vector<Offer> offers_;
  std::string details_;
  std::string storage_title_text_;
  bool built_ = false;
  bool walking_tip_ = false;
  bool relayout_queued_ = false;

  engine::ui::ScrollContainer* scroll_ = nullptr;
  engine::ui::GridContainer* columns_ = nullptr;
  engine::ui::VBoxContainer* left_ = nullptr;
  engine::ui::VBoxContainer* right_ = nullptr;
  engine::ui::Control* personal_card_ = nullptr;
  engine::ui::Control* storage_card_ = nullptr;
  engine::ui::Control* gear_card_ = nullptr;
  engine::ui::Control* skills_card_ = nullptr;
  engine::ui::Control* craft_card_ = nullptr;
  engine::ui::VBoxContainer* personal_ = nullptr;
  engine::ui::VBoxContainer* storage_ = nullptr;
  engine::ui::Label* details_label_ = nullptr;
  engine::ui::Label* pack_title_ = nullptr;
  engine::ui::PanelContainer* space_badge_ = nullptr;
  engine::ui::Control* touch_tools_ = nullptr;
  engine::ui::ScrollContainer* bag_box_ = nullptr;
  engine::ui::Control* bag_frame_ = nullptr;
  engine::ui::Label* hotbar_heading_ = nullptr;
  engine::ui::Control* hotbar_frame_ = nullptr;
  engine::ui::HFlowContainer* tool_row_ = nullptr;
  engine::ui::Label* storage_title_ = nullptr;
  engine::ui::VBoxContainer* pack_returns_ = nullptr;
  engine::ui::HBoxContainer* pages_ = nullptr;
  engine::ui::Label* gear_title_ = nullptr;
  engine::ui::GridContainer* gear_body_ = nullptr;
  std::array<engine::ui::Button*, 4> slot_buttons_{};
  engine::ui::Control* portrait_ = nullptr;
  engine::ui::Control* portrait_frame_ = nullptr;
  std::vector<Board*> manor_strips_;
  engine::ui::Label* wallet_ = nullptr;
  engine::ui::Label* vitals_ = nullptr;
  engine::ui::Label* walking_ = nullptr;
  engine::ui::Button* speed_help_ = nullptr;
  engine::ui::GridContainer* skill_grid_ = nullptr;
  std::vector<engine::ui::Label*> skill_labels_;
  std::vector<float> skill_ratios_;
  std::vector<engine::ui::Control*> skill_bars_;
  engine::ui::Label* craft_title_ = nullptr;
  engine::ui::VBoxContainer* manor_rows_ = nullptr;
  std::vector<std::pair<std::string, engine::ui::Button*>> manor_buttons_;
  engine::ui::VBoxContainer* recipe_list_ = nullptr;
  std::vector<std::pair<std::string, engine::ui::Button*>> recipes_;
  engine::ui::Button* wear_ = nullptr;
  engine::ui::Button* take_off_ = nullptr;
  engine::ui::Button* store_ = nullptr;
  engine::ui::Button* upgrade_ = nullptr;
  engine::ui::Button* previous_ = nullptr;
  engine::ui::Button* next_ = nullptr;
  engine::ui::Button* swap_ = nullptr;
  std::unique_ptr<engine::Tracker> links_;
};

}  // namespace vellmar
