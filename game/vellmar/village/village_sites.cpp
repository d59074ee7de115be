// Village sites: building records, lots and footprints, the building at a cell, stock sizes.
#include <algorithm>
#include <charconv>
#include <type_traits>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

constexpr int SITE_COUNT = 5 * Land::CELL_COUNT;

// The site a houses key names, or -1 for a key that is no site.
int parse_site(const std::string& key) {
  int site = -1;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), site);
  if (error != std::errc() || end != key.data() + key.size() || site < 0 || site >= SITE_COUNT) {
    return -1;
  }
  return site;
}

}  // namespace

std::string Village::site_key(int site) { return std::to_string(site); }

BuildingRecord* Village::house(int site) {
  if (site < 0) return nullptr;
  return engine::find(houses, site_key(site));
}

const BuildingRecord* Village::house(int site) const {
  if (site < 0) return nullptr;
  return engine::find(houses, site_key(site));
}

void Village::add_house(int site, std::string_view kind, bool rotated, int turn) {
  const std::string k(kind);
  site_index.land_revision = -1;  // the record at the site may change kind
  houses[site_key(site)] = {{"kind", k},
                            {"level", 1},
                            {"active", true},
                            {"rotated", rotated && Catalog::can_rotate(kind)}};
  BuildingRecord& record = houses[site_key(site)];
  bool first = false;
  auto take_first = [&](int& primary) {
    if (primary != -1) return;
    primary = site;
    first = true;
  };
  if (k == "inn") {
    take_first(INN);
  } else if (k == "home") {
    take_first(HOME);
  } else if (k == "market") {
    record["dock_turn"] = std::max(0, turn);
    take_first(MARKET);
  } else if (k == "armory") {
    take_first(ARMORY);
  }
  if (k == "farm") Crops::clear(record);
  if (uses_local_stock(kind)) inventory_grid(record);
  const HouseAdded added{site, kind, turn, first};
  for (const auto hear : subject_hooks().house_added) hear(*this, added);
  land.register_lots(houses);
  if (k == "home") Work::homes(*this);
}

int Village::dock_turn(int site) const {
  if (const BuildingRecord* h = house(site); h != nullptr && h->contains("dock_turn")) {
    return static_cast<int>(engine::get_int(*h, "dock_turn"));
  }
  if (orders.is_array()) {
    for (const OrderRecord& order : orders) {
      if (engine::get_text(order, "kind") == "market" &&
          engine::get_int(order, "anchor", -1) == site && order.contains("dock_turn")) {
        return static_cast<int>(engine::get_int(order, "dock_turn"));
      }
    }
  }
  const auto from_shore = subject_hooks().dock_turn;
  return from_shore != nullptr ? from_shore(land, site) : 0;
}

Extent Village::lot_size(int site, std::string_view kind, std::optional<bool> rotated) const {
  if (kind == "market") {
    rotated = dock_turn(site) % 2 != 0;
  } else if (!rotated) {
    const BuildingRecord* h = house(site);
    rotated = h != nullptr && engine::get_bool(*h, "rotated");
  }
  const Catalog::Size size = Catalog::lot_size(kind, *rotated);
  return {size.w, size.h};
}

std::vector<int> Village::footprint(int site, std::string_view kind,
                                    std::optional<bool> rotated) const {
  const Extent size = lot_size(site, kind, rotated);
  const Cell origin = Land::cell(site);
  std::vector<int> cells;
  cells.reserve(static_cast<std::size_t>(std::max(0, size.w * size.h)));
  for (int x = 0; x < size.w; ++x) {
    for (int y = 0; y < size.h; ++y) cells.push_back(Land::index({origin.x + x, origin.y + y}));
  }
  return cells;
}

int Village::building_at(int i) const {
  // A number past the last quarter lot names no site; folding it would alias a real cell.
  if (i < 0 || i >= SITE_COUNT || !houses.is_object()) return -1;
  const int base = i % Land::CELL_COUNT;
  // Walks ask this for many cells, so each lot is tested by its corner and size instead of
  // listing its cells: a cell on the map is covered exactly when it lies within those bounds.
  // No lot is longer than the largest footprint, so lots whose corner lies farther off are
  // passed over without reading their records.
  const Cell cell = Land::cell(base);
  int reach = 1;
  for (const auto& [kind, size] : Catalog::FOOTPRINT) reach = std::max({reach, size.w, size.h});
  for (const auto& [key, record] : houses.get_ref<const engine::Value::object_t&>()) {
    const int site = parse_site(key);
    if (site < 0) continue;
    if (site >= Land::CELL_COUNT) {
      if (site == i || (i < Land::CELL_COUNT && i == site % Land::CELL_COUNT)) return site;
      continue;
    }
    const Cell origin = Land::cell(site);
    if (cell.x < origin.x || cell.x >= origin.x + reach || cell.y < origin.y ||
        cell.y >= origin.y + reach)
      continue;
    const engine::Value* k = engine::find(record, "kind");
    const std::string_view kind = k != nullptr && k->is_string()
                                      ? std::string_view(k->get_ref<const std::string&>())
                                      : std::string_view();
    // house(site) finds this very record unless the key is written with leading zeros.
    const bool own_key = key.size() == 1 || key[0] != '0';
    const Extent size = own_key && kind != "market"
                            ? lot_size(site, kind, engine::get_bool(record, "rotated"))
                            : lot_size(site, kind);
    if (cell.x >= origin.x && cell.x < origin.x + size.w && cell.y >= origin.y &&
        cell.y < origin.y + size.h)
      return site;
  }
  return -1;
}

MapPoint Village::base_center(int site) const {
  const BuildingRecord* h = house(site);
  const Extent size = lot_size(site, h != nullptr ? engine::get_text(*h, "kind") : std::string());
  const MapPoint p = Land::lot_point(site);
  return Land::iso({p.x + (size.w - 1) * 0.5, p.y + (size.h - 1) * 0.5});
}

namespace {

// Lists the non-ruined buildings of the kind in house order, calling `emit` with each site and
// record; `reserve` hears how many at most, `restart` drops what was emitted when the memo turns
// out stale halfway. Runs for many kinds in every step, so the scan of every record is done once
// per change of the buildings and each lookup only reads the records of its kind.
template <class Houses, class Reserve, class Emit, class Restart>
void list_sites(Houses& houses, Village::SiteIndex& site_index, std::int64_t land_revision,
                std::string_view kind, Reserve&& reserve, Emit&& emit, Restart&& restart) {
  if (!houses.is_object()) return;
  using Members = std::conditional_t<std::is_const_v<Houses>, const engine::Value::object_t,
                                     engine::Value::object_t>;
  Members& members = houses.template get_ref<Members&>();
  auto fresh = [&] {
    return site_index.land_revision == land_revision && site_index.members == &members &&
           site_index.size == members.size();
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (!fresh()) {
      site_index.by_kind.clear();
      // The map itself, not items(): its proxies build a text per member.
      for (const auto& [key, record] : members) {
        const engine::Value* k = engine::find(record, "kind");
        const int site = parse_site(key);
        if (!k || !k->is_string() || site < 0) continue;
        const std::string& text = k->get_ref<const std::string&>();
        site_index.by_kind[text].emplace_back(key, site);
      }
      site_index.land_revision = land_revision;
      site_index.members = &members;
      site_index.size = members.size();
    }
    const auto it = site_index.by_kind.find(kind);
    if (it == site_index.by_kind.end()) return;
    reserve(it->second.size());
    bool stale = false;
    for (const auto& [key, site] : it->second) {
      auto* record = engine::find(houses, key);
      const engine::Value* k = record ? engine::find(*record, "kind") : nullptr;
      if (!k || !k->is_string() || k->get_ref<const std::string&>() != kind) {
        stale = true;  // a record changed in place: scan again
        break;
      }
      if (!engine::get_bool(*record, "ruined")) emit(site, *record);
    }
    if (!stale) return;
    restart();
    site_index.land_revision = -1;
  }
}

}  // namespace

std::vector<int> Village::sites(std::string_view kind) const {
  std::vector<int> out;
  list_sites(
      houses, site_index, land.revision, kind, [&](std::size_t n) { out.reserve(n); },
      [&](int site, const BuildingRecord&) { out.push_back(site); }, [&] { out.clear(); });
  return out;
}

std::vector<std::pair<int, BuildingRecord*>> Village::site_records(std::string_view kind) {
  std::vector<std::pair<int, BuildingRecord*>> out;
  list_sites(
      houses, site_index, land.revision, kind, [&](std::size_t n) { out.reserve(n); },
      [&](int site, BuildingRecord& record) { out.emplace_back(site, &record); },
      [&] { out.clear(); });
  return out;
}

bool Village::uses_local_stock(std::string_view kind) {
  static constexpr std::array<std::string_view, 9> STOCKED = {"warehouse", "locker",     "market",
                                                              "mine",      "armory",     "workshop",
                                                              "canteen",   "restaurant", "inn"};
  if (std::find(STOCKED.begin(), STOCKED.end(), kind) != STOCKED.end()) return true;
  if (kind == "water_pestle") return false;
  const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind);
  return row != nullptr && !row->product.empty();
}

Extent Village::storage_size(std::string_view kind, std::int64_t level, bool legacy) {
  const int rank = static_cast<int>(std::clamp<std::int64_t>(level, 1, 3)) - 1;
  if (!legacy) {
    if (kind == "locker") return LOCKER_SIZES[static_cast<std::size_t>(rank)];
    if (kind == "manor") return {0, 0};
  }
  Extent base{3, 2};
  if (const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind); row != nullptr) {
    base = legacy ? Extent{static_cast<int>(row->legacy_storage_w),
                           static_cast<int>(row->legacy_storage_h)}
                  : Extent{static_cast<int>(row->storage_w), static_cast<int>(row->storage_h)};
  }
  return {base.w + rank, base.h + rank};
}

}  // namespace vellmar
