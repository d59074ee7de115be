// A running village scene with a construction order or a work station beside the player, its
// avatar's hammer clip of a length the case chooses, and frames on a fake clock.
#pragma once

#include <memory>
#include <string>

#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"

namespace vellmar::testing {

struct WorkHoldTest : SceneTest {
  StubBody* body = nullptr;

  // Mounts the scene with a stub figure whose hammer clip lasts `hammer` seconds, and the copper,
  // wood and rock a warehouse costs when `materials`.
  ProbeScene* start(double hammer = 0.9, bool materials = true) {
    auto made = std::make_unique<ProbeScene>();
    made->install(std::make_unique<Village>(1));
    mount(std::move(made));
    auto stub = std::make_unique<StubBody>();
    stub->clips["work/BuildHammer"] = {hammer, {{"Contact", hammer / 2}}};
    body = stub.get();
    scene->headless_body = std::move(stub);
    sim().clock = 0.4;
    sim().player["stamina"] = 100.0;
    sim().player["inside_manor"] = false;
    if (materials) {
      sim().copper = 500;
      carry("wood", 60);
      carry("rock", 60);
    }
    frame(0.0);
    return scene;
  }
  // A warehouse order on the first open cell from row 13 on with the player standing just
  // below it, in reach; answers its anchor, -1 when none could be placed.
  int order_beside_player() {
    for (int y = 13; y < 30; ++y) {
      for (int x = 3; x < 26; ++x) {
        const int cell = Land::index({x, y});
        if (!place_order(sim(), "warehouse", {cell}).ok) continue;
        place_player(x, y + 0.9);
        if (scene->pioneer.in_reach("order", cell)) return cell;
        sim().orders.erase(sim().orders.size() - 1);
      }
    }
    return -1;
  }
  const engine::Value* order_at(int anchor) {
    for (const engine::Value& o : sim().orders)
      if (engine::get_int(o, "anchor", -1) == anchor) return &o;
    return nullptr;
  }
  double work_of(int anchor) {
    const engine::Value* o = order_at(anchor);
    return o ? engine::get_real(*o, "work") : -1.0;
  }
  // A station of the kind on open grass with the player at its work cell, offered to craft.
  int station_beside_player(const char* kind) {
    Village& v = sim();
    for (int y = 14; y < 40; ++y) {
      for (int x = 8; x < 26; ++x) {
        const int site = Land::index({x, y});
        if (v.building_at(site) >= 0 || v.land.ground[site] != Land::GRASS) continue;
        v.add_house(site, kind);
        const MapPoint at = Land::lot_point(Economy::station(v, site) % Land::CELL_COUNT);
        place_player(at.x, at.y);
        if (engine::get_int(scene->pioneer.nearest_target(-1, "craft"), "id", -1) == site)
          return site;
        v.houses.erase(std::to_string(site));
        v.land.register_lots(v.houses);
      }
    }
    return -1;
  }
  void carry(const char* item, int n) {
    engine::Value& bag = sim().player["bag"];
    ASSERT_TRUE(Grid::store_piece(bag, item, engine::Value::object(), n));
  }
  void frames(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
  }
};

}  // namespace vellmar::testing
