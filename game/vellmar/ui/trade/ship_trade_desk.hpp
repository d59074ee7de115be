// The ship trade desk: the dock's modal screen, a dimmed veil over the village with the ledger
// desk in its middle holding the consignment trays. Built on its first opening, reused after.
#pragma once

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/trade/consignment_trays.hpp"

namespace vellmar {

class ShipTradeDesk : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  // The desk leaves this much of the screen around it, and grows no larger than the most.
  static constexpr vec2 SCREEN_MARGIN{32.0f, 24.0f};
  static constexpr vec2 MOST{960.0f, 580.0f};

  ShipTradeDesk();

  // The scene the desk works for; set once, before the first opening.
  void bind(TradeDeskHost* host) { host_ = host; }
  // Builds the desk the first time (and its trays again for another village), reads the ledger
  // again and shows it: the first cell takes the focus with a pad, else the leave button; the
  // trays scroll to the top.
  void open();
  // Hides the desk.
  void dismiss();

  // The desk's size on a screen of that size.
  static vec2 desk_size(vec2 screen);

  engine::ui::Control* veil = nullptr;
  engine::ui::PanelContainer* panel = nullptr;
  engine::ui::Button* leave_button = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  ConsignmentTrays* trays = nullptr;
  bool built() const { return panel != nullptr; }

 private:
  void _build();
  void _fit();
  // New trays for the scene's village (another one may have come in since they were built).
  void _renew_trays();
  TradeDeskHost* host_ = nullptr;
};

}  // namespace vellmar
