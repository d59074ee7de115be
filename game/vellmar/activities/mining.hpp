// The village mine: its miners and their picks, hiring, exchanging and releasing them, the ore a
// miner digs in a day, and the shift and dawn as the rest of the village calls them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Mining {

// A mine's record keeps "miners": the resident's id written as text -> the item id of the pick
// he holds. A resident is a miner there exactly when his id is a key; the mine owns the pick
// until he is released or leaves.

// Where a pick offered to a miner lies: the player's bag, the hotbar, or (any other value) the
// stock of the warehouse at that site.
inline constexpr int PACK = -1;
inline constexpr int BELT = -2;

// One pick the player may hand to a miner (PickOptionRecord): "source" (PACK, BELT or a
// warehouse site), "piece" (its id in that grid), "item" and "slot" (the piece's column + 1,
// which is the hotbar slot number on the BELT).
using PickOptionRecord = engine::Value;

// The mine's four ores from the commonest (index 0) to the rarest (3): the configuration's
// "mine_ores", read where it is used (later entries of the list are never read).
const std::vector<std::string>& ORES();

// How many strikes a blow of the pick takes off a rock, by its tool tier 0 to 4: 0, 1, 2, 2, 3
// (a tier below 0 counts as 0, above 4 as 4); pick_power is that of the item's tier.
int power_for_tier(int tier);
int pick_power(std::string_view item);

// The site of the first mine, in house order, whose miners list the resident; -1 for none.
// Ruined mines count: their miners stay hired. Read from an index of the mines, built again
// when the buildings or the land change or when `posts_revision` is raised, which every change
// of a mine's "miners" must do.
int site_for(const Village& village, std::int64_t id);
int site_for(const Village& village, const ResidentRecord& resident);
// Compares the index with every mine's "miners" as they are now and drops it when one differs,
// so that a record written without raising `posts_revision` is read right from here on. The
// step runs it first.
void recheck_index(const Village& village);
// The residents who may be hired at the mine, in the residents' order: a home, no guard post, no
// workplace contract, no mine post anywhere, fit for duty, and a dry-land way from the home to
// the mine.
std::vector<std::int64_t> candidates(Village& village, int site);
// The picks the player may hand over at the mine: the bag, then each warehouse that is not in
// ruins and can be reached from the mine on dry land (in site order), then the hotbar; every
// pick piece of each grid in the grid's order.
std::vector<PickOptionRecord> pick_options(Village& village, int site);

// Hires the resident with one unit of the piece from the source, or, given the miner's current
// pick as `replaced`, exchanges it for that piece (the two picks change hands in place). An
// `expected` item, when given, must be the piece's. Answers the translated message; a refusal
// changes nothing.
std::string assign(Village& village, int site, std::int64_t id, int piece, int source = PACK,
                   std::string_view expected = "", std::string_view replaced = "");
// Takes the resident off the mine (a digger stops and idles); his pick goes into the bag, or lies
// at the mine bound for it when the bag is full. Answers the translated message.
std::string release(Village& village, int site, std::int64_t id);
// Releases every miner of the mine, as above, before the mine is pulled down.
void release_all(Village& village, int site);
// A resident who left the village: his pick is dropped at every mine that lists him, bound for
// it, and the entries go.
void resident_left(Village& village, std::int64_t id);

// The ore one miner digs on one day: item -> units. A level + tier units, each the stable roll of
// [seed, day, site, id, unit, "ore"] against the richness 6 x level + 7 x tier.
engine::Value output_for(std::int64_t seed, std::int64_t day, int site, std::int64_t id,
                         std::int64_t level, int tier);
// A saved "miners" value of a mine of the level: at most `level` entries, each key a whole
// number of at least 0 written as text, each value a pick.
bool valid_workers(const engine::Value& miners, std::int64_t level);

// A miner's step during the shift hours (the end hour is not part of it): he walks to his place
// before the mine's door and digs there. True while the mine keeps him (also when not even the
// door can be reached); false outside the hours, for a resident of no mine and at a ruined mine,
// so that his other work or rest runs.
bool shift(Village& village, ResidentRecord& resident, double seconds);
// The day's ore of every standing mine, stored into its stock at the day change: the sum of its
// fit miners who can walk from home to the mine, each item stored whole or not at all, and the
// news of the units stored when there are any.
void dawn(Village& village);

}  // namespace vellmar::Mining
