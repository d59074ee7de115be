// Grid inventories: the item index, pack sizes and can capacity taken from the configuration.
#include <algorithm>
#include <cstdint>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {

namespace {
// Copies the item and pack tables into plain maps of rules and sizes and hands them to
// Grid::configure. The init without arguments takes the tables from ConfigDB and forwards to the
// other one. Table numbers are clamped to the range of int on the way, so an oversized value
// saturates instead of wrapping.
int _int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void Grid::init() {
  const CfgTables& t = ConfigDB::tables();
  init(t.tbItem, t.tbPack, ConfigDB::cfg());
}

void Grid::init(const VlTbItem& items, const VlTbPack& packs, const VlGlobalConfig& cfg) {
  std::map<std::string, ItemRule> rules;
  for (const auto& [id, row] : items.get_data_map()) {
    rules[id] = {_int(row->stack_limit), row->has_quality, row->can_gift};
  }
  std::map<std::string, Size> sizes;
  Size cloth{7, 5};
  for (const auto& [id, row] : packs.get_data_map()) {
    sizes[id] = {_int(row->width), _int(row->height)};
    // The row's normal size is still stored above; a table without this row leaves the legacy size
    // at 7 by 5.
    if (id == "pack_cloth") cloth = {_int(row->legacy_width), _int(row->legacy_height)};
  }
  configure(std::move(rules), std::move(sizes), cloth, _int(cfg.water_can_capacity));
}

}  // namespace vellmar
