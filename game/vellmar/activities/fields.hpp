// Managed field groups: the crop a block's farm lots keep, the resident contracted as their
// farmer, the seed he fetched for a bare lot, the group's summary for the field window, and what
// the village does to a group when a lot goes, a farmer leaves or a save is read. The rules keep
// no state of their own besides the unsaved generations below: everything else is in the
// building and resident records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/field_lots.hpp"

namespace vellmar {
class Village;
struct HouseAdded;
}  // namespace vellmar

namespace vellmar::Fields {

// Keys of a farm lot used here, besides the crop keys of the crop rules:
//   "farm_plan"  FarmPlanRecord, only on the block's anchor;
//   "seed_trip"  SeedTripRecord: a seed taken from a store for this bare lot, not yet sown;
//   "hand_day"   the day the player harvested the lot by hand (the farmer leaves it bare that day);
//   "wild_seed"  the standing crop grew from a wild seed;
//   "active"     set on every lot of a group when it is configured;
//   "queue", "cursor", "batch"  the older per-lot production orders; a bare lot's batch stands
//                for a seed being fetched: "item" the crop, "parcels" [{"site", "item", "amount"}].
// {"crop": "" to tend only (harvest and water, never sow), else a crop id; "paused": bool}.
using FarmPlanRecord = engine::Value;
// {"crop": the seed's crop; "source": the site the seed was taken from}.
using SeedTripRecord = engine::Value;
// What info answers: "lots" (the block's four), "fields" (the group), "worker" (the first worker's
// id, -1 none), "workers" (all ids), "crop", "paused", "seeds" (units the group can use),
// "tillable" (lots tillable now), "cost" (stamina to till them by hand), "status" (translated,
// may be empty), "managed" (the block has an anchor), "legacy" (no anchor, and some lot holds
// an older production order).
using FarmGroupInfoRecord = engine::Value;
// A farmer's beat, kept under BEAT in his walking record and never saved: "day", "plan" and
// "field" (the generations of the plan and of the lot's record when it began), "target" (the
// lot), "action" ("harvest", "water" or "sow"), "crop", "position" ([x, y]), "progress" (0..1).
using FieldBeatRecord = engine::Value;
inline constexpr std::string_view BEAT = "field_beat";

// Whether a crop sown on the lot today can ripen: in season today, and either its growing days
// (rice by the water: its water days) fit in what is left of the season, or it is in season
// again on the day it would ripen.
bool can_mature(const Village& village, int lot, std::string_view crop);
// The sites that can give one unit of the seed to a walker from the origin cell: the group's
// lots, then the warehouses in house order, each intact, holding the seed and with a work tile
// reachable from the origin.
std::vector<int> sources(Village& village, const std::vector<int>& group, int origin,
                         std::string_view seed);
// The group's summary for the field window.
FarmGroupInfoRecord info(Village& village, int site);
// Plans the site's group: the crop to keep ("" tends only), its farmer (-1 none) and whether the
// work is paused. Older production orders end (a bare lot's fetched seed goes back), every lot
// becomes active, the earlier workers are let go (the chosen one keeps his running pay unless
// the plan is paused) and the chosen one is contracted to the anchor. "FARMS_DONE"; a refusal
// ("FIELD_SELECT", "CROP_NOT_IN_SEASON", "POST_INELIGIBLE", "POST_LEAVE_MINE", "POST_LEAVE_JOB")
// changes nothing.
Result configure(Village& village, int site, std::string_view crop, std::int64_t worker,
                 bool paused);
// Puts the lot's pending seed (its seed trip, or a bare lot's older batch) back: into the store it
// came from when that is a farm or a warehouse with room, else into the first warehouse with
// room, else onto the ground at the lot's cell, bound for the manor.
void return_seed(Village& village, int lot, BuildingRecord& record);
// A contract at the site ends: its workers' field actions end and the pending seeds of the lot
// (of the whole group when the lot holds the plan) go back. Nothing for a site that is no farm.
void release_seeds(Village& village, int site);
// The lot is about to be removed: the farmers' actions on it end, its seed goes back, a ripe crop
// is reaped onto its cell and an unripe one gives its seed back (a regrowing one nothing), and a
// plan on it moves, with its farmer, to the group's first other lot.
void before_remove(Village& village, int site, BuildingRecord& record);
// Ends the resident's field action: its beat goes and a farmer's gesture and status are reset.
void cancel_action(Village& village, ResidentRecord& person);
// The record's plan is paused.
bool paused(const BuildingRecord& record);

// The load check of one farm record.
bool valid(const BuildingRecord& record);
// The load check of every group: where plans and seed trips may be, who may be their farmer,
// and that no planned block still holds an older production order.
bool valid_groups(const engine::Value& houses, const engine::Value& people);

// Generations of the block's plan (raised by every configure) and of a lot's record (raised when
// a farm is put on the lot and when it is removed). Records are values, so a beat knows the
// plan and the lot it began under by these, never by a saved key.
std::int64_t plan_generation(const Village& village, int site);
std::int64_t lot_generation(const Village& village, int lot);
void raise_lot_generation(Village& village, int lot);
// The resident's running beat, or nullptr.
FieldBeatRecord* beat(Village& village, std::int64_t id);
void drop_beat(Village& village, std::int64_t id);

// Hooks of the village: a farm lot of a managed block other than its anchor takes no contract of
// its own; a resident leaving gives back the seeds of his field; a new farm record.
bool post_taken(const Village& village, int site);
void resident_leaving(Village& village, ResidentRecord& person);
void house_added(Village& village, const HouseAdded& added);

}  // namespace vellmar::Fields
