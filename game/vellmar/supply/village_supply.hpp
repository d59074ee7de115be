// Supply: how a workplace gets the input goods of its next batch, and the checks of its batches.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Supply {

// Item -> units.
using Counts = std::map<std::string, std::int64_t, std::less<>>;
// A batch of a station: "item", "parcels" [ParcelRecord], "time" (seconds worked) and, while its
// inputs are collected trip by trip, "gathered" (item -> units held) and "cross_supply".
using BatchRecord = engine::Value;
// {"site": source building, "item", "amount"}.
using ParcelRecord = engine::Value;
// {"parcels": [ParcelRecord], "missing": {item: units}, "cross_supply": bool}.
using SupplyPlanRecord = engine::Value;

// A place goods can be taken from: 0 the workplace itself, 1 a warehouse, 2 another station's
// output rack; route length in cells from the origin, both ends counted.
struct Source {
  int rank = 0;
  std::size_t length = 0;
  int site = -1;
};

// The kind makes things from the recipe table (station and pack recipes).
bool production_kind(std::string_view kind);
// The materials of the kind's recipe for the item (station and pack recipes, a later row
// replacing an earlier one); false when it has none.
bool recipe_materials(std::string_view kind, std::string_view item, Counts& out);
// Not ruined, not a kitchen or armory, and its kind makes things.
bool output_rack(const Village& village, const BuildingRecord& house);
// Units of an output the station can give away beyond what its own queue needs.
int spare_output(const Village& village, const BuildingRecord& house, std::string_view item);
// Units still needed for the station's current or next batch.
Counts next_materials(const Village& village, const BuildingRecord& house);
// Units of the item carried toward the site.
int incoming(const Village& village, int site, std::string_view item);
// Sources for the workplace at `site` (-1: warehouses only), by rank, route length and site.
std::vector<Source> reachable_sources(Village& village, int origin, int site);
// Where the materials can come from; takes nothing out of stock.
SupplyPlanRecord plan(Village& village, const Counts& materials, int origin, int site);
// One step of collecting the batch's inputs, trip by trip.
void gather(Village& village, ResidentRecord& worker, double dt, int site, int tile,
            BuildingRecord& house, std::string_view item, const Counts& need);

// The save check of a building's collecting batch: true without a batch object or without
// "gathered"; otherwise "gathered" is a non-empty map of whole counts from 1 to the recipe's
// units of each material, "time" is 0, "parcels" an empty array, "cross_supply" a flag if set.
bool valid_collection(const Village& village, const BuildingRecord& house);
// Recomputes the status of a worker waiting for an item or for a blocked path.
void refresh_wait(Village& village, ResidentRecord& worker);
// The supply line of a station's pages: {"tone", "text"}, empty when there is nothing to say.
engine::Value status(Village& village, int site, const BuildingRecord& house);
// The weaver's wool line.
std::string weaver_stock(Village& village, int site);

}  // namespace vellmar::Supply
