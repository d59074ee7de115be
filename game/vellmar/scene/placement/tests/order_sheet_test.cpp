// The construction order sheet through the real village: its refund line, the road builder's
// block in each situation, the work walk's point, the move button, the cancel confirmation and
// the cancel markers over the sites.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_cancel.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/placement/tests/placement_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
namespace ui = engine::ui;

// Drives the construction order sheet through a running village scene and checks what it shows
// against the simulation behind it. A test places orders in the simulation, opens the sheet by
// order id, finds widgets by their node names and presses buttons by emitting their signal.
// Expected texts are built with the same translation keys and quote functions, so a changed price
// or wording does not break them. Closing or replacing a screen needs a processed frame before the
// next lookup. The cancel confirmation and the markers over the sites end in the same cancelling
// path, so they are tested here too.
std::string name_of_road() { return Catalog::building_name({{"kind", "earth"}}); }

struct OrderSheetTest : PlacementTest {
  // Places an order of the kind on the cells through the village; answers its id.
  std::int64_t order(const char* kind, std::vector<int> cells) {
    // Placing the order advances the simulation's serial, and the new order's id is read back from
    // it, so nothing else may take a serial between the two. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    const Result r = place_order(sim(), kind, cells);
    EXPECT_TRUE(r.ok) << kind << " " << r.key;
    return sim().serial;
  }
  // Null has three causes: no sheet is open, no child has the name, or the child is not a T. A
  // check that a widget is absent therefore means something only while the sheet is known to be
  // open.
  template <class T = ui::Control>
  T* in_sheet(const char* name) {
    return s->order_modal ? dynamic_cast<T*>(s->order_modal->find_child(name)) : nullptr;
  }
  // The confirmation for cancelling an order sits in the scene's demolish modal slot, not in the
  // order sheet's, so it needs its own lookup.
  template <class T = ui::Control>
  T* in_prompt(const char* name) {
    return s->demolish_modal ? dynamic_cast<T*>(s->demolish_modal->find_child(name)) : nullptr;
  }
  // A step of zero seconds runs the frame's deferred work without passing any time.
  void settle() { tree.process_frame(0.0); }  // freed screens go
};

TEST_F(OrderSheetTest, TheSheetNamesTheOrderAndTheRefundThatCancellingGives) {
  start();
  const std::int64_t id = order("warehouse", {tile(3, 13)});
  // The flag goes on before the sheet opens: the kind stays "warehouse", and the flag alone makes
  // the title read GRAIN_TITLE.
  sim().orders.back()["granary"] = true;
  s->_open_order_modal(id);
  ASSERT_NE(s->order_modal, nullptr);
  EXPECT_EQ(s->order_modal->name(), "ConstructionOrderModal");
  EXPECT_EQ(s->order_modal->z_index(), 44);
  EXPECT_TRUE(s->has_world_modal());
  // This refers into the order list, so it is used only until the road order below is added, which
  // may move the records.
  const OrderRecord& o = sim().orders.back();
  const OrderRefundRecord refund = order_refund(sim(), o);
  // Guards the text check below: with an empty refund, a sheet that always printed zero would pass
  // too.
  EXPECT_GT(refund.wood, 0);
  EXPECT_EQ(in_sheet<ui::Label>("Title")->text(),
            engine::format(tr("ORDER_SHEET_TITLE"), {tr("GRAIN_TITLE")}));
  EXPECT_EQ(in_sheet<ui::Label>("Info")->text(),
            engine::format(tr("ORDER_SHEET_INFO"),
                           {project_progress(o), refund.cost, refund.wood, refund.rock}));
  EXPECT_NE(in_sheet("Relocate"), nullptr);
  in_sheet<ui::Button>("Relocate")->pressed.emit();
  EXPECT_EQ(s->moves, (std::vector<std::int64_t>{id}));
  // A road of two cells is a fixed project: no move button, its cell count in the title.
  const std::int64_t road = order("earth", {tile(3, 20), tile(4, 20)});
  s->_open_order_modal(road);
  settle();
  EXPECT_EQ(in_sheet("Relocate"), nullptr);
  EXPECT_EQ(in_sheet<ui::Label>("Title")->text(),
            engine::format(tr("ORDER_SHEET_TITLE"), {name_of_road()}) +
                engine::format(tr("ROAD_COUNT"), {2}));
  s->_close_order_modal();
  EXPECT_FALSE(s->has_world_modal());
  s->_open_order_modal(9999);  // no such order: nothing opens
  EXPECT_EQ(s->order_modal, nullptr);
}

TEST_F(OrderSheetTest, TheRoadBuilderBlockFollowsWhoCanBeHired) {
  start();
  const std::int64_t road = order("earth", {tile(3, 20), tile(4, 20)});
  const std::int64_t wage = Economy::operating(sim(), "manor");
  // `hire`, `busy` and `release` say which widget exists. `hire_enabled` is separate because the
  // hire button can be present yet disabled, as when copper is short.
  struct Case {
    const char* what;
    int residents;
    std::function<void(OrderSheetTest&)> setup;
    bool hire, busy, release;
    bool hire_enabled;
  };
  // In the manor case resident 0 is still free, yet the busy notice replaces the hire row: one
  // person working at the manor is enough to block hiring. The copper case relies on the wage
  // being above 2.
  const std::vector<Case> cases = {
      {"no residents", 0, [](OrderSheetTest&) {}, false, false, false, false},
      {"free residents", 2, [](OrderSheetTest&) {}, true, false, false, true},
      {"someone works at the manor", 2,
       [](OrderSheetTest& t) { t.sim().people[1]["contract"] = t.sim().manor_site; }, false, true,
       false, false},
      {"copper below the wage", 1, [](OrderSheetTest& t) { t.sim().copper = 2; }, true, false,
       false, false},
      {"a builder on duty", 2,
       [road](OrderSheetTest& t) {
         // A failing ASSERT leaves only this lambda, so the checks in the loop still run and
         // report the case by name.
         ASSERT_TRUE(
             Residents::commission_road(t.sim(), *find_order(t.sim(), road), t.sim().people[0]));
       },
       false, false, true, false},
  };
  for (const Case& c : cases) {
    // The cases share one simulation and one road, so people, copper and the road's builder are
    // all reset first. A builder left over would make the next case start on duty.
    sim().people = engine::Value::array();
    sim().copper = 500;
    if (OrderRecord* o = find_order(sim(), road)) o->erase("road_builder");
    // A contract of -1 marks a resident as free; setups change it afterwards for the person they
    // need.
    for (int i = 0; i < c.residents; ++i) add_resident(sim(), i ? "春生" : "阿福")["contract"] = -1;
    c.setup(*this);
    s->_open_order_modal(road);
    settle();
    EXPECT_EQ(in_sheet("Hire") != nullptr, c.hire) << c.what;
    EXPECT_EQ(in_sheet("Busy") != nullptr, c.busy) << c.what;
    EXPECT_EQ(in_sheet("Release") != nullptr, c.release) << c.what;
    if (c.release) {
      EXPECT_EQ(in_sheet("Builders"), nullptr) << c.what;
    }
    if (auto* hire = in_sheet<ui::Button>("Hire")) {
      EXPECT_EQ(hire->text(), engine::format(tr("ROAD_HIRE"), {wage})) << c.what;
      EXPECT_EQ(hire->disabled(), !c.hire_enabled) << c.what;
      const VlGlobalConfig& cfg = ConfigDB::cfg();
      // One label serves two purposes: the shift hours when hiring is possible, otherwise the wage
      // that is asked for.
      EXPECT_EQ(in_sheet<ui::Label>("Shift")->text(),
                c.hire_enabled
                    ? engine::format(tr("ROAD_SHIFT"), {std::int64_t(cfg.shift_start_hour),
                                                        std::int64_t(cfg.shift_end_hour)})
                    : engine::format(tr("BUILD_COST"), {wage}))
          << c.what;
    }
  }
  // Hiring from the list signs the chosen resident and closes the sheet; releasing reopens it.
  sim().people = engine::Value::array();
  add_resident(sim(), "阿福")["contract"] = -1;
  s->_open_order_modal(road);
  settle();
  in_sheet<ui::Button>("Hire")->pressed.emit();
  EXPECT_EQ(s->order_modal, nullptr);
  // The order stores the resident's id, not an index into the people list.
  EXPECT_EQ(engine::get_int(*find_order(sim(), road), "road_builder"),
            engine::get_int(sim().people[0], "id"));
  EXPECT_EQ(tips(engine::format(tr("ROAD_ASSIGNED"), {std::string("阿福")})), 1);
  settle();
  s->_open_order_modal(road);
  settle();
  in_sheet<ui::Button>("Release")->pressed.emit();
  settle();
  // Releasing removes the key altogether instead of storing a "nobody" value, so code may test for
  // its presence.
  EXPECT_FALSE(find_order(sim(), road)->contains("road_builder"));
  EXPECT_NE(in_sheet("Hire"), nullptr);  // the sheet came back with the hire row
}

TEST_F(OrderSheetTest, TheWorkWalkHeadsForAChestsPlotOrTheNearestEdgeOfALargeOrder) {
  start();
  // A plot number carries its cell as the remainder by CELL_COUNT. Adding two whole counts gives
  // another plot of the same cell, and plot % CELL_COUNT still yields tile(5, 13).
  const int chest_plot = tile(5, 13) + Land::CELL_COUNT * 2;
  const std::int64_t chest = order("locker", {chest_plot});
  const std::int64_t store = order("warehouse", {tile(3, 16)});  // cells (3, 16) and (4, 16)
  // The player stands to the right of both warehouse cells and slightly off their row, so the
  // nearest cell is the order's second one and not its anchor.
  place_player(8.0, 16.2);
  s->_open_order_modal(chest);
  in_sheet<ui::Button>("Work")->pressed.emit();
  ASSERT_EQ(s->walks.size(), 1u);
  const MapPoint lot = Land::lot_point(chest_plot);
  // A chest's walk goes exactly to its plot's own point, wherever the player stands.
  EXPECT_DOUBLE_EQ(s->walks[0]["point"][0].get<double>(), lot.x);
  EXPECT_DOUBLE_EQ(s->walks[0]["point"][1].get<double>(), lot.y);
  EXPECT_EQ(engine::get_text(s->walks[0], "kind"), "work");
  EXPECT_EQ(engine::get_int(s->walks[0], "order_id"), chest);
  EXPECT_EQ(s->order_modal, nullptr);
  settle();
  s->_open_order_modal(store);
  in_sheet<ui::Button>("Work")->pressed.emit();
  ASSERT_EQ(s->walks.size(), 2u);
  // From (8.0, 16.2) the nearest point of cell (4, 16) has x held at 4 + 0.49 = 4.49, while y
  // keeps the player's 16.2 because it already lies beside the cell. `work_cell` names that
  // nearest cell, and `id` stays with the order's first cell.
  EXPECT_NEAR(s->walks[1]["point"][0].get<double>(), 4.49, 1e-9);
  EXPECT_NEAR(s->walks[1]["point"][1].get<double>(), 16.2, 1e-9);
  EXPECT_EQ(engine::get_int(s->walks[1], "work_cell"), tile(4, 16));
  EXPECT_EQ(engine::get_int(s->walks[1], "id"), tile(3, 16));
}

TEST_F(OrderSheetTest, CancellingGivesBackCopperWoodAndRockAndAVanishedOrderIsNotFound) {
  start();
  // Read before the order is paid for, so equality after the cancel proves that everything came
  // back.
  const std::int64_t copper = sim().copper;
  const int wood = carried("wood"), rock = carried("rock");
  const std::int64_t id = order("stone", {tile(3, 13), tile(4, 13), tile(5, 13)});
  // The order must really have taken rock, or the comparison after the cancel would show nothing.
  ASSERT_LT(carried("rock"), rock);
  s->_open_order_modal(id);
  in_sheet<ui::Button>("Cancel")->pressed.emit();
  EXPECT_EQ(s->order_modal, nullptr);  // the confirmation replaces the sheet
  ASSERT_NE(s->demolish_modal, nullptr);
  EXPECT_EQ(s->demolish_modal->name(), "CancelOrderConfirmModal");
  EXPECT_EQ(s->demolish_modal->z_index(), 45);
  // The refund has to be worked out while the order still exists; confirming removes it from the
  // list.
  const OrderRefundRecord refund = order_refund(sim(), *find_order(sim(), id));
  EXPECT_EQ(
      in_prompt<ui::Label>("Prompt")->text(),
      engine::format(tr("ORDER_CANCEL_PROMPT"), {Catalog::building_name(*find_order(sim(), id)),
                                                 refund.cost, refund.wood, refund.rock}));
  EXPECT_EQ(in_prompt<ui::Button>("Back")->custom_minimum_size(), ui::vec2(108, 38));
  in_prompt<ui::Button>("Confirm")->pressed.emit();
  EXPECT_EQ(s->demolish_modal, nullptr);
  EXPECT_EQ(order_count(), 0u);
  EXPECT_EQ(sim().copper, copper);
  EXPECT_EQ(carried("wood"), wood);
  EXPECT_EQ(carried("rock"), rock);
  EXPECT_EQ(s->cues, (std::vector<std::string>{"coin"}));
  EXPECT_TRUE(s->alert_text().find("cancelled") != std::string::npos) << s->alert_text();
  // With a warehouse standing the goods go there before the bag.
  settle();
  sim().add_house(tile(12, 12), "warehouse");
  const std::int64_t house = order("home", {tile(3, 20)});
  const int wood_paid = int(order_refund(sim(), *find_order(sim(), house)).wood);
  ASSERT_GT(wood_paid, 0);
  // Read after the new order has taken its wood, so an unchanged count means that none of the
  // refund went into the bag.
  const int in_bag = carried("wood");
  s->prompt_cancel_order(house);
  in_prompt<ui::Button>("Confirm")->pressed.emit();
  EXPECT_EQ(stored(*sim().house(tile(12, 12)), "wood"), wood_paid);
  EXPECT_EQ(carried("wood"), in_bag);
  // An order that goes while its confirmation is open answers "not found", silently.
  settle();
  // The mode is set before the prompt opens, and its buttons then take the larger touch size: 128
  // by 48 against the 108 by 38 seen above.
  game::Controls::state().mode = game::Controls::TOUCH;
  const std::int64_t again = order("home", {tile(3, 16)});
  s->prompt_cancel_order(again);
  EXPECT_EQ(in_prompt<ui::Button>("Confirm")->custom_minimum_size(), ui::vec2(128, 48));
  // Cancels directly in the simulation, behind the open prompt, which is left holding the id of an
  // order that is gone.
  ASSERT_TRUE(cancel_order(sim(), again).ok);
  // The earlier confirmations left their cues in the list, so it is emptied to show that this one
  // plays none.
  s->cues.clear();
  in_prompt<ui::Button>("Confirm")->pressed.emit();
  EXPECT_EQ(s->alert_text(), tr("ORDER_NOT_FOUND"));
  EXPECT_TRUE(s->cues.empty());
  s->prompt_cancel_order(again);  // nothing to confirm any more
  EXPECT_EQ(s->demolish_modal, nullptr);
}

TEST_F(OrderSheetTest, MarkersStandOverSitesOnScreenAndHideUnderAToolATabAModalOrADrag) {
  start();
  const std::int64_t id = order("home", {tile(5, 9)});
  // Layout comes first and the camera second: the projection depends on the view's size, and the
  // markers are placed from that projection.
  gui.layout();
  s->view3d->sync_camera();
  const MapPoint at = s->pioneer.point();
  // The site's record is written by hand with its top over the pioneer's point, which is in view.
  // The -1.0 is its `finish`, meaning that it is not completing.
  s->view3d->construction = {{tile(5, 9), id, -1.0, {at.x, 1.0, at.y}}};
  s->update_order_cancel_markers();
  ASSERT_EQ(s->order_cancel_buttons.count(id), 1u);
  // The raw pointer stays usable as long as the marker is only hidden; it is not touched again
  // once the site starts to finish.
  ui::Button* marker = s->order_cancel_buttons[id];
  EXPECT_TRUE(s->order_cancel_markers->visible());
  EXPECT_TRUE(marker->visible());
  EXPECT_EQ(marker->size(), ui::vec2(30, 30));
  EXPECT_EQ(marker->text(), "×");
  const auto top = s->view3d->project({at.x, 1.0, at.y});
  ASSERT_TRUE(top.has_value());
  // Projected points are relative to the view, so the view's position is added before the offset,
  // and the sum is rounded down to whole pixels. A sum of (648.4, 266.7) puts the marker at (648,
  // 266).
  const ui::vec2 want = *top + s->view3d->position() + ui::vec2{8, -34};
  EXPECT_EQ(marker->position(), ui::vec2(std::floor(want.x), std::floor(want.y)));
  marker->pressed.emit();
  EXPECT_NE(s->demolish_modal, nullptr);
  s->_close_demolish_confirm();
  struct Blocker {
    const char* what;
    std::function<void(bool)> set;
  };
  // Each blocker is switched on alone and then off again, so a marker layer that stayed hidden
  // would fail at the blocker that caused it.
  for (const Blocker& b : std::vector<Blocker>{
           {"tool", [this](bool on) { s->set_tool(on ? "home" : ""); }},
           {"tab", [this](bool on) { s->tab = on ? "营造" : ""; }},
           {"modal", [this](bool on) { s->world_modal = on; }},
           {"drag", [this](bool on) { s->dragging = on; }},
       }) {
    b.set(true);
    s->update_order_cancel_markers();
    EXPECT_FALSE(s->order_cancel_markers->visible()) << b.what;
    b.set(false);
    s->update_order_cancel_markers();
    EXPECT_TRUE(s->order_cancel_markers->visible()) << b.what;
  }
  // At the frame's edge the marker hides; a completing or gone site loses its marker.
  s->view3d->construction[0].top = {at.x - 60.0, 1.0, at.y + 60.0};
  s->update_order_cancel_markers();
  EXPECT_FALSE(marker->visible());
  s->view3d->construction[0].top = {at.x, 1.0, at.y};
  // The top is back in view by now, so it is `finish` alone that removes the marker from the map.
  s->view3d->construction[0].finish = 0.5;
  s->update_order_cancel_markers();
  EXPECT_TRUE(s->order_cancel_buttons.empty());
  // A site first seen off the frame gets no marker at all.
  s->view3d->construction = {{tile(5, 9), id, -1.0, {at.x - 60.0, 1.0, at.y + 60.0}}};
  s->update_order_cancel_markers();
  EXPECT_TRUE(s->order_cancel_buttons.empty());
}

}  // namespace
}  // namespace vellmar::testing
