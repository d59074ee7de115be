// Snapshot rules of the saved player record.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/save/save_checks.hpp"
#include "game/vellmar/save/snapshot_detail.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::Snapshot::detail {
namespace {

using engine::Value;

bool opt_bool(const Value& r, const char* key) {
  // An absent key passes, but a present one must be a real boolean: the number 1 is refused.
  const Value* v = engine::find(r, key);
  return v == nullptr || v->is_boolean();
}
// Empty, or an item worn in `slot` ("body" or "accessory_1"), by the worn-gear tables.
bool worn(const Value* v, std::string_view slot) {
  // A missing key fails while an empty string passes, so an empty slot has to be saved as "".
  // Callers with an optional slot test for the key themselves.
  if (v == nullptr || !v->is_string()) return false;
  const std::string item = v->get<std::string>();
  if (item.empty()) return true;
  if (slot == "accessory_1") {
    const auto& list = Gear::ACCESSORIES();
    return std::find(list.begin(), list.end(), item) != list.end();
  }
  // Knowing the item is not enough: one that the table lists for another slot is refused too.
  const auto row = Gear::SLOTS().find(item);
  return row != Gear::SLOTS().end() && row->second == slot;
}

}  // namespace

bool player_flags(const Value& p) {
  const Value* hint = engine::find(p, "welcome_hint_seen");
  // The hint flag and `seen_tech` are required, while the keys further down may be absent; the
  // backfill of stage 4 runs before this for older versions.
  if (hint == nullptr || !hint->is_boolean()) return false;
  const Value* tech = engine::find(p, "seen_tech");
  if (tech == nullptr || !tech->is_array()) return false;
  for (const Value& t : *tech) {
    if (!t.is_string()) return false;
  }
  if (const Value* heard = engine::find(p, "heard_reports"); heard && !heard->is_object()) {
    return false;
  }
  return opt_bool(p, "visited_town") && opt_bool(p, "hotbar_guided");
}

bool player_body(Value& p, std::int64_t version) {
  if (!p.is_object()) return false;
  // Despite its yes-or-no result this method edits the record: it drops this key before the pack
  // check and marks the bag as personal below.
  p.erase("build_reserve");
  if (!p.contains("pack_kind") || !Pack::valid(p, version < 23)) return false;
  for (const char* key : {"nodes", "legacy_yields"}) {
    const Value* v = engine::find(p, key);
    if (v != nullptr && !FieldNodes::valid_nodes(*v)) return false;
  }
  // Set whatever the save held, and only after `Pack::valid` has accepted the record. Stage 25
  // later checks this same bag's cargo.
  p["bag"]["personal"] = true;
  if (version < 22) return true;  // the homestead keys came with version 22
  if (!Homestead::valid(p, version)) return false;
  // Only version 22 can get to the looser second test: lower versions have already returned, and
  // from 23 on the strict test alone decides.
  return valid_rice_grid(p["hotbar"]) || (version < 23 && valid_rice_grid(p["hotbar"], true));
}

bool player_head(const Value& p) {
  const Value* head = engine::find(p, "head");
  if (head == nullptr || !head->is_string()) return false;
  const std::string item = head->get<std::string>();
  // The empty string stands for nothing worn; any other id must be among the head models, so
  // removing a model makes saves that wear it fail.
  if (item.empty()) return true;
  for (const auto& [id, model] : Appearance::HEAD_MODELS) {
    if (id == item) return true;
  }
  return false;
}

bool player_gear(const Value& p) {
  // The body slot may be absent, but the accessory key must exist, because `worn` refuses a null
  // pointer.
  if (const Value* body = engine::find(p, "body"); body && !worn(body, "body")) return false;
  if (!worn(engine::find(p, "accessory_1"), "accessory_1")) return false;
  const Value* job = engine::find(p, "craft_job");
  return job == nullptr || Craft::valid(*job, CELL_LIMIT);
}

bool player_name(const Value& p) {
  const Value* name = engine::find(p, "name");
  if (name == nullptr || !name->is_string()) return false;
  const std::string text = name->get<std::string>();
  // The name is compared and not rewritten: it passes only if normalizing leaves it exactly as it
  // is, so tightening `normalize_name` would refuse names saved before.
  return Pack::normalize_name(text) == text;
}

void complete_quest_book(Value& data) {
  // Earlier builds made a book's parts only on first use and kept claims as a list; the book is
  // completed by its shape, the listed claims dated the section's day, so a book of any version
  // reaches the quest check whole.
  Value* p = engine::find(data, "player");
  // Called before `valid`, so a missing or malformed player is simply left alone here; the later
  // stages refuse it.
  if (p == nullptr || !p->is_object()) return;
  if (Value* book = engine::find(*p, "quests")) {
    // The day is not yet checked at this point, hence the clamp: a stored 0 or a missing day both
    // give 1.
    Quests::complete_older(*book, std::max<std::int64_t>(1, engine::get_int(data, "day", 1)));
  }
}

bool player_ledgers(const Value& p) {
  if (!Visits::valid(p)) return false;
  const Value* bonds = engine::find(p, "town_bonds");
  if (bonds == nullptr || !SaveChecks::valid_town_bonds(*bonds)) return false;
  // An absent book passes; one that is present has already been through `complete_quest_book` at
  // stage 4.
  if (const Value* q = engine::find(p, "quests"); q && !Quests::valid(*q)) return false;
  if (const Value* economy = engine::find(p, "economy")) {
    if (!economy->is_object()) return false;
    if (const Value* recipes = engine::find(*economy, "recipes")) {
      if (!recipes->is_array()) return false;
      for (const Value& r : *recipes) {
        // Each learned recipe must still exist in the config table, so deleting a recipe row makes
        // saves that know it fail to load.
        if (!r.is_string() || !ConfigDB::tables().tbRecipe.get_item(r.get<std::string>())) {
          return false;
        }
      }
    }
    if (const Value* tech = engine::find(*economy, "tech"); tech && !tech->is_array()) {
      return false;
    }
  }
  if (!opt_bool(p, "received_rod")) return false;
  const Value* casts = engine::find(p, "fishing_casts");
  return casts == nullptr || integer_in(*casts, 0, 9007199254740991LL);
}

bool player_guides(const Value& p) {
  const Value* guides = engine::find(p, "industry_guides");
  if (guides == nullptr) return true;
  if (!guides->is_array()) return false;
  for (const Value& g : *guides) {
    // An empty list passes, but a single id that the catalog does not know refuses the whole
    // section.
    if (!g.is_string() || !Catalog::INDUSTRY_GUIDES().contains(g.get<std::string>())) return false;
  }
  return true;
}

bool player_survey(const Value& p) {
  const Value* survey = engine::find(p, "range_survey");
  // No survey is a normal state: stage 20 has just removed the player's own survey from sections
  // below version 36.
  if (survey == nullptr) return true;
  if (!Mining::valid_survey(*survey)) return false;
  const Value* seed = engine::find(*survey, "landscape_seed");
  // The seed is optional, and any integer will do; no range is applied.
  return seed == nullptr || integer(*seed);
}

}  // namespace vellmar::Snapshot::detail
