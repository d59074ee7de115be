// The pack module's tables of pack sizes and personal recipes, derived from the configuration.
#include <mutex>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar::Pack {
namespace {

// The row pointers in `personal` lead into the configuration's own list, so they belong to the
// generation they were built from.
struct Tables {
  std::uint64_t generation = 0;
  std::map<std::string, const VlRecipe*, std::less<>> personal;
  std::map<std::string, Materials, std::less<>> smith;
  std::map<std::string, Materials, std::less<>> workshop;
};

Materials materials_of(const VlRecipe& row) {
  Materials out;
  for (const auto& [item, count] : row.materials) out.emplace_back(item, count);
  return out;
}

// Built on first use and again whenever the configuration has been replaced (tests do so).
const Tables& tables() {
  static std::mutex lock;
  static Tables built;
  const CfgTables& config = ConfigDB::tables();
  std::lock_guard<std::mutex> guard(lock);
  // The generation number is the only test of freshness; while it matches, no row is read again.
  if (built.generation == ConfigDB::generation()) return built;
  Tables fresh;
  fresh.generation = ConfigDB::generation();
  for (const VlRecipe& row : config.tbRecipe.get_data_list()) {
    if (row.scope == "pack_smith") {
      fresh.smith[row.output] = materials_of(row);
    } else if (row.scope == "pack_workshop") {
      fresh.workshop[row.output] = materials_of(row);
    } else {
      // Rows of other scopes must skip the shared line below, or they would appear among the
      // personal recipes.
      continue;
    }
    fresh.personal[row.output] = &row;
  }
  // The new tables are finished before they replace the old ones, so an exception while building
  // leaves the old set and its generation, and the next call tries again. References handed out
  // earlier should not be kept across a rebuild.
  built = std::move(fresh);
  return built;
}

// The size is looked up at each call rather than stored in Tables, so WIDTH and HEIGHT follow
// whatever PACK_SIZES holds at that moment.
Grid::Size cloth() {
  const auto it = Grid::PACK_SIZES.find(std::string(STARTER_PACK));
  return it != Grid::PACK_SIZES.end() ? it->second : Grid::Size{12, 2};
}

}  // namespace

int WIDTH() { return cloth().w; }
int HEIGHT() { return cloth().h; }

const std::map<std::string, Grid::Size>& PACKS() { return Grid::PACK_SIZES; }

const std::map<std::string, const VlRecipe*, std::less<>>& PERSONAL_RECIPES() {
  return tables().personal;
}
const std::map<std::string, Materials, std::less<>>& RECIPES() { return tables().smith; }
const std::map<std::string, Materials, std::less<>>& PACK_RECIPES() { return tables().workshop; }

}  // namespace vellmar::Pack
