// The village register: the modal sheet in which the player manages one building: who holds its
// posts, what it produces (production orders, or a kitchen's menu), an armory's muster and
// device platforms, and the repair of a ruin. It keeps no game state of its own: every control
// calls a rule or writes a documented key of the records, then the whole sheet is rebuilt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/data/records.hpp"

namespace engine {
class Node;
}

namespace engine::ui {
class Button;
class HFlowContainer;
class Label;
class PanelContainer;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class CurvedModalHeader;
class ResidentCards;
class Village;
class VillageScene;

namespace Canteen {
struct MenuEntry;
}

class VillageRegister : public engine::ui::Control {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr vec2 MARGIN{32, 28};  // the sheet is the game view less this
  static constexpr vec2 MOST{1000, 640};
  static constexpr float WIDE_FROM = 880;      // sheet width of the two-column layouts
  static constexpr float COMPACT_BELOW = 540;  // game view height of the compact posts
  static constexpr float STACKED_BELOW = 625;  // sheet width of the stacked post roster
  static constexpr int MAX_ORDERS = 5;         // a production queue's limit
  static constexpr int MAX_MILITIA = 10;       // the militia's roster limit
  static constexpr int MAX_PLATFORMS = 3;
  static constexpr int LAYER = 40;             // drawing order over the village

  // One tab of the row: its id and the key of its label.
  struct Tab {
    std::string id;
    std::string label;
  };

  VillageRegister();
  ~VillageRegister() override;

  // --- State (lives only while the sheet is open) ------------------------------------------
  VillageScene* game = nullptr;
  std::string page;       // the page word the register was opened with
  int site = -1;          // the building's site; negative: the research page
  std::string tab;        // "posts", "orders", "muster" or "platforms"
  bool wide = true;       // two-column layouts
  bool compact_posts = false;
  bool stacked_posts = false;
  engine::Value duty_view = engine::Value::object();  // the militia controls' open editor
  engine::ui::Label* note = nullptr;                  // the feedback banner
  engine::ui::VBoxContainer* canteen_footer = nullptr;  // a kitchen's banner below the list

  // --- Parts, for the scene and the tests ---------------------------------------------------
  engine::ui::PanelContainer* sheet = nullptr;
  CurvedModalHeader* header = nullptr;
  engine::ui::Button* back_button = nullptr;   // "REGISTER_BACK_DETAILS"
  engine::ui::Button* close_button = nullptr;  // "BOOK_CLOSE"
  engine::ui::HFlowContainer* tab_row = nullptr;
  engine::ui::ScrollContainer* scroll = nullptr;
  engine::ui::VBoxContainer* list = nullptr;
  ResidentCards* cards = nullptr;  // the portrait studio of the muster
  int rebuilds = 0;                // raised by every rebuild

  // The first tab of a page word: "工位" orders, "platforms", "编队" muster, else posts.
  static std::string first_tab(const std::string& page_word);
  // The tabs of the building at the site, in their order (none for a ruin or a lost site).
  static std::vector<Tab> tabs_for(const Village& sim, int site);

  // --- Shell --------------------------------------------------------------------------------
  void open(VillageScene& scene, const std::string& page_word, int at_site);
  void refresh();
  void describe(const std::string& text);
  void show_tab(const std::string& which);
  void back_to_details();
  void fit_sheet();
  // A pair of cards in the list, side by side when wide (the right one `ratio_right` times the
  // left one's share), else one above the other; their bodies, left first.
  std::pair<engine::ui::VBoxContainer*, engine::ui::VBoxContainer*> columns(
      double ratio_right = 1.25);
  void posts_page();
  void take_mine_stock();

  // --- Production orders --------------------------------------------------------------------
  void plans(Village& sim, BuildingRecord& h);
  void queue_item(const std::string& item);
  void edit_queue(std::int64_t index, bool move);
  // The number badge of a queue row, green at the cursor entry.
  static engine::ui::Control* order_number(engine::ui::Control* parent, std::int64_t n,
                                           bool active);

  // --- Kitchen menu -------------------------------------------------------------------------
  void canteen_menu_page(Village& sim, BuildingRecord& h);
  void fill_canteen_queue(engine::ui::VBoxContainer* card, Village& sim, BuildingRecord& h);
  void _dish_stats(engine::ui::Control* info, const Canteen::MenuEntry& entry);
  // Cooks one batch of the dish by hand and updates the page in place.
  void cook_now(const std::string& dish);

  // --- Muster -------------------------------------------------------------------------------
  void muster_page(Village& sim);
  void duty_changed(const std::string& message);
  void fill_team();
  void muster(std::int64_t id);

  // --- Platforms, spares and repair -----------------------------------------------------------
  void armory_platforms(Village& sim, BuildingRecord& h);
  void fit_platform(int index, const std::string& device);
  void wall_expansion(engine::ui::VBoxContainer* card);
  void expand(std::int64_t tier);
  void _walk_to_platform(int origin);
  void _repair_origin(int origin);
  void spare_devices(Village& sim);
  void claim_spare(const std::string& device);
  void ruined_page(BuildingRecord& h);
  engine::Value _rebuild_quote(const BuildingRecord& h) const;
  void repair();

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  BuildingRecord* record() const;
  void close_pressed();
  // Moves the old page out of the sheet; it is freed at the end of the frame (a press inside it
  // may be what rebuilt the page).
  void retire(engine::ui::Control* parent);
  void restore_focus(const std::string& name);
  bool tab_shown(const std::string& id) const;
  // The kitchen page's parts that cooking by hand updates in place.
  struct KitchenParts {
    engine::ui::PanelContainer* stock_pill = nullptr;
    engine::ui::VBoxContainer* queue_card = nullptr;
    std::vector<std::pair<std::string, engine::ui::Label*>> dish_counts;  // dish, its count
    std::vector<std::pair<std::string, engine::ui::Control*>> chips;      // material, its chip
  };
  KitchenParts kitchen_;
  std::vector<std::unique_ptr<engine::Node>> retired_;
  bool opened_ = false;
};

}  // namespace vellmar
