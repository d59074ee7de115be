// Quests: the letters as the mailbox lists them: a letter's full record, expiry, whether it still
// asks for something, the list's order, marking read, and the quest a letter's track button
// follows.
#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// Looks without creating anything, so it works on a const village; null means that the book or the
// part is absent.
const Value* book_part(const Village& v, std::string_view key) {
  const Value* book = engine::find(v.player, "quests");
  return book != nullptr ? engine::find(*book, key) : nullptr;
}

// A missing letter and a body that is not a string both come back as empty text.
std::string body_of(const Village& v, std::string_view key) {
  const Value* mail = book_part(v, "mail");
  const Value* body = mail != nullptr ? engine::find(*mail, key) : nullptr;
  return body != nullptr && body->is_string() ? body->get<std::string>() : "";
}

// The stored metadata, else the inferred defaults.
Value meta_of(const Village& v, std::string_view key) {
  const Value* metas = book_part(v, "mail_meta");
  const Value* stored = metas != nullptr ? engine::find(*metas, key) : nullptr;
  // A stored entry is returned as it stands, even with fields absent; mail_entry fills its text
  // fields from the inferred ones.
  if (stored != nullptr && stored->is_object()) return *stored;
  return infer_mail_meta(key, body_of(v, key));
}

// Tests that the counter exists, not its value, so one stored as 0 still counts as present.
bool stored_counter(const Village& v, std::string_view key) {
  const Value* counts = book_part(v, "counts");
  return counts != nullptr && engine::has(*counts, key);
}

// Letters with a condition of their own: the letter asks for action while it holds. Null for
// every other key.
struct KeyRule {
  std::string_view key;
  bool (*open)(const Village&);
};
// The keys are letter keys, not counters: "timber_trade" asks for action while "recipes" is 0. The
// array size must match the rows, because a spare slot would hold an empty key with a null
// function.
const std::array<KeyRule, 14> KEY_RULES{{
    {"rod", [](const Village& v) { return progress(v, "rod") == 0; }},
    {"copper_lesson", [](const Village& v) { return progress(v, "smith_lesson") == 0; }},
    {"initiation", [](const Village& v) { return progress(v, "hunter_member") == 0; }},
    {"survey", [](const Village& v) { return !claimed(v, "survey"); }},
    {"ferry", [](const Village& v) { return !claimed(v, "ferry"); }},
    {"weekly_board", [](const Village& v) { return !stored_counter(v, "board_opening"); }},
    {"timber_trade", [](const Village& v) { return progress(v, "recipes") == 0; }},
    {"warehouse_plan", [](const Village& v) { return v.sites("warehouse").empty(); }},
    {"canteen_plan", [](const Village& v) { return v.sites("canteen").empty(); }},
    {"gift_custom", [](const Village& v) { return progress(v, "gift") == 0; }},
    {"hearth_invite", [](const Village& v) { return progress(v, "cooked_once") == 0; }},
    {"waterworks_tip", [](const Village& v) { return progress(v, "site_waterworks") == 0; }},
    {"pasture_pack_tip", [](const Village& v) { return progress(v, "made_pack") == 0; }},
    {"first_craft", [](const Village& v) { return progress(v, "craft") == 0; }},
}};

}  // namespace

bool is_mail_expired(const Village& village, std::string_view key) {
  const Value* metas = book_part(village, "mail_meta");
  const Value* stored = metas != nullptr ? engine::find(*metas, key) : nullptr;
  // Only stored metadata can make a letter expire; without any, the day is 0, which means no
  // expiry.
  const std::int64_t expires = stored != nullptr ? engine::get_int(*stored, "expire_day") : 0;
  // The expiry day itself still counts as valid: a letter with expire_day 12 is live on day 12 and
  // expired from day 13.
  return expires > 0 && village.day > expires;
}

// The first matching case decides: expiry, then a career choice, then the key's own rule, then the
// tracked story. A letter that has a rule therefore never reaches the story check.
bool is_mail_actionable(const Village& village, std::string_view key) {
  if (is_mail_expired(village, key)) return false;
  const Value meta = meta_of(village, key);
  if (engine::get_text(meta, "action") == "professions") {
    for (const std::string_view skill : Skills::CAREER_SKILLS) {
      for (const int rank : {5, 10}) {
        // The letter does not store its skill or rank, so they are found by comparing its key with
        // the invitation key of each career skill at ranks 5 and 10. A path below 0 means that no
        // choice has been made.
        if (Skills::invitation(skill, rank) == key) {
          return Skills::path(village.player, skill, rank) < 0;
        }
      }
    }
    // A career letter whose key matches no invitation asks for nothing, even if it names a story
    // to track.
    return false;
  }
  for (const KeyRule& rule : KEY_RULES) {
    if (rule.key == key) return rule.open(village);
  }
  const std::string track = engine::get_text(meta, "track");
  const StoryRow* story = STORIES().find(track);
  if (story == nullptr) return false;
  // The target is raised to at least 1, as in story_done, so a story with target 0 and a counter
  // at 0 still counts as unfinished here.
  return story_open(village, track) &&
         progress(village, story->counter) < std::max<std::int64_t>(1, story->target);
}

LetterRecord mail_entry(const Village& village, std::string_view key) {
  LetterRecord r;
  r.key = std::string(key);
  r.body = body_of(village, key);
  const Value meta = meta_of(village, key);
  // Inferred again because stored metadata may lack some texts. A field that is absent or not a
  // string takes the inferred one, while a stored empty string is kept.
  const Value inferred = infer_mail_meta(key, r.body);
  auto text = [&](const char* field) {
    const Value* given = engine::find(meta, field);
    return given != nullptr && given->is_string() ? given->get<std::string>()
                                                  : engine::get_text(inferred, field);
  };
  r.title = text("title");
  r.sender = text("sender");
  r.kind = text("kind");
  r.track = text("track");
  r.action = text("action");
  // Numbers and the read flag come from the metadata alone and fall back to plain defaults, not to
  // a second inference.
  r.day = engine::get_int(meta, "day", 1);
  r.seq = engine::get_int(meta, "seq");
  r.read = engine::get_bool(meta, "read");
  r.expire_day = engine::get_int(meta, "expire_day");
  r.expired = is_mail_expired(village, key);
  r.actionable = is_mail_actionable(village, key);
  return r;
}

// Works on its own copy, so the caller's record keeps the stored words. The key, kind, track and
// action stay untranslated because code compares them.
LetterRecord shown_letter(LetterRecord letter) {
  letter.title = engine::tr(letter.title);
  letter.sender = engine::tr(letter.sender);
  letter.body = engine::tr(letter.body);
  return letter;
}

// Any filter other than "unread" and "action" lists every letter.
std::vector<std::string> sorted_mail_keys(const Village& village, std::string_view filter) {
  const Value* mail = book_part(village, "mail");
  if (mail == nullptr || !mail->is_object()) return {};
  std::vector<std::tuple<int, std::int64_t, std::int64_t, std::string>> rows;
  for (const auto& [key, body] : mail->items()) {
    const LetterRecord r = mail_entry(village, key);
    const bool unread = !r.read && !r.expired;
    if (filter == "unread" && !unread) continue;
    if (filter == "action" && !r.actionable) continue;
    // Unread wins over actionable, so an unread letter that also asks for something has rank 0.
    // Expired letters have rank 3 whether read or not, and can never be actionable.
    const int rank = unread ? 0 : r.expired ? 3 : r.actionable ? 1 : 2;
    // Day and sequence are negated so that the ascending sort puts newer letters first: days 3 and
    // 7 become -3 and -7, and day 7 leads. The key comes last and settles ties, which keeps the
    // order stable between calls.
    rows.emplace_back(rank, -r.day, -r.seq, key);
  }
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (auto& row : rows) out.push_back(std::move(std::get<3>(row)));
  return out;
}

void mark_mail_read(Village& village, std::string_view key) {
  Value& book = state(village);
  // A key without a letter is ignored, so no metadata is made for mail that does not exist.
  if (!engine::has(book["mail"], key)) return;
  Value& metas = book["mail_meta"];
  const std::string k(key);
  Value* stored = engine::find(metas, key);
  // Only the flag changes here; the letter keeps its day, sequence and expiry, and so its place
  // among letters of the same rank.
  if (stored != nullptr && stored->is_object()) {
    (*stored)["read"] = true;
    return;
  }
  // A letter without stored metadata gets a full entry now, because the flag needs somewhere to
  // live. It is dated today, takes the next sequence number (8 when mail_seq is 7) and does not
  // expire. The raised mail_seq is stored too, so that the number is not given out twice.
  Value entry = infer_mail_meta(key, body_of(village, key));
  const std::int64_t seq = engine::get_int(book, "mail_seq") + 1;
  book["mail_seq"] = seq;
  entry["day"] = std::max<std::int64_t>(1, village.day);
  entry["seq"] = seq;
  entry["read"] = true;
  entry["expire_day"] = 0;
  metas[k] = std::move(entry);
}

void mark_all_mail_read(Village& village) {
  // The keys are copied first, so the walk over the letters has ended before mark_mail_read writes
  // to the book.
  std::vector<std::string> keys;
  for (const auto& [key, body] : state(village)["mail"].items()) keys.push_back(key);
  for (const std::string& key : keys) mark_mail_read(village, key);
}

// Walks back along the priors until it meets something the player can do now. If "plant_crop" is
// closed because its prior "seed" is unfinished, the walk moves to "seed" and answers it when it
// is open.
std::string mail_track_target(const Village& village, std::string_view id) {
  std::set<std::string, std::less<>> visited;
  std::string at(id);
  // An id seen before ends the loop, so priors that form a circle give an empty answer instead of
  // running forever.
  while (visited.insert(at).second) {
    if (claimed(village, at)) return "";
    // These two errands are answered before the catalogue lookup, which would otherwise end the
    // walk for an id that has no story row.
    if (at == "survey" || at == "ferry") return at;
    const StoryRow* story = STORIES().find(at);
    if (story == nullptr) return "";
    if (story_open(village, at)) return at;
    // A town story held back by the farming turnback does not lead to its prior: the player is
    // sent to the guide while that runs, else nowhere.
    if (std::find(TOWN_STARTERS.begin(), TOWN_STARTERS.end(), at) != TOWN_STARTERS.end() &&
        Homestead::farming_turnback(village.player)) {
      return opening_guide_active(village) ? "guide" : "";
    }
    // With no prior, or a finished one, the story is closed by its own gate, and no earlier story
    // would open it.
    if (story->prior.empty() || story_done(village, story->prior)) return "";
    at = story->prior;
  }
  return "";
}

}  // namespace vellmar::Quests
