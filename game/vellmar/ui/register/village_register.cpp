// The village register's shell: the sheet over the village, its header, tab row and banner, the
// layout flags, the rebuild that keeps focus by name, and the posts page with the mine's stock.
#include "game/vellmar/ui/register/village_register.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/book/roster_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/stations/station_status.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/buildings/building_summary.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/research_compass/research_compass.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/register/register_parts.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_bool;
using engine::get_int;
using engine::get_text;
using RegisterParts::said;

namespace {

// Kinds whose posts page shows no station status line.
bool quiet_station(const std::string& kind) {
  // A kind missing from this list, such as the kiln, gets the status line whenever the station has
  // a text to show.
  static const char* const QUIET[] = {"home",   "inn",       "warehouse", "locker",
                                      "market", "manor",     "clinic",    "water_pestle",
                                      "irrigator", "mine",   "canteen",   "restaurant"};
  return std::any_of(std::begin(QUIET), std::end(QUIET),
                     [&kind](const char* k) { return kind == k; });
}

// Kitchens differ in their tab labels, the place of the banner and the orders page. tabs_for(),
// open() and refresh() all ask here, so the three agree on what a kitchen is.
bool kitchen_kind(const std::string& kind) { return kind == "canteen" || kind == "restaurant"; }

// A name the interface gave an unnamed control, which says nothing about what it is.
bool generated_name(const std::string& name) {
  // Several controls can share these names, so looking one up after a rebuild could put the focus
  // on a different button. The empty name is tested first, before its first character is read.
  return name.empty() || name[0] == '@' || name == "SmallButton" || name == "Tab";
}

}  // namespace

// Covers the whole view and stops the mouse, so clicks beside the sheet do not reach the village.
// The resize handler may run before open(), and fit_sheet() then returns because there is no sheet
// yet.
VillageRegister::VillageRegister() : Control("BuildingRegister") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::STOP);
  resized.connect(tracker(), [this] { fit_sheet(); });
}

VillageRegister::~VillageRegister() = default;

// Turns the caller's page word into a tab id without looking at the building. The answer may be a
// tab the building lacks: "工位" gives "orders" even for a warehouse, and refresh() then falls back
// to "posts".
std::string VillageRegister::first_tab(const std::string& page_word) {
  if (page_word == "工位") return "orders";
  if (page_word == "platforms") return "platforms";
  if (page_word == "编队") return "muster";
  return "posts";
}

// The one place that decides which tabs a building has, used for drawing them and by tab_shown().
// The labels are translation keys, translated by the caller. A missing building and a ruin have no
// tabs.
std::vector<VillageRegister::Tab> VillageRegister::tabs_for(const Village& sim, int at_site) {
  std::vector<Tab> out;
  const BuildingRecord* house = sim.house(at_site);
  if (!house || get_bool(*house, "ruined")) return out;
  const std::string kind = get_text(*house, "kind");
  // Returns before the recipe checks, so a kitchen has its menu tab whatever recipes the village
  // knows.
  if (kitchen_kind(kind)) return {{"posts", "CANTEEN_CHEF_BTN"}, {"orders", "CANTEEN_MENU_TAB"}};
  out.push_back({"posts", "REGISTER_TAB_POSTS"});
  const bool single = Economy::single_output_station(kind);
  if (kind == "armory") {
    // An armory's orders tab does not depend on known recipes, unlike that of the other kinds
    // below.
    if (!single) out.push_back({"orders", "BUILD_ORDERS"});
    out.push_back({"muster", "REGISTER_TAB_MUSTER"});
    out.push_back({"platforms", "REGISTER_TAB_PLATFORMS"});
    return out;
  }
  if (!single && !Economy::recipes(sim, kind).empty()) out.push_back({"orders", "BUILD_ORDERS"});
  return out;
}

// Looks the building up anew on each call, so no pointer is kept between calls. The result is null
// before open(), on the research page, where the site is negative, and when the site has no
// building.
BuildingRecord* VillageRegister::record() const {
  return game && site >= 0 ? game->sim().house(site) : nullptr;
}

// Dims the village behind the sheet with a dark brown at 45 percent opacity.
void VillageRegister::_draw(ui::Canvas& c) {
  c.rect({{0, 0}, size()}, engine::Color{0.09f, 0.07f, 0.05f, 0.45f});
}

// Builds the lasting frame: header, tab row, banner, scroll area and footer. Later rebuilds
// replace only the contents of the tab row and the list. The scene, site and tab are stored first
// because record() and refresh() read them.
void VillageRegister::open(VillageScene& scene, const std::string& page_word, int at_site) {
  game = &scene;
  page = page_word;
  site = at_site;
  tab = first_tab(page_word);
  set_theme(HudArt::theme());
  sheet = add_child(std::make_unique<ui::PanelContainer>("RegisterSheet"));
  sheet->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {16, 12}));
  HudArt::modal_shadow(sheet);
  HudArt::attach_paper_grain(sheet, 0.92f);
  sheet->set_mouse_filter(ui::MouseFilter::STOP);
  auto* column = sheet->add_child(std::make_unique<ui::VBoxContainer>("RegisterColumn"));
  column->add_theme_constant_override("separation", 8);

  // The kind's catalogue title: a warehouse kept as a granary is still managed as a warehouse.
  std::string title = "REGISTER_TECH";
  if (const BuildingRecord* house = record()) {
    const std::string kind = engine::get_text(*house, "kind");
    const auto it = Catalog::BUILD().find(kind);
    // A kind without a catalogue entry is shown by its own id.
    title = it == Catalog::BUILD().end() ? kind : it->second.title;
  }
  header = HudArt::modal_header(column, site < 0 ? engine::tr("REGISTER_TECH") : title);
  // The research page belongs to no building, so it has no details to go back to.
  if (site >= 0) {
    back_button = SheetKit::small_button(header->right_slot, engine::tr("REGISTER_BACK_DETAILS"),
                                         [this] { back_to_details(); });
    back_button->set_name("RegisterBack");
    back_button->set_auto_translate(false);
  }
  close_button = SheetKit::small_button(header->right_slot, engine::tr("BOOK_CLOSE"),
                                        [this] { close_pressed(); }, "close");
  close_button->set_name("RegisterClose");
  close_button->set_auto_translate(false);
  close_button->set_focus_mode(ui::FocusMode::ALL);

  tab_row = column->add_child(std::make_unique<ui::HFlowContainer>("RegisterTabs"));
  tab_row->add_theme_constant_override("h_separation", 6);
  tab_row->add_theme_constant_override("v_separation", 6);
  const BuildingRecord* house = record();
  const bool kitchen = house && kitchen_kind(get_text(*house, "kind"));
  // The banner sits under the tabs, or in the footer below the scroll area for a kitchen. In both
  // places it is outside the list, so its message survives a rebuild.
  if (!kitchen) {
    note = SheetKit::banner(column);
    note->set_auto_translate(false);
  }
  scroll = column->add_child(std::make_unique<ui::ScrollContainer>("RegisterScroll"));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll, 8);
  list = scroll->add_child(std::make_unique<ui::VBoxContainer>("RegisterList"));
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 10);
  if (kitchen) {
    canteen_footer = column->add_child(std::make_unique<ui::VBoxContainer>("CanteenFooter"));
    note = SheetKit::banner(canteen_footer);
    note->set_auto_translate(false);
  }
  cards = ResidentCards::mount(this, scene.sim());

  // Sets the size and the layout flags while opened_ is still false, so it does not refresh by
  // itself. The call to refresh() below then builds the page once, with the right flags.
  fit_sheet();
  opened_ = true;
  refresh();
  show();
  // The close button takes the focus in a deferred call, after the current work has finished. By
  // then the register may be gone or replaced.
  if (engine::SceneTree* t = tree())
    t->call_deferred([alive = tracker().token(), this] {
      // The token is tested first, because the members may be read only while this register still
      // exists.
      if (alive.expired() || !game || game->village_book != this) return;
      if (close_button && close_button->is_visible_in_tree()) close_button->grab_focus();
    });
}

void VillageRegister::close_pressed() {
  if (game) game->close_village_book();
}

void VillageRegister::back_to_details() {
  if (!game) return;
  // The scene and the site are copied before the book is closed, since this register may not
  // outlive the close. Nothing after it touches a member.
  VillageScene& scene = *game;
  const int at = site;
  scene.close_village_book();
  scene.selected = at;
  scene.open_building_page("details");
}

// Sizes and centres the sheet, then works out the layout flags. For example, a window 900 wide
// gives a sheet 868 wide, which is below the 880 needed for two columns.
void VillageRegister::fit_sheet() {
  if (!sheet) return;
  const vec2 view = size();
  // The lower bound of 1 keeps the size positive in a view smaller than the margins, and MOST
  // keeps the sheet from growing with a very large one.
  const vec2 s{std::clamp(view.x - MARGIN.x, 1.0f, MOST.x),
               std::clamp(view.y - MARGIN.y, 1.0f, MOST.y)};
  sheet->set_position(0.5f * (view - s));
  sheet->set_size(s);
  sheet->set_custom_minimum_size(s);
  // The old flags are kept so that a refresh happens only when a limit is crossed, not on every
  // resize step.
  const bool was_wide = wide, was_compact = compact_posts, was_stacked = stacked_posts;
  wide = s.x >= WIDE_FROM;
  // Measured on the view's height, while the other two flags use the width of the sheet.
  compact_posts = view.y < COMPACT_BELOW;
  stacked_posts = s.x < STACKED_BELOW;
  if (!opened_) return;
  // The wide flag shapes every building tab, the other two only the posts. On another tab they are
  // still updated, so a later switch to the posts uses the current values. A building with a
  // single tab is on the posts, so hiding its tab row is covered too.
  if (wide != was_wide ||
      (tab == "posts" && (compact_posts != was_compact || stacked_posts != was_stacked)))
    refresh();
}

// Asks the rules and not the drawn buttons, so a tab counts as shown even while the row is hidden
// in a low view.
bool VillageRegister::tab_shown(const std::string& id) const {
  if (!game) return false;
  for (const Tab& t : tabs_for(game->sim(), site))
    if (t.id == id) return true;
  return false;
}

// Empties a container without destroying its children at once. A refresh is often started by the
// press of a button inside that container, and destroying the button while its handler runs would
// pull it away from under the call.
void VillageRegister::retire(ui::Control* parent) {
  if (!parent) return;
  while (parent->child_count() > 0)
    retired_.push_back(parent->remove_child(parent->child(parent->child_count() - 1)));
  // The removed controls are freed in a deferred call. refresh() retires two containers and may
  // queue this twice, in which case the second call finds an empty list. Without a tree they stay
  // in retired_ for now.
  if (!retired_.empty() && tree())
    tree()->call_deferred([alive = tracker().token(), this] {
      if (!alive.expired()) retired_.clear();
    });
}

// The banner is set before the refresh because refresh() reads its text to decide whether a
// kitchen's footer is visible.
void VillageRegister::describe(const std::string& text) {
  if (note) SheetKit::set_banner(note, text);
  refresh();
}

void VillageRegister::show_tab(const std::string& which) {
  // Pressing the current tab keeps the message and the scroll position. Only a real change clears
  // the one and resets the other, as both belong to the page being left.
  if (which == tab) return;
  tab = which;
  if (note) SheetKit::set_banner(note, "");
  if (scroll) scroll->set_scroll_vertical(0);
  refresh();
}

// Rebuilds the tab row and the page from the village's current state. Nothing here watches the
// village, so code that changes it must call this, or describe(), for the change to show.
void VillageRegister::refresh() {
  if (!game || !list || !tab_row) return;
  // Counted after the guard, so the number stands for rebuilds that really happened. The tests
  // compare it to tell a change in place from a rebuild.
  ++rebuilds;
  // 1. Remember the focused control of the page or the tab row by its name.
  std::string focused;
  // The name is copied because the control itself is about to be removed. Focus in the header
  // needs no such care, since its buttons are not rebuilt.
  if (ui::Gui* g = gui())
    if (ui::Control* f = g->focus_owner())
      if ((list->is_ancestor_of(f) || tab_row->is_ancestor_of(f)) && !generated_name(f->name()))
        focused = f->name();
  // 2. Empty the page and the tab row.
  retire(list);
  retire(tab_row);
  // Reset together with the page, so that nothing kept for the old menu is used with the new one.
  kitchen_ = {};
  Village& sim = game->sim();
  // 3. The research page.
  if (site < 0) {
    tab_row->hide();
    header->subtitle_label->set_text("");
    list->add_child(std::make_unique<ResearchCompass>())->mount(*game);
    return;
  }
  BuildingRecord* house = record();
  // The building may have gone while the register was open. The page is then left empty.
  if (!house) {
    tab_row->hide();
    return;
  }
  const std::string kind = get_text(*house, "kind");
  // 4. A ruin shows only its repair.
  if (get_bool(*house, "ruined")) {
    tab_row->hide();
    header->subtitle_label->set_text(engine::tr("REGISTER_RUINED_TITLE"));
    // The footer holds only the banner's message at this point, so it is hidden when there is
    // none. A kitchen always has a banner, which makes reading the text here valid.
    if (canteen_footer) canteen_footer->set_visible(!note->text().empty());
    ruined_page(*house);
    restore_focus(focused);
    return;
  }
  // 5. The tabs.
  const std::vector<Tab> tabs = tabs_for(sim, site);
  // A lone tab offers no choice, so a low view gives its height to the page. This call also brings
  // the row back after a ruin has been repaired.
  tab_row->set_visible(!(compact_posts && tabs.size() == 1));
  if (std::none_of(tabs.begin(), tabs.end(), [this](const Tab& t) { return t.id == tab; }))
    tab = "posts";
  // 6. A kitchen's footer.
  if (canteen_footer) {
    // On the orders tab the footer stays up even without a message, at least 44 high. On the posts
    // it appears only to carry one.
    const bool shown = tab == "orders" || !note->text().empty();
    canteen_footer->set_visible(shown);
    canteen_footer->set_custom_minimum_size({0, tab == "orders" ? 44.0f : 0.0f});
  }
  // 7. The tab buttons and, when wide, what the building's staff is doing.
  for (const Tab& t : tabs) {
    // The handler captures its own copy of the id, because the list of tabs is local and is gone
    // by the time the button is pressed.
    ui::Button* b = SheetKit::tab(tab_row, engine::tr(t.label), t.id == tab,
                                  [this, id = t.id] { show_tab(id); });
    // restore_focus() looks for this name when the remembered control cannot take the focus.
    b->set_name("Tab_" + t.id);
    b->set_auto_translate(false);
    b->set_focus_mode(ui::FocusMode::ALL);
  }
  if (wide) {
    if (kind == "mine") {
      // A mine keeps its workers in its own record, as an object with one entry for each miner. A
      // missing entry counts as zero, so a new mine shows 0 miners and level 1.
      const engine::Value* miners = engine::find(*house, "miners");
      const std::int64_t n = miners && miners->is_object() ? std::int64_t(miners->size()) : 0;
      SheetKit::pill(tab_row,
                     engine::format(engine::tr("ROSTER_POST_COUNT"),
                                    {n, get_int(*house, "level", 1)}),
                     "night");
    } else if (kind != "farm" && Residents::job_capacity(sim, site) > 0) {
      BuildingSummary::staff_badges(tab_row, sim, site, *house);
    } else {
      const std::string summary = BuildingSummary::summary_for(sim, site, *house);
      // Only the first line fits the tab row. Without a newline, find() returns npos and substr()
      // takes the whole text.
      const std::string first = summary.substr(0, summary.find('\n'));
      if (!first.empty()) SheetKit::pill(tab_row, first, "night");
    }
  }
  // 8. The subtitle.
  header->subtitle_label->set_text(
      engine::format(engine::tr("REGISTER_LEVEL"), {get_int(*house, "level", 1)}));
  // 9. The page.
  if (tab == "orders") {
    if (kitchen_kind(kind))
      canteen_menu_page(sim, *house);
    else
      plans(sim, *house);
  } else if (tab == "muster") {
    muster_page(sim);
  } else if (tab == "platforms") {
    armory_platforms(sim, *house);
    spare_devices(sim);
  } else {
    posts_page();
  }
  // 10. Focus back where it was.
  restore_focus(focused);
}

// Gives the focus back by name after a rebuild: to the control of the same name if it is visible
// and enabled, otherwise to the current tab's button. After the fifth "Queue_iron" that button is
// disabled, so the focus goes to "Tab_orders". An empty name means there was nothing to restore.
void VillageRegister::restore_focus(const std::string& name) {
  if (name.empty()) return;
  ui::Control* to = nullptr;
  if (auto* found = dynamic_cast<ui::Control*>(sheet->find_child(name))) {
    auto* button = dynamic_cast<ui::BaseButton*>(found);
    const bool usable = found->is_visible_in_tree() && !(button && button->disabled());
    if (usable) to = found;
  }
  if (!to) to = dynamic_cast<ui::Control*>(tab_row->find_child("Tab_" + tab, false));
  // With the tab row hidden no control takes the focus.
  if (to && to->is_visible_in_tree()) to->grab_focus();
}

// Adds two cards to the page, side by side when wide and one above the other when not, and returns
// their bodies for the caller to fill. The ratio sets the right card's share of the width and has
// no effect when they are stacked.
std::pair<ui::VBoxContainer*, ui::VBoxContainer*> VillageRegister::columns(double ratio_right) {
  ui::BoxContainer* pair = nullptr;
  if (wide)
    pair = list->add_child(std::make_unique<ui::HBoxContainer>("Columns"));
  else
    pair = list->add_child(std::make_unique<ui::VBoxContainer>("Columns"));
  pair->add_theme_constant_override("separation", 10);
  pair->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // Only the side-by-side pair stretches to the full height. Stacked cards take the height of
  // their contents.
  if (wide) pair->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* left = SheetKit::card(pair, {}, wide);
  ui::VBoxContainer* right = SheetKit::card(pair, {}, wide);
  // The cards are the bodies' parents: they share the width.
  auto* left_card = dynamic_cast<ui::Control*>(left->parent());
  auto* right_card = dynamic_cast<ui::Control*>(right->parent());
  for (ui::Control* c : {left_card, right_card}) {
    if (!c) continue;
    c->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    if (wide) c->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  }
  if (left_card) left_card->set_name("LeftCard");
  if (right_card) {
    right_card->set_name("RightCard");
    if (wide) right_card->set_stretch_ratio(float(ratio_right));
  }
  return {left, right};
}

// Builds the page in the order status, guide, roster and mine card. The order of the calls is the
// order on screen, except that a low view moves the roster to the top.
void VillageRegister::posts_page() {
  Village& sim = game->sim();
  BuildingRecord* house = record();
  if (!house) return;
  const std::string kind = get_text(*house, "kind");
  std::vector<ui::Control*> head;  // what the compact layout puts under the roster
  // 1. The station's status line.
  if (!quiet_station(kind)) {
    const engine::Value status = Economy::station_status(sim, site);
    const std::string text = get_text(status, "text");
    if (!text.empty()) {
      const std::string tone = get_text(status, "tone");
      ui::HBoxContainer* row = SheetKit::row(list);
      row->set_name("StationStatus");
      // Any tone other than "warn" and "ok", including a missing one, gets the neutral amber
      // badge.
      if (tone == "warn")
        SheetKit::pill(row, engine::tr("STATION_BADGE_WARN"), "red");
      else if (tone == "ok")
        SheetKit::pill(row, engine::tr("STATION_BADGE_OK"), "jade");
      else
        SheetKit::pill(row, engine::tr("STATION_BADGE_INFO"), "amber");
      ui::Label* l = said(row, text, 14, tone == "warn" ? RegisterParts::RED_INK : HudArt::INK);
      l->set_autowrap(true);
      l->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      head.push_back(dynamic_cast<ui::Control*>(row->parent()));
    }
  }
  // 2. The guide card.
  bool staffed = false;
  // Miners are counted from the mine's own record, while every other kind asks the residents'
  // assignments.
  if (kind == "mine") {
    const engine::Value* miners = engine::find(*house, "miners");
    staffed = miners && miners->is_object() && !miners->empty();
  } else {
    staffed = !Residents::assigned_workers(sim, site).empty();
  }
  const bool nobody = !sim.people.is_array() || sim.people.empty();
  ui::PanelContainer* guide = nullptr;
  // An empty village is tested first, because its building is also unstaffed. Otherwise the player
  // would be told to assign someone when there is nobody to assign.
  if (nobody)
    guide = SheetKit::guide_card(list, &sim, "tip_post_empty", engine::tr("TUT_POST_TITLE"),
                                 engine::tr("TUT_POST_EMPTY_BODY"), engine::tr("TUT_GOT_IT"));
  else if (!staffed)
    guide = SheetKit::guide_card(list, &sim, "tip_post_assign", engine::tr("TUT_POST_TITLE"),
                                 engine::tr("TUT_POST_ASSIGN_BODY"), engine::tr("TUT_GOT_IT"));
  if (guide) head.push_back(guide);
  // 3. The post roster, first when the view is low.
  ResidentRoster* roster = mount_post_roster(*game, *this, list, site, stacked_posts);
  // Moved after it was built, so it ends up above the status line and the guide card.
  if (compact_posts && roster) list->move_child(roster, 0);
  // 4. The mine's stock.
  if (kind == "mine") {
    ui::VBoxContainer* card = SheetKit::card(list, engine::tr("REGISTER_MINE_CARD"));
    if (auto* shell = dynamic_cast<ui::Control*>(card->parent())) shell->set_name("MineCard");
    said(card, engine::tr("REGISTER_MINE"), 14)->set_autowrap(true);
    // The button is active at any distance. The reach is checked on the press, where the player
    // can be told to come closer.
    ui::Button* collect = SheetKit::small_button(card, engine::tr("BUILD_MINE_COLLECT"),
                                                 [this] { take_mine_stock(); }, "jade");
    collect->set_name("MineCollect");
    collect->set_auto_translate(false);
  }
}

// Out of reach, the register stays open and shows the request in its banner. Within reach, it
// gives way to the pack, opened on the mine's storage.
void VillageRegister::take_mine_stock() {
  if (!game) return;
  if (!game->pioneer.in_reach("site", site)) {
    describe(engine::tr("MINE_APPROACH"));
    return;
  }
  // As in back_to_details(), the members are copied before the close and not read after it.
  VillageScene& scene = *game;
  const int at = site;
  scene.close_village_book();
  scene.open_pack_on("storage", at);
}

}  // namespace vellmar
