// Quests: the player's quest book, as far as the village rules count toward it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Quests {

// The quest book in the player record ("quests"), made whole on every call: the dictionaries
// "claimed" (story id -> day), "counts" (counter -> integer), "active", "period", "guide",
// "mail" (letter key -> body), "mail_meta", "offers" and "stories_seen" (id -> day), and the
// numbers "mail_seq" and "visit_day" (0 when missing). Claims kept as a list become id -> today.
engine::Value& state(Village& village);
// The good each season's fair (day 14) asks for, spring to winter.
inline constexpr std::array<std::string_view, 4> FAIR_GOODS = {"seed_wild", "crucian", "millet",
                                                               "winter_cabbage"};
// The weekly lane exists: from the day after the first season's end plus one (day 30 with 28-day
// seasons), after the first coastal defence, or once the lane has an accepted commission, a
// saved stamp or saved offers, or the story "order" is claimed. Once true it stays true.
bool weekly_open(const Village& village);

// Adds the amount to a quest counter.
void record(Village& village, std::string_view key, std::int64_t amount = 1);
// Sets a quest counter.
void set_count(Village& village, std::string_view key, std::int64_t value);
// A counter's value, 0 when never recorded.
std::int64_t count(const Village& village, std::string_view key);

// Letters: "mail" maps a letter key to its body, "mail_meta" the key to its metadata {title,
// sender, day, seq, read, kind, expire_day, track, action}, and "mail_seq" counts letters.
//
// Sends a letter once per key: stores the body and its metadata (each field from `meta` when
// given, else inferred; day today, the next sequence number, unread, no expiry) and logs the
// body as a news line. False, and nothing sent, when the mail already holds the key.
bool letter(Village& village, std::string_view key, std::string_view body,
            const engine::Value& meta);
bool letter(Village& village, std::string_view key, std::string_view title, std::string_view sender,
            std::string_view body, std::string_view kind, std::string_view track = "");
// The metadata a letter without any would have {title, sender, kind, track, action}: a known
// key's own, a career invitation's, else a neighbour's letter whose sender is read from the
// opening "name + verb + ：" of the body.
engine::Value infer_mail_meta(std::string_view key, std::string_view body);
// Gives every letter without metadata the inferred one, dated today (at least day 1), with the
// next sequence number, unread and without expiry. Older saves kept no metadata.
void migrate_mail_meta(Village& village);

}  // namespace vellmar::Quests

namespace vellmar::Quests {
bool story_seen(const Village& village, std::string_view id);
// Marks the story, tip or acceptance id seen today (a later mark replaces an earlier day).
void mark_story_seen(Village& village, std::string_view id);
// A letter with the id is in the quest mail.
bool has_mail(const Village& village, std::string_view id);
// Letters neither marked "read" in their metadata nor past their "expire_day" (0: none).
int unread_mail_count(const Village& village);

// The counter of freshly gathered items a commission's row counts: "fresh_" + item, or
// "sea_" + item for "survey_catch".
std::string fresh_key(std::string_view commission, const engine::Value& row);
// The active commission of a lane {id, due, start} from the quest book's "active"; null when the
// lane has none.
engine::Value active_commission(const Village& village, std::string_view lane);
}  // namespace vellmar::Quests

namespace vellmar::Quests {
// The morning visit: one character or gate story a day. Free while the quest book's
// "visit_day" is below today.
bool can_morning_visit(const Village& village);
// Uses up today's morning visit.
void consume_morning_visit(Village& village);
// Makes sure the player knows the town resident: a new bond starts at `min_points` with no gift
// given (gift_day -1); an existing one is raised to `min_points`. Nothing for an empty id.
void register_town_bond(Village& village, std::string_view npc, std::int64_t min_points = 0);
}  // namespace vellmar::Quests
