// The tracked quest's map pin: each kind of quest (the farming lessons, commissions, the letter
// errands, the stories) names a place in the village, the town or on the coast; the pin then
// stands on the model of what it points at, when one stands there.
#include "game/vellmar/scene/hud/quest_target.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Value;

// The starting point for pins in the village. can_location works out the same offset for the manor
// chest, so the two have to change together.
MapPoint QuestTargetHost::manor_gate() {
  const Cell home = Land::cell(sim().manor_site);
  return {home.x + 0.5, home.y + 1.64};
}

// An empty string means that nothing can be gathered at the tile; remaining turns that into 0.
std::string QuestTargetHost::resource_at(int tile) {
  return deposit_ground(sim(), tile) ? FieldNodes::kind_at(tile) : std::string();
}

// A tile without an entry in the player's "nodes" is untouched and counts as full. With a full
// yield of 5, an entry of 2 gives 2, an entry of 9 is cut to 5 and one of -1 is raised to 0.
int QuestTargetHost::remaining(int tile) {
  const std::string kind = resource_at(tile);
  if (kind.empty()) return 0;
  const int full = FieldNodes::full_yield(kind);
  const Value* nodes = engine::find(sim().player, "nodes");
  const Value* left = nodes ? engine::find(*nodes, std::to_string(tile)) : nullptr;
  const int value = left && left->is_number() ? int(engine::to_int(*left)) : full;
  return std::clamp(value, 0, full);
}

namespace QuestTarget {

namespace {

MapPoint player_point(const Village& sim) {
  return {engine::get_real(sim.player, "x"), engine::get_real(sim.player, "y")};
}

// The distance stays squared, which is enough for comparing. Any "best so far" held against it
// must be squared too.
double distance2(MapPoint a, MapPoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A kind missing from the catalogue is shown by its id, so a label is not left blank. item_name
// does the same for items.
std::string building_name(std::string_view kind) {
  const auto& build = Catalog::BUILD();
  const auto it = build.find(kind);
  return it == build.end() ? std::string(kind) : it->second.title;
}

std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() ? std::string(item) : it->second;
}

// A prefix longer than the text gives false, because substr stops at the end of the text.
bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Every building record with its site, in house order.
template <class F>
void each_house(const Village& sim, F&& f) {
  // Keys must be site numbers written as text, since std::stoi throws when it finds no number to
  // read.
  if (!sim.houses.is_object()) return;
  for (auto it = sim.houses.begin(); it != sim.houses.end(); ++it) {
    const int site = std::stoi(it.key());
    f(site, it.value());
  }
}

// The pieces of the bag and the hotbar.
template <class F>
void each_held(const Village& sim, F&& f) {
  // Visits the top level of each grid and does not descend into pockets, unlike holds_can.
  for (const char* board : {"bag", "hotbar"}) {
    const Value* grid = engine::find(sim.player, board);
    const Value* pieces = grid ? engine::find(*grid, "pieces") : nullptr;
    if (pieces && pieces->is_array())
      for (const Value& piece : *pieces) f(piece);
  }
}

// A seed the player holds can be sown today.
bool holds_sowable_seed(const Village& sim) {
  // each_held cannot be stopped early, so the flag is tested inside the callback; without that
  // test a later unsowable seed would overwrite a hit.
  bool found = false;
  each_held(sim, [&](const Value& piece) {
    const std::string item = engine::get_text(piece, "item");
    if (found || !starts_with(item, "seed_")) return;
    const std::string crop = Crops::next_from_seed(item, sim.day);
    found = !crop.empty() && Crops::in_season(crop, sim.day);
  });
  return found;
}

// These are bare cell coordinates, without the half-cell offset used for the manor gate.
std::vector<MapPoint> pile_cells(const Village& sim, std::string_view item) {
  std::vector<MapPoint> out;
  if (!sim.ground_piles.is_array()) return out;
  for (const Value& pile : sim.ground_piles) {
    if (engine::get_text(pile, "item") != item) continue;
    const Cell c = Land::cell(int(engine::get_int(pile, "cell")));
    out.push_back({double(c.x), double(c.y)});
  }
  return out;
}

// The strict comparison keeps the earlier of two equally distant points. An empty list gives no
// point.
std::optional<MapPoint> nearest(const std::vector<MapPoint>& points, MapPoint origin) {
  std::optional<MapPoint> best;
  double best_d = std::numeric_limits<double>::infinity();
  for (const MapPoint p : points) {
    const double d = distance2(p, origin);
    if (d < best_d) best_d = d, best = p;
  }
  return best;
}

// What the pin may be moved onto at the end.
struct TargetModel {
  // The kind decides how the number is read: a site for BUILDING and CROP, a tile for RESOURCE.
  // NONE leaves the pin where the draft put it.
  enum Kind { NONE, BUILDING, CROP, RESOURCE } kind = NONE;
  int at = -1;
};

// The pin as it is worked out, step by step.
struct Draft {
  // The defaults describe the town's notice board, so a quest that sets nothing else ends there.
  // The region picks the function that places the pin, a non-empty lane brings in lane_place, and
  // fish_goal narrows the fishing spot.
  std::string id, region = "city", label, title, npc, site, resource, lane, crop_item, fish_goal;
  MapPoint p = TownLayout::NOTICE_BOARD;
  bool range_pass = false;
  TargetModel model;
};

// target returns this pin directly, so it has no map_point and is not moved onto a model.
QuestPin build_site_pin(const Draft& d, MapPoint p, std::string kind) {
  QuestPin pin;
  pin.id = d.id;
  pin.region = "village";
  pin.p = p;
  pin.label = engine::tr("PIN_BUILD_SITE");
  pin.title = d.title;
  pin.site = std::move(kind);
  return pin;
}

// The order list decides, not the order of the kinds: with a "stone" order ahead of an "earth"
// order, "stone" is returned. The pointer leads into sim.orders and holds only as long as that
// list is unchanged.
const Value* first_order(const Village& sim, std::initializer_list<std::string_view> kinds) {
  if (!sim.orders.is_array()) return nullptr;
  for (const Value& order : sim.orders) {
    const std::string kind = engine::get_text(order, "kind");
    for (const std::string_view k : kinds)
      if (kind == k) return &order;
  }
  return nullptr;
}

const std::vector<VlRecipe>& recipes() { return ConfigDB::tables().tbRecipe.get_data_list(); }

// An unknown resident gives an empty name, which town_place takes as a sign to keep the label it
// has.
std::string resident_name(std::string_view key) {
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(std::string(key));
  return row ? ConfigDB::display_text("resident", *row, "name") : std::string();
}

const TownLayout& town_layout() {
  // The layout is built on first use and then shared by later calls.
  static const std::unique_ptr<TownLayout> layout = std::make_unique<TownLayout>();
  return *layout;
}

// The stories' own places (the table of the guide's book): false for a dead end.
bool story_place(QuestTargetHost& host, Draft& d, const std::string& look) {
  // Fills in the draft and leaves the exact point mostly to village_place and town_place. An id
  // without a branch keeps the draft's defaults and still returns true.
  Village& sim = host.sim();
  const auto one_of = [&](std::initializer_list<std::string_view> ids) {
    for (const std::string_view id : ids)
      if (look == id) return true;
    return false;
  };
  if (look == "errand") {
    d.lane = "daily";
  } else if (one_of({"order", "rebuild", "legacy"})) {
    d.lane = "weekly";
  } else if (look == "road_link") {
    return false;  // answered by the caller before the draft goes on
  } else if (look == "inn_trade" || look == "workshop_link") {
    // The first kind in the list that has been built wins: with a smith and a weaver standing, the
    // pin goes to the smith. If none stands there is no pin at all.
    d.region = "village";
    static constexpr std::string_view INN[] = {"inn"};
    static constexpr std::string_view WORKSHOPS[] = {"freight", "smith", "kiln", "weaver",
                                                     "workshop"};
    d.site.clear();
    if (look == "inn_trade") {
      for (const std::string_view k : INN)
        if (d.site.empty() && !sim.sites(k).empty()) d.site = k;
    } else {
      for (const std::string_view k : WORKSHOPS)
        if (d.site.empty() && !sim.sites(k).empty()) d.site = k;
    }
    if (d.site.empty()) return false;
  } else if (one_of({"seed", "plant_crop", "woodcraft", "harvest", "storehouse", "first_home",
                     "canteen", "homes", "apprentice", "dock", "trade", "miner", "muster",
                     "master", "waterworks"})) {
    // The building need not exist yet. When no such site stands, village_place keeps the pin at
    // the manor gate, as it does for an empty site.
    d.region = "village";
    if (look == "plant_crop" || look == "harvest") d.site = "farm";
    else if (look == "storehouse") d.site = "warehouse";
    else if (look == "first_home" || look == "homes") d.site = "home";
    else if (look == "canteen") d.site = "canteen";
    else if (look == "apprentice") d.site = "workshop";
    else if (look == "trade" || look == "dock") d.site = "market";
    else if (look == "miner") d.site = "mine";
    else if (look == "waterworks") d.site = "water_pestle";
    else d.site.clear();
  } else if (look == "work") {
    d.region = "village";
    d.site.clear();
    // Takes the station of the first owned recipe that can be worked now. An owned manor recipe
    // ends the search with no site, which leaves the pin at the manor gate; recipes whose station
    // is not built are passed over.
    for (const VlRecipe& r : recipes()) {
      if (!Economy::owns(sim, &r)) continue;
      if (r.station == "manor") break;
      if (!sim.sites(r.station).empty()) {
        d.site = r.station;
        break;
      }
    }
  } else if (look == "hearth_meal") {
    // With a meal recipe owned the pin goes to the manor gate. Without one the region stays the
    // town and the pin goes to its "food" plot.
    bool meal = false;
    for (const VlRecipe& r : recipes()) meal = meal || (r.scope == "meal" && Economy::owns(sim, &r));
    if (meal) d.region = "village";
    else d.site = "food";
  } else if (look == "bigger_pack") {
    // Owning either pack recipe is enough to send the player home to craft; otherwise the pin
    // stays in town at the "cloth" plot.
    bool pack = false;
    for (const VlRecipe& r : recipes())
      pack = pack || ((r.output == "pack_hide" || r.output == "pack_travel") &&
                      Economy::owns(sim, &r));
    if (!pack) {
      d.site = "cloth";
    } else {
      d.region = "village";
      d.site = sim.sites("workshop").empty() ? "weaver" : "workshop";
    }
  } else if (look == "ridge" || look == "hunter") {
    // This point and label hold only once the hunter's range is unlocked. Before that the region
    // becomes the village, and village_place overwrites both with the manor gate.
    d.p = TownLayout::MINE_MOUTH;
    d.label = engine::tr("RANGE_UI_EAST_GATE");
    if (Hunter::unlocked(sim)) d.range_pass = true;
    else d.region = "village";
  } else if (look == "kiln_build" || look == "pasture_build") {
    d.region = "village";
    d.site = look == "kiln_build" ? "kiln" : "pasture";
  } else if (look == "copper_lesson") {
    // Outside the town no resident is named, and the pin falls back to the manor gate.
    if (host.visiting_town()) d.npc = "home03_0";
    else d.region = "village";
  } else if (look == "bronze_work") {
    if (Economy::knows(sim, "kiln", "bronze")) {
      d.region = "village";
      d.site = "kiln";
    } else {
      d.site = "pottery";
    }
  } else if (look == "guild") {
    // With site and npc both empty, town_place leaves this point and label untouched.
    d.p = TownLayout::HUNTER_LODGE_ENTRANCE;
    d.label = engine::tr("PIN_HUNTER_LODGE");
  } else if (one_of({"rod", "sale", "fish"})) {
    d.site = "fish";
  } else if (one_of({"coastal_atlas", "collector", "atlas_12", "atlas_18", "atlas_24",
                     "atlas_kings"})) {
    const bool kings = look == "atlas_kings";
    // Without a good enough rod no fish is chosen and the pin leads to the "fish" plot.
    // "atlas_kings" asks for the champion rod, the other stories for any rod above 0.
    const int rod = Fishing::best_rod(sim);
    if (rod <= 0 || (kings && rod < Fishing::CHAMPION_ROD)) {
      d.site = "fish";
      return true;
    }
    const Value order = Fishing::journal_order(sim);
    const Value* guide = engine::find(Quests::state(sim), "guide");
    const Value* ids = engine::find(order, "ids");
    const Value* available = engine::find(order, "available");
    const auto biting = [&](const std::string& fish) {
      if (!available || !available->is_array()) return false;
      for (const Value& a : *available)
        if (a.is_string() && a.get<std::string>() == fish) return true;
      return false;
    };
    // Picks the first fish in journal order that is not in the guide yet, is available now and can
    // be caught by the player. "atlas_kings" also requires a champion.
    if (ids && ids->is_array())
      for (const Value& v : *ids) {
        const std::string fish = v.get<std::string>();
        if (guide && engine::find(*guide, fish)) continue;
        if (!biting(fish) || (kings && !Fishing::is_champion(fish))) continue;
        if (!Fishing::can_catch(sim, fish)) continue;
        d.fish_goal = fish;
        break;
      }
    // With no suitable fish at the moment the story has no pin.
    if (d.fish_goal.empty()) return false;
    if (Fishing::sea_only(d.fish_goal)) d.region = "coast";
    else d.site = "riverbank";
  } else if (one_of({"recipe", "library", "all_recipes"})) {
    // Looks for the first recipe in table order that is not owned and has no open requirement; its
    // seller becomes the site. Failing that, the pin goes to the "fish" plot until the rod has
    // been received, then to a resident.
    const VlRecipe* next = nullptr;
    for (const VlRecipe& r : recipes())
      if (!next && !Economy::owns(sim, &r) && Economy::recipe_requirement(sim, r).empty())
        next = &r;
    if (next) d.site = Economy::seller(*next);
    else if (!engine::get_bool(sim.player, "received_rod")) d.site = "fish";
    else d.npc = "home03_0";
  } else if (look == "neighbors") {
    // Picks the first resident in table order without an entry in "town_bonds". Once each has one,
    // no npc is set and the pin stays at the notice board.
    const Value* bonds = engine::find(sim.player, "town_bonds");
    for (const VlTownResident& r : ConfigDB::tables().tbTownResident.get_data_list())
      if (!bonds || !engine::find(*bonds, r.id)) {
        d.npc = r.id;
        break;
      }
  } else if (look == "gift" || look == "friend") {
    d.npc = "home06_0";
  } else if (one_of({"coast", "defend", "veteran"})) {
    d.region = "coast";
  }
  return true;
}

// The commission behind a lane decides who or what the pin points at.
void lane_place(Village& sim, Draft& d) {
  // Runs after story_place, so what it sets replaces the story's own place. With no commission, or
  // an overdue one, the draft is left as it was.
  const Value active = Quests::active_commission(sim, d.lane);
  if (active.is_null() || engine::get_int(active, "due") < sim.day) return;
  const Quests::CommissionRow* row =
      Quests::catalog(d.lane).find(engine::get_text(active, "id"));
  if (row == nullptr) return;
  // "rebuild" counts on a relief commission. In a week with another one, just the label changes
  // and the pin stays at the notice board.
  if (d.id == "rebuild" && !starts_with(row->id, "relief_")) {
    d.label = engine::tr("PIN_RELIEF_NEXT_WEEK");
    return;
  }
  // A commission tracked by itself takes the commission's title; a story that runs through a lane
  // keeps its own.
  if (d.id == d.lane) d.title = row->title;
  const std::int64_t held = Pack::carried(sim.player, row->item);
  const Value row_value = Value::array({row->title, row->recipient, row->item});
  // Counts what was gathered since the commission began: a counter of 7 with a start of 4 gives 3
  // fresh items.
  const std::int64_t fresh = Quests::progress(sim, Quests::fresh_key(row->id, row_value)) -
                             engine::get_int(active, "start");
  // A commission tracked directly points at its recipient from the start. One reached through a
  // story first points at the source: with a quantity of 3 and fresh goods required, holding 3 of
  // which 2 are fresh is not yet enough.
  if (d.id == d.lane || (held >= row->quantity && (!row->fresh || fresh >= row->quantity))) {
    d.npc = row->recipient;
    return;
  }
  const std::string& item = row->item;
  if (item == "wood" || item == "rock" || item == "seed_wild") {
    d.region = "village";
    d.resource = item == "wood" ? "tree" : item == "rock" ? "outcrop" : "weed";
  } else if (item == "perch") {
    d.region = "coast";
  } else if (item == "crucian" || item == "carp") {
    d.site = "riverbank";
  } else {
    // Any item not named above is taken to be a crop, and village_place looks for a field that
    // grows it.
    d.region = "village";
    d.site = "farm";
    d.crop_item = item;
  }
}

void village_place(QuestTargetHost& host, Draft& d) {
  Village& sim = host.sim();
  // The manor gate is set first so that a missing building or an exhausted resource still leaves a
  // usable pin.
  d.p = host.manor_gate();
  d.label = engine::tr("LOCATION_MANOR");
  if (!d.site.empty()) {
    const std::vector<int> sites = sim.sites(d.site);
    if (!sites.empty()) {
      int anchor = sites.front();
      if (!d.crop_item.empty()) {
        // A ripe field with the wanted product ends the search. If none is ripe, the last matching
        // field is used, and with no match at all the first farm site stays.
        for (const int field : sim.sites("farm")) {
          const BuildingRecord* rec = sim.house(field);
          if (!rec) continue;
          const Crops::Variety* v = Crops::variety(engine::get_text(*rec, "crop"));
          if (!v || v->product != d.crop_item) continue;
          anchor = field;
          if (Crops::ripe(*rec)) break;
        }
      }
      // Records what stands here so that target can centre the pin on it. Farms use the box of the
      // crop, not that of a building.
      d.model = {d.site == "farm" ? TargetModel::CROP : TargetModel::BUILDING, anchor};
      d.p = Land::lot_point(anchor);
      d.label = building_name(d.site);
    }
  }
  if (d.id == "seed") d.resource = "weed";
  if (d.id == "woodcraft") d.resource = "tree";
  if (d.resource.empty()) return;
  const MapPoint me = player_point(sim);
  double best = std::numeric_limits<double>::infinity();
  // Scans the whole map for the stocked tile closest to the player; on a tie the lower tile number
  // wins. If nothing is found, the point and label set above remain.
  for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
    if (host.resource_at(tile) != d.resource || host.remaining(tile) <= 0) continue;
    const MapPoint at = FieldNodes::deposit_point(tile);
    const double dist = distance2(at, me);
    if (dist >= best) continue;
    best = dist;
    d.p = at;
    d.model = {TargetModel::RESOURCE, tile};
    d.label = engine::tr(d.resource == "weed"   ? "GUIDE_PIN_WEEDS"
                         : d.resource == "tree" ? "GUIDE_PIN_TREES"
                                                : "GUIDE_PIN_OUTCROP");
  }
}

void town_place(QuestTargetHost& host, Draft& d, const std::string& look) {
  // The steps run from weakest to strongest: a resident's place, then the river, then a plot's
  // door. A later step may overwrite the point of an earlier one, so their order matters.
  const TownLayout& layout = town_layout();
  if (d.id == "survey") {
    d.site = "fish";
    d.label = engine::format(engine::tr("PIN_FISH_ON_DUTY"),
                             {TownLayout::plot_title("fish"), resident_name("home02_0")});
  } else if (!d.npc.empty() && d.npc != "board") {
    // The part before the underscore is the resident's home: "home03_0" gives "home03". While the
    // player is in town, the room the resident is in replaces it, and the resident's own point
    // survives unless that room is a plot with a door.
    d.site = d.npc.substr(0, d.npc.find('_'));
    if (host.visiting_town())
      if (const std::optional<TownWhereabouts> w = host.resident_whereabouts(d.npc)) {
        d.site = w->room;
        d.p = w->point;
      }
    if (const std::string name = resident_name(d.npc); !name.empty()) d.label = name;
  }
  if (look == "fish" || d.site == "riverbank") {
    const PlotRecord* hut = layout.plots.find("fish");
    // The row follows the door of the fish plot, or lies three quarters down the map: a height of
    // 40 gives row 30. A fish found only downstream uses the lower row even when the plot exists.
    int row = hut ? hut->door.y : TownLayout::SIZE.y * 3 / 4;
    if (!d.fish_goal.empty()) {
      const VlFish* fish = ConfigDB::tables().tbFish.get_item(d.fish_goal);
      if (fish && fish->downstream_only) row = TownLayout::SIZE.y * 3 / 4;
    }
    d.p = {double(TownLayout::river_span(row).second), double(row)};
    d.label = engine::tr("PIN_FISHING_SPOT");
    // Without clearing the site, the plot lookup below would move the pin from the river back to
    // the door of "fish".
    d.site.clear();
  }
  if (const PlotRecord* plot = layout.plots.find(d.site)) {
    d.p = {double(plot->door.x), double(plot->door.y)};
    // A label that names a resident is kept, even though the point moves to the door.
    if (d.npc.empty()) d.label = TownLayout::plot_title(d.site);
  }
}

// No box means that the pin keeps the point worked out from the map.
std::optional<engine::Aabb> model_box(QuestTargetHost& host, const TargetModel& m) {
  switch (m.kind) {
    case TargetModel::BUILDING: return host.building_box(m.at);
    case TargetModel::CROP: return host.crop_box(m.at);
    case TargetModel::RESOURCE: return host.resource_box(m.at);
    default: return std::nullopt;
  }
}

}  // namespace

// A piece's pocket is a grid of its own, so the search calls itself and finds a can at any depth
// of nesting.
bool holds_can(const Value& grid) {
  const Value* pieces = engine::find(grid, "pieces");
  if (!pieces || !pieces->is_array()) return false;
  for (const Value& piece : *pieces) {
    if (engine::get_text(piece, "item") == "watering_can") return true;
    if (const Value* pocket = engine::find(piece, "pocket"); pocket && holds_can(*pocket))
      return true;
  }
  return false;
}

// Searches in a fixed order: buildings, then the manor chest, then the ground. A can in a distant
// building therefore wins over one lying at the player's feet. Distance decides only between
// buildings, and ruined ones are skipped.
std::optional<CanPlace> can_location(const Village& sim, MapPoint origin) {
  std::optional<CanPlace> best;
  double best_d = std::numeric_limits<double>::infinity();
  each_house(sim, [&](int site, const Value& house) {
    if (engine::get_bool(house, "ruined")) return;
    const Value* grid = engine::find(house, "grid");
    if (!grid || !holds_can(*grid)) return;
    const MapPoint p = Land::lot_point(site);
    const double d = distance2(p, origin);
    if (d >= best_d) return;
    best_d = d;
    const std::string kind = engine::get_text(house, "kind");
    best = CanPlace{p, kind,
                    engine::get_bool(house, "starter") ? engine::tr("GUIDE_PIN_CHEST")
                                                       : building_name(kind)};
  });
  if (best) return best;
  if (holds_can(sim.home_chest)) {
    const Cell home = Land::cell(sim.manor_site);
    return CanPlace{{home.x + 0.5, home.y + 1.64}, "manor", building_name("manor")};
  }
  const std::vector<MapPoint> cans = pile_cells(sim, "watering_can");
  if (!cans.empty()) return CanPlace{cans.front(), "", item_name("watering_can")};
  return std::nullopt;
}

FarmPin farm_pin(Village& sim, std::string key) {
  const MapPoint origin = player_point(sim);
  std::string site = "farm", label;
  std::vector<MapPoint> candidates;
  // This has to come first: the hint may turn watering into a more exact step, such as taking or
  // refilling the can, and the branches below must see that key.
  if (key == "GUIDE_WATER") key = Homestead::watering_hint(sim);
  // Equipping the can has no place on the map, so there is no pin.
  if (key == "GUIDE_EQUIP_CAN") return {};
  if (key == "GUIDE_TAKE_CAN") {
    const std::optional<CanPlace> can = can_location(sim, origin);
    if (!can) return {};
    site = can->site, label = can->label;
    candidates.push_back(can->p);
  } else if (key == "TOOL_REFILL_REQUIRED") {
    site = "water";
    label = engine::tr("GUIDE_PIN_WATER");
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      // A bridge keeps its water ground, so it has to be ruled out separately.
      if (sim.land.ground[i] != Land::WATER || sim.land.is_bridge(i)) continue;
      const Cell c = Land::cell(i);
      candidates.push_back({double(c.x), double(c.y)});
    }
  } else if (key == "GUIDE_SOW" && !holds_sowable_seed(sim)) {
    label = engine::tr("GUIDE_PIN_SEEDS");
    candidates = pile_cells(sim, "seed_wild");
    // With neither seeds in hand nor wild seeds on the ground, the second value tells target to
    // look for weeds instead.
    if (candidates.empty()) return {std::nullopt, true};
  }
  // Places found above, such as a can, water or seed piles, are kept; fields and chests are
  // considered only when there are none.
  if (candidates.empty()) {
    if (key == "GUIDE_START_CHEST") {
      site = "locker";
      label = engine::tr("GUIDE_PIN_CHEST");
      for (const int s : sim.sites("locker"))
        if (const BuildingRecord* h = sim.house(s); h && engine::get_bool(*h, "starter"))
          candidates.push_back(Land::lot_point(s));
    } else if (key == "GUIDE_SOW" || key == "GUIDE_WATER" || key == "GUIDE_FIRST_HARVEST" ||
               key == "GUIDE_DAILY_WATER") {
      label = building_name("farm");
      // Fields that are ripe or have a moisture of 0 need the player now and are preferred. If
      // there are none, any planted field will do, so the pin does not vanish between waterings.
      // For sowing, the empty fields are the candidates.
      std::vector<MapPoint> growing;
      for (const int s : sim.sites("farm")) {
        const BuildingRecord* field = sim.house(s);
        if (!field) continue;
        const bool has_crop = !engine::get_text(*field, "crop").empty();
        if (key == "GUIDE_SOW") {
          if (!has_crop) candidates.push_back(Land::lot_point(s));
          continue;
        }
        if (!has_crop) continue;
        growing.push_back(Land::lot_point(s));
        if (Crops::ripe(*field) || engine::get_real(*field, "moisture") <= 0.0)
          candidates.push_back(Land::lot_point(s));
      }
      if (key != "GUIDE_SOW" && candidates.empty()) candidates = growing;
    }
  }
  // Sowing without an empty field turns into tilling, with the label changed to match. A negative
  // lot means there is nothing to till, and the function then returns no pin.
  if (key == "GUIDE_TILL" || (key == "GUIDE_SOW" && candidates.empty())) {
    label = engine::tr("GUIDE_PIN_SOIL");
    candidates.clear();
    if (const int lot = Homestead::preferred_till_lot(sim); lot >= 0)
      candidates.push_back(Land::lot_point(lot));
  }
  const std::optional<MapPoint> p = nearest(candidates, origin);
  if (!p) return {};
  QuestPin pin;
  pin.id = "guide";
  pin.region = "village";
  pin.p = *p;
  pin.label = label;
  pin.title = engine::tr("GUIDE_PIN_JOURNAL");
  pin.site = site;
  pin.height = 0.18;
  return {pin, false};
}

// Reads the tracked id as the book holds it and does not choose one. The quest's kind fills the
// draft, a lane may then redirect it, the region's function places it, and finally the pin moves
// onto a model. A quest that is closed, overdue or already done gives no pin.
std::optional<QuestPin> target(QuestTargetHost& host) {
  Village& sim = host.sim();
  Value& book = Quests::state(sim);
  Draft d;
  d.id = engine::get_text(book, "tracked");
  if (d.id.empty()) return std::nullopt;
  d.label = engine::tr("COMMISSION_BOARD");
  // The place is looked up under its own key because several stories share one: those counting
  // "depth" and those starting with "ridge_" use "ridge". The id itself stays unchanged for the
  // pin and for later tests.
  std::string look = d.id;
  if (d.id == "guide") {
    if (engine::get_text(sim.player, "training") != "guided" ||
        Quests::progress(sim, "first_sale") > 0)
      return std::nullopt;
    d.region = "village";
    d.title = engine::tr("GUIDE_PIN_JOURNAL");
    const std::string key = Homestead::tutorial_key(sim);
    if (!key.empty()) {
      FarmPin farm = farm_pin(sim, key);
      // Farm pins go out as they are, without the model step, and may be empty.
      if (!farm.weed_handoff) return farm.pin;
      d.resource = "weed";
    } else {
      // After the farming lesson the guide asks for a warehouse first and then a market. Once the
      // building stands, village_place points at it.
      d.site = sim.sites("warehouse").empty() ? "warehouse" : "market";
      if (sim.sites(d.site).empty()) {
        const ConstructionQuoteRecord quote = construction_quote(sim, d.site);
        // Wood is checked before rock: with 10 wood quoted and 6 in stock, the pin goes to a tree
        // even if rock is short as well. An order already placed takes precedence over both.
        if (construction_stock(sim, "wood") < quote.wood) d.resource = "tree";
        else if (construction_stock(sim, "rock") < quote.rock) d.resource = "outcrop";
        if (const Value* order = first_order(sim, {d.site})) {
          const Cell c = Land::cell(int(engine::get_int(*order, "anchor")));
          return build_site_pin(d, {double(c.x), double(c.y)}, d.site);
        }
      }
    }
  } else if (d.id == "daily" || d.id == "weekly") {
    const Value active = Quests::active_commission(sim, d.id);
    if (active.is_null() || engine::get_int(active, "due") < sim.day) return std::nullopt;
    d.lane = d.id;
  } else if (d.id == "survey" || d.id == "ferry") {
    if (Quests::claimed(sim, d.id) || !Quests::has_mail(sim, d.id)) return std::nullopt;
    const bool survey = d.id == "survey";
    d.title = engine::tr(survey ? "PIN_SURVEY" : "PIN_FERRY");
    d.npc = survey ? "home02_0" : "home06_0";
    // Counts the sea perch caught since the survey began. With a start of 4, a counter of 5 keeps
    // the pin on the coast, and at 6 it returns to the resident.
    if (survey && engine::has(book, "survey_start") &&
        Quests::progress(sim, "sea_perch") - engine::get_int(book, "survey_start") < 2) {
      d.npc.clear();
      d.region = "coast";
    }
  } else {
    const Quests::StoryRow* row = Quests::STORIES().find(d.id);
    if (row == nullptr || !Quests::story_open(sim, d.id) || Quests::story_done(sim, d.id))
      return std::nullopt;
    d.title = row->title;
    if (row->counter == "depth" || starts_with(d.id, "ridge_")) look = "ridge";
    // This story needs a placed order to point at, so it is settled here, and without an order it
    // has no pin.
    if (look == "road_link") {
      const Value* order = first_order(sim, {"earth", "stone"});
      if (!order) return std::nullopt;
      return build_site_pin(d, Land::lot_point(int(engine::get_int(*order, "anchor"))),
                            engine::get_text(*order, "kind"));
    }
    if (!story_place(host, d, look)) return std::nullopt;
  }
  if (!d.lane.empty()) lane_place(sim, d);
  if (d.region == "coast") {
    const bool gate = d.id == "defend" || d.id == "veteran";
    // The shore lies just past the last row of the defence board: 10 rows would give y = 10.9.
    d.p = gate ? MapPoint{3.5, -4.55} : MapPoint{3.5, double(Defense::ROWS) + 0.9};
    d.label = engine::tr(gate ? "PIN_FORT_GATE" : "PIN_FORT_SHORE");
  } else if (d.region == "village") {
    village_place(host, d);
  } else {
    town_place(host, d, look);
  }
  QuestPin pin;
  pin.id = d.id;
  pin.region = d.region;
  pin.p = d.p;
  // Keeps the place on the map, while p may be moved to the centre of a model below.
  pin.map_point = d.p;
  pin.label = d.label;
  if (!d.fish_goal.empty()) pin.label += "  " + item_name(d.fish_goal);
  pin.title = d.title;
  pin.npc = d.npc;
  pin.site = d.site;
  // Pins over fields and weeds sit low; the rest keep the full height.
  pin.height = d.site == "farm" || d.resource == "weed" ? 0.12 : 1.0;
  pin.range_pass = d.range_pass;
  if (const std::optional<engine::Aabb> box = model_box(host, d.model)) {
    // The map's y is the model's z, so the centre comes from x and z: a box from 2 to 4 on x gives
    // 3. The model's own y sets only the height of its top.
    pin.p = {(box->min.x + box->max.x) * 0.5, (box->min.z + box->max.z) * 0.5};
    pin.model_top = box->max.y + 0.09;
  }
  return pin;
}

// No pin becomes an empty object. The last three keys are left out when unset, so a reader has to
// test whether they are present.
Value record(const std::optional<QuestPin>& pin) {
  if (!pin) return Value::object();
  const auto point = [](MapPoint p) { return Value::array({p.x, p.y}); };
  Value r{{"id", pin->id},       {"region", pin->region}, {"p", point(pin->p)},
          {"label", pin->label}, {"title", pin->title},   {"npc", pin->npc},
          {"site", pin->site},   {"height", pin->height}};
  if (pin->map_point) r["map_point"] = point(*pin->map_point);
  if (pin->range_pass) r["range_pass"] = true;
  if (pin->model_top) r["model_top"] = *pin->model_top;
  return r;
}

}  // namespace QuestTarget

}  // namespace vellmar
