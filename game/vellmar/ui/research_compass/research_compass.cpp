// The research compass: its tabs with their counts and notice dots, the shop's recipe cards with
// their material chips and details, the technologies, the ore uses, the missing ingredients, and
// the source and effect lines the cards show.
#include "game/vellmar/ui/research_compass/research_compass.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Pairs of item id and translation key, which source_for scans from the top. They rank below the
// crop table and above the recipes, so an item listed here keeps its fixed line even when some
// recipe also makes it. The count of 10 is part of the type and is repeated in the header, so a
// new row changes both places.
const std::array<std::pair<std::string_view, std::string_view>, 10> ResearchCompass::SOURCE_KEYS = {{
    {"ore", "RESEARCH_FIND_ORE"},
    {"copper_ore", "RESEARCH_FIND_COPPER"},
    {"tin_ore", "RESEARCH_FIND_TIN"},
    {"magnetite", "RESEARCH_FIND_MAGNETITE"},
    {"crucian", "RESEARCH_FIND_CRUCIAN"},
    {"fang", "RESEARCH_FIND_FANG"},
    {"bristle", "RESEARCH_FIND_BRISTLE"},
    {"shed_antler", "RESEARCH_FIND_ANTLER"},
    {"wood", "RESEARCH_FIND_WOOD"},
    {"rock", "RESEARCH_FIND_STONE"},
}};

namespace {

constexpr engine::Color SHORT_INK = engine::Color::rgb8(0x8A3A2A);

std::string item_name(std::string_view item) { return Economy::result_name(item); }

// Falls back to the raw kind both when the catalog has no entry and when the entry's title is
// empty, so a caller gets an empty title only for an empty kind.
std::string station_title(std::string_view kind) {
  const auto& build = Catalog::BUILD();
  const auto it = build.find(kind);
  return it != build.end() && !it->second.title.empty() ? it->second.title : std::string(kind);
}

// Translates first and formats second, so the placeholders come from the translated line.
// Arguments must be given in the order the translations expect them.
std::string fill(std::string_view key, std::initializer_list<engine::FormatArg> args) {
  return engine::format(engine::tr(std::string(key)), args);
}

int carried(const Village& v, std::string_view item) { return Pack::carried(v.player, item); }

ui::Label* text(ui::Control* parent, std::string value, float points,
                engine::Color ink = HudArt::INK) {
  ui::Label* l = VillageScene::text_line(parent, std::move(value), points, ink);
  // The value is already translated or formatted by the caller, so the label must not look it up
  // again as a key.
  l->set_auto_translate(false);
  // Short lines keep their width in a row; the long ones ask for wrapping themselves.
  l->set_autowrap(false);
  return l;
}

ui::TextureRect* icon(ui::Control* parent, std::string_view item, float pixels) {
  auto* rect = parent->add_child(std::make_unique<ui::TextureRect>("Icon"));
  rect->set_texture(HudArt::item_icon(item));
  // The texture's own size is ignored so that the square minimum size set below decides how large
  // the icon is, whatever art the item has.
  rect->set_ignore_texture_size(true);
  rect->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  rect->set_custom_minimum_size({pixels, pixels});
  rect->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  rect->set_mouse_filter(ui::MouseFilter::IGNORE);
  return rect;
}

// A card's outer panel, named, with its column (returned).
ui::VBoxContainer* named_card(ui::Control* parent, const std::string& name) {
  // The kit returns the inner column, while the name and the width belong to the panel around it.
  // Callers add content to the column and reach the panel through parent_control(), which is also
  // what carries the notice dot.
  ui::VBoxContainer* column = SheetKit::card(parent, {}, false, {12, 9});
  column->parent_control()->set_name(name);
  column->parent_control()->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  return column;
}

}  // namespace

ResearchCompass::ResearchCompass() : HBoxContainer("ResearchCompass") {
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  // The delayed scroll runs in a paused book too.
  set_process_mode(engine::ProcessMode::ALWAYS);
}

void ResearchCompass::mark_seen(Village& village, const std::string& mark) {
  // Indexing creates the entry when the player has none, and any value that is not an array is
  // replaced by an empty one, so the loop and push_back below can rely on a list. The reference
  // writes straight into the player's data.
  engine::Value& seen = village.player["seen_tech"];
  if (!seen.is_array()) seen = engine::Value::array();
  // The type is tested before get_ref, which would throw on an entry that is not a string. A mark
  // already present ends the call, so repeated visits do not lengthen the list.
  for (const engine::Value& v : seen)
    if (v.is_string() && v.get_ref<const std::string&>() == mark) return;
  seen.push_back(mark);
}

std::string ResearchCompass::shop_name(std::string_view shop) {
  // A shop without a row in the table is shown by its id.
  const VlTownShop* row = ConfigDB::tables().tbTownShop.get_item(std::string(shop));
  return row ? ConfigDB::display_text("townshop", *row, "title") : std::string(shop);
}

// The rules run in order and the first hit returns, so moving a block changes which line an item
// with several sources gets. The village is not read: the answer rests on the configuration
// tables, the fixed keys and the translations.
std::string ResearchCompass::source_for(const Village&, std::string_view item) {
  // 1. A crop's harvest.
  for (const VlCrop& crop : ConfigDB::tables().tbCrop.get_data_list())
    if (crop.product == item)
      return fill("RESEARCH_FIND_CROP", {item_name(crop.id), Crops::season_text(crop.id), crop.days});
  // 2. A fixed place.
  for (const auto& [id, key] : SOURCE_KEYS)
    if (id == item) return engine::tr(std::string(key));
  // 3. Made at a station.
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    // Only the first recipe in table order that makes the item is described; later ones with the
    // same output are not reached.
    if (r.output != item) continue;
    // A recipe without materials is worded as a skill, one with materials as a recipe. Both lines
    // take the same two arguments, the station's title and then the shop's.
    return fill(r.materials.empty() ? "RESEARCH_FIND_SKILL" : "RESEARCH_FIND_RECIPE",
                {station_title(r.station), shop_name(Economy::seller(r))});
  }
  // 4. Nothing better than its name.
  return item_name(item);
}

// The item's own numbers are asked first, and the id lists below serve outputs that have no item
// row or whose row sets none of those numbers. The first rule that fits wins, so an item with both
// a weapon bonus and a food value reads as a weapon.
std::string ResearchCompass::effect_text(const Village&, const VlRecipe& recipe) {
  const std::string station = station_title(recipe.station);
  const std::string& out = recipe.output;
  if (const VlItem* item = ConfigDB::tables().tbItem.get_item(out)) {
    if (item->weapon_bonus > 0) return fill("RESEARCH_EFFECT_WEAPON", {station, item->weapon_bonus});
    // Either value is enough for the food line, which prints both, so one of them may show as 0.
    if (item->stamina_restore > 0 || item->hp_restore > 0)
      return fill("RESEARCH_EFFECT_FOOD", {station, item->stamina_restore, item->hp_restore});
    if (item->tool_tier > 0) return fill("RESEARCH_EFFECT_TOOL", {station});
  }
  for (std::string_view armour : {"armor", "helm", "straw", "cap", "crest_helm"})
    if (out == armour) return fill("RESEARCH_EFFECT_ARMOR", {station});
  // Bags match on a part of the id, unlike the armour and tool lists, which compare it whole:
  // "belt_pouch" counts as a bag because it contains "pouch". A new id containing one of these
  // words gets this line unless an earlier rule took it.
  for (std::string_view bag : {"bag", "pack", "pouch"})
    if (out.find(bag) != std::string::npos) return fill("RESEARCH_EFFECT_BAG", {station});
  for (std::string_view tool : {"axe", "pick", "bronze_axe", "bronze_pick", "bronze_hoe", "iron_axe",
                                "iron_pick", "steel_axe", "steel_pick", "steel_hoe"})
    if (out == tool) return fill("RESEARCH_EFFECT_TOOL", {station});
  return fill("RESEARCH_EFFECT_PRODUCT", {station});
}

// Gives the title, two spaces and owned/total, such as 1/4 for one owned recipe out of four. A key
// with no group comes back unchanged.
std::string ResearchCompass::tab_label(const std::string& shop) const {
  for (const auto& [id, rows] : grouped) {
    if (id != shop) continue;
    int owned = 0;
    for (const VlRecipe* r : rows) owned += Economy::owns(game_->sim(), r) ? 1 : 0;
    return engine::format("%s  %d/%d", {shop_name(shop), owned, int(rows.size())});
  }
  return shop;
}

void ResearchCompass::mount(VillageScene& game) {
  // Must be set before the tabs are built, because tab_label and select_tab both read it.
  game_ = &game;
  Village& v = game.sim();
  // 1. The tab column and the card list.
  add_theme_constant_override("separation", 16);
  tab_column = add_child(std::make_unique<ui::VBoxContainer>("CompassTabs"));
  tab_column->set_custom_minimum_size({152, 0});
  tab_column->add_theme_constant_override("separation", 7);
  scroll = add_child(std::make_unique<ui::ScrollContainer>("CompassScroll"));
  // Without sideways scrolling the cards are held to the list's width, which gives the wrapping
  // labels a width to wrap at.
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll, 6);
  cards = scroll->add_child(std::make_unique<ui::VBoxContainer>("CompassCards"));
  cards->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  cards->add_theme_constant_override("separation", 10);

  // 2. The recipes by shop.
  grouped = group(ConfigDB::tables().tbRecipe.get_data_list());
  // 3-4. The tabs.
  tab_buttons.clear();
  // The handler keeps its own copy of the key, since the argument is gone by the time the button
  // is pressed. Tabs stand in the column in the order of these calls, while tab_buttons is sorted
  // by key and serves for lookup.
  const auto add_tab = [this](const std::string& key, std::string label) {
    ui::Button* b = VillageScene::button(tab_column, std::move(label), [this, key] { select_tab(key); });
    b->set_name("Tab_" + key);
    b->set_auto_translate(false);
    b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    tab_buttons[key] = b;
    return b;
  };
  for (const auto& [shop, rows] : grouped) {
    bool unread = false;
    // A shop's tab has a dot when at least one of its recipes is both owned and unread. Once one
    // is found, the remaining rows are not asked.
    for (const VlRecipe* r : rows) unread = unread || (Economy::owns(v, r) && game.recipe_unread(r->id));
    VillageScene::set_notice(add_tab(shop, tab_label(shop)), unread);
  }
  // The fixed tabs follow the shops. Of the three only this one can carry a dot; the ores and the
  // ingredients have nothing to mark as seen.
  VillageScene::set_notice(add_tab(std::string(TAB_TECH), engine::tr("RESEARCH_TAB_TECH")),
                           !game.unseen_tech().empty());
  add_tab(std::string(TAB_ORES), engine::tr("RESEARCH_TAB_ORES"));
  add_tab(std::string(TAB_FOOD), engine::tr("RESEARCH_TAB_FOOD"));
  // 5. The first shop, or the ores when there is no recipe.
  select_tab(first_tab(grouped));
}

// The groups hold pointers into `rows`, so that vector must outlive the result and must not be
// resized meanwhile. For sellers A, B, A the result is A with rows 1 and 3, then B with row 2.
ResearchCompass::Grouping ResearchCompass::group(const std::vector<VlRecipe>& rows) {
  Grouping out;
  for (const VlRecipe& r : rows) {
    const std::string shop = Economy::seller(r);
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& g) { return g.first == shop; });
    // insert returns an iterator to the new pair, so the push_back below serves a new shop and a
    // known one alike. The old iterator could not be reused, as growing the vector may move its
    // elements.
    if (it == out.end()) it = out.insert(out.end(), {shop, {}});
    it->second.push_back(&r);
  }
  return out;
}

std::string ResearchCompass::first_tab(const Grouping& grouped) {
  return grouped.empty() ? std::string(TAB_ORES) : grouped.front().first;
}

void ResearchCompass::select_tab(const std::string& key) {
  // Before mount there is neither a scene nor a list to draw into, so the call does nothing.
  if (!game_ || !cards) return;
  // `expanded` points at a card of the list that is about to be cleared. It is dropped first,
  // together with any scroll still waiting, so _process cannot follow it to a removed card.
  expanded = nullptr;
  reveal_in_ = 0;
  active_tab = key;
  for (const auto& [k, b] : tab_buttons) {
    HudArt::dress_button(b, k == key, {12, 6}, false);
    // The neighbour to the right may be a card or button of the previous drawing, so it is reset
    // on each tab; reading_rows then links the chosen one again.
    b->set_focus_neighbor_control(ui::SIDE_RIGHT, nullptr);
  }
  SheetKit::clear(cards);
  // The new tab starts at its top instead of at the offset the last one was left at.
  scroll->set_scroll_vertical(0.0f);
  // The draw methods fill this in display order with the controls that focus should step through;
  // reading_rows links them to the tab once the list is complete.
  std::vector<ui::Control*> chain;
  const bool fixed = key == TAB_TECH || key == TAB_ORES || key == TAB_FOOD;
  if (key == TAB_TECH) draw_tech(chain);
  else if (key == TAB_ORES) draw_ores(chain);
  else if (key == TAB_FOOD) draw_food(chain);
  else draw_shop(key, chain);
  const auto it = tab_buttons.find(key);
  ui::Button* tab = it != tab_buttons.end() ? it->second : nullptr;
  // Drawing a shop has just marked its unread recipes, so its dot can go out. The technologies tab
  // clears its own dot in draw_tech.
  if (tab && !fixed) VillageScene::set_notice(tab, false);
  if (tab) SheetKit::reading_rows(tab, chain);
  // Comes last because the marks are written while drawing; the dots outside this page are then
  // worked out from the updated list.
  game_->refresh_notices();
}

void ResearchCompass::draw_shop(const std::string& shop, std::vector<ui::Control*>& chain) {
  Village& v = game_->sim();
  const auto g = std::find_if(grouped.begin(), grouped.end(), [&](const auto& e) { return e.first == shop; });
  // An unknown key leaves the list empty.
  if (g == grouped.end()) return;
  const std::vector<const VlRecipe*>& rows = g->second;
  int owned = 0;
  for (const VlRecipe* r : rows) owned += Economy::owns(v, r) ? 1 : 0;
  // The caption is a finished sentence with counts in it, so its automatic translation is switched
  // off. The other tabs pass a bare key and leave it on.
  SheetKit::section_title(cards, fill("RESEARCH_SHOP_COUNT", {shop_name(shop), owned, int(rows.size())}))
      ->find_named<ui::Label>("Caption")
      ->set_auto_translate(false);
  for (const VlRecipe* r : rows) {
    // 1. Known and unread; an unread recipe is marked at once, its dot kept on this drawing.
    const bool known = Economy::owns(v, r);
    // Read before mark_seen, because the mark makes the recipe count as read and the card would
    // then never show its dot. A recipe not owned is never unread.
    const bool unread = known && game_->recipe_unread(r->id);
    // The prefix keeps recipe marks apart from technology ids, which share the same list without
    // one.
    if (unread) mark_seen(v, "recipe_" + r->id);
    ui::VBoxContainer* column = named_card(cards, "Recipe_" + r->id);
    ui::Control* card = column->parent_control();
    VillageScene::set_notice(card, unread);
    // 2. The top line.
    auto* top = column->add_child(std::make_unique<ui::HBoxContainer>("Top"));
    top->add_theme_constant_override("separation", 10);
    // A recipe not owned shows an empty slot.
    SheetKit::icon_tile(top, known ? std::string_view(r->output) : std::string_view(), 52, 40, !known);
    auto* middle = top->add_child(std::make_unique<ui::VBoxContainer>("Middle"));
    middle->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    middle->add_theme_constant_override("separation", 4);
    auto* head = middle->add_child(std::make_unique<ui::HBoxContainer>("Head"));
    head->add_theme_constant_override("separation", 8);
    const std::string title = Economy::recipe_title(r);
    text(head, title, 16)->set_name("Title");
    if (known) SheetKit::pill(head, engine::tr("RESEARCH_LEARNED"), "jade")->set_name("Learned");
    else SheetKit::pill(head, fill("RESEARCH_BUY_RECIPE", {shop_name(shop)}), "amber")->set_name("Buy");
    auto* under = middle->add_child(std::make_unique<ui::HFlowContainer>("Materials"));
    under->add_theme_constant_override("h_separation", 6);
    under->add_theme_constant_override("v_separation", 4);
    text(under, station_title(r->station), 14, HudArt::MUTED)->set_name("Station");
    for (const auto& [item, need] : r->materials) {
      const int have = carried(v, item);
      // The chip is flagged short only when less is carried than needed; an equal amount is
      // enough. Its amount is passed as 0 and then replaced below by carried/needed, such as 2/3
      // for two pieces where three are asked.
      ui::PanelContainer* chip = SheetKit::chip(under, item, 0, item_name(item) + "\n" + source_for(v, item), have < need);
      chip->set_name("Chip_" + item);
      if (auto* amount = chip->find_named<ui::Label>("Amount"))
        amount->set_text(engine::format("%d/%d", {have, need}));
    }
    // Kept for the life of the card: toggle_details puts this wording back when the details are
    // closed.
    const std::string label = engine::tr(r->materials.empty() ? "ASK_DETAIL" : "ASK_SOURCE");
    // 3. The details, hidden at first.
    auto* details = column->add_child(std::make_unique<ui::VBoxContainer>("Details"));
    details->add_theme_constant_override("separation", 4);
    details->hide();
    text(details, effect_text(v, *r), 14)->set_name("Effect");
    for (const auto& [item, need] : r->materials) {
      auto* line = details->add_child(std::make_unique<ui::HBoxContainer>("Material_" + item));
      line->add_theme_constant_override("separation", 8);
      icon(line, item, 24);
      const std::string name = item_name(item);
      text(line, name, 14)->set_name("Name");
      text(line, fill("ASK_ITEM_COUNT", {carried(v, item), need}), 14, HudArt::MUTED)->set_name("Count");
      const std::string source = source_for(v, item);
      // source_for answers with the item's name when it knows nothing better, and the line already
      // begins with that name.
      if (source != name) {
        ui::Label* l = text(line, source, 13, HudArt::MUTED);
        l->set_name("Source");
        l->set_autowrap(true);
        // A wrapping label needs a width to wrap at, so it takes what the icon, name and count
        // leave over.
        l->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      }
    }
    // 4. The details button.
    ui::Button* read = VillageScene::button(top, label, nullptr);
    read->set_name("Read_" + r->id);
    read->set_auto_translate(false);
    // The visible text is the same on many cards, so the spoken name starts with the recipe's
    // title.
    read->set_accessible_name(title + "  " + label);
    read->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    // The title and label are copied into the handler, as the loop's own strings end with this
    // pass. The card, details and button belong to the same drawing and are replaced together by
    // the next select_tab.
    read->pressed.connect(read->tracker(), [this, card, details, read, title, label] {
      toggle_details(card, details, read, title, label);
    });
    // In a shop, focus steps through the detail buttons; the other tabs chain the cards
    // themselves, which have no button.
    chain.push_back(read);
  }
}

void ResearchCompass::toggle_details(ui::Control* card, ui::Control* details, ui::Button* button,
                                     const std::string& title, const std::string& label) {
  // The visibility of the details is the only record of open or closed. Opening one card does not
  // close another, so several can be open at a time.
  const bool open = !details->visible();
  details->set_visible(open);
  const std::string shown = open ? engine::tr("ASK_CLOSE") : label;
  button->set_text(shown);
  button->set_accessible_name(title + "  " + shown);
  if (open) {
    expanded = card;
    // The details have only now become visible, and the scroll has to wait until a layout has
    // given the card its new height. _process counts this down by one each frame.
    reveal_in_ = 2;
  } else {
    expanded = nullptr;
    reveal_in_ = 0;
  }
}

void ResearchCompass::_process(double) {
  // With 2 set, the first frame lowers it to 1 and returns, and the second lowers it to 0 and goes
  // on to scroll. At 0 it returns before the decrement, so the counter never turns negative.
  if (reveal_in_ <= 0 || --reveal_in_ > 0) return;
  // The page may have been hidden during the wait, in which case the scroll is dropped.
  if (expanded && expanded->is_visible_in_tree() && scroll) scroll->ensure_visible(expanded);
}

void ResearchCompass::draw_tech(std::vector<ui::Control*>& chain) {
  Village& v = game_->sim();
  // Taken before the marks are written. The copy decides which cards get a dot on this drawing,
  // while the next drawing finds these ids already seen.
  const std::vector<std::string> unseen = game_->unseen_tech();
  for (const std::string& id : unseen) mark_seen(v, id);
  // select_tab clears only the shops' dots, so this tab puts out its own.
  if (auto it = tab_buttons.find(TAB_TECH); it != tab_buttons.end()) VillageScene::set_notice(it->second, false);
  SheetKit::section_title(cards, "RESEARCH_VILLAGE");
  // Each row of the table gets a card, learned or not; only the pill and the dot differ.
  for (const VlTech& row : ConfigDB::tables().tbTech.get_data_list()) {
    ui::VBoxContainer* column = named_card(cards, "Tech_" + row.id);
    ui::Control* card = column->parent_control();
    VillageScene::set_notice(card, std::find(unseen.begin(), unseen.end(), row.id) != unseen.end());
    auto* head = column->add_child(std::make_unique<ui::HBoxContainer>("Head"));
    head->add_theme_constant_override("separation", 8);
    text(head, ConfigDB::display_text("tech", row, "title"), 16)->set_name("Title");
    if (Economy::learned(v, row.id)) SheetKit::pill(head, engine::tr("RESEARCH_MET"), "jade")->set_name("Met");
    else SheetKit::pill(head, engine::tr("RESEARCH_UNMET"), "muted")->set_name("Unmet");
    ui::Label* about = text(column, ConfigDB::display_text("tech", row, "description"), 14, HudArt::MUTED);
    about->set_name("Description");
    about->set_autowrap(true);
    chain.push_back(card);
  }
}

void ResearchCompass::draw_ores(std::vector<ui::Control*>& chain) {
  SheetKit::section_title(cards, "RESEARCH_ORES");
  const auto& recipes = ConfigDB::tables().tbRecipe.get_data_list();
  // One card is drawn per pair of ore and recipe using it. An ore that no recipe takes has no
  // card, and a recipe that takes two of the ores appears under both.
  for (const std::string& ore : ConfigDB::cfg().mine_ores) {
    for (const VlRecipe& r : recipes) {
      if (!r.materials.contains(ore)) continue;
      std::vector<std::string> uses;
      // Looks one step ahead only: recipes that take this output directly as a material, in table
      // order. If ore makes iron and iron goes into a hoe, the hoe is listed, but not what a hoe
      // might go into.
      for (const VlRecipe& later : recipes)
        if (later.materials.contains(r.output)) uses.push_back(item_name(later.output));
      std::string joined;
      for (const std::string& u : uses) joined += (joined.empty() ? "" : engine::tr("UI_LIST_SEPARATOR")) + u;
      // Both ids are in the name because the same ore, or the same recipe, can occur on several
      // cards.
      ui::VBoxContainer* column = named_card(cards, "Ore_" + ore + "_" + r.id);
      auto* line = column->add_child(std::make_unique<ui::HBoxContainer>("Line"));
      line->add_theme_constant_override("separation", 10);
      SheetKit::icon_tile(line, ore, 44, 36);
      auto* words = line->add_child(std::make_unique<ui::VBoxContainer>("Words"));
      words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      text(words, engine::format("%s  →  %s", {item_name(ore), item_name(r.output)}), 15)->set_name("Head");
      ui::Label* products = text(words, fill("RESEARCH_ORE_PRODUCTS", {joined}), 13, HudArt::MUTED);
      products->set_name("Products");
      products->set_autowrap(true);
      chain.push_back(column->parent_control());
    }
  }
}

void ResearchCompass::draw_food(std::vector<ui::Control*>& chain) {
  Village& v = game_->sim();
  SheetKit::section_title(cards, "RESEARCH_INGREDIENTS");
  std::vector<std::string> listed;
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) {
    // Only owned meal recipes count, so ingredients of a meal the player cannot make yet stay off
    // the list.
    if (r.scope != "meal" || !Economy::owns(v, &r)) continue;
    // One cooking is enough to drop a meal for good, as this reads a running count of what was
    // made.
    if (Quests::progress(v, "made_" + r.output) != 0) continue;
    for (const auto& [item, need] : r.materials) {
      if (std::find(listed.begin(), listed.end(), item) != listed.end()) continue;
      // An item is listed at the first recipe it falls short for, not at the first that uses it.
      // With 1 soybean, a meal needing 1 passes over it and a later meal needing 2 still lists it.
      if (carried(v, item) >= need) continue;
      listed.push_back(item);
      ui::VBoxContainer* column = named_card(cards, "Need_" + item);
      auto* line = column->add_child(std::make_unique<ui::HBoxContainer>("Line"));
      line->add_theme_constant_override("separation", 10);
      SheetKit::icon_tile(line, item, 38, 30);
      auto* words = line->add_child(std::make_unique<ui::VBoxContainer>("Words"));
      words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      text(words, item_name(item), 15)->set_name("Name");
      ui::Label* source = text(words, source_for(v, item), 13, HudArt::MUTED);
      source->set_name("Source");
      source->set_autowrap(true);
      chain.push_back(column->parent_control());
    }
  }
  if (!listed.empty()) return;
  // The notice stands in for the list and joins the chain too, so focus has somewhere to go from
  // the tab.
  ui::VBoxContainer* column = named_card(cards, "NothingNeeded");
  ui::Label* l = text(column, engine::tr("RESEARCH_NOTHING_NEEDED"), 15, HudArt::MUTED);
  l->set_horizontal_alignment(ui::HAlign::CENTER);
  l->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  chain.push_back(column->parent_control());
}

}  // namespace vellmar
