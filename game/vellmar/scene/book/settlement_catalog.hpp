// The construction catalogue, the book's "营造" page: the sector tabs and the two tools, the
// sector's live 3D yard with a clickable silhouette and name plaque per offered kind, and the
// details column. Turning to another sector happens behind a folding fan: the next yard is built
// and drawn under the cover and swapped in before the fan folds away.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"

namespace engine {
class Tween;
}

namespace vellmar {

class SectorStage;
class SettlementCatalog;
class Village;
class VillageScene;

// One offered kind in the yard: no face of its own, its silhouette the kind's outline and its
// plaque the building's title.
class SiteButton final : public engine::ui::Button {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr float PLAQUE_POINTS = 13;
  static constexpr engine::ui::vec2 PLAQUE_LEAST{48, 22};
  SiteButton(SettlementCatalog& page, std::string kind, std::string title, bool affordable);
  bool has_point(vec2 local) const override;
  std::any get_drag_data(vec2 at) override;
  // Pearl ink, gold while described, "#c4bfae" over the ink when unaffordable.
  void tint(bool described);

  std::string kind;
  bool affordable = false;
  std::vector<vec2> silhouette;
  engine::ui::PanelContainer* plaque = nullptr;
  engine::ui::Label* plaque_label = nullptr;

 private:
  SettlementCatalog& page_;
};

class SettlementCatalog final : public engine::ui::HBoxContainer {
 public:
  using vec2 = engine::ui::vec2;
  static constexpr float COLUMN_GAP = 14;
  static constexpr float SHEET_LEAST_WIDTH = 290, DETAILS_LEAST_WIDTH = 252;
  static constexpr float SHEET_HEIGHT_LESS = 156, SHEET_LEAST = 260, SHEET_MOST = 454;
  static constexpr double FAN_SECONDS = 0.58;
  static constexpr float PLAQUE_GAP = 3, PLAQUE_CLEAR = 2;

  // The sectors with their kinds (tbBuilding rows by sector, by `sector_order`, table order on
  // ties), in tab order.
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& SECTORS();
  static const std::vector<std::string>& kinds_of(const std::string& sector);
  // Sector -> tab label key, and its text when it offers nothing.
  static const std::map<std::string, std::string, std::less<>>& SECTOR_TITLES();
  static const std::map<std::string, std::string, std::less<>>& LOCK_TEXTS();
  // The offers of a sector: kind -> affordable, in the sector's order.
  static std::vector<std::pair<std::string, bool>> offers_of(Village& sim, const std::string& sector);
  // The fan's motion from `from` to `to`: max(0.01, |to - from| x 0.58) seconds.
  static double fan_seconds(double from, double to);
  // Tries the plaque's vertical offsets k (h + 3) for k = 0, 1, -1, 2, -2, 3, -3 against the
  // placed rectangles grown by 2; each kept inside the sheet. The last try when all collide.
  static engine::ui::Rect2 place_plaque(engine::ui::Rect2 polygon_box, vec2 plaque, vec2 sheet,
                                        const std::vector<engine::ui::Rect2>& placed);

  SettlementCatalog();
  ~SettlementCatalog() override;

  void mount(VillageScene& game, std::string sector, bool reveal_on_open = true);
  void request_sector(const std::string& sector);
  void describe(const std::string& kind);
  // The page is in the scene, its tab is "营造" and the drawer is open.
  bool page_open() const;
  bool fan_up() const;
  // Presses of sites and the granary button: only while the fan is hidden and the page open.
  void choose_site(const std::string& kind);
  std::any drag_site(vec2 at, const std::string& kind);
  // One material chip: the icon and "held/need" (the title first when short), green when held
  // covers need, red otherwise.
  static engine::ui::PanelContainer* material_chip(engine::ui::Control* parent,
                                                   const std::string& item, std::int64_t held,
                                                   std::int64_t need);

  std::string district, requested, selected_kind;
  std::vector<std::pair<std::string, bool>> offers;
  std::vector<SiteButton*> sites;
  SectorStage* yard = nullptr;
  SectorStage* candidate = nullptr;  // the next yard while it is built under the fan
  engine::ui::Control* sheet = nullptr;
  engine::ui::Control* hotspots = nullptr;
  engine::ui::Control* fan = nullptr;
  engine::ui::ScrollContainer* details_scroll = nullptr;
  engine::ui::VBoxContainer* details = nullptr;
  engine::ui::VBoxContainer* tabs_column = nullptr;
  std::map<std::string, engine::ui::Button*, std::less<>> tabs;
  engine::ui::Button* note_button = nullptr;
  engine::ui::Label* note = nullptr;
  engine::ui::Button* granary_button = nullptr;
  float fan_amount = 0.0f;
  bool preparing = false;
  bool checking = false;  // the per-frame check of a reveal or turn
  int swaps = 0;          // yards swapped in (tests)

 protected:
  void _process(double dt) override;
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  friend class SiteButton;
  std::unique_ptr<engine::Tracker> focus_links_;
  void _build_columns();
  SectorStage* _make_yard(const std::string& sector, std::vector<std::pair<std::string, bool>>& out);
  void _show_offers();
  void _arrange();
  void _first_reveal();
  void _under_cover();
  void _cover_loop();
  void _move_fan(double goal, std::function<void()> then);
  void _finish_turn();
  void _take_input(bool on);
  void _dress_tabs();
  // The details column (settlement_catalog_details.cpp).
  void _empty_sector();
  void _granary_button(engine::ui::Control* parent);
  void _orders(engine::ui::Control* parent);

  VillageScene* game_ = nullptr;
  engine::FrameTasks tasks_{*this};
  std::shared_ptr<engine::Tween> fan_tween_;
};

}  // namespace vellmar
