// A headless village played with the gamepad's buttons through the input layer: a house is
// ordered with the cursor, built, moved and pulled down (its goods left at its cell), a water
// mill's two chests are linked, and the save keeps all of it.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/construction_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"

namespace vellmar::testing {
namespace {

struct PadHeadless : SceneTest {
  BareLand bare;
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  PadHeadless() {
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  ~PadHeadless() override {
    if (overlay) tree.root()->remove_child(overlay);
  }
  void press(int button) {
    input.dispatch(engine::InputEvent::pad_button(0, button, true));
    input.dispatch(engine::InputEvent::pad_button(0, button, false));
    frame(1.0 / 30);
  }
  int lying(int cell, const char* item) {
    int n = 0;
    for (const engine::Value& pile : sim().ground_piles)
      if (engine::get_int(pile, "cell") == cell && engine::get_text(pile, "item") == item)
        n += Grid::amount(pile);
    return n;
  }
};

TEST_F(PadHeadless, AHouseIsPlacedMovedAndPulledDownAndAMillLinkedWithThePad) {
  auto made = std::make_unique<ProbeScene>();
  made->install(std::make_unique<Village>(1));
  mount(std::move(made));
  overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
  overlay->set_scene_source([this] { return static_cast<engine::Node*>(scene); });
  gui.layout();
  Village& v = sim();
  v.copper = 3000;
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", engine::Value::object(), 100));
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "rock", engine::Value::object(), 100));
  v.player["inside_manor"] = false;
  v.player["training"] = "done";  // the fixture's free training is no saved stage
  frame(0.0);
  press(engine::PAD_BUTTON_B);  // the pad becomes the input
  ASSERT_EQ(game::Controls::mode(), game::Controls::PAD);

  // The cottage's order: the cursor steps onto the plot and A places it.
  const int lot = tile(3, 13);
  scene->choose("home");
  scene->pad_build_lot = tile(2, 13);
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(scene->pad_build_lot, lot);
  press(engine::PAD_BUTTON_A);
  ASSERT_EQ(v.orders.size(), 1u);
  EXPECT_EQ(scene->tool(), "");
  advance_project(v, v.orders[0], tile(3, 14), 1000.0);
  ASSERT_EQ(v.building_at(lot), lot);

  // Moved three cells down from the building window, placed with A.
  scene->begin_relocate_building(lot);
  press(engine::PAD_BUTTON_DPAD_DOWN);
  press(engine::PAD_BUTTON_DPAD_DOWN);
  press(engine::PAD_BUTTON_DPAD_DOWN);
  const int moved = tile(3, 16);
  EXPECT_EQ(scene->pad_build_lot, moved);
  press(engine::PAD_BUTTON_A);
  EXPECT_EQ(scene->tool(), "");
  ASSERT_EQ(v.building_at(moved), moved);
  EXPECT_EQ(v.building_at(lot), -1);

  // Pulled down: A asks, the card takes the next A, its wood and rock lie at its cell.
  scene->choose("demolish");
  scene->pad_build_lot = Land::quarter_at({2.0, 16.0});
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(scene->pad_build_lot % Land::CELL_COUNT, moved);
  press(engine::PAD_BUTTON_A);
  ASSERT_NE(scene->demolish_modal, nullptr);
  EXPECT_TRUE(scene->has_world_modal());
  press(engine::PAD_BUTTON_A);
  EXPECT_EQ(scene->demolish_modal, nullptr);
  EXPECT_EQ(v.building_at(moved), -1);
  const int wood = lying(moved, "wood"), rock = lying(moved, "rock");
  EXPECT_GT(wood + rock, 0) << "the cottage's materials lie where it stood";

  // A water mill with two chests beside it: the output chest is picked as input, so they swap.
  for (int x = 14; x <= 28; ++x)
    for (int y = 14; y <= 26; ++y) v.land.ground[tile(x, y)] = Land::GRASS;
  v.land.ground[tile(21, 20)] = Land::WATER;
  const int mill = tile(20, 20);
  v.add_house(tile(20, 21) + Land::CELL_COUNT, "locker");
  v.add_house(tile(19, 20) + Land::CELL_COUNT, "locker");
  v.add_house(mill, "water_pestle");
  const int input_before = int(engine::get_int(*v.house(mill), "input_site", -1));
  const int output_before = int(engine::get_int(*v.house(mill), "output_site", -1));
  ASSERT_GE(input_before, 0);
  ASSERT_GE(output_before, 0);
  scene->begin_mill_chest_selection(mill, true);
  ASSERT_EQ(scene->world->mill_chest_focus, input_before);
  press(engine::PAD_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(scene->world->mill_chest_focus, output_before);
  press(engine::PAD_BUTTON_A);
  EXPECT_EQ(scene->tool(), "");
  EXPECT_EQ(engine::get_int(*v.house(mill), "input_site"), output_before);
  EXPECT_EQ(engine::get_int(*v.house(mill), "output_site"), input_before);

  // The save keeps it all.
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(through_text(section_of(v)));
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village loaded(1);
  ASSERT_TRUE(Migration::restore_sim(loaded, decoded, "pad"));
  EXPECT_EQ(loaded.building_at(moved), -1);
  EXPECT_EQ(loaded.building_at(lot), -1);
  EXPECT_TRUE(loaded.orders.empty());
  int wood_after = 0, rock_after = 0;
  for (const engine::Value& pile : loaded.ground_piles) {
    if (engine::get_int(pile, "cell") != moved) continue;
    (engine::get_text(pile, "item") == "wood" ? wood_after : rock_after) += Grid::amount(pile);
  }
  EXPECT_EQ(wood_after, wood);
  EXPECT_EQ(rock_after, rock);
  EXPECT_EQ(engine::get_int(*loaded.house(mill), "input_site"), output_before);
  EXPECT_EQ(engine::get_int(*loaded.house(mill), "output_site"), input_before);
}

}  // namespace
}  // namespace vellmar::testing
