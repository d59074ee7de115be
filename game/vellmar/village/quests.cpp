// Quests: the quest book's counters in the player record.
#include "game/vellmar/village/quests.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// Letters whose metadata is known by their key; all are permanent.
struct Preset {
  // The views point at string literals, so a preset costs no allocation. An empty track or action
  // is a real value that goes into the metadata as an empty string.
  std::string_view key, title, sender, track, action;
};
// The array size must match the rows. A size that is too large would leave blank presets at the
// end, and their empty key would match a letter with an empty key.
constexpr std::array<Preset, 17> PRESETS{{
    {"rod", "河埠赠竿之约", "沈阿芹", "rod", ""},
    {"bait", "鱼行开售鱼饵", "沈阿芹", "coastal_atlas", ""},
    {"float_rod", "三阶浮标钓竿", "沈阿芹", "coastal_atlas", ""},
    {"survey", "近海海鲈调查", "沈阿芹", "survey", ""},
    {"ferry", "老渡口叙旧帖", "金渡", "ferry", ""},
    {"timber_trade", "木作铺托话", "顾榫", "recipe", ""},
    {"warehouse_plan", "仓房与渡口筹划", "vuv", "storehouse", ""},
    {"canteen_plan", "兴建村中食堂", "vuv", "canteen", ""},
    {"gift_custom", "街坊走动礼数", "袁柳", "gift", ""},
    {"hearth_invite", "灶头热饭邀约", "任阿香", "hearth_meal", ""},
    {"waterworks_tip", "溪边槽碓与翻车", "顾榫", "waterworks", ""},
    {"pasture_pack_tip", "养羊织布做大囊", "许素云", "bigger_pack", ""},
    {"first_craft", "新方落簿留笺", "vuv", "work", ""},
    {"initiation", "猎户山房入籍信", "陆舟", "hunter", ""},
    {"weekly_board", "早市新立周榜", "裴明绣", "order", ""},
    {"copper_lesson", "铁作辨矿来信", "邵铁生", "copper_lesson", ""},
    {"mastery", "钓鱼5级传承来信", "沈阿芹", "", "professions"},
}};

// The skills with career paths and the mentor who writes each invitation.
struct Mentor {
  // The skill is both the first part of the invitation key and the id looked up in the
  // "proficiency" rows, so the two must stay the same.
  std::string_view skill, name;
};
constexpr std::array<Mentor, 6> MENTORS{{{"farm", "陈禾娘"},
                                         {"wood", "顾榫"},
                                         {"stone", "邵铁生"},
                                         {"craft", "许素云"},
                                         {"fish", "沈阿芹"},
                                         {"combat", "林茂"}}};

// The key of a career invitation: "mastery" for fishing at rank 5, else the skill and rank.
std::string invitation(std::string_view skill, int rank) {
  // Fishing at rank 5 has its own preset, so infer_mail_meta finds "mastery" before it reaches the
  // mentors. Other pairs are joined plainly: "farm" and 10 give "farm10", "fish" and 10 give
  // "fish10".
  if (skill == "fish" && rank == 5) return "mastery";
  return std::string(skill) + std::to_string(rank);
}

// Bytes in the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequence_length(unsigned char b) {
  // The shifts leave the leading bits 110, 1110 and 11110. 0xE6 >> 4 is 0xE, so that byte starts a
  // sequence of three. A continuation byte such as 0x80 falls through to 1, so the answer is at
  // least 1 and a loop that steps by it moves on.
  return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
}

// Strips spaces, tabs, line ends and the ideographic space U+3000 from both ends. U+3000 takes
// three bytes in UTF-8, so it is matched and removed as a whole; cutting one byte would leave a
// broken character.
std::string trim_blanks(std::string text) {
  // Answers how many bytes to cut from the end, with 0 ending the loop below. The empty test comes
  // first because back() needs at least one character.
  auto blank_at_end = [&]() -> std::size_t {
    if (text.empty()) return 0;
    if (text.ends_with("\u3000")) return 3;
    const char c = text.back();
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
  };
  while (const std::size_t n = blank_at_end()) text.resize(text.size() - n);
  std::size_t start = 0;
  while (start < text.size()) {
    // compare() shortens the range at the end of the text, so a tail of one or two bytes simply
    // compares unequal.
    if (text.compare(start, 3, "\u3000") == 0) {
      start += 3;
    } else if (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' ||
               text[start] == '\r') {
      ++start;
    } else {
      break;
    }
  }
  return text.substr(start);
}

// The writer named before a full-width colon at character 1 to 8, less the verb of sending.
std::string sender_of(std::string_view body) {
  constexpr std::string_view COLON = "\uFF1A";
  std::size_t at = 0;
  // `index` counts characters while `at` counts bytes. For "沈阿芹来信：" the colon is met at index 5
  // and byte 15, and the name is the 15 bytes before it. A body without a colon by index 8 counts
  // as unsigned.
  for (int index = 0; at < body.size() && index <= 8; ++index) {
    if (body.substr(at).starts_with(COLON)) {
      // A colon as the first character leaves no name before it, so the general sender is used.
      if (index == 0) break;
      std::string name(body.substr(0, at));
      // Each verb is removed wherever it stands in the name, as often as it occurs: "沈阿芹来信"
      // becomes "沈阿芹". A name made of verbs alone ends up empty and becomes the general sender
      // below.
      for (const std::string_view verb : {"捎信", "来信", "托话", "留笺"}) {
        for (std::size_t pos; (pos = name.find(verb)) != std::string::npos;) {
          name.erase(pos, verb.size());
        }
      }
      name = trim_blanks(std::move(name));
      return name.empty() ? "乡邻" : name;
    }
    at += sequence_length(static_cast<unsigned char>(body[at]));
  }
  return "乡邻";
}

}  // namespace

// Functions that write to the book go through here, so they can index its parts without testing
// them. The reference points into the player record, and parts that already have the right type
// are kept as they are.
engine::Value& state(Village& village) {
  engine::Value& book = village.player["quests"];
  if (!book.is_object()) book = engine::Value::object();
  // Claims kept as a list of ids (as earlier builds did) become id -> today.
  if (engine::Value* claimed = engine::find(book, "claimed"); claimed && claimed->is_array()) {
    // This must run before the loop below, which would see the list as a part of the wrong type
    // and replace it with an empty object, losing the claims. Repeated ids fall together into one
    // entry, and entries that are not strings are dropped.
    engine::Value days = engine::Value::object();
    for (const engine::Value& id : *claimed) {
      if (id.is_string()) days[id.get<std::string>()] = village.day;
    }
    *claimed = std::move(days);
  }
  for (const char* key : {"claimed", "counts", "active", "period", "guide", "mail", "mail_meta",
                          "offers", "stories_seen"}) {
    engine::Value* part = engine::find(book, key);
    if (part == nullptr || !part->is_object()) book[key] = engine::Value::object();
  }
  for (const char* key : {"mail_seq", "visit_day"}) {
    const engine::Value* n = engine::find(book, key);
    if (n == nullptr || !n->is_number()) book[key] = 0;
  }
  return book;
}

// A missing counter is read as 0 and then created. The sum is not clamped, so a negative amount
// can take a counter below zero.
void record(Village& village, std::string_view key, std::int64_t amount) {
  engine::Value& counts = state(village)["counts"];
  const std::string k(key);
  counts[k] = engine::get_int(counts, k) + amount;
}

void set_count(Village& village, std::string_view key, std::int64_t value) {
  state(village)["counts"][std::string(key)] = value;
}

// Reads the record directly because state() may write to it and the village is const here. A
// missing book or table answers 0 and stays missing.
std::int64_t count(const Village& village, std::string_view key) {
  const engine::Value* book = engine::find(village.player, "quests");
  const engine::Value* counts = book ? engine::find(*book, "counts") : nullptr;
  return counts ? engine::get_int(*counts, key) : 0;
}

bool weekly_open(const Village& village) {
  // With 28-day seasons the sum is 30, so day 29 still depends on the tests below and day 30
  // answers true at once.
  if (village.day >= Calendar::SEASON_DAYS + 2) return true;
  // The first coastal defence: its achievement in the economy's ledger.
  const engine::Value* economy = engine::find(village.player, "economy");
  const engine::Value* achieved = economy ? engine::find(*economy, "achieved") : nullptr;
  if (achieved != nullptr && engine::has(*achieved, "defense")) return true;
  const engine::Value* book = engine::find(village.player, "quests");
  if (!book) return false;
  // The presence of the "weekly" key is enough; its value is not looked at, so an empty entry also
  // opens the lane.
  for (std::string_view lane_table : {"active", "period", "offers"}) {
    const engine::Value* table = engine::find(*book, lane_table);
    if (table && table->is_object() && engine::has(*table, "weekly")) return true;
  }
  const engine::Value* claimed = engine::find(*book, "claimed");
  return claimed && claimed->is_object() && engine::has(*claimed, "order");
}

// The tests run from the most specific to the most general: presets by key, then career
// invitations, then any other letter. The body is read just in the last case, so a known key gives
// the same metadata whatever its text says.
Value infer_mail_meta(std::string_view key, std::string_view body) {
  for (const Preset& p : PRESETS) {
    if (p.key != key) continue;
    return {{"title", p.title},
            {"sender", p.sender},
            {"kind", "permanent"},
            {"track", p.track},
            {"action", p.action}};
  }
  for (const Mentor& m : MENTORS) {
    // Invitations exist for ranks 5 and 10 alone, so "farm5" matches here while "farm7" falls
    // through to a neighbour's letter.
    for (const int rank : {5, 10}) {
      if (invitation(m.skill, rank) != key) continue;
      // The skill's display name comes from the configuration row. Without a text there the skill
      // id stands in, so the title still begins with something.
      std::string name = row_text(find_row("proficiency", m.skill));
      if (name.empty()) name = std::string(m.skill);
      return {{"title", name + std::to_string(rank) + "级传承来信"},
              {"sender", m.name},
              {"kind", "permanent"},
              {"track", ""},
              {"action", "professions"}};
    }
  }
  return {{"title", "乡亲来信"},
          {"sender", sender_of(body)},
          {"kind", "permanent"},
          {"track", ""},
          {"action", ""}};
}

bool letter(Village& village, std::string_view key, std::string_view body, const Value& meta) {
  Value& book = state(village);
  const std::string k(key);
  // The key decides, not the text: a second letter under the same key is refused even with a
  // different body, and this happens before the sequence number moves.
  if (book["mail"].contains(k)) return false;
  book["mail"][k] = std::string(body);
  const std::int64_t seq = engine::get_int(book, "mail_seq") + 1;
  book["mail_seq"] = seq;
  Value entry = infer_mail_meta(key, body);
  // A given field replaces the inferred one if it is a string, even an empty one. A field of
  // another type is ignored, so these five stay text.
  for (const char* field : {"title", "sender", "kind", "track", "action"}) {
    if (const Value* given = engine::find(meta, field); given && given->is_string()) {
      entry[field] = *given;
    }
  }
  // These fields are copied whatever their type is. The contains() test has to come first, since
  // reading a missing key through a const value is not allowed.
  entry["day"] = meta.contains("day") ? meta["day"] : Value(village.day);
  entry["seq"] = seq;
  entry["read"] = meta.contains("read") ? meta["read"] : Value(false);
  entry["expire_day"] = meta.contains("expire_day") ? meta["expire_day"] : Value(0);
  if (!book["mail_meta"].is_object()) book["mail_meta"] = Value::object();
  book["mail_meta"][k] = std::move(entry);
  village.log_event(body);
  return true;
}

// The track is passed on if it has text, so an empty one keeps the track inferred from the key:
// "rod" still gets the track "rod". The action cannot be given here and is inferred. Title, sender
// and kind replace the inferred ones even when empty.
bool letter(Village& village, std::string_view key, std::string_view title, std::string_view sender,
            std::string_view body, std::string_view kind, std::string_view track) {
  Value meta{{"title", title}, {"sender", sender}, {"kind", kind}};
  if (!track.empty()) meta["track"] = track;
  return letter(village, key, body, meta);
}

// Looks the book up without state(), so a player with no letters gets no new parts from this call.
void migrate_mail_meta(Village& village) {
  Value* book = engine::find(village.player, "quests");
  Value* mail = book != nullptr ? engine::find(*book, "mail") : nullptr;
  if (mail == nullptr || !mail->is_object() || mail->empty()) return;
  Value& meta = (*book)["mail_meta"];
  if (!meta.is_object()) meta = Value::object();
  std::int64_t seq = engine::get_int(*book, "mail_seq");
  for (const auto& [key, body] : mail->items()) {
    // Existing metadata is left alone, including its read mark, so a second run changes nothing.
    // With mail_seq at 3 and two letters lacking metadata, they get 4 and 5 and mail_seq ends at
    // 5.
    if (meta.contains(key)) continue;
    Value entry = infer_mail_meta(key, body.is_string() ? body.get<std::string>() : "");
    entry["day"] = std::max<std::int64_t>(1, village.day);
    entry["seq"] = ++seq;
    entry["read"] = false;
    entry["expire_day"] = 0;
    meta[key] = std::move(entry);
  }
  (*book)["mail_seq"] = seq;
}

}  // namespace vellmar::Quests

namespace vellmar::Quests {
namespace {

// Looks two levels down without creating anything. The answer is null when either level is
// missing, and otherwise points into the player record, so it is good for as long as that part
// stays in place.
const engine::Value* player_part(const Village& village, std::string_view key,
                                 std::string_view inner) {
  const engine::Value* part = engine::find(village.player, key);
  return part != nullptr ? engine::find(*part, inner) : nullptr;
}

}  // namespace

bool story_seen(const Village& village, std::string_view id) {
  const engine::Value* seen = player_part(village, "quests", "stories_seen");
  return seen != nullptr && engine::has(*seen, id);
}

void mark_story_seen(Village& village, std::string_view id) {
  engine::Value& seen = state(village)["stories_seen"];
  seen[std::string(id)] = village.day;
}

// Accepts both shapes of mail: an object keyed by letter id, or a list whose entries are either
// bare ids or records with an "id" field.
bool has_mail(const Village& village, std::string_view id) {
  const engine::Value* mail = player_part(village, "quests", "mail");
  if (mail == nullptr) return false;
  if (mail->is_object()) return engine::has(*mail, id);
  if (!mail->is_array()) return false;
  return std::any_of(mail->begin(), mail->end(), [&](const engine::Value& letter) {
    return (letter.is_string() && letter.get<std::string>() == id) ||
           engine::get_text(letter, "id") == id;
  });
}

}  // namespace vellmar::Quests

namespace vellmar::Quests {

int unread_mail_count(const Village& village) {
  const Value* book = engine::find(village.player, "quests");
  const Value* mail = book != nullptr ? engine::find(*book, "mail") : nullptr;
  if (mail == nullptr || !mail->is_object()) return 0;
  const Value* meta = engine::find(*book, "mail_meta");
  int unread = 0;
  for (const auto& [key, body] : mail->items()) {
    // A letter without metadata counts as unread and without expiry, so it stays in the count
    // until an entry says otherwise.
    const Value* entry = meta != nullptr ? engine::find(*meta, key) : nullptr;
    if (entry != nullptr && engine::get_bool(*entry, "read")) continue;
    const std::int64_t expires = entry != nullptr ? engine::get_int(*entry, "expire_day") : 0;
    // The last day itself still counts: with expire_day 12 the letter is unread on day 12 and
    // drops out on day 13.
    if (expires > 0 && village.day > expires) continue;
    ++unread;
  }
  return unread;
}

std::string fresh_key(std::string_view commission, const Value& row) {
  // The item id is the third element of the row. A shorter row or one with another type there
  // gives an empty item, and the key is then the bare prefix.
  const std::string item =
      row.is_array() && row.size() > 2 && row[2].is_string() ? row[2].get<std::string>() : "";
  return (commission == "survey_catch" ? "sea_" : "fresh_") + item;
}

Value active_commission(const Village& village, std::string_view lane) {
  const Value* book = engine::find(village.player, "quests");
  const Value* active = book != nullptr ? engine::find(*book, "active") : nullptr;
  const Value* entry = active != nullptr ? engine::find(*active, lane) : nullptr;
  // An empty object means the same as a missing lane, so callers test for null alone. Otherwise
  // they get a copy, and changing it does not change the book.
  if (entry == nullptr || !entry->is_object() || entry->empty()) return nullptr;
  return *entry;
}

}  // namespace vellmar::Quests

namespace vellmar::Quests {

bool can_morning_visit(const Village& village) {
  const Value* book = engine::find(village.player, "quests");
  // A missing day reads as 0, so the visit is free from day 1. Once used on day 4, visit_day is 4
  // and the visit stays closed until day 5.
  return (book != nullptr ? engine::get_int(*book, "visit_day") : 0) < village.day;
}

void consume_morning_visit(Village& village) { state(village)["visit_day"] = village.day; }

void register_town_bond(Village& village, std::string_view npc, std::int64_t min_points) {
  if (npc.empty()) return;
  Value& bonds = village.player["town_bonds"];
  if (!bonds.is_object()) bonds = Value::object();
  Value& bond = bonds[std::string(npc)];
  // Indexing the table has just created a null entry for an unknown resident, and an empty object
  // is treated the same way: both become a new bond.
  if (!bond.is_object() || bond.empty()) {
    bond = Value{{"points", min_points}, {"gift_day", -1}};
  } else if (engine::get_int(bond, "points") < min_points) {
    // Points are raised, not lowered: with a minimum of 5, a bond of 3 becomes 5 and one of 8
    // stays 8. The gift day is kept in both cases.
    bond["points"] = min_points;
  }
}

}  // namespace vellmar::Quests
