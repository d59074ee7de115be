// Days of a managed field with every rule running, worked only through the field window and the
// shortcuts: the block tilled with a hoe, a crop planned, a farmer hired who sows, waters and
// reaps, the work paused and resumed, the village saved and read back between days, and at the
// end the whole group filled in by the fill-field shortcut with its seed given back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/ui/fields/tests/field_window_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar::testing {
namespace {

using engine::get_bool;
using engine::get_int;

struct FieldDays : FieldWindowTest {
  void SetUp() override { start(); }
  // The village as a save section read back into a fresh village.
  std::unique_ptr<Village> reloaded() {
    Snapshot::DecodedSectionRecord decoded =
        Snapshot::decode_section(through_text(section_of(sim())));
    EXPECT_EQ(decoded.error, engine::Error::OK);
    auto restored = std::make_unique<Village>(0);
    EXPECT_TRUE(Migration::restore_sim(*restored, decoded, "vellmar"));
    return restored;
  }
  int seeds(const std::string& seed) {
    return count_item(sim(), seed) + incoming_goods(sim(), seed);
  }
};

TEST_F(FieldDays, TilledPlannedFarmedPausedSavedAndFilledThroughTheWindowAndTheShortcuts) {
  // A player past the lessons, as a save holds it.
  sim().player["training"] = "done";
  const std::string crop = "spinach";  // four growing days, in season on the first day
  ASSERT_TRUE(Crops::in_season(crop, sim().day));
  const std::string seed = "seed_" + crop;
  sim().copper = 3000;
  const int cell = tillable_block(10, 16);
  const std::vector<int> block = Fields::lots(cell);
  // A warehouse of seed nearby and a resident with nothing to do.
  int store = -1;
  for (int at = cell + 3; at < cell + 12 && store < 0; ++at) {
    if (sim().building_at(at) < 0 && till_error(sim(), at + Land::CELL_COUNT).empty()) store = at;
  }
  ASSERT_GE(store, 0);
  sim().add_house(store, "warehouse");
  ASSERT_TRUE(store_batch(sim(), *sim().house(store), seed, engine::Value::object(), 12));
  const std::int64_t farmer = resident();

  // With a hoe towards the open block the manage shortcut reads "till"; G opens the window.
  hold("hoe");
  const MapPoint c = Land::lot_point(cell);
  face(c.x, c.y - 0.45, 0.0);
  scene->refresh_ui();
  ASSERT_TRUE(shortcut().manage->visible());
  EXPECT_FALSE(shortcut().fill->visible());
  EXPECT_EQ(shortcut().manage->text(), tr("FARMS_TILL"));
  key(engine::KEY_G);
  ASSERT_NE(book(), nullptr);
  EXPECT_EQ(book()->site, cell);
  press("TillBlock");
  ASSERT_EQ(Fields::plots(sim(), cell).size(), 4u);
  press("Crop_" + crop);
  EXPECT_EQ(engine::get_text(Fields::info(sim(), cell), "crop"), crop);
  press("FarmStaff");
  press("FarmHire" + std::to_string(farmer));
  EXPECT_EQ(get_int(Fields::info(sim(), cell), "worker", -1), farmer);
  press("FieldClose");
  EXPECT_EQ(scene->village_book, nullptr);
  hold("");
  place_player(4, 44);  // out of the farmer's way

  std::map<std::string, int> contacts;
  sim().labor_contact.connect([&](const std::string& action, int site, MapPoint) {
    if (site % Land::CELL_COUNT == cell && site >= Land::CELL_COUNT) ++contacts[action];
  });
  int harvested_on = 0;
  for (int day = 1; day <= 6 && harvested_on == 0; ++day) {
    Residents::find_resident(sim(), farmer)->operator[]("hunger") = 80.0;
    if (day == 2) {
      // Paused and resumed from the window the same morning.
      scene->open_village_book("管田", cell);
      press("FarmPause");
      EXPECT_TRUE(get_bool(Fields::info(sim(), cell), "paused"));
      EXPECT_EQ(in_book<engine::ui::Label>("FarmStatus")->text(), tr("FARMS_PAUSED"));
      EXPECT_EQ(in_book("FarmPause")->text(), tr("FARMS_RESUME"));
      press("FarmPause");
      EXPECT_FALSE(get_bool(Fields::info(sim(), cell), "paused"));
      EXPECT_EQ(get_int(Fields::info(sim(), cell), "worker", -1), farmer);
      press("FieldClose");
    }
    run_until(sim(), 18.0 / 24.0);
    if (contacts["harvest"] > 0) harvested_on = day;
    ASSERT_TRUE(sleep_until_dawn(sim())) << day;
    // What is saved between days is read back the same.
    std::unique_ptr<Village> loaded = reloaded();
    EXPECT_EQ(loaded->houses, sim().houses) << day;
    const nlohmann::json again = section_of(*loaded)["data"], live = section_of(sim())["data"];
    for (const auto& [key, value] : live.items()) {
      if (key == "player") continue;  // the loader may add defaults of its own there
      EXPECT_EQ(again.value(key, nlohmann::json()), value) << day << " " << key;
    }
    for (const auto& [key, value] : live["player"].items())
      EXPECT_EQ(again["player"].value(key, nlohmann::json()), value) << day << " player " << key;
  }
  EXPECT_GE(contacts["sow"], 4);
  EXPECT_GE(contacts["water"], 4);
  EXPECT_GE(contacts["harvest"], 4);
  EXPECT_GT(harvested_on, 0);
  // The window shows the group growing again after the harvest.
  scene->open_village_book("管田", cell);
  EXPECT_EQ(in_book<engine::ui::Label>("FarmSeedCount")->text(),
            engine::format(tr("FARMS_STOCK"),
                           {Crops::variety(crop)->name, get_int(Fields::info(sim(), cell), "seeds")}));
  press("FieldClose");

  // Filled in by the shortcut: the fill button beside a field, then a click on each lot.
  sim().clock = testing::hour(9);
  place_player(Land::lot_point(block[0]).x - 0.3, Land::lot_point(block[0]).y);
  scene->refresh_ui();
  ASSERT_TRUE(shortcut().fill->visible());
  EXPECT_EQ(shortcut().manage->text(), tr("FARMS_MANAGE"));
  int sown = 0;
  for (const int lot : block) sown += !engine::get_text(*sim().house(lot), "crop").empty() ? 1 : 0;
  const int seeds_before = seeds(seed);
  shortcut().fill->pressed.emit();
  ASSERT_EQ(scene->tool(), "fill_field");
  const engine::ui::vec2 at{320, 300};
  for (const int lot : block) {
    shortcut().pointer(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, at), lot);
    shortcut().pointer(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, at), lot);
    if (scene->demolish_modal) {
      auto* confirm = dynamic_cast<engine::ui::Button*>(scene->demolish_modal->find_child("Confirm"));
      ASSERT_NE(confirm, nullptr);
      confirm->pressed.emit();
    }
  }
  EXPECT_TRUE(Fields::plots(sim(), cell).empty()) << "the fields are gone";
  EXPECT_EQ(shortcut().count, 4);
  EXPECT_EQ(scene->alert_text(), engine::format(tr("FIELD_FILL_COUNT"), {4}));
  EXPECT_EQ(scene->placement_bar_state().title.rfind(engine::format(tr("FIELD_FILL_COUNT"), {4}), 0),
            0u);
  EXPECT_EQ(seeds(seed), seeds_before + sown) << "the seed of each unripe crop came back";
  EXPECT_EQ(get_int(*Residents::find_resident(sim(), farmer), "contract", -1), -1);
}

}  // namespace
}  // namespace vellmar::testing
