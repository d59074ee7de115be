// Quests: the story and commission catalogues, built from the tables in the current language and
// rebuilt in place when the language changes.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"

namespace vellmar::Quests {
namespace {

struct Catalogues {
  Catalogue<StoryRow> stories;
  Catalogue<CommissionRow> daily, weekly;
  std::optional<std::string> locale;  // the language of the last build; none before the first
  std::uint64_t generation = 0;       // the configuration the catalogues were built from
  int builds = 0;
};

Catalogues& catalogues() {
  static Catalogues c;
  return c;
}

// Walks the tables again when the language is not the one of the last build. Rows are put in
// place, so the catalogues keep the order of their first build; a configuration loaded again
// (another set of tables) starts them afresh.
Catalogues& current() {
  Catalogues& c = catalogues();
  const std::string& now = engine::locale();
  if (c.locale == now && c.generation == ConfigDB::generation()) return c;
  const CfgTables& t = ConfigDB::tables();  // loads the configuration on first use
  if (c.generation != ConfigDB::generation()) {
    c.stories.clear();
    c.daily.clear();
    c.weekly.clear();
    c.generation = ConfigDB::generation();
  }
  c.locale = now;
  ++c.builds;
  for (const VlStory& row : t.tbStory.get_data_list()) {
    c.stories.put({row.id, ConfigDB::display_text("story", row, "title"), row.prior, row.counter,
                   row.target, ConfigDB::display_text("story", row, "directions"), row.reward});
  }
  // Sowing and watering the first field, which follows the chest's seed; after the table, so it
  // replaces a row of the same id.
  c.stories.put({"plant_crop", engine::tr("STORY_PLANT_CROP_TITLE"), "seed", "planted_watered", 1,
                 engine::tr("STORY_PLANT_CROP_DIR"), 10});
  for (const VlCommission& row : t.tbCommission.get_data_list()) {
    (row.lane == "daily" ? c.daily : c.weekly)
        .put({row.id, ConfigDB::display_text("commission", row, "title"), row.recipient, row.item,
              row.quantity, row.reward, row.fresh});
  }
  return c;
}

}  // namespace

const Catalogue<StoryRow>& STORIES() { return current().stories; }
const Catalogue<CommissionRow>& DAILY() { return current().daily; }
const Catalogue<CommissionRow>& WEEKLY() { return current().weekly; }
const Catalogue<CommissionRow>& catalog(std::string_view lane) {
  return lane == "daily" ? DAILY() : WEEKLY();
}

int catalogue_builds() { return catalogues().builds; }

bool is_main_story(std::string_view id) {
  if (id == "guide") return true;
  for (const std::string_view m : MAIN_STORIES) {
    if (m == id) return true;
  }
  return false;
}

bool is_waiting_story(std::string_view id) {
  for (const std::string_view w : WAIT_MAIN_STORIES) {
    if (w == id) return true;
  }
  return false;
}

}  // namespace vellmar::Quests
