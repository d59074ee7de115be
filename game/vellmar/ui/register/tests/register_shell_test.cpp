// The register's shell and its orders: the tabs by kind and page word, a ruin's lone repair page,
// the compact and wide layouts, focus kept by name, the mine's stock from afar, and the
// production queue's table drawn and edited through its buttons.
#include <gtest/gtest.h>

#include "engine/ui/gui.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/register/tests/register_fixture.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"

namespace vellmar {
namespace {

using testing::RegisterTest;
using Shell = RegisterTest;

std::vector<std::string> ids(const std::vector<VillageRegister::Tab>& tabs) {
  std::vector<std::string> out;
  for (const auto& t : tabs) out.push_back(t.id + ":" + t.label);
  return out;
}

TEST_F(Shell, PageWordsChooseTheFirstTabAndKindsTheirTabs) {
  const struct {
    const char* word;
    const char* tab;
  } words[] = {{"工位", "orders"}, {"platforms", "platforms"}, {"编队", "muster"},
               {"详情", "posts"},  {"anything", "posts"}};
  for (const auto& w : words) EXPECT_EQ(VillageRegister::first_tab(w.word), w.tab) << w.word;

  own("kiln_charcoal");
  const int kiln = house_of("kiln");
  const int armory = house_of("armory");
  const int canteen = house_of("canteen");
  const int timber = house_of("timber");
  const int warehouse = house_of("warehouse");
  using V = std::vector<std::string>;
  EXPECT_EQ(ids(VillageRegister::tabs_for(sim(), kiln)),
            (V{"posts:REGISTER_TAB_POSTS", "orders:BUILD_ORDERS"}));
  EXPECT_EQ(ids(VillageRegister::tabs_for(sim(), armory)),
            (V{"posts:REGISTER_TAB_POSTS", "orders:BUILD_ORDERS", "muster:REGISTER_TAB_MUSTER",
               "platforms:REGISTER_TAB_PLATFORMS"}));
  EXPECT_EQ(ids(VillageRegister::tabs_for(sim(), canteen)),
            (V{"posts:CANTEEN_CHEF_BTN", "orders:CANTEEN_MENU_TAB"}));
  EXPECT_EQ(ids(VillageRegister::tabs_for(sim(), timber)), (V{"posts:REGISTER_TAB_POSTS"}))
      << "a single-output station has no orders";
  EXPECT_EQ(ids(VillageRegister::tabs_for(sim(), warehouse)), (V{"posts:REGISTER_TAB_POSTS"}));

  // "工位" where there are no orders shows the posts; the tab buttons are named by id.
  VillageRegister* b = open("工位", warehouse);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tab, "posts");
  EXPECT_NE(named("PostRoster"), nullptr);
  b = open("工位", kiln);
  EXPECT_EQ(b->tab, "orders");
  ASSERT_NE(button("Tab_orders"), nullptr);
  ASSERT_NE(button("Tab_posts"), nullptr);
  press("Tab_posts");
  EXPECT_EQ(b->tab, "posts");
  EXPECT_NE(named("PostRoster"), nullptr);
}

TEST_F(Shell, ARuinShowsOnlyItsRepairPage) {
  const int kiln = house_of("kiln");
  (*sim().house(kiln))["ruined"] = true;
  for (const char* word : {"详情", "工位", "编队", "platforms"}) {
    VillageRegister* b = open(word, kiln);
    ASSERT_NE(b, nullptr) << word;
    EXPECT_FALSE(b->tab_row->visible()) << word;
    EXPECT_EQ(b->header->subtitle_label->text(), tr("REGISTER_RUINED_TITLE"));
    EXPECT_NE(button("RepairRuin"), nullptr) << word;
    EXPECT_EQ(named("PostRoster"), nullptr) << word;
  }
}

// The register manages the kind: a warehouse kept as a granary keeps the warehouse's title here,
// while its building window calls it a granary.
TEST_F(Shell, AGranaryIsRegisteredUnderTheWarehousesTitle) {
  const int store = house_of("warehouse");
  (*sim().house(store))["granary"] = true;
  for (const char* lang : {"zh_CN", "en"}) {
    SCOPED_TRACE(lang);
    const testing::LocaleScope locale(lang);
    VillageRegister* b = open("详情", store);
    ASSERT_NE(b, nullptr);
    const std::string warehouse = Catalog::BUILD().at("warehouse").title;
    EXPECT_EQ(b->header->title_label->text(), warehouse);
    EXPECT_NE(warehouse, tr("GRAIN_TITLE"));
    EXPECT_EQ(Catalog::building_name(*sim().house(store)), tr("GRAIN_TITLE"));
  }
}

TEST_F(Shell, ALowViewWithOneTabHidesTheRowAndPutsTheRosterFirst) {
  resident("Lin");
  const int warehouse = house_of("warehouse");
  gui.set_window_size({900, 539});
  gui.layout();
  VillageRegister* b = open("详情", warehouse);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->compact_posts);
  EXPECT_FALSE(b->tab_row->visible());
  ASSERT_GT(b->list->child_count(), 0u);
  EXPECT_EQ(b->list->child(0)->name(), "PostRoster");
  // A tall view keeps the row and the roster after the guide.
  gui.set_window_size({1280, 720});
  gui.layout();
  frame(0.05);
  EXPECT_FALSE(b->compact_posts);
  EXPECT_TRUE(b->tab_row->visible());
}

TEST_F(Shell, ResizingAcross880RebuildsAnd625OnlyOnThePosts) {
  own("kiln_charcoal");
  const int kiln = house_of("kiln");
  VillageRegister* b = open("工位", kiln);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->wide);
  const auto resize = [&](float w) {
    const int before = b->rebuilds;
    gui.set_window_size({w, 720});
    gui.layout();
    frame(0.05);
    return b->rebuilds - before;
  };
  EXPECT_EQ(resize(900), 1) << "sheet 868: one column";
  EXPECT_FALSE(b->wide);
  EXPECT_EQ(resize(620), 0) << "across 625 on the orders tab: nothing";
  EXPECT_TRUE(b->stacked_posts);
  press("Tab_posts");
  EXPECT_EQ(resize(700), 1) << "across 625 on the posts tab";
  EXPECT_FALSE(b->stacked_posts);
  EXPECT_EQ(resize(1280), 1) << "wide again";
  EXPECT_TRUE(b->wide);
}

TEST_F(Shell, FocusStaysOnTheSameNameElseGoesToTheShownTab) {
  own("kiln_charcoal");
  own("kiln_iron");
  const int kiln = house_of("kiln");
  VillageRegister* b = open("工位", kiln);
  ASSERT_NE(b, nullptr);
  button("Queue_charcoal")->grab_focus();
  press("Queue_charcoal");
  EXPECT_EQ(banner(), tr("ORDERS_ADDED"));
  ASSERT_NE(gui.focus_owner(), nullptr);
  EXPECT_EQ(gui.focus_owner()->name(), "Queue_charcoal") << "the same product's button";
  EXPECT_NE(gui.focus_owner(), nullptr);
  for (int i = 0; i < 4; ++i) {
    button("Queue_iron")->grab_focus();
    press("Queue_iron");
  }
  EXPECT_TRUE(button("Queue_iron")->disabled()) << "five entries";
  ASSERT_NE(gui.focus_owner(), nullptr);
  EXPECT_EQ(gui.focus_owner()->name(), "Tab_orders") << "a disabled button gives the tab";
}

TEST_F(Shell, TheMinesStockFromAfarAsksToComeCloser) {
  const int mine = house_of("mine");
  ASSERT_GE(mine, 0);
  resident("Wu");
  const Cell at = Land::cell(mine);
  place_player(at.x > 20 ? at.x - 18.0 : at.x + 18.0, at.y > 20 ? at.y - 18.0 : at.y + 18.0);
  frame(0.05);
  ASSERT_FALSE(scene->pioneer.in_reach("site", mine));
  VillageRegister* b = open("详情", mine);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(shows(line("ROSTER_POST_COUNT", {0, 1}))) << "miners and level, not the badges";
  press("MineCollect");
  EXPECT_EQ(scene->village_book, b) << "the register stays open";
  EXPECT_EQ(banner(), tr("MINE_APPROACH"));
}

TEST_F(Shell, TheQueueTableDrawsAndEdits) {
  own("kiln_charcoal");
  own("kiln_iron");
  const int kiln = house_of("kiln");
  BuildingRecord& h = *sim().house(kiln);
  // Five entries: the red count, the full pill, every add disabled.
  h["queue"] = {"charcoal", "iron", "charcoal", "iron", "charcoal"};
  h["cursor"] = 4;
  VillageRegister* b = open("工位", kiln);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(shows("5 / 5"));
  EXPECT_TRUE(shows(tr("REGISTER_ORDER_FULL")));
  EXPECT_TRUE(button("Queue_charcoal")->disabled());
  EXPECT_TRUE(button("Queue_iron")->disabled());
  EXPECT_NE(named("Order4")->find_child("OrderNumberActive"), nullptr) << "the cursor's row";
  // Removing the last entry under the cursor makes the new last next.
  press("OrderRemove4");
  EXPECT_EQ(h["queue"].size(), 4u);
  EXPECT_EQ(h["cursor"], 3);
  EXPECT_FALSE(button("Queue_iron")->disabled());
  // The second of two moved before a cursor on the first becomes next.
  h["queue"] = {"charcoal", "iron"};
  h["cursor"] = 0;
  b->refresh();
  press("OrderEarlier1");
  EXPECT_EQ(h["queue"], (engine::Value{"iron", "charcoal"}));
  EXPECT_EQ(h["cursor"], 0);
  EXPECT_NE(named("Order0")->find_child("OrderNumberActive"), nullptr);
  // Removing the only entry leaves the empty state.
  h["queue"] = {"iron"};
  b->refresh();
  press("OrderRemove0");
  EXPECT_EQ(h["queue"], engine::Value::array());
  EXPECT_EQ(h["cursor"], 0);
  EXPECT_TRUE(shows(tr("REGISTER_NO_ORDERS")));
  // A damaged queue from an old save draws without fault.
  for (const engine::Value& cursor : {engine::Value(9), engine::Value("two")}) {
    h["queue"] = {"charcoal", "iron", "charcoal", "iron", "charcoal", "iron", "charcoal"};
    h["cursor"] = cursor;
    b->refresh();
    EXPECT_NE(named("Order6"), nullptr);
    EXPECT_TRUE(button("Queue_iron")->disabled());
  }
}

TEST_F(Shell, AGatheringYardOffersItsBareOutput) {
  const int quarry = house_of("quarry");
  VillageRegister* b = open("工位", quarry);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->tab, "orders");
  ASSERT_NE(named("Recipe_rock"), nullptr);
  EXPECT_EQ(named("Recipe_rock")->find_child("Materials"), nullptr) << "no material chips";
  // A timber yard is a single-output station (no orders tab); its page still offers "wood".
  const int timber = house_of("timber");
  b = open("详情", timber);
  ASSERT_NE(b, nullptr);
  b->plans(sim(), *sim().house(timber));
  ASSERT_NE(named("Recipe_wood"), nullptr);
  EXPECT_EQ(named("Recipe_wood")->find_child("Materials"), nullptr);
  press("Queue_wood");
  EXPECT_EQ((*sim().house(timber))["queue"], (engine::Value{"wood"}));
}

}  // namespace
}  // namespace vellmar
