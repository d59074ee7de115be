// The guided player's tab tutorials: an arrow at a book tab when its page has something to offer
// (seeds waiting in the pack, several main stories open, the means for a storehouse), each shown
// once and marked seen only when its guide really started.
#include <functional>
#include <string_view>

#include "engine/ui/button.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// A missing board, or one whose "pieces" is not an array, counts as holding no seed. Only the
// item's prefix is compared, so a new seed kind is found as long as its name begins with "seed_".
bool holds_seed(const PlayerRecord& player, const char* board) {
  const engine::Value* grid = engine::find(player, board);
  const engine::Value* pieces = grid ? engine::find(*grid, "pieces") : nullptr;
  if (!pieces || !pieces->is_array()) return false;
  for (const engine::Value& piece : *pieces)
    if (engine::get_text(piece, "item").starts_with("seed_")) return true;
  return false;
}

// Ruined houses are passed over, so a village whose storehouses all lie in ruins can still be
// shown the building tip.
bool standing_warehouse(const Village& sim) {
  for (int site : sim.sites("warehouse")) {
    const BuildingRecord* house = sim.house(site);
    if (house && !engine::get_bool(*house, "ruined")) return true;
  }
  return false;
}

struct TabTip {
  std::string_view flag, page, title, body;
  std::function<bool(VillageScene&, std::int64_t guide_step)> holds;
};

// The order is the priority, since the check stops at the first guide that starts. The bag tip
// needs a step below 3 and the other two need 5 or more, so at steps 3 and 4 none of them holds.
const TabTip TIPS[] = {
    {"tab_tip_bag_seed", "行囊", "TUTORIAL_TAB_BAG_SEED_TITLE", "TUTORIAL_TAB_BAG_SEED_BODY",
     [](VillageScene& s, std::int64_t step) {
       return step < 3 && holds_seed(s.sim().player, "bag") &&
              !holds_seed(s.sim().player, "hotbar");
     }},
    {"tab_tip_quest_journal", "任务", "TUTORIAL_TAB_QUEST_TITLE", "TUTORIAL_TAB_QUEST_BODY",
     [](VillageScene& s, std::int64_t step) {
       return step >= 5 && s.quest_card &&
              Quests::open_stories_by_kind(s.sim(), "main").size() >= 2;
     }},
    {"tab_tip_build_catalog", "营造", "TUTORIAL_TAB_BUILD_TITLE", "TUTORIAL_TAB_BUILD_BODY",
     [](VillageScene& s, std::int64_t step) {
       if (step < 5 || standing_warehouse(s.sim())) return false;
       const ConstructionQuoteRecord quote = construction_quote(s.sim(), "warehouse");
       // Both materials must be covered: against a quote of 10 wood and 4 rock, a stock of 30 wood
       // and 3 rock does not hold.
       return construction_stock(s.sim(), "wood") >= quote.wood &&
              construction_stock(s.sim(), "rock") >= quote.rock;
     }},
};

}  // namespace

void VillageScene::check_tab_tutorials() {
  if (!sim_ || !hotbar_tutorial) return;
  const PlayerRecord& p = sim_->player;
  if (engine::get_text(p, "training") != "guided" || !engine::get_bool(p, "hotbar_guided")) return;
  if (!tips_allowed() || !tab.empty() || !tool_.empty() || hotbar_tutorial->is_active()) return;
  if (engine::get_bool(p, "inside_manor") || coastal_watch || village_book) return;
  const std::int64_t step = engine::get_int(p, "guide_step");
  for (const TabTip& tip : TIPS) {
    if (Quests::story_seen(*sim_, tip.flag) || !tip.holds(*this, step)) continue;
    // A guide that does not start leaves its flag unset, so the tip is tried again on a later
    // call, and this call moves on to the next tip.
    if (!hotbar_tutorial->start_tab_guide(std::string(tip.page), std::string(tip.title),
                                          std::string(tip.body)))
      continue;
    // Marked only after the start succeeded; marking it earlier would lose the tip for good
    // whenever the guide could not open.
    Quests::mark_story_seen(*sim_, tip.flag);
    return;
  }
}

}  // namespace vellmar
