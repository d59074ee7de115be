// Buyback: selling back for copper a tool the player has a spare of, or a whole pack lying in
// storage, whose contents go into the worn pack.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Buyback {

// The tool family sold back by: "pick", "axe", "hoe", "scythe", "fishing_rod", "watering_can",
// or "" for an item that is never sold back.
std::string family(std::string_view item);
// The piece is a spare: another piece of its family in the bag or the hotbar is at least as good
// (a rod's level, another tool's tier). A baited rod is never a spare. The piece itself is told
// apart by being that very record (or a copy carrying its stamp, Pack::hold).
bool can_return_tool(const PlayerRecord& player, const ItemPieceRecord& piece);
// Sells back the piece lying in `source` at the day's sale price: "" on success, else the key
// "BUYBACK_CHANGED" (the piece is no longer that very piece of the grid), "BUYBACK_WEAR_FIRST"
// (a pack, and no pack is worn), "PACK_RECYCLE_NO_SPACE" (its contents would not fit the worn
// bag) or "BUYBACK_KEEP" (not a spare). A refusal changes nothing.
std::string buy(Village& village, ItemGridRecord& source, const ItemPieceRecord& piece);

}  // namespace vellmar::Buyback
