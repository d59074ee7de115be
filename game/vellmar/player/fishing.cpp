// The fishing rules' questions: the fish table as a map, which fish bite where and when, what can
// be caught with the rods carried, the journal's order, the habitat line and the facing cast point.
#include "game/vellmar/player/fishing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar::Fishing {

namespace {

// Null for an id without a row in the fish table; callers test for it before reading a field.
const VlFish* row(std::string_view item) {
  return ConfigDB::tables().tbFish.get_item(std::string(item));
}

bool holds(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool in_season(const VlFish& f, std::int64_t season) {
  return std::find(f.seasons.begin(), f.seasons.end(), season) != f.seasons.end();
}

// The rods in one grid of the player (bag or hotbar), their highest level; 0 for none.
int best_in(const Village& sim, const char* grid) {
  const engine::Value* board = engine::find(sim.player, grid);
  const engine::Value* pieces = board ? engine::find(*board, "pieces") : nullptr;
  int best = 0;
  if (!pieces || !pieces->is_array()) return 0;
  for (const engine::Value& p : *pieces) {
    if (engine::get_text(p, "item") != "fishing_rod") continue;
    // A stored level of 0 or less is raised to 1, so a rod that is found gives at least 1 and a
    // result of 0 can only mean that the grid holds none. can_catch relies on that.
    best = std::max(best, int(std::max<std::int64_t>(1, engine::get_int(p, "rod_level", 1))));
  }
  return best;
}

// The bank cell the journal asks about: the village's downstream edge.
constexpr Cell JOURNAL_BANK{0, 48};

}  // namespace

// The map is kept between calls and refilled when the configuration's generation number changes.
// The reference stays good across a refill, but iterators into the map do not, so look an id up
// afresh instead of storing its iterator.
const std::map<std::string, double, std::less<>>& DIFFICULTY() {
  static std::map<std::string, double, std::less<>> table;
  static std::uint64_t built = ~std::uint64_t(0);
  if (built != ConfigDB::generation()) {
    table.clear();
    for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list()) table[f.id] = f.difficulty;
    built = ConfigDB::generation();
  }
  return table;
}

double REACH() { return ConfigDB::loaded() ? ConfigDB::cfg().fishing_reach : 3.0; }

bool sea_only(std::string_view item) {
  const VlFish* f = row(item);
  return f && holds(f->waters, "sea") && !holds(f->waters, "river") && !holds(f->waters, "pond");
}

bool is_champion(std::string_view item) {
  const VlFish* f = row(item);
  return f && f->champion;
}

int best_rod(const Village& sim) { return std::max(best_in(sim, "bag"), best_in(sim, "hotbar")); }

// A fish must pass every filter: water, season, hour, weather and, in the river, position. When
// both flags are set, sea wins over pond.
std::vector<std::string> compatible_fish(const Village& sim, Cell cell, bool sea, int river_height,
                                         bool pond) {
  const std::int64_t season = Calendar::season(sim.day);
  const double hour = Calendar::timeline(sim.clock) * 24.0;
  const bool wet = precipitation_strength(sim) > ConfigDB::cfg().fish_precipitation_threshold;
  const std::string_view water = sea ? "sea" : pond ? "pond" : "river";
  // With a height of 48 the downstream half starts at y = 24; the journal's bank cell at y = 48
  // therefore passes for downstream-only fish.
  const bool downstream = cell.y >= river_height / 2;
  std::vector<std::string> out;
  for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list()) {
    if (!holds(f.waters, water) || !in_season(f, season)) continue;
    // The interval is half open: with hours 6 to 18 a fish bites at 6.0 and no longer at 18.0.
    if (hour < f.min_hour || hour >= f.max_hour) continue;
    if (f.require_precipitation && !wet) continue;
    // The downstream rule binds in the river only, so a downstream-only fish that also lives in
    // the sea is not held back there.
    if (water == "river" && f.downstream_only && !downstream) continue;
    out.push_back(f.id);
  }
  return out;
}

// Asks about each water the fish lives in, then passes all the fish biting there through
// weighted_pool. The whole list is needed because a pool depends on its company: a level 1 rod
// draws harder fish only while no easy one is biting.
bool can_catch(const Village& sim, std::string_view item) {
  const int rod = best_rod(sim);
  const VlFish* f = row(item);
  if (rod <= 0 || !f) return false;
  const int skill = Skills::level(sim.player, "fish");
  for (const std::string& water : f->waters) {
    const auto biting = compatible_fish(sim, JOURNAL_BANK, water == "sea", 48, water == "pond");
    if (holds(weighted_pool(biting, rod, skill), item)) return true;
  }
  return false;
}

engine::Value journal_order(const Village& sim) {
  std::vector<std::string> available = compatible_fish(sim, JOURNAL_BANK, false);
  // A fish that bites in both waters stands twice in this list, whereas "ids" is built from the
  // table rows.
  for (std::string& id : compatible_fish(sim, JOURNAL_BANK, true)) available.push_back(id);
  const engine::Value* book = engine::find(sim.player, "quests");
  const engine::Value* guide = book ? engine::find(*book, "guide") : nullptr;
  const std::int64_t season = Calendar::season(sim.day);
  std::vector<std::string> groups[5];
  for (const VlFish& f : ConfigDB::tables().tbFish.get_data_list()) {
    const bool seen = guide && engine::find(*guide, f.id) != nullptr;
    const bool now = holds(available, f.id);
    // Groups run from 0 to 4: biting and not yet in the guide, biting and known, in season but not
    // biting and unknown, the same but known, out of season. An entry in the guide is enough to
    // count as known, whatever its tallies.
    const int group = now ? (seen ? 1 : 0) : in_season(f, season) ? (seen ? 3 : 2) : 4;
    // With rows a, B, c, D in one group and B and D champions, the group ends as D, B, a, c:
    // champions in reverse table order, the others in table order.
    std::vector<std::string>& g = groups[group];
    // Champions lead their group: each one goes in front of those before it.
    if (f.champion)
      g.insert(g.begin(), f.id);
    else
      g.push_back(f.id);
  }
  engine::Value ids = engine::Value::array();
  for (const auto& g : groups)
    for (const std::string& id : g) ids.push_back(id);
  engine::Value list = engine::Value::array();
  for (const std::string& id : available) list.push_back(id);
  engine::Value out = engine::Value::object();
  out["ids"] = std::move(ids);
  out["available"] = std::move(list);
  return out;
}

std::string habitat(std::string_view item) {
  const VlFish* f = row(item);
  if (!f) return "";
  const std::string sep = engine::tr("UI_LIST_SEPARATOR");
  auto join = [&sep](const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
  };
  std::vector<std::string> waters;
  if (holds(f->waters, "river"))
    waters.push_back(engine::tr(f->downstream_only ? "FISH_DOWNSTREAM" : "FISH_RIVERBANK"));
  if (holds(f->waters, "sea")) waters.push_back(engine::tr("FISH_FORT_COAST"));
  if (holds(f->waters, "pond")) waters.push_back(engine::tr("FISH_POND"));
  std::vector<std::string> seasons;
  for (auto s : f->seasons) seasons.push_back(Calendar::season_name(s));
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  std::string hours;
  if (f->min_hour <= cfg.dawn_hour && f->max_hour >= 24.0 + cfg.cutoff_hour) {
    hours = engine::tr("FISH_ALL_DAY");
  } else {
    // The hours are cut to the playable day, then wrapped at 24 for display. If dawn were 6 and
    // the cutoff 2, a row from 18 to 26 would read 18:00–02:00. Minutes are dropped, so 18.5 shows
    // as 18:00.
    const int from = int(std::floor(std::max(f->min_hour, cfg.dawn_hour))) % 24;
    const int to = int(std::floor(std::min(f->max_hour, 24.0 + cfg.cutoff_hour))) % 24;
    hours = engine::format("%02d:00–%02d:00", {from, to});
  }
  std::string out = join(waters) + "    " + join(seasons) + "    " + hours;
  if (f->require_precipitation) out += "    " + engine::tr("FISH_PRECIPITATION");
  return out;
}

CastPoint facing_cast_point(CastPoint bank, MapPoint forward, double height,
                            const std::function<bool(CastPoint)>& wet) {
  double fx = forward.x, fz = forward.y;
  const double length = std::hypot(fx, fz);
  // A zero direction cannot be normalised, as dividing by its length would give NaN; the heading
  // +z stands in for it.
  if (length > 0.0)
    fx /= length, fz /= length;
  else
    fx = 0.0, fz = 1.0;
  // All four distances are tried on one heading before turning to the next. Each share is below 1,
  // so the point stays within reach: at a reach of 3.0 they are 2.4, 1.5, 2.94 and 0.75 cells.
  static constexpr double SHARES[4] = {0.8, 0.5, 0.98, 0.25};
  const double reach = REACH();
  for (int k = 0; k < 16; ++k) {
    // Integer division pairs the steps: k = 0 gives 0°, 1 gives +22.5°, 2 gives -22.5°, 3 gives
    // +45°, and 15 gives +180°. The half turn is thus tried once.
    const double turn = double((k + 1) / 2) * 22.5 * std::numbers::pi / 180.0 * (k % 2 ? 1 : -1);
    const double c = std::cos(turn), s = std::sin(turn);
    const double dx = fx * c - fz * s, dz = fx * s + fz * c;
    for (double share : SHARES) {
      const CastPoint p{bank.x + dx * reach * share, height, bank.z + dz * reach * share};
      if (wet && wet(p)) return p;
    }
  }
  // This fallback has not passed the wet test, so callers cannot take the returned point as proof
  // of water.
  return {bank.x + fx * reach * 0.8, height, bank.z + fz * reach * 0.8};
}

CastPoint terrain_cast_point(CastPoint bank, MapPoint forward, const CastTerrain& terrain) {
  const double water = terrain.origin.y + terrain.waterline;
  return facing_cast_point(bank, forward, water, [&terrain](CastPoint p) {
    // Without a bed function no point counts as wet, and the search ends at the fallback straight
    // ahead.
    if (!terrain.bed_height) return false;
    // The bed and the waterline are both in the terrain's own space, so the point is shifted
    // before they are compared, while the returned height is in world space: an origin at y = 2
    // with a waterline of -0.18 gives 1.82.
    const MapPoint local{p.x - terrain.origin.x, p.z - terrain.origin.z};
    return terrain.bed_height(local, true) < terrain.waterline;
  });
}

}  // namespace vellmar::Fishing
