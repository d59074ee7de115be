// The town's picture over a real village and the real town ground: the chunks the stream
// installs are drawn in the town's world and hidden (never removed) once out of view; the sun,
// its shadows and the night follow the clock; the screen weather shows in sun shafts, rain and
// snow but not inside; the hero and its centre; and the layer: its level in play and behind the
// title, the dock by input mode, the shortcuts, the status texts, the panel and its backdrop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

struct TownPictureTest : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  engine::ThreadPool pool{0};
#else
  engine::ThreadPool pool{1};
#endif
  TownPictureTest() { village.player["training"] = "skip"; }
  // Frames until the ground around the player is in; each lets the one worker finish the chunk
  // it holds first, so they are the frames of any machine, however busy.
  void settle(TownStage& town) {
    for (int i = 0; i < 20000 && (town.streaming->task_running() ||
                                 !town.streaming->chunk_queue().empty());
         ++i) {
      pool.submit([] {}).wait();
      town.tick(1.0 / 60.0);
    }
  }
  // A day (and a clock near noon) that is dry, or wet, in winter or out of it.
  void weather(bool wet, bool winter) {
    for (std::int64_t day = 1; day < 600; ++day) {
      if ((Calendar::season(day) == 3) != winter) continue;
      for (double clock = 0.40; clock < 0.64; clock += 0.01) {
        village.day = day;
        village.clock = clock;
        const double s = precipitation_strength(village);
        if (wet ? s > 0.3 : s == 0.0) return;
      }
    }
    FAIL() << "no such day";
  }
  static float param(const engine::Material& m, const char* name) {
    const auto at = m.params.find(name);
    return at == m.params.end() ? -1.0f : at->second.v[0];
  }
};

TEST_F(TownPictureTest, StreamedChunksAreDrawnAndHiddenNotRemovedOnceOutOfView) {
  TownStage town(pool);
  town.start(village, false, false);
  settle(town);
  ASSERT_NE(town.terrain_nodes, nullptr);
  // Every chunk the stream built has its ground in the town's world, under the streets.
  EXPECT_EQ(town.terrain_nodes->ground_nodes(), int(town.terrain->banks.size()));
  const ChunkBounds seen = town.streaming->streamed_bounds();
  for (const Cell chunk : town.terrain->banks)
    EXPECT_EQ(town.terrain_nodes->chunk_visible(chunk), seen.contains(chunk))
        << chunk.x << "," << chunk.y;
  // Across the town to the west gate's side: the gate's chunks hide, their nodes stay.
  const std::size_t before = town.terrain->banks.size();
  town.position_2d = {12.0, 20.0};
  town.camera_pose(true);
  town.tick(1.0 / 60.0);
  settle(town);
  EXPECT_GE(town.terrain_nodes->ground_nodes(), int(before));
  EXPECT_FALSE(town.terrain_nodes->chunk_visible({5, 2})) << "the gate's chunk, far behind";
  EXPECT_TRUE(town.terrain_nodes->chunk_visible({0, 1}));
}

TEST_F(TownPictureTest, TheSunAndTheNightFollowTheClockWithTheTownsShadows) {
  TownStage town(pool);
  weather(false, false);
  town.start(village, false, false);
  ASSERT_FALSE(town.world.lights.empty());
  const engine::DirectionalLight& sun = town.world.lights.front();
  EXPECT_TRUE(sun.shadows);
  EXPECT_FLOAT_EQ(sun.max_distance, 38.0f);
  EXPECT_FLOAT_EQ(sun.pancake, 12.0f);
  EXPECT_FLOAT_EQ(sun.bias, 0.05f);
  struct Case {
    double clock;
    float energy;
    engine::Color color;
    float night;
  } cases[] = {
      {0.5, 0.61f, engine::Color::rgb8(0xFFEFCC), 0.0f},
      {0.0, 0.29f, engine::Color::rgb8(0x9CAED5), 1.0f},
  };
  for (const Case& c : cases) {
    village.clock = c.clock;
    town.tick(0.0);
    EXPECT_NEAR(sun.energy, c.energy, 1e-4) << c.clock;
    EXPECT_NEAR(sun.color.r, c.color.r, 2e-3) << c.clock;
    EXPECT_NEAR(sun.color.b, c.color.b, 2e-3) << c.clock;
    const auto& night = town.terrain_nodes->globals.at("village_night");
    EXPECT_NEAR(night.v[0], c.night, 1e-4) << c.clock;
  }
}

TEST_F(TownPictureTest, TheScreenWeatherShowsInRainAndSnowButNotInside) {
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_NE(town.street_weather, nullptr);
  // Dry at midnight: neither shafts nor weather.
  weather(false, false);
  village.clock = 0.0;
  town.tick(0.0);
  EXPECT_FALSE(town.weather_shown);
  struct Case {
    bool winter;
    float snow;
  };
  for (const Case c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
    weather(true, c.winter);
    town.tick(0.0);
    ASSERT_TRUE(town.weather_shown) << c.winter;
    EXPECT_FLOAT_EQ(param(*town.street_weather, "snow"), c.snow);
    EXPECT_NEAR(param(*town.street_weather, "intensity"), precipitation_strength(village), 1e-5);
    EXPECT_NEAR(param(*town.street_weather, "clock"), float(town.seconds), 1e-3);
    // Aligned to the camera: the view's span is the lens's, widened by the aspect.
    const auto at = town.street_weather->params.at("view_span");
    EXPECT_NEAR(at.v[1], town.camera.lens.ortho_height, 1e-4);
    EXPECT_NEAR(at.v[0], town.camera.lens.ortho_height * town.aspect(), 1e-3);
    ASSERT_TRUE(town.enter_room("home05"));
    town.tick(0.0);
    EXPECT_FALSE(town.weather_shown) << "no weather over a room";
    EXPECT_FALSE(town.world.node(town.outdoors)->visible) << "the streets hide inside";
    town.leave_room(false);
  }
}

TEST_F(TownPictureTest, TheHeroStandsOnTheGroundWithItsCentreAtSixTenthsOfItsHeight) {
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_NE(town.hero, nullptr);
  const engine::Vec3 feet = town.hero->position;
  EXPECT_FLOAT_EQ(feet.x, float(TownStage::ARRIVAL.x));
  EXPECT_FLOAT_EQ(feet.z, float(TownStage::ARRIVAL.y));
  EXPECT_NEAR(feet.y, town.height_at(TownStage::ARRIVAL), 1e-5);
  const engine::Vec3 centre = engine::translation_of(town.world.global_transform(town.hero_center));
  EXPECT_NEAR(centre.y - feet.y, 0.6 * 0.49, 1e-5);
  EXPECT_TRUE(town.world.node(town.hero_pivot)->visible);
  // The crowd covers the plan and ten cells round it; four seconds into its run the ferry is out
  // on the river with its rower.
  EXPECT_FLOAT_EQ(town.crowd->bounds.min.x, -10.0f);
  EXPECT_FLOAT_EQ(town.crowd->bounds.max.x, 98.0f);
  EXPECT_FLOAT_EQ(town.crowd->bounds.max.z, 74.0f);
  ASSERT_NE(town.boat, nullptr);
  EXPECT_TRUE(town.world.node(town.boat->node)->visible);
  ASSERT_NE(town.boat->rowing, nullptr);
  EXPECT_NE(town.boat->rowing->left_grip, 0u);
  EXPECT_NE(town.boat->rowing->right_grip, 0u);
  EXPECT_FLOAT_EQ(town.boat->fisher->stretch.x, 1.1f);
}

TEST_F(TownPictureTest, TheGuidesStandAtTheBoardAndTheGateInTheirResidentsLooks) {
  TownStage town(pool);
  town.start(village, false, false);
  struct Case {
    const Actor* guide;
    const char* resident;
    MapPoint at;
  } cases[] = {
      {town.board_guide_actor.get(), TownStage::BOARD_GUIDE,
       {TownLayout::NOTICE_BOARD.x + 0.58, TownLayout::NOTICE_BOARD.y + 0.92}},
      {town.gate_guide_actor.get(), TownStage::GATE_GUIDE, {79.65, 43.85}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.guide, nullptr) << c.resident;
    ASSERT_TRUE(c.guide->entered()) << c.resident;
    EXPECT_FLOAT_EQ(c.guide->position.x, float(c.at.x)) << c.resident;
    EXPECT_FLOAT_EQ(c.guide->position.z, float(c.at.y)) << c.resident;
    EXPECT_NEAR(c.guide->position.y, town.height_at(c.at), 1e-5) << c.resident;
    std::size_t i = 0;
    while (i < town.residents->people.size() && town.residents->people[i].id != c.resident) ++i;
    ASSERT_LT(i, town.resident_looks.size()) << c.resident;
    EXPECT_EQ(c.guide->appearance, Appearance::normalize(town.resident_looks[i])) << c.resident;
    // Under the streets' root, so a room hides them with the rest of the outdoors.
    EXPECT_EQ(town.world.node(c.guide->root())->parent, town.outdoors) << c.resident;
  }
}

struct TownLayerTest : TownPictureTest {
  void SetUp() override { input(game::Controls::KEYBOARD); }
  void TearDown() override { input(game::Controls::KEYBOARD); }
  static void input(game::Controls::Mode mode) {
    game::Controls::state().mode = mode;
    game::Controls::changed().emit();
  }
};

TEST_F(TownLayerTest, TheLayerDrawsAtItsLevelInPlayAndAtTheBottomBehindTheTitle) {
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  EXPECT_FALSE(layer->visible()) << "shown by the start";
  town.start(village, false, false);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->z_index(), 18);
  EXPECT_EQ(town.map_view(), layer->map_view);
  EXPECT_EQ(layer->map_view->mouse_filter(), ui::MouseFilter::STOP);
  EXPECT_FALSE(layer->story_fade->visible());
  EXPECT_EQ(layer->story_fade->mouse_filter(), ui::MouseFilter::IGNORE);
  town.close();
  EXPECT_FALSE(layer->visible());

  TownStage title(pool);
  Village own{2};
  std::unique_ptr<TownLayer> backdrop = title.make_layer();
  title.start_showcase(own);
  EXPECT_EQ(backdrop->z_index(), 0);
  EXPECT_EQ(backdrop->map_view->mouse_filter(), ui::MouseFilter::IGNORE);
  EXPECT_FALSE(backdrop->shortcut_dock->visible());
  EXPECT_FALSE(title.world.node(title.hero_pivot)->visible) << "no hero behind the title";
  ASSERT_NE(title.gate_hunter, nullptr);
  EXPECT_FALSE(title.world.node(title.gate_hunter->root())->visible) << "nor the gate's hunter";
  for (const Actor* guide : {title.board_guide_actor.get(), title.gate_guide_actor.get()})
    EXPECT_FALSE(title.world.node(guide->root())->visible) << "nor the guides";
}

TEST_F(TownLayerTest, TheDockAndTheStatusTextsFollowTheInputMode) {
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  struct Case {
    game::Controls::Mode mode;
    float button_w, button_h, icon, dock_w, top, heading;
  } cases[] = {
      {game::Controls::KEYBOARD, 38, 36, 24, 48, -150, 18},
      {game::Controls::TOUCH, 48, 44, 28, 58, -170, 21},
      {game::Controls::PAD, 38, 36, 24, 48, -150, 18},
  };
  for (const Case& c : cases) {
    input(c.mode);
    EXPECT_FLOAT_EQ(layer->shortcut_dock->offset(ui::SIDE_LEFT), 15.0f);
    EXPECT_FLOAT_EQ(layer->shortcut_dock->offset(ui::SIDE_RIGHT) -
                        layer->shortcut_dock->offset(ui::SIDE_LEFT),
                    c.dock_w);
    EXPECT_FLOAT_EQ(layer->shortcut_dock->offset(ui::SIDE_TOP), c.top);
    EXPECT_FLOAT_EQ(layer->shortcut_dock->offset(ui::SIDE_BOTTOM), -c.top);
    for (ui::Button* b : layer->shortcuts) {
      EXPECT_EQ(b->custom_minimum_size(), ui::vec2(c.button_w, c.button_h));
      EXPECT_FLOAT_EQ(b->theme_constant("icon_max_width"), c.icon);
    }
    EXPECT_FLOAT_EQ(layer->heading->theme_font_size(), c.heading);
    EXPECT_FLOAT_EQ(layer->message->theme_font_size(), c.heading - 3.0f);
  }
}

TEST_F(TownLayerTest, ShortcutsOpenTheirBooksAndThePanelComesWithItsBackdrop) {
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  const char* pages[] = {"行囊", "任务", "乡识", "科技", "地图"};
  for (std::size_t i = 0; i < layer->shortcuts.size(); ++i) {
    layer->shortcuts[i]->pressed.emit();
    EXPECT_EQ(town.opened_shortcut, pages[i]);
    auto tag = std::static_pointer_cast<std::string>(layer->shortcuts[i]->meta("page"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(*tag, pages[i]) << "the notice dots find the button by its page";
  }
  // The status texts start hidden and let the pointer through.
  for (ui::Label* l : {layer->heading, layer->prompt, layer->message}) {
    EXPECT_FALSE(l->visible());
    EXPECT_EQ(l->mouse_filter(), ui::MouseFilter::IGNORE);
  }
  // The panel and its backdrop show together, the panel centred in the layer.
  layer->set_size({1280.0f, 720.0f});
  layer->panel_box->set_custom_minimum_size({300.0f, 200.0f});
  layer->show_panel(true);
  EXPECT_TRUE(layer->panel_backdrop->visible());
  const ui::vec2 p = layer->panel->size();
  EXPECT_NEAR(layer->panel->position().x, std::round((1280.0f - p.x) * 0.5f), 0.5f);
  EXPECT_NEAR(layer->panel->position().y, std::round((720.0f - p.y) * 0.5f), 0.5f);
  // New contents and a new layer size each centre it again.
  TownLayer* view = layer.get();
  const auto centred = [view](ui::vec2 layer_size, const char* why) {
    const ui::vec2 q = view->panel->size();
    EXPECT_EQ(q, view->panel->combined_minimum_size()) << why;
    EXPECT_NEAR(view->panel->position().x, std::round((layer_size.x - q.x) * 0.5f), 0.5f) << why;
    EXPECT_NEAR(view->panel->position().y, std::round((layer_size.y - q.y) * 0.5f), 0.5f) << why;
  };
  engine::SceneTree tree;
  tree.root()->add_child(std::move(layer));
  town.panel_id = "quest_board";
  tree.process_frame(0.016);
  view->panel_box->set_custom_minimum_size({520.0f, 340.0f});
  tree.process_frame(0.016);
  centred({1280.0f, 720.0f}, "contents grew");
  // As the scene lays it out: over the whole window.
  view->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  view->layout({844.0f, 390.0f});
  centred({844.0f, 390.0f}, "the layer resized");
  town.panel_id.clear();
  view->show_panel(false);
  EXPECT_FALSE(view->panel_backdrop->visible());
  EXPECT_FALSE(view->panel->visible());
}

TEST_F(TownLayerTest, TheDialogueLeavesTheStreetsInViewBehindIt) {
  TownStage town(pool);
  std::unique_ptr<TownLayer> layer = town.make_layer();
  ui::Control host;
  ActionDialogue* box = town.make_dialogue(host);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->show_world) << "no backdrop and no portraits over the town";
  EXPECT_EQ(box->z_index(), TownStage::DIALOGUE_LEVEL);
  EXPECT_EQ(town.make_dialogue(host), box) << "made once";
}

TEST_F(TownLayerTest, TheStageGoingFirstLeavesTheLayerSafe) {
  std::unique_ptr<TownLayer> layer;
  {
    TownStage town(pool);
    layer = town.make_layer();
    town.start(village, false, false);
  }
  layer->shortcuts[0]->pressed.emit();  // nothing of the stage is read any more
  layer->sync_overlay();
  EXPECT_FALSE(layer->intent_overlay->visible());
}

}  // namespace
}  // namespace vellmar
