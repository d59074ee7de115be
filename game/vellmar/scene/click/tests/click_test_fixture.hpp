// A running village scene whose click controller looks through the flat fake view, with helpers
// that fill the hotbar and find trees, water and open ground on the land.
#pragma once

#include <optional>
#include <string>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/click/tests/click_fixture.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"

namespace vellmar::testing {

struct ClickTest : WorkHoldTest {
  FlatClickView view;
  MapPoint open{0.0, 0.0};

  VillageClick& click() { return scene->village_click; }
  // The scene started, the controller on the fake view, the player on open ground, and an
  // empty hotbar with the first slot selected.
  void begin_clicks() {
    start();
    click().view = &view;
    const std::optional<MapPoint> found = open_ground(sim(), scene->pioneer);
    ASSERT_TRUE(found) << "no open ground";
    open = *found;
    place_player(open.x, open.y);
    engine::Value& bar = sim().player["hotbar"];
    bar["pieces"] = engine::Value::array();
    sim().player["hotbar_slot"] = 0;
  }
  // The screen point of a point of the land (at a height), with the camera centred on it.
  engine::ui::vec2 on_screen(MapPoint p, double height = 0.0) {
    view.look_at(p);
    return view.screen_of(p, height);
  }
  ClickTargetRecord resolve_at(MapPoint p, double height = 0.0) {
    return click().resolve(on_screen(p, height));
  }
  // Puts one piece of the item in the hotbar slot, with extra keys.
  void hold(int slot, const std::string& item, engine::Value extra = engine::Value::object()) {
    engine::Value& bar = sim().player["hotbar"];
    if (const ItemPieceRecord* old = Grid::at_cell(bar, {slot, 0}))
      Grid::remove(bar, int(engine::get_int(*old, "id")));
    ASSERT_TRUE(Grid::place(bar, item, Grid::next_id(bar), {slot, 0}));
    Grid::at_cell(bar, {slot, 0})->update(extra);
  }
  void select(int slot) { sim().player["hotbar_slot"] = slot; }
  // A tree whose cell north of it is open grass, so a click on its crown lands on clear ground.
  int tree(int skip = 0) {
    for (int y = 4; y < Land::H - 4; ++y)
      for (int x = 3; x < Land::W - 3; ++x) {
        const int c = Land::index({x, y}), north = Land::index({x, y - 1});
        if (FieldNodes::kind_at(c) != "tree" || scene->pioneer.resource_tool(c) != "axe") continue;
        if (FieldNodes::giant(c, "tree")) continue;
        if (sim().land.ground[north] != Land::GRASS || sim().building_at(north) >= 0 ||
            !scene->pioneer.resource_tool(north).empty())
          continue;
        if (skip-- == 0) return c;
      }
    return -1;
  }
  // A river cell whose bed lies under the waterline, with a bank cell beside it.
  int water() {
    for (int c = 0; c < Land::CELL_COUNT; ++c) {
      const Cell at = Land::cell(c);
      if (sim().land.ground[c] != Land::WATER) continue;
      if (sim().land.bank_height({double(at.x), double(at.y)}, true) >= IsometricView::WATERLINE)
        continue;
      return c;
    }
    return -1;
  }
};

}  // namespace vellmar::testing
