// Quests: the check of a quest book read from a save, and the completion of books that earlier
// builds saved before they kept every part.
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"

namespace vellmar::Quests {
namespace {

using engine::Value;

// The is_whole test comes first, so to_int only reads numbers already known to be whole: 0 passes,
// -1 and 2.5 fail.
bool whole(const Value& v) { return engine::is_whole(v) && engine::to_int(v) >= 0; }

// Absent, or a whole number of 0 or more.
bool opt_whole(const Value& record, std::string_view key) {
  const Value* v = engine::find(record, key);
  return v == nullptr || whole(*v);
}

// An empty table passes.
bool all_whole(const Value& table) {
  for (const auto& [key, n] : table.items()) {
    if (!whole(n)) return false;
  }
  return true;
}

// Guards catalog(), which takes every name other than "daily" as weekly; a key has to pass here
// before its ids are looked up.
bool lane(std::string_view key) { return key == "daily" || key == "weekly"; }

// An absent entry and an empty string both pass. Any other text must be one of the fixed names or
// the id of a story in the catalogue.
bool tracked_ok(const Value& book) {
  const Value* t = engine::find(book, "tracked");
  if (t == nullptr) return true;
  if (!t->is_string()) return false;
  const std::string id = t->get<std::string>();
  return id.empty() || id == "guide" || id == "daily" || id == "weekly" || id == "survey" ||
         id == "ferry" || STORIES().contains(id);
}

// The guide maps a fish to its waters and each water to a number: {"carp": {"sea": 2}} passes if
// the fish table has "carp", while a water other than "river" or "sea" fails the whole book.
bool guide_ok(const Value& guide) {
  for (const auto& [fish, waters] : guide.items()) {
    if (!ConfigDB::tables().tbFish.get_item(fish) || !waters.is_object()) return false;
    for (const auto& [water, n] : waters.items()) {
      if ((water != "river" && water != "sea") || !whole(n)) return false;
    }
  }
  return true;
}

// The table and each field inside an entry are optional, but a field that is present must have the
// right type.
bool mail_meta_ok(const Value& book) {
  const Value* meta = engine::find(book, "mail_meta");
  if (meta == nullptr) return true;
  if (!meta->is_object()) return false;
  for (const auto& [key, entry] : meta->items()) {
    if (!entry.is_object()) return false;
    for (const char* field : {"day", "seq", "expire_day"}) {
      if (!opt_whole(entry, field)) return false;
    }
    const Value* read = engine::find(entry, "read");
    if (read != nullptr && !read->is_boolean()) return false;
  }
  return true;
}

// Both arguments must already be known to be objects; valid() sees to that before it calls.
bool commissions_ok(const Value& active, const Value& offers) {
  for (const auto& [key, entry] : active.items()) {
    if (!lane(key) || !entry.is_object()) return false;
    const Value* id = engine::find(entry, "id");
    // The id is looked up in the catalogue of its own lane, so an id found only among the weekly
    // rows fails under "daily".
    if (id == nullptr || !id->is_string() || !catalog(key).contains(id->get<std::string>())) {
      return false;
    }
    for (const char* field : {"due", "start"}) {
      const Value* n = engine::find(entry, field);
      if (n == nullptr || !whole(*n)) return false;
    }
  }
  // Offers may hold an empty "ids" list, but the list and its stamp must be there.
  for (const auto& [key, entry] : offers.items()) {
    if (!lane(key) || !entry.is_object()) return false;
    const Value* stamp = engine::find(entry, "stamp");
    const Value* ids = engine::find(entry, "ids");
    if (stamp == nullptr || !whole(*stamp) || ids == nullptr || !ids->is_array()) {
      return false;
    }
    for (const Value& id : *ids) {
      if (!id.is_string() || !catalog(key).contains(id.get<std::string>())) return false;
    }
  }
  return true;
}

// A key is a career skill's name directly followed by 5 or 10. With "fish" as the skill, "fish5"
// passes and "fish7" fails. The value is the chosen line, 0 or 1.
bool paths_ok(const Value& book) {
  const Value* paths = engine::find(book, "paths");
  if (paths == nullptr) return true;
  if (!paths->is_object()) return false;
  for (const auto& [key, choice] : paths->items()) {
    bool known = false;
    for (const std::string_view skill : Skills::CAREER_SKILLS) {
      const std::string_view k(key);
      // The prefix test has to come first: substr throws when the skill's name is longer than the
      // key.
      if (k.starts_with(skill) &&
          (k.substr(skill.size()) == "5" || k.substr(skill.size()) == "10")) {
        known = true;
      }
    }
    if (!known || !engine::is_whole(choice)) return false;
    const std::int64_t c = engine::to_int(choice);
    if (c != 0 && c != 1) return false;
  }
  return true;
}

}  // namespace

// Checks shape before content, since the later helpers walk parts that the earlier loop has proved
// to be objects. An empty book is valid and needs none of the parts.
bool valid(const Value& book) {
  if (!book.is_object()) return false;
  // Dereferences the result of find() without a null test, so it may only be used after the loop
  // below and for the seven keys named there.
  const auto at = [&book](const char* key) -> const Value& { return *engine::find(book, key); };
  if (book.empty()) return true;
  if (!tracked_ok(book)) return false;
  for (const char* key : {"claimed", "counts", "active", "period", "guide", "mail", "offers"}) {
    const Value* part = engine::find(book, key);
    if (part == nullptr || !part->is_object()) return false;
  }
  for (const char* key : {"claimed", "counts", "period"}) {
    if (!all_whole(at(key))) return false;
  }
  // The days were checked as whole numbers above; here only the ids matter.
  for (const auto& [id, day] : at("claimed").items()) {
    if (id != "survey" && id != "ferry" && !STORIES().contains(id)) return false;
  }
  if (!guide_ok(at("guide"))) return false;
  for (const auto& [key, body] : at("mail").items()) {
    if (!body.is_string()) return false;
  }
  if (!mail_meta_ok(book)) return false;
  if (!opt_whole(book, "mail_seq") || !opt_whole(book, "visit_day")) return false;
  if (const Value* seen = engine::find(book, "stories_seen")) {
    if (!seen->is_object() || !all_whole(*seen)) return false;
  }
  if (!commissions_ok(at("active"), at("offers"))) return false;
  if (!paths_ok(book)) return false;
  // An empty string is accepted, the same as no entry.
  if (const Value* s = engine::find(book, "specialty")) {
    if (!s->is_string()) return false;
    const std::string path = s->get<std::string>();
    if (!path.empty() && path != "tide" && path != "trade") return false;
  }
  const Value* start = engine::find(book, "survey_start");
  return start == nullptr || whole(*start);
}

// Works in place and only fills gaps or converts known forms; a part of some other wrong type
// stays as it is and is refused by valid(). Old claims carry no day, so all get the given one:
// ["ferry"] on day 12 becomes {"ferry": 12}.
void complete_older(Value& book, std::int64_t day) {
  if (!book.is_object() || book.empty()) return;
  if (Value* claims = engine::find(book, "claimed"); claims != nullptr && claims->is_array()) {
    Value dated = Value::object();
    for (const Value& id : *claims) {
      if (id.is_string()) dated[id.get<std::string>()] = day;
    }
    *claims = std::move(dated);
  }
  // Letters kept as a list of ids or records, or as records by key: each becomes its body.
  if (Value* mail = engine::find(book, "mail"); mail != nullptr && mail->is_array()) {
    // ["bait", {"id": "rod", "body": "x"}] becomes {"bait": "", "rod": "x"}. For a repeated id the
    // later letter wins, and entries without an id are dropped.
    Value bodies = Value::object();
    for (const Value& letter : *mail) {
      if (letter.is_string()) {
        bodies[letter.get<std::string>()] = "";
      } else if (letter.is_object() && engine::find(letter, "id") != nullptr) {
        bodies[engine::get_text(letter, "id")] = engine::get_text(letter, "body");
      }
    }
    *mail = std::move(bodies);
  } else if (mail != nullptr && mail->is_object()) {
    // Bodies that are already text are left alone, so a second run changes nothing.
    for (auto& [key, body] : mail->items()) {
      if (body.is_object()) body = engine::get_text(body, "body");
    }
  }
  // These are the parts valid() demands of a book that isn't empty, so the two lists must stay the
  // same.
  for (const char* key : {"claimed", "counts", "active", "period", "guide", "mail", "offers"}) {
    if (engine::find(book, key) == nullptr) book[key] = Value::object();
  }
}

}  // namespace vellmar::Quests
