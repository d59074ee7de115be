// Friendships with the town's residents: one bond record per resident met, kept in the player
// record's `town_bonds`; how a talk or a gift goes; each resident's id, name and birthday; which
// pieces cannot be given; and the check of saved bonds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {
class Village;
struct TownResidentRecord;
}  // namespace vellmar

namespace vellmar::TownSocial {

// The bond ceiling, the configuration's `social_max_points`.
std::int64_t MAX_POINTS();

// A person's resident id: its "id", else its "home" and "slot" joined as "home02_0".
std::string key(const engine::Value& person);
std::string key(const TownResidentRecord& person);
// The translated name of the resident's row; the id itself when the table has no such row.
std::string name_text(const engine::Value& person);

// A town resident's birthday as a day of the year (1 to four seasons of days), from its id
// "home" + house number + "_" + slot: 1 + (((house - 1) * 9 + slot * 31 + 4) mod the year's
// days); -1 for an id of another form.
std::int64_t birthday(std::string_view resident_id);
// True when the village's day count falls on the resident's birthday, in any year.
bool is_birthday(std::string_view resident_id, std::int64_t day);
// The resident's favourite gift from the town resident table, or "" when it has none.
std::string favorite_gift(std::string_view resident_id);

// "" when the piece may be given; "TOWN_GIFT_KEEP" when nothing is held, its item has no row or
// the row forbids gifts; "TOWN_GIFT_NOT_EMPTY" when it carries a pocket that still holds pieces.
std::string gift_refusal(const ItemPieceRecord& piece);

// True for a well-formed `town_bonds`: a dictionary of dictionaries whose `points` is a whole
// number from 0 to MAX_POINTS, `gift_day` a whole number of at least -1, and `talk_day`, `week`
// and `gifts`, where present, whole numbers of at least 0. Whole numbers beyond +-(2^53 - 1)
// are refused, so no saved count overflows when it is read.
bool valid(const engine::Value& bonds);

// The player meets a resident: talking, or, when `gifting` or a bag piece id of 0 or more is
// given, handing over that bag piece or else the selected hotbar piece. Makes the bond record at
// the first meeting, counts the day's first talk and an accepted gift, and answers the dialogue
// page {"speaker", "text"}; the caller adds the choices.
engine::Value meet(Village& village, const engine::Value& person, bool gifting, int bag_piece = -1);

}  // namespace vellmar::TownSocial
