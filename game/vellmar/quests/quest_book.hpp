// Quests: the quest book's stories and tracking: the story and commission catalogues, the
// counters read from the game, the rules that open, finish and claim stories, the tracked quest,
// and the check of a saved book. The book's record and its stored counters are the village's
// (village/quests.hpp); everything here reads and writes them there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Quests {

// One story of the catalogue: what must be done first, the counter that measures it, the value
// it must reach, what the player is told, and the copper paid on claiming.
struct StoryRow {
  std::string id, title, prior, counter;
  std::int64_t target = 1;
  std::string directions;
  std::int64_t reward = 0;
};

// One commission of a lane: bring `quantity` of `item` to `recipient` (a town resident's key or
// "board"), gathered by the player since accepting when `fresh`, for `reward` copper.
struct CommissionRow {
  std::string id, title, recipient, item;
  std::int64_t quantity = 0;
  std::int64_t reward = 0;
  bool fresh = false;
};

// Rows in the order they first came, found by id. Putting a row of a known id replaces it in its
// place, so a rebuild keeps the first order.
template <class Row>
class Catalogue {
 public:
  const Row* find(std::string_view id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
  }
  bool contains(std::string_view id) const { return index_.find(id) != index_.end(); }
  const std::vector<Row>& rows() const { return rows_; }
  typename std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
  typename std::vector<Row>::const_iterator end() const { return rows_.end(); }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void put(Row row) {
    const auto it = index_.find(row.id);
    if (it != index_.end()) {
      rows_[it->second] = std::move(row);
      return;
    }
    index_.emplace(row.id, rows_.size());
    rows_.push_back(std::move(row));
  }
  void clear() {
    rows_.clear();
    index_.clear();
  }

 private:
  std::vector<Row> rows_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// The catalogues, texts in the current language. Each read compares the language with the one
// of the last build and walks the tables again only after a change: the story table's rows in
// table order, then the built-in "plant_crop" (after "seed": a field sown and watered, 10
// copper); the commissions of lane "daily", and those of every other lane as "weekly".
const Catalogue<StoryRow>& STORIES();
const Catalogue<CommissionRow>& DAILY();
const Catalogue<CommissionRow>& WEEKLY();
// DAILY for "daily", else WEEKLY.
const Catalogue<CommissionRow>& catalog(std::string_view lane);
// How many times the tables have been walked for the catalogues (for the tests of the cache).
int catalogue_builds();

// The main line, in order; wherever it is walked, an id the catalogue lacks is passed over.
inline constexpr std::array<std::string_view, 25> MAIN_STORIES = {
    "seed",    "plant_crop",    "woodcraft",  "storehouse",  "market", "dock",   "first_home",
    "canteen", "rod",           "fish",       "sale",        "recipe", "work",   "mine",
    "lift",    "copper_lesson", "kiln_build", "bronze_work", "muster", "defend", "rebuild",
    "harvest", "trade",         "homes",      "apprentice"};
// Main stories whose counters grow slowly: tracking prefers other open main stories meanwhile.
inline constexpr std::array<std::string_view, 4> WAIT_MAIN_STORIES = {"harvest", "trade", "homes",
                                                                      "apprentice"};
// Stories that send the player to the town: closed while the opening's farming turnback holds.
inline constexpr std::array<std::string_view, 6> TOWN_STARTERS = {
    "market", "rod", "neighbors", "copper_lesson", "mine", "hunter"};
// "guide" or an id of the main line.
bool is_main_story(std::string_view id);
bool is_waiting_story(std::string_view id);

// A counter's value: derived from the game itself for the counters that measure the village
// (achievements, buildings, the player's skills, pack, fish guide and bonds, the expedition's
// depth, the raids, ...), else the stored counter, 0 when absent.
std::int64_t progress(const Village& village, std::string_view key);

// The story's id is claimed (also the town errands "survey" and "ferry").
bool claimed(const Village& village, std::string_view id);
// The story is in the catalogue, its own gate lets it (the town's stories wait out the farming
// turnback, "rod" day 2 or the rod, "order" the weekly board, "hunter" its letter or the lodge,
// "copper_lesson" its letter, "mine" the hunter met, "atlas_kings" fishing level 10, "canteen" a
// resident), it is not claimed, and its prior is empty, claimed or done.
bool story_open(const Village& village, std::string_view id);
// The story is in the catalogue and its counter reached its target, at least 1.
bool story_done(const Village& village, std::string_view id);
// Claims an open story whose counter reached the row's own target (a target of 0 at once): the
// claim is dated today, a claimed tracked story hands its tracking on (a depth story the player
// tracked to the next depth story, when open) or drops it, the reward is paid as income "other"
// and a default is tracked. False, and nothing changed, otherwise.
bool claim(Village& village, std::string_view id);
// "main": the open stories of the main line in its order; any other kind: the open side stories
// in catalogue order.
std::vector<std::string> open_stories_by_kind(const Village& village, std::string_view kind);
// The open main stories never returned before, in main-line order, each marked "auto_" + id in
// the seen stories; outside the opening guide a default is tracked after.
std::vector<std::string> auto_accept_main_stories(Village& village);

// Tracking. The tracked id is a story of the catalogue, "guide", "daily", "weekly", "survey",
// "ferry" or empty; "tracked_manual" marks the player's own choice (also of tracking nothing).
//
// The guided opening's lessons are running: training "guided", guide step below 4, no first sale.
bool opening_guide_active(const Village& village);
// The ids the player cycles through: the open main stories ("guide" alone during the opening
// guide), then "daily" and "weekly" for each lane whose accepted commission is still due.
std::vector<std::string> tracking_options(const Village& village);
// Tracks the option after the tracked one (the first when it is none of them), by the player's
// choice, and answers it; with no options, the default.
std::string cycle_tracked_quest(Village& village);
// The default story: a main story with a reward waiting, else an open main story that is not a
// waiting one, else any open main story, else an open story not done, else any open story.
std::string first_open_story(const Village& village);
// Repairs the tracked id (an ended errand, commission or guide, a closed story; a closed depth
// story gives way to the next open one; a waiting main story tracked by default yields), tracks
// the default when nothing is, unless the player chose to track nothing, and answers the id.
std::string ensure_default_tracked(Village& village);
// The claimable main stories other than the excluded one.
int other_claimable_main_count(const Village& village, std::string_view excluded);
// The story of the table whose counter is "depth" with the smallest target above the depth (the
// first of equals); empty when none lies above.
std::string next_ascent(std::int64_t depth);

// A quest book read from a save may be used: its parts have their types, its numbers are whole
// and not below 0, and every story, commission, fish and career it names exists. An empty one is
// valid (a fresh book is made on first use).
bool valid(const engine::Value& book);
// Completes a book that earlier builds saved (without "active", "period", "offers", "guide",
// "mail" or "claimed", with claims as a list of ids, with letters as records) so that it can be
// checked: missing parts are empty, listed claims are dated `day`, a letter is its body.
void complete_older(engine::Value& book, std::int64_t day);

// Commissions. A lane is "daily" (a new offer each day, due the next day) or "weekly" (offers
// per seven-day week, due on the week's last day).
//
// The stamp of a lane on a day: the day for "daily", else the week (day - 1) / 7 from 0.
std::int64_t period(std::int64_t day, std::string_view lane);
// The due day of a commission of the lane taken on the day.
std::int64_t due_day(std::int64_t day, std::string_view lane);
// The commission's sea fish is in season today ("survey_catch").
bool survey_in_season(const Village& village, const CommissionRow& row);
// At least n of the crop can be had within the days left: ripe fields of the crop still in
// season when they ripen, plus the carried and stored stock when `stock` is true.
bool crop_available(const Village& village, std::string_view item, std::int64_t n,
                    std::int64_t days_left, bool stock);
// Today's offers of the lane, drawn from the weather seed, the lane and the stamp and saved with
// the stamp on first use; empty while the lane is busy or was used in this stamp.
std::vector<std::string> offers(Village& village, std::string_view lane);
// Accepts an offered commission. False, and nothing changed, when it is not offered.
bool take(Village& village, std::string_view lane, std::string_view id);
// Hands the lane's accepted commission to `npc` (a resident key or "board"); the message to show.
std::string deliver(Village& village, std::string_view lane, std::string_view npc);
// Ends the commissions past their due day (news "NEWS_ORDER_EXPIRED"); no penalty.
void expire(Village& village);
// The recipient's display name: "COMMISSION_BOARD" for the board, else the resident's name.
std::string recipient(const CommissionRow& row);

// Fairs (day 14 of every season) and the commons book. Each answers the message to show.
struct CommonsQuota {
  std::string_view item;
  std::int64_t quota;
};
inline constexpr std::array<CommonsQuota, 3> COMMONS{{{"wood", 12}, {"rock", 8}, {"cloth", 2}}};
// Today is day 14 of its season or the counter "fair_makeup_day".
bool fair_open(const Village& village);
std::string attend(Village& village);
std::string deposit_fair(Village& village, std::int64_t season);
// Every commons quota is met.
bool commons_ready(const Village& village);
std::string contribute(Village& village, std::string_view item);

// Letters, as the mailbox lists them.
struct LetterRecord {
  std::string key, title, sender, body, kind, track, action;
  std::int64_t day = 1, seq = 0, expire_day = 0;
  bool read = false, expired = false, actionable = false;
};
LetterRecord mail_entry(const Village& village, std::string_view key);
// The letter in the reader's language: its title, sender and body are stored in the words they
// were sent in, and each is shown translated where the language has a translation of it.
LetterRecord shown_letter(LetterRecord letter);
// "all", "unread" (neither read nor expired) or "action" (actionable): unread first, then read
// and actionable, then read, then expired; within a rank the newer day, then the later sent.
std::vector<std::string> sorted_mail_keys(const Village& village, std::string_view filter = "all");
void mark_mail_read(Village& village, std::string_view key);
void mark_all_mail_read(Village& village);
bool is_mail_expired(const Village& village, std::string_view key);
// The letter still asks for something: a career choice not made, its key's own condition, or an
// open tracked story below its target.
bool is_mail_actionable(const Village& village, std::string_view key);
// The quest a letter's track button follows: the requested story when open, else the earliest
// unfinished prior on the way to it; empty when nothing is left to do.
std::string mail_track_target(const Village& village, std::string_view id);

// The quest book's dawn: the fair by post or the fair notice, expired commissions, the day's
// offers, career letters and the letters earned by progress.
void dawn(Village& village);

}  // namespace vellmar::Quests
