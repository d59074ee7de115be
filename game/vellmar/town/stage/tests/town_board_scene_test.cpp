// The notice board and the commons in the real town: the player walks up to the board once the
// weekly board is open, the board opens by itself with the plaques shown, the commons tab opens
// the book, the last donation raises the market flag by the well, the close button frees the
// controls, and the next visit keeps both props.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_day.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

TEST(TownBoardScene, TheBoardAndTheCommonsOpenInTheRealTown) {
  testing::VillageScope config;
  Village v{1};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  engine::ThreadPool pool{0};
#else
  engine::ThreadPool pool{1};
#endif
  v.player["training"] = "guided";
  Quests::mark_story_seen(v, ARRIVAL_STORY);
  Quests::mark_story_seen(v, BOARD_INTRO);
  v.day = 30;
  v.clock = 10.0 / 24.0;
  TownStage town(pool);
  engine::SceneTree tree;
  std::unique_ptr<TownLayer> made = town.make_layer();
  TownLayer* layer = made.get();
  tree.root()->add_child(std::move(made));
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  layer->layout({1280, 720});
  town.start(v, false, false);
  const auto shown = [&town](engine::NodeId id) {
    const engine::Node3D* n = town.world.node(id);
    return n && n->visible;
  };
  ASSERT_NE(town.weekly_plaques, 0u);
  ASSERT_NE(town.market_flag, 0u);
  EXPECT_FALSE(shown(town.weekly_plaques));
  EXPECT_FALSE(shown(town.market_flag));

  // Next to the board the weekly board opens by itself, after its story.
  town.position_2d = {TownLayout::NOTICE_BOARD.x, TownLayout::NOTICE_BOARD.y + 1.2};
  town.tick(1.0 / 60.0);
  tree.process_frame(0.016);
  EXPECT_EQ(town.panel_id, "quest_board");
  EXPECT_TRUE(layer->panel->visible());
  EXPECT_TRUE(town.controls_blocked());
  EXPECT_TRUE(shown(town.weekly_plaques));
  EXPECT_TRUE(Quests::story_seen(v, "S15"));
  // The story's cast are acquaintances now (the board's clerk among them), so the weekly lane
  // offers their commissions rather than its empty card.
  EXPECT_TRUE(engine::has(v.player["town_bonds"], "home08_1"));
  EXPECT_EQ(layer->panel->find_named<ui::Control>("EmptyCard_weekly"), nullptr);
  EXPECT_NE(layer->panel->find_named<ui::Control>("FeedbackBanner"), nullptr);

  // The commons tab, and the donation that meets the last quota.
  layer->panel->find_named<ui::Button>("TabCommons")->pressed.emit();
  tree.process_frame(0.016);
  EXPECT_EQ(town.panel_id, "commons");
  Quests::set_count(v, "donated_wood", 12);
  Quests::set_count(v, "donated_rock", 8);
  ItemGridRecord& bag = v.player["bag"];
  ASSERT_TRUE(Grid::add_units(bag, "cloth", engine::Value::object(), 2, Grid::next_id(bag)));
  town.open_commons();
  tree.process_frame(0.016);
  layer->panel->find_named<ui::Control>("Quota_cloth")->find_named<ui::Button>("Donate")
      ->pressed.emit();
  tree.process_frame(0.016);
  EXPECT_TRUE(shown(town.market_flag));
  EXPECT_TRUE(Quests::story_seen(v, "S17"));
  EXPECT_EQ(town.panel_id, "commons");
  // The panel sits within the layer, centred.
  const ui::vec2 size = layer->panel->size();
  EXPECT_LE(size.x, 1280.0f - 56.0f);
  EXPECT_NEAR(layer->panel->position().x, std::round((1280.0f - size.x) * 0.5f), 0.5f);

  layer->panel->find_named<ui::Button>("BoardClose")->pressed.emit();
  tree.process_frame(0.016);
  EXPECT_TRUE(town.panel_id.empty());
  EXPECT_FALSE(layer->panel->visible());
  EXPECT_FALSE(town.controls_blocked());

  // The next visit keeps both props, and the board no longer opens by itself.
  town.close();
  town.start(v, false, false);
  EXPECT_TRUE(shown(town.weekly_plaques));
  EXPECT_TRUE(shown(town.market_flag));
  town.position_2d = {TownLayout::NOTICE_BOARD.x, TownLayout::NOTICE_BOARD.y + 1.2};
  town.tick(1.0 / 60.0);
  EXPECT_TRUE(town.panel_id.empty());
}

}  // namespace
}  // namespace vellmar
