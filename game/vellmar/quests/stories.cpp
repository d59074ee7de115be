// Quests: which stories are open and done, claiming their rewards, and the main line's automatic
// acceptance.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

bool town_starter(std::string_view id) {
  return std::find(TOWN_STARTERS.begin(), TOWN_STARTERS.end(), id) != TOWN_STARTERS.end();
}

// The story's own gate, in order; the first that fails keeps it closed.
bool gate_open(const Village& v, std::string_view id) {
  // Closes just the ids in TOWN_STARTERS, and is asked before the rules below, so a starter that
  // also has a rule of its own must pass both.
  if (town_starter(id) && Homestead::farming_turnback(v.player)) return false;
  if (id == "rod") return v.day >= 2 || progress(v, "rod") > 0;
  if (id == "order") return weekly_open(v);
  if (id == "hunter") return has_mail(v, "initiation") || count(v, "hunter_member") > 0;
  if (id == "copper_lesson") return has_mail(v, "copper_lesson");
  if (id == "mine") return Hunter::unlocked(v);
  if (id == "atlas_kings") return Skills::level(v.player, "fish") >= 10;
  if (id == "canteen") return v.people.is_array() && !v.people.empty();
  return true;
}

}  // namespace

// Only the presence of the id counts; the stored day is not read. A player without a book or
// without a claims object has claimed nothing, and asking creates neither.
bool claimed(const Village& v, std::string_view id) {
  const engine::Value* book = engine::find(v.player, "quests");
  const engine::Value* claims = book != nullptr ? engine::find(*book, "claimed") : nullptr;
  return claims != nullptr && claims->is_object() && engine::has(*claims, id);
}

bool story_done(const Village& v, std::string_view id) {
  const StoryRow* row = STORIES().find(id);
  return row != nullptr && progress(v, row->counter) >= std::max<std::int64_t>(1, row->target);
}

bool story_open(const Village& v, std::string_view id) {
  const StoryRow* row = STORIES().find(id);
  // A claimed story is closed again, which stops claim from paying twice. A prior counts once
  // claimed or merely done, so its reward need not be collected first.
  if (row == nullptr || !gate_open(v, id) || claimed(v, id)) return false;
  // A prior outside the catalogue is never done: such a story waits for the prior's claim.
  return row->prior.empty() || claimed(v, row->prior) || story_done(v, row->prior);
}

bool claim(Village& v, std::string_view id) {
  const StoryRow* found = STORIES().find(id);
  if (found == nullptr || !story_open(v, id)) return false;
  // The row's own target: a story of target 0 is claimable at once, though not done.
  if (progress(v, found->counter) < found->target) return false;
  // A copy, because id may be a view into the tracked text rewritten below; row.id stays valid
  // through those writes.
  const StoryRow row = *found;
  engine::Value& book = state(v);
  // Written before the next story is looked up, so a successor whose prior is this row finds it
  // claimed.
  book["claimed"][row.id] = v.day;
  if (engine::get_text(book, "tracked") == row.id) {
    // Only a depth story tracked by hand leads on to the next ascent. The manual mark is left in
    // place then, so claiming that one can lead on again.
    const std::string next = row.counter == "depth" && engine::get_bool(book, "tracked_manual")
                                 ? next_ascent(progress(v, "depth"))
                                 : std::string();
    if (!next.empty() && story_open(v, next)) {
      book["tracked"] = next;
    } else {
      book.erase("tracked");
      book.erase("tracked_manual");
    }
  }
  cash_change(v, "other", row.reward);
  ensure_default_tracked(v);
  return true;
}

std::vector<std::string> open_stories_by_kind(const Village& v, std::string_view kind) {
  std::vector<std::string> out;
  if (kind == "main") {
    for (const std::string_view id : MAIN_STORIES) {
      if (story_open(v, id)) out.emplace_back(id);
    }
    return out;
  }
  for (const StoryRow& row : STORIES()) {
    if (!is_main_story(row.id) && story_open(v, row.id)) out.push_back(row.id);
  }
  return out;
}

std::vector<std::string> auto_accept_main_stories(Village& v) {
  // Asked before the loop, so the marks set there cannot alter the answer.
  const bool guide = opening_guide_active(v);
  std::vector<std::string> accepted;
  for (const std::string_view id : MAIN_STORIES) {
    if (!story_open(v, id)) continue;
    // The mark, such as auto_seed, lets each story be returned once: a later call finds it seen
    // and skips it though the story is still open.
    const std::string mark = "auto_" + std::string(id);
    if (story_seen(v, mark)) continue;
    mark_story_seen(v, mark);
    accepted.emplace_back(id);
  }
  if (!guide) ensure_default_tracked(v);
  return accepted;
}

}  // namespace vellmar::Quests
