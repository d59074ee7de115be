// Social rules of the town: what a resident may be handed, its birthday and its favourite gift.
#include "game/vellmar/town/social.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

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

// The whole number at the front of `text`, moved past; -1 when it does not start with a digit.
std::int64_t take_number(std::string_view& text) {
  std::int64_t n = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || n < 0) return -1;
  text.remove_prefix(std::size_t(end - text.data()));
  return n;
}

}  // namespace

std::int64_t birthday(std::string_view id) {
  constexpr std::string_view HOME = "home";
  if (id.substr(0, HOME.size()) != HOME) return -1;
  id.remove_prefix(HOME.size());
  const std::int64_t n = take_number(id);
  if (n < 0 || id.empty() || id.front() != '_') return -1;
  id.remove_prefix(1);
  const std::int64_t m = take_number(id);
  if (m < 0 || !id.empty()) return -1;
  const std::int64_t year = 4 * std::max<std::int64_t>(1, Calendar::SEASON_DAYS);
  return 1 + (((n - 1) * 9 + m * 31 + 4) % year + year) % year;
}

std::string favorite_gift(std::string_view id) {
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(id);
  return row != nullptr ? row->favorite_gift : std::string();
}

}  // namespace vellmar::TownSocial
