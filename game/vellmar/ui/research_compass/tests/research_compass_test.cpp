// The research compass: an unread recipe's dot drawn once and marked, a player owning nothing,
// the technologies seen on the first visit, the missing ingredients listed once and never for a
// cooked meal, the empty recipe table, the details' toggle and delayed scroll, the other ways
// in, and the source and effect lines rule by rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/ui/daily_reports/tests/book_page_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/research_compass/research_compass.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {
namespace {

using nlohmann::json;

// Materials as the table writes them: a list of [item, count] pairs.
json mats(std::vector<std::pair<std::string, int>> pairs) {
  // Built pair by pair on purpose: a plain brace list of pairs that each begin with a string would
  // become a JSON object instead of a list of lists.
  json out = json::array();
  for (const auto& [item, count] : pairs) out.push_back(json::array({item, count}));
  return out;
}

json recipe_row(std::string id, std::string station, std::string output, json materials,
                std::string scope) {
  // Here the brace list does become an object, as each pair starts with a string key. The columns
  // the tests do not vary get plain fixed values.
  return {{"id", id},         {"station", station},     {"output", output},
          {"output_count", 1}, {"materials", materials}, {"action_title", ""},
          {"hand_seconds", 1.0}, {"craft_seconds", 0.0}, {"stamina_cost", 1.0},
          {"skill", "craft"},  {"skill_xp", 1},          {"scope", scope}};
}

// Drives the real book page and reads its controls by name. The helpers write the player's ledger
// and seen list directly, so a test sets its state first and then calls enter(), or selects a tab
// again, to have it drawn.
struct Compass : BookPageTest {
  ResearchCompass* page() const { return named<ResearchCompass>("ResearchCompass"); }
  void enter() {
    // Leaves whatever page is open first, so that the compass is entered anew with the state the
    // test has just written.
    book->change_tab("");
    book->change_tab("科技");
  }
  // Puts the recipe in the ledger without a purchase, and redraws nothing.
  void own(const std::string& recipe) { Economy::ledger(sim())["recipes"].push_back(recipe); }
  void see_all_tech() {
    // Uses the page's own marking, so the dots left over in a test can come only from recipes.
    for (const std::string& id : book->unseen_tech()) ResearchCompass::mark_seen(sim(), id);
  }
  bool seen(const std::string& mark) {
    // A player without the list gets a null value here, which iterates as empty, so the answer is
    // false.
    for (const json& s : sim().player["seen_tech"])
      if (s == mark) return true;
    return false;
  }
  bool dot(const std::string& name) const { return VillageScene::notice(named(name)); }
  // The names of the cards under the list, in order, that start with `prefix`.
  std::vector<std::string> cards(const std::string& prefix) const {
    std::vector<std::string> out;
    ResearchCompass* p = page();
    if (!p) return out;
    for (std::size_t i = 0; i < p->cards->child_count(); ++i) {
      // Looks at the direct children only. Section titles are among them and are left out by the
      // prefix.
      auto* c = dynamic_cast<engine::ui::Control*>(p->cards->child(i));
      if (c && c->name().rfind(prefix, 0) == 0) out.push_back(c->name());
    }
    return out;
  }
};

TEST_F(Compass, AnUnreadRecipeDrawsItsDotOnceAndTheDotsGoOut) {
  // Otherwise a technology not yet seen could keep the book's dot lit, and the checks for it going
  // out would prove nothing about the recipe.
  see_all_tech();
  const VlRecipe& first = ConfigDB::tables().tbRecipe.get_data_list().front();
  const std::string shop = Economy::seller(first);
  own(first.id);
  // The recipe was written straight into the ledger, so the book is told to work out its dots
  // again before the check.
  book->refresh_notices();
  ASSERT_TRUE(VillageScene::notice(book->nav_buttons.at("科技")));
  enter();
  ResearchCompass* p = page();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->active_tab, shop) << "opens on the first shop";
  // The mark and the dot must both be there after a single drawing: the page notes the unread
  // state before it writes the mark, then draws from the noted state.
  EXPECT_TRUE(seen("recipe_" + first.id));
  EXPECT_TRUE(dot("Recipe_" + first.id)) << "drawn with its dot";
  EXPECT_FALSE(VillageScene::notice(p->tab_buttons.at(shop)));
  EXPECT_FALSE(VillageScene::notice(book->nav_buttons.at("科技")));
  EXPECT_FALSE(VillageScene::notice(book->page_tabs.at("科技")));
  // The count and the learned pill.
  int owned = 0, total = 0;
  // Only the first recipe is owned, so `owned` ends at 1 and `total` at the number of recipes this
  // shop sells.
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
    if (Economy::seller(r) == shop) total += 1, owned += r.id == first.id;
  EXPECT_EQ(p->tab_buttons.at(shop)->text(), ResearchCompass::shop_name(shop) + "  " +
                                                 std::to_string(owned) + "/" + std::to_string(total));
  EXPECT_NE(named("Learned", named("Recipe_" + first.id)), nullptr);
  // Drawn again, the dot is gone.
  p->select_tab(shop);
  // The mark from the first drawing is on the list by now, so the same card is drawn without a
  // dot.
  EXPECT_FALSE(dot("Recipe_" + first.id));
}

TEST_F(Compass, OwningNothingShowsZeroCountsBuyPillsAndVacantTiles) {
  see_all_tech();
  // Two pieces of wood, one short of the three that kiln_charcoal asks, for the "2/3" at the end.
  player_add_item(sim(), "wood");
  player_add_item(sim(), "wood");
  enter();
  ResearchCompass* p = page();
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->grouped.empty());
  for (const auto& [shop, rows] : p->grouped) {
    SCOPED_TRACE(shop);
    EXPECT_EQ(p->tab_buttons.at(shop)->text(),
              ResearchCompass::shop_name(shop) + "  0/" + std::to_string(rows.size()));
    EXPECT_FALSE(VillageScene::notice(p->tab_buttons.at(shop)));
    // Only the chosen tab's cards exist, so each shop has to be selected before its cards can be
    // looked up.
    p->select_tab(shop);
    for (const VlRecipe* r : rows) {
      auto* card = named("Recipe_" + r->id);
      ASSERT_NE(card, nullptr) << r->id;
      EXPECT_NE(named("Buy", card), nullptr) << r->id;
      EXPECT_EQ(named("Learned", card), nullptr) << r->id;
      // The tile itself is there, but with no recipe owned it was given no item and so holds no
      // icon.
      EXPECT_EQ(named("Icon", named("IconTile", card)), nullptr) << r->id << ": an empty slot";
      EXPECT_FALSE(dot("Recipe_" + r->id));
    }
  }
  // Chips count the bag and hotbar only, and mark what is short.
  p->select_tab(Economy::seller(*ConfigDB::tables().tbRecipe.get_item("kiln_charcoal")));
  auto* chip = named("Chip_wood", named("Recipe_kiln_charcoal"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(named<engine::ui::Label>("Amount", chip)->text(), "2/3");
}

TEST_F(Compass, DetailsToggleTheirLabelAndScrollTheCardInTwoFramesLater) {
  see_all_tech();
  // A recipe without materials takes the ASK_DETAIL wording and has nothing but the effect line in
  // its details; kiln_charcoal below has materials and takes ASK_SOURCE.
  const VlRecipe* timber = ConfigDB::tables().tbRecipe.get_item("timber_wood");  // no materials
  const VlRecipe* kiln = ConfigDB::tables().tbRecipe.get_item("kiln_charcoal");
  ASSERT_TRUE(timber && kiln);
  enter();
  ResearchCompass* p = page();
  p->select_tab(Economy::seller(*timber));
  engine::ui::Button* read = button("Read_timber_wood");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->text(), tr("ASK_DETAIL"));
  // The spoken name carries the recipe's title before the label, so that buttons with the same
  // text can be told apart.
  EXPECT_EQ(read->accessible_name(), Economy::recipe_title(timber) + "  " + tr("ASK_DETAIL"));
  auto* details = named("Details", named("Recipe_timber_wood"));
  EXPECT_FALSE(details->visible());
  press("Read_timber_wood");
  EXPECT_TRUE(details->visible());
  EXPECT_EQ(read->text(), tr("ASK_CLOSE"));
  EXPECT_EQ(p->expanded, named("Recipe_timber_wood"));
  EXPECT_EQ(details->child_count(), 1u) << "only the effect line";
  // The second press closes the details, forgets the card and brings back the wording the button
  // started with.
  press("Read_timber_wood");
  EXPECT_EQ(p->expanded, nullptr);
  EXPECT_EQ(read->text(), tr("ASK_DETAIL"));

  p->select_tab(Economy::seller(*kiln));
  EXPECT_EQ(button("Read_kiln_charcoal")->text(), tr("ASK_SOURCE"));
  // The last card, opened in a short window, comes into view after two frames.
  gui.set_window_size({1280, 400});
  gui.layout();
  std::string last;
  // Starts with the first shop's last recipe; the loop below replaces it with the last one of the
  // shop whose tab is open, since only that shop's cards are drawn.
  for (const VlRecipe* r : p->grouped[0].second) last = r->id;
  for (const auto& g : p->grouped)
    if (g.first == Economy::seller(*kiln)) last = g.second.back()->id;
  press("Read_" + last);
  gui.layout();
  // Layout alone must not scroll. The wait is counted in processed frames, and none has passed
  // yet.
  EXPECT_EQ(p->scroll->scroll_vertical(), 0.0f);
  // The first frame takes the counter from 2 to 1 and the next from 1 to 0, which scrolls. The
  // time passed in does not matter, as the page ignores it.
  tree.process_frame(0.016);
  gui.layout();
  EXPECT_EQ(p->scroll->scroll_vertical(), 0.0f) << "not yet after one frame";
  tree.process_frame(0.016);
  gui.layout();
  EXPECT_GT(p->scroll->scroll_vertical(), 0.0f);
}

TEST_F(Compass, TheTechnologiesTabMarksTheLearnedSeenOnTheFirstVisit) {
  // Learned but not marked seen, which is the state that lights the tab's dot.
  Economy::ledger(sim())["tech"] = json::array({"granary"});
  enter();
  ResearchCompass* p = page();
  // Entering opens on the first shop, so the technologies have not been drawn and their dot is
  // still lit.
  EXPECT_TRUE(VillageScene::notice(p->tab_buttons.at(std::string(ResearchCompass::TAB_TECH))));
  p->select_tab(std::string(ResearchCompass::TAB_TECH));
  std::vector<std::string> all;
  for (const VlTech& row : ConfigDB::tables().tbTech.get_data_list()) all.push_back("Tech_" + row.id);
  EXPECT_EQ(cards("Tech_"), all) << "every row, met or not";
  EXPECT_TRUE(seen("granary"));
  EXPECT_TRUE(book->unseen_tech().empty());
  // Already marked seen at this point, yet the card keeps its dot until the tab is drawn again.
  EXPECT_TRUE(dot("Tech_granary"));
  EXPECT_NE(named("Met", named("Tech_granary")), nullptr);
  // Rows not learned are still drawn, with the other pill.
  for (const VlTech& row : ConfigDB::tables().tbTech.get_data_list())
    if (!Economy::learned(sim(), row.id)) EXPECT_NE(named("Unmet", named("Tech_" + row.id)), nullptr);
  EXPECT_FALSE(VillageScene::notice(p->tab_buttons.at(std::string(ResearchCompass::TAB_TECH))));
  // The second visit shows no dots; the cards are the pad's reading chain.
  p->select_tab(std::string(ResearchCompass::TAB_TECH));
  for (const std::string& name : all) EXPECT_FALSE(dot(name)) << name;
  engine::ui::Button* tab = p->tab_buttons.at(std::string(ResearchCompass::TAB_TECH));
  // The link must hold both ways: right from the tab to the first card, and left from that card
  // back to the tab.
  EXPECT_EQ(tab->focus_neighbor_control(engine::ui::SIDE_RIGHT), named(all.front()));
  EXPECT_EQ(named(all.front())->focus_neighbor_control(engine::ui::SIDE_LEFT), tab);
}

TEST_F(Compass, TheOreUsesFollowTheMinesOresAndWhatTheirProductsGoInto) {
  enter();
  ResearchCompass* p = page();
  p->select_tab(std::string(ResearchCompass::TAB_ORES));
  // ore -> iron (kiln_iron) and ore is no other recipe's material; iron goes on into tools.
  std::vector<std::string> expected;
  // The same nesting as on the page, ores outside and recipes inside, so the comparison checks the
  // order of the cards as well as their presence.
  for (const std::string& ore : ConfigDB::cfg().mine_ores)
    for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
      if (r.materials.contains(ore)) expected.push_back("Ore_" + ore + "_" + r.id);
  EXPECT_EQ(cards("Ore_"), expected);
  // The name is the prefix, the ore's id "ore", then the recipe's id "kiln_iron".
  auto* iron = named("Ore_ore_kiln_iron");
  ASSERT_NE(iron, nullptr);
  EXPECT_EQ(named<engine::ui::Label>("Head", iron)->text(),
            Economy::result_name("ore") + "  →  " + Economy::result_name("iron"));
  const std::string products = named<engine::ui::Label>("Products", iron)->text();
  // Searches for the hoe and the scythe side by side with the separator between them, which checks
  // the joining and the table order while leaving room for other products around them.
  EXPECT_NE(products.find(Economy::result_name("hoe") + tr("UI_LIST_SEPARATOR") +
                          Economy::result_name("scythe")),
            std::string::npos)
      << products;
}

TEST_F(Compass, MissingIngredientsAreListedOnceAndNeverForACookedMeal) {
  // The patch is called with a table's name and its rows, and leaves all but the recipe table as
  // they are. It is held in a variable so that it stays in force to the end of the test.
  ConfigScope patched([](std::string_view base, json& rows) {
    if (base != "vl_tbrecipe") return;
    // The shipped rows stay (the configuration asks for some); only these are owned.
    for (json row : {
             recipe_row("meal_a", "canteen", "bean_stew", mats({{"soybean", 1}, {"radish", 1}}), "meal"),
             recipe_row("meal_b", "canteen", "fish_soup", mats({{"soybean", 2}, {"crucian", 1}}), "meal"),
             recipe_row("meal_c", "canteen", "pickled_greens", mats({{"radish", 1}, {"mustard", 1}}),
                        "meal"),
             recipe_row("meal_d", "canteen", "steamed_rice", mats({{"grain", 1}}), "meal"),
             recipe_row("meal_e", "canteen", "wheat_bun", mats({{"wheat", 1}}), "meal"),
             recipe_row("kiln_x", "kiln", "charcoal", mats({{"wood", 3}}), "station"),
         })
      rows.push_back(row);
  });
  // Three rows must stay silent, each for its own reason: meal_e is not owned, kiln_x is owned but
  // is no meal, and meal_d is marked below as made once.
  for (const char* r : {"meal_a", "meal_b", "meal_c", "meal_d", "kiln_x"}) own(r);  // not meal_e
  // One soybean is enough for meal_a, which lists only radish, but not for meal_b, which needs two
  // and lists soybean and crucian. In meal_c radish is already listed, so only mustard is added.
  // That gives the order expected below.
  player_add_item(sim(), "soybean");
  Quests::set_count(sim(), "made_steamed_rice", 1);
  enter();
  ResearchCompass* p = page();
  p->select_tab(std::string(ResearchCompass::TAB_FOOD));
  EXPECT_EQ(cards("Need_"), (std::vector<std::string>{"Need_radish", "Need_soybean", "Need_crucian",
                                                      "Need_mustard"}));
  EXPECT_EQ(named<engine::ui::Label>("Source", named("Need_crucian"))->text(),
            tr("RESEARCH_FIND_CRUCIAN"));
  // Everything carried: nothing is needed.
  for (const char* item : {"soybean", "radish", "crucian", "mustard"}) {
    // Two of each cover the largest need, which is the two soybeans of meal_b.
    player_add_item(sim(), item);
    player_add_item(sim(), item);
  }
  // The list is worked out while drawing, so the tab is selected again to take in the new items.
  p->select_tab(std::string(ResearchCompass::TAB_FOOD));
  EXPECT_TRUE(cards("Need_").empty());
  EXPECT_NE(named("NothingNeeded"), nullptr);
}

TEST_F(Compass, AnEmptyRecipeTableOpensOnTheOres) {
  // The shipped configuration always has recipes, so the grouping is asked directly.
  EXPECT_TRUE(ResearchCompass::group({}).empty());
  // The ores tab does not depend on any shop, so it can be opened even when the grouping is empty.
  EXPECT_EQ(ResearchCompass::first_tab({}), ResearchCompass::TAB_ORES);
  // The groups point into the table's own list, which stays in place while they are read here.
  const auto grouped = ResearchCompass::group(ConfigDB::tables().tbRecipe.get_data_list());
  ASSERT_FALSE(grouped.empty());
  EXPECT_EQ(grouped.front().first, Economy::seller(ConfigDB::tables().tbRecipe.get_data_list().front()));
  EXPECT_EQ(ResearchCompass::first_tab(grouped), grouped.front().first);
  // The sum must equal the table's length: together with the seller check on each row, it shows
  // that grouping drops no recipe and repeats none.
  std::size_t rows = 0;
  for (const auto& [shop, list] : grouped) {
    rows += list.size();
    for (const VlRecipe* r : list) EXPECT_EQ(Economy::seller(*r), shop) << r->id;
  }
  EXPECT_EQ(rows, ConfigDB::tables().tbRecipe.get_data_list().size());
}

TEST_F(Compass, TheOtherWaysInAreTheBookTabAndTheRegisterWithoutABuilding) {
  // With -1 as the building, this key leads to the book's own tab, and no separate village book is
  // opened.
  book->open_village_book("科技", -1);
  EXPECT_EQ(book->tab, "科技");
  EXPECT_EQ(book->village_book, nullptr);
  EXPECT_NE(page(), nullptr);
  book->change_tab("");
  // This key with the same -1 does open a village book: the register, which holds the compass in
  // its list and shows neither its tab row nor a subtitle.
  book->open_village_book("详情", -1);
  auto* reg = dynamic_cast<VillageRegister*>(book->village_book);
  ASSERT_NE(reg, nullptr);
  EXPECT_NE(reg->list->find_child("ResearchCompass"), nullptr);
  EXPECT_FALSE(reg->tab_row->visible());
  EXPECT_EQ(reg->header->subtitle_label->text(), "");
}

TEST_F(Compass, SourceLinesFollowTheirRulesInOrder) {
  // Adds an item that no other rule covers, made by a recipe without materials, so that the skill
  // wording is reached.
  ConfigScope patched([](std::string_view base, json& rows) {
    if (base != "vl_tbrecipe") return;
    rows.push_back(recipe_row("probe_gather", "timber", "probe_twig", json::array(), "station"));
  });
  // The first crop stands for the rule that is tried before the others; its expected line takes
  // the crop's name, its season text and its days, in that order.
  const VlCrop& crop = ConfigDB::tables().tbCrop.get_data_list().front();
  // at() throws for a kind the catalog lacks, so a wrong station id fails the test instead of
  // comparing against a fallback.
  const auto station = [](const char* kind) { return Catalog::BUILD().at(kind).title; };
  const struct {
    std::string item, line;
  } cases[] = {
      {crop.product, line("RESEARCH_FIND_CROP", {Economy::result_name(crop.id),
                                                 Crops::season_text(crop.id), crop.days})},
      {"ore", tr("RESEARCH_FIND_ORE")},
      {"copper_ore", tr("RESEARCH_FIND_COPPER")},
      {"tin_ore", tr("RESEARCH_FIND_TIN")},
      {"magnetite", tr("RESEARCH_FIND_MAGNETITE")},
      {"crucian", tr("RESEARCH_FIND_CRUCIAN")},
      {"fang", tr("RESEARCH_FIND_FANG")},
      {"bristle", tr("RESEARCH_FIND_BRISTLE")},
      {"shed_antler", tr("RESEARCH_FIND_ANTLER")},
      {"wood", tr("RESEARCH_FIND_WOOD")},
      {"rock", tr("RESEARCH_FIND_STONE")},
      {"probe_twig", line("RESEARCH_FIND_SKILL", {station("timber"), ResearchCompass::shop_name("timber")})},
      {"charcoal", line("RESEARCH_FIND_RECIPE", {station("kiln"), ResearchCompass::shop_name(Economy::seller(*ConfigDB::tables().tbRecipe.get_item("kiln_charcoal")))})},
      {"jade_bead", Economy::result_name("jade_bead")},
  };
  // The cases cover each rule: the crop, the ten fixed lines, the two recipe wordings, and
  // jade_bead, which none of them fits and which is answered with its own name.
  for (const auto& c : cases) EXPECT_EQ(ResearchCompass::source_for(sim(), c.item), c.line) << c.item;
}

TEST_F(Compass, EffectLinesFollowTheirRulesAndItemLists) {
  const std::string smith = Catalog::BUILD().at("smith").title;
  const auto effect = [this](const std::string& output) {
    // A bare recipe is enough, as effect_text reads only the station and the output. The station
    // stays the same, so the lines differ by output alone.
    VlRecipe r;
    r.station = "smith";
    r.output = output;
    return ResearchCompass::effect_text(sim(), r);
  };
  // The expected numbers are read from the item table, so a change of balance does not break the
  // test.
  const VlItem* sword = ConfigDB::tables().tbItem.get_item("sword");
  const VlItem* soup = ConfigDB::tables().tbItem.get_item("fish_soup");
  ASSERT_TRUE(sword && soup);
  EXPECT_EQ(effect("sword"), line("RESEARCH_EFFECT_WEAPON", {smith, sword->weapon_bonus}));
  EXPECT_EQ(effect("fish_soup"),
            line("RESEARCH_EFFECT_FOOD", {smith, soup->stamina_restore, soup->hp_restore}));
  // "hoe" is not in the list of tool names, so this line can come only from the tool tier in its
  // item row.
  EXPECT_EQ(effect("hoe"), line("RESEARCH_EFFECT_TOOL", {smith}));
  for (const char* armour : {"armor", "helm", "straw", "cap", "crest_helm"})
    EXPECT_EQ(effect(armour), line("RESEARCH_EFFECT_ARMOR", {smith})) << armour;
  // "pack_hide" and "belt_pouch" are not bag words themselves; they match because they contain
  // "pack" and "pouch".
  for (const char* bag : {"bag", "pack_hide", "belt_pouch"})
    EXPECT_EQ(effect(bag), line("RESEARCH_EFFECT_BAG", {smith})) << bag;
  for (const char* tool : {"axe", "pick", "bronze_axe", "bronze_pick", "bronze_hoe", "iron_axe",
                           "iron_pick", "steel_axe", "steel_pick", "steel_hoe"})
    EXPECT_EQ(effect(tool), line("RESEARCH_EFFECT_TOOL", {smith})) << tool;
  // Charcoal fits none of the rules above and falls through to the general product line.
  EXPECT_EQ(effect("charcoal"), line("RESEARCH_EFFECT_PRODUCT", {smith}));
}

}  // namespace
}  // namespace vellmar::testing
