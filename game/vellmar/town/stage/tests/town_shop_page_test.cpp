// The shop page on a real town over a real village: which sections and tabs a counter shows,
// priced buttons following the copper in place, the food shop's full stomach, the fishing hut's
// rod and tackle cards, the discount, the place kept across a rebuild, and shops that open
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using nlohmann::json;

// The pottery sells two test goods at 45 and 6 copper (no markup, no discount); the cloth shop
// takes 10% off; the fish hut stocks four goods besides the rod; "test_bare" sells nothing.
void test_rows(std::string_view base, json& rows) {
  // The hook runs for more than one table, so each block checks the table name and leaves other
  // tables as they are.
  if (base == "vl_tbtownshop") {
    for (json& row : rows) {
      // With markup and discount both at 1.0 the asking price depends on the item's own price
      // alone, which lets the tests use fixed copper amounts.
      if (row["id"] == "pottery") {
        row["markup"] = 1.0;
        row["discount"] = 1.0;
        row["stock_items"] = json::array({"test_dear", "test_cheap", "rock"});
      }
      if (row["id"] == "cloth") row["discount"] = 0.9;
      // The order matters: rock stands third, and the scroll test asserts that the third action on
      // the page is the rock's button.
      if (row["id"] == "fish")
        row["stock_items"] = json::array({"fishing_rod", "wood", "rock", "charcoal", "straw"});
    }
    // A full copy of the first row, so the new shop has every field a shop row needs. Copying
    // before the push_back also keeps it clear of a reallocation of the rows.
    json bare = rows[0];
    bare["id"] = "test_bare";
    bare["stock_items"] = json::array();
    rows.push_back(bare);
  }
  // Both test goods are copies of the first item row with a new id and price. The configured 44
  // and 5 come out of asking_price as 45 and 6, the figures the pottery test asserts.
  if (base == "vl_tbitem") {
    json row = rows[0];
    for (const auto& [id, price] :
         std::vector<std::pair<const char*, int>>{{"test_dear", 44}, {"test_cheap", 5}}) {
      row["id"] = id;
      row["price"] = price;
      rows.push_back(row);
    }
  }
}

// The fixture keeps one town, its layer and a scene tree alive for a test. The order of the fields
// matters: the config scope comes first, so the edited tables are in place before the village and
// the stage are built, and the tree is destroyed before the stage and the pool. Tests act by
// emitting a button's pressed signal or by changing the village directly, then run a frame and
// read the controls by name.
struct ShopPage : ::testing::Test {
  testing::VillageScope config{test_rows};
  engine::ThreadPool pool{0};
  Village v{1};
  std::unique_ptr<TownStage> stage = std::make_unique<TownStage>(pool);
  TownStage& town = *stage;
  engine::SceneTree tree;
  ui::Gui gui{tree};
  // Not owned here: the tree owns the layer, and this pointer is taken before the ownership moves.
  TownLayer* layer = nullptr;
  // The ids of the sounds the town asked for, in order, since the test began; nothing clears them
  // between steps.
  std::vector<std::string> cues;

  // The layer is made and put in the tree before the town starts. The resize comes last because it
  // needs the layer in place and runs the first frame.
  ShopPage() {
    v.player["training"] = "skip";
    v.copper = 1000;
    v.day = 3;
    town.cue = [this](std::string_view id, engine::Vec3) { cues.emplace_back(id); };
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    town.start(v, false, false);
    resize(1280, 720);
  }
  // The window, the layer's anchors and the town's own frame size must agree, so all three are set
  // before a frame lays the page out.
  void resize(float w, float h) {
    gui.set_window_size({w, h});
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(w, h);
    frame();
  }
  // One step of 16 ms and then a layout pass. Tests call it after opening a page or pressing a
  // button, before they read focus, visibility or scroll.
  void frame() {
    tree.process_frame(0.016);
    gui.layout();
  }
  // Inside the shop at that minute, talking to its keeper, with its page open.
  void at_counter(const std::string& shop, double minute = 600) {
    // The clock counts in days, so the floor keeps the whole days and the minute replaces the time
    // of day: 600 gives 600 / 1440 = 0.4167, ten in the morning, and 400 gives 0.2778, twenty to
    // seven.
    v.clock = std::floor(v.clock) + minute / 1440.0;
    // A failed ASSERT leaves this helper but not the test that called it, so later failures in the
    // same test may only follow from this one.
    ASSERT_TRUE(town.enter_room(shop)) << shop;
    // The residents are brought up to the new time and room with no time passing, and only then is
    // the keeper looked up; a negative id means nobody is at the counter.
    refresh_residents(town, 0.0);
    town.speaker_id = town.shopkeeper();
    ASSERT_GE(town.speaker_id, 0) << "the keeper of " << shop << " is at the counter";
    // The speaker and the shop are set before the page opens, because dealing at the counter
    // depends on them: with speaker_id at -1 a recipe is refused.
    town.speaker_shop = shop;
    town.open_shop(shop);
    frame();
  }
  // Puts a fishing rod in the first empty cell of the player's grid of that name and returns its
  // id. The id is taken before placing, so the same piece can be found again to set its level and,
  // when one is given, its float.
  int give_rod(const char* board, int level, const char* fitted = "") {
    engine::Value& grid = v.player[board];
    const int id = Grid::next_id(grid);
    EXPECT_TRUE(Grid::place(grid, "fishing_rod", id, Grid::empty_cell(grid)));
    ItemPieceRecord& piece = *Grid::find_piece(grid, id);
    piece["rod_level"] = std::int64_t(level);
    if (*fitted) piece["float"] = fitted;
    return id;
  }
  // Sets the proficiency to exactly the threshold of the level: level 1 takes the first entry,
  // level 3 the third, and zero or less means no proficiency. The level must not exceed the number
  // of thresholds.
  void set_level(const char* skill, int level) {
    const auto& t = Skills::thresholds(skill);
    v.player["proficiency"][skill] = level <= 0 ? 0 : t[std::size_t(level - 1)];
  }
  // Searches the panel by control name. A rebuilt page has new controls, so a pointer from before
  // a rebuild may be compared but must not be read; find the control again instead.
  template <class T = ui::Control>
  T* find(const std::string& name) const {
    return layer->panel->find_named<T>(name);
  }
  ui::Button* button(const std::string& name) const { return find<ui::Button>(name); }
  std::string label(const ui::Control* in, const char* name) const {
    const auto* l = in ? in->find_named<ui::Label>(name) : nullptr;
    return l ? l->text() : "<none>";
  }
  std::string pill(const ui::Control* in, const char* name) const {
    const auto* p = in ? in->find_named<ui::PanelContainer>(name) : nullptr;
    const auto* l = p ? p->find<ui::Label>("Text") : nullptr;
    return l ? l->text() : "<none>";
  }
  // False for a missing control and also for one whose parent is hidden, so a false result alone
  // doesn't prove that the control exists.
  bool shown(const std::string& name) const {
    const ui::Control* c = find(name);
    return c && c->is_visible_in_tree();
  }
  std::string copper_text() const { return label(layer->panel, "AmountLabel"); }
  // The village's saved data as one string, so a single comparison before and after covers all of
  // it.
  std::string saved() { return testing::section_of(v)["data"].dump(); }
};

TEST_F(ShopPage, APricedButtonFollowsTheCopperInPlace) {
  v.copper = 40;
  at_counter("pottery");
  // The copper amounts below are chosen around these two prices, so the test stops here if the
  // pricing changes: 40 lies between 6 and 45.
  ASSERT_EQ(town.asking_price("pottery", "test_dear"), 45);
  ASSERT_EQ(town.asking_price("pottery", "test_cheap"), 6);
  ui::Button* dear = button("Purchase_test_dear");
  ASSERT_NE(dear, nullptr);
  EXPECT_TRUE(dear->disabled());
  EXPECT_EQ(dear->tooltip_text(), engine::tr("TRADE_SHORT_COINS"));
  EXPECT_EQ(dear->text(), engine::format(engine::tr("SHOP_BUY_ONE"), {std::int64_t(45)}));
  EXPECT_FALSE(button("Purchase_test_cheap")->disabled());

  // 50 copper: the dear one is affordable until a 6-copper purchase leaves 44.
  v.copper = 50;
  // The copper was changed behind the page's back, so the page is opened again to take it in, and
  // the button is looked up again with it.
  town.open_shop("pottery");
  frame();
  dear = button("Purchase_test_dear");
  // Kept for its identity: the same scroll container after the purchase proves that the page was
  // updated and not built again.
  ui::Control* scroll = find(TownStage::TRADE_SCROLL);
  EXPECT_FALSE(dear->disabled());
  EXPECT_EQ(dear->tooltip_text(), "");
  button("Purchase_test_cheap")->pressed.emit();
  frame();
  EXPECT_EQ(v.copper, 44);
  EXPECT_EQ(find(TownStage::TRADE_SCROLL), scroll) << "answered in place, not rebuilt";
  EXPECT_EQ(button("Purchase_test_dear"), dear);
  // 50 - 6 leaves 44, one copper short of 45, while the cheap one at 6 can still be bought.
  EXPECT_TRUE(dear->disabled());
  EXPECT_EQ(dear->tooltip_text(), engine::tr("TRADE_SHORT_COINS"));
  EXPECT_FALSE(button("Purchase_test_cheap")->disabled());
  EXPECT_EQ(label(layer->panel, "FeedbackText"),
            engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name("test_cheap")}));
  EXPECT_TRUE(shown("FeedbackBanner"));
  EXPECT_EQ(copper_text(), engine::format(engine::tr("SAVE_COPPER"), {std::int64_t(44)}));
  EXPECT_EQ(label(find("Stock_test_cheap"), "Carried"),
            engine::format(engine::tr("SHOP_BAG_COUNT"), {std::int64_t(1)}));
  // Counted over the whole test, so neither opening the page twice nor the button being disabled
  // may add a coin sound to that of the one purchase.
  EXPECT_EQ(std::count(cues.begin(), cues.end(), "coin"), 1);
}

TEST_F(ShopPage, AFullStomachRefusesTheTableButNotTheTakeAway) {
  struct Case {
    const char* name;
    double stamina, hp;
    bool full;
  };
  // Health is the same in both cases, so the stamina alone decides the result. 1e9 is far beyond
  // any need and stands for a full stomach.
  for (const Case& c : {Case{"full", 1e9, 100.0, true}, Case{"hungry", 0.0, 100.0, false}}) {
    SCOPED_TRACE(c.name);
    v.player["stamina"] = c.stamina;
    v.player["hp"] = c.hp;
    // The room is entered on the first pass alone; the second finds the player already inside and
    // just opens the page again with the new stamina.
    if (!town.room) at_counter("food");
    town.open_shop("food");
    frame();
    EXPECT_EQ(shown("FullNotice"), c.full);
    // Counts the dishes found, so the test can't pass on a shelf where no item has a table button.
    int dines = 0;
    for (const std::string& item : town.stock_for("food")) {
      ui::Button* buy = button("Purchase_" + item);
      ASSERT_NE(buy, nullptr) << item;
      EXPECT_FALSE(buy->disabled()) << item << ": take-away is always sold";
      EXPECT_EQ(buy->text(), engine::format(engine::tr("SHOP_PACK_MEAL"),
                                            {town.asking_price("food", item)}));
      ui::Button* dine = button("Dine_" + item);
      // Only dishes are served at the table, not the seeds on the same shelf.
      EXPECT_EQ(dine != nullptr, Rural::FOOD_ENERGY.contains(item)) << item;
      if (!dine) continue;
      ++dines;
      EXPECT_EQ(dine->disabled(), c.full) << item;
      EXPECT_EQ(dine->tooltip_text(), c.full ? engine::tr("FARM_FULL") : "") << item;
    }
    EXPECT_GT(dines, 0);
  }
}

TEST_F(ShopPage, ARecipeIsLearnedOnARebuiltPageAndARefusalStaysInPlace) {
  at_counter("timber");
  // The recipe is looked up, not named: the first one that this shop sells, whose requirement is
  // already met and which the player doesn't own. The test therefore survives changes to the
  // recipe table and stops at the assertion below if no recipe fits.
  const VlRecipe* recipe = nullptr;
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
    if (!recipe && Economy::seller(r) == "timber" && Economy::recipe_requirement(v, r).empty() &&
        !Economy::owns(v, &r))
      recipe = &r;
  ASSERT_NE(recipe, nullptr);
  const std::string learn = "Learn_" + recipe->id;
  const std::int64_t price = town.recipe_price(*recipe);
  ASSERT_NE(button(learn), nullptr);
  EXPECT_EQ(button(learn)->tooltip_text(),
            engine::format(engine::tr("TOWN_RECIPE_OFFER"), {Economy::recipe_title(recipe), price}));
  // Away from the keeper the counter refuses: the message in the strip, the page as it was.
  ui::Control* scroll = find(TownStage::TRADE_SCROLL);
  const std::int64_t keeper = town.speaker_id;
  town.speaker_id = -1;
  // The recipes tab is chosen before any press, so the rebuild further down can be seen to come
  // back to it.
  button("SHOP_RECIPES_TAB")->pressed.emit();
  button(learn)->pressed.emit();
  frame();
  EXPECT_EQ(find(TownStage::TRADE_SCROLL), scroll);
  EXPECT_EQ(label(layer->panel, "FeedbackText"), engine::tr("TRADE_RECIPE_COUNTER"));
  EXPECT_FALSE(Economy::owns(v, recipe));
  // With the keeper: learned, the page rebuilt on the recipes with the recipe known.
  town.speaker_id = keeper;
  // Read again after the refusal, so the difference checked below covers the successful purchase
  // alone.
  const std::int64_t copper = v.copper;
  button(learn)->pressed.emit();
  frame();
  EXPECT_TRUE(Economy::owns(v, recipe));
  EXPECT_EQ(v.copper, copper - price);
  // A different container this time: learning rebuilds the page, whereas the refusal kept it. The
  // old pointer is compared and not read.
  EXPECT_NE(find(TownStage::TRADE_SCROLL), scroll);
  EXPECT_TRUE(shown("Section_SHOP_RECIPES_TAB"));
  EXPECT_FALSE(shown("Section_SHOP_STOCK_TAB"));
  // A known recipe keeps its card but loses its button, and the "Known" pill takes its place.
  EXPECT_EQ(button(learn), nullptr);
  EXPECT_EQ(pill(find("Recipe_" + recipe->id), "Known"), engine::tr("SHOP_KNOWN"));
  EXPECT_EQ(copper_text(), engine::format(engine::tr("SAVE_COPPER"), {copper - price}));
}

TEST_F(ShopPage, TheFishHutsRodCardAndTackleFollowTheRodCarried) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::string rod_name;
    // Each tackle card: its kind, whether shown, the button's text ("" for the fitted pill,
    // "-" for no card), enabled, its price (-1 none), the requirement pill ("" none).
    struct Card {
      const char* kind;
      std::string text;
      bool enabled;
      std::int64_t price;
      std::string need;
    };
    std::vector<Card> cards;
    // The texts of the rod card's pills in the order place, bait, float, maximum. An empty list
    // leaves them unchecked.
    std::vector<std::string> rod_pills;
  };
  const auto tr = [](const char* key) { return engine::tr(key); };
  const auto fmt = [](const char* key, std::vector<engine::FormatArg> args) {
    return engine::format(engine::tr(key), args);
  };
  // The cases climb the rod's levels. Going to level 2 costs 50 and needs fishing level 2; going
  // to level 3 costs 100 and needs fishing level 6. A card that can't be used yet is disabled and
  // carries no price, hence -1, and its requirement pill says what is lacking. At level 3 the
  // upgrade card is gone and the rod shows its maximum pill.
  const std::vector<Case> cases{
      {"no rod carried",
       [] {},
       tr("SHOP_ROD_NONE"),
       {{"rod", fmt("TOWN_ROD_UPGRADE", {std::int64_t(2), std::int64_t(50)}), false, -1,
         fmt("SHOP_ROD_NEEDS_LEVEL", {std::int64_t(2)})},
        {"bait", "-", false, -1, ""},
        {"wide", "-", false, -1, ""}},
       {}},
      {"a level-1 rod at fishing level 2",
       [&] {
         give_rod("bag", 1);
         // Fishing level 2 just meets what the upgrade to level 2 asks, so the button is enabled.
         set_level("fish", 2);
       },
       fmt("SHOP_ROD_TIERS", {std::int64_t(1)}),
       {{"rod", fmt("TOWN_ROD_UPGRADE", {std::int64_t(2), std::int64_t(50)}), true, 50, ""},
        {"bait", "-", false, -1, ""}},
       {tr("SHOP_ROD_BAG"), fmt("SHOP_ROD_BAIT", {std::int64_t(0)}), tr("SHOP_ROD_FLOAT_NONE")}},
      {"a level-2 rod before the bait letter",
       [&] {
         give_rod("bag", 2);
         // Fishing level 3 is short of the 6 that the next upgrade asks, so that card stays
         // disabled.
         set_level("fish", 3);
       },
       fmt("SHOP_ROD_TIERS", {std::int64_t(2)}),
       {{"rod", fmt("TOWN_ROD_UPGRADE", {std::int64_t(3), std::int64_t(100)}), false, -1,
         fmt("SHOP_ROD_NEEDS_LEVEL", {std::int64_t(6)})},
        {"bait", fmt("SHOP_ROD_APPLY_BAIT", {std::int64_t(6)}), false, -1,
         tr("SHOP_ROD_NEEDS_MAIL")},
        {"wide", "-", false, -1, ""}},
       {}},
      {"a level-3 rod with the wide float",
       [&] { give_rod("bag", 3, "wide"); },
       fmt("SHOP_ROD_TIERS", {std::int64_t(3)}),
       {{"rod", "-", false, -1, ""},
        {"wide", "", false, -1, ""},
        {"steady", fmt("SHOP_ROD_EQUIP", {std::int64_t(12)}), true, 12, ""}},
       {tr("SHOP_ROD_BAG"), fmt("SHOP_ROD_BAIT", {std::int64_t(0)}), tr("SHOP_ROD_WIDE"),
        tr("TOWN_ROD_MAX")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New grids on each pass, so the rod of the case before is gone and the first case really has
    // none.
    v.player["bag"] = Grid::create(8, 4);
    v.player["hotbar"] = Grid::create(8, 1);
    v.player["received_rod"] = true;
    // The default level comes before the setup, which may raise it.
    set_level("fish", 1);
    c.setup();
    // A rod chosen in the case before must not stay selected, since that piece no longer exists.
    town.selected_tackle_rod_id = -1;
    if (!town.room) at_counter("fish", 400);
    town.open_shop("fish", "", "SHOP_TACKLE_TAB");
    frame();
    EXPECT_TRUE(shown("Section_SHOP_TACKLE_TAB"));
    const ui::Control* rod = find("RodCard");
    EXPECT_EQ(label(rod, "RodName"), c.rod_name);
    // The notice that a rod is needed belongs to the case without a rod. An empty pill list isn't
    // enough to tell, because the level-2 case has one too, so the name is checked as well.
    EXPECT_EQ(rod->find_named("RodRequired") != nullptr, c.rod_pills.empty() &&
                                                             c.rod_name == tr("SHOP_ROD_NONE"));
    if (!c.rod_pills.empty()) {
      // Collects the pills that are present in a fixed order, so one comparison catches a missing
      // pill, an extra one and a wrong text.
      std::vector<std::string> pills;
      for (const char* p : {"RodPlace", "RodBait", "RodFloat", "RodMax"})
        if (rod->find_named(p)) pills.push_back(pill(rod, p));
      EXPECT_EQ(pills, c.rod_pills);
    }
    for (const Case::Card& card : c.cards) {
      SCOPED_TRACE(card.kind);
      const ui::Control* shown_card = find(std::string("TackleCard_") + card.kind);
      if (card.text == "-") {
        EXPECT_EQ(shown_card, nullptr);
        continue;
      }
      ASSERT_NE(shown_card, nullptr);
      auto* b = shown_card->find_named<ui::Button>(std::string("Tackle_") + card.kind);
      if (card.text.empty()) {
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(pill(shown_card, "Installed"), tr("SHOP_ROD_INSTALLED"));
        continue;
      }
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->text(), card.text);
      EXPECT_EQ(!b->disabled(), card.enabled);
      // The meta value is an untyped pointer, so the cast must match the std::int64_t stored
      // there. A button without a price has no such meta, which counts as -1.
      const auto* price = static_cast<const std::int64_t*>(b->meta("price").get());
      EXPECT_EQ(price ? *price : -1, card.price);
      EXPECT_EQ(shown_card->find_named("Requirement") ? pill(shown_card, "Requirement") : "",
                card.need);
    }
  }
}

TEST_F(ShopPage, SectionsTabsAndFocusFollowWhatTheShopOffers) {
  // The fish hut: four sections in list order, tabs in the player's order, the stock shown.
  v.player["received_rod"] = true;
  // The crucian goes on the belt before the page opens, to show below that the fish tab doesn't
  // count it.
  engine::Value& bar = v.player["hotbar"];
  Grid::place(bar, "crucian", Grid::next_id(bar), Grid::empty_cell(bar));
  at_counter("fish", 400);
  const ui::Control* list = find("ShopSections");
  std::vector<std::string> sections;
  // Takes every child, visible or not: all the sections are in the list at once, and the tabs
  // change which one is shown.
  for (std::size_t i = 0; i < list->child_count(); ++i)
    sections.push_back(list->child(i)->name());
  EXPECT_EQ(sections, (std::vector<std::string>{"Section_SHOP_RECIPES_TAB", "Section_SHOP_TACKLE_TAB",
                                                "Section_SHOP_STOCK_TAB", "Section_SHOP_FISH_TAB"}));
  const ui::Control* tabs = find("ShopTabs");
  std::vector<std::string> order;
  for (std::size_t i = 0; i < tabs->child_count(); ++i) order.push_back(tabs->child(i)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"SHOP_STOCK_TAB", "SHOP_RECIPES_TAB",
                                             "SHOP_TACKLE_TAB", "SHOP_FISH_TAB"}));
  EXPECT_TRUE(shown("Section_SHOP_STOCK_TAB"));
  EXPECT_FALSE(shown("Section_SHOP_FISH_TAB"));
  EXPECT_TRUE(button("SHOP_STOCK_TAB")->has_focus());
  // The fish tab: only the bag counts, so the crucian on the belt is not offered.
  button("SHOP_FISH_TAB")->pressed.emit();
  frame();
  EXPECT_TRUE(shown("Section_SHOP_FISH_TAB"));
  EXPECT_FALSE(shown("Section_SHOP_STOCK_TAB"));
  EXPECT_EQ(find("SellOne_crucian"), nullptr);
  EXPECT_NE(find("Section_SHOP_FISH_TAB")->find_named("EmptyState"), nullptr);
  // A crucian in the bag is offered, one at a time only.
  player_add_item(v, "crucian");
  // The bag was changed directly, so the page is opened again, this time straight on the fish tab.
  town.open_shop("fish", "", "SHOP_FISH_TAB");
  frame();
  ASSERT_NE(button("SellOne_crucian"), nullptr);
  EXPECT_EQ(button("SellStack_crucian"), nullptr);
  // The learn and tackle buttons hold their cost in this meta; selling costs nothing, so there is
  // none here.
  EXPECT_EQ(button("SellOne_crucian")->meta("price"), nullptr);

  // One section: no tabs, the focus on its first action.
  town.leave_room(false);
  at_counter("seeds");
  EXPECT_FALSE(shown("ShopTabs"));
  EXPECT_TRUE(shown("Section_SHOP_STOCK_TAB"));
  const std::string first = "Purchase_" + town.stock_for("seeds").front();
  EXPECT_TRUE(button(first)->has_focus()) << first;

  // Nothing to offer: the empty state, the focus on the close button.
  town.open_shop("test_bare");
  frame();
  EXPECT_NE(find("ShopSections")->find_named("EmptyState"), nullptr);
  EXPECT_TRUE(button("Close")->has_focus());
}

TEST_F(ShopPage, TheDiscountShowsAsAPercentAndLeavesRecipesAlone) {
  struct Case {
    const char* shop;
    std::string pill;
  };
  // The pages are opened without going to the counter, since showing prices needs no keeper. The
  // cloth shop's 90 comes from the 0.9 set in test_rows; the goods shop's discount isn't set there
  // and comes from the game's own table.
  for (const Case& c : {Case{"cloth", "90"}, Case{"goods", "95"}, Case{"timber", ""}}) {
    SCOPED_TRACE(c.shop);
    town.open_shop(c.shop);
    frame();
    const ui::Control* p = find("DiscountPill");
    // The number is parsed only when a pill is expected, because std::stoi throws on an empty
    // text.
    EXPECT_EQ(p ? pill(layer->panel, "DiscountPill") : "",
              c.pill.empty() ? "" : engine::format(engine::tr("SHOP_DISCOUNT_PERCENT"),
                                                   {std::int64_t(std::stoi(c.pill))}));
    // A recipe costs its own price whatever the shop takes off its goods.
    for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
      ui::Button* learn = button("Learn_" + r.id);
      // The loop runs over the recipes of all shops, and those without a button on this page are
      // passed over.
      if (!learn) continue;
      EXPECT_EQ(*static_cast<const std::int64_t*>(learn->meta("price").get()),
                town.recipe_price(r))
          << r.id;
    }
  }
}

TEST_F(ShopPage, ARebuildWithAMessageComesBackToTheSameActionAndScroll) {
  // A small window, so that the page is taller than its view and there is a scroll position to
  // keep.
  resize(844, 390);
  v.player["received_rod"] = true;
  at_counter("fish", 400);
  // The rock is the third action of the stock section; after it, the copper left affords
  // everything, or only the cheapest of the others (the last one of fewer actions then).
  std::int64_t cheapest = 1 << 30;
  for (const std::string& item : town.stock_for("fish"))
    if (item != "rock") cheapest = std::min(cheapest, town.asking_price("fish", item));
  const std::int64_t rock = town.asking_price("fish", "rock");
  struct Case {
    const char* name;
    std::int64_t copper;
  };
  // In the second case the copper is the price of the rock plus that of the cheapest other good,
  // so after the purchase exactly the price of that good is left.
  for (const Case& c : {Case{"plenty left", 1000}, Case{"little left", rock + cheapest}}) {
    SCOPED_TRACE(c.name);
    // The page is built with plenty of copper in both cases, so both start from the same actions;
    // the copper of the case is set just before the press.
    v.copper = 1000;
    town.open_shop("fish");
    frame();
    auto* scroll = find<ui::ScrollContainer>(TownStage::TRADE_SCROLL);
    ASSERT_NE(scroll, nullptr);
    std::vector<ui::Button*> actions = town._trade_actions(scroll);
    ASSERT_GE(actions.size(), 3u);
    ASSERT_EQ(actions[2]->name(), "Purchase_rock");
    actions[2]->grab_focus();
    scroll->set_scroll_vertical(scroll->max_scroll().y);
    // Read back after setting, so the later comparison uses the position the container really
    // took.
    const float y = scroll->scroll_vertical();
    ASSERT_GT(y, 0.0f) << "the page scrolls at this size";
    // The focus is kept as an index into the page's actions and not as a button, which is why it
    // can outlive the controls of the old page.
    const TownStage::TradePositionRecord kept = town._trade_position();
    EXPECT_EQ(engine::get_int(kept, "focus"), 2);
    v.copper = c.copper;
    actions[2]->pressed.emit();
    frame();
    frame();
    auto* rebuilt = find<ui::ScrollContainer>(TownStage::TRADE_SCROLL);
    ASSERT_NE(rebuilt, scroll) << "the hut's page is rebuilt after a purchase";
    EXPECT_TRUE(shown("Section_SHOP_STOCK_TAB"));
    EXPECT_EQ(label(layer->panel, "FeedbackText"),
              engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name("rock")}));
    const std::vector<ui::Button*> after = town._trade_actions(rebuilt);
    // Must come before the next line, where size() - 1 would wrap round on an empty list.
    ASSERT_FALSE(after.empty());
    // The same index if it still exists, otherwise the last action: with five actions left it is
    // 2, with one left it is 0.
    const std::size_t expected = std::min<std::size_t>(2, after.size() - 1);
    if (c.copper != 1000) EXPECT_LT(after.size(), 3u) << "fewer actions remain";
    EXPECT_TRUE(after[expected]->has_focus()) << after[expected]->name();
    EXPECT_GT(rebuilt->scroll_vertical(), 0.0f);
    // The exact position is expected only while at least three actions remain; with fewer, it is
    // enough that the page didn't jump to the top.
    if (after.size() >= 3) EXPECT_FLOAT_EQ(rebuilt->scroll_vertical(), y);
  }
  // A fresh opening, or a rebuild without a message, starts at the top.
  town.open_shop("fish");
  frame();
  EXPECT_EQ(find<ui::ScrollContainer>(TownStage::TRADE_SCROLL)->scroll_vertical(), 0.0f);
}

TEST_F(ShopPage, AShopThatCannotOpenChangesNothing) {
  // Taken before any attempt and compared after each one, so a change made by an earlier case
  // would also fail the later ones.
  const std::string before = saved();
  struct Case {
    const char* name;
    std::string shop;
  };
  // The fish hut is a real shop, but this test never sets received_rod, so it stays shut like the
  // shop that doesn't exist.
  for (const Case& c : {Case{"no such shop", "no_such_shop"}, Case{"the hut before its rod", "fish"},
                        Case{"no shop", ""}}) {
    SCOPED_TRACE(c.name);
    // Cleared before each attempt, so an id left behind by a refused opening would show.
    town.active_shop = "";
    town.open_shop(c.shop);
    frame();
    EXPECT_EQ(town.active_shop, "");
    EXPECT_EQ(town.panel_id, "");
    EXPECT_FALSE(layer->panel->is_visible_in_tree());
    EXPECT_EQ(saved(), before);
  }
}

}  // namespace
}  // namespace vellmar
