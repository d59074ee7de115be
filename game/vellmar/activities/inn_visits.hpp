// Inn: travellers who lodge at the village's inns on the merchants' land-visit days, pay for a
// room, buy from the inn's shelf, eat at a restaurant and stroll about at midday.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
struct HouseAdded;
}  // namespace vellmar

namespace vellmar::Inn {

// An inn's record keeps "rate" (0, 1 or 2: the base fee, +25 % or +50 %), "shop_open" (guests
// may buy from its stock) and "stay" (InnStayRecord): {"day" the traveller day the rooms were
// rolled, "rooms" [0 to 2 room records in arrival order]}. A room record holds "lodging" (the fee
// paid, 0 until the guest reaches the inn), "goods" (the price of what it bought, 0 until then),
// "fee" (the fee fixed when the room was rolled) and, once served, "meal" (its midday bill).
using InnStayRecord = engine::Value;

// Hours of a traveller day: the first room's guest is there from 7 (the second's from 8) and
// the inn's shop closes at 20.
inline constexpr int FIRST_ARRIVAL = 7;
inline constexpr int SHOP_CLOSE = 20;
// Prosperity from which an inn of level 1 lets a second room.
inline constexpr int SECOND_GUEST_SCORE = 40;
// Percent chance that a room is taken, by rate.
inline constexpr std::array<int, 3> DEMAND = {100, 85, 70};
// Hours of the midday meal and stroll for the first room's guest; the second's are an hour later.
inline constexpr int MIDDAY_START = 11;
inline constexpr int MIDDAY_END = 15;

// The first land-visit day on or after `day` of the merchants' land schedule: its first day,
// then every interval.
std::int64_t visit_day(std::int64_t day);

// A new building: the village's first inn makes today a visit day when the schedule says so.
void house_added(Village& village, const HouseAdded& added);

// The inn's rate 0 to 2 (0 when missing, out of range values held to the range).
int rate(const BuildingRecord& inn);
// A night's fee: (6 + 2 x level) x (1 + 0.25 x rate), halves rounded up.
std::int64_t room_fee(const BuildingRecord& inn);
// The percent chance that a room is taken at the inn's rate.
int demand(const BuildingRecord& inn);
// Rooms let a day: 2 from level 2 or from SECOND_GUEST_SCORE prosperity, else 1.
int capacity(const Village& village, const BuildingRecord& inn);

// One step of every inn's guests; the village calls it every step after the harbour.
void advance(Village& village, double seconds);
// Every guest leaves with its walking plan.
void clear(Village& village);

// A piece of the inn's stock guests may buy: it may be given away (and everything in it) and it
// is cloth, a canteen dish or a fish.
bool eligible(const Village& village, const ItemPieceRecord& piece);
// What a guest pays for one unit: 1.25 x today's sale price at the piece's quality, rounded up.
std::int64_t price(const Village& village, const ItemPieceRecord& piece);

// The inn's status for its window, four lines: today's lodged rooms, the day's state or the next
// traveller day, the last stay's receipt (when it has one) and the inn's rule.
std::string summary(Village& village, int site, const BuildingRecord& inn);

// An inn record of a save on `today`: a whole rate 0 to 2, a bool shop, and a stay of a day 1 to
// today with at most two rooms, each with whole lodging and goods of 0 or more and whole fee and
// meal above 0 where present.
bool valid(const engine::Value& inn, std::int64_t today);

}  // namespace vellmar::Inn
