// Catalog: the building, item, raid and ground lookups and their language-following names.
#include "game/vellmar/data/catalog.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar {

// Copies the configuration rows into static lookup maps and serves names in the current language.
// The numbers are filled once by init(), but display texts are made lazily: BUILD(), NAMES() and
// INDUSTRY_GUIDES() first call refresh_text(), which does work only after init() or a language
// change. init() must therefore run before any lookup, and code that needs a translated title has
// to go through those getters. The references they return point at shared maps whose texts change
// with the language.
std::map<std::string, double, std::less<>> Catalog::BUILD_DAYS;
std::map<std::string, Catalog::Size, std::less<>> Catalog::FOOTPRINT;
std::map<std::string, std::string, std::less<>> Catalog::INPUTS;
std::map<std::string, std::int64_t, std::less<>> Catalog::PRICE;
std::map<std::string, VlItem, std::less<>> Catalog::ITEMS;
std::map<std::int64_t, VlRaid> Catalog::RAIDS;
std::map<std::int64_t, double> Catalog::SPEED;
std::vector<std::string> Catalog::LOCALS;
std::vector<std::string> Catalog::TRAITS;

namespace {

// Titles in here are the raw column texts until the first refresh.
std::map<std::string, Catalog::Build, std::less<>> g_build;
std::map<std::string, std::string, std::less<>> g_names, g_guides;
// Raw display columns of the building rows: kind -> (title, industry guide).
std::map<std::string, std::pair<std::string, std::string>, std::less<>> g_building_texts;
std::optional<std::string> g_text_locale;  // the language the display texts were made in

// Kinds that can_rotate refuses even though they may be in the building table.
constexpr std::array<std::string_view, 13> FIXED_KINDS = {
    "manor", "farm",  "academy", "market", "water_pestle", "irrigator", "earth",
    "stone", "ditch", "fill",    "bridge", "arch",         "wall"};

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int _int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void Catalog::init() {
  Grid::init();
  Rural::init();
  Goods::init();
  const CfgTables& t = ConfigDB::tables();
  init(t.tbBuilding, t.tbItem, t.tbRaid, t.tbGround, ConfigDB::cfg());
}

// Clears each map before filling it, so it can run again with other tables and leave no stale
// rows.
void Catalog::init(const VlTbBuilding& buildings, const VlTbItem& items, const VlTbRaid& raids,
                   const VlTbGround& grounds, const VlGlobalConfig& cfg) {
  g_build.clear();
  g_building_texts.clear();
  BUILD_DAYS.clear();
  FOOTPRINT.clear();
  INPUTS.clear();
  for (const auto& [kind, row] : buildings.get_data_map()) {
    g_build[kind] = {row->title, row->cost, row->wood, row->rock, row->product, row->yield_count};
    g_building_texts[kind] = {row->title, row->industry_guide};
    // Zero or negative days leave the kind out of the map, so a lookup must handle a missing key.
    if (row->work_days > 0) BUILD_DAYS[kind] = row->work_days;
    // Both sides must be positive; otherwise lot_size falls back to a default Size.
    if (row->footprint_w > 0 && row->footprint_h > 0) {
      FOOTPRINT[kind] = {_int(row->footprint_w), _int(row->footprint_h)};
    }
    if (!row->input_item.empty()) INPUTS[kind] = row->input_item;
  }
  PRICE.clear();
  ITEMS.clear();
  for (const auto& [id, row] : items.get_data_map()) {
    PRICE[id] = row->price;
    ITEMS.emplace(id, *row);
  }
  RAIDS.clear();
  for (const auto& [wave, row] : raids.get_data_map()) RAIDS.emplace(wave, *row);
  SPEED.clear();
  for (const auto& [kind, row] : grounds.get_data_map()) SPEED[kind] = row->speed;
  LOCALS = cfg.local_names;
  TRAITS = cfg.local_traits;
  g_names.clear();
  g_guides.clear();
  // Forces the next getter to rebuild the texts even if the language is unchanged; without this
  // the names just cleared would stay empty.
  g_text_locale.reset();
}

void Catalog::refresh_text() {
  const std::string& now = engine::locale();
  // An unset optional differs from every string, so the first call after init() gets past this
  // test.
  if (g_text_locale == now) return;
  g_text_locale = now;
  for (auto& [kind, texts] : g_building_texts) {
    // Works from the raw text kept aside, not from the current title, so repeated language
    // switches never translate a translation.
    g_build[kind].title = ConfigDB::display_text_of("building", kind, texts.first, "title");
    if (!texts.second.empty()) {
      g_guides[kind] = ConfigDB::display_text_of("building", kind, texts.second, "industry_guide");
    }
  }
  for (const auto& [id, row] : ITEMS) {
    g_names[id] = ConfigDB::display_text_of("item", id, row.title, "title");
  }
}

const std::map<std::string, Catalog::Build, std::less<>>& Catalog::BUILD() {
  refresh_text();
  return g_build;
}

const std::map<std::string, std::string, std::less<>>& Catalog::NAMES() {
  refresh_text();
  return g_names;
}

const std::map<std::string, std::string, std::less<>>& Catalog::INDUSTRY_GUIDES() {
  refresh_text();
  return g_guides;
}

std::string Catalog::building_name(const engine::Value& building) {
  const std::string kind = engine::get_text(building, "kind");
  // A granary is stored as a warehouse with a flag, so it needs its own title; an unknown kind is
  // answered with the kind itself.
  if (kind == "warehouse" && engine::get_bool(building, "granary"))
    return engine::tr("GRAIN_TITLE");
  const auto& build = BUILD();
  auto it = build.find(kind);
  return it == build.end() ? kind : it->second.title;
}

bool Catalog::can_rotate(std::string_view kind) {
  // Reads the map directly because only the key matters, which spares a text refresh.
  if (!g_build.count(kind)) return false;
  return std::find(FIXED_KINDS.begin(), FIXED_KINDS.end(), kind) == FIXED_KINDS.end();
}

// A quarter turn swaps the sides: 3 x 2 becomes 2 x 3.
Catalog::Size Catalog::lot_size(std::string_view kind, bool rotated) {
  auto it = FOOTPRINT.find(kind);
  Size size = it == FOOTPRINT.end() ? Size{} : it->second;
  return rotated ? Size{size.h, size.w} : size;
}

// Turns the offset by a quarter to match lot_size: (2, 1) becomes (1, -2).
Catalog::Offset Catalog::lot_offset(Offset offset, bool rotated) {
  return rotated ? Offset{offset.y, -offset.x} : offset;
}

std::string Catalog::trait_name(std::string_view trait) {
  if (trait.empty()) return "";
  std::string key = "TRAIT_";
  // Only ASCII a to z are raised, independent of the system locale; digits, underscores and other
  // bytes pass unchanged.
  for (char c : trait) key += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  return engine::tr(key);
}

}  // namespace vellmar
