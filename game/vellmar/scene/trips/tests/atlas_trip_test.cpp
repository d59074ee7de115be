// Map trips, headless: from the manor through the village and the travel to a town street point,
// from floor 5 of the mountain back floor by floor and on home, a steering key ending the trip and
// a book page only pausing it, and a village point inside a building's footprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

// The scene's own coast road, manor and town.
class TripScene : public StageScene {
 public:
  void enter_town(bool at_mine_mouth) override { VillageScene::enter_town(at_mine_mouth); }
};

struct AtlasTrip : SceneTest {
  std::vector<std::string> regions;  // each region the trip passed through, once
  // The click walker's cell routes do not steer round trees and rocks: the land is kept clear.
  AtlasTrip() { FieldNodes::clear_spots(); }
  ~AtlasTrip() override { FieldNodes::reset_spots(); }
  void start() {
    mount(std::make_unique<TripScene>());
    scene->setup_homestead_stage();
  }
  // Frames of 0.05 s until the trip ends (or `seconds` ran out), noting the regions passed.
  // `arrived` runs on each new region's first frame.
  void run_trip(double seconds, const std::function<void()>& arrived = {}) {
    for (int i = 0; i < int(seconds / 0.05) && !scene->atlas_trip.empty(); ++i) {
      const std::string r = scene->atlas_region();
      if (regions.empty() || regions.back() != r) {
        regions.push_back(r);
        if (arrived) arrived();
      }
      frame(0.05);
    }
  }
  MapPoint player() const {
    return {engine::get_real(scene->sim().player, "x"), engine::get_real(scene->sim().player, "y")};
  }
  bool told_unreachable() const {
    const auto& shown = scene->toolbar->toast_log;
    return std::find(shown.begin(), shown.end(), engine::tr("CLICK_UNREACHABLE")) != shown.end();
  }
};

TEST_F(AtlasTrip, FromTheManorThroughTheVillageToATownStreetPoint) {
  start();
  // The town's arrival and board stories are behind the player: they would hold the walk until
  // their pages are read.
  Quests::mark_story_seen(scene->sim(), "S02");
  Quests::mark_story_seen(scene->sim(), "board_intro");
  scene->enter_manor(false);
  ASSERT_EQ(scene->atlas_region(), "manor");
  const MapPoint street{60.0, 42.0};
  scene->start_atlas_trip("city", street, false);
  run_trip(120.0);
  EXPECT_TRUE(scene->atlas_trip.empty()) << "the trip arrived";
  EXPECT_EQ(regions, (std::vector<std::string>{"manor", "village", "city"}));
  ASSERT_TRUE(scene->visiting_town());
  EXPECT_NEAR(scene->town->position_2d.x, street.x, 1e-6);
  EXPECT_NEAR(scene->town->position_2d.y, street.y, 1e-6);
  EXPECT_FALSE(told_unreachable());
}

TEST_F(AtlasTrip, FromFloorFiveBackFloorByFloorAndOnToTheVillagePoint) {
  start();
  // The fifth floor of a trip that began on the first, the hero walking from its exit.
  sim().player["range_survey"] = {{"day", sim().day}, {"deepest", 5}};
  scene->expedition = scene->add_child(std::make_unique<RangeExpedition>());
  scene->expedition->open(*scene, "井下", 1);
  for (int d = 1; d < 5; ++d) {
    const engine::Value info = Mining::route_info(sim(), d);
    if (!info["choices"].empty()) Mining::choose_route(sim(), d, info["choices"][0].get<std::string>());
    scene->expedition->enter_range(d + 1);
  }
  ASSERT_EQ(scene->expedition->depth, 5);
  scene->village_book = scene->expedition;
  scene->expedition->pos = {scene->expedition->gate.x, scene->expedition->gate.y + 1.7};
  // The stones of each floor close the way down; broken, they leave it open. Its creatures
  // are gone too, as they would be on a floor fought through.
  const auto clear_floor = [&] {
    if (!scene->expedition_book_open()) return;
    scene->expedition->rocks.clear();
    scene->expedition->boulders.clear();
    scene->expedition->containers.clear();
    scene->expedition->tracks.clear();
  };
  const MapPoint yard = scene->pioneer._free_near({10.0, 20.0});
  scene->start_atlas_trip("village", yard, false);
  run_trip(300.0, clear_floor);
  EXPECT_EQ(regions, (std::vector<std::string>{"mine5", "mine4", "mine3", "mine2", "mine1", "manor",
                                               "village"}));
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_LT(std::hypot(player().x - yard.x, player().y - yard.y), 0.07);
  EXPECT_FALSE(told_unreachable());
}

TEST_F(AtlasTrip, ASteeringKeyEndsTheTripAndABookPageOnlyPausesIt) {
  start();
  const MapPoint from = scene->pioneer._free_near({6.0, 10.0});
  place_player(from.x, from.y);
  const MapPoint yard = scene->pioneer._free_near({14.0, 22.0});
  scene->start_atlas_trip("village", yard, false);
  for (int i = 0; i < 20; ++i) frame(0.05);
  const MapPoint walked = player();
  EXPECT_GT(std::hypot(walked.x - from.x, walked.y - from.y), 0.1);
  // A page: the walk stands, the trip waits.
  scene->tab = "任务";
  scene->drawer_panel->opened = true;
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_EQ(player().x, walked.x);
  EXPECT_EQ(player().y, walked.y);
  EXPECT_FALSE(scene->atlas_trip.empty());
  scene->tab.clear();
  scene->drawer_panel->opened = false;
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_FALSE(scene->atlas_trip.empty());
  EXPECT_GT(std::hypot(player().x - walked.x, player().y - walked.y), 0.1) << "walking again";
  // A press on the map ends it: the player walks where they point instead.
  scene->map_input(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true,
                                                    scene->map_frame->size() * 0.5f));
  EXPECT_TRUE(scene->atlas_trip.empty());
  scene->start_atlas_trip("village", yard, false);
  frame(0.05);
  ASSERT_FALSE(scene->atlas_trip.empty());
  // A steering key ends it at once, the click walk with it.
  walk = {1.0f, 0.0f};
  frame(0.05);
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_FALSE(scene->village_click.has_pending());
  EXPECT_FALSE(told_unreachable());
}

TEST_F(AtlasTrip, APointInsideABuildingStopsBesideItAsALandmarkAndFailsAsAFreePoint) {
  start();
  const MapPoint from = scene->pioneer._free_near({6.0, 10.0});
  const MapPoint manor = Land::lot_point(scene->sim().manor_site);
  ASSERT_FALSE(scene->pioneer._fits(manor)) << "the manor's cell is inside its footprint";
  place_player(from.x, from.y);
  scene->start_atlas_trip("village", manor, false);
  frame(0.05);
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_TRUE(told_unreachable());
  // As a landmark the walk ends at the nearest place beside it where the avatar fits.
  scene->toolbar->toast_log.clear();
  const MapPoint beside = scene->pioneer._nearest_exit(manor);
  scene->start_atlas_trip("village", manor, true);
  run_trip(120.0);
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_FALSE(told_unreachable());
  EXPECT_LT(std::hypot(player().x - beside.x, player().y - beside.y), 0.07);
}

TEST_F(AtlasTrip, AMinePostIsVisitedAtOnceWhenNearAndWalkedToOtherwise) {
  start();
  const int site = Land::index({20, 30});
  sim().add_house(site, "mine");
  scene->visit_mine_post(Land::index({21, 30}), 7);  // no mine there
  EXPECT_TRUE(scene->atlas_trip.empty());
  // Far from it: a landmark trip to the mine's cell with its post and resident.
  const MapPoint from = scene->pioneer._free_near({6.0, 10.0});
  place_player(from.x, from.y);
  scene->visit_mine_post(site, 7);
  ASSERT_FALSE(scene->atlas_trip.empty());
  EXPECT_EQ(engine::get_text(scene->atlas_trip, "region"), "village");
  EXPECT_TRUE(engine::get_bool(scene->atlas_trip, "landmark"));
  EXPECT_EQ(engine::get_int(scene->atlas_trip, "mine_post"), site);
  EXPECT_EQ(engine::get_int(scene->atlas_trip, "resident"), 7);
  frame(0.05);
  // The mine demolished on the way ends the trip without a word.
  sim().houses.erase(std::to_string(site));
  frame(0.05);
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_FALSE(told_unreachable());
  // Beside it: the mine's details open at once with the resident chosen.
  sim().add_house(site, "mine");
  const MapPoint beside = scene->pioneer._nearest_exit(Land::lot_point(site));
  place_player(beside.x, beside.y);
  frame(0.05);
  ASSERT_TRUE(scene->pioneer.in_reach("site", site));
  scene->visit_mine_post(site, 7);
  EXPECT_TRUE(scene->atlas_trip.empty());
  EXPECT_EQ(scene->selected_person, 7);
  ASSERT_NE(scene->village_book, nullptr);
}

TEST_F(AtlasTrip, TheFullScreenMapHoldsItsHostStillAndItsCloseButtonRestoresIt) {
  start();
  auto made = std::make_unique<engine::ui::Control>("HostScreen");
  engine::ui::Control* host = scene->add_child(std::move(made));
  host->set_process_mode(engine::ProcessMode::ALWAYS);
  scene->open_scene_atlas(host, "village");
  ASSERT_NE(scene->atlas_overlay, nullptr);
  EXPECT_EQ(scene->atlas_overlay->z_index(), 99);
  EXPECT_EQ(host->process_mode(), engine::ProcessMode::DISABLED);
  engine::ui::Control* first = scene->atlas_overlay;
  scene->open_scene_atlas(host, "village");
  EXPECT_EQ(scene->atlas_overlay, first) << "one overlay at a time";
  auto* close = dynamic_cast<engine::ui::Button*>(first->find_child("AtlasClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "收图");
  close->pressed.emit();
  EXPECT_EQ(scene->atlas_overlay, nullptr);
  EXPECT_EQ(host->process_mode(), engine::ProcessMode::ALWAYS);
}

}  // namespace
}  // namespace vellmar::testing
