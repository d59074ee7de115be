// The quest waypoint driven from each place: the point and label chosen for the tracked pin in
// the village, on the coast road, in the town and its rooms and on a mountain floor, seen through
// stand-in cameras that look straight down at the expected point (so the marker lands at the
// centre of the screen area exactly when the right point was chosen); the screens that take the
// marker away, the panels the compass avoids and the lookup's pace.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

constexpr engine::ui::vec2 RENDER{400.0f, 200.0f};

// A camera right above the ground point: the point shows at the centre of its render area.
PlaceLens looking_down_at(MapPoint p) {
  PlaceLens lens;
  lens.camera.position = {float(p.x), 30.0f, float(p.y)};
  lens.camera.target = {float(p.x), 0.0f, float(p.y)};
  lens.camera.up = {0.0f, 0.0f, -1.0f};
  lens.render_size = RENDER;
  lens.in_scene = true;
  return lens;
}

QuestPin pin_at(std::string region, MapPoint p, std::string npc = {}, std::string site = {}) {
  QuestPin pin;
  pin.region = std::move(region);
  pin.p = p;
  pin.title = "Quest";
  pin.npc = std::move(npc);
  pin.site = std::move(site);
  return pin;
}

struct WaypointDrive : SceneTest {
  std::optional<QuestPin> pin;
  int lookups = 0;
  engine::ui::Control* area = nullptr;

  void start(std::unique_ptr<ProbeScene> made = nullptr) {
    mount(std::move(made));
    scene->quest_target = [this](Village&) {
      ++lookups;
      return pin;
    };
    auto a = std::make_unique<engine::ui::Control>("PlaceArea");
    a->set_size({800.0f, 400.0f});
    area = scene->add_child(std::move(a));
  }
  // One look: the target is looked up afresh and the marker presented (or not).
  bool look(const QuestPin& p) {
    pin = p;
    scene->quest_card->waypoint_time = 0.0;
    scene->update_waypoint(0.02);
    return scene->waypoint->active;
  }
  void expect_centre(const std::string& label, const std::string& why) {
    ASSERT_TRUE(scene->waypoint->active) << why;
    EXPECT_EQ(scene->waypoint_shown.host, area) << why;
    EXPECT_NEAR(scene->waypoint_shown.point.x, 400.0f, 0.01f) << why;
    EXPECT_NEAR(scene->waypoint_shown.point.y, 200.0f, 0.01f) << why;
    EXPECT_EQ(scene->waypoint_shown.title, label) << why;
  }
};

TEST_F(WaypointDrive, FromTheVillageATownOrCoastPinPointsAtItsRoad) {
  start();
  // A village pin standing at the road's point, and the town's pin, land on the same spot.
  ASSERT_TRUE(look(pin_at("village", {-3.8, 7.5})));
  const engine::ui::vec2 road = scene->waypoint_shown.point;
  ASSERT_TRUE(look(pin_at("city", {60.0, 40.0})));
  EXPECT_EQ(scene->waypoint_shown.point, road);
  EXPECT_EQ(scene->waypoint_shown.title, engine::tr("PIN_TOWN_ROAD"));
  EXPECT_EQ(scene->waypoint_shown.host, scene->map_frame);
  EXPECT_EQ(scene->waypoint->z_index(), 16);
  ASSERT_TRUE(look(pin_at("village", Land::COAST_ENTRANCE)));
  const engine::ui::vec2 coast = scene->waypoint_shown.point;
  ASSERT_TRUE(look(pin_at("coast", {3.5, -20.0})));
  EXPECT_EQ(scene->waypoint_shown.point, coast);
  EXPECT_EQ(scene->waypoint_shown.title, engine::tr("PIN_COAST_ROAD"));
}

TEST_F(WaypointDrive, FromTheCoastRoadAVillagePinPointsAtTheExitHome) {
  start(std::make_unique<StageScene>());
  scene->open_coastal_watch(true);
  ASSERT_NE(scene->coastal_watch, nullptr);
  ASSERT_TRUE(scene->coastal_watch->road);
  scene->places.coast.field = area;
  scene->places.coast.lens = looking_down_at(Land::COAST_ROAD_EXIT);
  look(pin_at("city", {60.0, 40.0}));
  expect_centre(engine::tr("PIN_RETURN_VILLAGE"), "a town pin from the road");
  EXPECT_EQ(scene->waypoint->z_index(), scene->coastal_watch->z_index() + 1);
  // The road's own pin is pointed at as it is; the gate panel takes the marker away.
  scene->places.coast.lens = looking_down_at({3.5, -20.0});
  look(pin_at("coast", {3.5, -20.0}));
  expect_centre("Quest", "a coast pin on the road");
  scene->coastal_watch->road->panel->show();
  EXPECT_FALSE(look(pin_at("coast", {3.5, -20.0})));
}

TEST_F(WaypointDrive, InATownRoomThePersonTheDoorOrNothing) {
  start();
  scene->town = std::make_unique<TownStage>();
  scene->town->visible = true;
  // The town's picture is the marker's area, its lens the camera.
  scene->add_child(scene->town->make_layer());
  area = scene->town->map_view();
  ASSERT_NE(area, nullptr);
  area->set_anchors_preset(engine::ui::LayoutPreset::TOP_LEFT);
  area->set_size({800.0f, 400.0f});
  // A resident of the real timetables, drawn at `lan` when present.
  scene->town->layout = std::make_unique<TownLayout>();
  scene->town->residents = std::make_unique<TownResidents>(*scene->town->layout);
  ASSERT_FALSE(scene->town->residents->people.empty());
  const TownResidentRecord& who = scene->town->residents->people.front();
  const char* id = who.id.c_str();
  const MapPoint lan{1.0, -0.5};
  struct Case {
    const char* name;
    const char* room;  // "" on the street
    QuestPin pin;
    bool person_here;
    std::optional<MapPoint> expected;  // none: no marker
    std::string label;
  } cases[] = {
      {"the person is present", "tea", pin_at("city", {50, 40}, id, "tea"), true, lan, "Quest"},
      {"the person is elsewhere", "tea", pin_at("city", {50, 40}, id, "tea"), false,
       TownRoom::EXIT, engine::tr("TOWN_LEAVE_ROOM")},
      {"no person named, the player is there", "tea", pin_at("city", {50, 40}, "", "tea"), false,
       std::nullopt, ""},
      {"the pin is another room", "smithy", pin_at("city", {50, 40}, id, "tea"), true,
       TownRoom::EXIT, engine::tr("TOWN_LEAVE_ROOM")},
      {"a village pin inside a room", "tea", pin_at("village", {5, 5}), false,
       TownRoom::EXIT, engine::tr("TOWN_LEAVE_ROOM")},
      {"a village pin on the street", "", pin_at("village", {5, 5}), false, TownStage::RETURN,
       engine::tr("PIN_TOWN_ROAD")},
      {"a town pin on the street", "", pin_at("city", {50, 40}), false, MapPoint{50, 40}, "Quest"},
  };
  for (const Case& c : cases) {
    static WorldPaints paints;
    scene->town->room.reset();
    if (*c.room != '\0')
      scene->town->room = std::make_unique<TownRoom>(scene->town->world, 0, paints);
    scene->town->room_id = c.room;
    scene->town->actor_points.clear();
    if (c.person_here) scene->town->actor_points[who.index] = lan;
    if (c.expected) scene->town->camera.lens = looking_down_at(*c.expected).camera;
    const bool shown = look(c.pin);
    if (!c.expected) {
      EXPECT_FALSE(shown) << c.name;
      continue;
    }
    expect_centre(c.label, c.name);
  }
  // Blocked town controls take the marker away.
  scene->town->blocked = true;
  EXPECT_FALSE(look(pin_at("city", {50, 40})));
}

// A living enemy of a floor: its slot, kind and point.
RangeExpedition::FloorEnemyRecord creature(int id, int kind, MapPoint p) {
  RangeExpedition::FloorEnemyRecord e;
  e.id = id;
  e.kind = kind;
  e.p = p;
  e.hp = e.max_hp = 10;
  return e;
}

TEST_F(WaypointDrive, OnAFloorTheHunterPointsAtTheFirstAnimalElseTheWayOn) {
  start();
  engine::Value& book = Quests::state(sim());
  book["claimed"] = {{"lift", 1}};
  Quests::set_count(sim(), "hunter_member", 1);  // the hunter's story waits for the lodge
  book["tracked"] = "hunter";
  book["tracked_manual"] = true;
  scene->expedition = scene->add_child(std::make_unique<RangeExpedition>());
  scene->expedition->open(*scene, "井下", 0);
  scene->village_book = scene->expedition;
  RangeExpedition& floor = *scene->expedition;
  // The marker goes into the screen's field, drawn through the screen's own camera.
  gui.layout();
  area = scene->expedition->field;
  area->set_size({800.0f, 400.0f});
  scene->expedition->viewport3->set_size(RENDER);
  const MapPoint raider{2.0, 3.0}, stag{-4.0, 1.0};
  struct Case {
    const char* name;
    int depth;
    std::vector<RangeExpedition::FloorEnemyRecord> tracks;
    bool range_pass;
    MapPoint expected;
    std::string label;
  } cases[] = {
      {"the floor's charging elite",
       24,
       {creature(1, 5, raider), creature(0, 3, stag)},
       false,
       stag,
       engine::tr("RANGE_UI_NAMES_ELITE_STAG")},
      {"a plain stag",
       25,
       {creature(1, 5, raider), creature(0, 3, stag)},
       false,
       stag,
       engine::tr("RANGE_UI_NAMES_STAG")},
      {"no animal left: back down",
       24,
       {creature(1, 5, raider)},
       false,
       floor.retreat,
       engine::tr("RANGE_UI_DESCEND")},
      {"no animal left, the pass open: up",
       24,
       {},
       true,
       floor.gate,
       engine::tr("RANGE_UI_ASCEND")},
  };
  for (const Case& c : cases) {
    scene->expedition->depth = c.depth;
    floor.tracks = c.tracks;
    scene->expedition->camera = looking_down_at(c.expected).camera;
    QuestPin p = pin_at("village", {5, 5});
    p.range_pass = c.range_pass;
    look(p);
    expect_centre(c.label, c.name);
    EXPECT_EQ(scene->waypoint->z_index(), scene->village_book->z_index() + 1) << c.name;
  }
  // At the mine stop (floor 0) there is no floor yet: the book is a world modal over the village.
  scene->expedition->depth = 0;
  EXPECT_FALSE(look(pin_at("village", {5, 5})));
}

TEST_F(WaypointDrive, ScreensThatTakeTheMarkerAwayAndTheHandGuidesCommissionException) {
  start();
  const QuestPin here = pin_at("village", {8.0, 12.0});
  ASSERT_TRUE(look(here));
  scene->hunter_dialogue->show();
  EXPECT_FALSE(look(here)) << "the hunter talking";
  scene->hunter_dialogue->hide();
  scene->world_modal = true;
  EXPECT_FALSE(look(here)) << "a world modal over the village";
  scene->world_modal = false;
  // The hand guide leaves only a daily or weekly errand its compass.
  scene->till_guide->point_at({200, 200}, 1.0 / 60);
  EXPECT_FALSE(look(here));
  engine::Value& book = Quests::state(sim());
  const std::string errand = ConfigDB::tables().tbCommission.get_data_list().front().id;
  book["active"]["daily"] = engine::Value{{"id", errand}, {"due", sim().day + 1}, {"start", 0}};
  book["tracked"] = "daily";
  book["tracked_manual"] = true;
  EXPECT_TRUE(look(here));
  scene->till_guide->_clear();
}

TEST_F(WaypointDrive, TheCompassAvoidsOnlyModestPanelsOfTheVillageMap) {
  start();
  const engine::ui::vec2 map = scene->map_frame->size();
  ASSERT_GT(map.x * map.y, 0.0f);
  const auto sundial_avoided = [&](float share) {
    scene->sundial_hud->set_size({map.x * share, map.y});
    const auto rects = scene->waypoint_avoid_rects(scene->map_frame);
    for (const engine::ui::Rect2& r : rects)
      if (r.size == scene->sundial_hud->size()) return true;
    return false;
  };
  EXPECT_TRUE(sundial_avoided(0.30f));
  EXPECT_FALSE(sundial_avoided(0.36f)) << "a panel over 35 % of the map is no corner widget";
  EXPECT_TRUE(scene->waypoint_avoid_rects(area).empty()) << "only the village map avoids panels";
}

TEST_F(WaypointDrive, TheTargetIsLookedUpAtMostEveryThirdOfASecondAndAtOnceOnRetracking) {
  start();
  pin = pin_at("village", {8.0, 12.0});
  scene->quest_card->waypoint_time = 0.0;
  for (int i = 0; i < 100; ++i) scene->update_waypoint(0.01);  // one second
  EXPECT_EQ(lookups, 4) << "at 0, 0.3, 0.6 and 0.9 s";
  scene->quest_card->set_waypoint_time(0.0);
  scene->update_waypoint(0.01);
  EXPECT_EQ(lookups, 5);
  EXPECT_TRUE(scene->waypoint->active) << "the marker follows the camera every frame";
}

TEST_F(WaypointDrive, TheOpeningsMarkerLeadsUpTheRoadPastTheFort) {
  start(std::make_unique<StageScene>());
  scene->open_coastal_watch(true);
  ASSERT_TRUE(scene->coastal_watch && scene->coastal_watch->road);
  CoastRoad& road = *scene->coastal_watch->road;
  road.arrival = true;
  road.landing_time = -1.0;
  scene->places.coast.field = area;
  const auto opening = [&] {
    scene->VillageScene::update_opening_waypoint(0.02);
    return scene->waypoint->active;
  };
  road.place(3.5, 0.0);
  scene->places.coast.lens = looking_down_at({3.5, -7.5});
  EXPECT_TRUE(opening());
  expect_centre(engine::tr("ROAD_TO_VILLAGE"), "below the fort");
  road.place(3.5, -6.5);
  scene->places.coast.lens = looking_down_at({CoastPlace::path_x(-40.5), -40.5});
  EXPECT_TRUE(opening());
  expect_centre(engine::tr("ROAD_TO_VILLAGE"), "past the fort");
  EXPECT_FALSE(scene->waypoint_shown.label_hidden);
  road.landing_time = 2.0;
  EXPECT_FALSE(opening()) << "not while the boat lands";
}

TEST_F(WaypointDrive, InTheManorRoomEveryPinPointsAtTheDoor) {
  start();
  scene->setup_homestead_stage();
  scene->enter_manor(false);
  ManorStage& stage = *scene->manor_stage;
  stage.viewport_panel->set_size({640.0f, 360.0f});
  stage.home_camera();
  look(pin_at("village", {8.0, 12.0}));
  // The exit mark, a little above the floor, through the stage's lens into its panel.
  const ManorStage::Mark& exit = ManorStage::MARKS[1];
  engine::Vec2 door;
  ASSERT_TRUE(engine::world_to_screen(stage.lens,
                                      {float(exit.x * ManorStage::ROOM_SCALE), 0.32f,
                                       float(exit.z * ManorStage::ROOM_SCALE)},
                                      640.0f, 360.0f, door));
  ASSERT_TRUE(scene->waypoint->active);
  EXPECT_EQ(scene->waypoint_shown.host, stage.viewport_panel);
  EXPECT_NEAR(scene->waypoint_shown.point.x, door.x, 0.01f);
  EXPECT_NEAR(scene->waypoint_shown.point.y, door.y, 0.01f);
  EXPECT_EQ(scene->waypoint_shown.title, engine::tr("PIN_LEAVE_MANOR"));
  EXPECT_EQ(scene->waypoint->z_index(), stage.z_index() + 1);
  scene->world_modal = true;
  EXPECT_FALSE(look(pin_at("village", {8.0, 12.0}))) << "a window open in the room";
}

}  // namespace
}  // namespace vellmar::testing
