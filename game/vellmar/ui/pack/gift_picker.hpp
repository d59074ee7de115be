// The gift picker: the body of the town's gift dialogue. It shows the player's bag, marks what
// cannot be given, lets the player choose one piece by pointer, keyboard or pad, explains the
// choice and confirms it once. It changes nothing itself.
#pragma once

#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"

namespace vellmar {

class Village;

// A grid control that marks every piece the town would refuse as a gift with a red disc.
class GiftGrid : public Board {
 public:
  GiftGrid() : Board("GiftGrid") {}

 protected:
  void _draw_overlay(engine::DrawList& list) override;
};

class BagGiftPicker : public engine::ui::HBoxContainer {
 public:
  BagGiftPicker();

  GiftGrid* grid = nullptr;
  engine::ui::Button* confirm_button = nullptr;
  int selected_id = -1;
  std::string selected_item;
  Village* sim = nullptr;
  engine::ui::VBoxContainer* preview = nullptr;
  engine::ui::Label* note = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;

  // The chosen bag piece's id.
  engine::Signal<int> confirmed;

  void mount(Village& village, engine::ui::Control* footer, engine::ui::Control* close_button);
  void select(int id);
  void confirm();
  // Sizes the grid to a scroll area of that width (nothing below 64 pixels).
  void fit(float area_width);

 private:
  bool _navigate(engine::InputEvent& event);
  const ItemGridRecord& _bag() const;
};

}  // namespace vellmar
