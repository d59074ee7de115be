// The player's skill levels, work effort, experience, harvest quality, extra wood and sale skills.
#include "game/vellmar/skills/skills.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Skills {
namespace {

// Turns stored experience into levels, and levels into stamina costs, extra wood and news. The
// player record holds only points under "proficiency"; levels are counted from the configured
// thresholds at each call, so a changed table takes effect without converting a save. gain() is
// the one function here that writes, and it stays within the limits valid() checks. Skills are
// looked up through row_of(), whose null for an unknown skill leads to level 0, no effort
// reduction and no gain.
const VlProficiency* row_of(std::string_view skill) {
  return ConfigDB::tables().tbProficiency.get_item(skill);
}

int level_at(const VlProficiency* row, std::int64_t xp) {
  if (!row) return 0;
  int reached = 0;
  // With thresholds 0, 60 and 160, 170 points reach all three and give level 3.
  for (const std::int64_t threshold : row->thresholds) reached += xp >= threshold ? 1 : 0;
  return reached;
}

}  // namespace

const std::vector<std::int64_t>& thresholds(std::string_view skill) {
  // Static because a reference is returned; a local vector would be gone before the caller reads
  // it.
  static const std::vector<std::int64_t> none;
  const VlProficiency* row = row_of(skill);
  return row ? row->thresholds : none;
}

std::int64_t experience(const PlayerRecord& player, std::string_view skill) {
  const engine::Value* skills = engine::find(player, "proficiency");
  return skills ? engine::get_int(*skills, skill, 0) : 0;
}

int level(const PlayerRecord& player, std::string_view skill) {
  return level_at(row_of(skill), experience(player, skill));
}

double STAMINA_PER_EFFORT() { return ConfigDB::cfg().stamina_per_effort; }

double effort(const PlayerRecord& player, std::string_view skill, double base) {
  const VlProficiency* row = row_of(skill);
  // Level 1 is the unreduced cost, so level 3 takes off two steps. The career bonus then
  // multiplies what is left instead of adding to this reduction.
  const double reduction = row ? row->effort_reduction_per_level * (level(player, skill) - 1) : 0;
  return base * STAMINA_PER_EFFORT() * (1.0 - reduction) * (1.0 - bonus(player, skill, 0));
}

void gain(Village& village, std::string_view skill, std::int64_t amount) {
  const VlProficiency* row = row_of(skill);
  if (!row || row->thresholds.empty() || amount <= 0) return;
  const std::int64_t before = experience(village.player, skill);
  const std::int64_t after = std::min(before + amount, row->thresholds.back());
  if (!village.player["proficiency"].is_object())
    village.player["proficiency"] = engine::Value::object();
  village.player["proficiency"][std::string(skill)] = after;
  const int now = level_at(row, after);
  // Compares levels, not points, so a gain that crosses two thresholds writes one report with the
  // final level.
  if (now > level_at(row, before))
    village.log_key("NEWS_RANK", engine::Value::array({std::string(skill), now}));
}

int crop_quality(std::int64_t weather_seed, std::int64_t day, int site, int farming_level) {
  const std::int64_t roll =
      engine::stable_hash_of({engine::Value(weather_seed), engine::Value(day), engine::Value(site),
                              engine::Value("harvest")}) %
      100u;
  const std::int64_t level = farming_level;
  // One roll serves all three tests, so the bands nest. At level 8, rolls 0 and 1 give 3 stars, 2
  // to 24 give 2, 25 to 47 give 1 and the rest 0.
  if (level >= 8 && roll < 2 * (level - 7)) return 3;
  if (level >= 4 && roll < 5 * (level - 3)) return 2;
  return roll < 8 + 5 * level ? 1 : 0;
}

int wood_bonus(const PlayerRecord& player) {
  const int wood = level(player, "wood");
  return (wood >= 4 ? 1 : 0) + (wood >= 7 ? 1 : 0);
}

std::string sale_skill(const Village&, std::string_view item) {
  // The first match wins, so the order matters: a crop that is also a recipe's output sells as
  // farming and never reaches the recipe scan.
  if (std::find(Crops::PRODUCTS().begin(), Crops::PRODUCTS().end(), item) !=
      Crops::PRODUCTS().end()) {
    return "farm";
  }
  if (ConfigDB::tables().tbFish.get_item(item) != nullptr) return "fish";
  if (item == "wood") return "wood";
  const std::vector<std::string>& ores = ConfigDB::cfg().mine_ores;
  if (item == "rock" || item == "ore" || std::find(ores.begin(), ores.end(), item) != ores.end()) {
    return "stone";
  }
  for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list()) {
    if (row.output == item) return "craft";
  }
  return "";
}

bool valid(const engine::Value& value) {
  if (!value.is_object()) return false;
  for (const auto& [id, xp] : value.items()) {
    const VlProficiency* row = row_of(id);
    // Must come before the conversion to double below, which cannot work on text.
    if (row == nullptr || !Grid::integer(xp)) return false;
    // A skill without thresholds has a cap of 0, so only 0 points pass.
    const double cap = row->thresholds.empty() ? 0.0 : static_cast<double>(row->thresholds.back());
    const double points = xp.get<double>();
    if (points < 0 || points > cap) return false;
  }
  return true;
}

}  // namespace vellmar::Skills
