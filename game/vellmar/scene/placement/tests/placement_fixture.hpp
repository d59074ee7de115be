// The village scene over a real village on the generated map (bare of resource spots), with goods
// in the bag, a pointer plot the tests choose and the work walk written down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar::testing {

class PlacementScene : public ProbeScene {
 public:
  int pointer_plot = -1;  // the plot under the pointer, whatever the pointer
  std::vector<engine::Value> walks;
  std::vector<std::int64_t> moves;
  int pick_build_lot(engine::ui::vec2 p) override {
    return pointer_plot >= 0 ? pointer_plot : VillageScene::pick_build_lot(p);
  }
  using VillageScene::pick_build_lot;
  void begin_work_walk(const engine::Value& target) override { walks.push_back(target); }
  void begin_relocate_order(std::int64_t id) override { moves.push_back(id); }
};

struct PlacementTest : SceneTest {
  BareLand bare;
  std::string locale = engine::locale();
  PlacementScene* s = nullptr;

  PlacementTest() { engine::set_locale("en"); }
  ~PlacementTest() override { engine::set_locale(locale); }

  PlacementScene* start() {
    auto made = std::make_unique<PlacementScene>();
    made->install(std::make_unique<Village>(1));
    mount(std::move(made));
    s = static_cast<PlacementScene*>(scene);
    sim().copper = 500;
    carry("wood", 60);
    carry("rock", 60);
    return s;
  }
  void carry(const char* item, int n) {
    ASSERT_TRUE(Grid::store_piece(sim().player["bag"], item, engine::Value::object(), n));
  }
  int carried(const char* item) { return Grid::count(sim().player["bag"], item); }
  std::size_t order_count() { return sim().orders.is_array() ? sim().orders.size() : 0; }
  // How often the toolbar showed the text.
  int tips(const std::string& text) {
    int n = 0;
    for (const std::string& t : s->toolbar->toast_log) n += t == text;
    return n;
  }
  // A cell of the river with dry banks on both sides along its row, and the banks.
  struct Crossing {
    int water = -1, west = -1, east = -1;
  };
  Crossing crossing() {
    const Land& land = sim().land;
    for (int y = 12; y < Land::H - 4; ++y) {
      for (int x = 1; x < Land::W - 1; ++x) {
        if (land.ground[tile(x, y)] != Land::GRASS) continue;
        int e = x + 1;
        while (e < Land::W && land.ground[tile(e, y)] == Land::WATER) ++e;
        if (e == x + 1 || e >= Land::W || e - x > 4) continue;
        std::vector<int> span;
        if (!bridge_plan(sim(), tile(x, y), tile(e, y), "bridge", span).ok) continue;
        return {tile(x + 1, y), tile(x, y), tile(e, y)};
      }
    }
    return {};
  }
};

}  // namespace vellmar::testing
