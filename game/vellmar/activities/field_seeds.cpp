// Seeds of the managed fields going back: a pending seed trip, a contract's end and a lot's
// removal.
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/field_harvest.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Fields {
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_text;
using engine::Value;

// The land cell of a lot, where what it gives back is laid down (the manor's for no lot).
int drop_cell(const Village& village, int lot) {
  return (lot >= 0 ? lot : village.manor_site) % Land::CELL_COUNT;
}

// The seed a lot still waits for: its seed trip, or the older batch of a bare lot; both taken
// off the record. An empty record when there is none.
SeedTripRecord take_pending(int lot, BuildingRecord& record) {
  if (Value* trip = engine::find(record, "seed_trip")) {
    SeedTripRecord taken = trip->is_object() ? *trip : Value::object();
    record.erase("seed_trip");
    return taken;
  }
  Value* batch = engine::find(record, "batch");
  if (batch == nullptr || !batch->is_object() || batch->empty() ||
      !get_text(record, "crop").empty()) {
    return Value::object();
  }
  int source = lot;
  if (const Value* parcels = engine::find(*batch, "parcels");
      parcels != nullptr && parcels->is_array() && !parcels->empty()) {
    source = static_cast<int>(get_int((*parcels)[0], "site", lot));
  }
  SeedTripRecord taken = {{"crop", get_text(*batch, "item")}, {"source", source}};
  record.erase("batch");
  return taken;
}

// One unit into the building at the site when it is a store of the kind that takes it.
bool store_at(Village& village, int site, const std::string& seed) {
  BuildingRecord* store = village.house(site);
  return store != nullptr && fits_at(village, site, seed) && store_one(village, *store, seed);
}

}  // namespace

void return_seed(Village& village, int lot, BuildingRecord& record) {
  const SeedTripRecord trip = take_pending(lot, record);
  const std::string crop = get_text(trip, "crop");
  // A crop the tables no longer know has no seed to give back.
  if (crop.empty() || Crops::variety(crop) == nullptr) return;
  const std::string seed = "seed_" + crop;
  const int source = static_cast<int>(get_int(trip, "source", -1));
  if (const BuildingRecord* from = village.house(source); from != nullptr) {
    const std::string kind = get_text(*from, "kind");
    if ((kind == "farm" || kind == "warehouse") && store_at(village, source, seed)) return;
  }
  for (const int store : village.sites("warehouse")) {
    if (store_at(village, store, seed)) return;
  }
  drop_goods(village, drop_cell(village, lot), seed, 1, village.manor_site);
}

void release_seeds(Village& village, int site) {
  BuildingRecord* record = village.house(site);
  if (record == nullptr || get_text(*record, "kind") != "farm") return;
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      if (get_int(person, "contract", -1) == site) cancel_action(village, person);
    }
  }
  if (!record->contains("farm_plan")) {
    return_seed(village, site, *record);
    return;
  }
  for (const int lot : plots(village, site)) return_seed(village, lot, *village.house(lot));
}

void before_remove(Village& village, int site, BuildingRecord& record) {
  const int lead = anchor(village, site);
  const int post = lead >= 0 ? lead : site;
  if (village.people.is_array()) {
    for (ResidentRecord& person : village.people) {
      const std::int64_t contract = get_int(person, "contract", -1);
      const FieldBeatRecord* running = beat(village, get_int(person, "id"));
      const bool aimed = contract == post && running != nullptr &&
                         get_int(*running, "target", -1) == site;
      if (aimed || contract == site) cancel_action(village, person);
    }
  }
  return_seed(village, site, record);
  const int cell = drop_cell(village, site);
  const std::string crop = get_text(record, "crop");
  if (Crops::ripe(record)) {
    harvest_field(village, record, site, cell, false, 1);
  } else if (!crop.empty() && !get_bool(record, "regrowing")) {
    const std::string seed = get_bool(record, "wild_seed") ? "seed_wild" : "seed_" + crop;
    drop_goods(village, cell, seed, 1, village.manor_site);
  }
  if (record.contains("farm_plan")) {
    for (const int lot : plots(village, site)) {
      if (lot == site) continue;
      (*village.house(lot))["farm_plan"] = record["farm_plan"];
      record.erase("farm_plan");
      for (ResidentRecord& person : village.people) {
        if (get_int(person, "contract", -1) == site) person["contract"] = lot;
      }
      break;
    }
  }
  raise_lot_generation(village, site);
}

}  // namespace vellmar::Fields
