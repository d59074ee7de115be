// The load checks of the managed fields: one farm record, and every group of a saved village.
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar::Fields {
namespace {

using engine::get_text;
using engine::Value;

// A whole number of the range; saves keep them as integers or as reals with nothing after the
// point.
bool whole(const Value& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Integers and reals are both compared as doubles: 3 and 3.0 pass, 3.5 does not.
  return std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi;
}

constexpr double LARGEST = 9007199254740991.0;  // 2^53 - 1, kept exact by every reader

bool variety(const Value& crop) {
  // The type test must come first, since get_ref throws on a value that is not a string.
  return crop.is_string() && Crops::variety(crop.get_ref<const std::string&>()) != nullptr;
}

// The site a houses key names, or -1 for a key that is no site number.
int site_of(const std::string& key) {
  int site = -1;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), site);
  // Parsing stops at the first character that is no digit, so "12a" leaves a rest and gives -1, as
  // does an empty key.
  return error == std::errc() && end == key.data() + key.size() ? site : -1;
}

// An older production order that still says something (an absent or empty one does not).
bool orders_left(const Value& record) {
  const Value* batch = engine::find(record, "batch");
  const Value* queue = engine::find(record, "queue");
  // Only null and an empty object count as nothing here; a value of another type, even an empty
  // array, counts as an order left.
  const bool batch_left = batch != nullptr && !batch->is_null() &&
                          !(batch->is_object() && batch->empty());
  const bool queue_left = queue != nullptr && !queue->is_null() &&
                          !(queue->is_array() && queue->empty());
  return batch_left || queue_left;
}

}  // namespace

bool valid(const BuildingRecord& record) {
  const bool planted = !get_text(record, "crop").empty();
  if (const Value* wild = engine::find(record, "wild_seed")) {
    // Even a false wild_seed needs a crop beside it, while a seed_trip further down is refused
    // beside one: seed is either in the ground or on its way.
    if (!wild->is_boolean() || !planted) return false;
  }
  if (const Value* plan = engine::find(record, "farm_plan")) {
    if (!plan->is_object()) return false;
    const Value* stopped = engine::find(*plan, "paused");
    if (stopped == nullptr || !stopped->is_boolean()) return false;
    const Value* crop = engine::find(*plan, "crop");
    if (crop == nullptr || !crop->is_string()) return false;
    // A plan may name no crop, but a name it does give must be a known variety.
    if (!crop->get_ref<const std::string&>().empty() && !variety(*crop)) return false;
  }
  if (const Value* trip = engine::find(record, "seed_trip")) {
    if (!trip->is_object() || planted) return false;
    const Value* crop = engine::find(*trip, "crop");
    if (crop == nullptr || !variety(*crop)) return false;
    const Value* source = engine::find(*trip, "source");
    // The bound is inclusive: with 2 bands and 100 cells, sources 0 to 299 would pass.
    if (source == nullptr || !whole(*source, 0, (BANDS + 1) * Land::CELL_COUNT - 1)) return false;
  }
  if (const Value* hand = engine::find(record, "hand_day")) {
    if (!whole(*hand, 0, LARGEST)) return false;
  }
  return true;
}

bool valid_groups(const Value& houses, const Value& people) {
  // Checks what no single record can show: how plans, trips, contracts and old orders of one block
  // agree.
  if (!houses.is_object() || !people.is_array()) return false;
  std::map<int, int> plans;  // block -> the lot holding its plan
  std::map<int, const Value*> trips;
  for (const auto& [key, record] : houses.items()) {
    const bool plan = record.contains("farm_plan");
    const bool trip = record.contains("seed_trip");
    if (!plan && !trip) continue;
    const int site = site_of(key);
    // Also catches the -1 of an unreadable key, and keeps the remainder below from going negative.
    if (get_text(record, "kind") != "farm" || site < Land::CELL_COUNT || !on_lots(site)) {
      return false;
    }
    const int block = site % Land::CELL_COUNT;
    // Sites a multiple of CELL_COUNT apart share a block, so with 100 cells, plans at 105 and 205
    // would both fall on block 5 and the second emplace fails.
    if (plan && !plans.emplace(block, site).second) return false;
    if (trip && !trips.emplace(block, &record["seed_trip"]).second) return false;
  }
  // Without plans a trip has nothing to serve. Contracts and older orders are then not looked at,
  // so a village with only unplanned farms keeps its batches and queues.
  if (plans.empty()) return trips.empty();
  std::map<int, int> farmers;  // planned block -> residents contracted to it
  for (const Value& person : people) {
    const Value* contract = person.is_object() ? engine::find(person, "contract") : nullptr;
    if (contract == nullptr) continue;
    // A contract that is present but no whole number, null included, fails the check even when no
    // field is concerned; negative numbers pass here and are skipped next.
    if (!whole(*contract, -LARGEST, LARGEST)) return false;
    const double site = contract->get<double>();
    if (site < Land::CELL_COUNT || !on_lots(static_cast<int>(site))) continue;
    const auto planned = plans.find(static_cast<int>(site) % Land::CELL_COUNT);
    if (planned == plans.end()) continue;
    // Inside a planned block a contract must name the very lot that holds the plan, and the count
    // below allows one farmer per block.
    if (static_cast<int>(site) != planned->second) return false;
    if (++farmers[planned->first] > 1) return false;
  }
  for (const auto& [block, trip] : trips) {
    const auto planned = plans.find(block);
    // A trip needs a plan in its block and a farmer contracted to it; the lines below also want
    // the plan running and its crop equal to the trip's.
    if (planned == plans.end() || farmers[block] == 0) return false;
    const Value& plan = houses[std::to_string(planned->second)]["farm_plan"];
    if (paused(houses[std::to_string(planned->second)]) ||
        get_text(plan, "crop") != get_text(*trip, "crop")) {
      return false;
    }
  }
  for (const auto& [block, lead] : plans) {
    // Looks at each lot of the block, not just the one with the plan, since an older order on a
    // neighbouring lot would clash too; lots without a record pass.
    for (const int lot : lots(block)) {
      const Value* record = engine::find(houses, std::to_string(lot));
      if (record != nullptr && orders_left(*record)) return false;
    }
  }
  return true;
}

}  // namespace vellmar::Fields
