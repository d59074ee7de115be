// The end of a raid: the defenders' wounds, the reward of a held gate or the losses of a breach,
// the raid counted, the next alarm set, the outcome kept for the battle report and told as news.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/cancel_work.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::Defense {

using engine::Value;

namespace {

// Copper and one item of a held raid when the raid table has no row to pay from.
constexpr std::int64_t FALLBACK_REWARD_COPPER = 30;
// Also used when the raid's row exists but names no item; the copper then still comes from the
// row.
constexpr const char* FALLBACK_REWARD_ITEM = "helm";
// Mood a resident loses with their home.
constexpr double DISPLACED_MOOD = 15.0;
// Taken off by wound, which stops at a mood of 0.
constexpr double WOUND_MOOD = 12.0;

// Keeps each label once, so a defender wounded in the fight and drawn again in a breach is listed
// a single time.
void add_label(Value& injured, const std::string& label) {
  if (std::find(injured.begin(), injured.end(), Value(label)) == injured.end()) {
    injured.push_back(label);
  }
}

// Step 2: each defender still living comes home hurt, wounded or safe.
void defenders(Village& village, const Value& allies, Value& people, Value& injured) {
  for (const Value& piece : allies) {
    ResidentRecord* person = Residents::find_resident(village, engine::get_int(piece, "id"));
    if (person == nullptr) continue;
    const double hp = engine::get_real(piece, "hp");
    double capacity = 0.0;
    // A board piece may carry no max_hp; its capacity is then rebuilt from the base value and the
    // armor the resident wears now.
    if (const Value* max_hp = engine::find(piece, "max_hp"); max_hp != nullptr) {
      capacity = engine::to_real(*max_hp);
    } else {
      capacity = static_cast<double>(
          ALLY_BASE_HP() + (engine::get_text(*person, "body") == "armor" ? ALLY_ARMOR_HP() : 0));
    }
    std::string fate = "safe";
    if (hp <= 0.0) {
      wound(village, *person);
      fate = "serious";
    } else if (hp < capacity) {
      // The share of hit points left is mapped onto 30 to 100: a defender with 60 of 120 is held
      // to 30 + 70 * 0.5 = 65. The minimum means a fight never heals, so a resident already at 50
      // stays at 50.
      const double limit = 30.0 + 70.0 * hp / std::max(1.0, capacity);
      (*person)["hp"] = std::min(engine::get_real(*person, "hp"), limit);
      fate = "light";
    }
    people[std::to_string(engine::get_int(piece, "id"))] = fate;
    if (fate != "safe") add_label(injured, Militia::label(village, *person));
  }
}

// Step 3: the reward row is the raid's own, or the table's last for raids beyond it.
void reward(Village& village, Value& outcome) {
  Economy::award(village, "defense");
  const auto& raids = ConfigDB::tables().tbRaid;
  const auto rows = static_cast<std::int64_t>(raids.get_data_map().size());
  std::int64_t copper = FALLBACK_REWARD_COPPER;
  std::string item = FALLBACK_REWARD_ITEM;
  // The wave counter still holds the raids before this one, so the row is wave + 1. With 10 rows,
  // wave 0 reads row 1 and wave 12 reads row 10.
  if (const VlRaid* row = raids.get_item(std::min(village.wave + 1, rows)); row != nullptr) {
    copper = row->reward_copper;
    if (!row->reward_item.empty()) item = row->reward_item;
  }
  outcome["coins"] = copper;
  outcome["rewards"] = {{item, 1}};
  cash_change(village, "other", copper);
  drop_goods(village, Economy::station(village, village.manor_site), item, 1, village.manor_site);
}

// Adds the piece's units, and those of everything in its pocket, to the counts.
void count_goods(const Value& piece, Value& counts) {
  // The call repeats for pieces in a pocket, so goods nested at any depth count under their own
  // item as well as the container itself.
  const std::string item = engine::get_text(piece, "item");
  counts[item] = engine::get_int(counts, item) + Grid::amount(piece);
  if (const Value* pocket = engine::find(piece, "pocket"); pocket != nullptr) {
    if (const Value* inner = engine::find(*pocket, "pieces"); inner && inner->is_array()) {
      for (const Value& p : *inner) count_goods(p, counts);
    }
  }
}

// Everything in the building's stock that may be given away leaves it; answers it by item.
Value loot(BuildingRecord& house) {
  Value counts = Value::object();
  ItemGridRecord& grid = inventory_grid(house);
  const Value* pieces = engine::find(grid, "pieces");
  if (pieces == nullptr || !pieces->is_array()) return counts;
  // The ids are gathered first and removed after the loop, because removing a piece while walking
  // the list would upset the walk. A piece that may not be given away stays, and its pocket is not
  // counted.
  std::vector<int> taken;
  for (const Value& piece : *pieces) {
    if (!Grid::can_relinquish(piece)) continue;
    count_goods(piece, counts);
    taken.push_back(static_cast<int>(engine::get_int(piece, "id")));
  }
  for (int id : taken) Grid::remove(grid, id);
  return counts;
}

// A ruined building is spared as well, so one building cannot be looted twice.
bool spared(const BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  return kind == "manor" || kind == "market" || kind == "farm" || engine::get_bool(house, "ruined");
}

// Step 4: a tenth of the cash, buildings looted and ruined, residents wounded at random.
void breach(Village& village, const Value& foes, Value& outcome, Value& injured) {
  // Whole-number division rounds in the player's favour: 257 copper costs 25, and anything under
  // 10 costs nothing. An empty or negative purse is left alone.
  const std::int64_t penalty = village.copper > 0 ? village.copper / 10 : 0;
  if (penalty > 0) cash_change(village, "cost", -penalty);
  outcome["coins"] = -penalty;
  std::int64_t standing = 0;
  for (const Value& foe : foes) standing += engine::get_real(foe, "hp") > 0.0 ? 1 : 0;
  // One hit for every three raiders still standing, rounded up: 1 gives 1, 7 give 3, 12 give 4.
  // Buildings lost stop at 3, but the residents wounded below follow the full number of hits.
  const std::int64_t hits = (standing + 2) / 3;
  std::int64_t losses = std::min<std::int64_t>(3, hits);

  // The seed is the day and the wave, so the same village settles the same way each time. This
  // relies on settle raising the wave only afterwards, and on the draws keeping their order:
  // buildings first, then residents.
  engine::Rng rng(engine::stable_hash_of({Value(village.day), Value(village.wave)}));
  std::vector<std::string> candidates;
  for (const auto& [key, house] : village.houses.items()) candidates.push_back(key);
  bool changed = false;
  while (losses > 0 && !candidates.empty()) {
    const auto at = rng.range_int(0, static_cast<std::int64_t>(candidates.size()) - 1);
    const std::string key = candidates[static_cast<std::size_t>(at)];
    // The key leaves the list before the building is judged, so a spared one costs a draw but no
    // loss, and the loop ends even if every building is spared.
    candidates.erase(candidates.begin() + at);
    BuildingRecord& house = village.houses[key];
    if (!house.is_object() || spared(house)) continue;
    const int site = std::stoi(key);
    outcome["sites"].push_back(
        {{"kind", engine::get_text(house, "kind")}, {"site", site}, {"loot", loot(house)}});
    house["ruined"] = true;
    house["active"] = false;
    // Those who lived here lose the key itself, not just its value, since the test above asks
    // whether home_site exists.
    for (ResidentRecord& person : village.people) {
      if (!engine::has(person, "home_site") || engine::get_int(person, "home_site") != site) {
        continue;
      }
      person["mood"] = std::max(0.0, engine::get_real(person, "mood") - DISPLACED_MOOD);
      person["displaced"] = true;
      person.erase("home_site");
    }
    changed = true;
    --losses;
  }
  // One rise of each revision covers all the buildings ruined in this breach; without a loss
  // nothing is marked as changed.
  if (changed) {
    ++village.appearance_revision;
    ++village.inventory_revision;
    village.fit_cache.clear();
  }

  // Eligibility is judged after the buildings have fallen. Indices are kept so that each resident
  // can be drawn once at most.
  std::vector<std::size_t> eligible_people;
  for (std::size_t i = 0; i < village.people.size(); ++i) {
    if (eligible(village, village.people[i])) eligible_people.push_back(i);
  }
  // The count is capped by the residents available, so the range drawn from is never empty.
  for (std::int64_t n = std::min<std::int64_t>(hits, std::ssize(eligible_people)); n > 0; --n) {
    const auto at = rng.range_int(0, std::ssize(eligible_people) - 1);
    ResidentRecord& person = village.people[eligible_people[static_cast<std::size_t>(at)]];
    eligible_people.erase(eligible_people.begin() + at);
    wound(village, person);
    // Replaces the fate that defenders may have written for the same resident, so "light" or
    // "safe" becomes "serious".
    outcome["people"][std::to_string(engine::get_int(person, "id"))] = "serious";
    add_label(injured, Militia::label(village, person));
  }
}

}  // namespace

// Pay is settled and work cancelled before the resident is marked as recovering. The hit points
// drop to 1, not 0. Wounded on day 10, a resident recovers on day 11 with a clinic in the village
// and on day 12 without one.
void wound(Village& village, ResidentRecord& resident) {
  Economy::settle_pay(village, resident);
  Construction::cancel_work(village, resident);
  resident["hp"] = 1;
  const bool clinic = !village.sites("clinic").empty();
  resident["recover_day"] = village.day + (clinic ? 1 : 2);
  resident["mood"] = std::max(0.0, engine::get_real(resident, "mood") - WOUND_MOOD);
  Work::set_status(resident, "RESIDENT_RECOVERING");
}

// Answers an empty text and changes nothing unless a match stands in its report phase. Since the
// match is cleared at the end, a second call does nothing, so rewards and losses are not applied
// twice.
std::string settle(Village& village) {
  Value& d = state(village);
  Value& board = d["match"];
  if (!board.is_object() || engine::get_text(board, "phase") != "report") return {};
  Value outcome = {{"won", held_gate(board)},
                   {"wave", village.wave + 1},
                   {"gate", engine::get_int(board, "gate")},
                   {"gate_max", engine::get_int(board, "gate_max")},
                   {"coins", 0},
                   {"people", Value::object()},
                   {"sites", Value::array()},
                   {"rewards", Value::object()}};
  Value injured = Value::array();
  // Stands in for a missing or malformed list, so both steps can take a reference without copying
  // the board's own list.
  static const Value none = Value::array();
  const Value* allies = engine::find(board, "allies");
  defenders(village, allies && allies->is_array() ? *allies : none, outcome["people"], injured);
  if (outcome["won"].get<bool>()) {
    reward(village, outcome);
  } else {
    const Value* foes = engine::find(board, "foes");
    breach(village, foes && foes->is_array() ? *foes : none, outcome, injured);
  }
  // Runs after a breach has removed home_site from the displaced, and so sees them without a home.
  Work::homes(village);
  // The counter rises only after the reward or the breach, as both reckon with its old value. From
  // here on it includes this raid, so 1 means that the first one has just ended.
  ++village.wave;
  if (village.wave == 1) {
    Quests::record(village, outcome["won"].get<bool>() ? "first_battle_won" : "first_battle_lost");
  }
  // The interval is added to the old due day, not to today: an alarm due on day 10 with an
  // interval of 5 moves to day 15 even if the raid is settled on day 11.
  d["due"] = engine::get_int(d, "due") + ConfigDB::cfg().next_alarm_interval_days;
  d.erase("due_clock");
  d["pending_report"] = outcome;
  d["last_report"] = {{"day", village.day}, {"battle", outcome}, {"injured", injured}};
  // The variable board refers to this same value, so everything needed from the match has to be
  // read before this line.
  d["match"] = Value::object();
  const Value entry = d["last_report"];
  village.log_record(entry);
  return summary(outcome, injured);
}

}  // namespace vellmar::Defense
