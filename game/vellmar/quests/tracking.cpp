// Quests: the tracked quest: its options, the player's cycling through them, the default story,
// the repair of an id whose quest ended, and the depth stories that follow one another.
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

// The lane has an accepted commission due today or later.
bool lane_live(const Village& v, std::string_view lane) {
  // A lane without a commission yields no object, and a record without a due day reads as -1, so
  // neither counts as live.
  const engine::Value entry = active_commission(v, lane);
  return entry.is_object() && engine::get_int(entry, "due", -1) >= v.day;
}

// When one of these closes, the repair looks for the next depth story before giving up the
// tracking. "lift" is not among them and simply makes way for the default.
bool depth_story(std::string_view id) {
  return id == "mine_bottom" || id == "wetland" || id == "summit";
}

bool town_starter(std::string_view id) {
  return std::find(TOWN_STARTERS.begin(), TOWN_STARTERS.end(), id) != TOWN_STARTERS.end();
}

// Both keys must go together: a manual mark left without an id would read as a choice to track
// nothing and block the default.
void untrack(engine::Value& book) {
  book.erase("tracked");
  book.erase("tracked_manual");
}

}  // namespace

// All three conditions must hold. Guided at step 2 with no sale is active; reaching step 4 or
// making one sale ends it.
bool opening_guide_active(const Village& v) {
  return engine::get_text(v.player, "training") == "guided" &&
         engine::get_int(v.player, "guide_step") < 4 && progress(v, "first_sale") == 0;
}

// During the guide, "guide" stands in for the whole main line. Live commissions come last, and the
// list can be empty.
std::vector<std::string> tracking_options(const Village& v) {
  std::vector<std::string> options;
  if (opening_guide_active(v)) {
    options.emplace_back("guide");
  } else {
    options = open_stories_by_kind(v, "main");
  }
  for (const char* lane : {"daily", "weekly"}) {
    if (lane_live(v, lane)) options.emplace_back(lane);
  }
  return options;
}

std::string cycle_tracked_quest(Village& v) {
  const std::vector<std::string> options = tracking_options(v);
  // With nothing to cycle through, the result is a default and gets no manual mark.
  if (options.empty()) return ensure_default_tracked(v);
  engine::Value& book = state(v);
  const std::string tracked = engine::get_text(book, "tracked");
  const auto at = std::find(options.begin(), options.end(), tracked);
  // An id that is not among the options stands before the first.
  const std::size_t next =
      at == options.end() ? 0 : (std::size_t(at - options.begin()) + 1) % options.size();
  // A single option maps to itself, (0 + 1) % 1 = 0, but the press still turns it into a manual
  // choice.
  book["tracked"] = options[next];
  book["tracked_manual"] = true;
  return options[next];
}

// Preference runs from a finished main story, to one the player can work on, to a waiting one, and
// only then to side stories.
std::string first_open_story(const Village& v) {
  // Open main stories, in the main line's order, with whether each is done.
  std::vector<std::pair<std::string_view, bool>> main;
  for (const std::string_view id : MAIN_STORIES) {
    if (story_open(v, id)) main.emplace_back(id, story_done(v, id));
  }
  for (const auto& [id, done] : main) {
    if (done) return std::string(id);
  }
  for (const auto& [id, done] : main) {
    if (!is_waiting_story(id)) return std::string(id);
  }
  if (!main.empty()) return std::string(main.front().first);
  const StoryRow* any_open = nullptr;
  // The catalogue holds main stories too, but none is open at this point. Unfinished stories win
  // here; the first finished one is kept as a fallback.
  for (const StoryRow& row : STORIES()) {
    if (!story_open(v, row.id)) continue;
    if (!story_done(v, row.id)) return row.id;
    if (any_open == nullptr) any_open = &row;
  }
  return any_open != nullptr ? any_open->id : std::string();
}

std::string ensure_default_tracked(Village& v) {
  engine::Value& book = state(v);
  std::string tracked = engine::get_text(book, "tracked");
  if (tracked.empty() && engine::get_bool(book, "tracked_manual")) return {};
  const bool guide = opening_guide_active(v);
  if (!tracked.empty()) {
    // Errands, lanes and the guide each end by their own rule, so they are settled before the
    // story checks.
    if (tracked == "survey" || tracked == "ferry") {
      if (claimed(v, tracked)) untrack(book);
    } else if (tracked == "daily" || tracked == "weekly") {
      if (!lane_live(v, tracked)) untrack(book);
    } else if (tracked == "guide") {
      if (!guide) untrack(book);
    } else if (town_starter(tracked) && Homestead::farming_turnback(v.player)) {
      untrack(book);
    } else if (!story_open(v, tracked)) {
      // Also an id the catalogue does not know: kept, it would leave the card blank and the
      // book unsavable.
      const std::string next =
          depth_story(tracked) ? next_ascent(progress(v, "depth")) : std::string();
      if (!next.empty() && story_open(v, next)) {
        // The manual mark is left as it was, so a hand-tracked descent stays hand-tracked.
        book["tracked"] = next;
      } else {
        untrack(book);
      }
    } else if (is_waiting_story(tracked) && !story_done(v, tracked) &&
               !engine::get_bool(book, "tracked_manual")) {
      // A waiting story yields only to one that can be claimed or worked on now, so two waiting
      // stories don't displace each other.
      const std::string first = first_open_story(v);
      if (!first.empty() && first != tracked &&
          (story_done(v, first) || !is_waiting_story(first))) {
        book["tracked"] = first;
      }
    }
    // The branches above may have replaced or erased the id, so it is read again; whatever remains
    // is still valid.
    tracked = engine::get_text(book, "tracked");
    if (!tracked.empty()) return tracked;
  }
  const std::string chosen = guide ? std::string("guide") : first_open_story(v);
  if (!chosen.empty()) {
    book["tracked"] = chosen;
    // Without the mark, a later repair may let this default yield.
    book.erase("tracked_manual");
  }
  return chosen;
}

// An id outside the main line, such as "guide" or a lane, excludes nothing.
int other_claimable_main_count(const Village& v, std::string_view excluded) {
  int n = 0;
  for (const std::string_view id : MAIN_STORIES) {
    if (id != excluded && story_open(v, id) && story_done(v, id)) ++n;
  }
  return n;
}

std::string next_ascent(std::int64_t depth) {
  const VlStory* best = nullptr;
  for (const VlStory& row : ConfigDB::tables().tbStory.get_data_list()) {
    // A target equal to the depth is already reached. The strict comparison below keeps the
    // earlier row when two targets are equal.
    if (row.counter != "depth" || row.target <= depth) continue;
    if (best == nullptr || row.target < best->target) best = &row;
  }
  return best != nullptr ? best->id : std::string();
}

}  // namespace vellmar::Quests
