// The building window: the modal sheet of one building, with its details page (model, stock
// board, state, people, kind sections and actions), its upgrade page and a restaurant's orders
// page. It keeps no game state: every page is rebuilt from the village's records, and only when
// the inputs it shows have changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/value.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/frontend/panel_motion.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class Board;
class ItemDetailCard;
class ModelThumbnail;
class ResidentCards;
class Village;
struct Mesh;

// What the window asks of the village scene that owns it.
class BuildingBookHost {
 public:
  virtual ~BuildingBookHost() = default;
  virtual Village& sim() = 0;
  // The scene's one item card, which shows a hovered piece of the stock board.
  virtual ItemDetailCard* item_card() = 0;
  virtual void alert(const std::string& text) = 0;
  // The scene's interface refresh (the side panel, the drawer, and this window).
  virtual void refresh_ui() = 0;
  // Selects the site and runs the scene's pause-or-resume action on it.
  virtual void work_action(int site) = 0;
  // Opens a page of the village register for the site (which closes this window first).
  virtual void open_register(const std::string& page, int site) = 0;
  virtual void begin_relocate(int site) = 0;
  virtual void prompt_demolish(int site) = 0;
  // Lets the player pick the pestle's input or output locker on the map.
  virtual void begin_mill_chest_selection(int site, bool input) = 0;
  // The book's residents tab on the resident, its dossier showing.
  virtual void open_resident(std::int64_t id) = 0;
  // The avatar can act on "site", "station" or "merchant" with that id.
  virtual bool in_reach(const std::string& kind, std::int64_t id) = 0;
  // The pack screen with the building's stock.
  virtual void open_storage(int site) = 0;
  // Trading at the dock is allowed now (alerts why not).
  virtual bool can_trade_at_dock() = 0;
  virtual void open_trade_desk(int site) = 0;
  // The click walker's storage destination for the site.
  virtual engine::Value storage_target(int site, const std::string& action,
                                       const std::string& verb) = 0;
  // Starts the click walker toward a target {kind, id, point, verb, radius}.
  virtual void walk_to(const engine::Value& target) = 0;
  virtual MapPoint avatar_point() = 0;
  // The click walker's range (`click_interaction_range`).
  virtual double click_range() = 0;
  // Brings the 2D map up to date and synchronises the 3D view at once.
  virtual void sync_world() = 0;
  // Whether the window may draw model thumbnails (a renderer exists).
  virtual bool draws_models() { return false; }
};

class BuildingBook : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr vec2 MOST{860.0f, 640.0f};
  static constexpr vec2 MOST_ORDERS{620.0f, 640.0f};
  static constexpr float SCREEN_MARGIN = 28.0f;
  // Stamps with a meaning of their own.
  static constexpr std::int64_t REBUILD = -1;
  static constexpr std::int64_t RUIN_BUILT = -2;

  BuildingBook();
  ~BuildingBook() override;

  // The scene that opens the window; the window reads its village.
  BuildingBookHost* game = nullptr;
  int site = -1;
  std::string mode;  // "details", "upgrade", "orders"; empty while closed
  std::int64_t stamp = REBUILD;
  engine::ui::Control* return_focus = nullptr;
  // How many times a page was rebuilt (each rebuild raises it once).
  int rebuilds = 0;

  // Opens, or switches, the window to a page of the building at the site.
  void open(BuildingBookHost* host, int at_site, const std::string& page);
  // Rebuilds the page shown when its inputs have changed.
  void refresh();
  // Orders go back to the details; every other page closes.
  void go_back();
  void close(bool immediate = false);
  // Recomputes the sheet's size for the window's size and the content's height.
  void fit_window();
  // A model card: the thumbnail of the mesh framed by `bounds`, captioned under it.
  void add_model(engine::ui::Control* row, const Mesh& mesh, engine::ui::Rect2 bounds,
                 const std::string& label);
  static void clear_children(engine::ui::Control* parent);

  // The parts of the page shown, replaced at every opening.
  engine::ui::Control* backdrop = nullptr;
  engine::ui::PanelContainer* sheet = nullptr;
  engine::ui::VBoxContainer* column = nullptr;  // the sheet's own column
  engine::ui::ScrollContainer* scroll = nullptr;
  engine::ui::VBoxContainer* content = nullptr;
  engine::ui::VBoxContainer* guide_host = nullptr;
  engine::ui::VBoxContainer* details = nullptr;
  engine::ui::GridContainer* action_grid = nullptr;
  engine::ui::Label* action_notice = nullptr;
  engine::ui::VBoxContainer* stock_column = nullptr;
  engine::ui::Label* stock_summary = nullptr;
  Board* stock_board = nullptr;
  engine::ui::VBoxContainer* material_rows = nullptr;
  engine::ui::Button* confirm_button = nullptr;
  engine::ui::Button* back_button = nullptr;
  std::vector<ModelThumbnail*> thumbnails;
  ResidentCards* cards = nullptr;

  // --- Actions ---------------------------------------------------------------------------
  engine::ui::Button* _action(const std::string& key, const std::string& label,
                              std::function<void()> callback, bool primary = false);
  void _toggle_work();
  void _toggle_granary();
  void _set_rate(int value);
  void _toggle_inn();
  void hand_craft_now();
  void open_consignment();
  void open_inventory();
  void _mine_stock() { open_inventory(); }
  void _approach_storage(int at_site, const std::string& action, const std::string& verb);
  void _open_mill_chest(int locker, engine::ui::Label* note);
  void confirm_upgrade();
  void inspect_person(std::int64_t id);
  void offer_old_goods(const BuildingRecord& record);
  void unload_old_goods();

  // --- Sections --------------------------------------------------------------------------
  void _refresh_orders(const BuildingRecord& record);
  void _show_inn_prices(const ItemGridRecord& board);
  void _room_rates(const BuildingRecord& record);
  void _water_route(const BuildingRecord& record, const std::vector<int>& lockers);
  void _mount_guide(const std::string& kind);

  // The stock board's columns and cell size for a stock column of that width.
  struct BoardFit {
    int columns = 4;
    int cell = 22;
  };
  static BoardFit board_fit(const ItemGridRecord& board, float column_width);

 private:
  BuildingRecord* record() const;
  void _build_shell();
  void _free_page();
  void _refresh_upgrade(BuildingRecord& record);
  void _refresh_details(BuildingRecord& record);
  void _refresh_ruin(BuildingRecord& record);
  void _rebuild_details(BuildingRecord& record, const engine::Value& inputs);
  void _actions(BuildingRecord& record, const engine::Value& inputs,
                std::vector<std::string>& help);
  void _fit_board();
  void _fit_later();
  bool _guide_visible() const;

  framework::PanelMotion motion_;
  engine::Value order_booking_;  // the booking the orders page was built from
  std::int64_t order_stamp_ = REBUILD;
};

// The village granary card ("GranaryReserve") under a granary's details.
namespace GranaryCard {
void describe(engine::ui::Control* parent, const Village& sim);
// A figure with at most one decimal: 2, 2.5 (never 2.50 or 2.0).
std::string one_decimal(double value);
}  // namespace GranaryCard

}  // namespace vellmar
