// The consignment trays over the real ledger: refusals that say why and change nothing, quick
// moves that top up stacks, moves inside the bag, the reach of the dock, the collection, the
// fitting to a width and the item card's prices on the crate's quote day.
#include "game/vellmar/ui/trade/consignment_trays.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/trade/tests/trade_fixture.hpp"

namespace vellmar {
namespace {

using engine::format;
using engine::tr;
using engine::Value;

struct TraysTest : testing::TradeTest {
  ConsignmentTrays* trays = nullptr;
  void mount(float width = 900) {
    trays = add(std::make_unique<ConsignmentTrays>());
    trays->set_position({10, 10});
    trays->set_size({width, 600});
    trays->mount(host);
    frame();
  }
  Board* bag_tray() const { return trays->bag_tray; }
  Board* crate_tray() const { return trays->crate_tray; }
  std::string said() const { return trays->feedback_text(); }
};

// Into the crate an unsaleable piece is refused: a tool the pack would buy back is sent there,
// one without a spare is kept, anything else is kept; nothing moves and the reason shows.
TEST_F(TraysTest, UnsaleablePiecesAreRefusedWithTheirReason) {
  const int pick = carry("wood_pick");
  const int blade = carry("blade");
  mount();
  const struct {
    int id;
    bool spare;
    const char* reason;
  } cases[] = {{pick, false, "BUYBACK_KEEP"},
               {blade, false, "DOCK_KEEP_ITEM"},
               {pick, true, "BUYBACK_AT_PACK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    if (c.spare) ASSERT_TRUE(Grid::put_at(v.player["hotbar"], "iron_pick", Value::object(), 1,
                                          {0, 0}, 900));
    const std::string before = grids();
    EXPECT_FALSE(trays->move(bag_tray(), c.id, Pack::AUTO_PLACE, -1, crate_tray()));
    EXPECT_EQ(said(), tr(c.reason));
    EXPECT_EQ(grids(), before);
    trays->quick_move(c.id, bag_tray());
    EXPECT_EQ(grids(), before);
  }
  EXPECT_TRUE(host.cues.empty());
  EXPECT_FALSE(trays->can_consign(bag_tray(), {pick}));
  EXPECT_TRUE(trays->can_consign(crate_tray(), {}));
}

// A quick move tops up the crate's matching stack before it opens a new one; with no room the
// feedback says so and nothing moves.
TEST_F(TraysTest, AQuickMoveFillsStacksThenReportsNoSpace) {
  const int first = carry("cloth", 25);
  mount();
  ASSERT_TRUE(trays->move(bag_tray(), first, Pack::AUTO_PLACE, -1, crate_tray()));
  EXPECT_EQ(host.cues, (std::vector<std::string>{"wood_tap"}));
  EXPECT_EQ(said(), "");
  const int more = carry("cloth", 10);
  trays->refresh();
  trays->quick_move(more, bag_tray());
  ASSERT_EQ(box()["pieces"].size(), 2u);
  EXPECT_EQ(Grid::amount(box()["pieces"][0]), 30) << "the stack there first";
  EXPECT_EQ(Grid::amount(box()["pieces"][1]), 5);
  EXPECT_EQ(Grid::count(bag(), "cloth"), 0);
  EXPECT_EQ(v.consignment["date"], 3);
  // Fill the rest of the crate, then try once more.
  while (Grid::empty_cell(box()).x >= 0)
    ASSERT_TRUE(Grid::put_at(box(), "iron", Value::object(), 30, Grid::empty_cell(box()),
                             Grid::next_id(box())));
  Grid::put_at(box(), "cloth", Value::object(), 25, {1, 0}, Grid::next_id(box()));
  const int last = carry("radish", 3);
  trays->refresh();
  const std::string before = grids();
  trays->quick_move(last, bag_tray());
  EXPECT_EQ(said(), tr("DOCK_NO_SPACE"));
  EXPECT_EQ(grids(), before);
}

TEST_F(TraysTest, InsideTheBagAPieceGoesOnlyWhereItIsPut) {
  const int id = carry("cloth", 4, {0, 0});
  mount();
  const std::string before = grids();
  const std::int64_t revision = v.inventory_revision;
  EXPECT_FALSE(trays->move(bag_tray(), id, Pack::AUTO_PLACE, -1, bag_tray()));
  EXPECT_EQ(grids(), before);
  EXPECT_TRUE(trays->move(bag_tray(), id, {5, 1}, -1, bag_tray()));
  const ItemPieceRecord* moved = Grid::at_cell(bag(), {5, 1});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Grid::amount(*moved), 4);
  EXPECT_GT(v.inventory_revision, revision);
  EXPECT_EQ(Grid::at_cell(bag_tray()->board, {5, 1}) != nullptr, true) << "the tray follows";
  EXPECT_TRUE(host.cues.empty()) << "no cue within the bag";
  EXPECT_FALSE(trays->move(nullptr, id, {0, 0}, -1, bag_tray())) << "not one of the trays";
}

// Walked away from the dock: every move and the collection fail with the scene's alert.
TEST_F(TraysTest, AwayFromTheDockNothingMoves) {
  const int id = carry("cloth", 3);
  mount();
  ASSERT_TRUE(trays->move(bag_tray(), id, Pack::AUTO_PLACE, 1, crate_tray()));
  v.consignment["balance"] = 40;
  trays->refresh();
  host.in_reach = false;
  const std::string before = grids();
  const std::int64_t copper = v.copper;
  EXPECT_FALSE(trays->move(bag_tray(), id, Pack::AUTO_PLACE, -1, crate_tray()));
  trays->quick_move(int(engine::get_int(box()["pieces"][0], "id")), crate_tray());
  trays->move_group(bag_tray(), {id}, {0, 0}, crate_tray());
  trays->claim();
  EXPECT_EQ(grids(), before);
  EXPECT_EQ(v.copper, copper);
  EXPECT_EQ(v.consignment["balance"], 40);
  EXPECT_EQ(host.alerts.size(), 4u);
  EXPECT_EQ(host.alerts.back(), "TRADE_MOVE_CLOSER");
}

// The collection button is off at a balance of 0; a mooring sale shows at the next refresh, and
// collecting it pays the copper in with the coin's cue.
TEST_F(TraysTest, CollectingTheBalance) {
  const int id = carry("cloth", 2);
  mount();
  EXPECT_TRUE(trays->claim_button->disabled());
  ASSERT_TRUE(trays->move(bag_tray(), id, Pack::AUTO_PLACE, -1, crate_tray()));
  const std::int64_t worth = Consignment::estimate(v);
  EXPECT_EQ(trays->estimate_label->text(), format(tr("DOCK_ESTIMATE"), {worth}));
  ship_moors();
  ASSERT_EQ(v.consignment["balance"], worth);
  EXPECT_TRUE(trays->claim_button->disabled()) << "read at the next refresh";
  trays->refresh();
  EXPECT_FALSE(trays->claim_button->disabled());
  EXPECT_EQ(trays->balance_label->text(), format(tr("DOCK_BALANCE"), {worth}));
  const std::int64_t copper = v.copper;
  trays->claim();
  EXPECT_EQ(v.copper, copper + worth);
  EXPECT_EQ(said(), format(tr("DOCK_COLLECTED"), {worth}));
  EXPECT_EQ(host.cues.back(), "coin");
  EXPECT_EQ(host.copper_changes, 1);
  EXPECT_TRUE(trays->claim_button->disabled());
  trays->claim();
  EXPECT_EQ(v.copper, copper + worth) << "claiming twice pays once";
  EXPECT_EQ(host.copper_changes, 1);
}

TEST_F(TraysTest, GroupMoves) {
  const int cloth = carry("cloth", 3);
  const int rock = carry("rock", 2);
  const int blade = carry("blade");
  mount();
  const std::string before = grids();
  trays->move_group(bag_tray(), {cloth, blade}, {0, 0}, crate_tray());
  EXPECT_EQ(said(), tr("DOCK_KEEP_ITEM"));
  EXPECT_EQ(grids(), before);
  bag_tray()->selected_ids = {cloth, rock};
  trays->move_group(bag_tray(), {cloth, rock}, {0, 0}, crate_tray());
  EXPECT_EQ(Grid::count(box(), "cloth"), 3);
  EXPECT_EQ(Grid::count(box(), "rock"), 2);
  EXPECT_TRUE(bag_tray()->selected_ids.empty());
  EXPECT_EQ(host.cues, (std::vector<std::string>{"wood_tap"}));
  EXPECT_EQ(said(), "");
  // Inside the bag, whole pieces pack into its first room.
  trays->move_group(bag_tray(), {blade}, {0, 0}, bag_tray());
  EXPECT_NE(Grid::at_cell(bag(), {0, 0}), nullptr);
  EXPECT_EQ(host.cues.size(), 1u) << "no cue within one tray";
  // Back from the crate into a full bag: no room, nothing moves.
  while (Grid::empty_cell(bag()).x >= 0) carry("blade");
  trays->refresh();
  std::vector<int> ids;
  for (const Value& p : box()["pieces"]) ids.push_back(int(p["id"]));
  const std::string full = grids();
  trays->move_group(crate_tray(), ids, {0, 0}, bag_tray());
  EXPECT_EQ(said(), tr("PACK_GROUP_NO_ROOM"));
  EXPECT_EQ(grids(), full);
}

// The trays' room, columns and cells for a width: a narrow desk shows the bag in 4 columns and
// the crate in 3, a wide one at most 8 and 9.
TEST(TrayFitting, ColumnsAndCellsByWidth) {
  const struct {
    float width;
    int available, bag, crate, bag_cell, crate_cell;
  } cases[] = {
      {300, 98, 4, 3, 32, 32},    // the room never falls below 144 - 46
      {390, 142, 4, 3, 35, 46},   // narrow: 4 and 3
      {560, 227, 5, 3, 45, 46},
      {760, 327, 8, 6, 40, 46},
      {900, 397, 8, 9, 46, 44},   // wide: 8 and 9
      {1400, 647, 8, 9, 46, 46},  // 17 columns clamp to 10; the crate's divisor stays 9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const TrayFitting f = TrayFitting::of(c.width, 18);
    EXPECT_EQ(f.available, c.available);
    EXPECT_EQ(f.bag_columns, c.bag);
    EXPECT_EQ(f.crate_columns, c.crate);
    EXPECT_EQ(f.bag_cell, c.bag_cell);
    EXPECT_EQ(f.crate_cell, c.crate_cell);
  }
}

TEST_F(TraysTest, TheTraysFollowTheirWidth) {
  mount(390);
  EXPECT_EQ(bag_tray()->display_columns, 4);
  EXPECT_EQ(crate_tray()->display_columns, 3);
  trays->set_size({900, 600});
  frame();
  EXPECT_EQ(bag_tray()->display_columns, 8);
  EXPECT_EQ(crate_tray()->display_columns, 9);
  EXPECT_EQ(bag_tray()->cell_size(), 46);
}

// A crate started on day 3 still prices on day 6 at day 3's prices, and so do the bag's goods
// on the same trays.
TEST_F(TraysTest, TheCardPricesBothTraysOnTheCratesQuoteDay) {
  const int first = carry("cloth", 2);
  carry("cloth", 1, {4, 1});
  mount();
  ASSERT_TRUE(trays->move(bag_tray(), first, Pack::AUTO_PLACE, -1, crate_tray()));
  v.day = 6;
  trays->refresh();
  frame();
  const auto hover = [this](Board* b, Grid::Cell cell) {
    const Grid::Cell at = b->visual_cell(cell);
    const float c = float(b->cell_size());
    motion(b->global_position() + vec2((at.x + 0.5f) * c, (at.y + 0.5f) * c), 0);
    return card->visible() ? card->shown_price() : -2;
  };
  const std::int64_t day3 = Economy::sale_price(v, "cloth", 3);
  EXPECT_EQ(hover(crate_tray(), {0, 0}), day3);
  EXPECT_EQ(hover(bag_tray(), {4, 1}), day3);
  EXPECT_TRUE(bag_tray()->tooltip_at({0, 0}).empty());
}

// The trays' own controls: a tap sends a piece across, a drag drops it where it lands, and the
// pad's navigator moves through the same rules.
TEST_F(TraysTest, TapsDragsAndThePadMoveThroughTheLedger) {
  const int cloth = carry("cloth", 2, {0, 0});
  const int rock = carry("rock", 1, {1, 0});
  mount();
  frame();
  const auto centre_of = [](Board* b, Grid::Cell cell) {
    const Grid::Cell at = b->visual_cell(cell);
    const float c = float(b->cell_size());
    return b->global_position() + vec2((at.x + 0.5f) * c, (at.y + 0.5f) * c);
  };
  press_at(centre_of(bag_tray(), {0, 0}));
  EXPECT_EQ(Grid::count(box(), "cloth"), 2) << "a tap is a quick move";
  frame();
  drag(centre_of(bag_tray(), {1, 0}), centre_of(crate_tray(), {3, 2}));
  frame();
  const ItemPieceRecord* dropped = Grid::at_cell(box(), {3, 2});
  ASSERT_NE(dropped, nullptr) << "dropped on the cell it landed on";
  EXPECT_EQ(engine::get_text(*dropped, "item"), "rock");
  (void)cloth, (void)rock;
  const int back = int(engine::get_int(*dropped, "id"));
  ASSERT_TRUE(trays->pad->move_piece);
  EXPECT_TRUE(trays->pad->move_piece(crate_tray(), back, {2, 1}, 1, bag_tray()));
  EXPECT_NE(Grid::at_cell(bag(), {2, 1}), nullptr);
}

TEST_F(TraysTest, TheGuideCardHidesTheRulesUntilItGoes) {
  mount();
  ASSERT_NE(trays->guide_card(), nullptr);
  EXPECT_FALSE(trays->help_button->visible());
  auto* dismiss = trays->guide_card()->find_named<engine::ui::Button>("DismissGuide");
  auto* toggle = trays->guide_card()->find_named<engine::ui::Button>("ToggleGuide");
  toggle->pressed.emit();
  EXPECT_FALSE(trays->help_button->visible()) << "the card is still there";
  dismiss->pressed.emit();
  EXPECT_EQ(trays->guide_card(), nullptr);
  EXPECT_TRUE(trays->help_button->visible());
  // Seen once, the next trays show no card and the rules at once.
  auto* again = add(std::make_unique<ConsignmentTrays>());
  again->mount(host);
  EXPECT_EQ(again->guide_card(), nullptr);
  EXPECT_TRUE(again->help_button->visible());
}

}  // namespace
}  // namespace vellmar
