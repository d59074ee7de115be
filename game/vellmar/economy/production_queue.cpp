// A building's production queue as the player edits it (see production_queue.hpp).
#include "game/vellmar/economy/production_queue.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/value.hpp"

namespace vellmar::Economy {

std::vector<std::string> queue_entries(const BuildingRecord& house) {
  std::vector<std::string> out;
  const engine::Value* queue = engine::find(house, "queue");
  if (!queue || !queue->is_array()) return out;
  // Text entries are copied without quotes, while others go through dump, so a stored number 5
  // reads as "5".
  for (const engine::Value& entry : *queue)
    out.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
  return out;
}

// The value is returned unclamped, so it can lie outside the queue until edit_queue has run; check
// it before using it as an index.
std::int64_t queue_cursor(const BuildingRecord& house) {
  const engine::Value* cursor = engine::find(house, "cursor");
  return cursor && cursor->is_number() ? engine::to_int(*cursor) : 0;
}

void edit_queue(BuildingRecord& house, std::int64_t index, bool move) {
  engine::Value* queue = engine::find(house, "queue");
  if (!queue || !queue->is_array()) {
    house["queue"] = engine::Value::array();
    queue = &house["queue"];
  }
  const auto n = static_cast<std::int64_t>(queue->size());
  if (index >= 0 && index < n) {
    // The entry is copied out first because erase destroys it. Moving index 2 of a, b, c leaves a,
    // b and puts c back at 1, giving a, c, b; moving index 0 puts it back where it was.
    engine::Value entry = (*queue)[static_cast<std::size_t>(index)];
    queue->erase(queue->begin() + index);
    if (move) {
      const std::int64_t to = std::max<std::int64_t>(0, index - 1);
      queue->insert(queue->begin() + to, std::move(entry));
    }
  }
  // The length is read again because a removal shortens the queue: with three entries and the
  // cursor at 2, removing one leaves the cursor at 1.
  const auto left = static_cast<std::int64_t>(queue->size());
  house["cursor"] = left > 0 ? std::clamp<std::int64_t>(queue_cursor(house), 0, left - 1) : 0;
}

}  // namespace vellmar::Economy
