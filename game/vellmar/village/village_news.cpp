// News entries: the key table, validation of stored entries, achievements and rendering.
#include "game/vellmar/village/village_news.hpp"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/generated/code/vl_building.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/subject_hooks.hpp"

namespace vellmar::News {
namespace {

using enum Arg;

// Array slots past the count are value-initialized, which makes them NUMBER, so readers of kinds
// have to stop at count.
constexpr KeyArgs none(std::string_view key) { return {key, 0, {}}; }
constexpr KeyArgs one(std::string_view key, Arg a) { return {key, 1, {a}}; }
constexpr KeyArgs two(std::string_view key, Arg a, Arg b) { return {key, 2, {a, b}}; }
constexpr KeyArgs three(std::string_view key, Arg a, Arg b, Arg c) { return {key, 3, {a, b, c}}; }

// Upper bound for SEASON and FAIR arguments alike, taken from the calendar's own key list.
constexpr std::int64_t SEASON_COUNT = static_cast<std::int64_t>(Calendar::SEASON_KEYS.size());

// Decides whether one stored argument suits its kind. For the id kinds a text is not enough: the
// id must still name a configuration row, so an entry about a removed item no longer passes valid.
bool fits(Arg kind, const engine::Value& v) {
  switch (kind) {
    case NUMBER:
      return Grid::integer(v);
    case NAME:
      return v.is_string();
    case SEASON:
    case FAIR: {
      if (!Grid::integer(v)) return false;
      const std::int64_t n = engine::to_int(v);
      return n >= 0 && n < SEASON_COUNT;
    }
    case ITEM:
      // The type test comes first because get<std::string>() throws on a value that is not a text.
      return v.is_string() && has_row(config_row("item", v.get<std::string>()));
    case BUILDING:
      return v.is_string() && has_row(config_row("building", v.get<std::string>()));
    case INDUSTRY:
      return v.is_string() && has_row(config_row("industry", v.get<std::string>()));
    case COMMISSION:
      return v.is_string() && has_row(config_row("commission", v.get<std::string>()));
    case PROFICIENCY:
      return v.is_string() && has_row(config_row("proficiency", v.get<std::string>()));
  }
  return false;
}

// INDUSTRY shares the building table since its id is a building kind; the demand for a guide is
// made in config_row. Kinds without a table give an empty name.
std::string_view domain(Arg kind) {
  switch (kind) {
    case ITEM:
      return "item";
    case BUILDING:
    case INDUSTRY:
      return "building";
    case COMMISSION:
      return "commission";
    case PROFICIENCY:
      return "proficiency";
    default:
      return {};
  }
}

// The title of the row an argument names; the id itself when the row is gone or has no title.
std::string title_of(Arg kind, const std::string& id) {
  std::string title = row_text(find_row(domain(kind), id));
  return title.empty() ? id : title;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  // substr clamps its length, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Stored entries hold only the key and the bare arguments, and valid compares both count and kinds
// with this table. Changing a row's shape therefore makes entries already saved in the old shape
// fail. The array size must equal the number of rows: spare slots would carry an empty key that
// find_key could match.
const std::array<KeyArgs, 49> ARGUMENTS = {{
    three("DINING_BOOKED", NAME, NAME, ITEM),
    three("DINING_FILLED", NAME, ITEM, NUMBER),
    three("DINING_MISSED", NAME, ITEM, NUMBER),
    three("SHORT_GATHER_DONE", ITEM, NUMBER, BUILDING),
    none("SHORT_GATHER_BLOCKED"),
    none("HOUSEHOLD_MOVED_IN"),
    none("NEWS_ARRIVAL"),
    none("INN_VISIT_TODAY"),
    none("DOCK_INBOUND"),
    none("DOCK_SHIP_ARRIVED"),
    one("NEWS_INN_LODGING", NUMBER),
    two("NEWS_INN_SALE", ITEM, NUMBER),
    two("DOCK_SALE_SETTLED", NUMBER, NUMBER),
    one("FORT_ALARM_ANNOUNCEMENT", NUMBER),
    two("FORT_UPGRADE_DONE", NUMBER, NUMBER),
    none("SAVE_LEGACY_ACCESSORY_DROPPED"),
    none("SAVE_LEGACY_PACK_OVERFLOW"),
    none("NEWS_NEW_HOME"),
    one("NEWS_LEFT", NAME),
    one("NEWS_COMPLETED", BUILDING),
    one("NEWS_INDUSTRY_GUIDE", INDUSTRY),
    two("NEWS_FIELDS_WITHERED", SEASON, NUMBER),
    one("NEWS_SEASON", SEASON),
    none("NEWS_RESTED"),
    none("NEWS_RESCUED"),
    one("NEWS_GRAIN_LOST", NUMBER),
    none("NEWS_REPELLED"),
    none("NEWS_PASSED_OUT"),
    two("NEWS_NEW_RESIDENT", NAME, NUMBER),
    one("NEWS_WALL_READY", NUMBER),
    one("NEWS_ORE", NUMBER),
    two("NEWS_TRAIL_COINS", NUMBER, NUMBER),
    none("NEWS_TRAIL_LOST"),
    none("NEWS_ACH_FIRST_SALE"),
    none("NEWS_ACH_GATHER"),
    none("NEWS_ACH_STONE"),
    none("NEWS_ACH_SEED"),
    none("NEWS_ACH_WORKER"),
    none("NEWS_ACH_DEFENSE"),
    none("NEWS_ACH_HAND_HULLED"),
    none("NEWS_ACH_WATER_HULLED"),
    one("NEWS_ACH_BUILD", BUILDING),
    one("NEWS_ACH_WORK", BUILDING),
    one("NEWS_ACH_CROP", ITEM),
    one("NEWS_FAIR_ALREADY", FAIR),
    two("NEWS_FAIR_DELIVERY", FAIR, ITEM),
    two("NEWS_FAIR_NOTICE", FAIR, ITEM),
    one("NEWS_ORDER_EXPIRED", COMMISSION),
    two("NEWS_RANK", PROFICIENCY, NUMBER),
}};

const KeyArgs* find_key(std::string_view key) {
  for (const KeyArgs& entry : ARGUMENTS) {
    // The pointer leads into the static table, so callers may keep it.
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

ConfigRow config_row(std::string_view kind, std::string_view id) {
  if (kind == "industry") {
    // "industry" has no table of its own: it is a building row narrowed to those with a guide
    // text. get_if gives nullptr when the row holds another type or nothing, so that is tested
    // before the guide is read.
    const ConfigRow row = find_row("building", id);
    const auto* building = std::get_if<const VlBuilding*>(&row);
    if (building == nullptr || (*building)->industry_guide.empty()) return std::monostate{};
    return row;
  }
  if (kind == "item" || kind == "building" || kind == "commission" || kind == "proficiency") {
    return find_row(kind, id);
  }
  return std::monostate{};
}

// A text entry passes as it is. An object needs a whole day of at least 1, then either a field
// claimed by a registered news kind or a known key with matching arguments.
bool valid(const NewsRecord& entry) {
  if (entry.is_string()) return true;
  if (!entry.is_object()) return false;
  const engine::Value* day = engine::find(entry, "day");
  if (day == nullptr || !Grid::integer(*day) || engine::to_int(*day) < 1) return false;
  for (const NewsKind& kind : subject_hooks().news) {
    // The first registered kind whose field is present decides alone, even if the entry also has a
    // key; a kind without a check rejects it.
    if (engine::find(entry, kind.field) != nullptr) return kind.valid != nullptr && kind.valid(entry);
  }
  const engine::Value* key = engine::find(entry, "key");
  if (key == nullptr || !key->is_string()) return false;
  const KeyArgs* kinds = find_key(key->get_ref<const std::string&>());
  const engine::Value* args = engine::find(entry, "args");
  // The size must match exactly, which also keeps the loop below within the array. NEWS_RANK with
  // a single argument fails here, as 1 is not 2.
  if (kinds == nullptr || args == nullptr || !args->is_array() || args->size() != kinds->count) {
    return false;
  }
  for (std::size_t i = 0; i < kinds->count; ++i) {
    if (!fits(kinds->kinds[i], (*args)[i])) return false;
  }
  return true;
}

bool is_achievement(const NewsRecord& entry) {
  if (entry.is_object()) return starts_with(engine::get_text(entry, "key"), "NEWS_ACH_");
  if (!entry.is_string()) return false;
  std::string_view message = entry.get_ref<const std::string&>();
  if (starts_with(message, "\xE7\xAC\xAC")) {  // "第": a dated line
    const std::size_t first = message.find(DAY_SPACE);
    if (first != std::string_view::npos) {
      message.remove_prefix(first + DAY_SPACE.size());
      message = message.substr(0, message.find(DAY_SPACE));
    }
  }
  return starts_with(message, ACHIEVEMENT_MARK);
}

// log_record calls this without running valid first, so odd shapes are tolerated: a value neither
// text nor object gives an empty text, and an unknown key gives its bare translation.
std::string body(const NewsRecord& entry) {
  if (entry.is_string()) return entry.get<std::string>();
  if (!entry.is_object()) return {};
  for (const NewsKind& kind : subject_hooks().news) {
    if (engine::find(entry, kind.field) != nullptr) return kind.body != nullptr ? kind.body(entry) : "";
  }
  const std::string key = engine::get_text(entry, "key");
  const std::string text = engine::tr(key);
  const KeyArgs* kinds = find_key(key);
  const engine::Value* args = engine::find(entry, "args");
  if (kinds == nullptr || kinds->count == 0 || args == nullptr || !args->is_array()) return text;
  std::vector<engine::FormatArg> values;
  // Bounded by both sizes, since a stored list may be shorter than the table says.
  for (std::size_t i = 0; i < kinds->count && i < args->size(); ++i) {
    const engine::Value& v = (*args)[i];
    const Arg kind = kinds->kinds[i];
    if (kind == INDUSTRY) {
      const std::string id = v.is_string() ? v.get<std::string>() : std::string();
      const ConfigRow row = find_row("building", id);
      // One argument fills two places, title and guide, so it returns at once with its own list.
      // This holds while INDUSTRY stands alone in its row; arguments beside it would be dropped.
      return engine::format(text, {title_of(kind, id), row_text(row, "industry_guide")});
    }
    switch (kind) {
      case SEASON:
        values.emplace_back(Calendar::season_name(engine::to_int(v)));
        break;
      case FAIR:
        values.emplace_back(Calendar::fair_name(engine::to_int(v)));
        break;
      case ITEM:
      case BUILDING:
      case COMMISSION:
      case PROFICIENCY:
        values.emplace_back(title_of(kind, v.is_string() ? v.get<std::string>() : std::string()));
        break;
      case NUMBER:  // saves read numbers back as reals: show a whole one as an integer
        // A stored 12.0 is shown as 12, while 2.5 falls through and is formatted as stored.
        if (engine::is_whole(v)) {
          values.emplace_back(static_cast<long long>(engine::to_int(v)));
          break;
        }
        [[fallthrough]];
      default:
        values.push_back(engine::FormatArg::from_value(v));
        break;
    }
  }
  return engine::format(text, values);
}

std::string dated(const NewsRecord& entry) {
  // Text lines already carry their day from day_line; adding NEWS_DAY would show it twice.
  if (entry.is_string()) return entry.get<std::string>();
  return engine::format(engine::tr("NEWS_DAY"), {engine::get_int(entry, "day"), body(entry)});
}

std::string day_line(std::int64_t day, std::string_view message) {
  std::string line = "\xE7\xAC\xAC" + std::to_string(day) + "\xE6\x97\xA5";  // 第…日
  line += DAY_SPACE;
  line += message;
  return line;
}

}  // namespace vellmar::News
