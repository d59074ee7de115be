// The riverside fishing hut's counter: the free first rod, rod upgrades, bait and floats, and the
// fish market that buys from the bag.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Runs the fishing hut's counter, where each action answers with the line to show the player.
// rod_service() gives the first rod or upgrades one and fit_rod() sells bait and floats; both
// require a talk with the shop's keeper, and upgrades and fittings work on the rod that
// _resolve_player_rod() settles on. sell_fish() pays for fish from the bag by the same
// _fish_value() that fish_quote() uses, so quote and payment agree. Paid trades set traded and
// raise inventory_revision.
constexpr const char* ROD = "fishing_rod";

// A piece without a level counts as level 1, and stored values outside 1 to 3 are pulled into that
// range before any price or skill is derived from them.
int rod_level(const ItemPieceRecord& piece) {
  return int(std::clamp<std::int64_t>(engine::get_int(piece, "rod_level", 1), 1, 3));
}

// The fishing level a rod of this level needs to go one up.
int upgrade_skill(int level) { return level == 1 ? 2 : 6; }

}  // namespace

// Collects the rods from the hotbar and the bag as copies of their pieces. The entries serve for
// choosing; a change to a rod has to go through Grid::find_piece() on the player's own board.
std::vector<TownStage::RodEntry> TownStage::_player_rods() const {
  std::vector<RodEntry> rods;
  if (!sim) return rods;
  const engine::Value held = hotbar_item(*sim);
  const std::int64_t held_id =
      engine::get_text(held, "item") == ROD ? engine::get_int(held, "id", -1) : -1;
  for (const char* board : {"hotbar", "bag"}) {
    const engine::Value* grid = engine::find(sim->player, board);
    const engine::Value* pieces = grid ? engine::find(*grid, "pieces") : nullptr;
    if (!pieces || !pieces->is_array()) continue;
    for (const engine::Value& piece : *pieces) {
      if (engine::get_text(piece, "item") != ROD) continue;
      const std::int64_t id = engine::get_int(piece, "id", -1);
      // A rod counts as held only on the hotbar, so a bag piece with the same id is not mistaken
      // for it.
      rods.push_back({piece, id, board, std::string(board) == "hotbar" && id == held_id});
    }
  }
  // The rod in hand comes first, then the higher level, then the hotbar before the bag, then the
  // lower id. A held level 1 rod therefore stands before a level 3 rod in the bag.
  std::stable_sort(rods.begin(), rods.end(), [](const RodEntry& a, const RodEntry& b) {
    if (a.held != b.held) return a.held;
    if (rod_level(a.piece) != rod_level(b.piece)) return rod_level(a.piece) > rod_level(b.piece);
    if (a.board != b.board) return a.board == "hotbar";
    return a.id < b.id;
  });
  return rods;
}

// Keeps the selected rod while it is still on the same board. Otherwise the first in the sorted
// list becomes the selection and is remembered; with no rods the old selection stays as it was.
std::optional<TownStage::RodEntry> TownStage::_resolve_player_rod() {
  const std::vector<RodEntry> rods = _player_rods();
  if (rods.empty()) return std::nullopt;
  for (const RodEntry& r : rods)
    if (r.id == selected_tackle_rod_id && r.board == selected_tackle_rod_board) return r;
  selected_tackle_rod_id = rods.front().id;
  selected_tackle_rod_board = rods.front().board;
  return rods.front();
}

std::string TownStage::rod_service(bool upgrade) {
  if (!sim || room_id != FISH_HUT || !room || !shop_open(FISH_HUT) || speaker_id < 0 ||
      speaker_id != shopkeeper())
    return engine::tr("请到钓鱼小屋来。");
  Village& v = *sim;
  if (!upgrade) {
    if (v.day < 2)
      return engine::tr("今天的货船要明早才靠岸。我给你留一根竹竿，明天再来取吧。");
    if (engine::get_bool(v.player, "received_rod")) return engine::tr("你已经领过竹竿。");
    if (!player_add_item(v, ROD)) return engine::tr("行囊放不下了。");
    // Set only after the rod has found a place, so a player with a full pack can come back for it.
    // sell_fish() refuses until this is set.
    v.player["received_rod"] = true;
    // The rod counter's work is done: the hut is an ordinary shop from now on.
    active_shop.clear();
    return engine::tr(
        "渔铺掌柜把一根竹钓竿递到你手里，嘱咐你去河岸边甩竿，钓上头一条河鱼就拿回小屋来称一称。");
  }
  const std::optional<RodEntry> rod = _resolve_player_rod();
  if (!rod) return engine::tr("随身行囊与快捷栏未带钓竿，请先带上钓竿再来升级。");
  const int level = rod_level(rod->piece);
  // A level 3 rod must pass over this test, because upgrade_skill() would answer 6 for it and a
  // less skilled player would be told to practise instead of hearing that the rod is at its
  // highest.
  if (level < 3 && Skills::level(v.player, "fish") < upgrade_skill(level))
    return engine::tr("再练练手，钓鱼二级可换二级竿，六级可换三级竿。");
  if (level >= 3) return engine::tr("钓竿已达最高等级。");
  // The price grows with the current level: from 1 to 2 costs UPGRADE_PRICE once, from 2 to 3
  // twice.
  const std::int64_t price = UPGRADE_PRICE * level;
  if (v.copper < price) return engine::tr("铜钱不足。");
  // The resolved entry is a copy, so the real piece is found again by board and id. This happens
  // before the payment, and a failed lookup costs nothing.
  ItemPieceRecord* piece = Grid::find_piece(v.player[rod->board], int(rod->id));
  if (!piece) return engine::tr("随身行囊与快捷栏未带钓竿，请先带上钓竿再来升级。");
  cash_change(v, "cost", -price);
  traded = true;
  if (cue) cue("loot", {float(position_2d.x), 0.0f, float(position_2d.y)});
  (*piece)["rod_level"] = std::int64_t(level + 1);
  ++v.inventory_revision;
  // Reaching level 2 selects bait and level 3 float, which gives the story keys S18_bait and
  // S18_float. The story is only left pending here.
  const std::string stage = level + 1 == 2 ? "bait" : "float";
  if (engine::get_text(v.player, "training") != "skip" && !Quests::story_seen(v, "S18_" + stage))
    pending_shop_story = ShopStory{"S18", engine::Value{{"stage", stage}}, "S18_" + stage};
  return engine::format(engine::tr("已升级至%d级钓竿。"), {level + 1});
}

// Takes bait, wide or steady as the gear. Anything else falls through to an empty answer with
// nothing charged.
std::string TownStage::fit_rod(const std::string& gear) {
  if (!sim || room_id != FISH_HUT || !room || !shop_open(FISH_HUT) || speaker_id < 0 ||
      speaker_id != shopkeeper())
    return engine::tr("请到鱼行柜前。");
  Village& v = *sim;
  const std::optional<RodEntry> rod = _resolve_player_rod();
  ItemPieceRecord* piece = rod ? Grid::find_piece(v.player[rod->board], int(rod->id)) : nullptr;
  if (!piece) return engine::tr("随身行囊与快捷栏未带钓竿，请先带上钓竿再来整备。");
  const int level = rod_level(*piece);
  // The closing steps shared by bait and floats, run after the payment and the change to the
  // piece.
  const auto fitted = [&] {
    traded = true;
    ++v.inventory_revision;
    if (cue) cue("loot", {float(position_2d.x), 0.0f, float(position_2d.y)});
  };
  if (gear == "bait") {
    if (level < 2 || !Quests::has_mail(v, "bait"))
      return engine::tr("需二级竿，钓鱼二级后次晨收到装饵来信。");
    if (v.copper < BAIT_PRICE) return engine::tr("铜钱不足。");
    cash_change(v, "cost", -BAIT_PRICE);
    // New bait is added to what is left, and a negative stored count is treated as zero.
    const std::int64_t bait = std::max<std::int64_t>(0, engine::get_int(*piece, "bait")) + BAIT_UNITS;
    (*piece)["bait"] = bait;
    fitted();
    return engine::format(engine::tr("已装配，余饵 %d 份"), {bait});
  }
  if (gear == "wide" || gear == "steady") {
    if (level < 3) return engine::tr("浮标需要三级竿。");
    // Asking for the float already fitted is refused before the payment, while changing to the
    // other kind costs the full price again.
    if (engine::get_text(*piece, "float") == gear) return engine::tr("已经装好这个浮标了。");
    if (v.copper < FLOAT_PRICE) return engine::tr("铜钱不足。");
    cash_change(v, "cost", -FLOAT_PRICE);
    (*piece)["float"] = gear;
    fitted();
    return engine::format(engine::tr("已换装%s。"), {engine::tr(gear == "wide" ? "宽漂" : "沉漂")});
  }
  return "";
}

std::int64_t TownStage::_fish_value(const ItemPieceRecord& piece) const {
  const std::string item = engine::get_text(piece, "item");
  const std::vector<double>& factors = ConfigDB::cfg().quality_multipliers;
  const std::size_t stars = std::size_t(std::clamp(Grid::quality(piece), 0, 3));
  // A quality without an entry in the configured list sells at the plain base price.
  const double factor = stars < factors.size() ? factors[stars] : 1.0;
  // std::llround takes halves away from zero, at both roundings.
  const std::int64_t graded = std::llround(double(Economy::market_base(item)) * factor);
  const double bonus = sim ? Skills::bonus(sim->player, "fish", 1) : 0.0;
  // The bonus applies to the price already rounded for quality. With a base of 5, a factor of 1.5
  // and a bonus of 0.1, 7.5 becomes 8, then 8.8 becomes 9; rounding only once would give 8.
  return std::llround(double(graded) * (1.0 + bonus));
}

// Looks only in the bag, as the sale does. The first value is what a single sale would fetch, and
// the total adds each piece at its own quality.
TownStage::FishQuote TownStage::fish_quote(const std::string& item) const {
  FishQuote q;
  if (!sim) return q;
  const engine::Value* bag = engine::find(sim->player, "bag");
  const engine::Value* pieces = bag ? engine::find(*bag, "pieces") : nullptr;
  if (!pieces || !pieces->is_array()) return q;
  for (const engine::Value& piece : *pieces) {
    if (engine::get_text(piece, "item") != item) continue;
    const std::int64_t value = _fish_value(piece);
    if (q.count == 0) q.first = value;
    q.count += Grid::amount(piece);
    q.all += value * Grid::amount(piece);
  }
  return q;
}

std::string TownStage::sell_fish(const std::string& item, bool all_of_kind) {
  if (!sim || !engine::get_bool(sim->player, "received_rod") || room_id != FISH_HUT || !room ||
      !shop_open(FISH_HUT) || !ConfigDB::tables().tbFish.get_item(item))
    return engine::tr("鱼行目前不收货。");
  Village& v = *sim;
  engine::Value& bag = v.player["bag"];
  const engine::Value* listed = engine::find(bag, "pieces");
  // A copy: taking units changes the bag's own list under the walk.
  const engine::Value pieces = listed && listed->is_array() ? *listed : engine::Value::array();
  std::int64_t sold = 0, total = 0;
  for (const engine::Value& piece : pieces) {
    if (engine::get_text(piece, "item") != item) continue;
    const std::int64_t value = _fish_value(piece);
    // Payment follows the units really taken. One unit worth 8 and a stack of three worth 10 each,
    // all sold, give 4 sold and a total of 38.
    const int taken =
        Grid::take_units(bag, int(engine::get_int(piece, "id")), all_of_kind ? Grid::amount(piece) : 1);
    sold += taken;
    total += value * taken;
    // A single sale ends at the first matching piece, the one fish_quote() priced as first.
    if (!all_of_kind) break;
  }
  if (sold == 0) return engine::tr("SHOP_FISH_MISSING");
  cash_change(v, "sales", total);
  ++v.inventory_revision;
  traded = true;
  Quests::record(v, "sold", sold);
  if (cue) cue("coin", {float(position_2d.x), 0.0f, float(position_2d.y)});
  return engine::format(engine::tr("SHOP_FISH_SALE"), {Economy::result_name(item), sold, total});
}

}  // namespace vellmar
