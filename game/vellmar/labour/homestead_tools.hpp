// Homestead: performing a planned use of a hotbar piece on a lot (harvesting, tilling, sowing,
// refilling and watering, eating). It works through the player's field labour, so it sits with it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Homestead {

// A translated text (possibly empty), or a Result whose message the caller shows.
using ToolAnswer = std::variant<std::string, Result>;

// Performs the effect when planning the use again still gives it, spending the stamina of its
// base cost (less 0.4 per tool tier above the first, at least 1) as farming effort. A changed
// plan answers a failed Result with the plan's key, else the plan's message; a player who passes
// out answers the failed "TOOL_PASSED_OUT" and nothing else happens. `piece` is the hotbar piece
// used (or a copy of it); the effect changes the hotbar's own piece with its id.
ToolAnswer apply_tool(Village& village, int site, const ItemPieceRecord& piece,
                      std::string_view effect);
// apply_tool with a Result turned into its message.
std::string apply_use(Village& village, int site, const ItemPieceRecord& piece,
                      std::string_view effect);

}  // namespace vellmar::Homestead
