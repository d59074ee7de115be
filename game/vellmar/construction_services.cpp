// Rules of other modules that construction calls: the small ones written out, the rest waiting.
#include "game/vellmar/construction_services.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/quests.hpp"
#include "game/vellmar/village.hpp"
#include "game/vellmar/workplaces.hpp"

namespace vellmar {
namespace {

const engine::Value* player_part(const Village& village, std::string_view key,
                                 std::string_view inner) {
  const engine::Value* part = engine::find(village.player, key);
  return part != nullptr ? engine::find(*part, inner) : nullptr;
}

}  // namespace

namespace Economy {

std::map<std::string, int> batch_materials(const Village&, std::string_view kind,
                                           std::string_view item) {
  std::map<std::string, int> out;
  // Kitchen menus are not written yet, so a canteen's batch names no materials.
  if (kind == "canteen" || kind == "restaurant") return out;
  const auto& recipes = RECIPES();
  const auto station = recipes.find(kind);
  if (station == recipes.end()) return out;
  const auto recipe = station->second.find(item);
  if (recipe == station->second.end()) return out;
  for (const auto& [material, units] : recipe->second) out[material] = static_cast<int>(units);
  return out;
}

}  // namespace Economy

namespace Quests {

bool story_seen(const Village& village, std::string_view id) {
  const engine::Value* seen = player_part(village, "quests", "stories_seen");
  return seen != nullptr && engine::has(*seen, id);
}

void mark_story_seen(Village& village, std::string_view id) {
  engine::Value& seen = state(village)["stories_seen"];
  const std::string k(id);
  if (!seen.contains(k)) seen[k] = village.day;
}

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

}  // namespace Quests

namespace Hunter {
// The mountain and its hunts are not written yet.
bool unlocked(const Village&) { return false; }
}  // namespace Hunter

namespace Homestead {

bool water_access(const Village& village, int site) {
  const BuildingRecord* machine = village.house(site);
  if (machine == nullptr || !is_water_machine(engine::get_text(*machine, "kind"))) {
    return bank_turn(village, site) >= 0;
  }
  constexpr Cell SIDES[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  const Cell at = Land::cell(site);
  const Cell side = SIDES[std::clamp<std::int64_t>(engine::get_int(*machine, "dock_turn"), 0, 3)];
  const int n = Land::index({at.x + side.x, at.y + side.y});
  return n >= 0 && village.land.ground[n] == Land::WATER;
}

}  // namespace Homestead

namespace Fields {
// Managed fields are not written yet: a field holds nothing that must be returned first.
void before_remove(Village&, int) {}
bool managed(const Village&, int, int* plots) {
  if (plots != nullptr) *plots = 0;
  return false;
}
}  // namespace Fields

namespace Visits {
bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish) {
  const engine::Value* order = engine::find(village.player, "table_order");
  return order != nullptr && order->is_object() && engine::get_bool(*order, "held") &&
         !guest.empty() && engine::get_text(*order, "guest") == guest &&
         engine::get_text(*order, "dish") == dish &&
         engine::get_int(*order, "day", -1) == village.day &&
         engine::get_int(*order, "site", -1) == site;
}
// The rest of the dish bookings is not written yet.
void settle_table_order(Village&, int) {}
void move_bookings(Village&, int, int) {}
}  // namespace Visits

namespace Canteen {
// Dining is not written yet.
void stop_dining(Village&, ResidentRecord&, int) {}
}  // namespace Canteen

namespace Defense {

int expansion_site(Village& village) {
  const engine::Value* expansion = player_part(village, "defense", "expansion");
  return expansion != nullptr ? static_cast<int>(engine::get_int(*expansion, "site", -1)) : -1;
}

void release_guard(Village&, ResidentRecord& resident) { resident.erase("guard_site"); }

}  // namespace Defense

}  // namespace vellmar
