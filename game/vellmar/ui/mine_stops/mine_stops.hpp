// The departure picker of the town's mine mouth: the stations a trip may start from today, as
// cards hanging from a painted ropeway, one mountain region per page, with a tab per region. A
// press on a station still open today tells the desk where the trip starts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/ledger/ledger_cards.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"

namespace engine::ui {
class Canvas;
}

namespace vellmar {

class Village;

// The picker's backdrop: a trail vignette that lets the picker paint the cable over it and lays
// out the cards whenever it changes size.
class Ropeway : public TrailScene {
 public:
  Ropeway() : TrailScene("Ropeway") {}
  // After the vignette is painted, on the same canvas.
  engine::Signal<engine::ui::Canvas&> paint_rail;

 protected:
  void _draw(engine::ui::Canvas& canvas) override {
    TrailScene::_draw(canvas);
    paint_rail.emit(canvas);
  }
};

class MineStops : public LedgerCards {
 public:
  static constexpr int REGIONS = 6, TOP_FLOOR = 120;
  // The biome name of each region, foot to summit.
  static constexpr std::array<const char*, REGIONS> REGION_NAMES = {
      "RANGE_UI_BIOMES_BAMBOO", "RANGE_UI_BIOMES_RED_ROCK", "RANGE_UI_BIOMES_MOSS",
      "RANGE_UI_BIOMES_REEDS",  "RANGE_UI_BIOMES_PINES",    "RANGE_UI_BIOMES_SUMMIT"};
  static constexpr float MAX_WIDTH = 924, COMPACT_BELOW = 810, TIGHT_BELOW = 500;
  static constexpr float MAX_HEIGHT = 610, RAIL_MIN = 60;
  static constexpr engine::Color PAPER = engine::Color::rgb8(0xFFFAF0);
  static constexpr engine::Color EDGE = engine::Color::rgb8(0x92724E);
  static constexpr engine::Color WARM = engine::Color::rgb8(0xFFEDC3);
  static constexpr engine::Color WARM_EDGE = engine::Color::rgb8(0xB37230);
  static constexpr engine::Color CABLE = engine::Color::rgb8(0x554835);
  static constexpr engine::Color GOLD = engine::Color::rgb8(0xE6BB68);
  static constexpr engine::Color PALE = engine::Color::rgb8(0xD6CEBC);

  MineStops();

  // The region of a floor (floor / 20, at most 5) and the floors a region spans.
  static int region_of(int floor);
  static int first_floor(int region);
  static int last_floor(int region);

  // Builds the picker in the modal of `stage` and shows the first page.
  void setup(LedgerTown& stage, const LedgerModal& modal);
  // The station's floor, pressed while a trip may still start there.
  engine::Signal<int> departed;

  void jump_region(int index);
  void turn_page(int direction) override;
  bool handle_pad_button(int button, bool pressed) override;
  void _fit() override;
  void _show_page() override;
  void _add_card(int depth) override;
  // Where station `index` of the shown region hangs on the ropeway.
  engine::ui::vec2 _at(int index) const;
  void _layout_stops();
  // The card of a floor on the page shown, nullptr when there is none.
  engine::ui::Button* card(int depth) const;

  Village* sim = nullptr;
  int start = -1;  // today's departure station, -1 before the first
  std::array<engine::ui::Button*, REGIONS> regions{};
  std::array<std::vector<int>, REGIONS> sections;
  std::vector<int> pages;  // the regions with an offered station, in order
  int area = 0;
  int exposed = -1;
  bool tight = false;
  engine::ui::HBoxContainer* strip = nullptr;
  engine::ui::Label* title = nullptr;
  engine::ui::Label* advice = nullptr;
  Ropeway* ropeway = nullptr;

 private:
  // Stations a region's ropeway carries: 4, or 5 on the summit's.
  int stations() const { return area == REGIONS - 1 ? 5 : 4; }
  int index_of(int depth) const { return depth / 5 - 4 * area; }
  void _paint_rail(engine::ui::Canvas& canvas);
  void _dress_tabs();
  int deepest() const;
};

}  // namespace vellmar
