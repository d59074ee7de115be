// What a paged card list asks of the town stage that holds its ledger modal: the stage's size
// and its changes, the modal panel, centring and closing it, the village, and whether the
// travel transition covers the screen.
#pragma once

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/geometry.hpp"
#include "engine/ui/panel.hpp"

namespace vellmar {

class Village;

// The modal record the town's ledger modal hands to its page: the page's body column, the footer
// row that ends in the close button, that button, and the header's copper badge (null when the
// modal shows none).
struct LedgerModal {
  engine::ui::VBoxContainer* body = nullptr;
  engine::ui::HBoxContainer* footer = nullptr;
  engine::ui::Button* close_btn = nullptr;
  engine::ui::PanelContainer* money_badge = nullptr;
};

class LedgerTown {
 public:
  virtual ~LedgerTown() = default;
  virtual Village& sim() = 0;
  // The town stage's size in pixels.
  virtual engine::ui::vec2 stage_size() const = 0;
  // The modal panel the page sits in.
  virtual engine::ui::PanelContainer* modal_panel() = 0;
  // Centres the panel once the next frame has laid it out.
  virtual void center_panel() = 0;
  virtual void close_panel() = 0;
  // The village scene's travel transition covers the screen.
  virtual bool travel_showing() const = 0;
  // The stage changed size.
  engine::Signal<> stage_resized;
};

}  // namespace vellmar
