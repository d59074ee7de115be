// Older sections: the player record's flags, nodes, worn slots, name and ledgers of earlier
// formats, and the mine surveys that moved to the player.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/gear.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/save/save_checks.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/skills/skills.hpp"

namespace vellmar::SaveLegacy {
namespace {

using engine::Value;

// Empty objects and arrays count as empty, as do null and a missing value. An empty string does
// not, because the JSON library's empty() is false for strings and numbers.
bool non_empty(const Value* v) { return v != nullptr && !v->is_null() && !v->empty(); }

// The slot an item was worn in: the worn-gear tables, and for older saves also their "tool" and
// "weapon" slots.
std::string slot_of(const std::string& item) {
  // The current table is asked first, so its row wins over a legacy one for the same item.
  if (const auto row = Gear::SLOTS().find(item); row != Gear::SLOTS().end()) return row->second;
  if (const auto row = Gear::LEGACY_SLOTS().find(item); row != Gear::LEGACY_SLOTS().end())
    return row->second;
  // Listed accessories all answer "accessory_1", even when worn in the second slot. An unknown
  // item gives an empty string, which matches no slot the callers ask for.
  const auto& accessories = Gear::ACCESSORIES();
  if (std::find(accessories.begin(), accessories.end(), item) != accessories.end())
    return "accessory_1";
  return std::string();
}

// Empty, or an item worn in `slot`.
bool worn_in(const Value* v, std::string_view slot) {
  if (v == nullptr) return true;  // an empty slot
  if (!v->is_string()) return false;
  const std::string item = v->get<std::string>();
  return item.empty() || slot_of(item) == slot;
}

// Unlike worn_in, a missing value is not accepted here; the caller then writes an empty head,
// which leaves the key present.
bool known_head(const Value* v) {
  if (v == nullptr || !v->is_string()) return false;
  const std::string item = v->get<std::string>();
  if (item.empty()) return true;
  for (const auto& [id, model] : Appearance::HEAD_MODELS) {
    if (id == item) return true;
  }
  return false;
}

// Below version 23 a misplaced weapon or tool rejects the save, while a wrong accessory is only
// taken off. Version 23 checks the second accessory alone, and later versions pass untouched.
bool worn_slots_ok(Value& p, std::int64_t version) {
  if (version >= 24) return true;
  if (version < 23) {
    if (!worn_in(engine::find(p, "weapon"), "weapon")) return false;
    if (!worn_in(engine::find(p, "tool"), "tool")) return false;
    // The accessory rule came with version 23: an unknown accessory is taken off.
    if (!worn_in(engine::find(p, "accessory_1"), "accessory_1")) p["accessory_1"] = "";
    return true;
  }
  const Value* second = engine::find(p, "accessory_2");
  // Compared with "accessory_1" because slot_of gives that name to listed accessories whichever
  // slot holds them.
  return second == nullptr || worn_in(second, "accessory_1");
}

// The ledgers whose checks came later: an unreadable one is dropped and starts afresh.
void reset_late_ledgers(Value& p, Value& data, std::int64_t version) {
  if (version < 26) {
    const Value* skills = engine::find(p, "proficiency");
    if (skills == nullptr || !Skills::valid(*skills)) p["proficiency"] = Value::object();
  }
  if (version < 45) {
    // The consignment record is looked up in the section's data, not in the player record. The day
    // is filled in only when missing, so a stored one survives.
    Value* c = engine::find(data, "consignment");
    if (c != nullptr && c->is_object() && !c->contains("collection_day")) {
      (*c)["collection_day"] = 0;
    }
  }
  // Bonds from before version 28 are cleared without being checked.
  if (version < 28) p["town_bonds"] = Value::object();
  if (version < 33) {
    const Value* q = engine::find(p, "quests");
    // Only quests that are present and unreadable are removed; a missing record stays missing.
    if (q != nullptr && !Quests::valid(*q)) p.erase("quests");
  }
  if (version < 32) {
    Value* economy = engine::find(p, "economy");
    if (economy != nullptr && !economy->is_object()) {
      p.erase("economy");
    } else if (economy != nullptr) {
      (*economy)["recipes"] = Value::array();  // the research of that era is not kept
      // "tech" survives only as an array; in any other form it is removed while the rest of the
      // economy record stays.
      if (const Value* tech = engine::find(*economy, "tech"); tech && !tech->is_array()) {
        economy->erase("tech");
      }
    }
  }
  if (version < 27) {
    const Value* casts = engine::find(p, "fishing_casts");
    if (casts != nullptr && !Snapshot::integer_in(*casts, 0, 9007199254740991LL)) {
      p.erase("fishing_casts");
    }
  }
}

// Keeps the remaining guides in their order. With "academy" and an unknown id stored, version 14
// loses both, while version 20 loses only "academy".
void filter_guides(Value& p, std::int64_t version) {
  if (version >= 42) return;
  Value* guides = engine::find(p, "industry_guides");
  if (guides == nullptr) return;
  // From version 15 a value that is not an array is left in place, not dropped.
  if (!guides->is_array()) {
    if (version < 15) p.erase("industry_guides");
    return;
  }
  Value kept = Value::array();
  for (const Value& g : *guides) {
    const bool academy = g.is_string() && g.get<std::string>() == "academy";
    const bool known = g.is_string() && Catalog::INDUSTRY_GUIDES().contains(g.get<std::string>());
    if (academy || (version < 15 && !known)) continue;  // the academy left the guides at 42
    kept.push_back(g);
  }
  *guides = std::move(kept);
}

}  // namespace

void backfill_player_flags(Value& p, std::int64_t version) {
  if (version < 43) {
    p["seen_tech"] = Value::array();
    const Value* intro = engine::find(p, "intro_seen");
    // The hint counts as seen unless "intro_seen" is plainly false; a missing or non-boolean value
    // gives true.
    p["welcome_hint_seen"] = intro == nullptr || !intro->is_boolean() || intro->get<bool>();
  }
  if (version < 41) p["heard_reports"] = Value::object();
  // Reads the bonds as they stand now. For versions 9 to 27 relax_old_player empties them, so this
  // must run before it if old bonds are to count as a visit.
  if (version < 47) p["visited_town"] = non_empty(engine::find(p, "town_bonds"));
  if (version < 55) {
    const Value* hotbar = engine::find(p, "hotbar");
    const Value* pieces =
        hotbar != nullptr && hotbar->is_object() ? engine::find(*hotbar, "pieces") : nullptr;
    // Looting the starter goods or having any piece on the hotbar is enough to count as guided.
    p["hotbar_guided"] = engine::get_bool(p, "starter_looted") ||
                         (pieces != nullptr && pieces->is_array() && !pieces->empty());
  }
}

// Handles both maps alike. relax_old_player may copy "nodes" into "legacy_yields", and the outcome
// is the same whether that happens before or after this move.
void move_legacy_node(Value& p) {
  for (const char* key : {"nodes", "legacy_yields"}) {
    Value* nodes = engine::find(p, key);
    if (nodes == nullptr || !nodes->is_object() || !nodes->contains("128")) continue;
    // An entry already at "160" wins, and the one at "128" is then dropped.
    if (!nodes->contains("160")) (*nodes)["160"] = (*nodes)["128"];
    nodes->erase("128");
  }
}

void drop_survey_floors(Value& data) {
  for (auto& [key, h] : data["houses"].items()) {
    Value* survey = engine::find(h, "survey");
    // Only the floors are emptied; the survey's other values, such as "deepest", stay.
    if (survey != nullptr && survey->is_object()) (*survey)["floors"] = Value::object();
  }
}

// Versions before 9, or a section without a player object, pass unchanged. The worn slots are the
// only cause of false, and by then earlier fields may have been rewritten, so a rejected section
// must not be used.
bool relax_old_player(Value& data, std::int64_t version) {
  Value* player = engine::find(data, "player");
  if (version < 9 || player == nullptr || !player->is_object()) return true;
  Value& p = *player;
  if (version < 13) p["pack_kind"] = "pack_cloth";
  // The yields are rebuilt from the nodes or removed, so a value already under that key never
  // survives.
  if (version < 14) {
    if (const Value* nodes = engine::find(p, "nodes")) {
      p["legacy_yields"] = *nodes;
    } else {
      p.erase("legacy_yields");
    }
  }
  if (version < 11 && !known_head(engine::find(p, "head"))) p["head"] = "";
  if (!worn_slots_ok(p, version)) return false;
  if (version < 12) {
    const Value* name = engine::find(p, "name");
    // A missing name, one that is not text, and this particular name all count as unnamed and get
    // the default.
    const bool named = name != nullptr && name->is_string() && name->get<std::string>() != "乡人";
    p["name"] =
        named ? Pack::normalize_name(name->get<std::string>()) : std::string(Pack::DEFAULT_NAME);
  }
  reset_late_ledgers(p, data, version);
  filter_guides(p, version);
  return true;
}

// Keeps one survey out of all mines and any the player already has. False can come after some
// mines have lost theirs, so the data must then be dropped.
bool move_mine_surveys(Value& data) {
  Value& player = data["player"];
  for (auto& [key, h] : data["houses"].items()) {
    const Value* survey = engine::find(h, "survey");
    if (survey == nullptr || engine::get_text(h, "kind") != "mine") continue;
    if (!Mining::valid_survey(*survey)) return false;
    const std::int64_t site = std::stoll(key);
    const Value* stored = engine::find(player, "range_survey");
    const double deepest = engine::get_real(*survey, "deepest");
    const double best = stored != nullptr ? engine::get_real(*stored, "deepest") : 0.0;
    // On equal depth the lower site number wins, so the result does not hang on the order of the
    // text keys. With sites 10 and 9 equally deep, "10" sorts first and is stored, then 9 replaces
    // it.
    if (stored == nullptr || deepest > best ||
        (deepest == best && site < engine::get_int(*stored, "landscape_seed"))) {
      Value copy = *survey;
      // The site is written into the copy because the tie test above reads it back for the next
      // mine.
      copy["landscape_seed"] = site;
      player["range_survey"] = std::move(copy);
    }
    // Each mine gives up its survey whether or not it was chosen. The chosen one was copied first,
    // as this erase ends the life of what `survey` points to.
    h.erase("survey");
  }
  return true;
}

}  // namespace vellmar::SaveLegacy
