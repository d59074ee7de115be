// The defence record, its unit tables, the checks of a saved record and of a settled raid's
// outcome, and the raid's news text.
#include "game/vellmar/defense/defense.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar::Defense {
namespace {

// A number without a fractional part, of either sign (a breach's lost copper is negative).
bool integral(const engine::Value* v) { return v != nullptr && Grid::integer(*v); }

// A whole number (at least 0), when present.
bool whole_at(const engine::Value* v) { return v != nullptr && whole(*v); }

// Lists that share an index: devices, damage, splash and interval go by device, and roles, power
// and reach by role. They must be filled together and in the same order. The fallback values hold
// until a loaded configuration replaces them.
struct Tables {
  bool ready = false;
  std::vector<std::string> devices;
  std::map<std::string, VlDefenseUnit, std::less<>> device_rows;
  std::vector<std::int64_t> damage, splash, interval;
  std::vector<VlDefenseUnit> roles;
  std::vector<std::int64_t> power, reach;
  std::int64_t ally_base_hp = FALLBACK_ALLY_BASE_HP;
  std::int64_t ally_armor_hp = FALLBACK_ALLY_ARMOR_HP;
  std::int64_t gate_hp = FALLBACK_GATE_HP;
};

// The accessors below hand out references into this one object, so a new init_tables call replaces
// the contents under whoever still holds an element or iterator.
Tables g_tables;

// Builds the tables on first use, so no accessor depends on an earlier call to init_tables.
const Tables& tables() {
  if (!g_tables.ready) init_tables();
  return g_tables;
}

bool sort_order(const VlDefenseUnit& a, const VlDefenseUnit& b) {
  return a.sort_order < b.sort_order;
}

// A dictionary of known item ids to whole counts of at least 1.
bool goods(const engine::Value* v) {
  // An empty dictionary passes, while a missing one, an unknown item or a count of 0 fails.
  if (v == nullptr || !v->is_object()) return false;
  for (const auto& [item, count] : v->items()) {
    if (ConfigDB::tables().tbItem.get_item(item) == nullptr) return false;
    if (!Grid::integer(count) || count.get<double>() < 1.0) return false;
  }
  return true;
}

// Accepts digits with an optional leading minus: "12" and "-5" pass, while an empty text fails and
// so does "-" alone, as the sign is skipped only when something follows it.
bool decimal(const std::string& text) {
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Falls back to the item's id when its row yields no text, so a report line always has something
// to show.
std::string item_name(const std::string& item) {
  const std::string name = row_text(find_row("item", item));
  return name.empty() ? item : name;
}

}  // namespace

// Starts again from an empty Tables, so calling it after the configuration changes leaves no old
// rows behind.
void init_tables() {
  g_tables = Tables{};
  // Set before the configuration is looked at, so a build without one also counts as ready: the
  // lists stay empty and the fallbacks stand until init_tables is called again.
  g_tables.ready = true;
  if (!ConfigDB::loaded()) return;
  std::vector<VlDefenseUnit> devices, roles;
  for (const VlDefenseUnit& row : ConfigDB::tables().tbDefenseUnit.get_data_list()) {
    if (row.kind == "device") devices.push_back(row);
    if (row.kind == "role") roles.push_back(row);
  }
  // This order gives the indexes their meaning. A saved piece stores its role as an index into
  // roles, so changing sort_order in the rows changes which role a saved board refers to; devices
  // are saved by item id and do not have this tie. The stable sort keeps rows of equal order as
  // the table lists them.
  std::stable_sort(devices.begin(), devices.end(), sort_order);
  std::stable_sort(roles.begin(), roles.end(), sort_order);
  for (const VlDefenseUnit& row : devices) {
    g_tables.devices.push_back(row.item_id);
    // With a repeated item id emplace keeps the first row, which is also the one std::find reaches
    // in devices when a device fires.
    g_tables.device_rows.emplace(row.item_id, row);
    g_tables.damage.push_back(row.power);
    g_tables.splash.push_back(row.splash_damage);
    // Fight::devices takes the turn modulo this number, so it must not be 0. An interval of 3
    // fires on turns 3, 6 and 9, and one of 1 on every turn.
    g_tables.interval.push_back(std::max<std::int64_t>(1, row.fire_interval));
  }
  for (const VlDefenseUnit& row : roles) {
    g_tables.power.push_back(row.power);
    g_tables.reach.push_back(row.reach);
  }
  // The allies' base and armor hit points come from the last role in sort order; with no role rows
  // the fallbacks remain.
  if (!roles.empty()) {
    g_tables.ally_base_hp = roles.back().base_hp;
    g_tables.ally_armor_hp = roles.back().armor_hp_bonus;
  }
  // Moved last, because the steps above still read the local list.
  g_tables.roles = std::move(roles);
  g_tables.gate_hp = ConfigDB::cfg().gate_max_hp;
}

const std::vector<std::string>& DEVICES() { return tables().devices; }
const std::map<std::string, VlDefenseUnit, std::less<>>& DEVICE_ROWS() {
  return tables().device_rows;
}
const std::vector<std::int64_t>& DEVICE_DAMAGE() { return tables().damage; }
const std::vector<std::int64_t>& DEVICE_SPLASH() { return tables().splash; }
const std::vector<std::int64_t>& DEVICE_INTERVAL() { return tables().interval; }
const std::vector<VlDefenseUnit>& ROLES() { return tables().roles; }
const std::vector<std::int64_t>& POWER() { return tables().power; }
const std::vector<std::int64_t>& ROLE_REACH() { return tables().reach; }
std::int64_t ALLY_BASE_HP() { return tables().ally_base_hp; }
std::int64_t ALLY_ARMOR_HP() { return tables().ally_armor_hp; }
std::int64_t GATE_HP() { return tables().gate_hp; }
bool is_device(std::string_view item) { return DEVICE_ROWS().find(item) != DEVICE_ROWS().end(); }

// The type is tested first, so the conversion to double meets numbers only. The lower bound of 0
// that the board, snapshot and report checks rely on is set here.
bool whole(const engine::Value& value) {
  return value.is_number() && Grid::integer(value) && value.get<double>() >= 0.0;
}

// An empty match object means no raid, the same as a missing one. It looks the members up without
// going through state, so asking does not create a defense record.
bool match_running(const Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  const engine::Value* match = defense != nullptr ? engine::find(*defense, "match") : nullptr;
  return match != nullptr && match->is_object() && !match->empty();
}

// Level 1 is the plain gate and each further level adds one upgrade, so level 3 gives GATE_HP plus
// twice fort_hp_per_upgrade. The level is not checked here; valid_snapshot bounds it before
// calling.
std::int64_t gate_capacity(std::int64_t level) {
  return GATE_HP() + (level - 1) * ConfigDB::cfg().fort_hp_per_upgrade;
}

// The order matters in one place: fort_level is checked before the pending report and the match,
// as both are measured against the gate capacity it gives.
bool valid_snapshot(const engine::Value& d, std::int64_t rows) {
  if (!d.is_object()) return false;
  const engine::Value* roster = engine::find(d, "roster");
  if (roster == nullptr || !roster->is_array() || roster->size() > ROSTER_LIMIT) return false;
  std::set<std::int64_t> ids;
  for (const engine::Value& id : *roster) {
    // insert reports whether the id was new, so a person listed twice fails the check.
    if (!whole(id) || !ids.insert(engine::to_int(id)).second) return false;
  }
  const engine::Value* positions = engine::find(d, "positions");
  if (positions == nullptr || !positions->is_object()) return false;
  for (const auto& [id, cell] : positions->items()) {
    (void)id;
    // Compared as a double, so a very large number is refused without first being converted to an
    // integer.
    if (!whole(cell) || cell.get<double>() >= static_cast<double>(POSITION_CELLS)) return false;
  }
  const engine::Value* spares = engine::find(d, "spares");
  if (spares == nullptr || !spares->is_object()) return false;
  for (const auto& [device, n] : spares->items()) {
    if (!is_device(device) || !whole(n)) return false;
  }
  const engine::Value* slots = engine::find(d, "slots");
  // At least one platform must exist, though it may be empty.
  if (slots == nullptr || !slots->is_array() || slots->empty() || slots->size() > MAX_PLATFORMS) {
    return false;
  }
  for (const engine::Value& slot : *slots) {
    if (!slot.is_string()) return false;
    const std::string& device = slot.get_ref<const std::string&>();
    // An empty text marks a platform with no device; any other text must name a known one.
    if (!device.empty() && !is_device(device)) return false;
  }
  const engine::Value* due = engine::find(d, "due");
  if (due == nullptr || !whole(*due)) return false;
  const engine::Value* last = engine::find(d, "last_report");
  if (last == nullptr) return false;
  // Either a text, which is how state starts it, or a news entry. The entry must carry a battle,
  // so other valid news is refused here.
  if (!last->is_string() &&
      !(last->is_object() && last->contains("battle") && News::valid(*last))) {
    return false;
  }
  const engine::Value* level = engine::find(d, "fort_level");
  // whole comes first, so to_int is applied only to a whole number.
  if (level == nullptr || !whole(*level) || engine::to_int(*level) < 1 ||
      engine::to_int(*level) > MAX_FORT_LEVEL) {
    return false;
  }
  // Optional, but when present its gate_max must equal the capacity of the current fort level.
  // Raising fort_level while a report is pending or a match is stored therefore makes the record
  // fail unless their gate_max follows.
  if (const engine::Value* pending = engine::find(d, "pending_report");
      pending != nullptr && !valid_report(*pending, gate_capacity(engine::to_int(*level)))) {
    return false;
  }
  // Optional, from 0 up to but not including 2: 1.5 passes and 2.0 fails. The finite test is
  // needed for NaN, which is neither below 0 nor at least 2 and would slip past both comparisons.
  if (const engine::Value* clock = engine::find(d, "due_clock")) {
    if (!clock->is_number() || !std::isfinite(clock->get<double>()) || clock->get<double>() < 0.0 ||
        clock->get<double>() >= 2.0) {
      return false;
    }
  }
  const engine::Value* match = engine::find(d, "match");
  if (match == nullptr || !match->is_object()) return false;
  // No raid is under way, so the announcement and the board have nothing to be checked against.
  if (match->empty()) return true;
  // The watch refuses to fight a board of no announced raid and would send the player back to
  // the coast for ever.
  if (engine::to_int(*due) == 0) return false;
  return valid_board(*match, gate_capacity(engine::to_int(*level)), rows);
}

// Returns the record inside player for the caller to change in place. A missing record, or one
// that is not an object, is replaced by a fresh one; an existing object is returned as it is, even
// if members are missing.
engine::Value& state(Village& village) {
  engine::Value& player = village.player;
  if (!player.contains("defense") || !player["defense"].is_object()) {
    // These values pass valid_snapshot: level 1, one empty platform and no raid. The empty lists
    // and dictionaries are spelled out because bare braces would become null in the JSON library,
    // and the check would refuse that.
    player["defense"] = {{"due", 0},
                         {"fort_level", 1},
                         {"roster", engine::Value::array()},
                         {"positions", engine::Value::object()},
                         {"slots", engine::Value::array({""})},
                         {"spares", engine::Value::object()},
                         {"match", engine::Value::object()},
                         {"last_report", ""}};
  }
  return player["defense"];
}

bool battle_news_valid(const NewsRecord& entry) {
  const engine::Value* battle = engine::find(entry, "battle");
  if (battle == nullptr) return false;
  const engine::Value* gate_max = engine::find(*battle, "gate_max");
  if (!battle->is_object() || gate_max == nullptr || !Grid::integer(*gate_max)) return false;
  // The capacity is the entry's own gate_max, not that of the present fort level, so old news
  // stays valid after the fort is upgraded. The gate is still held to that maximum.
  if (!valid_report(*battle, engine::to_int(*gate_max))) return false;
  const engine::Value* injured = engine::find(entry, "injured");
  if (injured == nullptr || !injured->is_array()) return false;
  for (const engine::Value& name : *injured) {
    if (!name.is_string()) return false;
  }
  return true;
}

// The text is built from the stored outcome on each call, not saved with the entry. A missing
// injured list counts as empty and adds no line.
std::string battle_news_body(const NewsRecord& entry) {
  const engine::Value* battle = engine::find(entry, "battle");
  if (battle == nullptr) return {};
  const engine::Value* injured = engine::find(entry, "injured");
  return summary(*battle, injured != nullptr ? *injured : engine::Value::array());
}

// Used for a pending report with the fort's capacity and for battle news with the entry's own.
bool valid_report(const engine::Value& outcome, std::int64_t capacity) {
  if (!outcome.is_object()) return false;
  const engine::Value* won = engine::find(outcome, "won");
  if (won == nullptr || !won->is_boolean()) return false;
  const engine::Value* gate = engine::find(outcome, "gate");
  const engine::Value* gate_max = engine::find(outcome, "gate_max");
  // whole_at also refuses an absent member, so gate and gate_max can be dereferenced in the next
  // check.
  if (!whole_at(engine::find(outcome, "wave")) || !whole_at(gate) || !whole_at(gate_max)) return false;
  if (engine::to_int(*gate_max) != capacity || engine::to_int(*gate) > capacity) return false;
  if (!integral(engine::find(outcome, "coins"))) return false;
  const engine::Value* people = engine::find(outcome, "people");
  const engine::Value* sites = engine::find(outcome, "sites");
  if (people == nullptr || !people->is_object() || sites == nullptr || !sites->is_array() ||
      !goods(engine::find(outcome, "rewards"))) {
    return false;
  }
  for (const auto& [id, fate] : people->items()) {
    // The keys are person ids written as text, and the fate must be one of three fixed words.
    if (!decimal(id) || !fate.is_string()) return false;
    const std::string& f = fate.get_ref<const std::string&>();
    if (f != "serious" && f != "light" && f != "safe") return false;
  }
  for (const engine::Value& site : *sites) {
    if (!site.is_object() || !whole_at(engine::find(site, "site"))) return false;
    const engine::Value* kind = engine::find(site, "kind");
    if (kind == nullptr || !kind->is_string() ||
        ConfigDB::tables().tbBuilding.get_item(kind->get<std::string>()) == nullptr) {
      return false;
    }
    // The loot must be there even when nothing was taken; an empty dictionary serves for that.
    if (!goods(engine::find(site, "loot"))) return false;
  }
  return true;
}

// Expects an outcome that valid_report accepts. The title line comes first, then rewards after a
// win or losses after a breach, and last the injured, who are listed in either case.
std::string summary(const engine::Value& outcome, const engine::Value& injured) {
  const bool won = engine::get_bool(outcome, "won");
  std::string text = engine::format(
      engine::tr("DEFENSE_REPORT_TITLE"),
      {engine::get_int(outcome, "wave"), engine::tr(won ? "DEFENSE_HELD" : "DEFENSE_BREACHED"),
       engine::get_int(outcome, "gate"), engine::get_int(outcome, "gate_max")});
  const std::int64_t coins = engine::get_int(outcome, "coins");
  if (won) {
    if (const engine::Value* rewards = engine::find(outcome, "rewards");
        rewards != nullptr && rewards->is_object()) {
      for (const auto& [item, count] : rewards->items()) {
        (void)count;
        text += engine::format(engine::tr("DEFENSE_REWARD"), {coins, item_name(item)});
      }
    }
  } else {
    // Lost coins are stored as a negative number and shown without the sign, so -30 reads as 30.
    text += engine::format(engine::tr("DEFENSE_LOST_COINS"), {coins < 0 ? -coins : coins});
    if (const engine::Value* sites = engine::find(outcome, "sites");
        sites != nullptr && sites->is_array()) {
      for (const engine::Value& site : *sites) {
        std::string name = row_text(find_row("building", engine::get_text(site, "kind")));
        // Shows the building's kind when its row has no text, as item_name does for items.
        if (name.empty()) name = engine::get_text(site, "kind");
        text += engine::format(engine::tr("DEFENSE_LOST_BUILDING"), {name});
      }
    }
  }
  if (injured.is_array() && !injured.empty()) {
    std::string names;
    const std::string join = engine::tr("FARM_SEASON_JOIN");
    for (const engine::Value& label : injured) {
      // The separator goes in only once names has text, so one label gets none and two labels get
      // one between them.
      if (!names.empty()) names += join;
      if (label.is_string()) names += label.get<std::string>();
    }
    text += engine::format(engine::tr("DEFENSE_INJURED"), {names});
  }
  return text;
}

}  // namespace vellmar::Defense

namespace vellmar::Defense {

// Gives -1 when there is no defense record, no expansion or no site in it, so callers must test
// for -1 before using the result as a site. It only looks members up and creates nothing.
int expansion_site(Village& village) {
  const engine::Value* defense = engine::find(village.player, "defense");
  const engine::Value* expansion =
      defense != nullptr ? engine::find(*defense, "expansion") : nullptr;
  return expansion != nullptr ? static_cast<int>(engine::get_int(*expansion, "site", -1)) : -1;
}

}  // namespace vellmar::Defense
