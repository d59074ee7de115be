// The hunters' lodge bounty board in the town's ledger modal: the board's paging answers to the
// town stage (its size, panel, closing), and a claim redraws the sheet on the same page so the
// header's copper follows.
#include <memory>

#include "engine/core/signal.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/ledger/ledger_town.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/town/hunter_bounties.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// The town stage as a paged card list sees it.
class TownLedgerHost final : public LedgerTown {
 public:
  explicit TownLedgerHost(TownStage& town) : town_(town), alive_(town.life()) {
    if (town.layer)
      resized_ = town.layer->resized.connect([this] { stage_resized.emit(); });
  }
  Village& sim() override { return *town_.sim; }
  ui::vec2 stage_size() const override {
    return {float(town_.view_width()), float(town_.view_height())};
  }
  ui::PanelContainer* modal_panel() override { return town_.layer ? town_.layer->panel : nullptr; }
  void center_panel() override {
    TownLayer* layer = town_.layer;
    engine::SceneTree* tree = layer ? layer->tree() : nullptr;
    if (!tree) return;
    // Once the frame has laid the panel out at its new size.
    tree->call_deferred([alive = alive_, layer] {
      if (!alive.expired()) layer->center_panel();
    });
  }
  void close_panel() override { town_.close_panel(); }
  bool travel_showing() const override {
    const engine::SceneTree* tree = town_.layer ? town_.layer->tree() : nullptr;
    const auto* fan =
        tree ? dynamic_cast<const TravelFan*>(tree->root()->find_child("TravelFan", true)) : nullptr;
    return fan && fan->is_visible_in_tree();
  }

 private:
  TownStage& town_;
  std::weak_ptr<const char> alive_;
  engine::ScopedConnection resized_;
};

}  // namespace

HunterBounties* TownStage::open_bounties(int page) {
  if (!sim || !layer) return nullptr;
  const LedgerModal m = _begin_ledger_modal(engine::tr("HUNTER_BOARD"), engine::tr("HUNTER_BOARD_HINT"),
                                            engine::tr("HUNTER_CLOSE_BOARD"));
  if (!m.body) return nullptr;
  auto host = std::make_unique<TownLedgerHost>(*this);
  HunterBounties* board = HunterBounties::setup(*host, {m.body, m.footer, m.close_btn}, page);
  if (!board) return nullptr;
  board->own_town = std::move(host);
  panel_id = "bounties";
  // A paid bounty: the sheet again, on the page it was on, with the new copper in its header.
  board->claimed.connect(board->tracker(), [this, board](int) { open_bounties(board->page); });
  return board;
}

}  // namespace vellmar
