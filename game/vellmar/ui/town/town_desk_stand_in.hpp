// A stand-in for the town's mine-stop desk, until the town stage opens the departure picker in its
// own ledger modal: the paper desk over the stage, with a title, a hint, the copper badge, a body
// for the page and a footer with the close button.
#pragma once

#include <functional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"

namespace vellmar {

class Village;

// Stand-in for a town desk and its modal record {body, footer, close_btn, money_badge}: it
// covers the stage, and the close button or cancel (B, Escape) closes it. As the town stage's
// ledger modal it answers a paged card list: its own size stands for the stage's.
class TownDesk : public engine::ui::Control, public LedgerTown {
 public:
  // Drawn over the village's heads-up display and book, as a window over the world is.
  static constexpr int Z_INDEX = 40;

  TownDesk(std::string title, std::string hint, std::string close_label);

  engine::ui::PanelContainer* paper = nullptr;
  engine::ui::Label* hint = nullptr;
  engine::ui::VBoxContainer* body = nullptr;
  engine::ui::HBoxContainer* footer = nullptr;
  engine::ui::Button* close_btn = nullptr;
  engine::ui::PanelContainer* money_badge = nullptr;
  engine::Signal<> closed;
  // Stand-in for the town stage's village; set by whoever opens the desk.
  Village* village = nullptr;
  // Stand-in for the village scene's travel transition: none, never showing.
  std::function<bool()> travel_fan;

  // Stand-in for the record the town's ledger modal hands its page.
  LedgerModal modal() const { return {body, footer, close_btn}; }
  // Stand-ins for the town stage's side of a ledger modal.
  Village& sim() override { return *village; }
  engine::ui::vec2 stage_size() const override { return size(); }
  engine::ui::PanelContainer* modal_panel() override { return paper; }
  // The desk's centring container keeps the paper in the middle.
  void center_panel() override {}
  void close_panel() override { close(); }
  bool travel_showing() const override { return travel_fan && travel_fan(); }

  void close();

 protected:
  void _gui_input(engine::InputEvent& event) override;
};

}  // namespace vellmar
