// The construction catalogue over the real village scene and rules, a frame at a time: the
// reveal, page turns behind the fan, plaques and hit tests, the details column, and choosing,
// ordering and cancelling a building from the page.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/village_view/yards/sector_stage.hpp"
#include "game/vellmar/scene/book/settlement_catalog.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/scene/placement/tests/placement_fixture.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar::testing {
namespace {

namespace ui = engine::ui;

struct CatalogTest : PlacementTest {
  SettlementCatalog* page() {
    return dynamic_cast<SettlementCatalog*>(s->content->find_child("SettlementCatalog"));
  }
  SettlementCatalog* open() {
    s->VillageScene::change_tab("营造");
    return page();
  }
  // Frames of dt until `done` holds or `seconds` have passed; the time it took.
  double run(double seconds, const std::function<bool()>& done = {}, double dt = 0.02) {
    double t = 0.0;
    while (t < seconds - 1e-9) {
      if (done && done()) return t;
      frame(dt);
      t += dt;
    }
    return t;
  }
  SettlementCatalog* settled() {
    SettlementCatalog* p = open();
    run(2.0, [p] { return !p->fan_up(); });
    return p;
  }
  template <class T = ui::Control>
  T* in_details(SettlementCatalog* p, const char* name) {
    return dynamic_cast<T*>(p->details->find_child(name));
  }
};

TEST_F(CatalogTest, OpeningWaitsAFrameAndTwoDrawnFramesThenFoldsAwayWithNoClickMeanwhile) {
  start();
  SettlementCatalog* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->district, "生活");
  EXPECT_TRUE(p->fan_up());
  EXPECT_FLOAT_EQ(p->fan_amount, 1.0f);
  ASSERT_FALSE(p->sites.empty());
  EXPECT_EQ(p->sites.front()->mouse_filter(), ui::MouseFilter::IGNORE);
  // One frame, one drawn frame, one more drawn frame: the fan has not moved yet.
  for (int i = 0; i < 3; ++i) {
    frame(0.0);
    EXPECT_FLOAT_EQ(p->fan_amount, 1.0f) << i;
  }
  // A press while the fan is up chooses nothing.
  for (SiteButton* b : p->sites)
    if (b->affordable) b->pressed.emit();
  EXPECT_EQ(s->tool(), "");
  const double folded = run(2.0, [p] { return !p->fan_up(); }, 0.01);
  EXPECT_NEAR(folded, SettlementCatalog::FAN_SECONDS, 0.03);
  EXPECT_FLOAT_EQ(p->fan_amount, 0.0f);
  EXPECT_EQ(p->sites.front()->mouse_filter(), ui::MouseFilter::STOP);
  EXPECT_FALSE(p->checking);
}

TEST_F(CatalogTest, TurningThereAndBackWhileSpreadingEndsWhereItStartedWithNoSwap) {
  start();
  SettlementCatalog* p = settled();
  p->request_sector("河工");
  run(0.1);
  EXPECT_GT(p->fan_amount, 0.0f);
  EXPECT_LT(p->fan_amount, 1.0f);
  p->request_sector("生活");
  run(3.0, [p] { return !p->fan_up(); });
  EXPECT_EQ(p->district, "生活");
  EXPECT_EQ(p->swaps, 0);
  EXPECT_EQ(s->category, "生活");
  // A real turn swaps the yard and tells the scene.
  p->request_sector("河工");
  run(3.0, [p] { return !p->fan_up(); });
  EXPECT_EQ(p->district, "河工");
  EXPECT_EQ(p->yard->district, "河工");
  EXPECT_EQ(p->swaps, 1);
  EXPECT_EQ(s->category, "河工");
  EXPECT_EQ(p->sheet->child_count(), 3u);  // the yard, the hotspots and the fan
}

TEST_F(CatalogTest, ARequestWhileFoldingReversesInItsFractionOfTheSpread) {
  start();
  SettlementCatalog* p = settled();
  p->request_sector("林务");
  run(3.0, [p] { return p->district == "林务" && p->fan_amount < 0.6f; }, 0.01);
  ASSERT_EQ(p->district, "林务");
  const double from = p->fan_amount;
  ASSERT_GT(from, 0.2);
  p->request_sector("铁匠");
  const double spread = run(2.0, [p] { return p->fan_amount >= 1.0f; }, 0.005);
  EXPECT_NEAR(spread, (1.0 - from) * SettlementCatalog::FAN_SECONDS, 0.02);
  run(3.0, [p] { return !p->fan_up(); });
  EXPECT_EQ(p->district, "铁匠");
}

TEST_F(CatalogTest, ClosingTheBookMidTurnKeepsTheOldYardAndHidesTheFan) {
  start();
  SettlementCatalog* p = settled();
  SectorStage* shown = p->yard;
  p->request_sector("经营");
  run(0.1);
  s->VillageScene::change_tab("");
  ASSERT_EQ(page(), p);  // the page stays, hidden
  frame(0.02);
  EXPECT_FALSE(p->fan_up());
  EXPECT_FLOAT_EQ(p->fan_amount, 0.0f);
  run(1.0);
  EXPECT_EQ(p->district, "生活");
  EXPECT_EQ(p->yard, shown);
  EXPECT_EQ(p->swaps, 0);
  EXPECT_EQ(p->sites.front()->mouse_filter(), ui::MouseFilter::STOP);
}

TEST_F(CatalogTest, AYardDrawsItsPictureOnEveryDrawnFrameItShowsAndNoneWhileHidden) {
  // A small window keeps the pictures quick to draw on a software renderer.
  OffscreenGl gl(640, 360);
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  gui.set_window_size({640, 360});
  start();
  // The program's drawn frame: the tree and the scene, the pictures of what shows, the draw;
  // the frames between only count as drawn, so that the page's waits for a drawn frame end.
  const auto drawn_frame = [&] {
    frame(0.02);
    game::render_world_pictures(tree, gl.renderer());
    game::note_frame_drawn();
  };
  const auto plain_frame = [&] {
    frame(0.05);
    game::note_frame_drawn();
  };
  SettlementCatalog* p = open();
  ASSERT_NE(p, nullptr);
  drawn_frame();
  drawn_frame();
  EXPECT_EQ(p->yard->pictures_drawn(), 2u) << "prepared under the fan";
  for (int i = 0; i < 100 && p->fan_up(); ++i) plain_frame();
  ASSERT_FALSE(p->fan_up());
  drawn_frame();
  EXPECT_EQ(p->yard->pictures_drawn(), 3u) << "shown";
  // The book closed: the page and its yard stay, hidden once the drawer is in, and draw nothing.
  s->VillageScene::change_tab("");
  ASSERT_EQ(page(), p);
  for (int i = 0; i < 100 && p->is_visible_in_tree(); ++i) plain_frame();
  ASSERT_FALSE(p->yard->is_visible_in_tree());
  for (int i = 0; i < 3; ++i) drawn_frame();
  EXPECT_EQ(p->yard->pictures_drawn(), 3u);
  game::reset_display();
}

TEST_F(CatalogTest, FarmingShowsItsPageAndALockedSectorItsText) {
  start();
  SettlementCatalog* p = settled();
  p->request_sector("种植");
  run(3.0, [p] { return !p->fan_up(); });
  EXPECT_TRUE(p->sites.empty());
  EXPECT_NE(in_details(p, "FarmingTitle"), nullptr);
  auto* granary = in_details<ui::Button>(p, "BuildGranary");
  ASSERT_NE(granary, nullptr);
  EXPECT_GE(granary->combined_minimum_size().y, 44.0f);
  EXPECT_FALSE(granary->disabled());
  granary->pressed.emit();
  EXPECT_EQ(s->tool(), "warehouse");
  // A sector with nothing unlocked: its ground and props still stand; the lock text shows.
  std::string locked;
  for (const auto& [sector, kinds] : SettlementCatalog::SECTORS())
    if (sector != "种植" && SettlementCatalog::offers_of(sim(), sector).empty()) locked = sector;
  ASSERT_FALSE(locked.empty());
  EXPECT_EQ(s->tab, "");  // choosing closed the book
  p = settled();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->district, "种植");  // the sector last shown
  p->request_sector(locked);
  run(3.0, [p] { return !p->fan_up(); });
  EXPECT_EQ(p->district, locked);
  EXPECT_TRUE(p->sites.empty());
  auto* lock = in_details<ui::Label>(p, "LockText");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->text(), SettlementCatalog::LOCK_TEXTS().at(locked));
}

TEST_F(CatalogTest, PlaquesMoveApartInTheOffsetOrderAndNeverLeaveTheSheet) {
  const ui::vec2 sheet{300, 200}, plaque{60, 22};
  const ui::Rect2 box{{100, 50}, {40, 40}};
  std::vector<ui::Rect2> placed;
  std::vector<float> tops;
  for (int i = 0; i < 5; ++i) {
    const ui::Rect2 r = SettlementCatalog::place_plaque(box, plaque, sheet, placed);
    placed.push_back(r);
    tops.push_back(r.position.y);
    EXPECT_FLOAT_EQ(r.position.x, 90.0f);
  }
  // Wanted top 93, then one step (25) below, above, two below, two above.
  EXPECT_EQ(tops, (std::vector<float>{93, 118, 68, 143, 43}));
  // Near the sheet's corner it is clamped inside.
  const ui::Rect2 edge = SettlementCatalog::place_plaque({{280, 190}, {30, 30}}, plaque, sheet, {});
  EXPECT_FLOAT_EQ(edge.end().x, 300.0f);
  EXPECT_FLOAT_EQ(edge.end().y, 200.0f);
  const ui::Rect2 small = SettlementCatalog::place_plaque(box, plaque, {40, 10}, {});
  EXPECT_EQ(small.position, ui::vec2(0.0f));
}

TEST_F(CatalogTest, AnotherSitesPlaqueInsideASilhouetteBelongsToThatSite) {
  start();
  SettlementCatalog* p = settled();
  ASSERT_GE(p->sites.size(), 2u);
  SiteButton* a = p->sites[0];
  SiteButton* b = p->sites[1];
  a->set_position({0, 0});
  a->set_size({200, 200});
  a->silhouette = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
  a->plaque->set_position({0, 170});
  b->set_position({50, 50});
  b->set_size({100, 100});
  b->silhouette = {{0, 0}, {10, 0}, {10, 10}};
  b->plaque->set_position({20, 20});
  b->plaque->set_size({48, 22});
  EXPECT_TRUE(a->has_point({10, 10}));
  EXPECT_FALSE(a->has_point({75, 75}));  // on b's plaque
  EXPECT_TRUE(b->has_point({25, 25}));   // its own plaque
  EXPECT_FALSE(b->has_point({5, 80}));   // outside its silhouette
}

TEST_F(CatalogTest, DetailsPostsOutputsNotesChipsAndOrders) {
  start();
  SettlementCatalog* p = settled();
  // A post with a role title names it and the wage, even where a station note is there too.
  const VlBuilding* canteen = ConfigDB::tables().tbBuilding.get_item("canteen");
  ASSERT_TRUE(canteen && !canteen->role_title.empty() && !canteen->station_note.empty());
  p->describe("canteen");
  auto* post = in_details<ui::Label>(p, "StationLine");
  ASSERT_NE(post, nullptr);
  EXPECT_NE(post->text().find(ConfigDB::display_text("building", *canteen, "role_title")),
            std::string::npos);
  EXPECT_NE(post->text().find(std::to_string(Economy::operating(sim(), "canteen"))), std::string::npos);
  // Hovering the described kind again changes nothing: the open note stays open.
  auto* toggle = in_details<ui::Button>(p, "ToggleBuildingNote");
  ASSERT_NE(toggle, nullptr);
  toggle->pressed.emit();
  EXPECT_TRUE(in_details(p, "BuildingNote")->visible());
  EXPECT_EQ(toggle->text(), "ECON_RULES_HIDE");
  p->describe("canteen");
  EXPECT_EQ(in_details<ui::Button>(p, "ToggleBuildingNote"), toggle);
  EXPECT_TRUE(in_details(p, "BuildingNote")->visible());

  // Four owned recipes of the smithy: no output line, the outputs head the note.
  auto& recipes = Economy::ledger(sim())["recipes"];
  int owned = 0;
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list())
    if (row.station == "smith" && owned < 4) recipes.push_back(row.id), ++owned;
  ASSERT_EQ(owned, 4);
  p->describe("smith");
  EXPECT_EQ(in_details(p, "OutputLine"), nullptr);
  auto* note = in_details<ui::Label>(p, "BuildingNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text().rfind(engine::tr("YARD_OUTPUT").substr(0, 4), 0), 0u);

  // Chips: enough in green, short in red with the title first, copper green even at 0.
  auto* row = p->details->add_child(std::make_unique<ui::HBoxContainer>("ChipTest"));
  auto text_of = [](ui::PanelContainer* chip) {
    return static_cast<ui::Label*>(chip->find_child("ChipText"))->text();
  };
  ui::PanelContainer* free = SettlementCatalog::material_chip(row, "copper", 0, 0);
  EXPECT_EQ(text_of(free), "0/0");
  EXPECT_EQ(free->stylebox_override("panel")->bg_color, engine::Color::rgb8(0xEDF3E8));
  ui::PanelContainer* short_of = SettlementCatalog::material_chip(row, "wood", 3, 5);
  EXPECT_EQ(text_of(short_of), Materials::title("wood") + "  3/5");
  EXPECT_EQ(short_of->stylebox_override("panel")->bg_color, engine::Color::rgb8(0xF8ECE9));

  // Orders: a warehouse can move, a road of two cells cannot; both can be cancelled.
  ASSERT_TRUE(place_order(sim(), "warehouse", {tile(3, 13)}).ok);
  const std::int64_t store = sim().serial;
  ASSERT_TRUE(place_order(sim(), "earth", {tile(2, 25), tile(3, 25)}).ok);
  const std::int64_t road = sim().serial;
  p->describe("home");
  auto* store_row = p->details->find_child("Order_" + std::to_string(store));
  auto* road_row = p->details->find_child("Order_" + std::to_string(road));
  ASSERT_NE(store_row, nullptr);
  ASSERT_NE(road_row, nullptr);
  EXPECT_NE(store_row->find_child("MoveOrder"), nullptr);
  EXPECT_EQ(road_row->find_child("MoveOrder"), nullptr);
  EXPECT_NE(road_row->find_child("CancelOrder"), nullptr);
  static_cast<ui::Button*>(store_row->find_child("MoveOrder"))->pressed.emit();
  EXPECT_EQ(s->moves, std::vector<std::int64_t>{store});
}

// Sites speak their building's title, and focus reaching the foot of a long details column
// scrolls it into view.
TEST_F(CatalogTest, SitesAreNamedAndTheDetailsColumnFollowsTheFocus) {
  start();
  SettlementCatalog* p = settled();
  ASSERT_FALSE(p->sites.empty());
  for (SiteButton* site : p->sites) {
    EXPECT_FALSE(site->accessible_name().empty()) << site->kind;
    EXPECT_EQ(site->accessible_name(), site->plaque_label->text());
  }
  int placed = 0;
  for (int y = 25; y < 32 && placed < 20; ++y)
    for (int x = 2; x < 30 && placed < 20; ++x)
      if (place_order(sim(), "earth", {tile(x, y)}).ok) ++placed;
  ASSERT_EQ(placed, 20);
  p->describe("home");
  frame(0.02);
  gui.layout();
  ASSERT_GT(p->details_scroll->max_scroll().y, 0.0f);
  EXPECT_EQ(p->details_scroll->scroll_vertical(), 0.0f);
  auto* row = p->details->find_child("Order_" + std::to_string(sim().serial));
  ASSERT_NE(row, nullptr);
  auto* last = dynamic_cast<ui::Button*>(row->find_child("CancelOrder"));
  ASSERT_NE(last, nullptr);
  last->grab_focus();
  EXPECT_GT(p->details_scroll->scroll_vertical(), 0.0f);
  const ui::Rect2 seen = p->details_scroll->global_rect();
  const ui::Rect2 shown = last->global_rect();
  EXPECT_GE(shown.position.y, seen.position.y - 0.5f);
  EXPECT_LE(shown.end().y, seen.end().y + 0.5f);
}

TEST_F(CatalogTest, AnAffordableKindChosenAndPlacedIsFundedListedAndCancelledWithItsRefund) {
  start();
  SettlementCatalog* p = settled();
  SiteButton* store = nullptr;
  for (SiteButton* b : p->sites)
    if (b->kind == "warehouse") store = b;
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->affordable);
  store->pressed.emit();
  EXPECT_EQ(s->tool(), "warehouse");
  const std::int64_t copper = sim().copper;
  const int lot = tile(3, 13);
  s->invest(lot);
  ASSERT_EQ(order_count(), 1u);
  const std::int64_t id = sim().serial;
  // The alert is the funded message: its fixed words between the name and the amounts.
  const std::string funded = engine::tr("BUILD_FUNDED");
  const std::string words = funded.substr(2, funded.find('%', 2) - 2);
  EXPECT_NE(s->alert_text().find(words), std::string::npos) << s->alert_text();
  EXPECT_LT(sim().copper, copper);
  // The page lists the order; cancelling it through the prompt gives the copper back.
  p = settled();
  ASSERT_NE(p->details->find_child("Order_" + std::to_string(id)), nullptr);
  static_cast<ui::Button*>(p->details->find_child("Order_" + std::to_string(id))->find_child("CancelOrder"))
      ->pressed.emit();
  ASSERT_NE(s->demolish_modal, nullptr);
  static_cast<ui::Button*>(s->demolish_modal->find_child("Confirm"))->pressed.emit();
  EXPECT_EQ(order_count(), 0u);
  EXPECT_EQ(sim().copper, copper);
}

}  // namespace
}  // namespace vellmar::testing
