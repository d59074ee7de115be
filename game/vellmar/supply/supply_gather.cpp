// Supply: the trip-by-trip collecting step, the waiting status and the supply lines of pages.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/supply/village_supply.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Supply {
namespace {

// Moves a batch's inputs to its station one source at a time, and words the same supply state for
// residents and pages. gather plans again on each call, walks to the first remote source, keeps
// what was taken under the batch's "gathered" key, and removes that key when the load is put down
// at the station. A batch without "gathered" is therefore a supplied one. refresh_wait and status
// ask the same plan and work_tile questions but move no goods. An item without a catalog name is
// shown by its id.
std::string item_name(std::string_view item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() ? std::string(item) : it->second;
}

// Gives empty text when no building stands at the site, so callers need no check of their own.
std::string site_name(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house ? Catalog::building_name(*house) : std::string();
}

// The cell of the site's first contracted worker, else its station tile.
int status_origin(Village& village, int site, const ResidentRecord** first) {
  *first = nullptr;
  // The first match in list order wins, so with several workers the page speaks from the place of
  // one of them. The out pointer stays null when nobody is contracted, which callers use to tell
  // the two origins apart.
  if (village.people.is_array()) {
    for (const ResidentRecord& p : village.people) {
      if (engine::get_int(p, "contract", -1) == site) {
        *first = &p;
        return current(village, p);
      }
    }
  }
  return Economy::station(village, site);
}

engine::Value line(std::string_view tone, std::string text) {
  return {{"tone", std::string(tone)}, {"text", std::move(text)}};
}

}  // namespace

// Runs one step of collecting and is meant to be called again until the batch is supplied. Each
// call ends in one of four ways: waiting for a missing item, blocked on the way to a remote
// source, still on the way to contact, or one source emptied of its parcels. Goods already in hand
// live in the batch between calls, so they survive a new plan that picks other sources.
void gather(Village& village, ResidentRecord& worker, double dt, int site, int tile,
            BuildingRecord& house, std::string_view item, const Counts& need) {
  engine::Value* batch = engine::find(house, "batch");
  engine::Value held = engine::Value::object();
  // A copy: the batch itself is not changed until contact has been made and the pull is done.
  if (batch != nullptr && batch->contains("gathered")) held = (*batch)["gathered"];
  const int origin = current(village, worker);
  const SupplyPlanRecord report = plan(village, need, origin, site);
  // Anything missing stops the step before a batch is created, so a station that is short does not
  // start, and no trip is made for half of the inputs. The status names the first missing item.
  if (!report["missing"].empty()) {
    Work::set_status(worker, "RESIDENT_WAIT_ITEM", report["missing"].items().begin().key());
    return;
  }
  const engine::Value& parcels = report["parcels"];
  std::string last_held;
  for (const auto& [k, v] : held.items()) last_held = k;
  if (!last_held.empty()) worker["work_item"] = last_held;
  int source = site;
  std::string shown = last_held;
  // The first parcel away from the station sets the next trip, so parcels on the station's own
  // shelf wait until no remote one is left.
  for (const ParcelRecord& p : parcels) {
    if (engine::get_int(p, "site") != site) {
      source = static_cast<int>(engine::get_int(p, "site"));
      shown = engine::get_text(p, "item");
      break;
    }
  }
  // Nothing is held and nothing is remote, so the item to show is the first one on the station's
  // own shelf.
  if (source == site && shown.empty() && !parcels.empty())
    shown = engine::get_text(parcels[0], "item");
  const bool remote = source != site;
  int stand = tile;
  if (remote) {
    stand = work_tile(village, source, origin);
    if (stand < 0) {
      Work::set_status(worker, "RESIDENT_PATH_BLOCKED");
      return;
    }
    Work::set_status(worker, "RESIDENT_FETCH_INPUT", shown);
  } else {
    Work::set_status(worker, "RESIDENT_TO_BUILDING", engine::get_text(house, "kind"));
  }
  // Arriving at the station with goods in hand is a putting down; a remote source, or an own shelf
  // with empty hands, is a picking up.
  const std::string action = !remote && !held.empty() ? "drop" : "pickup";
  // Until contact answers true, this step only reserves the planned parcels for the worker; the
  // pull comes later, on arrival.
  if (!village.handoffs->contact(village, worker, dt, action, shown, source, stand, !remote)) {
    village.handoffs->reserve(worker, parcels);
    return;
  }
  // The batch is created at the first contact, whether that is a remote source or the station
  // itself.
  if (batch == nullptr) {
    house["batch"] = {
        {"item", std::string(item)}, {"parcels", engine::Value::array()}, {"time", 0.0}};
    batch = &house["batch"];
  }
  engine::Value later = engine::Value::array();
  BuildingRecord* from = village.house(source);
  // One contact takes every parcel of this source, even of several items, and leaves the others
  // for later trips.
  for (const ParcelRecord& p : parcels) {
    if (engine::get_int(p, "site") != source) {
      later.push_back(p);
      continue;
    }
    const std::string what = engine::get_text(p, "item");
    const int taken =
        from ? pull(village, *from, what, static_cast<int>(engine::get_int(p, "amount"))) : 0;
    // Adds what pull really gave rather than the planned amount. With 1 wool in hand and 1 taken,
    // the batch then records 2.
    if (taken > 0) held[what] = engine::get_int(held, what) + taken;
  }
  if (remote) {
    // Taking from another station's rack counts for the quest, a warehouse does not. The mark on
    // the batch keeps a second such trip of the same batch from counting again.
    if (from && engine::get_text(*from, "kind") != "warehouse" &&
        !engine::get_bool(*batch, "cross_supply")) {
      Quests::record(village, "cross_supply");
      (*batch)["cross_supply"] = true;
    }
    (*batch)["gathered"] = held;
    // The reservation now shrinks to the parcels still to be fetched, since those of this source
    // have left its stock.
    village.handoffs->reserve(worker, later);
  } else {
    // Put down at the station, the goods belong to the batch and are on no shelf. Dropping
    // "gathered" is what marks the batch as supplied, and dropping the mark lets the next batch
    // count afresh.
    batch->erase("gathered");
    batch->erase("cross_supply");
  }
  const MapPoint at{engine::get_real(worker, "x"), engine::get_real(worker, "y")};
  village.labor_contact.emit(shown == "wood" ? "load_wood" : "load", origin, at);
}

// Works out anew why a waiting worker stands still, so the text follows changes in stock or paths
// without a gathering step. Other statuses are left alone. The checks run from building to path to
// goods, so a blocked path is told before a shortage.
void refresh_wait(Village& village, ResidentRecord& worker) {
  const std::string status = engine::get_text(worker, "status");
  if (status != "RESIDENT_WAIT_ITEM" && status != "RESIDENT_PATH_BLOCKED") return;
  const int site = static_cast<int>(engine::get_int(worker, "contract", -1));
  BuildingRecord* house = village.house(site);
  if (house == nullptr || !engine::get_bool(*house, "active", true) ||
      engine::get_bool(*house, "ruined")) {
    Work::set_status(worker, "RESIDENT_IDLE");
    return;
  }
  const int origin = current(village, worker);
  if (work_tile(village, site, origin) < 0) {
    Work::set_status(worker, "RESIDENT_PATH_BLOCKED");
    return;
  }
  const std::string kind = engine::get_text(*house, "kind");
  if (const engine::Value* managed = engine::find(*house, "farm_plan")) {
    const std::string crop = engine::get_text(*managed, "crop");
    if (engine::get_bool(*managed, "paused") || crop.empty()) {
      Work::set_status(worker, "RESIDENT_IDLE");
      return;
    }
    const std::vector<int> group = Fields::plots(village, site);
    // A seed trip already begun on one lot of the group outranks the search for seed, since that
    // trip has its goods.
    for (const int lot : group) {
      if (village.house(lot)->contains("seed_trip")) {
        Work::set_status(worker, "RESIDENT_TO_BUILDING", "farm");
        return;
      }
    }
    const std::string seed = "seed_" + crop;
    Work::set_status(worker,
                     Fields::sources(village, group, origin, seed).empty() ? "RESIDENT_WAIT_ITEM"
                                                                           : "RESIDENT_FETCH_INPUT",
                     seed);
    return;
  }
  const Counts need = next_materials(village, *house);
  // No need means either a batch that has its inputs or a station with nothing chosen to make; the
  // batch key tells them apart.
  if (need.empty()) {
    Work::set_status(
        worker, house->contains("batch") ? "RESIDENT_TO_BUILDING" : "RESIDENT_NO_RECIPE", kind);
    return;
  }
  const SupplyPlanRecord report = plan(village, need, origin, site);
  if (!report["missing"].empty()) {
    Work::set_status(worker, "RESIDENT_WAIT_ITEM", report["missing"].items().begin().key());
    return;
  }
  // Makes the same choice as gather: one remote parcel is enough for a fetching trip, otherwise
  // the worker goes to the station.
  for (const ParcelRecord& p : report["parcels"]) {
    if (engine::get_int(p, "site") != site) {
      Work::set_status(worker, "RESIDENT_FETCH_INPUT", engine::get_text(p, "item"));
      return;
    }
  }
  Work::set_status(worker, "RESIDENT_TO_BUILDING", kind);
}

// Gives the page one toned line, or an empty object when there is nothing to tell. A shortage is
// told before a pickup.
engine::Value status(Village& village, int site, const BuildingRecord& house) {
  const ResidentRecord* first = nullptr;
  const int origin = status_origin(village, site, &first);
  const std::string kind = engine::get_text(house, "kind");
  // Checked only with a contracted worker, because without one the origin is the station tile and
  // no one has to walk.
  if (first != nullptr && work_tile(village, site, origin) < 0) {
    return line("warn", engine::tr("RESIDENT_PATH_BLOCKED"));
  }
  const Counts need = next_materials(village, house);
  const engine::Value* batch = engine::find(house, "batch");
  // Nothing more is needed, so the batch's own parcel list, if it has entries, tells what is being
  // fetched.
  if (batch != nullptr && batch->is_object() && need.empty()) {
    const engine::Value* parcels = engine::find(*batch, "parcels");
    if (parcels && parcels->is_array() && !parcels->empty()) {
      const engine::Value& p = (*parcels)[0];
      const int from = static_cast<int>(engine::get_int(p, "site", -1));
      if (village.house(from) != nullptr) {
        if (work_tile(village, from, origin) < 0) {
          return line("warn", engine::tr("RESIDENT_PATH_BLOCKED"));
        }
        return line(
            "ok", engine::format(engine::tr("SUPPLY_PICKUP"),
                                 {site_name(village, from), item_name(engine::get_text(p, "item")),
                                  engine::get_int(p, "amount")}));
      }
    }
    return kind == "weaver" ? line("ok", engine::tr("WEAVER_STARTED")) : engine::Value::object();
  }
  if (need.empty()) return engine::Value::object();
  const SupplyPlanRecord report = plan(village, need, origin, site);
  std::string text;
  auto add = [&](std::string l) { text += (text.empty() ? "" : "\n") + l; };
  for (const auto& [item, missing] : report["missing"].items()) {
    const int transit = incoming(village, site, item);
    // Goods on the way are taken off the shortage, held at zero. Missing 3 with 1 inbound gives
    // "short 2" and "inbound 1"; missing 2 with 5 inbound gives only the inbound line.
    const std::int64_t short_by = std::max<std::int64_t>(0, missing.get<std::int64_t>() - transit);
    if (short_by > 0) add(engine::format(engine::tr("SUPPLY_SHORT"), {item_name(item), short_by}));
    if (transit > 0) add(engine::format(engine::tr("SUPPLY_INBOUND"), {item_name(item), transit}));
  }
  if (!text.empty()) {
    for (const ParcelRecord& p : report["parcels"]) {
      const int from = static_cast<int>(engine::get_int(p, "site"));
      const BuildingRecord* h = village.house(from);
      // Lists only racks of other stations, with what they can spare.
      if (from == site || h == nullptr || engine::get_text(*h, "kind") == "warehouse") continue;
      const std::string item = engine::get_text(p, "item");
      add(engine::format(engine::tr("SUPPLY_SOURCE"), {site_name(village, from), item_name(item),
                                                       spare_output(village, *h, item)}));
    }
    return line("warn", text);
  }
  // The goods are all there, but a pickup is shown only while the first worker has a handoff run.
  if (first != nullptr && village.handoffs->runs.count(engine::get_int(*first, "id")) > 0) {
    for (const ParcelRecord& p : report["parcels"]) {
      const int from = static_cast<int>(engine::get_int(p, "site"));
      if (from == site) continue;
      return line("ok",
                  engine::format(engine::tr("SUPPLY_PICKUP"),
                                 {site_name(village, from), item_name(engine::get_text(p, "item")),
                                  engine::get_int(p, "amount")}));
    }
  }
  return kind == "weaver" ? line("ok", engine::tr("WEAVER_READY")) : engine::Value::object();
}

// Sums wool by where it lies. Rank 1 sources count their full stock, rank 2 sources only what they
// can spare, and the weaver's own shelf is read apart from both. Without the recipe row the yield
// reads 0.
std::string weaver_stock(Village& village, int site) {
  const ResidentRecord* first = nullptr;
  const int origin = status_origin(village, site, &first);
  Counts cloth;
  recipe_materials("weaver", "cloth", cloth);
  const VlRecipe* row = Economy::recipe_for("weaver", "cloth");
  const BuildingRecord* house = village.house(site);
  int local = house ? stored(*house, "wool") : 0;
  int stores = 0;
  int racks = 0;
  for (const Source& s : reachable_sources(village, origin, site)) {
    const BuildingRecord& h = *village.house(s.site);
    if (s.rank == 1) stores += stored(h, "wool");
    if (s.rank == 2) racks += spare_output(village, h, "wool");
  }
  return engine::format(engine::tr("WEAVER_STOCK"),
                        {cloth.count("wool") ? cloth.at("wool") : std::int64_t{0},
                         row ? row->output_count : std::int64_t{0}, local, stores, racks});
}

}  // namespace vellmar::Supply
