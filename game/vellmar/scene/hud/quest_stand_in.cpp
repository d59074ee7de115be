// Stand-ins for the quest book's rules and the tracked quest's pin (quests and stories): what the
// tracked quest card and the waypoint ask of them, from the configured stories and commissions.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// A missing or non-array list counts as empty and entries that are not strings are skipped, so a
// book without a "claimed" list simply has nothing claimed.
bool in_list(const engine::Value* list, std::string_view id) {
  if (!list || !list->is_array()) return false;
  for (const engine::Value& v : *list)
    if (v.is_string() && v.get<std::string>() == id) return true;
  return false;
}

// A running commission of the lane that is not overdue.
bool lane_running(const Village& sim, const engine::Value& book, std::string_view lane) {
  // The lane is the key inside "active", so "daily" and "weekly" each have their own entry. The
  // due day itself still counts: a commission due on day 12 runs on day 12 and is over on day 13.
  // A missing "due" reads as -1 and fails against day 0 or later.
  const engine::Value* active = engine::find(book, "active");
  const engine::Value* run = active ? engine::find(*active, lane) : nullptr;
  return run && run->is_object() && !engine::get_text(*run, "id").empty() &&
         engine::get_int(*run, "due", -1) >= sim.day;
}

// The stories that send the player to the town.
const std::vector<std::string_view> TOWN_STARTERS = {"market",        "rod",  "neighbors",
                                                     "copper_lesson", "mine", "hunter"};

// The mountain stories follow one another by depth.
const std::vector<std::string> DEPTH_CHAIN = {"mine_bottom", "wetland", "summit"};

}  // namespace

// The order carries meaning: ensure_default_tracked prefers the earliest open story here, and
// cycle_tracked_quest steps through them in this order. Moving an id changes what the card shows
// by default.
const std::vector<std::string>& QuestBookStandIn::MAIN_LINE() {
  static const std::vector<std::string> line = {
      "seed",    "woodcraft", "storehouse",    "market",     "dock",        "first_home",
      "canteen", "rod",       "fish",          "sale",       "recipe",      "work",
      "mine",    "lift",      "copper_lesson", "kiln_build", "bronze_work", "muster",
      "defend",  "rebuild",   "harvest",       "trade",      "homes",       "apprentice"};
  return line;
}

// This is a live reference into the village's book, not a copy. The tracked quest is saved by
// writing through it, which is why callers need a non-const Village.
engine::Value& QuestBookStandIn::state(Village& sim) const { return Quests::state(sim); }

// The derived keys also count a counter of their own name, which older books (and tests) kept.
std::int64_t QuestBookStandIn::progress(const Village& sim, std::string_view key) const {
  // Economy milestones count once reached.
  if (key == "defense" || key == "worker" || key == "first_sale" || key == "seed") {
    // The presence of the key under "achieved" is enough; its value is not read. With the
    // milestone reached and a counter of 0 the result is 1, with a counter of 3 it is 3.
    const engine::Value* economy = engine::find(sim.player, "economy");
    const engine::Value* achieved = economy ? engine::find(*economy, "achieved") : nullptr;
    return std::max<std::int64_t>(achieved && engine::has(*achieved, key) ? 1 : 0,
                                  Quests::count(sim, key));
  }
  if (key == "miners") {
    // Miners are summed over the mines that have a house record: two mines with 2 and 1 miners
    // give 3. A mine without a "miners" object adds nothing.
    std::int64_t posted = 0;
    for (const int site : sim.sites("mine")) {
      const engine::Value* house = engine::find(sim.houses, std::to_string(site));
      const engine::Value* miners = house ? engine::find(*house, "miners") : nullptr;
      if (miners && miners->is_object()) posted += std::int64_t(miners->size());
    }
    return std::max(posted, Quests::count(sim, key));
  }
  if (key == "made_pack") {
    // A counter above zero is returned in full. Without one, a pack that is carried or worn proves
    // that one was made, and the answer is just 1.
    const std::int64_t made = Quests::count(sim, key);
    if (made > 0) return made;
    for (const char* pack : {"pack_travel", "pack_hide"}) {
      if (Pack::carried(sim.player, pack) > 0) return 1;
      // The pack worn: the bag has its pocket's size.
      const auto size = Pack::PACKS().find(pack);
      const engine::Value* bag = engine::find(sim.player, "bag");
      if (bag && size != Pack::PACKS().end() && engine::get_int(*bag, "w") == size->second.w &&
          engine::get_int(*bag, "h") == size->second.h)
        return 1;
    }
    return 0;
  }
  if (key == "species") {
    // Fish species recorded in the fish guide, over all its regions.
    const engine::Value* book = engine::find(sim.player, "quests");
    const engine::Value* guide = book ? engine::find(*book, "fish_guide") : nullptr;
    // A species caught in several regions counts once: perch and carp in one region and carp in
    // another give 2, not 3.
    std::vector<std::string> seen;
    if (guide && guide->is_object()) {
      for (const auto& [region, fish] : guide->items()) {
        if (!fish.is_object()) continue;
        for (const auto& [id, entry] : fish.items())
          if (std::find(seen.begin(), seen.end(), id) == seen.end()) seen.push_back(id);
      }
    }
    return std::max(std::int64_t(seen.size()), Quests::count(sim, key));
  }
  if (key == "depth") {
    const engine::Value* survey = engine::find(sim.player, "range_survey");
    return std::max(survey ? engine::get_int(*survey, "deepest") : 0, Quests::count(sim, key));
  }
  return Quests::count(sim, key);
}

// Because progress looks at both the milestone and the counter, either one ends the guide. From
// then on tracking_options offers the main line instead.
bool QuestBookStandIn::guide_running(const Village& sim) const {
  return engine::get_text(sim.player, "training") == "guided" && progress(sim, "first_sale") == 0;
}

// The guide is not in MAIN_LINE and has its own running test, so code that goes on to check
// story_open or finished has to exclude it, as ensure_default_tracked does.
bool QuestBookStandIn::is_main_story(std::string_view id) const {
  const auto& line = MAIN_LINE();
  return id == "guide" || std::find(line.begin(), line.end(), id) != line.end();
}

// An id without a table row gives no story, which finished in turn treats as not finished.
std::optional<QuestRules::Story> QuestBookStandIn::story(std::string_view id) const {
  const VlStory* row = ConfigDB::tables().tbStory.get_item(id);
  if (!row) return std::nullopt;
  return Story{
      ConfigDB::display_text("story", *row, "title"),      row->prior, row->counter, row->target,
      ConfigDB::display_text("story", *row, "directions"), row->reward};
}

std::optional<QuestRules::Commission> QuestBookStandIn::commission(std::string_view id) const {
  const VlCommission* row = ConfigDB::tables().tbCommission.get_item(id);
  if (!row) return std::nullopt;
  return Commission{ConfigDB::display_text("commission", *row, "title"),
                    row->recipient,
                    row->item,
                    row->quantity,
                    row->reward,
                    row->fresh};
}

// A translation equal to its own key is taken to mean that there is none, and the raw recipient id
// is shown instead of the key.
std::string QuestBookStandIn::recipient(const Commission& row) const {
  if (row.recipient == "board") return engine::tr("COMMISSION_BOARD");
  const std::string key = ConfigDB::display_key("resident", row.recipient, "name");
  const std::string name = engine::tr(key);
  return name == key ? row.recipient : name;
}

// An item "perch" gives "sea_perch" for the commission "survey_catch" and "fresh_perch" for any
// other id.
std::string QuestBookStandIn::fresh_key(std::string_view id, const Commission& row) const {
  return (id == "survey_catch" ? "sea_" : "fresh_") + row.item;
}

// A target of 0 is raised to 1, so a story without a set target is not finished before its counter
// has moved.
bool QuestBookStandIn::finished(const Village& sim, std::string_view id) const {
  const auto s = story(id);
  return s && progress(sim, s->counter) >= std::max<std::int64_t>(1, s->target);
}

// A story stays open after its target is reached and closes when its id enters "claimed". Open
// together with finished therefore means a reward is waiting, which other_claimable_main_count
// relies on.
bool QuestBookStandIn::story_open(Village& sim, std::string_view id) const {
  const VlStory* row = ConfigDB::tables().tbStory.get_item(id);
  if (!row) return false;
  if (!gate_open(sim, id)) return false;
  const engine::Value& book = state(sim);
  const engine::Value* claimed = engine::find(book, "claimed");
  if (in_list(claimed, id)) return false;
  if (row->prior.empty() || in_list(claimed, row->prior)) return true;
  // A prior that is no story of its own (a farming step) counts once its counter moved.
  if (!ConfigDB::tables().tbStory.get_item(row->prior)) return progress(sim, row->prior) > 0;
  // The prior's reward need not have been claimed; reaching its target is enough to open the next
  // story.
  return finished(sim, row->prior);
}

// Ids without a rule of their own pass. The farming lesson is tested first, so it holds back
// "rod", "hunter", "copper_lesson" and "mine" even when their own conditions below are met.
bool QuestBookStandIn::gate_open(Village& sim, std::string_view id) const {
  // The stories that send the player to the town wait until the farming lesson is through.
  if (std::find(TOWN_STARTERS.begin(), TOWN_STARTERS.end(), id) != TOWN_STARTERS.end() &&
      Homestead::farming_turnback(sim.player))
    return false;
  if (id == "rod")
    return sim.day >= 2 || progress(sim, "rod") > 0 || engine::get_bool(sim.player, "received_rod");
  if (id == "order") return Quests::weekly_open(sim);
  if (id == "hunter")
    return Quests::has_mail(sim, "initiation") || Quests::count(sim, "hunter_member") > 0;
  if (id == "copper_lesson") return Quests::has_mail(sim, "copper_lesson");
  if (id == "mine") return Hunter::unlocked(sim);
  if (id == "atlas_kings") return Skills::level(sim.player, "fish") >= 10;
  if (id == "canteen") return sim.people.is_array() && !sim.people.empty();
  return true;
}

// While the guide runs it takes the place of the whole main line; running commissions follow in
// either case. The order of this list is the order in which cycle_tracked_quest moves.
std::vector<std::string> QuestBookStandIn::tracking_options(Village& sim) const {
  std::vector<std::string> out;
  if (guide_running(sim)) {
    out.push_back("guide");
  } else {
    for (const std::string& id : MAIN_LINE())
      if (story_open(sim, id)) out.push_back(id);
  }
  const engine::Value& book = state(sim);
  for (const char* lane : {"daily", "weekly"})
    if (lane_running(sim, book, lane)) out.push_back(lane);
  return out;
}

int QuestBookStandIn::other_claimable_main_count(Village& sim, std::string_view excluded) const {
  int n = 0;
  for (const std::string& id : MAIN_LINE())
    if (id != excluded && story_open(sim, id) && finished(sim, id)) ++n;
  return n;
}

// Works in three steps: drop or advance a stored quest that is no longer valid, let an automatic
// choice give way to a finished earlier story, then fill an empty choice. The result can still be
// empty when nothing is open.
std::string QuestBookStandIn::ensure_default_tracked(Village& sim) const {
  engine::Value& book = state(sim);
  std::string tracked = engine::get_text(book, "tracked");
  bool manual = engine::get_bool(book, "tracked_manual");
  // The manual flag is cleared along with the id; otherwise the last step would leave the choice
  // empty.
  const auto drop = [&] {
    tracked.clear();
    manual = false;
  };
  if (tracked == "survey" || tracked == "ferry") {
    if (in_list(engine::find(book, "claimed"), tracked)) drop();
  } else if (tracked == "daily" || tracked == "weekly") {
    if (!lane_running(sim, book, tracked)) drop();
  } else if (tracked == "guide") {
    if (!guide_running(sim)) drop();
  } else if (!tracked.empty() && !story_open(sim, tracked)) {
    // A closed mountain story hands over to the next open one: "mine_bottom" moves to "wetland",
    // or to "summit" if "wetland" is not open. The manual flag survives this move.
    const auto at = std::find(DEPTH_CHAIN.begin(), DEPTH_CHAIN.end(), tracked);
    std::string next;
    if (at != DEPTH_CHAIN.end())
      for (auto it = at + 1; it != DEPTH_CHAIN.end() && next.empty(); ++it)
        if (story_open(sim, *it)) next = *it;
    if (next.empty()) {
      drop();
    } else {
      tracked = next;
    }
  }
  // The first open story: the main line first, then the others in catalogue order.
  std::string first;
  for (const std::string& id : MAIN_LINE())
    if (first.empty() && story_open(sim, id)) first = id;
  if (first.empty())
    for (const VlStory& row : ConfigDB::tables().tbStory.get_data_list())
      if (first.empty() && story_open(sim, row.id)) first = row.id;
  const auto waiting = [&](const std::string& id) {
    return is_main_story(id) && id != "guide" && story_open(sim, id) && !finished(sim, id);
  };
  // Since the tracked story is itself an open main story, a different first one lies earlier in
  // the line. With "dock" tracked and unfinished, a finished but unclaimed "seed" takes over; an
  // unfinished "seed" does not. A manual choice is left alone.
  if (!manual && !tracked.empty() && waiting(tracked) && !first.empty() && first != tracked &&
      (finished(sim, first) || !waiting(first)))
    tracked = first;
  if (tracked.empty() && !manual) tracked = guide_running(sim) ? "guide" : first;
  book["tracked"] = tracked;
  book["tracked_manual"] = manual;
  return tracked;
}

void QuestBookStandIn::cycle_tracked_quest(Village& sim) const {
  const std::vector<std::string> options = tracking_options(sim);
  if (options.empty()) {
    ensure_default_tracked(sim);
    return;
  }
  engine::Value& book = state(sim);
  const std::string tracked = engine::get_text(book, "tracked");
  // A tracked id that is not among the options restarts at the first. Otherwise the index wraps:
  // with three options, index 2 goes to (2 + 1) % 3 = 0.
  const auto at = std::find(options.begin(), options.end(), tracked);
  const std::size_t next =
      at == options.end() ? 0 : (std::size_t(at - options.begin()) + 1) % options.size();
  book["tracked"] = options[next];
  // Marks the choice as the player's, so ensure_default_tracked keeps it until the quest is no
  // longer valid.
  book["tracked_manual"] = true;
}

// Settling the tracked quest comes first and may change the book, so asking for the pin is not a
// pure read. Quests other than "seed" get no pin here.
std::optional<QuestPin> QuestTarget::target(Village& sim, const QuestRules& rules) {
  const std::string id = rules.ensure_default_tracked(sim);
  if (id != "seed") return std::nullopt;
  const auto s = rules.story(id);
  // The manor gate: the manor site's cell + (0.5, 1.64).
  const Cell home = Land::cell(sim.manor_site);
  QuestPin pin;
  pin.p = {home.x + 0.5, home.y + 1.64};
  pin.title = s ? s->title : std::string();
  pin.id = id;
  return pin;
}

}  // namespace vellmar
