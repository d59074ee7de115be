// The consignment trays: the player's bag beside the merchant's crate at the dock, the crate's
// estimate, the balance waiting with the merchant and the button that collects it. Goods move by
// dragging, tapping, or the pad and keyboard grid controls; every move and the collection go
// through the consignment ledger, and a refusal says why and changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {

class Board;
class ItemDetailCard;
class ItemGridPad;
class Village;

// What the trade desk asks of the village scene.
class TradeDeskHost {
 public:
  virtual ~TradeDeskHost() = default;
  virtual Village& sim() = 0;
  // The player stands within reach of the primary dock or its merchant; else the scene says
  // "TRADE_MOVE_CLOSER" and the answer is false.
  virtual bool can_trade_at_dock() = 0;
  // Plays a sound cue ("wood_tap", "coin").
  virtual void cue(const std::string& id) { (void)id; }
  // The scene's item card, none without one.
  virtual ItemDetailCard* item_card() { return nullptr; }
  // Copper came in: the clock's purse and the guide follow.
  virtual void copper_changed() {}
};

// How the trays fit a width: the room for each tray, the columns and the cell sizes.
struct TrayFitting {
  int available = 0;
  int columns = 0;
  int bag_columns = 0, crate_columns = 0;
  int bag_cell = 0, crate_cell = 0;
  // For trays `width` wide together and a crate of `crate_cells` cells.
  static TrayFitting of(float width, int crate_cells);
};

class ConsignmentTrays : public engine::ui::VBoxContainer {
 public:
  using Cell = Grid::Cell;
  // The cell size both trays start with.
  static constexpr int START_CELL = 42;
  static constexpr const char* GUIDE_KEY = "tip_dock_consign";

  ConsignmentTrays();

  // Builds the trays once: the guide card, the bag and crate cards, the settlement card, the
  // feedback line and the grid controls; then reads the ledger.
  void mount(TradeDeskHost& host);
  bool mounted() const { return host_ != nullptr; }
  // The village the trays were built for (their guide card marks what it has seen there).
  const Village* built_for() const { return built_for_; }
  // Binds both trays to the scene's item card, priced on the crate's quote day (again on each
  // opening: the scene may hold another village by then).
  void bind_card();
  // Reads the bag, the crate, the estimate and the balance again.
  void refresh();
  // Fits the trays to a width.
  void fit(float width);
  // One stack or some units from a tray to a cell of a tray (Pack::AUTO_PLACE: wherever they
  // fit); true when they moved.
  bool move(Board* source, int id, Cell cell, int quantity, Board* destination);
  // Whole pieces from a tray into the first room of a tray, all or nothing.
  void move_group(Board* source, const std::vector<int>& ids, Cell offset, Board* destination);
  // The piece goes to the other tray, wherever it fits.
  void quick_move(int id, Board* source);
  // The crate takes these pieces from that tray.
  bool can_consign(Board* source, const std::vector<int>& ids) const;
  // Collects the balance waiting with the merchant.
  void claim();
  // Focuses the first cell for the pad.
  void focus_first();

  Board* bag_tray = nullptr;
  Board* crate_tray = nullptr;
  engine::ui::Label* estimate_label = nullptr;
  engine::ui::Label* balance_label = nullptr;
  engine::ui::Label* feedback = nullptr;
  engine::ui::Button* claim_button = nullptr;
  engine::ui::Button* help_button = nullptr;
  ItemGridPad* pad = nullptr;
  engine::ui::Control* touch_tools = nullptr;
  const TrayFitting& fitting() const { return fitting_; }
  // The guide card while it is shown, else none.
  engine::ui::Control* guide_card() const;
  std::string feedback_text() const;

 private:
  bool _is_tray(const Board* b) const { return b && (b == bag_tray || b == crate_tray); }
  ItemGridRecord* _grid(const Board* tray) const;
  const char* _name(const Board* tray) const;
  void _say(std::string text);
  void _sync_help();
  void _fit_again();

  TradeDeskHost* host_ = nullptr;
  const Village* built_for_ = nullptr;
  engine::ui::ControlRef guide_;
  engine::ui::ScrollContainer* bag_scroll_ = nullptr;
  TrayFitting fitting_;
  float width_ = 0.0f;
};

}  // namespace vellmar
