// Social rules of the town: what a resident may be handed, and its birthday.
#include "game/vellmar/town/social.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/calendar.hpp"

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

namespace {

// The whole number at the start of the text, or the fallback when it starts otherwise.
std::int64_t leading_number(std::string_view text, std::int64_t fallback) {
  std::int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() && end != text.data() ? n : fallback;
}

}  // namespace

std::int64_t birthday(std::string_view id) {
  std::int64_t house = 1, slot = 0;
  if (id.substr(0, 4) == "home") {
    const std::string_view rest = id.substr(4);
    house = leading_number(rest, 1);
    const std::size_t bar = rest.find('_');
    if (bar != std::string_view::npos) slot = leading_number(rest.substr(bar + 1), 0);
  }
  const std::int64_t year = 4 * Calendar::SEASON_DAYS;
  const std::int64_t n = ((house - 1) * 9 + slot * 31 + 4) % year;
  return 1 + (n < 0 ? n + year : n);
}

}  // namespace vellmar::TownSocial
