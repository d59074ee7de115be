// The pack screen's opening: the checks of each mode, whether the player is near the second grid,
// entering the screen, and the crafting, page and locker buttons.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/grid/item_grid_pad.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Puts the pack screen into one mode, fills it and answers its craft, page and upgrade buttons.
// The mode lives in shared fields: indoor_chest, a ground_cell from 0 up, or a site from 0 up,
// with -1 for an unused index, and the bag alone when none is set. An opener checks its mode and
// sets these fields, then _enter resets the selection, builds title, help text and recipe buttons
// and calls refresh. Later presses read the same fields again through _near and _shelf_grid, so a
// new opener must set every one of them, or the last mode shows through.
const std::vector<std::pair<std::string, std::string>>& PersonalPack::MANOR_WORK() {
  // Filled once, on the first call, so the config tables must be loaded by then and later changes
  // to them do not show. Each pair is the output item first, then the recipe id.
  static const std::vector<std::pair<std::string, std::string>> rows = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list())
      if (row.station == "manor" && !row.action_title.empty()) out.emplace_back(row.output, row.id);
    return out;
  }();
  return rows;
}

Village& PersonalPack::_sim() const { return game->sim(); }

bool PersonalPack::lesson_running() const {
  // Without a game there is no lesson, so this answers false instead of failing.
  PackLesson* lesson = game ? game->lesson() : nullptr;
  return lesson && lesson->blocks_pack_close();
}

std::string PersonalPack::details_text() const { return details_; }

void PersonalPack::_say(std::string text) {
  // The text is kept even before the label is built, so details_text answers in either case.
  details_ = std::move(text);
  if (details_label_) details_label_->set_text(details_);
}

// Returns the live record in the village, not a copy, so changes through the pointer reach the
// real stock. Null means no such record: the bag alone, a house that is gone, or a ground cell,
// whose pages _refresh_shelf fetches through ground_grid instead.
ItemGridRecord* PersonalPack::_shelf_grid() {
  if (!game) return nullptr;
  Village& sim = _sim();
  if (indoor_chest) return &sim.home_chest;
  if (ground_cell >= 0) return nullptr;
  BuildingRecord* house = site >= 0 ? sim.house(site) : nullptr;
  return house ? &inventory_grid(*house) : nullptr;
}

// Tests the mode fields in the same order as _shelf_grid. With the bag alone it answers false, so
// _forge does nothing there. A building counts as near by either its "site" or its "station"
// reach.
bool PersonalPack::_near() const {
  if (!game) return false;
  if (indoor_chest) return game->inside_manor();
  if (ground_cell >= 0) return game->in_reach("pile", ground_cell);
  if (site < 0) return false;
  const BuildingRecord* house = _sim().house(site);
  if (!house || !Village::uses_local_stock(engine::get_text(*house, "kind"))) return false;
  return game->in_reach("site", site) || game->in_reach("station", site);
}

// --- Opening -------------------------------------------------------------------------------------

void PersonalPack::open(PackGame* on, int at, bool workbench) {
  if (!on) return;
  // A negative index is allowed and opens the bag without a second grid. Any other index must name
  // a house whose kind keeps local stock, and that is settled before a field changes.
  if (at >= 0) {
    const BuildingRecord* house = on->sim().house(at);
    if (!house || !Village::uses_local_stock(engine::get_text(*house, "kind"))) return;
  }
  // A stock building out of reach opens nothing and leaves the screen as it was.
  const auto before = std::tuple(game, site, ground_cell, indoor_chest, at_workbench, page);
  // The new mode must be in place before the reach test, because _near reads these fields and not
  // the arguments. That is why a failed test has to put all six saved values back.
  game = on;
  indoor_chest = false;
  ground_cell = -1;
  // The workbench request counts only inside the manor; elsewhere the screen opens without the
  // manor rows.
  at_workbench = workbench && on->inside_manor();
  site = at;
  page = 0;
  if (site >= 0 && !_near()) {
    std::tie(game, site, ground_cell, indoor_chest, at_workbench, page) = before;
    return;
  }
  _enter();
}

void PersonalPack::open_indoor_chest(PackGame* on) {
  // All conditions are tested on the argument before any field is set, so a refusal needs no
  // restoring.
  if (!on || !on->inside_manor()) return;
  game = on;
  indoor_chest = true;
  site = ground_cell = -1;
  at_workbench = false;
  page = 0;
  _enter();
}

void PersonalPack::open_ground(PackGame* on, int cell) {
  // A cell with no page has nothing to show and is refused here; _refresh_shelf repeats the test,
  // since the pile can empty while the screen is open.
  if (!on || !on->in_reach("pile", cell) || ground_pages(on->sim(), cell) < 1) return;
  game = on;
  indoor_chest = at_workbench = false;
  site = -1;
  ground_cell = cell;
  page = 0;
  _enter();
}

// Shared last step of the three openers, which must have set game and the mode fields before.
// Returns false when refresh found nothing to show and hid the screen again.
bool PersonalPack::_enter() {
  // The widgets used below are built on the first opening, so this has to come first.
  if (!built_) _build();
  if (pad) pad->cancel();
  game->show_pack_tab();
  show();
  bag->clear_selection();
  shelf->clear_selection();
  selected_piece = -1;
  selected_slot = "head";
  storage_card_->set_visible(second_grid());
  scroll_->set_scroll_vertical(0);
  gear_title_->set_text(engine::get_text(_sim().player, "name", Pack::DEFAULT_NAME));
  // recipes_ holds plain pointers to the buttons in this list, so both are emptied together.
  SheetKit::clear(recipe_list_);
  recipes_.clear();
  recipe_list_->hide();
  upgrade_->hide();

  Village& sim = _sim();
  const BuildingRecord* house = site >= 0 ? sim.house(site) : nullptr;
  const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
  std::string title, details = engine::tr(second_grid() ? "PACK_TAKE_HELP" : "PACK_HOTBAR_HELP");
  if (indoor_chest || kind == "locker") {
    title = engine::tr("PACK_STORAGE");
  } else if (house) {
    std::string name = Catalog::building_name(*house);
    if (name == kind)  // the catalogue knows only what can be built; the table names the rest
      if (const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind))
        name = ConfigDB::display_text("building", *row, "title");
    title = engine::format(engine::tr("PACK_SHELF_NAME"), {name});
  }
  // A missing level counts as 1, and the button names the next one: a level 2 locker offers 3, a
  // level 3 locker offers nothing. The kind is "locker" only when house is set, so reading it here
  // is valid.
  if (kind == "locker" && engine::get_int(*house, "level", 1) < 3 &&
      !engine::get_bool(*house, "ruined")) {
    upgrade_->set_text(
        engine::format(engine::tr("BUILD_UP_TO"), {engine::get_int(*house, "level", 1) + 1}));
    upgrade_->show();
  }
  if (kind == "smith" || kind == "workshop") _fill_recipes(kind == "smith");
  if (kind == "inn") {
    // The clock is a fraction of the day: 0.5 gives hour 12. The closing hour itself already
    // counts as closed, and without a visitor the shelf shows as closed at any hour.
    const double hour = sim.clock * 24.0;
    const bool open_now = sim.visitor && hour >= Inn::FIRST_ARRIVAL && hour < Inn::SHOP_CLOSE;
    title = engine::tr(open_now ? "INN_SHELF_OPEN" : "INN_SHELF_CLOSED");
    details = engine::tr("INN_SHOP_HELP");
  } else if (kind == "weaver") {
    title = engine::tr("WEAVER_RACK");
    details = engine::tr("WEAVER_PUT");
  }
  if (ground_cell >= 0) details = engine::tr("PACK_GROUND_OPTIONS");
  // Stored before refresh, because _refresh_shelf copies it to the label. For a ground cell it is
  // still empty here and is written there with the page number.
  storage_title_text_ = title;
  _say(details);
  refresh();
  if (!visible()) return false;  // a ground cell emptied meanwhile
  if (game::Controls::mode() == game::Controls::PAD) {
    pad->focus_first();
  } else if (engine::ui::Control* tab = game->pack_tab_button()) {
    tab->grab_focus();
  }
  // Comes last, so a lesson starts only on a screen that is filled and still visible.
  if (PackLesson* lesson = game->lesson()) lesson->maybe_start(*this);
  return true;
}

// --- Crafting ------------------------------------------------------------------------------------

std::string PersonalPack::_recipe_block(const std::string& item, bool manor) const {
  const Village& sim = _sim();
  // RECIPES is asked before PACK_RECIPES. The last at() throws for an item in neither, so a caller
  // that does not mean the manor must pass an item known to one of them.
  const auto& materials = manor ? manor_ingredients(item)
                                : (Pack::RECIPES().contains(item) ? Pack::RECIPES().at(item)
                                                                  : Pack::PACK_RECIPES().at(item));
  if (materials.empty()) return engine::tr("PACK_MATERIALS");
  if (const std::string short_of = Pack::missing_carried(sim.player, materials); !short_of.empty())
    return engine::format(engine::tr("WORK_LACKS_ITEM"), {Economy::result_name(short_of)});
  return {};
}

// One button a personal recipe of the station, in table order: the output, its base seconds and
// the materials.
void PersonalPack::_fill_recipes(bool smith) {
  const auto& rows = Pack::PERSONAL_RECIPES();
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (row.scope != (smith ? "pack_smith" : "pack_workshop")) continue;
    const auto it = rows.find(row.output);
    // The row must be the very one PERSONAL_RECIPES keeps for this output, compared by address. Of
    // several rows with the same output, only that one gets a button.
    if (it == rows.end() || it->second != &row) continue;
    const auto& table = smith ? Pack::RECIPES() : Pack::PACK_RECIPES();
    const auto mats = table.find(row.output);
    if (mats == table.end()) continue;
    std::string needs;
    for (const auto& [material, count] : mats->second) {
      if (!needs.empty()) needs += " ";
      needs += Economy::result_name(material) + "×" + std::to_string(count);
    }
    const std::string item = row.output;
    // Rounded down for display: 7.9 seconds reads as 7.
    const int seconds = int(std::floor(Craft::duration(item)));
    auto* b = recipe_list_->add_child(std::make_unique<engine::ui::Button>(
        "Recipe", engine::format(engine::tr("PACK_RECIPE_DURATION"),
                                 {Economy::result_name(item), seconds, needs})));
    b->set_auto_translate(false);
    b->set_tooltip_text(engine::tr("PACK_MATERIALS"));
    // The item is captured by value, as the press comes long after this loop has ended.
    b->pressed.connect(tracker(), [this, item] { _forge(item); });
    recipes_.emplace_back(item, b);
  }
  recipe_list_->set_visible(!recipes_.empty());
}

std::vector<engine::ui::Button*> PersonalPack::recipe_buttons() const {
  std::vector<engine::ui::Button*> out;
  for (const auto& r : recipes_) out.push_back(r.second);
  return out;
}

void PersonalPack::_forge(const std::string& item) {
  // Reach is tested again at the press, because the player may have moved since the screen opened.
  if (!game || !_near()) return;
  const Result r = Craft::begin(_sim(), site, item);
  _say(r.message());
  if (r.ok) {
    // The details line disappears with the screen, so a started craft is also reported as a
    // notice. A refused one keeps the screen open with the reason in that line.
    game->notice(r.message());
    hide();
    return;
  }
  refresh();
}

void PersonalPack::_manor_work(const std::string& item) {
  if (!game) return;
  // manor_recipe does the work and returns the text to show; refresh follows whatever the outcome,
  // so counts and buttons match the stock.
  _say(manor_recipe(_sim(), item));
  refresh();
}

void PersonalPack::_turn(int by) {
  if (!game) return;
  if (pad) pad->cancel();
  shelf->clear_selection();
  // May step outside the range here; _refresh_shelf clamps it. With 3 pages, page 2 plus 1 gives 3
  // and comes back as 2.
  page += by;
  refresh();
}

void PersonalPack::_upgrade_locker() {
  if (!game || site < 0 || indoor_chest || ground_cell >= 0) return;
  // Copied first, so the upgrade opens for this building whatever hiding and closing do to the
  // field.
  const int at = site;
  hide();
  game->close_pack_tab();
  game->open_upgrade(at);
}

}  // namespace vellmar
