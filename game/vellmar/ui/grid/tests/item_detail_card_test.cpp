// The item card over watched grids: what it says of a piece (kind, stack, figures, price and
// total), when it rebuilds, where it stands beside the pointer, and what puts it away.
#include "game/vellmar/ui/grid/item_detail_card.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::format;
using engine::tr;
using engine::Value;

Value piece(const char* item, int amount = 1, Value extra = Value::object()) {
  Value p = std::move(extra);
  p["id"] = 1, p["item"] = item, p["x"] = 0, p["y"] = 0, p["rot"] = 0, p["amount"] = amount;
  return p;
}

struct CardTest : testing::GridTest {
  Village v{1};
  ItemDetailCard* card = nullptr;
  CardTest() {
    v.day = 6;
    card = add(std::make_unique<ItemDetailCard>());
  }
  // A watched board with the piece at its first cell; the pointer rests on it.
  Board* hovered(const char* item, int amount = 1, Value marks = Value::object(),
                 ItemDetailCard::QuoteDay quote = {}) {
    Board* b = board_at({40, 40}, 4, 2);
    put(b, item, {0, 0}, amount, std::move(marks));
    card->watch_grid(b, v, std::move(quote));
    frame();
    motion(centre(b, {0, 0}), 0);
    return b;
  }
  std::int64_t price(const char* item, std::int64_t day, int stars = 0) const {
    return Economy::sale_price(v, item, day, stars);
  }
};

TEST_F(CardTest, AnItemWithoutARowIsGenericGoodsOfUnknownUse) {
  card->describe_piece(piece("mystery_box"), 4, "", 4);
  EXPECT_EQ(card->name_text(), "mystery_box");
  EXPECT_EQ(card->category_text(), tr("ITEM_KIND_GENERIC"));
  EXPECT_EQ(card->body_text(), format(tr("ITEM_PURPOSE"), {tr("ITEM_UNKNOWN_USE")}));
  EXPECT_TRUE(card->description_text().empty());
  EXPECT_EQ(card->stack_text(), format(tr("ITEM_STACK_LIMIT"), {1, 1}));
}

// The price line and the total: a stack totals, a single unit only when its pocket adds value,
// an unsaleable piece shows neither coin nor total.
TEST_F(CardTest, PriceAndTotalLines) {
  card->describe_piece(piece("cloth", 5), 12, "", 60);
  EXPECT_EQ(card->price_text(), format(tr("ITEM_UNIT_PRICE"), {12}));
  EXPECT_EQ(card->total_text(), format(tr("ITEM_TOTAL"), {60}));
  EXPECT_TRUE(card->coin_shown());
  card->describe_piece(piece("cloth", 1), 12, "", 12);
  EXPECT_EQ(card->total_text(), "") << "one unit worth its price";
  card->describe_piece(piece("pack_hide"), 30, "ITEM_SELL_PRICE", 42);
  EXPECT_EQ(card->price_text(), format(tr("ITEM_LABELED_PRICE"), {tr("ITEM_SELL_PRICE"), 30}));
  EXPECT_EQ(card->total_text(), format(tr("ITEM_TOTAL"), {42})) << "its pocket adds value";
  card->describe_piece(piece("cloth", 5), -1, "ITEM_SELL_PRICE", 0);
  EXPECT_EQ(card->price_text(), tr("DOCK_UNSALEABLE"));
  EXPECT_FALSE(card->coin_shown());
  EXPECT_EQ(card->total_text(), "");
}

TEST_F(CardTest, HoveringPricesAStackAndRefusesWhatCannotBeSold) {
  hovered("cloth", 5);
  ASSERT_TRUE(card->visible());
  EXPECT_EQ(card->shown_item(), "cloth");
  EXPECT_EQ(card->shown_price(), price("cloth", 6));
  EXPECT_EQ(card->price_text(),
            format(tr("ITEM_LABELED_PRICE"), {tr("ITEM_SELL_PRICE"), price("cloth", 6)}));
  EXPECT_EQ(card->total_text(), format(tr("ITEM_TOTAL"), {5 * price("cloth", 6)}));

  card->forget_watches();
  hovered("blade");  // a weapon may not change hands
  ASSERT_TRUE(card->visible());
  EXPECT_EQ(card->price_text(), tr("DOCK_UNSALEABLE"));
  EXPECT_FALSE(card->coin_shown());
  EXPECT_EQ(card->total_text(), "");
  EXPECT_EQ(card->body_text(),
            format(tr("ITEM_PURPOSE"), {row_text(find_row("item", "blade"), "usage")}) + "\n" +
                format(tr("ITEM_DEFENSE_WEAPON"), {4}));
}

TEST_F(CardTest, GoodsArePricedOnTheQuoteDayGiven) {
  hovered("cloth", 2, Value::object(), [] { return std::int64_t(3); });
  EXPECT_EQ(card->shown_price(), price("cloth", 3));
  EXPECT_EQ(card->total_text(), format(tr("ITEM_TOTAL"), {2 * price("cloth", 3)}));
}

// A pick the pack would buy back (another as good is carried) shows today's plain price under
// "BUYBACK_PRICE" and no total; the only pick carried is not a spare of itself.
TEST_F(CardTest, ASparePickShowsItsBuyBackPrice) {
  ItemGridRecord& bag = v.player["bag"];
  ASSERT_TRUE(Grid::put_at(bag, "wood_pick", Value::object(), 1, {0, 0}, 501));
  Board* b = board_at({40, 40}, 4, 2);
  b->set_grid(bag);
  card->watch_grid(b, v, [] { return std::int64_t(3); });
  frame();
  motion(centre(b, {0, 0}), 0);
  ASSERT_TRUE(card->visible());
  EXPECT_EQ(card->price_text(), tr("DOCK_UNSALEABLE")) << "no other pick";

  ASSERT_TRUE(Grid::put_at(v.player["hotbar"], "iron_pick", Value::object(), 1, {0, 0}, 502));
  motion(centre(b, {1, 1}), 0);
  motion(centre(b, {0, 0}), 0);
  EXPECT_EQ(card->price_text(),
            format(tr("ITEM_LABELED_PRICE"), {tr("BUYBACK_PRICE"), price("wood_pick", 6)}));
  EXPECT_EQ(card->total_text(), "");
}

// Each figure rule replaces the one before it; food scales with the stars' multiplier, rounded up.
TEST_F(CardTest, FiguresByItem) {
  const double two_stars = Crops::QUALITY_MULTIPLIERS()[2];
  const Crops::Variety* rice = Crops::variety("rice");
  ASSERT_NE(rice, nullptr);
  const Crops::Variety* cucumber = Crops::variety("cucumber");
  ASSERT_NE(cucumber, nullptr);
  ASSERT_GT(cucumber->regrow, 0) << "a crop that regrows";
  ASSERT_EQ(rice->regrow, 0);
  // Two weapons of different strength, each told by its own row.
  const std::int64_t sword = Catalog::ITEMS.at("sword").weapon_bonus;
  const std::int64_t steel = Catalog::ITEMS.at("steel_blade").weapon_bonus;
  ASSERT_NE(sword, steel);
  Value pocket = Grid::create(5, 4);
  Grid::put_at(pocket, "wood", Value::object(), 3, {0, 0}, 1);
  Grid::put_at(pocket, "rock", Value::object(), 2, {1, 0}, 2);
  const struct {
    Value piece;
    std::string figures;
  } cases[] = {
      {piece("wool"), tr("ITEM_CLOTH_RATIO")},
      {piece("armor"), format(tr("ITEM_DEFENSE_ARMOR"), {Defense::ALLY_ARMOR_HP()})},
      {piece("watering_can", 1, {{"water", 7}}),
       format(tr("PACK_WATER_LEFT"), {7, Grid::WATER_CAPACITY})},
      {piece("pack_hide", 1, {{"pocket", pocket}}),
       format(tr("ITEM_PACK_CAPACITY"), {20, 5, 4}) + "\n" + format(tr("ITEM_PACK_USED"), {2})},
      {piece("seed_rice"),
       format(tr("ITEM_CROP_STATS"), {Crops::season_text("rice"), rice->days, rice->yield})},
      {piece("seed_cucumber"), format(tr("ITEM_CROP_STATS"), {Crops::season_text("cucumber"),
                                                              cucumber->days, cucumber->yield}) +
                                   "\n" + format(tr("ITEM_CROP_REGROW"), {cucumber->regrow})},
      {piece("seed_wild"), tr("ITEM_WILD_SOURCE")},
      {piece("sword"), format(tr("ITEM_DEFENSE_WEAPON"), {sword})},
      {piece("steel_blade"), format(tr("ITEM_DEFENSE_WEAPON"), {steel})},
      {piece("fishing_rod", 1, {{"rod_level", 2}, {"bait", 3}, {"float", "wide"}}),
       format(tr("ITEM_ROD_STATS"), {2, 3, tr("ITEM_FLOAT_WIDE")})},
      {piece("radish", 1, {{"stars", 2}}),
       format(tr("ITEM_STAMINA"), {std::int64_t(std::ceil(5 * two_stars))})},
      {piece("fish_soup"),
       format(tr("ITEM_STAMINA"), {30}) + "\n" + format(tr("ITEM_HEALTH"), {12})},
  };
  for (const auto& c : cases) {
    card->describe_piece(c.piece, 1, "", 1);
    const std::string body = card->body_text();
    EXPECT_TRUE(body.ends_with("\n" + c.figures)) << c.piece.dump() << "\n" << body;
  }
  EXPECT_EQ(std::ceil(5 * two_stars), 8.0) << "the shipped 2-star multiplier rounds up";
  card->describe_piece(piece("pack_hide"), 1, "", 1);
  EXPECT_TRUE(card->body_text().starts_with(format(tr("ITEM_PURPOSE"), {tr("BUYBACK_PACK_HELP")})));
  card->describe_piece(piece("radish", 1, {{"stars", 2}}), 1, "", 1);
  EXPECT_NE(card->category_text().find("★★"), std::string::npos);
}

// Moving over one piece only moves the card; another piece, or the same one priced otherwise,
// rebuilds it.
TEST_F(CardTest, MovingOverOnePieceRebuildsNothing) {
  Board* b = hovered("cloth", 3);
  const int built = card->describes();
  const vec2 at = card->position();
  motion(centre(b, {0, 0}) + vec2(5, 3), 0);
  motion(centre(b, {0, 0}) + vec2(-4, 6), 0);
  EXPECT_EQ(card->describes(), built);
  EXPECT_NE(card->position(), at) << "the card follows the pointer";
  put(b, "rock", {1, 0});
  motion(centre(b, {1, 0}), 0);
  EXPECT_EQ(card->describes(), built + 1);
  EXPECT_EQ(card->shown_item(), "rock");
}

// Beside the pointer at (16, 14); turned to its left or above within 6 of an edge; 6 inside.
TEST(CardPlacement, TheFourEdges) {
  using vec2 = engine::ui::vec2;
  const vec2 card{320, 150}, area{800, 600};
  const struct {
    vec2 pointer, corner;
  } cases[] = {
      {{100, 100}, {116, 114}},         // room right and below
      {{700, 100}, {700 - 320 - 16, 114}},  // the right edge: to the left
      {{100, 500}, {116, 500 - 150 - 14}},  // the bottom edge: above
      {{790, 590}, {790 - 336, 590 - 164}},  // the corner: both
      {{2, 2}, {18, 16}},                // the top left: below and right
      {{200, 60}, {216, 74}},
      {{330, 100}, {346, 114}},          // 346 + 320 = 666 is clear of 794
  };
  for (const auto& c : cases) {
    const vec2 at = ItemDetailCard::placement(c.pointer, card, area);
    EXPECT_EQ(at, c.corner) << c.pointer.x << "," << c.pointer.y;
  }
  // A card that fits neither side stays 6 inside the edges.
  EXPECT_EQ(ItemDetailCard::placement({300, 10}, {790, 150}, area), vec2(6, 24));
  EXPECT_EQ(ItemDetailCard::placement({10, 300}, {100, 590}, area).y, 6.0f);
}

TEST_F(CardTest, ItStaysInsideTheWindowAtItsEdges) {
  Board* b = board_at({800 - 4 * 32, 600 - 32}, 4, 1);
  put(b, "cloth", {3, 0});
  card->watch_grid(b, v);
  frame();
  const vec2 at = centre(b, {3, 0});
  motion(at, 0);
  ASSERT_TRUE(card->visible());
  const engine::ui::Rect2 r = card->global_rect();
  EXPECT_LE(r.end().x, 800.0f - ItemDetailCard::EDGE);
  EXPECT_LE(r.end().y, 600.0f - ItemDetailCard::EDGE);
  EXPECT_LT(r.end().y, at.y) << "above the pointer";
  EXPECT_GE(r.size.x, ItemDetailCard::CONTENT_WIDTH);
}

TEST_F(CardTest, LeavingAPressADragAndAPausePutItAway) {
  Board* b = hovered("cloth", 3);
  ASSERT_TRUE(card->visible());
  EXPECT_TRUE(b->tooltip_at(centre(b, {0, 0}) - b->global_position()).empty())
      << "the card, not the grid, names";
  motion(centre(b, {3, 1}), 0);  // an empty cell of the same grid
  EXPECT_FALSE(card->visible());
  motion(centre(b, {0, 0}), 0);
  ASSERT_TRUE(card->visible());
  motion({600, 500}, 0);  // off the grid
  EXPECT_FALSE(card->visible());

  motion(centre(b, {0, 0}), 0);
  ASSERT_TRUE(card->visible());
  down(centre(b, {0, 0}));
  frame();
  EXPECT_FALSE(card->visible()) << "a press that is no inspection";
  up(centre(b, {0, 0}));

  motion(centre(b, {0, 0}), 0);
  ASSERT_TRUE(card->visible());
  tree.set_paused(true);
  EXPECT_FALSE(card->visible());
  tree.set_paused(false);

  // A drag of the piece (its grid takes drops) puts the card away as it starts.
  b->piece_dropped.connect(b->tracker(), [](Board*, int, Grid::Cell, int) {});
  motion(centre(b, {0, 0}), 0);
  ASSERT_TRUE(card->visible());
  drag(centre(b, {0, 0}), centre(b, {2, 1}), false, true);
  ASSERT_TRUE(gui.dragging());
  EXPECT_FALSE(card->visible());
  up(centre(b, {2, 1}));

  motion(centre(b, {1, 0}), 0);
  motion(centre(b, {0, 0}), 0);
  b->hide();
  EXPECT_FALSE(card->visible()) << "the source went";
}

// With a touch screen the pointer's motion shows nothing; a tap with the inspect tool and the
// touch layer's long press do, and its release hides the card.
TEST_F(CardTest, ATouchScreenInspectsByTapAndLongPress) {
  switch_to(game::Controls::TOUCH);
  Board* b = board_at({40, 40}, 4, 2);
  put(b, "cloth", {0, 0}, 2);
  b->piece_pressed.connect(b->tracker(), [](int) {});
  card->watch_grid(b, v);
  frame();
  motion(centre(b, {0, 0}), 0);
  EXPECT_FALSE(card->visible()) << "no motion showing";
  press_at(centre(b, {0, 0}));
  EXPECT_FALSE(card->visible()) << "the move tool presses the piece";
  b->set_touch_tool(TouchTool::INSPECT);
  press_at(centre(b, {0, 0}));
  EXPECT_TRUE(card->visible());

  card->hide();
  const game::InspectItem* inspect = game::inspect_item(*b);
  const game::DismissItem* dismiss = game::dismiss_item(*b);
  ASSERT_TRUE(inspect && dismiss);
  EXPECT_FALSE((*inspect)({3.5f * 32, 1.5f * 32})) << "an empty cell";
  EXPECT_TRUE((*inspect)({16, 16}));
  EXPECT_TRUE(card->visible());
  (*dismiss)();
  EXPECT_FALSE(card->visible());
  card->forget_watches();
  EXPECT_FALSE((*inspect)({16, 16})) << "a tag outliving its watch does nothing";
}

}  // namespace
}  // namespace vellmar
