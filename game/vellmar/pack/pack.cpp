// The player record's defaults, its name, counting and taking carried goods, record stamps.
#include "game/vellmar/pack/pack.hpp"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/data/grid.hpp"

namespace vellmar::Pack {
namespace {

// Splits UTF-8 text into code points (an invalid byte counts as one point of its own).
std::vector<std::string> code_points(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length: 0xC3 >> 5 is 6, so two bytes. Continuation bytes are
    // not checked, and a stray one falls through to 1.
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 1;
    // A sequence cut off by the end of the text gives up its lead byte alone, and the rest follow
    // as points of their own.
    if (i + n > text.size()) n = 1;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The last two are the ideographic space U+3000 and the no-break space U+00A0.
bool blank(const std::string& point) {
  return point == " " || point == "\t" || point == "\n" || point == "\r" || point == "\v" ||
         point == "\f" || point == "\xE3\x80\x80" || point == "\xC2\xA0";
}

bool control(const std::string& point) {
  if (point.size() == 1) {
    const auto b = static_cast<unsigned char>(point[0]);
    // Tabs and line breaks count as blanks, not controls, so normalize_name drops them only at the
    // ends of a name.
    return (b < 0x20 && !blank(point)) || b == 0x7F;
  }
  // C1 controls U+0080..U+009F.
  return point.size() == 2 && static_cast<unsigned char>(point[0]) == 0xC2 &&
         static_cast<unsigned char>(point[1]) < 0xA0;
}

// A list of nothing but blanks is already emptied by the first loop, and the erase then covers an
// empty range.
void trim(std::vector<std::string>& points) {
  while (!points.empty() && blank(points.back())) points.pop_back();
  std::size_t first = 0;
  while (first < points.size() && blank(points[first])) ++first;
  points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
}

// Stamps count up for the whole run; atomic, since a village may be loaded on a worker thread.
std::atomic<std::int64_t> g_stamps{1};

// A missing or malformed grid reads as one shared empty object, so callers count zero without a
// special case. Otherwise the reference points into the holder and lives no longer than it does.
const engine::Value& grid_of(const engine::Value& holder, const char* key) {
  static const engine::Value none = engine::Value::object();
  const engine::Value* grid = engine::find(holder, key);
  return grid && grid->is_object() ? *grid : none;
}

}  // namespace

void drop_stamps(engine::Value& value) {
  if (value.is_object()) {
    // Erased before the loop, since removing a member while iterating would upset the iteration.
    // Erasing an absent key does nothing.
    value.erase(std::string(RECORD_STAMP));
    for (auto& [key, member] : value.items()) drop_stamps(member);
  } else if (value.is_array()) {
    for (engine::Value& entry : value) drop_stamps(entry);
  }
}

// No hotbar is set here; the carrying functions below treat a missing one as empty.
PlayerRecord newcomer() {
  PlayerRecord p = engine::Value::object();
  p["id"] = -100;
  p["name"] = std::string(DEFAULT_NAME);
  p["x"] = 3.0;
  p["y"] = 7.0;
  p["facing"] = 0.0;
  p["hp"] = 100.0;
  p["head"] = "";
  p["body"] = "";
  p["accessory_1"] = "";
  p["pack_kind"] = std::string(STARTER_PACK);
  // The bag is made from the same kind as pack_kind, so the two must change together.
  p["bag"] = Grid::pocket(STARTER_PACK);
  p["appearance"] = Appearance::defaults();
  p["nodes"] = engine::Value::object();
  p["settlement_open"] = false;
  p["harvested"] = 0;
  p["training"] = "guided";
  p["welcome_hint_seen"] = false;
  p["seen_tech"] = engine::Value::array();
  p["industry_guides"] = engine::Value::array();
  p["grace"] = 0.0;
  p["proficiency"] = engine::Value::object();
  return p;
}

std::string normalize_name(std::string_view value) {
  std::vector<std::string> points;
  for (std::string& p : code_points(value)) {
    if (!control(p)) points.push_back(std::move(p));
  }
  trim(points);
  // The limit counts code points, not bytes, so a multi-byte character is never split. The cut may
  // leave a blank at the new end, hence the second trim.
  if (points.size() > static_cast<std::size_t>(NAME_LIMIT)) points.resize(NAME_LIMIT);
  trim(points);
  std::string out;
  for (const std::string& p : points) out += p;
  return out.empty() ? std::string(DEFAULT_NAME) : out;
}

// The best tool_tier among the grid's axes or picks, or 0 for another kind, a malformed grid or no
// match.
int tier(const ItemGridRecord& grid, std::string_view kind) {
  if (kind != "axe" && kind != "pick") return 0;
  const engine::Value* pieces = engine::find(grid, "pieces");
  if (!pieces || !pieces->is_array()) return 0;
  const std::string suffix = "_" + std::string(kind);
  int best = 0;
  for (const engine::Value& piece : *pieces) {
    const std::string item = engine::get_text(piece, "item");
    // The underscore is part of the match, so "pickaxe" is not an axe, and a bare "_axe" is
    // refused for having nothing before it.
    if (item.size() <= suffix.size() || !item.ends_with(suffix)) continue;
    const VlItem* row = ConfigDB::tables().tbItem.get_item(item);
    if (row) best = std::max(best, static_cast<int>(row->tool_tier));
  }
  return best;
}

int carried(const ItemGridRecord& bag, const ItemGridRecord& hotbar, std::string_view item) {
  return Grid::count(bag, item) + Grid::count(hotbar, item);
}

int carried(const engine::Value& holder, std::string_view item) {
  return carried(grid_of(holder, "bag"), grid_of(holder, "hotbar"), item);
}

// Gives the first material that falls short, in the list's order, or an empty string when all
// suffice. Needing 5 and carrying 4 names that material.
std::string missing_carried(const engine::Value& holder, const Materials& materials) {
  for (const auto& [material, count] : materials) {
    if (carried(holder, material) < count) return material;
  }
  return "";
}

// Returns what was really taken, which may be less than asked; nothing is put back on a shortfall.
int take(ItemGridRecord& grid, std::string_view item, int amount) {
  engine::Value* pieces = grid.is_object() ? engine::find(grid, "pieces") : nullptr;
  if (!pieces || !pieces->is_array() || amount <= 0) return 0;
  int taken = 0;
  // Runs from the end, so a piece removed on the way does not shift those still to visit. Taking 5
  // from pieces of 2 and 4 takes 4 from the last, then 1 from the first.
  for (std::size_t i = pieces->size(); i-- > 0 && taken < amount;) {
    const engine::Value& piece = (*pieces)[i];
    if (engine::get_text(piece, "item") != item) continue;
    taken += Grid::take_units(grid, static_cast<int>(engine::get_int(piece, "id")), amount - taken);
  }
  return taken;
}

int take_carried(ItemGridRecord& bag, ItemGridRecord& hotbar, std::string_view item, int amount) {
  const int from_bag = take(bag, item, amount);
  // The hotbar gives only what the bag could not; a remainder of 0 makes take return at once.
  return from_bag + take(hotbar, item, amount - from_bag);
}

int take_carried(engine::Value& holder, std::string_view item, int amount) {
  if (!holder.is_object()) return 0;
  engine::Value none = engine::Value::object();
  engine::Value* bag = engine::find(holder, "bag");
  engine::Value* hotbar = engine::find(holder, "hotbar");
  return take_carried(bag ? *bag : none, hotbar ? *hotbar : none, item, amount);
}

// Stamps the record on the first call and returns the same number afterwards. A value that is not
// an object gives 0, which same_record refuses.
std::int64_t hold(engine::Value& record) {
  if (!record.is_object()) return 0;
  const std::int64_t stamp = engine::get_int(record, RECORD_STAMP, 0);
  if (stamp > 0) return stamp;
  // Relaxed order is enough, because the counter only has to give distinct numbers and orders no
  // other data.
  const std::int64_t fresh = g_stamps.fetch_add(1, std::memory_order_relaxed);
  record[std::string(RECORD_STAMP)] = fresh;
  return fresh;
}

bool same_record(const engine::Value* record, std::int64_t stamp) {
  // A record without a stamp reads as 0, so without the check for a positive stamp it would match
  // a failed hold. A copy keeps its stamp and still matches.
  return record != nullptr && record->is_object() && stamp > 0 &&
         engine::get_int(*record, RECORD_STAMP, 0) == stamp;
}

// Works on its own copy, so a caller passing an lvalue keeps the stamps in the live record.
engine::Value without_stamps(engine::Value value) {
  drop_stamps(value);
  return value;
}

}  // namespace vellmar::Pack
