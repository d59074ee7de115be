// The merchant fleet on fixture ships: rebuilds on the fleet's signature, boats and rowers by the
// ships' phases, the tags kept clear of the display and of each other, the arrival notice, the
// blends between steps, picking, and an arrival from mooring to the opened trade.
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/village_view/tests/view_stage.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::ui::Rect2;
using engine::ui::vec2;
using nlohmann::json;
using testing::tile;

constexpr double PI = std::numbers::pi;

// A village with a dock at (9, 13) whose berth is the river cell (9, 14), the fleet layer over
// the view inside a map frame of the scene, and one other panel of the display.
class FleetTest : public testing::ViewStage {
 protected:
  FleetTest() {
    village.add_house(dock, "market");
    village.day = 3;
    village.merchant_day = 3;
    village.clock = 0.5;
    auto frame = std::make_unique<engine::ui::Control>("MapFrame");
    frame->set_size({1280, 720});
    map_frame = hud.add_child(std::move(frame));
    fleet = map_frame->add_child(std::make_unique<MerchantFleet>());
    fleet->set_size({1280, 720});
    auto p = std::make_unique<engine::ui::Control>("Panel");
    p->hide();
    panel = hud.add_child(std::move(p));
    hud.set_size({1280, 720});
    fleet->start(view, hud);
    aim({9.0, 14.0});
  }
  ~FleetTest() override { village.fleet = json::array(); }

  json ship(const char* phase = "moored") const {
    return {
        {"site", dock},
        {"path", json::array({json::array({5, 14}), json::array({7, 14}), json::array({9, 14})})},
        {"phase", phase},
        {"distance", 2.0},
        {"yaw", 0.0},
        {"delay", 0.0},
        {"held", false},
        {"mooring", berth},
        {"voyage_day", 3}};
  }
  Ferry& boat(std::size_t i) { return *fleet->boats.at(i).model; }
  engine::ui::Button& tag(std::size_t i) { return *fleet->boats.at(i).bubble; }
  bool rower_shown(std::size_t i) { return view.world3d.node(boat(i).fisher->root())->visible; }
  engine::Vec3 boat_point(std::size_t i) {
    return engine::translation_of(view.world3d.global_transform(boat(i).node));
  }
  double boat_yaw(std::size_t i) {
    const engine::Vec3 bow =
        engine::transform_vector(view.world3d.global_transform(boat(i).node), {1, 0, 0});
    return -std::atan2(bow.z, bow.x);
  }
  vec2 on_screen(engine::Vec3 p) { return *view.project({p.x, p.y, p.z}); }

  const int dock = tile(9, 13);
  const int berth = tile(9, 14);
  engine::ui::Control hud;
  engine::ui::Control* map_frame = nullptr;
  engine::ui::Control* panel = nullptr;
  MerchantFleet* fleet = nullptr;
};

TEST_F(FleetTest, TheSignatureRebuildsEveryBoatAndTag) {
  fleet->sync(true);
  EXPECT_EQ(fleet->signature, json::array({3, 0, -1}));
  EXPECT_TRUE(fleet->boats.empty());
  village.fleet = json::array({ship()});
  fleet->sync(true);
  ASSERT_EQ(fleet->boats.size(), 1u);
  EXPECT_EQ(fleet->signature, json::array({3, 1, dock}));
  struct Change {
    const char* name;
    void (*apply)(Village&);
  };
  const Change changes[] = {
      {"a new merchant day", [](Village& v) { v.merchant_day = 4; }},
      {"another ship", [](Village& v) { v.fleet.push_back(v.fleet[0]); }},
      {"the first ship's dock", [](Village& v) { v.fleet[0]["site"] = tile(20, 13); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Marks on the boat and its tag, which a new boat and tag do not have.
    boat(0).cycle = 123.0;
    tag(0).set_name("Marked");
    fleet->sync(true);
    EXPECT_EQ(boat(0).cycle, 123.0) << "nothing changed yet";
    c.apply(village);
    fleet->sync(true);
    EXPECT_EQ(boat(0).cycle, 0.0);
    EXPECT_EQ(tag(0).name(), "ConsignTag");
    EXPECT_EQ(fleet->boats.size(), village.fleet.size());
  }
  // The view leaving the tree takes the boats down while its world stands; they come back.
  view.tree_exiting.emit();
  EXPECT_TRUE(fleet->boats.empty());
  fleet->sync(true);
  EXPECT_EQ(fleet->boats.size(), village.fleet.size());
}

TEST_F(FleetTest, HullsWearTheViewsOwnMaterialsAsItsBuildingsDo) {
  village.fleet = json::array({ship()});
  fleet->sync(true);
  ASSERT_EQ(fleet->boats.size(), 1u);
  const engine::Node3D* hull = view.world3d.node(boat(0).hull);
  ASSERT_NE(hull, nullptr);
  ASSERT_TRUE(hull->mesh);
  ASSERT_GT(hull->mesh->surface_count(), 0u);
  // The kit's hull material through the view (the same one its buildings get, which the night
  // darkens), not a plain lit one of the boat's own.
  const auto expected = view.model_paint(VillageMesh::make("cargo_boat").surfaces.front().material);
  for (const auto& surface : hull->mesh->data().surfaces) EXPECT_EQ(surface.material, expected);
}

TEST_F(FleetTest, BoatsRowersAndTagsFollowTheShipsPhases) {
  struct Case {
    const char* name;
    const char* phase;
    double delay;
    const char* story;
    bool labels;
    bool boat, rower, holding, tag;
  };
  const Case cases[] = {
      {"moored", "moored", 0, "", true, true, false, false, true},
      {"moored, arrival story pending", "moored", 0, "pending", true, true, true, false, true},
      {"moored while a tool is chosen", "moored", 0, "", false, true, false, false, false},
      {"rowing in", "inbound", 0, "", true, true, true, true, false},
      {"not yet set out", "inbound", 4, "", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json s = ship(c.phase);
    s["delay"] = c.delay;
    if (std::string(c.phase) != "moored") s["distance"] = 1.0;
    village.fleet = json::array({s});
    village.houses[std::to_string(dock)]["arrival_story"] = c.story;
    fleet->sync(c.labels);
    EXPECT_EQ(boat(0).visible(), c.boat);
    EXPECT_EQ(tag(0).visible(), c.tag);
    if (!c.boat) continue;
    EXPECT_EQ(rower_shown(0), c.rower);
    EXPECT_EQ(boat(0).rowing->holding_oars, c.holding);
  }
}

TEST_F(FleetTest, TagsKeepClearOfTheDisplayAndOfEachOther) {
  village.fleet = json::array({ship(), ship()});
  fleet->sync(true);
  const Rect2 alone = tag(0).rect();
  // The tag stands centred 2 px above its anchor, 0.52 above the boat.
  const engine::Vec3 b = boat_point(0);
  const vec2 anchor = on_screen({b.x, b.y + MerchantFleet::TAG_RISE, b.z});
  EXPECT_NEAR(alone.center().x, anchor.x, 0.01f);
  EXPECT_NEAR(alone.end().y, anchor.y - 2.0f, 0.01f);
  EXPECT_GE(alone.size.x, 64.0f);
  EXPECT_GE(alone.size.y, 53.0f);
  // Two tags at one berth stack upward in fleet order, x kept.
  EXPECT_EQ(tag(1).rect().position.x, alone.position.x);
  EXPECT_NEAR(tag(1).rect().end().y, alone.position.y - 2.0f, 0.01f);
  // A panel over the first tag lifts it above the panel's grown top, off the layer's top if it
  // must: it is not clamped back.
  panel->show();
  panel->set_position({alone.position.x - 20.0f, 40.0f});
  panel->set_size({alone.size.x + 40.0f, alone.end().y});
  fleet->sync(true);
  EXPECT_NEAR(tag(0).rect().end().y, 40.0f - 3.0f - 2.0f, 0.01f);
  EXPECT_LT(tag(1).rect().position.y, 0.0f);
  EXPECT_EQ(tag(0).rect().position.x, alone.position.x);
  // Neither the map frame nor an overlay over the whole layer counts as a panel.
  panel->set_position({0, 0});
  panel->set_size({1280, 720});
  fleet->sync(true);
  EXPECT_EQ(tag(0).rect(), alone);
}

TEST_F(FleetTest, ASecondMooringRestartsTheNotice) {
  village.fleet = json::array({ship("inbound"), ship("inbound")});
  fleet->sync(true);
  EXPECT_FALSE(fleet->arrival_notice->visible());
  Harbor::complete_arrival(village, village.fleet[0]);
  EXPECT_TRUE(fleet->arrival_notice->visible());
  EXPECT_EQ(fleet->arrival_label->shown_text(), "The merchant ship has moored.");
  EXPECT_FLOAT_EQ(fleet->arrival_notice->position().y, 66.0f);
  EXPECT_FLOAT_EQ(fleet->arrival_notice->rect().center().x, 640.0f) << "centred on the layer";
  fleet->advance(2.5);
  Harbor::complete_arrival(village, village.fleet[1]);
  fleet->advance(2.9);
  EXPECT_TRUE(fleet->arrival_notice->visible());
  EXPECT_FLOAT_EQ(fleet->arrival_notice->modulate().a, 1.0f) << "3 s again from the second";
  fleet->advance(0.2);
  EXPECT_GT(fleet->arrival_notice->modulate().a, 0.0f);
  EXPECT_LT(fleet->arrival_notice->modulate().a, 1.0f);
  fleet->advance(0.3);
  EXPECT_FALSE(fleet->arrival_notice->visible());
}

TEST_F(FleetTest, PlacesAndHeadingsBlendBetweenSteps) {
  struct Case {
    const char* name;
    json last_distance, last_yaw;
    double distance, yaw, fraction, expect_distance, expect_yaw;
  };
  const Case cases[] = {
      {"start of the step", 0.5, 0.2, 1.5, 0.6, 0.0, 0.5, 0.2},
      {"half way", 0.5, 0.2, 1.5, 0.6, 0.5, 1.0, 0.4},
      {"end of the step", 0.5, 0.2, 1.5, 0.6, 1.0, 1.5, 0.6},
      {"across the back", 1.0, 3.0, 1.0, -3.0, 0.5, 1.0, PI},
      {"across the back the other way", 1.0, -3.0, 1.0, 3.0, 0.25, 1.0, -3.0 - (2 * PI - 6) / 4},
      {"no last values", json(), json(), 1.25, -0.7, 0.3, 1.25, -0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json s = ship("inbound");
    s["distance"] = c.distance;
    s["yaw"] = c.yaw;
    if (!c.last_distance.is_null()) s["last_distance"] = c.last_distance;
    if (!c.last_yaw.is_null()) s["last_yaw"] = c.last_yaw;
    village.fleet = json::array({s});
    fleet->sync(true, c.fraction);
    const MapPoint p = Harbor::position_at(s, c.expect_distance);
    const engine::Vec3 at = boat_point(0);
    EXPECT_NEAR(at.x, p.x, 1e-4);
    EXPECT_NEAR(at.z, p.y, 1e-4);
    EXPECT_NEAR(at.y, IsometricView::WATERLINE, 0.0081);
    double dy = std::remainder(boat_yaw(0) - c.expect_yaw, 2 * PI);
    EXPECT_NEAR(dy, 0.0, 1e-4);
  }
}

TEST_F(FleetTest, BoatAtFindsOnlyTheBoats) {
  village.fleet = json::array({ship("inbound"), ship()});
  village.fleet[0]["distance"] = 0.0;
  fleet->sync(true);
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::Vec3 b = boat_point(i);
    EXPECT_EQ(fleet->boat_at(on_screen({b.x, b.y + 0.18f, b.z})), int(i));
  }
  // A building's body, a resident (the view finds those by their figures) and open ground.
  engine::Node3D shed;
  shed.name = "Shed";
  shed.transform = engine::translation({6.0f, 0.0f, 10.0f});
  engine::PickBody body;
  body.node = view.world3d.add(std::move(shed));
  body.tags = {"building"};
  body.box_size = {1, 1, 1};
  body.offset = {0, 0.5f, 0};
  view.world3d.picking.add(std::move(body));
  EXPECT_EQ(fleet->boat_at(on_screen({6.0f, 0.5f, 10.0f})), -1);
  EXPECT_EQ(fleet->boat_at(on_screen({12.0f, 0.0f, 17.0f})), -1);
  EXPECT_EQ(fleet->boat_at({-50.0f, -50.0f}), -1);
}

TEST_F(FleetTest, AnArrivalShowsTheNoticeAndItsTagOpensTheShip) {
  village.fleet = json::array({ship("inbound")});
  village.fleet[0]["distance"] = 0.4;
  Value opened;
  fleet->open_ship = [&](const ShipRecord& s) { opened = s; };
  fleet->sync(true);
  EXPECT_FALSE(tag(0).visible());
  Harbor::complete_arrival(village, village.fleet[0]);
  fleet->sync(true);
  EXPECT_TRUE(fleet->arrival_notice->visible());
  ASSERT_TRUE(tag(0).visible());
  EXPECT_EQ(tag(0).text(), "DOCK_CONSIGN");
  EXPECT_EQ(tag(0).translated(tag(0).text()), "Consign");
  EXPECT_EQ(tag(0).cursor_shape(), engine::CursorShape::POINTING_HAND);
  EXPECT_EQ(tag(0).focus_mode(), engine::ui::FocusMode::NONE);
  tag(0).pressed.emit();
  EXPECT_EQ(opened, village.fleet[0]);
  EXPECT_EQ(engine::get_text(opened, "phase"), "moored");
}

}  // namespace
}  // namespace vellmar
