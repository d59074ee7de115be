// Editing a production queue: the cursor keeps its index through moves and removals and is then
// clamped, and damaged queues and cursors come out whole.
#include "game/vellmar/economy/production_queue.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vellmar {
namespace {

using Entries = std::vector<std::string>;

// Builds kilns by hand and runs queue edits on them, comparing both the entries left and the
// cursor. A null cursor leaves the key out of the record, so a missing cursor can be tried apart
// from a wrong one. The second test hands in queues that are absent or not a list, and expects an
// edit to write back a proper empty list with the cursor at 0.
BuildingRecord kiln(const Entries& queue, engine::Value cursor) {
  BuildingRecord house{{"kind", "kiln"}, {"queue", engine::Value::array()}};
  for (const std::string& item : queue) house["queue"].push_back(item);
  if (!cursor.is_null()) house["cursor"] = std::move(cursor);
  return house;
}

TEST(ProductionQueue, EditsKeepTheCursorsIndexThenClamp) {
  const struct {
    const char* name;
    Entries queue;
    engine::Value cursor;
    std::int64_t index;
    // True moves the entry at index one place towards the front; false removes it.
    bool move;
    Entries after;
    std::int64_t cursor_after;
  } cases[] = {
      {"the second moved before a cursor on the first becomes next", {"brick", "tile"}, 0, 1,
       true, {"tile", "brick"}, 0},
      {"moving the first row changes nothing", {"brick", "tile"}, 1, 0, true, {"brick", "tile"},
       1},
      {"removing the third under the cursor falls back to the new last", {"a", "b", "c"}, 2, 2,
       false, {"a", "b"}, 1},
      {"removing before the cursor makes the next entry next", {"a", "b", "c"}, 1, 0, false,
       {"b", "c"}, 1},
      {"removing the only entry", {"brick"}, 0, 0, false, {}, 0},
      {"an index outside the queue only clamps", {"a", "b"}, 9, 5, false, {"a", "b"}, 1},
      {"a cursor stored as text reads 0", {"a", "b", "c"}, "2", 2, false, {"a", "b"}, 0},
      {"no cursor at all", {"a", "b"}, engine::Value(), 1, true, {"b", "a"}, 0},
      {"seven entries from a damaged save, cursor 9", {"a", "b", "c", "d", "e", "f", "g"}, 9, 6,
       false, {"a", "b", "c", "d", "e", "f"}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuildingRecord house = kiln(c.queue, c.cursor);
    // Removing index 2 from a, b, c with the cursor on 2 leaves two entries, so the cursor drops
    // to 1. Removing index 0 with the cursor on 1 leaves it at 1, which now means c instead of b.
    Economy::edit_queue(house, c.index, c.move);
    EXPECT_EQ(Economy::queue_entries(house), c.after);
    EXPECT_EQ(house["cursor"], c.cursor_after);
  }
}

TEST(ProductionQueue, AMissingOrBrokenQueueReadsEmptyAndEditsSafely) {
  BuildingRecord bare{{"kind", "kiln"}};
  EXPECT_TRUE(Economy::queue_entries(bare).empty());
  Economy::edit_queue(bare, 0, true);
  // The edit writes both keys even though there was no entry to move.
  EXPECT_EQ(bare["queue"], engine::Value::array());
  EXPECT_EQ(bare["cursor"], 0);
  BuildingRecord broken{{"kind", "kiln"}, {"queue", "brick"}, {"cursor", 3}};
  Economy::edit_queue(broken, 0, false);
  EXPECT_EQ(broken["queue"], engine::Value::array());
  // The old cursor of 3 has no entry left to point at.
  EXPECT_EQ(broken["cursor"], 0);
  // Entries that are not text are read in their printed form, not dropped.
  BuildingRecord odd{{"kind", "kiln"}, {"queue", {"brick", 7}}};
  EXPECT_EQ(Economy::queue_entries(odd), (Entries{"brick", "7"}));
}

}  // namespace
}  // namespace vellmar
