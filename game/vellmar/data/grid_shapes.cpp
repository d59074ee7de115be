// Grid inventories: the item index, validation of loaded boards and the legacy shapes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/grid_detail.hpp"

namespace vellmar {

using engine::Value;
using grid_detail::as_int;
using grid_detail::int_of;

namespace {

// Holds the item index that configure fills, checks loaded boards and works out which cells a
// piece covers. valid checks the frame of the board, then runs _piece_ok on each piece with one
// shared set of ids and one shared bit mask per row, which is how duplicates and overlaps between
// pieces are found. The cells come from shape, which caches what _make_shape computes: one cell
// for a known item, or a rotated pattern when either legacy flag is set. Until configure has run
// the index is empty, so valid refuses a board with any piece on it.
std::map<std::string, Grid::ItemRule, std::less<>> g_items;
// Keyed by item, quarter turns, old_shapes and legacy_shapes. Empty shapes are cached too, so an
// item looked up while unknown would stay without cells if configure did not clear this.
std::map<std::tuple<std::string, int, bool, bool>, std::vector<Grid::Cell>> g_shape_cache;

using Patterns = std::map<std::string, std::vector<std::string>>;

Patterns _patterns() {
  Patterns p;
  for (const char* id : {"sword",       "ore",          "charcoal", "seed_rice",    "seed_wheat",
                         "seed_millet", "seed_soybean", "soybean",  "wheat",        "millet",
                         "grain",       "rock",         "hoe",      "watering_can", "paddy",
                         "ration",      "jade_pendant", "sachet",   "straw",        "cap"}) {
    p[id] = {"#"};
  }
  p["wood"] = {"###"};
  for (const char* id : {"iron", "cloth", "helm"}) p[id] = {"##"};
  for (const char* id :
       {"wool", "gear", "armor", "crest_helm", "pack_cloth", "pack_hide", "pack_travel"}) {
    p[id] = {"##", "##"};
  }
  p["bow"] = {".#", "##", ".#"};
  p["blade"] = {"#", "#", "#"};
  for (const char* id : {"wood_axe", "iron_axe"}) p[id] = {"##", "#."};
  for (const char* id : {"wood_pick", "iron_pick"}) p[id] = {"###", ".#."};
  return p;
}

// Old patterns take precedence, and items they lack fall back to PATTERNS: with old_shapes "rock"
// covers three cells instead of one, while "wood" keeps its row of three.
const std::vector<std::string>* _pattern(const std::string& item, bool old_shapes) {
  if (old_shapes) {
    auto it = Grid::OLD_PATTERNS.find(item);
    if (it != Grid::OLD_PATTERNS.end()) return &it->second;
  }
  auto it = Grid::PATTERNS.find(item);
  return it == Grid::PATTERNS.end() ? nullptr : &it->second;
}

std::vector<Grid::Cell> _make_shape(const std::string& item, int rotation, bool old_shapes,
                                    bool legacy_shapes) {
  if (!old_shapes && !legacy_shapes) {
    if (!Grid::knows(item)) return {};
    return {{0, 0}};
  }
  const std::vector<std::string>* rows = _pattern(item, old_shapes);
  if (!rows) return {};
  std::vector<Grid::Cell> cells;
  for (std::size_t y = 0; y < rows->size(); ++y) {
    for (std::size_t x = 0; x < (*rows)[y].size(); ++x) {
      if ((*rows)[y][x] == '#') cells.push_back({int(x), int(y)});
    }
  }
  // The second modulo brings negative rotations into 0 to 3: -1 gives -1 + 4 = 3 turns.
  int turns = ((rotation % 4) + 4) % 4;
  for (int t = 0; t < turns; ++t) {
    // A quarter turn clockwise, as y grows downwards. "wood_axe" covers (0,0), (1,0), (0,1); one
    // turn gives (0,0), (0,1), (-1,0), and the shift below moves these to (1,0), (1,1), (0,0), so
    // that no offset is negative.
    for (Grid::Cell& c : cells) c = {-c.y, c.x};
  }
  int min_x = 0, min_y = 0;
  for (const Grid::Cell& c : cells) {
    min_x = std::min(min_x, c.x);
    min_y = std::min(min_y, c.y);
  }
  for (Grid::Cell& c : cells) c = {c.x - min_x, c.y - min_y};
  std::sort(cells.begin(), cells.end());  // by x, then y
  return cells;
}

// Both bounds are inclusive. A null pointer answers false, so callers with an optional member must
// test for its presence first.
bool _whole_in(const Value* v, long long lo, long long hi) {
  if (!v || !Grid::integer(*v)) return false;
  double d = engine::to_real(*v);
  return d >= double(lo) && d <= double(hi);
}

bool _tool_metadata_ok(const Value& piece, const std::string& item) {
  const bool rod = item == "fishing_rod";
  const Value* level = engine::find(piece, "rod_level");
  if (level && !(rod && _whole_in(level, 1, 3))) return false;
  // A rod without "rod_level" counts as level 1, so it may carry neither bait, which needs level 2
  // even when the count is 0, nor a float, which needs level 3.
  int rod_level = level ? as_int(*level, 1) : 1;
  if (const Value* bait = engine::find(piece, "bait")) {
    if (!rod || !_whole_in(bait, 0, LLONG_MAX) || rod_level < 2) return false;
  }
  if (const Value* fl = engine::find(piece, "float")) {
    bool known = fl->is_string() && (*fl == "wide" || *fl == "steady");
    if (!rod || !known || rod_level < 3) return false;
  }
  if (const Value* water = engine::find(piece, "water")) {
    if (item != "watering_can" || !_whole_in(water, 0, Grid::WATER_CAPACITY)) return false;
  }
  return true;
}

// Marks the piece's cells in `rows` and its id in `seen_ids` as it goes. A refusal can leave some
// of these marks behind, so the caller has to drop both after a false, as valid does.
bool _piece_ok(const Value& piece, bool old_shapes, bool legacy_shapes, int w, int h,
               std::vector<std::uint32_t>& rows, std::set<long long>& seen_ids) {
  if (!piece.is_object()) return false;
  const Value* item_v = engine::find(piece, "item");
  if (!item_v || !item_v->is_string() || !Grid::knows(item_v->get<std::string>())) return false;
  const std::string item = item_v->get<std::string>();
  for (const char* key : {"id", "x", "y", "rot"}) {
    const Value* v = engine::find(piece, key);
    if (!v || !Grid::integer(*v)) return false;
  }
  const Value* amount = engine::find(piece, "amount");
  if (amount && !_whole_in(amount, 1, Grid::stack_limit(item))) return false;
  if (!Grid::valid_quality(piece, item) || !_tool_metadata_ok(piece, item)) return false;
  if (!_whole_in(engine::find(piece, "rot"), 0, 3)) return false;
  // Ids are compared as whole numbers, so 4 and 4.0 on one board are duplicates.
  long long id = engine::to_int(piece["id"]);
  if (!seen_ids.insert(id).second) return false;
  double px = engine::to_real(piece["x"]), py = engine::to_real(piece["y"]);
  // Compared as reals before the conversion to int below, since converting a real outside the
  // range of int is undefined.
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  std::vector<Grid::Cell> cells =
      Grid::shape(item, as_int(piece["rot"], 0), old_shapes, legacy_shapes);
  // Happens for a known item that has no legacy pattern when one of the flags is set.
  if (cells.empty()) return false;
  for (const Grid::Cell& c : cells) {
    int x = int(px) + c.x, y = int(py) + c.y;
    if (x >= w || y >= h) return false;
    // x is below w here, and valid allows at most 32 columns, so the shift stays within the 32
    // bits of the mask.
    std::uint32_t bit = std::uint32_t{1} << x;
    if (rows[y] & bit) return false;
    rows[y] |= bit;
  }
  return true;
}

}  // namespace

const Patterns Grid::PATTERNS = _patterns();
const Patterns Grid::OLD_PATTERNS = {
    {"rock", {"##", "#."}}, {"cloth", {"##", ".#"}}, {"gear", {"###", ".#."}}};

namespace grid_detail {

int as_int(const Value& v, int fallback) {
  if (!v.is_number()) return fallback;
  return static_cast<int>(std::clamp<std::int64_t>(engine::to_int(v, fallback), INT_MIN, INT_MAX));
}

int int_of(const Value& record, std::string_view key, int fallback) {
  const Value* v = engine::find(record, key);
  return v ? as_int(*v, fallback) : fallback;
}

// The pointer refers into g_items and dangles once configure clears the index, so use it at once
// and don't store it.
const Grid::ItemRule* rule(std::string_view item) {
  auto it = g_items.find(item);
  return it == g_items.end() ? nullptr : &it->second;
}

}  // namespace grid_detail

void Grid::configure(std::map<std::string, ItemRule> items, std::map<std::string, Size> packs,
                     Size cloth_legacy, int water_capacity) {
  g_items.clear();
  for (auto& [id, rule] : items) {
    rule.stack_limit = std::max(1, rule.stack_limit);  // a limit below 1 would refuse every unit
    g_items.emplace(id, rule);
  }
  PACK_SIZES = std::move(packs);
  CLOTH_LEGACY_SIZE = cloth_legacy;
  WATER_CAPACITY = water_capacity;
  g_shape_cache.clear();
}

bool Grid::knows(std::string_view item) { return grid_detail::rule(item) != nullptr; }

int Grid::stack_limit(std::string_view item) {
  const ItemRule* r = grid_detail::rule(item);
  return r ? r->stack_limit : 1;
}

bool Grid::integer(const Value& value) {
  if (value.is_number_integer()) return true;
  if (!value.is_number_float()) return false;
  double d = value.get<double>();
  // The finite check is needed because infinity equals its own floor. 3.0 passes; 3.5 does not.
  return std::isfinite(d) && std::floor(d) == d;
}

bool Grid::valid(const Value& data, bool old_shapes, bool legacy_shapes) {
  if (!data.is_object()) return false;
  const Value* w_v = engine::find(data, "w");
  const Value* h_v = engine::find(data, "h");
  const Value* pieces = engine::find(data, "pieces");
  if (!_whole_in(w_v, 1, 32) || !_whole_in(h_v, 1, 32) || !pieces || !pieces->is_array()) {
    return false;
  }
  int w = as_int(*w_v, 0), h = as_int(*h_v, 0);
  // Each accepted piece covers at least one cell of its own, so more pieces than cells can't fit,
  // and an oversized list is refused before the loop.
  if (pieces->size() > std::size_t(w) * std::size_t(h)) return false;
  std::vector<std::uint32_t> rows(h, 0);  // occupied cells, one bit per column
  std::set<long long> seen_ids;
  for (const Value& piece : *pieces) {
    if (!_piece_ok(piece, old_shapes, legacy_shapes, w, h, rows, seen_ids)) return false;
  }
  return true;
}

std::vector<Grid::Cell> Grid::shape(std::string_view item, int rotation, bool old_shapes,
                                    bool legacy_shapes) {
  const bool flagged = old_shapes || legacy_shapes;
  // Plain shapes depend on the item index, legacy ones only on the fixed patterns.
  auto key = std::make_tuple(std::string(item), flagged ? ((rotation % 4) + 4) % 4 : 0, old_shapes,
                             legacy_shapes);
  auto it = g_shape_cache.find(key);
  if (it != g_shape_cache.end()) return it->second;
  auto cells = _make_shape(std::string(item), rotation, old_shapes, legacy_shapes);
  g_shape_cache.emplace(std::move(key), cells);
  return cells;
}

}  // namespace vellmar
