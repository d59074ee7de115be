// Tilling and filling in a whole field block by the player's hand.
#include "game/vellmar/labour/field_groups.hpp"

#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Fields {

// All refusals are settled from the block's summary before the first lot is touched. The lots then
// go through apply_tool one by one, so each pays its own stamina and earns its own skill.
Result till(Village& village, int site) {
  const FarmGroupInfoRecord summary = info(village, site);
  const engine::Value piece = hotbar_item(village);
  if (!Rural::is_hoe(engine::get_text(piece, "item"))) return Result(false, "FARMS_NEED_HOE");
  const engine::Value& tillable = summary["tillable"];
  if (tillable.empty()) return Result(false, "FARMS_BLOCKED");
  const PlayerRecord& player = village.player;
  // A cost equal to the stamina left is accepted, and a player with no stamina recorded is taken
  // to have the maximum.
  if (engine::get_bool(player, "passed_out") ||
      engine::get_real(summary, "cost") >
          engine::get_real(player, "stamina", Homestead::max_stamina())) {
    return Result(false, "FARMS_ENERGY");
  }
  std::int64_t tilled = 0;
  for (const engine::Value& lot : tillable) {
    const Homestead::ToolAnswer answer =
        Homestead::apply_tool(village, engine::to_int(lot), piece, "till");
    if (const Result* refused = std::get_if<Result>(&answer); refused != nullptr && !refused->ok) {
      // Only what was tilled is counted; with nothing tilled the refusal is the answer.
      if (tilled == 0) return *refused;
      // The lots done so far stay tilled: a refusal at the third of five lots ends with
      // "FARMS_TILLED" and 2.
      break;
    }
    ++tilled;
  }
  return Result(true, "FARMS_TILLED", {tilled});
}

// The first field with a warning settles it, and its own text is replaced by the one general
// warning.
std::string fill_warning(Village& village, int site) {
  for (const int lot : plots(village, site)) {
    if (!field_removal_warning(village, lot).empty()) return engine::tr("FARMS_WARN");
  }
  return "";
}

Result fill(Village& village, int site) {
  // The list is taken once, so the loops and the final count do not depend on fields vanishing as
  // they are removed.
  const std::vector<int> group = plots(village, site);
  if (group.empty()) return Result(false, "FIELD_SELECT");
  // Every field is checked before the second loop starts, so one that may not be removed stops the
  // work while the whole block still stands.
  for (const int lot : group) {
    Result check = demolition_check(village, demolition_target(village, lot));
    if (!check.ok) return check;
  }
  for (const int lot : group) {
    Result removed = demolish(village, lot, lot, "farm");
    if (!removed.ok) return removed;
  }
  return Result(true, "FARMS_FILLED", {static_cast<std::int64_t>(group.size())});
}

}  // namespace vellmar::Fields
