// Gift rules of the town: what a resident may be handed.
#include "game/vellmar/town/social.hpp"

#include <nlohmann/json.hpp>

namespace vellmar::TownSocial {

std::string gift_refusal(const ItemPieceRecord& piece) {
  const std::string item = engine::get_text(piece, "item");
  // The item's own rule, without its pocket: a pocket is judged by whether it is empty.
  const engine::Value bare = {{"item", item}};
  if (!Grid::knows(item) || !Grid::can_relinquish(bare)) return "TOWN_GIFT_KEEP";
  if (const engine::Value* pocket = engine::find(piece, "pocket")) {
    const engine::Value* pieces = engine::find(*pocket, "pieces");
    if (pieces && pieces->is_array() && !pieces->empty()) return "TOWN_GIFT_NOT_EMPTY";
  }
  return "";
}

}  // namespace vellmar::TownSocial
