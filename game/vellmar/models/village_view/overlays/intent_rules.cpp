// Which intent bubble each kind of person shows: the resident table, the dock merchant, the
// official, the guide and the town residents.
#include <nlohmann/json.hpp>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::Value;

namespace {

// The text of a member: a string as it is, a whole number as its digits, anything else "".
std::string text_of(const Value& record, std::string_view key) {
  const Value* v = engine::find(record, key);
  if (v == nullptr) return {};
  if (v->is_string()) return v->get<std::string>();
  // Numeric ids become comparable with text ones: 12 gives "12", while 1.5 gives "".
  if (v->is_number() && engine::is_whole(*v)) return std::to_string(engine::to_int(*v));
  return {};
}

bool one_of(std::string_view s, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (s == k) return true;
  return false;
}

// What a resident short of something waits for: the crop's seed, the named item, the kind of
// the contracted building (grain for a kitchen), else the warehouse.
std::string material_icon(const Village& sim, const Value& r, std::string_view status,
                          const std::string& arg) {
  // A named crop is settled here: "seed_" plus its name when the atlas has that icon, else the
  // wild seed. Without a name the wait goes on to the contract below.
  if (status == "RESIDENT_WAIT_CROP" && !arg.empty()) {
    const std::string seed = "seed_" + arg;
    return IntentBubble::has_icon(seed) ? seed : "seed_wild";
  }
  if (!arg.empty() && IntentBubble::has_icon(arg)) return arg;
  const std::int64_t contract = engine::get_int(r, "contract", -1);
  if (contract >= 0) {
    // Houses are keyed by their id as text, so contract 12 looks up "12".
    if (const Value* house = engine::find(sim.houses, std::to_string(contract));
        house != nullptr && house->is_object()) {
      const std::string kind = engine::get_text(*house, "kind");
      if (kind == "canteen" || kind == "restaurant") return "grain";
      if (!kind.empty()) return kind;
    }
  }
  // Reached without a contract, or when its house is missing or has no kind.
  return "warehouse";
}

// The building a builder works on: the argument, else the kind of its job's order, else home.
std::string build_icon(const Village& sim, const Value& r, const std::string& arg) {
  if (!arg.empty()) return arg;
  const std::int64_t job = engine::get_int(r, "job", -1);
  if (job >= 0 && sim.orders.is_array()) {
    for (const Value& order : sim.orders) {
      // An order without an id reads as -1 and cannot match, since `job` is at least 0 here.
      if (engine::get_int(order, "id", -1) != job) continue;
      const std::string kind = engine::get_text(order, "kind");
      return kind.empty() ? "home" : kind;
    }
  }
  return "home";
}

// An unknown or empty task shows "wood", the same as timber.
std::string task_icon(std::string_view task) {
  static const std::map<std::string, std::string, std::less<>> TASKS = {
      {"timber", "wood"},  {"quarry", "rock"},  {"farm", "grain"},
      {"pasture", "wool"}, {"weaver", "cloth"}, {"smith", "iron"},
      {"haul", "freight"}, {"build", "home"},   {"guard", "sword"}};
  const auto it = TASKS.find(task);
  return it == TASKS.end() ? "wood" : it->second;
}

// Nested calls make a chain of fallbacks, as in `for_resident`: the argument, else the cargo, else
// "warehouse".
std::string or_else(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

// The first lane whose active commission is for this person: its item, "!" when the player can
// hand it over now, else "?".
IntentRecord commission_bubble(const Village& sim, const std::string& pid) {
  // Daily comes first, so a daily commission still showing "?" hides a weekly one that is ready.
  for (std::string_view lane : {"daily", "weekly"}) {
    const Value active = Quests::active_commission(sim, lane);
    if (!active.is_object()) continue;
    // The due day itself still counts: due 12 shows on day 12 and not on day 13. A missing due day
    // reads as today and does not expire.
    if (sim.day > engine::get_int(active, "due", sim.day)) continue;
    const std::string id = engine::get_text(active, "id");
    const Value catalogue = IntentBubble::catalog ? IntentBubble::catalog(lane) : Value();
    const Value* row = engine::find(catalogue, id);
    // The length check guards the fixed column reads below; a row of another shape is skipped, not
    // an error.
    if (row == nullptr || !row->is_array() || row->size() != 6) continue;
    if (!(*row)[1].is_string() || (*row)[1].get<std::string>() != pid) continue;
    const std::string item = (*row)[2].is_string() ? (*row)[2].get<std::string>() : "";
    const std::int64_t need = engine::to_int((*row)[3]);
    const bool fresh =
        (*row)[5].is_boolean() ? (*row)[5].get<bool>() : engine::to_int((*row)[5]) != 0;
    // A fresh commission counts only what was gained since it began: with `start` 5 and a need of
    // 3 the counter must reach 8. Other commissions skip this test and need only the goods in
    // hand.
    const bool fresh_ready =
        !fresh ||
        Quests::count(sim, Quests::fresh_key(id, *row)) - engine::get_int(active, "start") >= need;
    const Value* bag = engine::find(sim.player, "bag");
    const Value* hotbar = engine::find(sim.player, "hotbar");
    // The goods may be split: 2 in the bag and 1 on the hotbar meet a need of 3.
    const int has = (bag ? Grid::count(*bag, item) : 0) + (hotbar ? Grid::count(*hotbar, item) : 0);
    const bool ready = fresh_ready && has >= need;
    return IntentBubble::make(item, ready ? "!" : "?", "quest", ready ? 100 : 94);
  }
  // The empty object is how these helpers say "no rule matched"; `shown` turns it into false and
  // the caller goes on to its next rule.
  return Value::object();
}

IntentRecord birthday_bubble(const Village& sim, const std::string& pid) {
  if (!TownSocial::is_birthday(pid, sim.day)) return Value::object();
  const Value* bonds = engine::find(sim.player, "town_bonds");
  const Value* bond = bonds ? engine::find(*bonds, pid) : nullptr;
  // A gift already given today ends the bubble. A missing bond or gift day leaves it showing.
  if (bond != nullptr && engine::get_int(*bond, "gift_day", -1) == sim.day) return Value::object();
  std::string gift = TownSocial::favorite_gift(pid);
  if (gift.empty() || !IntentBubble::has_icon(gift)) gift = "sachet";
  return IntentBubble::make(gift, "♥", "quest", 90);
}

// The quest book's commissions of the lane as rows [title, recipient, item, quantity, reward,
// fresh flag].
Value lane_rows(std::string_view lane) {
  // Rows are keyed by commission id. `commission_bubble` reads the columns by position (1
  // recipient, 2 item, 3 quantity, 5 fresh), so their order and count must change together with
  // it.
  Value rows = Value::object();
  for (const Quests::CommissionRow& row : Quests::catalog(lane)) {
    rows[row.id] =
        Value::array({row.title, row.recipient, row.item, row.quantity, row.reward, row.fresh});
  }
  return rows;
}

}  // namespace

// A replacement must return the same six-column rows keyed by id, or its commissions show no
// bubble. An empty function is allowed and gives none.
std::function<Value(std::string_view)> IntentBubble::catalog = lane_rows;

// These are separate from the task icons above: a town "smith" shows an iron axe, a resident's
// "smith" task shows iron. A job not listed here shows "manor".
const std::map<std::string, std::string, std::less<>> IntentBubble::TOWN_JOB_ICONS = {
    {"food", "bean_rice"}, {"seed", "seed_wild"}, {"cloth", "cloth"},      {"timber", "wood"},
    {"smith", "iron_axe"}, {"pottery", "kiln"},   {"fish", "fishing_rod"}, {"goods", "grain"},
    {"landing", "market"}, {"hall", "manor"},     {"square", "manor"},     {"garden", "manor"}};

// Writes all five keys, so the result always counts as shown, even with blank texts. The stored
// empty glyph also replaces the "…" that `glyph` gives when the key is absent.
IntentRecord IntentBubble::make(std::string_view icon, std::string_view badge,
                                std::string_view tone, std::int64_t priority,
                                std::string_view glyph) {
  return {
      {"icon", icon}, {"glyph", glyph}, {"badge", badge}, {"tone", tone}, {"priority", priority}};
}

std::string IntentBubble::icon(const IntentRecord& r) { return engine::get_text(r, "icon"); }
std::string IntentBubble::glyph(const IntentRecord& r) { return engine::get_text(r, "glyph", "…"); }
std::string IntentBubble::badge(const IntentRecord& r) { return engine::get_text(r, "badge"); }
std::string IntentBubble::tone(const IntentRecord& r) {
  return engine::get_text(r, "tone", "work");
}
std::int64_t IntentBubble::priority(const IntentRecord& r) {
  return engine::get_int(r, "priority");
}

bool IntentBubble::shown(const IntentRecord& r) { return r.is_object() && !r.empty(); }

bool IntentBubble::has_icon(std::string_view id) {
  return !id.empty() && Goods::icon(id) != nullptr;
}

// Tests run from top to bottom and the first match returns, so their order decides the bubble, not
// the priority numbers: waiting for a seat (92) is tested before recovering (95). Most tests read
// the status, but the health and hunger tests apply to whatever status reaches them, so moving a
// line can change what a weak or hungry resident shows.
IntentRecord IntentBubble::for_resident(const Village& sim, const Value& r) {
  // A missing status reads as idle, which no status rule lists, so an idle resident shows a bubble
  // only for low health or hunger.
  const std::string status = or_else(text_of(r, "status"), "RESIDENT_IDLE");
  const std::string arg = text_of(r, "status_arg");
  auto is = [&](std::initializer_list<std::string_view> keys) { return one_of(status, keys); };
  if (is({"RESIDENT_WAIT_MEAL"})) return make("steamed_rice", "!", "alert", 100);
  if (is({"RESIDENT_WAIT_SEAT"})) return make("canteen", "…", "alert", 92);
  // Health of 29.9 shows the clinic and 30 does not; a missing value reads as 100. Standing here,
  // it outranks battle and work alike.
  if (is({"RESIDENT_RECOVERING"}) || engine::get_real(r, "hp", 100.0) < 30.0)
    return make("clinic", "+", "alert", 95, "+");
  if (is({"RESIDENT_SHORT_MATERIALS", "RESIDENT_WAIT_ITEM", "RESIDENT_WAIT_CROP"}))
    return make(material_icon(sim, r, status, arg), "!", "alert", 90);
  if (is({"RESIDENT_WAREHOUSE_FULL", "RESIDENT_AWAIT_STORAGE", "RESIDENT_WAIT_HAUL"}))
    return make("warehouse", "!", "alert", 88);
  if (is({"RESIDENT_NO_WAGE"})) return make("copper", "!", "alert", 93);
  if (is({"RESIDENT_NO_RECIPE"})) return make(has_icon(arg) ? arg : "workshop", "?", "quest", 86);
  if (is({"RESIDENT_TO_BATTLE", "RESIDENT_IN_BATTLE"}))
    return make(or_else(text_of(r, "weapon"), "sword"), "!", "battle", 96);
  if (is({"RESIDENT_EATING"}))
    return make(or_else(arg, or_else(text_of(r, "eat_dish"), "steamed_rice")), "♥", "eat", 82);
  if (is({"RESIDENT_TO_CANTEEN"})) return make("steamed_rice", "", "eat", 80);
  if (is({"RESIDENT_CANTEEN_READY"})) return make("canteen", "✓", "eat", 55);
  // Hunger of exactly 35 counts, and the mere presence of "dining" turns the rule off. It stands
  // after the eating rules, so someone already at a meal keeps that bubble, and before the work
  // rules, so a hungry builder shows rice instead of the building.
  if (engine::get_real(r, "hunger", 100.0) <= 35.0 && !engine::has(r, "dining"))
    return make("steamed_rice", "!", "alert", 94);
  if (is({"RESIDENT_TO_CONSTRUCTION", "RESIDENT_BUILDING", "RESIDENT_PLATFORM_CONSTRUCTION"}))
    return make(build_icon(sim, r, arg), "", "work", 70);
  if (is({"RESIDENT_PICKUP", "RESIDENT_STORING", "RESIDENT_FETCH_INPUT"}))
    return make(or_else(arg, or_else(text_of(r, "cargo"), "warehouse")), "", "work", 68);
  if (is({"RESIDENT_TO_LOAD", "RESIDENT_LOADING", "RESIDENT_TO_SUPPLIES"}))
    return make(or_else(text_of(r, "cargo"), "freight"), "", "work", 64);
  if (is({"RESIDENT_TO_MINE", "RESIDENT_MINING"})) return make("mine", "", "work", 66);
  if (is({"RESIDENT_TO_BUILDING", "RESIDENT_WORKING"}))
    return make(or_else(arg, "workshop"), "", "work", 65);
  if (is({"RESIDENT_MAKING_ITEM"})) return make(or_else(arg, "workshop"), "", "work", 66);
  if (is({"RESIDENT_TENDING_CROP"})) {
    // An unknown crop, or one without a product, shows grain.
    const Crops::Variety* v = arg.empty() ? nullptr : Crops::variety(arg);
    return make(v != nullptr && !v->product.empty() ? v->product : "grain", "", "work", 66);
  }
  if (is({"RESIDENT_TO_TASK", "RESIDENT_DOING_TASK"})) return make(task_icon(arg), "", "work", 64);
  if (is({"RESIDENT_FETCH_MEAL"})) return make("steamed_rice", "", "eat", 80);
  if (is({"RESIDENT_INSPECTION"})) return make("manor", "", "work", 50);
  return Value::object();
}

IntentRecord IntentBubble::for_dock_merchant(const Village& sim) {
  // Money waiting comes before the ships, so a moored ship shows only when the balance is zero or
  // less.
  if (sim.consignment.is_object() && engine::get_real(sim.consignment, "balance") > 0.0)
    return make("copper", "!", "quest", 93);
  if (sim.fleet.is_array())
    for (const Value& ship : sim.fleet)
      if (engine::get_text(ship, "phase") == "moored") return make("market", "", "quest", 74);
  return Value::object();
}

// This one has a bubble in every case; with no alarm, match or report it ends at the quiet manor
// one.
IntentRecord IntentBubble::for_official(const Village& sim) {
  if (can_answer_alarm(sim)) return make("armory", "!", "alert", 98);
  // The defence record as it stands; a village without one has no match and no report.
  const Value* defense = engine::find(sim.player, "defense");
  if (defense != nullptr) {
    const Value* match = engine::find(*defense, "match");
    // An empty object, list or text counts as no match, just like null, so a record holding `{}`
    // does not raise the bubble. The report below is tested only for null.
    const bool running = match != nullptr && !match->is_null() &&
                         !(match->is_object() && match->empty()) &&
                         !(match->is_array() && match->empty()) &&
                         !(match->is_string() && match->get<std::string>().empty());
    const Value* report = engine::find(*defense, "pending_report");
    if (running || (report != nullptr && !report->is_null()))
      return make("armory", "!", "quest", 94);
  }
  return make("manor", "", "work", 52);
}

IntentRecord IntentBubble::for_duvivo(const Village& sim) {
  if (!sim.player.is_object()) return Value::object();
  // A missing step reads as 6, which shows nothing. Step 4 always shows the market, step 5 only
  // once something has been harvested.
  const std::int64_t step = engine::get_int(sim.player, "guide_step", 6);
  if (step == 4 || (step == 5 && engine::get_real(sim.player, "harvested") > 0.0))
    return make("market", "!", "quest", 97);
  return Value::object();
}

// Commissions, the two errands and birthdays come first and ignore distance. What the person is
// doing shows only in the room or near the player, apart from the grain stall. With a null `sim`
// only the pose rules are left.
IntentRecord IntentBubble::for_town_resident(const Village* sim, const Value& person,
                                             const Value& pose, bool sleeping, bool in_room,
                                             bool near_player) {
  const std::string pid = text_of(person, "id");
  if (pid.empty()) return Value::object();
  if (sim != nullptr && sim->player.is_object()) {
    if (IntentRecord c = commission_bubble(*sim, pid); shown(c)) return c;
    // Stays until the player's "received_rod" flag is set; a missing flag reads as not received.
    if (pid == "home02_0" && !engine::get_bool(sim->player, "received_rod"))
      return make("fishing_rod", "!", "quest", 92);
    // Needs the lesson's mail to have come and ends once "smith_lesson" has been counted.
    if (pid == "home03_0" && Quests::has_mail(*sim, "copper_lesson") &&
        Quests::count(*sim, "smith_lesson") == 0)
      return make("copper_ore", "!", "quest", 92);
    if (IntentRecord b = birthday_bubble(*sim, pid); shown(b)) return b;
  }
  const std::string activity = engine::get_text(pose, "activity");
  const std::string next = engine::get_text(pose, "next_activity");
  // Stands before the distance test, so an open stall shows from afar.
  if (activity == "grain_stall") return make("grain", "", "quest", 86);
  if (!in_room && !near_player) return Value::object();
  if (sleeping) return make("", "", "work", 40, "Zzz");
  const bool walking = activity == "walking";
  // A walker shows where they are heading: walking with "meal" next gives the rice. With no next
  // activity the word stays "walking", which no rule below matches.
  const std::string now = walking && !next.empty() ? next : activity;
  if (now == "meal") return make("bean_rice", "", "eat", 62);
  // Only someone walking to the stall gets here, since standing at it returned above.
  if (now == "grain_stall") return make("grain", "", "work", 58);
  if (now == "browse" || now == "ask_price") return make("copper", "", "work", 52);
  if (now == "pottery_stall" || now == "pottery_kiln") return make("kiln", "", "work", 54);
  if (now == "well_chat") return make("", "", "work", 46, "…");
  if (now == "on_duty") {
    const auto it = TOWN_JOB_ICONS.find(engine::get_text(person, "job"));
    return make(it == TOWN_JOB_ICONS.end() ? "manor" : it->second, "", "work", 56);
  }
  // Shown on the way home only; a person already at home has no bubble.
  if (now == "home" && walking) return make("home", "", "work", 44);
  return Value::object();
}

}  // namespace vellmar
