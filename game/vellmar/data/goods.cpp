// Goods: icon lookup in the icon atlas description, package kinds and tints of items.
#include "game/vellmar/data/goods.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

using engine::Value;

std::map<std::string, std::string, std::less<>> Goods::PACKAGE;
std::map<std::string, std::string, std::less<>> Goods::TINT;
int Goods::ART_CELL_PIXELS = 0;

namespace {

// Where a row says its icon lies. Index -1 goes with a group that is a folder of single images
// named by id; 0 and above is a cell number in a group's atlas image.
struct IconSource {
  std::string group;
  std::int64_t index = -1;
};

std::map<std::string, IconSource, std::less<>> g_item_icons, g_building_icons;
// Empty means not read yet; _description() then reads the packaged file.
std::optional<Value> g_description;
// An entry that holds nullopt records that the id was tried and has no icon, so the files are not
// probed again.
std::map<std::string, std::optional<Goods::Icon>, std::less<>> g_icons, g_nav_icons;
int g_revision = 0;

const Value& _description() {
  if (!g_description) {
    Value loaded;
    std::string why;
    if (engine::read_resource_json(Goods::ATLAS_DESCRIPTION, loaded, &why) != engine::Error::OK ||
        !loaded.is_object()) {
      engine::log_warning("ICON_ATLAS " + std::string(Goods::ATLAS_DESCRIPTION) + ": " +
                          (why.empty() ? "not an object" : why));
      // A description that cannot be read becomes an empty object. The warning is then logged once
      // per init() instead of on each lookup, and the lookups simply find no group.
      loaded = Value::object();
    }
    g_description = std::move(loaded);
  }
  // Set on each call, not just after reading, because set_atlas_description() stores a description
  // without touching the cell size.
  Goods::ART_CELL_PIXELS = int(engine::get_int(*g_description, "cell_size", 0));
  return *g_description;
}

// Width and height from a PNG file's header, or nothing when it is not a readable PNG.
std::optional<std::array<int, 2>> _png_size(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with 8 signature bytes, a 4-byte chunk length and the name IHDR, followed by
  // width and height. These 24 bytes are enough, so no pixels are decoded.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static const unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), head) ||
      std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
    return std::nullopt;
  }
  // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256.
  auto be = [&](int at) {
    return int((unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) |
               (unsigned(head[at + 2]) << 8) | unsigned(head[at + 3]));
  };
  // A size with its top bit set turns negative as an int and is refused here along with zero.
  if (be(16) <= 0 || be(20) <= 0) return std::nullopt;
  return std::array<int, 2>{be(16), be(20)};
}

// Resolves one icon without caching. A group with "frames" gives the whole image of its own file;
// another group gives one square cell of its texture. The image must exist and have a readable PNG
// header, otherwise there is no icon.
std::optional<Goods::Icon> _load(std::string_view id, const std::string& group_name,
                                 std::int64_t index) {
  // Must come before ART_CELL_PIXELS is read below, since this call sets it.
  const Value& desc = _description();
  const Value* groups = engine::find(desc, "groups");
  const Value* group = groups ? engine::find(*groups, group_name) : nullptr;
  static const Value EMPTY = Value::object();
  if (!group || !group->is_object()) group = &EMPTY;  // a missing group is an empty one
  const int cell = Goods::ART_CELL_PIXELS;
  if (const Value* frames = engine::find(*group, "frames")) {
    if (index != -1 || !frames->is_string()) return std::nullopt;
    std::string path = frames->get<std::string>() + "/" + std::string(id) + ".png";
    std::string file = engine::resource_file(path);
    auto size = file.empty() ? std::nullopt : _png_size(file);
    if (!size) return std::nullopt;
    return Goods::Icon{path, 0, 0, (*size)[0], (*size)[1], true};
  }
  const std::int64_t columns = engine::get_int(*group, "columns", 0);
  const std::string texture = engine::get_text(*group, "texture");
  if (columns <= 0 || index < 0 || index > INT32_MAX || cell <= 0 || texture.empty()) {
    return std::nullopt;
  }
  // Cells are numbered row by row. With 4 columns and 64-pixel cells, index 9 is column 1, row 2,
  // so x is 64 and y is 128.
  const std::int64_t x = (index % columns) * cell, y = (index / columns) * cell;
  std::string file = engine::resource_file(texture);
  auto size = file.empty() ? std::nullopt : _png_size(file);
  // The cell must fit completely: the one at y 128 needs an image at least 192 pixels high.
  if (!size || x + cell > (*size)[0] || y + cell > (*size)[1]) return std::nullopt;
  return Goods::Icon{texture, int(x), int(y),
                     cell,    cell,   engine::get_bool(*group, "filter_clip", true)};
}

// Stores misses as well as hits. The returned pointer leads into a map node, so later insertions
// leave it valid, but init() and set_atlas_description() clear the maps and end it.
const Goods::Icon* _cached(std::map<std::string, std::optional<Goods::Icon>, std::less<>>& cache,
                           std::string_view id, const std::string& group, std::int64_t index) {
  auto it = cache.find(id);
  if (it == cache.end()) it = cache.emplace(std::string(id), _load(id, group, index)).first;
  return it->second ? &*it->second : nullptr;
}

}  // namespace

void Goods::init() {
  const CfgTables& t = ConfigDB::tables();
  init(t.tbItem, t.tbBuilding);
}

void Goods::init(const VlTbItem& items, const VlTbBuilding& buildings) {
  PACKAGE.clear();
  TINT.clear();
  g_item_icons.clear();
  g_building_icons.clear();
  for (const auto& [id, row] : items.get_data_map()) {
    if (!row->package_type.empty()) PACKAGE[id] = row->package_type;
    if (!row->tint_hex.empty()) TINT[id] = row->tint_hex;
    g_item_icons[id] = {row->icon_group, row->icon_index};
  }
  // Set after the loop, so these values win over an item row with the id "copper".
  PACKAGE["copper"] = "crate";
  TINT["copper"] = "b78f45";
  for (const auto& [id, row] : buildings.get_data_map()) {
    g_building_icons[id] = {row->icon_group, row->icon_index};
  }
  g_description.reset();  // the packaged description, read on first use
  g_icons.clear();
  g_nav_icons.clear();
  ++g_revision;
}

void Goods::set_atlas_description(Value description) {
  g_description = std::move(description);
  g_icons.clear();
  g_nav_icons.clear();
}

int Goods::revision() { return g_revision; }

// Items are searched before building kinds, so an id found in both tables gets the item's icon.
const Goods::Icon* Goods::icon(std::string_view id, int) {
  auto hit = g_icons.find(id);
  if (hit != g_icons.end()) return hit->second ? &*hit->second : nullptr;
  if (id == "copper") return _cached(g_icons, id, "goods", -1);
  auto item = g_item_icons.find(id);
  if (item != g_item_icons.end())
    return _cached(g_icons, id, item->second.group, item->second.index);
  auto building = g_building_icons.find(id);
  if (building != g_building_icons.end()) {
    return _cached(g_icons, id, building->second.group, building->second.index);
  }
  return nullptr;  // neither an item nor a building: not cached
}

const Goods::Icon* Goods::nav_icon(std::string_view nav_id) {
  // Both ids share the item's cache entry and do not need a cell in the description.
  if (nav_id == "bag" || nav_id == "pack_cloth") return icon("pack_cloth");
  auto it = g_nav_icons.find(nav_id);
  if (it != g_nav_icons.end()) return it->second ? &*it->second : nullptr;
  const Value* nav = engine::find(_description(), "navigation");
  const Value* index = nav ? engine::find(*nav, nav_id) : nullptr;
  if (!index || !index->is_number()) return nullptr;  // not listed
  return _cached(g_nav_icons, nav_id, "nav", engine::to_int(*index, -1));
}

}  // namespace vellmar
