// The pack screen's sizing: columns, cell size and where each card goes for the screen's width,
// and applying that plan to the cards and grids.
#include <algorithm>

#include "engine/ui/containers.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar {

namespace {

// The largest divisor of `cells` not above `limit` (at least 1).
int divisor_up_to(int cells, int limit) {
  for (int d = std::max(1, std::min(cells, limit)); d > 1; --d)
    if (cells % d == 0) return d;
  return 1;
}

}  // namespace

PackSizing PackSizing::plan(float screen_w, float screen_h, int shelf_cells, int bag_cells,
                            bool lesson_source, bool lesson_is_bag) {
  PackSizing s;
  const int width = int(screen_w) - 20;
  const bool shelf = shelf_cells > 0;
  s.side_columns = width >= 860 ? 8 : 6;
  s.shelf_columns = shelf ? divisor_up_to(shelf_cells, s.side_columns) : 0;
  s.side_width = shelf ? std::max(205, s.shelf_columns * 42 + 36) : 282;
  s.lesson_layout = lesson_source && shelf && (screen_h < 355 || width < 600);
  s.one_column = !s.lesson_layout && width < 296 + s.side_width;
  s.hotbar_in_storage = s.lesson_layout && lesson_is_bag;
  s.storage_left = s.one_column && shelf;
  s.gear_left = shelf && !s.one_column;
  s.available = s.one_column ? width - 44 : width - s.side_width - 56;
  s.gear_stacked = (!shelf && !s.one_column) || s.available < 485;
  s.skill_columns = s.available < 485 ? 2 : 3;
  s.bag_columns = s.available >= 480 ? 12 : 6;
  s.cell = std::clamp(s.available / s.bag_columns, 40, 53);
  if (shelf && !s.one_column) {
    s.cell = std::min(s.cell, (width - 92) / (s.bag_columns + s.shelf_columns));
    s.cell = std::clamp(s.cell, s.lesson_layout ? 31 : 38, 50);
  }
  const int rows = std::max(1, (bag_cells + s.bag_columns - 1) / s.bag_columns);
  s.bag_box_w = s.bag_columns * s.cell + 14;
  s.bag_box_h = std::min(rows * s.cell + 8, std::clamp(int(screen_h) - 208, 128, 196));
  if (shelf) {
    const int limit = s.one_column ? std::min(12, (width - 32) / std::max(1, s.cell))
                                   : std::min(12, s.side_columns);
    s.shelf_display_columns = divisor_up_to(shelf_cells, limit);
    s.right_min = s.one_column ? 0 : s.shelf_display_columns * s.cell + 32;
  } else {
    s.right_min = s.one_column ? 0 : s.side_width;
  }
  return s;
}

void PersonalPack::_relayout() {
  if (!built_ || size().x <= 0) return;
  const int shelf_cells = second_grid() ? shelf->capacity() : 0;
  sizing_ = PackSizing::plan(size().x, size().y, shelf_cells, bag->capacity(),
                             lesson_source != nullptr, lesson_source == bag);
  const PackSizing& s = sizing_;
  for (Board* b : {bag, hotbar, shelf}) b->set_cell_size(s.cell);
  bag->display_columns = hotbar->display_columns = s.bag_columns;
  shelf->display_columns = s.shelf_display_columns;
  for (Board* b : {bag, hotbar, shelf}) b->relayout();
  bag_box_->set_custom_minimum_size({float(s.bag_box_w), float(s.bag_box_h)});

  // The hotbar heading and grid: first in the storage card in the bag lesson, else after the bag.
  engine::ui::Control* hotbar_home = s.hotbar_in_storage ? storage_ : personal_;
  for (engine::ui::Control* part :
       {static_cast<engine::ui::Control*>(hotbar_heading_), hotbar_frame_}) {
    if (part->parent_control() != hotbar_home) {
      hotbar_home->add_child(part->parent_control()->remove_child(part));
    }
  }
  if (s.lesson_layout) {
    hotbar_home->move_child(hotbar_heading_, 0);
    hotbar_home->move_child(hotbar_frame_, 1);
  } else if (!s.hotbar_in_storage) {
    // After the title band, the bag's box (its frame) and before the tool row.
    personal_->move_child(hotbar_heading_, bag_frame_->index() + 1);
    personal_->move_child(hotbar_frame_, bag_frame_->index() + 2);
  }

  // Cards into their columns, in order.
  std::vector<engine::ui::Control*> left, right;
  if (craft_card_->visible()) left.push_back(craft_card_);
  if (s.storage_left) left.push_back(storage_card_);
  left.push_back(personal_card_);
  if (s.gear_left) left.push_back(gear_card_);
  left.push_back(skills_card_);
  if (!craft_card_->visible()) left.push_back(craft_card_);
  if (!s.storage_left) right.push_back(storage_card_);
  if (!s.gear_left) right.push_back(gear_card_);
  const auto place = [](engine::ui::VBoxContainer* column,
                        const std::vector<engine::ui::Control*>& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      engine::ui::Control* card = cards[i];
      if (card->parent_control() != column) {
        column->add_child(card->parent_control()->remove_child(card));
      }
      column->move_child(card, i);
    }
  };
  place(left_, left);
  place(right_, right);
  columns_->set_columns(s.one_column ? 1 : 2);
  right_->set_custom_minimum_size({float(s.right_min), 0});
  gear_body_->set_columns(s.gear_stacked ? 1 : 2);
  skill_grid_->set_columns(s.skill_columns);
  _relink_focus();
}

}  // namespace vellmar

namespace vellmar {

// Up from the bag reaches the book's pack tab and down from the tab the bag, while both show, no
// lesson source is set and the craft card is hidden.
void PersonalPack::_relink_focus() {
  engine::ui::Control* tab = game ? game->pack_tab_button() : nullptr;
  if (!tab || !bag) return;
  const bool link = is_visible_in_tree() && tab->is_visible_in_tree() &&
                    bag->is_visible_in_tree() && !lesson_source && !craft_card_->visible();
  bag->set_focus_neighbor_control(engine::ui::SIDE_TOP, link ? tab : nullptr);
  tab->set_focus_neighbor_control(engine::ui::SIDE_BOTTOM, link ? bag : nullptr);
}

void PersonalPack::_on_visibility_changed() {
  if (built_) _relink_focus();
}

void PersonalPack::set_lesson_source(Board* board) {
  if (board == lesson_source) return;
  lesson_source = board;
  _relayout();
}

}  // namespace vellmar
