// Kitchen settings of canteens and restaurants: defaults, stock targets and the shelf cap.
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/kitchen/canteen_memo.hpp"
#include "game/vellmar/village/subject_hooks.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Canteen {
namespace {

// An empty array passes, so ensure_config keeps a list the player has emptied instead of filling
// it with the defaults again.
bool text_list(const engine::Value* v) {
  if (v == nullptr || !v->is_array()) return false;
  for (const engine::Value& e : *v) {
    if (!e.is_string()) return false;
  }
  return true;
}

// A missing list, a value that is no array and entries that are not text all count as "not
// listed", so this can be asked before ensure_config has repaired the record.
bool listed(const BuildingRecord& house, std::string_view key, std::string_view item) {
  const engine::Value* list = engine::find(house, key);
  if (list == nullptr || !list->is_array()) return false;
  for (const engine::Value& e : *list) {
    if (e.is_string() && e.get<std::string>() == item) return true;
  }
  return false;
}

}  // namespace

bool is_kitchen(const BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  return kind == "canteen" || kind == "restaurant";
}

// With no "auto_disabled" list in the record yet, every dish counts as enabled.
bool auto_enabled(const BuildingRecord& house, std::string_view item) {
  return !listed(house, "auto_disabled", item);
}

void toggle_auto_dish(BuildingRecord& house, std::string_view item) {
  if (!is_meal(item)) return;
  // For a kitchen this makes "auto_disabled" an array of texts, which the unchecked
  // get<std::string>() below relies on. A kitchen without the list first receives the default one,
  // so the toggle works on the defaults.
  ensure_config(house);
  engine::Value& list = house["auto_disabled"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get<std::string>() == item) {
      // Erasing shifts the later entries, so the loop must not go on with the old index; it
      // returns at once.
      list.erase(i);
      return;
    }
  }
  list.push_back(std::string(item));
}

bool by_dish(const BuildingRecord& house) {
  return engine::get_text(house, "kind") == "restaurant" && engine::get_bool(house, "auto_cook");
}

// A stored whole number wins over the list of disabled dishes and over the built-in default. It is
// clamped on reading too: 30 gives 24, -3 gives 0, and a stored 0 stays 0.
int target(const BuildingRecord& house, std::string_view item) {
  const engine::Value* targets = engine::find(house, "dish_targets");
  if (targets != nullptr && targets->is_object()) {
    const engine::Value* v = engine::find(*targets, item);
    if (v != nullptr && engine::is_whole(*v)) {
      return static_cast<int>(std::clamp<std::int64_t>(v->get<std::int64_t>(), 0, MAX_TARGET));
    }
  }
  // Without a stored target, a disabled dish gets 0, the two staples below get 2 and other dishes
  // get 0, so a restaurant cooks those only after set_target.
  if (!auto_enabled(house, item)) return 0;
  return item == "steamed_rice" || item == "wheat_bun" ? 2 : 0;
}

void set_target(BuildingRecord& house, std::string_view item, std::int64_t amount) {
  if (engine::get_text(house, "kind") != "restaurant" || !is_meal(item)) return;
  engine::Value& targets = house["dish_targets"];
  // Indexing creates a null value when the key is missing; this turns that, or a value of a wrong
  // type, into an object before the dish is written.
  if (!targets.is_object()) targets = engine::Value::object();
  targets[std::string(item)] = std::clamp<std::int64_t>(amount, 0, MAX_TARGET);
}

int effective_cap(const Village& village, const BuildingRecord& house) {
  if (by_dish(house)) {
    int sum = 0;
    // Locked dishes add nothing, even if a target is stored for them.
    for (const MenuEntry* dish : unlocked_entries(village)) sum += target(house, dish->id);
    return sum;
  }
  const std::int64_t cap = engine::get_int(house, "stock_cap");
  // A negative cap means practically no limit, and a positive one is used as it stands. Zero, the
  // default of ensure_config, lets the cap follow the village.
  if (cap < 0) return 9999;
  if (cap > 0) return static_cast<int>(cap);
  const int residents = village.people.is_array() ? static_cast<int>(village.people.size()) : 0;
  // Two servings per resident, held between 4 and 24: no residents give 4, 3 give 6, and 15 would
  // give 30 but are held at 24.
  return std::clamp(std::max(4, 2 * residents), 4, 24);
}

bool needs_batch(const Village& village, const BuildingRecord& house) {
  if (by_dish(house)) {
    // Each dish is compared on its own, since a surplus of one dish must not hide the lack of
    // another. Ingredients are not looked at here; pick_next_dish does that.
    for (const MenuEntry* dish : unlocked_entries(village)) {
      if (stored(house, dish->id) < target(house, dish->id)) return true;
    }
    return false;
  }
  return ready_meals(house) < effective_cap(village, house);
}

std::vector<std::string> default_auto_disabled() {
  std::vector<std::string> out;
  for (const VlCanteenDish& dish : ConfigDB::tables().tbCanteenDish.get_data_list()) {
    if (dish.precious) out.push_back(dish.id);
  }
  return out;
}

void house_added(Village& village, const HouseAdded& added) {
  // The stamp kept with the memo compares the number of houses and several revisions, so a record
  // that changes kind in place might not alter it. Hence the explicit reset.
  Memo::of(village).canteens_without_meals.reset();
  if (BuildingRecord* record = village.house(added.site)) ensure_config(*record);
}

// Repeating the call is harmless: settings of the right type stay as they are. The cursor is
// checked for type, not for range, because pick_next_dish wraps it into the queue.
void ensure_config(BuildingRecord& house) {
  const std::string kind = engine::get_text(house, "kind");
  if (kind != "canteen" && kind != "restaurant") return;
  if (const engine::Value* v = engine::find(house, "auto_cook"); v == nullptr || !v->is_boolean()) {
    house["auto_cook"] = true;
  }
  if (const engine::Value* v = engine::find(house, "stock_cap");
      v == nullptr || !engine::is_whole(*v)) {
    house["stock_cap"] = 0;
  }
  const std::string mode = engine::get_text(house, "source_mode");
  if (mode != "all" && mode != "local") house["source_mode"] = "all";
  if (!text_list(engine::find(house, "auto_disabled")))
    house["auto_disabled"] = default_auto_disabled();
  if (!text_list(engine::find(house, "queue"))) house["queue"] = engine::Value::array();
  if (const engine::Value* v = engine::find(house, "cursor"); v == nullptr || !engine::is_whole(*v))
    house["cursor"] = 0;
  if (engine::Value* targets = engine::find(house, "dish_targets")) {
    if (!targets->is_object()) {
      house.erase("dish_targets");
    } else {
      // The valid targets are copied into a new object, which drops unknown dishes and amounts
      // that are not whole without erasing from the object being walked.
      engine::Value kept = engine::Value::object();
      for (auto& [dish, amount] : targets->items()) {
        if (engine::is_whole(amount) && is_meal(dish))
          kept[dish] = std::clamp<std::int64_t>(amount.get<std::int64_t>(), 0, MAX_TARGET);
      }
      house["dish_targets"] = std::move(kept);
    }
  }
}

}  // namespace vellmar::Canteen
