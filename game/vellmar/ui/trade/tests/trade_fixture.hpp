// The trade desk's fixture: a village with its primary dock and a merchant there, a scene
// stand-in that records what the desk asks of it, the scene's item card, and grids filled piece
// by piece.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/harbor/dock_consignment.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/ui/trade/consignment_trays.hpp"
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// The scene as the desk reaches it: reach on a switch, and what was played and said.
struct RecordingHost : TradeDeskHost {
  Village* village = nullptr;
  ItemDetailCard* card = nullptr;
  bool in_reach = true;
  std::vector<std::string> cues, alerts;
  int copper_changes = 0;
  Village& sim() override { return *village; }
  bool can_trade_at_dock() override {
    if (!in_reach) alerts.push_back("TRADE_MOVE_CLOSER");
    return in_reach;
  }
  void cue(const std::string& id) override { cues.push_back(id); }
  ItemDetailCard* item_card() override { return card; }
  void copper_changed() override { ++copper_changes; }
};

struct TradeTest : GridTest {
  Village v{1};
  RecordingHost host;
  ItemDetailCard* card = nullptr;
  const int dock = Land::index({9, 13});

  TradeTest() {
    gui.set_window_size({1280, 720});
    v.add_house(dock, "market");
    v.MARKET = dock;
    v.day = 3;
    v.clock = 0.5;
    v.player["bag"] = Grid::create(12, 2);
    host.village = &v;
    card = add(std::make_unique<ItemDetailCard>());
    card->set_z_index(110);
    host.card = card;
  }
  ItemGridRecord& bag() { return v.player["bag"]; }
  ItemGridRecord& box() { return v.consignment["box"]; }
  // Puts `n` units of `item` into the bag (at a cell when given) and answers its piece id.
  int carry(const char* item, int n = 1, Grid::Cell cell = {-1, -1},
            engine::Value marks = engine::Value::object()) {
    const int id = Grid::next_id(bag());
    if (cell.x < 0) cell = Grid::empty_cell(bag());
    EXPECT_TRUE(Grid::put_at(bag(), item, marks, n, cell, id)) << item;
    return id;
  }
  // Both grids as text, to see that a refusal changed nothing.
  std::string grids() { return bag().dump() + box().dump(); }
  // A merchant ship of today comes in and moors at the dock, which sells the crate.
  void ship_moors() {
    const int berth = Harbor::berth(v, dock);
    ASSERT_GE(berth, 0);
    v.fleet.push_back(engine::Value{{"site", dock},
                                    {"mooring", berth},
                                    {"voyage_day", v.day},
                                    {"phase", "inbound"},
                                    {"delay", 0.0},
                                    {"path", engine::Value::array({engine::Value::array({9, 14})})},
                                    {"distance", 0.0},
                                    {"yaw", 0.0},
                                    {"held", false},
                                    {"revision", -1}});
    Harbor::complete_arrival(v, v.fleet.back());
  }
};

}  // namespace vellmar::testing
