// Quests: the quest book's counters in the player record.
#include "game/vellmar/quests.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/village.hpp"

namespace vellmar::Quests {

// Repairs as it reads: a part that is missing or of the wrong JSON type becomes an empty one, so
// callers can index into the result without testing it first.
engine::Value& state(Village& village) {
  engine::Value& book = village.player["quests"];
  if (!book.is_object()) book = engine::Value::object();
  if (!book["counts"].is_object()) book["counts"] = engine::Value::object();
  if (!book["mail"].is_array()) book["mail"] = engine::Value::array();
  if (!book["stories_seen"].is_object()) book["stories_seen"] = engine::Value::object();
  return book;
}

// A counter never recorded reads as 0, so a first call with amount 1 stores 1.
void record(Village& village, std::string_view key, std::int64_t amount) {
  engine::Value& counts = state(village)["counts"];
  const std::string k(key);
  counts[k] = engine::get_int(counts, k) + amount;
}

void set_count(Village& village, std::string_view key, std::int64_t value) {
  state(village)["counts"][std::string(key)] = value;
}

// Reads with find() instead of state(), because a query on a const village can't create the book;
// a missing book or "counts" gives 0.
std::int64_t count(const Village& village, std::string_view key) {
  const engine::Value* book = engine::find(village.player, "quests");
  const engine::Value* counts = book ? engine::find(*book, "counts") : nullptr;
  return counts ? engine::get_int(*counts, key) : 0;
}

}  // namespace vellmar::Quests
