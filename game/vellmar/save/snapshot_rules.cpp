// Snapshot rules of the data object: fields, orders, actors, shots, buildings and ground piles.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/save/save_checks.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/save/snapshot_detail.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Snapshot {
namespace {

using engine::Value;
// Equal to 2^53 - 1, the top of the range in which a double holds every whole number exactly; the
// rules here read numbers as doubles.
constexpr std::int64_t BIG = 9007199254740991LL;

bool is_building(const Value* kind) {
  // Takes the pointer straight from `engine::find`, so a missing kind, a kind of another type and
  // an unknown kind all fail alike.
  return kind != nullptr && kind->is_string() &&
         Catalog::BUILD().contains(kind->get<std::string>());
}
bool opt_bool(const Value& r, const char* key) {
  const Value* v = engine::find(r, key);
  return v == nullptr || v->is_boolean();
}
bool whole(const Value* v) { return v != nullptr && integer(*v); }
// Sites are written as the plain decimal text of the number.
bool site_key(const std::string& key, std::int64_t& site) {
  // The length cap comes before the arithmetic: five digits give at most 99999, so the sum below
  // cannot overflow.
  if (key.empty() || key.size() > 5) return false;
  // Each site has one spelling: "0" passes and "07" does not. Other rules look houses up by
  // `std::to_string` of the number, which would never find a padded key.
  if (key[0] == '0' && key.size() > 1) return false;
  site = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return false;
    // For "42" the value goes from 0 to 4 and then to 42. The caller may use `site` only when the
    // result is true, as a bad character leaves it half built.
    site = site * 10 + (c - '0');
  }
  return site < SITE_LIMIT;
}
bool rotated_ok(const Value& r, std::string_view kind) {
  const Value* rot = engine::find(r, "rotated");
  if (rot == nullptr) return true;
  if (!rot->is_boolean()) return false;
  // An explicit false is fine on every kind; only true needs a kind that can rotate.
  return !rot->get<bool>() || Catalog::can_rotate(kind);
}
bool granary_ok(const Value& r, std::string_view kind) {
  const Value* g = engine::find(r, "granary");
  // The key itself is reserved for warehouses: on another kind even a false value is refused.
  return g == nullptr || (kind == "warehouse" && g->is_boolean());
}
bool news_ok(const Value& v) { return News::valid(v); }

}  // namespace

namespace detail {

bool valid_order(const Value& o) {
  if (!o.is_object()) return false;
  const Value* kind = engine::find(o, "kind");
  if (kind == nullptr || !is_building(kind)) return false;
  const std::string k = kind->get<std::string>();
  if (!valid_paid_materials(o)) return false;
  // In orders the turn is looked at for these two kinds only, whereas `check_building` tests it on
  // every building that has one.
  if (k == "irrigator" || k == "water_pestle") {
    const Value* turn = engine::find(o, "dock_turn");
    if (turn != nullptr && !integer_in(*turn, 0, 3)) return false;
  }
  const Value* anchor = engine::find(o, "anchor");
  // Bounded by SITE_LIMIT and not by CELL_LIMIT, since lockers stand on sites from CELL_LIMIT
  // upwards.
  if (anchor == nullptr || !integer_in(*anchor, 0, SITE_LIMIT - 1)) return false;
  if (!whole(engine::find(o, "id"))) return false;
  const Value* c = engine::find(o, "cells");
  // An order must cover at least one cell; an empty list is refused even though its entries break
  // no rule.
  if (c == nullptr || !cells(*c, SITE_LIMIT) || c->empty()) return false;
  if (const Value* rb = engine::find(o, "road_builder")) {
    // Only earth and stone orders may carry this key; on others its mere presence refuses the
    // order.
    if ((k != "earth" && k != "stone") || !integer(*rb)) return false;
  }
  if (!granary_ok(o, k) || !rotated_ok(o, k)) return false;
  const Value* work = engine::find(o, "work");
  // The work done is required, while the duration may be absent; both only have to be numbers.
  if (work == nullptr || !number(*work)) return false;
  const Value* duration = engine::find(o, "duration");
  return duration == nullptr || number(*duration);
}

bool valid_actor(const Value& a) {
  // Applied to people and enemies alike, so a rule added here binds both lists.
  if (!a.is_object() || !whole(engine::find(a, "id"))) return false;
  const Value* name = engine::find(a, "name");
  if (name == nullptr || !name->is_string()) return false;
  for (const char* key : {"x", "y", "hp"}) {
    const Value* v = engine::find(a, key);
    if (v == nullptr || !number(*v)) return false;
  }
  if (const Value* g = engine::find(a, "short_gather")) {
    // A value that is not a string becomes "" and then fails both comparisons, so it is refused
    // without `get` throwing.
    const std::string s = g->is_string() ? g->get<std::string>() : "";
    if (s != "wood" && s != "rock") return false;
  }
  if (const Value* runs = engine::find(a, "shelf_runs"); runs && !integer_in(*runs, 0, 3)) {
    return false;
  }
  if (!opt_bool(a, "direct_supply") || !SaveChecks::valid_militia(a)) return false;
  return Work::valid_status(a);
}

bool site_of_kind(const Value& site, const Value& houses, std::string_view kind) {
  // Must come first, because reading a double out of a string or an object would throw.
  if (!integer(site)) return false;
  const double s = site.get<double>();
  // -1 means no building and passes without a lookup. Callers that need a real one must exclude it
  // themselves, as the water pestle's links do.
  if (s == -1) return true;
  if (s < 0 || s >= SITE_LIMIT) return false;
  // The cast to an integer matters: 12 has to become "12", while `std::to_string` of a double
  // would give "12.000000" and match no key.
  const Value* h = engine::find(houses, std::to_string(static_cast<std::int64_t>(s)));
  return h != nullptr && engine::get_text(*h, "kind") == kind;
}

bool check_building(const std::string& key, Value& h, const Value& data, std::int64_t version) {
  std::int64_t site = 0;
  // Key, kind and level were already checked in `valid`, but the conversions of stages 6, 8 and 20
  // have run since, so they are tested again.
  if (!site_key(key, site) || !h.is_object()) return false;
  const Value* kind_value = engine::find(h, "kind");
  if (!is_building(kind_value)) return false;
  const std::string kind = kind_value->get<std::string>();
  // Rule 4: chests stand on quarter lots only.
  if (kind == "locker" && site < CELL_LIMIT) return false;
  // Rule 1.
  const Value* level_value = engine::find(h, "level");
  if (level_value == nullptr || !integer_in(*level_value, 1, 3)) return false;
  const std::int64_t level = static_cast<std::int64_t>(level_value->get<double>());
  // Rule 5: a first-served kind the post cannot serve first (or on a building that is no
  // freight post) is dropped, not refused.
  if (engine::has(h, "supply_first") && FreightDispatch::priority(h).empty()) {
    // Removes a key inside the house and not from the houses object, so the decoder's loop over
    // the houses goes on undisturbed.
    h.erase("supply_first");
  }
  const std::int64_t day = engine::get_int(data, "day", 1);
  if (kind == "inn" && !Inn::valid(h, day)) return false;  // rule 6
  if (const Value* survey = engine::find(h, "survey")) {              // rule 7
    if (kind != "mine" || !Mining::valid_survey(*survey)) return false;
  }
  if (!opt_bool(h, "mirrored") || !rotated_ok(h, kind)) return false;  // rules 8, 9
  if (const Value* turn = engine::find(h, "dock_turn"); turn && !integer_in(*turn, 0, 3)) {
    return false;  // rule 10
  }
  if (const Value* story = engine::find(h, "arrival_story")) {  // rule 11
    // As with `short_gather`, a value of another type turns into "" and is refused by the
    // comparison below.
    const std::string s = story->is_string() ? story->get<std::string>() : "";
    if (s != "pending" && s != "seen") return false;
  }
  if (const Value* skiff = engine::find(h, "skiff_day")) {  // rule 12
    // The skiff's day makes its cell and yaw mandatory. Without the day neither is looked at.
    if (!integer_in(*skiff, 1, BIG)) return false;
    const Value* cell = engine::find(h, "skiff_cell");
    const Value* yaw = engine::find(h, "skiff_yaw");
    if (cell == nullptr || !integer_in(*cell, 0, CELL_LIMIT - 1) || yaw == nullptr ||
        !number(*yaw)) {
      return false;
    }
  }
  if (!valid_paid_materials(h) || !granary_ok(h, kind)) return false;  // rules 2, 3
  if (kind == "farm" && (!Crops::valid(h) || !Fields::valid(h))) return false;
  if (kind == "water_pestle") {  // rule 14
    if (const Value* e = engine::find(h, "batch_elapsed")) {
      // Both ends are allowed, so a batch saved exactly at its full time loads. The limit is read
      // from the config, so shortening the batch there can refuse saves with one further along.
      if (!number(*e) || e->get<double>() < 0 ||
          e->get<double>() > ConfigDB::cfg().water_pestle_seconds) {
        return false;
      }
    }
    const Value& houses = data["houses"];
    for (const char* key : {"input_site", "output_site"}) {
      const Value* s = engine::find(h, key);
      if (s == nullptr) continue;
      // The range test is what shuts out -1, which `site_of_kind` would let through: a link is
      // either absent or names a standing locker.
      if (!integer_in(*s, 0, SITE_LIMIT - 1) || !site_of_kind(*s, houses, "locker")) return false;
    }
  }
  if (kind == "mine") {  // rule 15
    const Value* miners = engine::find(h, "miners");
    // The level goes along, so the miners are judged against the level this same record states.
    if (miners != nullptr && !Mining::valid_workers(*miners, level)) return false;
  }
  // Every version below 27 ends here with the older goods rules; the grid rules that follow apply
  // from 27 on. A rule meant for all versions has to stand above this line.
  if (version < 27) return SaveLegacy::legacy_goods_ok(h, kind, level, version);
  const Value* grid = engine::find(h, "grid");
  // A manor must have no grid at all, not even an empty one.
  if (kind == "manor") return grid == nullptr;  // rule 16
  // Kinds that keep no stock (homes, clinics, fields, ...) are stored without a grid; one that
  // is there anyway must still be a sound board.
  if (!Village::uses_local_stock(kind)) {
    return grid == nullptr || (Grid::valid(*grid) && valid_rice_grid(*grid));
  }
  // Rule 17.
  if (grid == nullptr || !Grid::valid(*grid)) return false;
  // The board must match kind and level exactly, not merely fit. A change to `storage_size`
  // therefore refuses buildings saved with the former size unless a conversion resizes them first.
  const Extent size = Village::storage_size(kind, level);
  if (engine::get_int(*grid, "w") != size.w || engine::get_int(*grid, "h") != size.h) return false;
  return valid_rice_grid(*grid);
}

bool check_piles(const Value& piles, const Value& houses, std::int64_t version) {
  if (!piles.is_array()) return false;
  std::set<std::int64_t> ids;
  for (const Value& p : piles) {
    if (!p.is_object()) return false;
    // All six keys are confirmed up front because the piles are const: nlohmann's const
    // `operator[]` needs the key to exist and does not add it.
    for (const char* key : {"id", "cell", "destination", "amount", "item", "settle"}) {
      if (!p.contains(key)) return false;
    }
    const Value& item = p["item"];
    // The item is confirmed before its id is used for the pile limit and the cargo rules below.
    if (!item.is_string() || !Grid::knows(item.get<std::string>())) return false;
    const std::string id = item.get<std::string>();
    if (!number(p["settle"]) || p["settle"].get<double>() < 0) return false;
    if (!integer(p["id"]) || !integer(p["cell"]) || !integer(p["destination"])) return false;
    // A pile holds at least one piece, so an amount of 0 is refused; the upper limit depends on
    // the item and on the section's version.
    if (!integer_in(p["amount"], 1, SaveLegacy::pile_limit(id, version))) return false;
    // `insert` reports false for an id already seen: with ids 4, 7, 4 the third pile refuses the
    // section. The integer test above has to precede the cast.
    if (!ids.insert(static_cast<std::int64_t>(p["id"].get<double>())).second) return false;
    if (!integer_in(p["cell"], 0, CELL_LIMIT - 1)) return false;
    const double dest = p["destination"].get<double>();
    // Unlike `site_of_kind`, -1 does not pass here: each pile needs an existing building as its
    // destination, of whatever kind. The range is tested before the cast and lookup.
    if (dest < 0 || dest >= SITE_LIMIT ||
        !houses.contains(std::to_string(static_cast<std::int64_t>(dest)))) {
      return false;
    }
    if (version >= 10 && !valid_rice(p, id)) return false;
    // The strict container test is tried first for all versions; only below 23 does the looser one
    // get a second chance.
    if (!valid_container(p, id) && !(version < 23 && valid_container(p, id, true))) return false;
    // The page is the switch for the floor position: with it all four keys are required, without
    // it the other three are ignored.
    if (p.contains("floor_page")) {
      for (const char* key : {"floor_page", "floor_x", "floor_y", "floor_rot"}) {
        const Value* v = engine::find(p, key);
        if (v == nullptr || !integer_in(*v, 0, BIG)) return false;
      }
      // Together with the lower bound of 0 this leaves columns 0 to 6, rows 0 to 4 and rotations 0
      // to 3, so a pile at `floor_x` 7 is refused.
      if (p["floor_x"].get<double>() >= 7 || p["floor_y"].get<double>() >= 5 ||
          p["floor_rot"].get<double>() > 3) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace detail

bool valid(const Value& data, std::int64_t version) {
  (void)version;  // older versions' differences are applied by their own stages
  if (!data.is_object()) return false;
  const Value* ground = engine::find(data, "ground");
  // The exact size is part of the contract: a shorter or longer ground is refused, and small old
  // ones must be extended before this call.
  if (ground == nullptr || !ground->is_array() || ground->size() != CELL_LIMIT) return false;
  for (const Value& g : *ground) {
    if (!integer_in(g, 0, 4)) return false;
  }
  for (const char* key : {"bridges", "walls", "blocked", "arches"}) {
    const Value* v = engine::find(data, key);
    if (v == nullptr || !cells(*v, CELL_LIMIT)) return false;
  }
  for (const char* key :
       {"copper", "campaign_start", "wave", "workers", "muster", "serial", "work_round", "day"}) {
    // `whole` refuses a null pointer, so each of these counters is required and not just checked
    // when present.
    if (!whole(engine::find(data, key))) return false;
  }
  // Indexing the const object is sound here only because the loop above has proved that the day
  // exists and is an integer.
  if (data["day"].get<double>() < 1) return false;
  for (const char* key : {"clock", "battle"}) {
    const Value* v = engine::find(data, key);
    if (v == nullptr || !number(*v)) return false;
  }
  const Value* victory = engine::find(data, "victory");
  if (victory == nullptr || !victory->is_string()) return false;
  for (const char* key : {"food_grown", "visitor"}) {
    const Value* v = engine::find(data, key);
    if (v == nullptr || !v->is_boolean()) return false;
  }
  const Value* reports = engine::find(data, "reports");
  if (reports == nullptr || !reports->is_array()) return false;
  for (const Value& r : *reports) {
    if (!news_ok(r)) return false;
  }
  const Value* line = engine::find(data, "report_line");
  if (line == nullptr || !news_ok(*line)) return false;
  const Value* axis = engine::find(data, "bridge_axis");
  if (axis == nullptr || !axis->is_object()) return false;
  for (const auto& [cell, a] : axis->items()) {
    if (!a.is_string() || (a.get<std::string>() != "x" && a.get<std::string>() != "y")) {
      return false;
    }
  }
  const Value* spans = engine::find(data, "bridge_spans");
  if (spans == nullptr || !spans->is_array()) return false;
  for (const Value& span : *spans) {
    if (!cells(span, CELL_LIMIT)) return false;
  }
  const Value* houses = engine::find(data, "houses");
  if (houses == nullptr || !houses->is_object()) return false;
  // Only the building rules that hold before conversion are tested here. Boards, farms and locker
  // sites wait for `check_building`, which runs after the older-version stages have changed the
  // houses.
  for (const auto& [key, h] : houses->items()) {
    std::int64_t site = 0;
    if (!site_key(key, site) || !h.is_object() || !is_building(engine::find(h, "kind"))) {
      return false;
    }
    const std::string kind = h["kind"].get<std::string>();
    const Value* level = engine::find(h, "level");
    // Both building passes use the same range of 1 to 3, so a fourth level has to be allowed here
    // as well as in `check_building`.
    if (level == nullptr || !integer_in(*level, 1, 3)) return false;
    if (!valid_paid_materials(h) || !granary_ok(h, kind)) return false;
  }
  const Value* orders = engine::find(data, "orders");
  if (orders == nullptr || !orders->is_array()) return false;
  for (const Value& o : *orders) {
    if (!detail::valid_order(o)) return false;
  }
  for (const char* key : {"people", "enemies"}) {
    const Value* list = engine::find(data, key);
    if (list == nullptr || !list->is_array()) return false;
    for (const Value& a : *list) {
      if (!detail::valid_actor(a)) return false;
    }
  }
  const Value* official = engine::find(data, "official");
  if (official == nullptr || !official->is_object()) return false;
  // An empty object means there is no official and needs no status; the key itself must still be
  // there.
  if (!official->empty() && !Work::valid_status(*official)) return false;
  const Value* shots = engine::find(data, "shots");
  if (shots == nullptr || !shots->is_array()) return false;
  for (const Value& s : *shots) {
    // Each shot needs a whole number as its target and plain numbers for time and damage; an empty
    // list of shots passes.
    if (!s.is_object() || !whole(engine::find(s, "to"))) return false;
    for (const char* key : {"time", "damage"}) {
      const Value* v = engine::find(s, key);
      if (v == nullptr || !number(*v)) return false;
    }
  }
  return true;
}

}  // namespace vellmar::Snapshot
