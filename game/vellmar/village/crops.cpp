// Crops: variety tables from the configuration and the rules of one field.
#include "game/vellmar/village/crops.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar::Crops {
namespace {

using engine::Value;

// The one set of crop tables in the program, filled by init and read through tables(). `varieties`
// and `titles` must stay the same length and order, because names are rebuilt by shared index.
struct Tables {
  bool filled = false;
  std::vector<Variety> varieties;
  std::vector<std::string> titles;  // the raw "title" column of each variety, same order
  // One entry for each crop row, repeated ids included, so its indexes need not match those of
  // `varieties`.
  std::vector<std::string> products;
  std::set<std::string, std::less<>> foods;
  std::set<std::string, std::less<>> quality_items;
  std::vector<double> multipliers;
  int tutorial_wheat_days = 0;
  std::optional<std::string> text_locale;  // the language the names were made in
};

Tables& storage() {
  static Tables t;
  return t;
}

// The tables, filled from the configuration on first use when nobody called init.
Tables& tables() {
  // init writes through storage(), not through this function, which would call init again for as
  // long as `filled` is false.
  if (!storage().filled) init();
  return storage();
}

// Bounds a configured count before it is narrowed to int: -5 becomes 0 and 2,000,000 becomes
// 1,000,000.
int clamp_int(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, 1'000'000));
}

std::string crop_of(const Value& field) { return engine::get_text(field, "crop"); }

std::string name_of(std::string_view crop) {
  const Variety* v = variety(crop);
  // An id without a variety is shown as it stands, so a status line still has a name to print.
  return v ? v->name : std::string(crop);
}

bool finite_number(const Value* v) {
  return v && engine::is_number(*v) && std::isfinite(engine::to_real(*v));
}

// A flag that may be absent; when present it must be a boolean, and true only when allowed.
bool flag_ok(const Value& field, const char* key, bool may_be_true) {
  const Value* v = engine::find(field, key);
  if (!v) return true;
  return v->is_boolean() && (!v->get<bool>() || may_be_true);
}

}  // namespace

void init() {
  const CfgTables& cfg = ConfigDB::tables();
  init(cfg.tbCrop, cfg.tbItem, ConfigDB::cfg());
}

void init(const VlTbCrop& crops, const VlTbItem& items, const VlGlobalConfig& cfg) {
  Tables& t = storage();
  // Starting from empty tables keeps a second init from appending to the first. It also forgets
  // the language, so names are made anew, and it ends the life of every Variety pointer handed out
  // before.
  t = Tables{};
  t.filled = true;
  for (const VlCrop& row : crops.get_data_list()) {
    Variety v;
    v.id = row.id;
    // The raw title stands in until VARIETIES() puts the display name over it.
    v.name = row.title;
    v.product = row.product;
    v.days = clamp_int(row.days);
    v.yield = clamp_int(row.yield_count);
    for (std::int64_t s : row.seasons) v.season.push_back(static_cast<int>(s));
    v.regrow = clamp_int(row.regrow_days);
    v.water_days = clamp_int(row.water_bonus_days);
    // A later row with the same id replaces the earlier one, as in the table's own index.
    auto same = std::find_if(t.varieties.begin(), t.varieties.end(),
                             [&](const Variety& o) { return o.id == v.id; });
    if (same != t.varieties.end()) {
      // The replaced row keeps its first position, and its title must change with it or the next
      // renaming would use the old one.
      t.titles[std::size_t(same - t.varieties.begin())] = row.title;
      *same = std::move(v);
    } else {
      t.varieties.push_back(std::move(v));
      t.titles.push_back(row.title);
    }
    t.products.push_back(row.product);
  }
  for (const VlItem& row : items.get_data_list()) {
    if (row.is_village_food) t.foods.insert(row.id);
    if (row.has_quality) t.quality_items.insert(row.id);
  }
  t.multipliers = cfg.quality_multipliers;
  t.tutorial_wheat_days = clamp_int(cfg.tutorial_wheat_days);
}

const std::vector<Variety>& VARIETIES() {
  Tables& t = tables();
  const std::string& now = engine::locale();
  // An unset language differs from any locale, so the first call after init always makes the
  // names. Later calls rewrite them in place only when the language changes, which leaves pointers
  // to the varieties valid.
  if (t.text_locale != now) {
    t.text_locale = now;
    for (std::size_t i = 0; i < t.varieties.size(); ++i) {
      t.varieties[i].name =
          ConfigDB::display_text_of("crop", t.varieties[i].id, t.titles[i], "title");
    }
  }
  return t.varieties;
}

const Variety* variety(std::string_view crop) {
  if (crop.empty()) return nullptr;
  // The search goes through VARIETIES(), so the variety found carries a name in the current
  // language.
  for (const Variety& v : VARIETIES())
    if (v.id == crop) return &v;
  return nullptr;
}

const std::vector<std::string>& PRODUCTS() { return tables().products; }
const std::set<std::string, std::less<>>& FOODS() { return tables().foods; }
const std::set<std::string, std::less<>>& QUALITY_ITEMS() { return tables().quality_items; }
const std::vector<double>& QUALITY_MULTIPLIERS() { return tables().multipliers; }

bool in_season(std::string_view crop, std::int64_t day) {
  const Variety* v = variety(crop);
  if (!v) return false;
  const int season = static_cast<int>(Calendar::season(day));
  return std::find(v->season.begin(), v->season.end(), season) != v->season.end();
}

std::vector<std::string> available(std::int64_t day) {
  std::vector<std::string> out;
  for (const Variety& v : VARIETIES())
    if (in_season(v.id, day)) out.push_back(v.id);
  return out;
}

std::string next_from_seed(std::string_view seed, std::int64_t day, std::int64_t roll) {
  constexpr std::string_view PREFIX = "seed_";
  if (seed == "seed_wild") {
    const auto& pool = WILD_POOLS[std::size_t(Calendar::season(day))];
    std::int64_t entry = roll % 3;
    // The remainder of a negative roll is negative in C++: -1 % 3 is -1, which becomes entry 2,
    // while a roll of 7 gives entry 1.
    if (entry < 0) entry += 3;
    return std::string(pool[std::size_t(entry)]);
  }
  // The seed must be longer than the prefix, so a bare "seed_" yields no crop.
  if (seed.size() > PREFIX.size() && seed.substr(0, PREFIX.size()) == PREFIX) {
    std::string_view crop = seed.substr(PREFIX.size());
    if (variety(crop)) return std::string(crop);
  }
  return {};
}

std::string season_text(std::string_view crop) {
  static constexpr std::array<std::string_view, 4> KEYS = {
      "FARM_SEASON_SPRING", "FARM_SEASON_SUMMER", "FARM_SEASON_AUTUMN", "FARM_SEASON_WINTER"};
  const Variety* v = variety(crop);
  if (!v) return {};
  // Distinct seasons are counted because a row may repeat one: 0, 0, 1, 2 has four entries but
  // does not cover the year.
  std::set<int> distinct;
  for (int s : v->season)
    if (s >= 0 && s < 4) distinct.insert(s);
  if (distinct.size() == 4) return engine::tr("FARM_SEASONS_ALL");
  std::string out;
  const std::string join = engine::tr("FARM_SEASON_JOIN");
  for (int s : v->season) {
    if (s < 0 || s >= 4) continue;
    if (!out.empty()) out += join;
    out += engine::tr(KEYS[std::size_t(s)]);
  }
  return out;
}

std::string quality_name(int stars) {
  if (stars <= 0) return engine::tr("ITEM_PLAIN_QUALITY");
  std::string out;
  for (int i = 0; i < stars; ++i) out += "★";
  return out;
}

void clear(Value& field, bool keep_water) {
  if (!field.is_object()) field = Value::object();
  field["crop"] = "";
  field["growth"] = 0.0;
  for (const char* key : {"regrowing", "tutorial_wheat", "wild_seed"}) field.erase(key);
  // Moisture is written even with `keep_water` when the key is absent, since valid rejects a field
  // without it.
  if (!keep_water || !field.contains("moisture")) field["moisture"] = 0.0;
}

bool ripe(const Value& field) {
  return !crop_of(field).empty() && engine::get_real(field, "growth") >= 1.0;
}

bool needs_water(const Value& field) {
  return !crop_of(field).empty() && !ripe(field) && engine::get_real(field, "moisture") <= 0.0;
}

bool sweep_crop(std::string_view crop, int tool_tier) {
  return tool_tier >= 3 || crop == "rice" || crop == "wheat" || crop == "millet";
}

int farmer_level(const Value& resident) {
  // A resident without a "skill" counts as level 1, so one with the farming trait and no skill
  // entry reaches 2.
  std::int64_t level = engine::get_int(resident, "skill", 1);
  if (engine::get_text(resident, "trait") == "farming") ++level;
  return static_cast<int>(std::clamp<std::int64_t>(level, INT32_MIN, INT32_MAX));
}

std::string status(const Value& field) {
  const std::string crop = crop_of(field);
  const double moisture = engine::get_real(field, "moisture");
  if (crop.empty()) return engine::tr(moisture > 0.0 ? "FIELD_EMPTY_WET" : "FIELD_EMPTY");
  if (ripe(field)) return engine::format(engine::tr("FIELD_RIPE"), {name_of(crop)});
  const double growth = std::max(0.0, engine::get_real(field, "growth"));
  // The fraction is cut off, not rounded, so growth of 0.998 shows 99 and an unripe crop does not
  // read as 100.
  const auto percent = static_cast<std::int64_t>(growth * 100.0);
  const std::string water = engine::tr(moisture <= 0.0 ? "FIELD_DRY" : "FIELD_WATERED");
  return engine::format(engine::tr("FIELD_GROWTH"), {name_of(crop), percent, water});
}

int days(std::string_view crop, bool by_water) {
  const Variety* v = variety(crop);
  if (!v) return 0;
  // Without a water bonus the usual days apply beside water too: 6 days with a bonus of 4 gives 4,
  // with a bonus of 0 it stays 6.
  return by_water && v->water_days > 0 ? v->water_days : v->days;
}

void finish_day(Value& field, bool by_water) {
  if (!field.is_object()) return;
  const std::string crop = crop_of(field);
  const bool moist = engine::get_real(field, "moisture") > 0.0;
  // Nearby water stands in for moisture, so a riverside field grows on days when nobody waters it.
  // Inactive, empty and ripe fields do not grow.
  if (engine::get_bool(field, "active") && !crop.empty() && !ripe(field) && (moist || by_water)) {
    int span = 0;
    if (engine::get_bool(field, "regrowing")) {
      const Variety* v = variety(crop);
      // Regrowth has its own span, and the water bonus does not shorten it.
      span = v ? v->regrow : 0;
    } else {
      span = days(crop, by_water);
    }
    // Checked last, so the tutorial's span overrides both the regrowth and the waterside one.
    if (engine::get_bool(field, "tutorial_wheat") && crop == "wheat") {
      span = tables().tutorial_wheat_days;
    }
    double growth = std::max(0.0, engine::get_real(field, "growth"));
    // A span of 4 adds 0.25 a day and ripens the crop on the fourth. A span of 0 is treated as 1,
    // which avoids a division by zero and ripens the crop in one day.
    growth = std::min(1.0, growth + 1.0 / std::max(1, span));
    // Repeated sums of 1/span may fall just short of 1 (span 7 does); a whole run of watered
    // days must ripen the crop.
    if (std::abs(growth - 1.0) <= 0.00001) growth = 1.0;
    field["growth"] = growth;
  }
  // Every field dries, growing or not, so one watering counts for a single day's end. This must
  // come after the moisture was read above.
  field["moisture"] = 0.0;
}

bool valid(const Value& field) {
  const Value* crop = engine::find(field, "crop");
  const Value* growth = engine::find(field, "growth");
  const Value* moisture = engine::find(field, "moisture");
  if (!crop || !growth || !moisture || !crop->is_string()) return false;
  const std::string id = crop->get<std::string>();
  const Variety* v = id.empty() ? nullptr : variety(id);
  if (!id.empty() && !v) return false;
  if (!flag_ok(field, "tutorial_wheat", id == "wheat")) return false;
  // Only a crop with regrow days may be marked as regrowing, and an empty field may not.
  if (!flag_ok(field, "regrowing", v && v->regrow > 0)) return false;
  // NaN has to be caught here, because each of the range comparisons below is false for it and
  // would let it through.
  if (!finite_number(growth) || !finite_number(moisture)) return false;
  const double g = engine::to_real(*growth);
  const double m = engine::to_real(*moisture);
  if (g < 0.0 || g > 1.0 || m < 0.0 || m > WATERED) return false;
  // An empty field may hold moisture but no growth.
  return !id.empty() || g == 0.0;
}

}  // namespace vellmar::Crops
