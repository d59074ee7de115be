// SaveChecks: key, type and range checks of the neighbouring records inside a village save.
#include "game/vellmar/save/save_checks.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/town/town_social.hpp"

namespace vellmar::SaveChecks {
namespace {

using engine::Value;
using Snapshot::integer;
using Snapshot::integer_in;

constexpr std::int64_t BIG = 9007199254740991LL;

bool opt_bool(const Value& r, const char* key) {
  const Value* v = engine::find(r, key);
  return v == nullptr || v->is_boolean();
}
bool opt_int(const Value& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const Value* v = engine::find(r, key);
  return v == nullptr || integer_in(*v, lo, hi);
}
bool req_int(const Value& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const Value* v = engine::find(r, key);
  return v != nullptr && integer_in(*v, lo, hi);
}
}  // namespace

bool valid_defense(const Value& d, std::int64_t rows) { return Defense::valid_snapshot(d, rows); }

bool valid_militia(const Value& r) { return Militia::valid_actor(r); }

bool valid_quests(const Value& book) {
  if (!book.is_object()) return false;
  if (book.empty()) return true;
  if (const Value* t = engine::find(book, "tracked"); t != nullptr && !t->is_string()) return false;
  if (!opt_bool(book, "tracked_manual")) return false;
  if (const Value* counts = engine::find(book, "counts")) {
    if (!counts->is_object()) return false;
    for (const auto& [k, n] : counts->items()) {
      if (!integer(n)) return false;
    }
  }
  for (const char* key : {"active", "offers", "fish_guide", "paths", "stories", "flags"}) {
    const Value* v = engine::find(book, key);
    if (v != nullptr && !v->is_object()) return false;
  }
  // Letters by key: a body, or a record in older saves; their metadata is one record each.
  if (const Value* mail = engine::find(book, "mail")) {
    if (!mail->is_array() && !mail->is_object()) return false;
    for (const Value& letter : *mail) {
      if (!letter.is_object() && !letter.is_string()) return false;
    }
  }
  if (const Value* meta = engine::find(book, "mail_meta")) {
    if (!meta->is_object()) return false;
    for (const auto& [k, entry] : meta->items()) {
      if (!entry.is_object()) return false;
    }
  }
  if (!opt_int(book, "mail_seq", 0, std::numeric_limits<std::int64_t>::max())) return false;
  if (const Value* s = engine::find(book, "specialty"); s != nullptr && !s->is_string()) {
    return false;
  }
  return true;
}

bool valid_town_bonds(const Value& bonds) { return TownSocial::valid(bonds); }

bool freight_destination(std::string_view kind) {
  return kind == "kiln" || kind == "smith" || kind == "weaver" || kind == "workshop" ||
         kind == "armory";
}

}  // namespace vellmar::SaveChecks
