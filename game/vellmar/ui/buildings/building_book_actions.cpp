// The building window's actions: the action row of the details page and what each action does,
// the restaurant's orders page, and the walks, screens and commands the actions hand over to.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Exact kind strings decide membership. A kind in this list gets the staffing button and the
// pause-or-resume button in the action row; a kind left out gets neither, unless another test in
// _actions adds one.
const std::vector<std::string_view> POSTS = {"timber", "quarry",  "kiln",    "smith",
                                             "weaver", "pasture", "workshop", "armory",
                                             "freight", "canteen", "restaurant"};

bool is_post(std::string_view kind) {
  return std::find(POSTS.begin(), POSTS.end(), kind) != POSTS.end();
}

// These kinds can be paused like a staffed post although they are not in POSTS, so they get the
// work button but no staffing button.
bool waterworks(std::string_view kind) { return kind == "water_pestle" || kind == "irrigator"; }

// The dish of the batch on the fire; its materials were taken when it began.
std::string dish_on_fire(const BuildingRecord& house) {
  // With no batch, or a batch that is not an object, the result is empty, so a cold stove never
  // matches a named dish in the orders page.
  const engine::Value* batch = engine::find(house, "batch");
  return batch && batch->is_object() ? engine::get_text(*batch, "item") : std::string();
}

}  // namespace

// The key becomes the control's name. The toggles rebuild the page and then look the fresh button
// up by that name to give it focus again, so a renamed key must be changed in both places.
ui::Button* BuildingBook::_action(const std::string& key, const std::string& label,
                                  std::function<void()> callback, bool primary) {
  // Null comes back only while no action grid exists. _actions creates the grid before its first
  // call, which is why it may use the returned button unchecked.
  if (!action_grid) return nullptr;
  ui::Button* b = SheetKit::small_button(action_grid, label, std::move(callback),
                                         primary ? "jade" : "");
  b->set_name(key);
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  // Touch play gets 44-high buttons in place of 36. The width is only a minimum, since each button
  // expands to fill its half of the two-column grid.
  b->set_custom_minimum_size({112.0f, touch ? 44.0f : 36.0f});
  b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  return b;
}

// Runs while the details page is being built: details must already exist, and stock_board must
// already be set or left null, because the stock button depends on it. The inputs supply the
// status tone, and lines for the page's help text are appended to help. The jade look marks the
// suggested next step.
void BuildingBook::_actions(BuildingRecord& house, const engine::Value& inputs,
                            std::vector<std::string>& help) {
  Village& v = game->sim();
  const std::string kind = engine::get_text(house, "kind");
  const bool kitchen = kind == "canteen" || kind == "restaurant";
  const bool post = is_post(kind);
  const bool has_worker = !Residents::assigned_workers(v, site).empty();
  // A post without a worker moves the emphasis to staffing. An unstaffed smith with an empty queue
  // shows ECON_STAFF in jade and plain orders; once someone is assigned, the orders button turns
  // jade instead.
  const bool needs_worker = post && !has_worker;
  const std::vector<std::string> queue = Economy::effective_queue(v, house);
  const bool single = Economy::single_output_station(kind);
  const std::string tone = engine::get_text(inputs["status"], "tone");
  // A record without an "active" entry counts as running, so it is offered pause rather than
  // resume.
  const bool active = engine::get_bool(house, "active", true);
  action_grid = details->add_child(std::make_unique<ui::GridContainer>("ActionGrid", 2));
  action_grid->add_theme_constant_override("h_separation", 8);
  action_grid->add_theme_constant_override("v_separation", 6);

  if (post) {
    _action("BuildingPosts",
            kitchen ? "CANTEEN_CHEF_BTN" : needs_worker ? "ECON_STAFF" : "REGISTER_TAB_POSTS",
            [this] { game->open_register("详情", site); }, needs_worker);
  }
  if (kitchen) {
    _action("CanteenMenuButton", "CANTEEN_MENU_BTN", [this] { game->open_register("工位", site); },
            has_worker);
  }
  // The armory keeps its orders button even when it has no recipes. Kitchens are left out because
  // their menu button opens the same register page.
  if (!kitchen && !single && (!Economy::recipes(v, kind).empty() || kind == "armory")) {
    _action("BuildingOrders", "BUILD_ORDERS", [this] { game->open_register("工位", site); },
            queue.empty() && !needs_worker);
  }
  if (kind == "restaurant") {
    const engine::Value* order = engine::find(v.player, "table_order");
    // The player holds one table order for the whole village, so the "1" appears only on the
    // restaurant whose site that order names.
    const bool here = order && order->is_object() && engine::get_int(*order, "site", -1) == site;
    _action("RestaurantOrders", engine::tr("DINING_ORDERS") + (here ? "  ·  1" : ""),
            [this] { open(game, site, "orders"); }, here);
  }
  if (kind == "mine") {
    const engine::Value* miners = engine::find(house, "miners");
    // Resident id -> the pick the miner works with.
    const bool staffed = miners && miners->is_object() && !miners->empty();
    _action("BuildingMiners", "BUILD_MINERS", [this] { game->open_register("详情", site); },
            !staffed);
    _action("BuildingMineStock", "BUILD_MINE_COLLECT", [this] { _mine_stock(); }, staffed);
  }
  if (kind == "market") {
    _action("BuildingConsign", "MERCHANT_TODAY_PRICES", [this] { open_consignment(); }, true);
  }
  if (kind == "inn") {
    // An inn is neither a post nor waterworks, so the shared work button further down never
    // appears for it. This one offers resume only, while the inn is stopped.
    if (!active) {
      _action("BuildingResume", "BUILD_RESUME", [this] {
        game->work_action(site);
        refresh();
      }, true);
    }
    const bool shop = engine::get_bool(house, "shop_open");
    _action("InnToggle", shop ? "INN_CLOSE" : "INN_OPEN", [this] { _toggle_inn(); }, !shop);
  }
  // A mine is skipped because its own collect button above already opens the stock.
  if (stock_board && kind != "mine") {
    const bool weaver = kind == "weaver";
    _action(weaver ? "WeaverOpen" : "BuildingStock",
            weaver ? "WEAVER_OPEN" : kind == "inn" ? "INN_STOCK" : "BUILD_OPEN_STOCK",
            [this] { open_inventory(); },
            kind == "locker" || kind == "warehouse" || (weaver && tone == "warn"));
  }
  if (kind == "warehouse") {
    _action("GranaryToggle", engine::get_bool(house, "granary") ? "GRAIN_NORMAL" : "GRAIN_USE",
            [this] { _toggle_granary(); });
  }
  if (!kitchen && !queue.empty()) {
    std::string next = queue.front();
    // The cursor belongs to the building's own queue. When that queue is absent or empty, the
    // effective queue comes from elsewhere and its first entry is the one named.
    if (const engine::Value* own = engine::find(house, "queue"); own && own->is_array() && !own->empty()) {
      const auto n = static_cast<std::int64_t>(queue.size());
      // Wraps the cursor into range even when it is past the end or negative: with three entries,
      // 5 gives 5 % 3 = 2, and -1 gives (-1 + 3) % 3 = 2.
      next = queue[std::size_t(((engine::get_int(house, "cursor", 0) % n) + n) % n)];
    }
    ui::Button* b = _action("HandCraftButton",
                            engine::format(engine::tr("BUILD_HAND_CRAFT"), {Economy::result_name(next)}),
                            [this] { hand_craft_now(); }, !needs_worker && tone != "warn");
    b->set_tooltip_text("ECON_HAND_MATS");
    if (kind != "weaver") help.push_back(engine::tr("ECON_HAND_MATS"));
  }
  if (post || waterworks(kind)) {
    _action("BuildingWork", active ? "BUILD_PAUSE" : "BUILD_RESUME", [this] { _toggle_work(); },
            !active);
  }
  if (kind == "armory") {
    _action("BuildingMuster", "REGISTER_TAB_MUSTER", [this] { game->open_register("编队", site); });
    _action("BuildingPlatforms", "ARMORY_PLATFORMS",
            [this] { game->open_register("platforms", site); },
            engine::get_bool(inputs["status"], "platform"));
  }
  // A kind that earned no button would otherwise leave an empty grid taking up room on the page.
  action_grid->set_visible(action_grid->child_count() > 0);
}

void BuildingBook::_toggle_work() {
  game->work_action(site);
  refresh();
  // The refresh may have replaced the button that was pressed, so the current one is found by
  // name; otherwise keyboard focus would be lost.
  if (ui::Control* b = details ? details->find_named<ui::Control>("BuildingWork") : nullptr) {
    b->grab_focus(false);
  }
}

void BuildingBook::_toggle_granary() {
  // The record is fetched anew and checked again here, so a call for a wrong kind or a ruin
  // changes nothing.
  BuildingRecord* house = record();
  if (!house || engine::get_text(*house, "kind") != "warehouse" || engine::get_bool(*house, "ruined")) {
    return;
  }
  Village& v = game->sim();
  if (engine::get_bool(*house, "granary")) {
    // An ordinary warehouse has no "granary" entry at all, rather than a false one.
    house->erase("granary");
  } else {
    (*house)["granary"] = true;
  }
  // A granary takes only produce: every answer on where goods fit changes, and so does its look.
  v.fit_cache.clear();
  // Both revisions rise before sync_world, so that the map and 3D view are brought up to date with
  // the new look already recorded.
  ++v.appearance_revision;
  ++v.inventory_revision;
  game->sync_world();
  open(game, site, "details");
  if (ui::Control* b = details ? details->find_named<ui::Control>("GranaryToggle") : nullptr) {
    b->grab_focus(false);
  }
}

// Stores the inn's room rate as one of three steps, 0 to 2; a value of 5 would be stored as 2.
void BuildingBook::_set_rate(int value) {
  BuildingRecord* house = record();
  if (!house || engine::get_text(*house, "kind") != "inn" || engine::get_bool(*house, "ruined")) return;
  (*house)["rate"] = std::clamp(value, 0, 2);
  // Marks the page as stale, so the refresh rebuilds it instead of relying on its comparison of
  // inputs.
  stamp = REBUILD;
  refresh();
  if (ui::Control* b = details ? details->find_named<ui::Control>(engine::format("RoomRate%d", {value}))
                               : nullptr) {
    b->grab_focus(false);
  }
}

void BuildingBook::_toggle_inn() {
  BuildingRecord* house = record();
  if (!house || engine::get_text(*house, "kind") != "inn" || engine::get_bool(*house, "ruined")) return;
  (*house)["shop_open"] = !engine::get_bool(*house, "shop_open");
  stamp = REBUILD;
  refresh();
  if (ui::Control* b = details ? details->find_named<ui::Control>("InnToggle") : nullptr) {
    b->grab_focus(false);
  }
}

// Works out everything the page shows, hashes it, and rebuilds only when the hash differs from the
// last one. The order's state is held, available, or, with none of the dish on sale, one of three
// reasons for that.
void BuildingBook::_refresh_orders(const BuildingRecord& house) {
  Village& v = game->sim();
  const engine::Value* found = engine::find(v.player, "table_order");
  // Copied rather than referenced, because the page later compares it with the player's current
  // order. Without an order it is an empty object.
  const engine::Value booking = found && found->is_object() ? *found : engine::Value::object();
  // An order for another restaurant counts as no booking here, and the page then shows only the
  // DINING_NONE card.
  const bool booked = !booking.empty() && engine::get_int(booking, "site", -1) == site;
  const bool held = booked && engine::get_bool(booking, "held");
  const std::string dish = booked ? engine::get_text(booking, "dish") : std::string();
  const int on_sale = booked ? stored(house, dish) : 0;
  std::string state = held ? "DINING_HELD" : "DINING_AVAILABLE";
  // Looks for a reason only when nothing is ready. With no worker, no cooking by dish, or a target
  // of 0 for this dish, the player must cook it: manual. Otherwise it is in preparation if the
  // dish is already on the fire or can be supplied, and short if not.
  if (booked && !held && on_sale == 0) {
    const bool worker = !Residents::assigned_workers(v, site).empty();
    // can_supply takes a record it may change, while this method got a const one, so the same
    // building is looked up again through the village.
    BuildingRecord& mutable_house = *v.house(site);
    if (!worker || !Canteen::by_dish(house) || Canteen::target(house, dish) == 0) {
      state = "DINING_MANUAL";
    } else if (dish_on_fire(house) == dish || Canteen::can_supply(v, site, mutable_house, dish)) {
      state = "DINING_PREP";
    } else {
      state = "DINING_SHORT";
    }
  }
  const bool closed = booked && !Visits::open_route(v, site);
  const std::int64_t amount =
      booked ? Canteen::order_price(v, dish, engine::get_int(booking, "day")) : 0;
  // Any new value drawn on this page must join this hash, or a change to it alone would leave the
  // old page standing.
  const std::int64_t now = engine::stable_hash_of({booking, on_sale, state, closed, amount});
  // The REBUILD stamp overrides an equal hash, so a page can be forced even when nothing it shows
  // has changed.
  if (now == order_stamp_ && stamp != REBUILD) return;
  order_stamp_ = now;
  stamp = now;
  ++rebuilds;
  if (!details) return;
  clear_children(details);
  // Kept for the reserve button, whose click compares it with the order as it stands at that
  // moment.
  order_booking_ = booking;
  ui::VBoxContainer* card = SheetKit::card(
      details, booked ? engine::format(engine::tr("DINING_RESERVATION"),
                                       {Visits::customer(engine::get_text(booking, "npc")),
                                        Economy::result_name(dish)})
                      : std::string("DINING_NONE"));
  card->parent_control()->set_name("Reservation");
  if (!booked) return;
  SheetKit::label(card,
                  engine::format(engine::tr("DINING_ARRIVAL"),
                                 {Calendar::date_text(engine::get_int(booking, "day"))}),
                  14, HudArt::MUTED);
  auto* row = card->add_child(std::make_unique<ui::HBoxContainer>("Sale"));
  SheetKit::icon_tile(row, dish, 40, 28);
  SheetKit::label(row, engine::format(engine::tr("DINING_ON_SALE"), {on_sale}), 14)
      ->set_name("OnSale");
  HudArt::money_badge(row, engine::format(engine::tr("DINING_TAKINGS"), {amount}));
  auto* pills = card->add_child(std::make_unique<ui::HFlowContainer>("State"));
  pills->add_theme_constant_override("h_separation", 6);
  SheetKit::pill(pills, state, held ? "jade" : "amber")->set_name("OrderState");
  if (closed) SheetKit::pill(pills, "DINING_CLOSED", "amber")->set_name("OrderClosed");
  // A meal already held needs no reserve button, so the page ends with the state pills.
  if (held) return;
  ui::Button* reserve = SheetKit::small_button(card, "DINING_RESERVE", [this] {
    Village& sim = game->sim();
    const engine::Value* current = engine::find(sim.player, "table_order");
    // Only the booking this page shows may be reserved: a new one is read first.
    if (!current || *current != order_booking_) return;
    // A refused reservation leaves the page as it is. After a successful one the order is held,
    // the rebuilt page has no reserve button, and focus goes to the back button.
    if (!Visits::reserve(sim, site)) return;
    refresh();
    if (back_button) back_button->grab_focus(false);
  }, "jade");
  reserve->set_name("ReserveMeal");
  // A meal can be held only once at least one portion of the dish is on sale.
  reserve->set_disabled(on_sale == 0);
}

// Starts the next craft if the avatar is near the building. Otherwise it closes the window and
// sends the avatar there with a hand_craft target, and nothing is started by this call.
void BuildingBook::hand_craft_now() {
  Village& v = game->sim();
  BuildingRecord* house = record();
  if (!house) return;
  if (!Economy::near(v, v.player, site)) {
    const int cell = Economy::station(v, site);
    // A negative station means there is no separate working cell, so the walk leads to the
    // building's own site.
    const Cell c = Land::cell(cell >= 0 ? cell : site);
    engine::Value target{{"kind", "hand_craft"},
                         {"id", site},
                         {"point", engine::Value::array({double(c.x), double(c.y)})},
                         {"verb", engine::tr("CLICK_CRAFT")},
                         {"radius", 0.45}};
    close(true);
    game->walk_to(target);
    return;
  }
  const Result r = Economy::start_next(v, site);
  std::string message = r.message();
  game->alert(message);
  if (r.ok) {
    Quests::mark_story_seen(v, "tip_craft_station");
    close();
    return;
  }
  // The alert has already shown the plain message; only the notice inside the window gains the
  // hint about materials.
  if (r.key == "WORK_LACKS_ITEM") message += " " + engine::tr("ECON_HAND_MATS");
  if (action_notice) {
    action_notice->set_text(message);
    action_notice->show();
  }
  // Showing the notice makes the content taller, so the sheet has to be fitted again.
  _fit_later();
}

// Standing at either the building or its station is enough to open the stock; from elsewhere the
// request becomes a walk to the storage.
void BuildingBook::open_inventory() {
  if (game->in_reach("site", site) || game->in_reach("station", site)) {
    // Copied before closing, so the storage screen gets the right site whatever close() does to
    // the member.
    const int at = site;
    close();
    game->open_storage(at);
    return;
  }
  const BuildingRecord* house = record();
  _approach_storage(site, "storage", house ? Catalog::building_name(*house) : std::string());
}

void BuildingBook::open_consignment() {
  if (!game->in_reach("merchant", site) && !game->in_reach("site", site)) {
    return _approach_storage(site, "consignment", engine::tr("DOCK_CRATE"));
  }
  // Asked only once the avatar is in reach, because a refusal raises an alert of its own. The
  // window stays open in that case.
  if (!game->can_trade_at_dock()) return;
  const int at = site;
  close();
  game->open_trade_desk(at);
}

// Walks to a building's storage only if it lies within click range. Too far away, the window stays
// open and says so; a missing or ruined building, or one without a destination, is ignored
// silently.
void BuildingBook::_approach_storage(int at_site, const std::string& action,
                                     const std::string& verb) {
  const BuildingRecord* house = game->sim().house(at_site);
  if (!house || engine::get_bool(*house, "ruined")) return;
  const engine::Value target = game->storage_target(at_site, action, verb);
  if (!target.is_object() || target.empty()) return;
  const engine::Value& point = target["point"];
  const MapPoint to{point[0].get<double>(), point[1].get<double>()};
  const MapPoint from = game->avatar_point();
  // The target's own radius extends the range: with a range of 6 and a radius of 1, a distance of
  // exactly 7 is accepted and 7.1 is refused.
  const double reach = game->click_range() + engine::get_real(target, "radius");
  if (std::hypot(to.x - from.x, to.y - from.y) > reach) {
    if (action_notice) {
      action_notice->set_text("CLICK_TOO_FAR");
      action_notice->show();
    }
    return;
  }
  close(true);
  game->walk_to(target);
}

// The locker is a different building from the one the window shows, so reach is tested against the
// locker's site.
void BuildingBook::_open_mill_chest(int locker, ui::Label* note) {
  if (!game->in_reach("site", locker)) {
    if (note) note->set_text("STORE_APPROACH");
    return;
  }
  close();
  game->open_storage(locker);
}

// Applies only to kinds that do not keep local stock but still hold goods. The avatar must be at
// the building or its station.
void BuildingBook::unload_old_goods() {
  Village& v = game->sim();
  BuildingRecord* house = record();
  if (!house || Village::uses_local_stock(engine::get_text(*house, "kind"))) return;
  if (!game->in_reach("site", site) && !game->in_reach("station", site)) {
    game->alert(engine::tr("STORE_APPROACH"));
    return;
  }
  const MapPoint at = game->avatar_point();
  // Rounds the avatar's position to the nearest cell: (12.6, 7.4) becomes (13, 7).
  const Cell c{int(std::lround(at.x)), int(std::lround(at.y))};
  const int on_map = Land::index(c);
  // A negative index means the rounded cell is off the map, and the building's own cell is used
  // instead.
  const int cell = on_map >= 0 ? on_map : Land::index(Land::cell(site));
  unload_stock(v, *house, cell);
  stamp = REBUILD;
  refresh();
}

void BuildingBook::confirm_upgrade() {
  // The button's state is checked here too, so a call that does not come from the button cannot
  // pass a disabled upgrade.
  if (mode != "upgrade" || !confirm_button || confirm_button->disabled()) return;
  Village& v = game->sim();
  BuildingRecord* house = record();
  if (!house) return;
  const std::int64_t before = engine::get_int(*house, "level", 1);
  game->alert(upgrade(v, site));
  // upgrade() returns only a message, so success is read from the level. The record is fetched
  // again because the upgrade may have replaced it. Going from 1 to 2 opens the details; an
  // unchanged level stays on the upgrade page.
  house = record();
  if (house && engine::get_int(*house, "level", 1) > before) {
    game->sync_world();
    open(game, site, "details");
  }
  // Runs after a refusal as well, so the rest of the interface and this window show the village as
  // it now is.
  game->refresh_ui();
}

// The resident's dossier in the book, where the player can act on it; the side panel's short
// view would show nothing here, with this window gone.
void BuildingBook::inspect_person(std::int64_t id) {
  close();
  game->open_resident(id);
}

}  // namespace vellmar
