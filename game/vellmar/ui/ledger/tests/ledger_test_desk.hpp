// A bare ledger modal for the paged card lists' own tests, which run without the town stage: a
// panel over the whole test window with a body column and a footer that ends in the close
// button; its size stands for the stage's, and closing it hides it.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"

namespace vellmar::testing {

class LedgerTestDesk : public engine::ui::Control, public LedgerTown {
 public:
  LedgerTestDesk() : Control("LedgerTestDesk") {
    namespace ui = engine::ui;
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    set_theme(HudArt::theme());
    auto* center = add_child(std::make_unique<ui::CenterContainer>("Center"));
    center->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    paper = center->add_child(std::make_unique<ui::PanelContainer>("Paper"));
    auto* column = paper->add_child(std::make_unique<ui::VBoxContainer>("Column"));
    body = column->add_child(std::make_unique<ui::VBoxContainer>("Body"));
    body->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    footer = column->add_child(std::make_unique<ui::HBoxContainer>("Footer"));
    close_btn = footer->add_child(std::make_unique<ui::Button>("Close", "Close"));
    close_btn->pressed.connect(close_btn->tracker(), [this] { close_panel(); });
    resized.connect(tracker(), [this] { stage_resized.emit(); });
  }

  engine::ui::PanelContainer* paper = nullptr;
  engine::ui::VBoxContainer* body = nullptr;
  engine::ui::HBoxContainer* footer = nullptr;
  engine::ui::Button* close_btn = nullptr;
  Village* village = nullptr;
  // Whether the travel fan covers the screen; none: never.
  std::function<bool()> travel_fan;

  LedgerModal modal() const { return {body, footer, close_btn, nullptr}; }
  Village& sim() override { return *village; }
  engine::ui::vec2 stage_size() const override { return size(); }
  engine::ui::PanelContainer* modal_panel() override { return paper; }
  // The centring container keeps the paper in the middle.
  void center_panel() override {}
  void close_panel() override { hide(); }
  bool travel_showing() const override { return travel_fan && travel_fan(); }
};

}  // namespace vellmar::testing
