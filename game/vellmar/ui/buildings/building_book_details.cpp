// The building window's details page: its inputs and change stamp, the ruin page, and the
// composition of the page from the records (kind lines, badges, status, stock, production,
// service card, inn section, actions, freight board, people, granary and mill sections, help).
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/kitchen/granary_stock.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/stations/station_status.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/ui/buildings/building_summary.hpp"
#include "game/vellmar/ui/buildings/freight_board.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/economy_help.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr ui::vec2 ROW_INSET{8.0f, 6.0f};  // a person's card lines inside its row

// Kinds whose page shows staff badges in place of the summary text and lists contracted workers. A
// kind that isn't here, such as mine or market, never gets the call for a worker, even with an
// empty roster. The views point at string literals, so keeping them in a static is sound.
const std::vector<std::string_view>& post_kinds() {
  static const std::vector<std::string_view> kinds = {
      "timber", "quarry", "kiln",    "smith",   "weaver",    "pasture",
      "workshop", "armory", "freight", "canteen", "restaurant"};
  return kinds;
}

bool one_of(std::string_view kind, const std::vector<std::string_view>& kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Wrapped text line used for most of the page. The label is returned so that callers can name it
// or, as with the action notice, keep it and hide it.
ui::Label* line(ui::Control* parent, std::string text, engine::Color ink = HudArt::INK,
                float points = 14) {
  ui::Label* l = SheetKit::label(parent, std::move(text), points, ink);
  l->set_autowrap(true);
  return l;
}

const engine::Color RED = engine::Color::rgb8(0xA23B2C);
const engine::Color GREEN = engine::Color::rgb8(0x3F7A45);

}  // namespace

// True as soon as one child of the guide host is a visible control. A card that has been hidden
// but not yet removed therefore counts as gone, which is what lets the economy help take its
// place.
bool BuildingBook::_guide_visible() const {
  if (!guide_host) return false;
  for (std::size_t i = 0; i < guide_host->child_count(); ++i) {
    if (auto* c = dynamic_cast<ui::Control*>(guide_host->child(i)); c && c->visible()) return true;
  }
  return false;
}

// Draws the page of a destroyed building once. RUIN_BUILT takes the place of a content hash in the
// stamp, so repeated calls return at once. When the building stands again, _refresh_details
// compares its hash with this marker, finds a difference and replaces the ruin page.
void BuildingBook::_refresh_ruin(BuildingRecord& house) {
  if (stamp == RUIN_BUILT) return;
  stamp = RUIN_BUILT;
  ++rebuilds;
  if (!details) return;
  clear_children(details);
  line(details, "BUILD_DESTROYED", RED, 15);
  ui::Button* repair = SheetKit::small_button(details, "WORLD_SITE_REPAIR", [this] {
    game->open_register("详情", site);
  }, "jade");
  repair->set_name("SiteRepair");
  if (stock_board) {
    stock_board->set_grid(inventory_grid(house));
    _fit_board();
  } else {
    // Without a stock board the goods can't be shown as a grid, so the page offers to unload them
    // instead, just as the ordinary page does in its stock step.
    offer_old_goods(house);
  }
}

// Gathers what the page shows, hashes it and rebuilds only when the hash differs from the stamp. A
// new value drawn by _rebuild_details has to reach the hashed parts, directly or through the
// summary or status; otherwise a change in it stays unseen until some other input changes.
void BuildingBook::_refresh_details(BuildingRecord& house) {
  Village& v = game->sim();
  const std::string kind = engine::get_text(house, "kind");
  engine::Value inputs = engine::Value::object();
  const bool stocked = Village::uses_local_stock(kind);
  // Null for kinds without local stock, so the grid's contents affect the stamp only where the
  // village keeps goods in the building itself.
  inputs["board"] = stocked ? inventory_grid(house) : engine::Value();
  // People: a home's or an inn's residents, else the contracted workers.
  const std::vector<const ResidentRecord*> people = (kind == "home" || kind == "inn")
                                                        ? Residents::residents(v, site)
                                                        : Residents::assigned_workers(v, site);
  engine::Value roster = engine::Value::array();
  for (const ResidentRecord* person : people) {
    ResidentRecord copy = *person;  // the wait is weighed on the copy only
    Supply::refresh_wait(v, copy);
    // The order id, label, status is a contract: _rebuild_details reads these rows by index. Since
    // the label and status text are hashed, a person's new activity redraws the page.
    roster.push_back(engine::Value::array(
        {engine::get_int(copy, "id"), Militia::label(v, copy), Work::status_text(copy)}));
  }
  inputs["roster"] = roster;
  engine::Value mill = engine::Value();
  if (kind == "water_pestle") {
    // Runs before the lockers and the two links are read, so any link it makes is already part of
    // this pass rather than the next one.
    Homestead::auto_connect_waterworks(v, site);
    const std::vector<int> lockers = waterworks_chests(v, site);
    engine::Value list = engine::Value::array();
    for (const int l : lockers) list.push_back(l);
    const int in = int(engine::get_int(house, "input_site", -1));
    const int out = int(engine::get_int(house, "output_site", -1));
    // Counts an item in a locker. An unlinked side (-1) or a site with no house gives 0, so the
    // array below has the same shape whether or not the mill is connected.
    const auto units = [&](int at, const char* item) {
      const BuildingRecord* locker = at >= 0 ? v.house(at) : nullptr;
      return locker ? stored(*locker, item) : 0;
    };
    // Index 0, the locker list, is what _rebuild_details takes out for the route card. The links
    // and the paddy and grain counts are there for the stamp: moving goods in a locker must
    // refresh the amounts on the open buttons.
    mill = engine::Value::array({list, in, out, units(in, "paddy"), units(out, "grain")});
  }
  inputs["mill"] = mill;
  inputs["summary"] = BuildingSummary::summary_for(v, site, house);
  inputs["pending"] = BuildingSummary::pending_stock(v, site);
  const engine::Value* miners = engine::find(house, "miners");
  inputs["miners"] = miners ? *miners : engine::Value::object();
  engine::Value rows = kind == "freight" ? FreightDispatch::of(v).snapshot(v, site)
                                         : engine::Value::array();
  inputs["rows"] = rows;
  // A freight station hands over the snapshot just taken, so its status and its board are drawn
  // from the same rows. Other kinds pass null.
  engine::Value status = Economy::station_status(v, site, kind == "freight" ? &rows : nullptr);
  if (kind == "armory") {
    const engine::Value* expansion = engine::find(Defense::state(v), "expansion");
    // An expansion under way at this very site replaces the armory's usual status; one at another
    // site leaves it alone. The remaining time is rounded up, so 2.3 and 2.9 both give 3: that
    // figure moves the stamp once per whole unit instead of on every small step, and it doesn't
    // read 0 while time is left.
    if (expansion && expansion->is_object() && engine::get_int(*expansion, "site", -1) == site) {
      status = engine::Value{{"text", BuildingSummary::platform_status(v, site)},
                             {"remaining", static_cast<std::int64_t>(std::ceil(
                                               engine::get_real(*expansion, "remaining")))},
                             {"platform", true}};
    }
  }
  // Stored inside the status so that it is hashed with it; the production step later prints this
  // text.
  if (kind == "weaver") status["wool"] = Supply::weaver_stock(v, site);
  inputs["status"] = status;
  inputs["active"] = engine::get_bool(house, "active", true);
  engine::Value extra = engine::Value::array();
  if (kind == "warehouse" && engine::get_bool(house, "granary")) {
    // The granary card describes the whole village, not just this house. The inventory revision
    // and the numbers of people and houses stand in for that wider state in the stamp, without
    // hashing all of it.
    extra = engine::Value::array({v.inventory_revision, std::int64_t(v.people.size()),
                                  std::int64_t(v.houses.size())});
  } else if (kind == "restaurant") {
    const engine::Value* order = engine::find(v.player, "table_order");
    // The day belongs here because the service card shows zero for counters from an earlier day:
    // at the change of day the page must redraw even if nothing was sold or moved.
    extra = engine::Value::array({v.day, engine::get_int(house, "takings", 0),
                                  order ? *order : engine::Value::object(),
                                  v.inventory_revision});
  }
  inputs["extra"] = extra;
  // A mine swaps the mill, rows and extra, which stay empty for it, for its miners and the
  // inventory revision. The miners are copied into the inputs for every kind but count towards the
  // stamp only here.
  engine::Value parts = kind == "mine"
                            ? engine::Value::array({inputs["board"], roster, inputs["summary"],
                                                    inputs["pending"], inputs["active"],
                                                    inputs["miners"], v.inventory_revision, status})
                            : engine::Value::array({inputs["board"], roster, inputs["summary"],
                                                    inputs["pending"], inputs["active"], status,
                                                    mill, rows, extra});
  const std::int64_t now = engine::stable_hash(parts);
  // Leaving early keeps the existing controls alive, with whatever state they hold. The stamp is
  // stored before the rebuild, so the same inputs don't trigger a second one.
  if (now == stamp) return;
  stamp = now;
  _rebuild_details(house, inputs);
}

// Empties the page and builds it again from top to bottom; the order of the steps is the order on
// screen, as each one appends to the same container. Explanations that would crowd the page are
// collected in the help list and joined into one block at the end.
void BuildingBook::_rebuild_details(BuildingRecord& house, const engine::Value& inputs) {
  ++rebuilds;
  if (!details) return;
  Village& v = game->sim();
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const std::string kind = engine::get_text(house, "kind");
  clear_children(details);
  // Both pointers refer to controls of the page just cleared, so they are reset before anything
  // can use them. The notice is created again after the actions.
  action_grid = nullptr;
  action_notice = nullptr;
  std::vector<std::string> help;
  const bool single = Economy::single_output_station(kind);
  const std::vector<std::string> queue = Economy::effective_queue(v, house);
  const bool post = one_of(kind, post_kinds());
  const engine::Value& roster = inputs["roster"];
  // Limited to posts, so a home without residents or a market isn't treated as short of staff. It
  // later changes the status line and the production hints.
  const bool needs_worker = post && roster.empty();
  std::string summary = engine::get_text(inputs, "summary");

  // 2. Kind lines.
  if (kind == "inn") {
    const std::string role = engine::format(engine::tr("BUILD_INN_ROLE"),
                                            {40, cfg.prosperity_service_weight});
    // The role sentence moves from the page to the help, so it is cut from the summary, but only
    // where it is the last line. With a summary of "Beds 4" followed by a line break and the role,
    // just "Beds 4" remains; a summary that is the role alone becomes empty and draws no label.
    const std::size_t at = summary.rfind("\n" + role);
    if (at != std::string::npos && at + role.size() + 1 == summary.size()) summary.resize(at);
    else if (summary == role) summary.clear();
    help.push_back(role);
    help.push_back(engine::tr("INN_SHOP_HELP"));
  } else if (kind == "freight") {
    // Freight is a post, and posts show badges instead of the summary, so this text would be lost
    // if it didn't go to the help.
    help.push_back(summary);
  } else if (kind == "warehouse") {
    // A granary shows its own stock as the summary; a plain warehouse sends its summary to the
    // help and shows a fixed stock caption in its place.
    if (engine::get_bool(house, "granary")) {
      help.push_back(engine::tr("GRAIN_METHOD"));
      summary = Granary::local_stock(inventory_grid(house));
    } else {
      help.push_back(summary);
      summary = engine::tr("BUILD_WAREHOUSE_STOCK");
    }
  } else if (kind == "weaver") {
    help.push_back(engine::tr("WEAVER_HELP"));
  } else if (kind == "mine") {
    help.push_back(engine::tr("BUILD_MINE_DESCRIPTION"));
  }

  // 3. Badges, or the summary.
  if (post) {
    auto* band = details->add_child(std::make_unique<ui::HFlowContainer>("Badges"));
    band->add_theme_constant_override("h_separation", 6);
    band->add_theme_constant_override("v_separation", 4);
    BuildingSummary::staff_badges(band, v, site, house);
    if (kind == "canteen" || kind == "restaurant") {
      const engine::Value stats = BuildingSummary::canteen_stats(v, site, house);
      SheetKit::pill(band,
                     engine::format(engine::tr("REGISTER_DINERS"),
                                    {engine::get_int(stats, "diners"), engine::get_int(stats, "seats")}),
                     "muted");
      const std::int64_t ready = engine::get_int(stats, "count");
      // A restaurant that serves by dish has a single total and no limit to show. Otherwise the
      // pill gives the count together with the limit text. In both cases a count of zero turns the
      // pill amber.
      const std::string count =
          kind == "restaurant" && Canteen::by_dish(house)
              ? engine::format(engine::tr("DINING_TOTAL"), {ready})
              : engine::format(engine::tr("CANTEEN_STOCK_PILL"),
                               {ready, engine::get_text(stats, "limit")});
      SheetKit::pill(band, count, ready > 0 ? "jade" : "amber");
      SheetKit::pill(band, engine::get_text(stats, "mode"), "muted");
    }
  } else if (!summary.empty()) {
    line(details, summary)->set_name("Summary");
  }

  // 4. Status line.
  const engine::Value& status = inputs["status"];
  // Only the armory's expansion status carries this flag. It takes precedence over the tone and
  // staffing rules below, which apply to ordinary station statuses.
  if (engine::get_bool(status, "platform")) {
    line(details,
         engine::format(engine::tr("REGISTER_PLATFORM_REMAINING"),
                        {engine::get_int(status, "remaining")}),
         HudArt::ACCENT);
    line(details, engine::get_text(status, "text"), HudArt::MUTED);
  } else if (status.is_object() && !engine::get_text(status, "text").empty()) {
    std::string text = engine::get_text(status, "text");
    const std::string tone = engine::get_text(status, "tone");
    const auto h1 = static_cast<std::int64_t>(cfg.shift_start_hour);
    const auto h2 = static_cast<std::int64_t>(cfg.shift_end_hour);
    const bool active = engine::get_bool(house, "active", true);
    // An active post without workers shows its wage and the shift hours, which is what the player
    // can act on. The station's own message isn't dropped but moves to the help. A paused post
    // keeps its own message.
    if (needs_worker && active) {
      help.push_back(text);
      text = engine::format(engine::tr("ROSTER_WAGES"),
                            {Economy::operating(v, kind), h1, h2});
    } else if (text == engine::format(engine::tr("STATION_STATUS_WORKING"), {h1, h2})) {
      help.push_back(text);
      text = engine::tr("BUILD_ACTIVE");
    } else if ((kind == "timber" || kind == "quarry") && tone == "ok" &&
               !Economy::knows(v, kind, kind == "timber" ? "wood" : "rock")) {
      help.push_back(text);
      text = engine::tr("BUILD_ACTIVE");
    }
    line(details, text, tone == "warn" ? RED : tone == "ok" ? GREEN : HudArt::MUTED)
        ->set_name("StationStatus");
  }

  // 5. Stock.
  if (stock_board) {
    const ItemGridRecord& board = inventory_grid(house);
    // Capacity is width times height, so a 6 by 4 board has 24 cells. With 5 of them covered the
    // caption receives 5 and 24; with none covered it receives only the 24.
    const int cells = int(engine::get_int(board, "w")) * int(engine::get_int(board, "h"));
    const int used = Grid::used_cells(board);
    if (stock_summary) {
      stock_summary->set_text(used == 0
                                  ? engine::format(engine::tr("STORE_EMPTY_CAPACITY"), {cells})
                                  : engine::format(engine::tr("STORE_OCCUPIED"), {used, cells}));
    }
    stock_board->set_grid(board);
    _fit_board();
  } else {
    offer_old_goods(house);
  }

  // 6. Production lines.
  if (kind == "weaver") {
    line(details, engine::get_text(status, "wool"))->set_name("WeaverStock");
    // An empty queue outranks a missing worker: the locked message comes first, since hiring alone
    // wouldn't give the weaver anything to make.
    if (queue.empty()) line(details, "WEAVER_LOCKED", HudArt::MUTED);
    else if (needs_worker) line(details, "ECON_RULES_SUPPLY", HudArt::MUTED);
  } else if (single && !queue.empty()) {
    // Only the first entry is named, as this kind of station makes a single product.
    help.push_back(engine::format(engine::tr("BUILD_AUTO_OUTPUT"),
                                  {Economy::result_name(queue.front())}));
  } else if (single && needs_worker) {
    line(details, "BUILD_AUTO_OUTPUT_LOCKED", HudArt::MUTED);
  }

  // 7. A restaurant's service today.
  if (kind == "restaurant") {
    ui::VBoxContainer* card = SheetKit::card(details, {});
    card->parent_control()->set_name("ServiceCard");
    // The counters stay in the record after their day is over, so they count only if the service
    // day is the current one. With a service day of 4 on day 5, both figures show 0. A house that
    // has never served defaults to -1 and shows 0 as well.
    const bool today = engine::get_int(house, "service_day", -1) == v.day;
    ui::HBoxContainer* top = card->add_child(std::make_unique<ui::HBoxContainer>("Served"));
    SheetKit::label(top, engine::format(engine::tr("DINING_SERVED"),
                                        {today ? engine::get_int(house, "meals_served", 0) : 0}),
                    14)
        ->set_name("MealsServed");
    HudArt::money_badge(top, engine::format(engine::tr("DINING_TAKINGS"),
                                            {today ? engine::get_int(house, "takings", 0) : 0}))
        ->set_name("Takings");
    auto* flow = card->add_child(std::make_unique<ui::HFlowContainer>("Offers"));
    flow->add_theme_constant_override("h_separation", 12);
    const std::vector<std::string> meals = Canteen::meal_list_in(house);
    for (const std::string& dish : meals) {
      auto* offer = flow->add_child(std::make_unique<ui::HBoxContainer>("Offer"));
      SheetKit::icon_tile(offer, dish, 32, 24);
      SheetKit::label(offer, engine::format(engine::tr("DINING_OFFER"),
                                 {Economy::result_name(dish), stored(house, dish),
                                  Canteen::meal_price(v, dish)}),
                      14);
    }
    if (meals.empty()) line(card, "DINING_EMPTY", HudArt::MUTED);
  }

  // 8. The inn's menu, prices and rates.
  if (kind == "inn") {
    line(details, "ECON_INN_MENU", HudArt::MUTED);
    _show_inn_prices(inventory_grid(house));
    _room_rates(house);
  }

  // 9. Actions, and the notice under them.
  _actions(house, inputs, help);
  // Created empty and hidden after the actions, so it sits right under them and takes no part in
  // the page until there is something to report.
  action_notice = line(details, {}, RED);
  action_notice->set_name("ActionNotice");
  action_notice->hide();

  // 10. Goods on their way to the dock.
  const std::string pending = engine::get_text(inputs, "pending");
  if (kind == "market" && !pending.empty()) {
    line(details, engine::tr("BUILD_WAITING_HAUL") + pending)->set_name("WaitingHaul");
  }

  // 11. The freight board.
  if (kind == "freight") {
    // The board is built from the same rows that went into the stamp, so a change in them is
    // enough to redraw it.
    FreightBoard::build(details, v, inputs["rows"], site, [this] { refresh(); });
  }

  // 12. People.
  const bool home = kind == "home";
  // A home keeps the section even when empty and says so; a post without workers leaves it out,
  // because its status line already covers that.
  if (home || (post && !roster.empty())) {
    SheetKit::section_title(details, home ? "BUILD_OCCUPANTS" : "BUILD_WORKERS", 15);
    if (home && roster.empty()) line(details, "BUILD_NO_OCCUPANTS", HudArt::MUTED);
    for (std::size_t i = 0; i < roster.size(); ++i) {
      const engine::Value& row = roster[i];
      const std::int64_t id = row[0].is_number() ? row[0].get<std::int64_t>() : -1;
      auto* button = details->add_child(
          std::make_unique<ui::Button>("Resident" + std::to_string(id)));
      SheetKit::list_button(button);
      button->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      button->set_accessible_name(row[1].get<std::string>() + "\n" + row[2].get<std::string>());
      // The id is captured rather than the resident record, so a click looks the person up anew
      // and no pointer is kept between rebuilds.
      button->pressed.connect(button->tracker(), [this, id] { inspect_person(id); });
      auto* inside = button->add_child(std::make_unique<ui::HBoxContainer>("Row"));
      inside->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
      inside->set_offset(ui::SIDE_LEFT, ROW_INSET.x);
      inside->set_offset(ui::SIDE_TOP, ROW_INSET.y);
      // The row covers the whole button, so it must let the mouse through or the button beneath
      // would never receive the click.
      inside->set_mouse_filter(ui::MouseFilter::IGNORE);
      if (const ResidentRecord* person = Residents::find_resident(v, id); person && cards) {
        cards->fill(inside, *person, row[2].get<std::string>(),
                    engine::format(engine::tr("ROSTER_SKILL"), {engine::get_int(*person, "skill", 1)}));
      } else {
        // Used when the resident can't be found or there is no card painter: the label stored in
        // the roster is enough to keep the row readable and clickable.
        SheetKit::label(inside, row[1].get<std::string>(), 14);
      }
      // The card's lines lie over the button, which is as tall as they are.
      button->set_custom_minimum_size(
          {0.0f, inside->combined_minimum_size().y + 2.0f * ROW_INSET.y});
    }
  }

  // 13. The granary's tip, or its help and the village's estimate.
  if (kind == "warehouse") {
    const bool granary = engine::get_bool(house, "granary");
    line(details, granary ? "GRAIN_HELP" : "GRAIN_TIP", HudArt::MUTED);
    if (granary) GranaryCard::describe(details, v);
  }

  // 14. The pestle's lockers.
  if (kind == "water_pestle") {
    std::vector<int> lockers;
    for (const engine::Value& l : inputs["mill"][0]) lockers.push_back(int(l.get<std::int64_t>()));
    _water_route(house, lockers);
  }

  // 15. The economy help, while no guide card shows.
  std::erase_if(help, [](const std::string& s) { return s.empty(); });
  // The guide card and the help would explain the same things twice, so the help waits until no
  // guide is visible. Empty entries were removed above, which keeps blank lines out of the joined
  // text.
  if (!help.empty() && !_guide_visible()) {
    std::string body;
    for (const std::string& h : help) body += (body.empty() ? "" : "\n") + h;
    EconomyHelp::add(details, body);
  }
  _fit_later();
}

// Adds the unload button only if the record still holds a grid with at least one piece. A missing
// grid, a value that isn't an array or an empty list leaves the page unchanged.
void BuildingBook::offer_old_goods(const BuildingRecord& house) {
  const engine::Value* board = engine::find(house, "grid");
  const engine::Value* pieces = board ? engine::find(*board, "pieces") : nullptr;
  if (!details || !pieces || !pieces->is_array() || pieces->empty()) return;
  ui::Button* b = SheetKit::small_button(details, "BUILD_UNLOAD_OLD_STOCK",
                                         [this] { unload_old_goods(); });
  b->set_name("UnloadOldStock");
}

void BuildingBook::_show_inn_prices(const ItemGridRecord& board) {
  Village& v = game->sim();
  std::vector<std::string> texts;
  if (const engine::Value* pieces = engine::find(board, "pieces"); pieces && pieces->is_array()) {
    for (const engine::Value& piece : *pieces) {
      if (!Inn::eligible(v, piece)) continue;
      const std::string text =
          engine::format(engine::tr("INN_PRICE"), {Economy::result_name(engine::get_text(piece, "item")),
                                                   Inn::price(v, piece)});
      // Pieces are compared by their finished text, so two stacks of one dish at one price give a
      // single entry, while the same dish at two prices appears twice. The search is linear, which
      // suits the few pieces on a board.
      if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    }
  }
  std::string joined;
  for (const std::string& t : texts) joined += (joined.empty() ? "" : "\u3000") + t;
  line(details, texts.empty() ? std::string("INN_EMPTY") : joined)->set_name("InnPrices");
}

// Shows the room fee and lets the player choose among three rates. The button for the current rate
// is highlighted, and each button carries its own rate number.
void BuildingBook::_room_rates(const BuildingRecord& house) {
  ui::VBoxContainer* card = SheetKit::card(details, {});
  card->parent_control()->set_name("RoomRates");
  auto* top = card->add_child(std::make_unique<ui::HBoxContainer>("Fee"));
  SheetKit::label(top, "INN_FUTURE_RATE", 14);
  HudArt::money_badge(top, engine::format(engine::tr("INN_UNIT_RATE"), {Inn::room_fee(house)}))
      ->set_name("RoomFee");
  auto* buttons = card->add_child(std::make_unique<ui::HBoxContainer>("Rates"));
  const int current = Inn::rate(house);
  for (int r = 0; r <= 2; ++r) {
    // Each step adds 25 percent: rate 1 reads +25% and rate 2 reads +50%, while rate 0 has its own
    // caption.
    const std::string label =
        r == 0 ? std::string("INN_BASE_RATE") : engine::format("+%d%%", {25 * r});
    ui::Button* b = SheetKit::small_button(buttons, label, [this, r] { _set_rate(r); },
                                           r == current ? "jade" : "");
    b->set_name(engine::format("RoomRate%d", {r}));
  }
  line(card, engine::format(engine::tr("INN_DEMAND"), {Inn::demand(house)}))->set_name("InnDemand");
}

void BuildingBook::_water_route(const BuildingRecord& house, const std::vector<int>& lockers) {
  Village& v = game->sim();
  ui::VBoxContainer* card = SheetKit::card(details, {});
  card->parent_control()->set_name("MillRoute");
  line(card, engine::format(engine::tr("BUILD_MILL_AUTO_HINT"), {2.0}), HudArt::MUTED);
  if (lockers.size() < 2) {
    line(card, engine::format(engine::tr("BUILD_MILL_CHESTS"), {int(lockers.size()), 2.0}))
        ->set_name("MillChests");
  }
  // A link counts only while its site is among the lockers passed in. One that points to a locker
  // no longer in reach is treated as unlinked, so the row shows the missing state and gets no open
  // button.
  const auto linked = [&](const char* key) {
    const int at = int(engine::get_int(house, key, -1));
    return std::find(lockers.begin(), lockers.end(), at) != lockers.end() ? at : -1;
  };
  const int in = linked("input_site"), out = linked("output_site");
  for (const bool input : {true, false}) {
    const int at = input ? in : out;
    auto* row = card->add_child(std::make_unique<ui::HBoxContainer>(input ? "MillInput" : "MillOutput"));
    SheetKit::label(row, input ? "BUILD_INPUT_CHEST" : "BUILD_OUTPUT_CHEST", 14);
    std::string state;
    if (at >= 0) {
      const MapPoint p = Land::lot_point(at);
      state = engine::format(engine::tr("BUILD_CHEST_AT"), {p.x, p.y});
    } else {
      state = input ? "BUILD_MILL_NO_INPUT" : "BUILD_MILL_NO_OUTPUT";
    }
    SheetKit::pill(row, state, at >= 0 ? "jade" : "muted")
        ->set_name(input ? "MillInputChestStatus" : "MillOutputChestStatus");
    SheetKit::small_button(row, "BUILD_MILL_SELECT_CHEST", [this, input] {
      // The site is copied before the window closes, so the selection starts for this building
      // whatever closing does to the member.
      const int at_site = site;
      close(true);
      game->begin_mill_chest_selection(at_site, input);
    })->set_name(input ? "SelectMillInputChest" : "SelectMillOutputChest");
  }
  // With neither side linked there is nothing to open, so the note and the button row are left
  // out. With one side linked, only its button appears.
  if (in < 0 && out < 0) return;
  // Both open buttons share this label and pass it to _open_mill_chest. It belongs to the same
  // card as the buttons, so they are cleared away together.
  ui::Label* note = line(card, {}, RED);
  note->set_name("MillNote");
  auto* opens = card->add_child(std::make_unique<ui::HBoxContainer>("MillOpen"));
  const auto units = [&](int at, const char* item) {
    const BuildingRecord* locker = v.house(at);
    return locker ? stored(*locker, item) : 0;
  };
  if (in >= 0) {
    SheetKit::small_button(opens, engine::format(engine::tr("BUILD_MILL_OPEN_INPUT"), {units(in, "paddy")}),
                           [this, in, note] { _open_mill_chest(in, note); })
        ->set_name("OpenMillInput");
  }
  if (out >= 0) {
    SheetKit::small_button(opens, engine::format(engine::tr("BUILD_MILL_OPEN_OUTPUT"), {units(out, "grain")}),
                           [this, out, note] { _open_mill_chest(out, note); })
        ->set_name("OpenMillOutput");
  }
}

// Chooses a guide text by building kind and mounts it in the guide host. Kinds without a text
// return before any card is made. All craft stations share one key, whereas the pestle, the
// irrigator and the canteen each have their own.
void BuildingBook::_mount_guide(const std::string& kind) {
  Village& v = game->sim();
  std::string key, title, body;
  static const std::vector<std::string_view> stations = {"timber", "quarry", "kiln", "smith",
                                                         "weaver", "pasture", "workshop", "armory"};
  const bool craft = one_of(kind, stations);
  if (craft) {
    key = "tip_craft_station";
    title = "TUT_CRAFT_TITLE";
    const bool single = Economy::single_output_station(kind);
    const auto mode = game::Controls::mode();
    if (mode == game::Controls::TOUCH) {
      body = engine::tr(single ? "TUT_CRAFT_SINGLE_TOUCH" : "TUT_CRAFT_MULTI_TOUCH");
    } else {
      // Touch texts need no key name. The others are filled with the pad's Y button or with the
      // label for the F key.
      body = engine::format(engine::tr(single ? "TUT_CRAFT_SINGLE_KEY" : "TUT_CRAFT_MULTI_KEY"),
                            {mode == game::Controls::PAD ? std::string("Y")
                                                         : game::Controls::key_label(engine::KEY_F)});
    }
    if (!Residents::assigned_workers(v, site).empty()) {
      const std::string staff = engine::tr("ECON_STAFF");
      const std::string posts = engine::tr("REGISTER_TAB_POSTS");
      // Once workers are assigned, the guide names the posts tab instead of the staff entry, at
      // every place it occurs. The search resumes after the inserted text, so it ends even if the
      // new word contains the old one. The check for an empty word is needed because an empty
      // search string matches everywhere.
      for (std::size_t at = body.find(staff); !staff.empty() && at != std::string::npos;
           at = body.find(staff, at + posts.size())) {
        body.replace(at, staff.size(), posts);
      }
    }
    body += "\n" + engine::tr(kind == "weaver" ? "WEAVER_HELP" : "SUPPLY_ORDER_HINT");
  } else if (kind == "water_pestle") {
    key = "tip_waterworks_pestle", title = "TUT_PESTLE_TITLE", body = engine::tr("TUT_PESTLE_BODY");
  } else if (kind == "irrigator") {
    key = "tip_waterworks_irrigator", title = "TUT_IRRIGATOR_TITLE";
    body = engine::tr("TUT_IRRIGATOR_BODY");
  } else if (kind == "canteen") {
    key = "tip_canteen", title = "TUT_CANTEEN_TITLE", body = engine::tr("TUT_CANTEEN_BODY");
  } else {
    return;
  }
  // Closing the card changes none of the hashed inputs, so a refresh alone would find the same
  // stamp and do nothing. For a craft station whose tip now counts as seen, the stamp is set to
  // REBUILD, which makes the page draw again with the help that the card had held back. The key is
  // captured by value because the local is gone by then.
  SheetKit::guide_card(guide_host, &v, key, title, body, "TUT_GOT_IT", [this, craft, key] {
    _fit_later();
    if (craft && game && Quests::story_seen(game->sim(), key)) {
      stamp = REBUILD;
      refresh();
    }
  });
}

}  // namespace vellmar
