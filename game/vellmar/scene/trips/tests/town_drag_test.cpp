// Trips to the market town and back (the day held behind the fan, the way home taken at the end of
// a whole town frame), and building drags dropped on the village map.
#include <any>
#include <cstdint>
#include <numbers>
#include <optional>

#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_placement.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_stream.hpp"
#include "game/vellmar/town/stage/town_world.hpp"

namespace vellmar::testing {
namespace {

TEST_F(VisitTest, TheTownTripParksThePlayerAndBringsItBackFacingEast) {
  mount_visit();
  for (const bool blocked : {false, true}) {
    if (blocked) {
      sim().land.walls.push_back(Land::index({0, 7}));
      sim().land.refresh();
    }
    const double row = blocked ? 8.0 : 7.0;
    EXPECT_EQ(visit->town_trail_row(), row);
    visit->VillageScene::enter_town(false);
    ASSERT_TRUE(visit->town);
    EXPECT_TRUE(visit->visiting_town());
    EXPECT_TRUE(engine::get_bool(sim().player, "visited_town"));
    EXPECT_EQ(engine::get_real(sim().player, "x"), 0.0);
    EXPECT_EQ(engine::get_real(sim().player, "y"), row);
    EXPECT_FALSE(visit->map_frame->visible());  // the village is covered
    EXPECT_EQ(visit->town->position_2d, TownStage::ARRIVAL);
    // The town asks for the way home; the fan brings the player back.
    visit->town->request_home();
    run_until([this] { return !visit->visiting_town(); }, 5.0);
    EXPECT_FALSE(visit->visiting_town());
    EXPECT_EQ(engine::get_real(sim().player, "x"), -2.6);
    EXPECT_EQ(engine::get_real(sim().player, "y"), row);
    EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "facing"), std::numbers::pi / 2.0);
    EXPECT_TRUE(visit->map_frame->visible());
    run_until([this] { return !visit->travel_fan->visible(); }, 5.0);  // the fan folds away
  }
  // The mine mouth arrival; the same town stage is kept.
  TownStage* kept = visit->town.get();
  visit->VillageScene::enter_town(true);
  EXPECT_EQ(visit->town.get(), kept);
  EXPECT_EQ(visit->town->position_2d, TownStage::MINE_MOUTH);
  EXPECT_EQ(visit->town->starts, 3);
}

TEST_F(VisitTest, TheFanIntoTheTownHoldsUntilTheTownStandsAndTheDayWaitsBehindIt) {
  mount_visit();
  sim().player["training"] = "skip";
  // Standing at the end of the town path starts the trip.
  place_player(-3.9, visit->town_trail_row());
  frame(1.0 / 60);
  ASSERT_TRUE(visit->travel_fan->visible());
  EXPECT_EQ(visit->travel_fan->destination, "market");
  run_until([this] { return visit->town != nullptr; }, 2.0, 1.0 / 60);
  ASSERT_TRUE(visit->town);
  ASSERT_TRUE(visit->town->arriving()) << "a first visit loads behind the fan";
  // Every piece of the world's build spends a whole slice: a slow machine's arrival, spread
  // over many frames whatever this machine's speed.
  ASSERT_TRUE(visit->town->outdoors_build);
  visit->town->outdoors_build->now_us = [t = std::int64_t{0}]() mutable {
    return t += WorkSlices::SLICE_US + 1;
  };
  const double clock = sim().clock;
  const std::int64_t day = sim().day;
  const std::int64_t steps = visit->steps_run;
  int frames = 0;
  for (; visit->town->arriving() && frames < 20000; ++frames) {
    EXPECT_TRUE(visit->travel_fan->covered());
    EXPECT_FALSE(visit->travel_fan->can_continue()) << "the fan keeps still while the town loads";
    frame(1.0 / 60);
    ASSERT_EQ(sim().clock, clock) << "the day waits behind the fan, frame " << frames;
  }
  ASSERT_FALSE(visit->town->arriving());
  EXPECT_GE(frames, 20) << "the arrival was spread";
  // The couplet's hold and the fold come after, over the town standing; the day still waits.
  EXPECT_TRUE(visit->travel_fan->can_continue());
  double held = 0.0;
  for (; visit->travel_fan->visible() && held < 5.0; held += 1.0 / 60) {
    frame(1.0 / 60);
    ASSERT_EQ(sim().clock, clock) << "the day waits until the fan has folded";
  }
  EXPECT_NEAR(held, VillageScene::MARKET_HOLD + 0.32, 0.1);
  EXPECT_TRUE(visit->visiting_town());
  EXPECT_EQ(visit->steps_run, steps);
  EXPECT_EQ(sim().day, day);
  // With the fan gone and the controls free, the town's day goes on.
  for (int i = 0; i < 30; ++i) frame(1.0 / 60);
  EXPECT_GT(visit->steps_run, steps);
  EXPECT_GT(sim().clock, clock);
}

TEST_F(VisitTest, TheWalkDownTheTrailHomeEndsAWholeTownFrameAndTheFanTakesThePlayerBack) {
  mount_visit();
  sim().player["training"] = "skip";
  visit->VillageScene::enter_town(false);
  ASSERT_TRUE(visit->town);
  TownStage& town = *visit->town;
  run_until([&] { return !town.arriving() && !visit->travel_fan->visible(); }, 10.0, 1.0 / 60);
  ASSERT_FALSE(visit->travel_fan->visible());
  // Screen right and down is the town's east: from the gate down the trail.
  visit->movement = [] { return engine::ui::vec2{0.70710678f, 0.70710678f}; };
  struct Seen {
    glm::dvec3 focus;
    bool streamed;
  };
  std::optional<Seen> at_exit;
  engine::Tracker links;
  town.home_requested.connect(links, [&] {
    at_exit = Seen{town.camera.focus, !town.streaming->streamed_bounds().empty()};
  });
  glm::dvec3 before;
  for (int i = 0; i < 900 && !at_exit; ++i) {
    before = town.camera.focus;
    // An empty streamed view is filled again only by this frame's stream.
    town.streaming->reset_bounds();
    frame(1.0 / 60);
  }
  ASSERT_TRUE(at_exit) << "the hero reached the trail's end";
  EXPECT_NE(at_exit->focus, before) << "the camera followed the last step before the exit";
  EXPECT_TRUE(at_exit->streamed) << "the ground was streamed for the last frame's view";
  visit->movement = [] { return engine::ui::vec2{0.0f}; };
  run_until([this] { return !visit->visiting_town(); }, 5.0);
  EXPECT_FALSE(visit->visiting_town());
  EXPECT_EQ(engine::get_real(sim().player, "x"), -2.6);
}

struct DragTest : VisitTest {
  std::any start(const std::string& kind) {
    const engine::Value record = visit->start_drag({0, 0}, kind);
    if (record.is_null()) return {};
    return std::any(record);
  }
  std::size_t orders() const { return visit->sim().orders.size(); }
  ~DragTest() override { game::Controls::state().mode = game::Controls::KEYBOARD; }
};

TEST_F(DragTest, ADropPlacesOrMarksByInputAndKindAndKeepsTheMultiStepTools) {
  mount_visit();
  sim().copper = 100000;
  visit->drop_site = Land::index({14, 24});
  struct Case {
    const char* kind;
    game::Controls::Mode mode;
    bool invests;  // placed at once rather than marked for the bar
    const char* tool_after;
  };
  const Case cases[] = {
      {"home", game::Controls::TOUCH, false, "home"},
      {"earth", game::Controls::KEYBOARD, false, "earth"},
      {"home", game::Controls::KEYBOARD, true, ""},
      {"bridge", game::Controls::KEYBOARD, true, "bridge"},
      {"arch", game::Controls::KEYBOARD, true, "arch"},
  };
  for (const Case& c : cases) {
    visit->set_tool("");
    visit->pending_build_lot = -1;
    visit->world->road.start = -1;
    visit->invests = 0;
    game::Controls::state().mode = c.mode;
    const std::size_t before = orders();
    const std::any data = start(c.kind);
    ASSERT_TRUE(data.has_value()) << c.kind;
    EXPECT_EQ(engine::get_text(std::any_cast<engine::Value>(data), "vellmar_build"), c.kind);
    EXPECT_EQ(visit->tool(), c.kind);
    ASSERT_TRUE(visit->can_drop({5, 5}, data));
    visit->drop({5, 5}, data);
    EXPECT_EQ(visit->invests, c.invests ? 1 : 0) << c.kind;
    EXPECT_EQ(visit->tool(), c.tool_after) << c.kind;
    EXPECT_TRUE(visit->tab.empty());
    if (!c.invests) {
      EXPECT_EQ(orders(), before) << c.kind << ": only marked";
      EXPECT_EQ(visit->pending_build_lot, visit->drop_site);
      EXPECT_EQ(visit->pad_build_lot, visit->drop_site);
    }
    if (std::string(c.kind) == "earth") EXPECT_EQ(visit->world->road.start, visit->drop_site);
  }
}

TEST_F(DragTest, ALockerLandsOnTheQuarterPlotUnderThePointerOtherKindsOnItsCell) {
  mount_visit();
  sim().copper = 100000;
  ASSERT_TRUE(Grid::store_piece(sim().player["bag"], "wood", {}, 200));
  ASSERT_TRUE(Grid::store_piece(sim().player["bag"], "rock", {}, 200));
  visit->drop_site = VisitScene::PICKED;
  struct Case {
    const char* kind;
    bool quarter;  // the preview and the order stand on the quarter, else on its cell
  };
  for (const Case& c : {Case{"locker", true}, Case{"warehouse", false}}) {
    // The pointer lies over the middle of the third quarter of the first free cell from (14, 24)
    // on.
    int cell = -1;
    for (int at = Land::index({14, 24}); at < Land::CELL_COUNT && cell < 0; ++at) {
      const int plot = c.quarter ? at + 3 * Land::CELL_COUNT : at;
      if (placement_error(sim(), c.kind, {plot}, false).empty()) cell = at;
    }
    ASSERT_GE(cell, 0) << c.kind;
    const int quarter = cell + 3 * Land::CELL_COUNT;
    const MapPoint q = Land::lot_point(quarter);
    ASSERT_EQ(Land::quarter_at(q), quarter);
    stand_at({q.x, q.y + 2.0});  // the camera follows the player there
    frame(0.05);
    const std::optional<engine::ui::vec2> pointer =
        visit->view3d->project({q.x, visit->view3d->actor_height(q), q.y});
    ASSERT_TRUE(pointer.has_value());
    const int plot = c.quarter ? quarter : cell;
    visit->set_tool("");
    const std::any data = start(c.kind);
    ASSERT_TRUE(visit->can_drop(*pointer, data)) << c.kind;
    EXPECT_EQ(visit->world->preview_tool, c.kind);
    EXPECT_EQ(visit->world->preview_anchor, plot) << c.kind;
    const std::size_t before = orders();
    visit->drop(*pointer, data);
    ASSERT_EQ(orders(), before + 1) << c.kind << ": " << visit->alert_text();
    EXPECT_EQ(engine::get_int(visit->sim().orders[before], "anchor"), plot) << c.kind;
  }
}

TEST_F(DragTest, NoDragOrDropWhereTheMapCannotTakeIt) {
  mount_visit();
  visit->drop_site = Land::index({14, 24});
  // Data that is no building drag, a drop off the land, the mill chest.
  EXPECT_FALSE(visit->can_drop({5, 5}, std::any(engine::Value{{"item", "wood"}})));
  EXPECT_FALSE(visit->can_drop({5, 5}, std::any(7)));
  std::any data = start("home");
  visit->drop_site = -1;
  EXPECT_FALSE(visit->can_drop({5, 5}, data));
  visit->drop({5, 5}, data);
  EXPECT_EQ(visit->invests, 0);
  visit->drop_site = Land::index({14, 24});
  visit->set_tool("mill_chest");
  EXPECT_FALSE(visit->can_drop({5, 5}, data));
  visit->set_tool("");
  // The coast road borrows the HUD; the game has ended.
  visit->coast_hud_mounted = true;
  EXPECT_FALSE(start("home").has_value());
  visit->coast_hud_mounted = false;
  visit->ended = true;
  EXPECT_FALSE(start("home").has_value());
  EXPECT_FALSE(visit->can_drop({5, 5}, data));
}

}  // namespace
}  // namespace vellmar::testing
