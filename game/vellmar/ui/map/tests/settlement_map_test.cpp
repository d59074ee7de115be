// The regional map page over a stand-in scene: the headless build, zoom and pan bounds for the
// mouse, fingers and the stick, the focus on the route, picking labels, pins and ground in each
// region, the quest card's lines, the stepped opening behind the fan with its frozen backdrop,
// and one framing per change.
#include "game/vellmar/ui/map/settlement_map.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/presentation/world_viewport.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/map/tests/map_host.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::vec2;

using testing::FakeMapHost;

// Puts the real page over a FakeMapHost in the kit's window. Mouse events enter through the scene
// tree, while fingers go straight to direct_touch(). The host keeps a plain pointer to v, so a
// test can change the village and mount again to have it read afresh.
struct MapTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  FakeMapHost host;
  SettlementMap* map = nullptr;

  // The display state is global to the process, so it is reset before the page exists and again in
  // the destructor. A test that notes a drawn frame would otherwise make the next one build in
  // steps. The window is 1280 by 720, and the positions in the tests rest on that size.
  MapTest() {
    testing::load_shipped_translations();
    game::reset_display();
    gui.set_window_size({1280, 720});
    host.village = &v;
    map = add(std::make_unique<SettlementMap>());
    map->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    frame();
  }
  ~MapTest() override { game::reset_display(); }

  // Shows the page before mounting it, then runs a single frame. The tests call it again on a page
  // that is already open to have a changed pin or player read anew.
  void open() {
    map->show();
    map->mount(&host);
    frame();
  }
  // Where a region's point shows on the page.
  vec2 on_page(const std::string& region, MapPoint p) const {
    // Goes from the region's own coordinates to the world and then through the camera in use now.
    // The result holds only for the current zoom and pan, so it must be taken again after either
    // changes.
    const engine::Vec3 at =
        map->atlas()->world_point(map->atlas()->region_named(region), {float(p.x), float(p.y)});
    engine::Vec2 out;
    // A point the camera cannot project fails here, which keeps a bad position from looking like a
    // failed pick later.
    EXPECT_TRUE(engine::world_to_screen(*map->shown.camera, at, map->shown.view_size.x,
                                        map->shown.view_size.y, out));
    return {out.x, out.y};
  }
  // Leaves only ground to pick. The framing follows the change so that the labels match the
  // emptied list; a label left from before would still win the click.
  void no_pins() {
    map->shown.landmarks.clear();
    map->frame_camera();
  }
  // Press and release fall on the same point, so the movement is zero and the page takes it as a
  // pick and not as a drag.
  void click(vec2 p) {
    auto d = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    d.button_mask = 1;
    tree.input(d);
    auto u = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p);
    tree.input(u);
  }
  // Sends one notch as a press with no release. The default point is the middle of the 1280 by 720
  // window, so a notch there zooms about the centre.
  void wheel(bool up, vec2 p = {640, 360}) {
    auto e = engine::InputEvent::mouse_button(
        up ? engine::MOUSE_BUTTON_WHEEL_UP : engine::MOUSE_BUTTON_WHEEL_DOWN, true, p);
    tree.input(e);
  }
  // The whole distance comes in one motion event: from 600,300 by 30,20 the pointer is at 630,320
  // with a relative step of 30,20. The release is at the same end point, so it adds no movement.
  void drag(vec2 from, vec2 by) {
    auto d = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, from);
    d.button_mask = 1;
    tree.input(d);
    auto m = engine::InputEvent::mouse_motion(from + by, by);
    m.button_mask = 1;
    tree.input(m);
    auto u = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, from + by);
    tree.input(u);
  }
  // Calls the page directly, so no hit test in the tree decides whether the touch arrives.
  void finger(int index, bool down, vec2 p) {
    auto e = engine::InputEvent::touch(index, down, p);
    map->direct_touch(e);
  }
  // The new position and the step are given separately and must agree: a finger put down at
  // 500,300 and moved to 560,330 has the step 60,30.
  void finger_move(int index, vec2 to, vec2 by) {
    engine::InputEvent e;
    e.type = engine::InputType::SCREEN_DRAG;
    e.index = index;
    e.position = to;
    e.relative = by;
    map->direct_touch(e);
  }
};

// One frame is all open() runs, so a finished build here shows that nothing was spread over
// frames. The hide at the end checks that the picture behind goes back to updating by itself.
TEST_F(MapTest, WithoutADisplayTheMapIsBuiltAtOnceAndUncovered) {
  open();
  EXPECT_TRUE(map->built());
  EXPECT_FALSE(map->fan->visible());
  EXPECT_FALSE(map->shown.landmarks.empty());
  EXPECT_EQ(map->shown.location, engine::tr("PIN_VELLMAR"));
  EXPECT_FALSE(map->quest_card->visible()) << "no tracked quest, no card";
  EXPECT_TRUE(map->shown.route.empty());
  EXPECT_TRUE(map->backdrop.frozen());
  EXPECT_EQ(host.view.picture_update, game::WorldPicture::Update::DISABLED);
  map->hide();
  EXPECT_FALSE(map->backdrop.frozen());
  EXPECT_EQ(host.view.picture_update, game::WorldPicture::Update::ALWAYS);
}

TEST_F(MapTest, ZoomAndPanKeepToTheirBounds) {
  open();
  // At zoom 1 the mouse and one finger drag nothing; the stick reaches half the page.
  drag({600, 300}, {80, 40});
  EXPECT_EQ(map->pan, vec2(0.0f));
  finger(0, true, {500, 300});
  finger_move(0, {560, 330}, {60, 30});
  finger(0, false, {560, 330});
  EXPECT_EQ(map->pan, vec2(0.0f));
  // The push is far beyond the limit on both axes, so the result is the bound itself: half of 1280
  // and half of 720. The signs are turned because the page moves against the stick.
  map->pan_with_stick({5000, -5000});
  EXPECT_EQ(map->pan, vec2(-640.0f, 360.0f));
  map->pan = vec2(0.0f);
  // The wheel zooms to 8 and no further, about the pointer.
  for (int i = 0; i < 12; ++i) wheel(true, {700, 400});
  // Twelve notches must be enough to arrive at the cap. With a constant factor per notch that
  // takes at least about 1.19, since 1.19 to the twelfth power is about 8.06.
  EXPECT_FLOAT_EQ(map->zoom, 8.0f);
  for (int i = 0; i < 12; ++i) wheel(false);
  EXPECT_FLOAT_EQ(map->zoom, 1.0f);
  // The zoom in was about 700,400 and the zoom out about the centre, so their shifts need not
  // cancel. The pan has to be zero again because zoom 1 leaves the mouse no room.
  EXPECT_EQ(map->pan, vec2(0.0f));
  // Shoulders zoom about the centre.
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_RIGHT_SHOULDER, true));
  EXPECT_FLOAT_EQ(map->zoom, 1.35f);
  // False leaves the button to the caller; the page claims the shoulder but not B.
  EXPECT_FALSE(map->handle_pad_button(engine::PAD_BUTTON_B, true));
  // Zoomed in, a drag pans by its motion (no pick: it moved 9 px or more).
  drag({600, 300}, {30, 20});
  // The pan follows the pointer pixel for pixel, without being scaled by the zoom of 1.35.
  EXPECT_EQ(map->pan, vec2(30.0f, 20.0f));
  EXPECT_TRUE(host.trips.empty());
}

TEST_F(MapTest, TheFocusFramesTheRouteAtMostFiveTimes) {
  // The pin is set before open() because the page reads it while mounting.
  host.pin =
      engine::Value{{"region", "village"}, {"p", {20.0, 30.0}}, {"title", "T"}, {"label", "L"}};
  open();
  ASSERT_TRUE(map->shown.goal.has_value());
  ASSERT_FALSE(map->shown.route.empty());
  map->focus_goal();
  // The zoom for a whole route depends on how the path runs, so only its range is checked here.
  // The exact value is checked below with the goal alone.
  EXPECT_GE(map->zoom, 1.0f);
  EXPECT_LE(map->zoom, 5.0f);
  // The goal alone (no route) is framed at the cap.
  map->shown.route.clear();
  map->focus_goal();
  EXPECT_FLOAT_EQ(map->zoom, 5.0f);
  // Taken after focus_goal(), so it uses the new camera. The goal should land in the middle of the
  // page, 640,360, to within a pixel.
  const vec2 goal = on_page("village", {20.0, 30.0});
  EXPECT_NEAR(goal.x, 640.0f, 1.0f);
  EXPECT_NEAR(goal.y, 360.0f, 1.0f);
}

TEST_F(MapTest, FingersTapPanAndPinch) {
  open();
  no_pins();
  // Measured at zoom 1 with no pan. The last tap can reuse it only because both are put back
  // first.
  const vec2 p = on_page("village", {20.0, 30.0});
  // A second finger cancels the tap; a third is not tracked.
  finger(0, true, p);
  finger(1, true, p + vec2(100, 0));
  finger(2, true, p + vec2(200, 0));
  EXPECT_EQ(map->touches.size(), 2u);
  // Finger 0 goes down and up on the same spot, which alone would be a tap. No trip may start,
  // because the second finger was down in between.
  finger(1, false, p + vec2(100, 0));
  finger(0, false, p);
  finger(2, false, p + vec2(200, 0));
  EXPECT_TRUE(host.trips.empty());
  // Pinching apart zooms in.
  finger(0, true, {600, 360});
  finger(1, true, {700, 360});
  // The fingers go from 100 px apart to 200 px, so the zoom doubles from 1 to 2.
  finger_move(1, {800, 360}, {100, 0});
  EXPECT_NEAR(map->zoom, 2.0f, 1e-4f);
  finger(0, false, {600, 360});
  finger(1, false, {800, 360});
  // One finger tapping picks.
  map->zoom = 1.0f;
  map->pan = vec2(0.0f);
  // Writing zoom and pan directly does not move the camera; without this call the tap would be
  // read through the pinched view.
  map->frame_camera();
  finger(0, true, p);
  // The finger lifts about 4 px from where it went down, which still counts as a tap.
  finger(0, false, p + vec2(3, 3));
  ASSERT_EQ(host.trips.size(), 1u);
  EXPECT_EQ(host.trips[0].region, "village");
}

TEST_F(MapTest, PickingPrefersALabelThenTheNearestPinThenGround) {
  open();
  ASSERT_FALSE(map->labels->hit_labels().empty());
  // A copy, since framing the camera again later may replace the list it comes from.
  const LabelHitRecord label = map->labels->hit_labels().front();
  const vec2 at = label.rect.position + label.rect.size * 0.5f;
  // Another pin right under the pointer: the label still wins.
  AtlasPlaceRecord near;
  near.title = "Decoy";
  near.region = "coast";
  near.map_point = {1, 1};
  // Finds the ground point under the pointer: the ray meets height 0 at minus origin height over
  // direction height. From height 10 with a slope of -0.5 that is a distance of 20. The decoy is
  // then as near to the pointer as a pin can be.
  const engine::Ray ray = engine::screen_ray(*map->shown.camera, {at.x, at.y},
                                             map->shown.view_size.x, map->shown.view_size.y);
  near.anchor = ray.at(-ray.origin.y / ray.direction.y);
  // Added without a new framing, so the labels stay as they were and the label and the decoy
  // compete for the same point.
  map->shown.landmarks.push_back(near);
  click(at);
  ASSERT_EQ(host.trips.size(), 1u);
  EXPECT_EQ(host.trips[0].p.x, label.place.map_point.x);
  EXPECT_TRUE(host.trips[0].landmark);
  // Without labels over it, the pin under the pointer is taken.
  map->shown.landmarks = {near};
  // With the decoy as the only landmark, this framing drops the old label, and the same click now
  // reaches the pin.
  map->frame_camera();
  click(at);
  ASSERT_EQ(host.trips.size(), 2u);
  EXPECT_EQ(host.trips[1].region, "coast");
}

TEST_F(MapTest, GroundPicksByRegion) {
  open();
  no_pins();
  struct Case {
    const char* region;
    MapPoint p;
    const char* expect;  // "" for nothing
  };
  // The strip that can be picked beside the path is not equally wide along the coast. At -20 its
  // edge lies between 1.2 and 2.4 from the path, at -3 between 3.5 and 5.0, so each place has one
  // point inside and one outside.
  const double far = -20.0, near = -3.0;
  const std::vector<Case> cases{
      {"village", {20.0, 30.0}, "village"},
      {"coast", {Coast::path_x(far) + 1.2, far}, "coast"},
      {"coast", {Coast::path_x(far) + 2.4, far}, ""},
      {"coast", {Coast::path_x(near) + 3.5, near}, "coast"},
      {"coast", {Coast::path_x(near) + 5.0, near}, ""},
      {"city", {40.0, 30.0}, "city"},
      {"city", {55.0, 5.0}, "city"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + std::to_string(c.p.x) + "," + std::to_string(c.p.y));
    // The host is shared by all cases, so an earlier trip would be counted again.
    host.trips.clear();
    map->pick_at(on_page(c.region, c.p));
    if (std::string(c.expect).empty()) {
      EXPECT_TRUE(host.trips.empty());
      continue;
    }
    ASSERT_EQ(host.trips.size(), 1u);
    EXPECT_EQ(host.trips[0].region, c.expect);
    EXPECT_FALSE(host.trips[0].landmark);
    // The point goes through the camera to a pixel and back in floats, so it returns close to the
    // start and not exactly on it.
    EXPECT_NEAR(host.trips[0].p.x, c.p.x, 0.05);
    EXPECT_NEAR(host.trips[0].p.y, c.p.y, 0.05);
  }
}

TEST_F(MapTest, TheCardNamesTheNextStep) {
  struct Case {
    const char* what;
    engine::Value pin;
    bool inside_manor;
    std::string last_line;
  };
  const std::vector<Case> cases{
      {"town goal",
       {{"region", "city"}, {"p", {40.0, 30.0}}, {"title", "T"}, {"label", "L"}},
       false,
       engine::tr("PIN_TOWN_ROAD")},
      {"coast goal",
       {{"region", "coast"}, {"p", {3.5, -20.0}}, {"title", "T"}, {"label", "L"}},
       false,
       engine::tr("PIN_COAST_ROAD")},
      {"in the manor",
       {{"region", "village"}, {"p", {20.0, 30.0}}, {"title", "T"}, {"label", ""}},
       true,
       engine::tr("PIN_LEAVE_MANOR")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.pin = c.pin;
    // Written before open(), like the pin, because mounting decides from it where the player
    // stands and which step comes next.
    v.player["inside_manor"] = c.inside_manor;
    open();
    EXPECT_TRUE(map->quest_card->visible());
    const std::string text = map->quest_label->text();
    // Takes what follows the last newline. With no newline at all, rfind gives npos, and adding
    // one wraps to 0, so the whole text is compared.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.last_line);
    EXPECT_FALSE(map->shown.route.empty());
    if (c.inside_manor) {
      EXPECT_EQ(map->shown.location, engine::tr("LOCATION_MANOR"));
      // These are the host's manor_gate() coordinates: while the player is inside, the map shows
      // them at the gate.
      const engine::Vec3 gate = map->atlas()->world_point(map->atlas()->village, {10.5f, 11.64f});
      EXPECT_NEAR(map->shown.player.x, gate.x, 1e-4f);
      EXPECT_EQ(text.find("\n\n"), std::string::npos) << "an empty label leaves no line";
    }
  }
  // A goal that cannot be walked to: water all round.
  v.player["inside_manor"] = false;
  for (int i = 0; i < Land::CELL_COUNT; ++i) v.land.ground[std::size_t(i)] = Land::WATER;
  v.land.bridges.clear();
  // Ground and bridges were edited directly, so the refresh comes after both to bring the land in
  // line with them before the route is sought.
  v.land.refresh();
  host.pin =
      engine::Value{{"region", "village"}, {"p", {20.0, 30.0}}, {"title", "T"}, {"label", "L"}};
  open();
  const std::string text = map->quest_label->text();
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), engine::tr("PIN_MAP_NO_ROUTE"));
  EXPECT_TRUE(map->shown.route.empty());
  // The mountain: only the title and the label.
  host.pin = engine::Value{{"region", "city"}, {"p", {55.0, -8.0}}, {"title", "T"}, {"label", "L"}};
  // Mounts with a section and its number, and the texts are read without running a frame. The card
  // must hold exactly two lines, so no road or no-route line may follow the label.
  map->mount(&host, "mine", 3);
  EXPECT_EQ(map->quest_label->text(), "T\nL");
  EXPECT_EQ(map->shown.location, engine::format(engine::tr("PIN_MINE_SECTION"), {3}));
}

TEST_F(MapTest, WithADisplayItOpensStepByStepBehindTheFanAndAClosedPageStops) {
  // A build step waits for a drawn frame, so each turn runs the frame and then reports it as
  // drawn.
  const auto drawn_frame = [this] {
    frame();
    game::note_frame_drawn();
  };
  // Must come before the mount: a frame noted as drawn is what tells the page that there is a
  // display. Without it the page would build at once, as in the first test.
  game::note_frame_drawn();
  map->show();
  map->mount(&host);
  EXPECT_TRUE(map->fan->visible());
  EXPECT_FLOAT_EQ(map->fan_openness, 1.0f);
  EXPECT_FALSE(map->built());
  EXPECT_TRUE(map->backdrop.frozen());
  for (int i = 0; i < 4; ++i) drawn_frame();
  EXPECT_FALSE(map->built()) << "a step a frame";
  // Another tab: the page hides, the backdrop thaws and the build stops.
  map->hide();
  EXPECT_FALSE(map->backdrop.frozen());
  EXPECT_EQ(host.view.picture_update, game::WorldPicture::Update::ALWAYS);
  for (int i = 0; i < 20; ++i) drawn_frame();
  EXPECT_FALSE(map->built());
  // Open again: it builds anew, is framed, and the fan folds away in 0.42 s.
  map->show();
  map->mount(&host);
  int frames = 0;
  // The limit of 40 frames turns a build that never ends into a failure and not an endless loop.
  while (!map->built() && frames < 40) {
    drawn_frame();
    ++frames;
  }
  ASSERT_TRUE(map->built());
  map->pick_at({640, 360});
  EXPECT_TRUE(host.trips.empty()) << "no picking while the fan covers the page";
  for (int i = 0; i < 6; ++i) drawn_frame();
  // 26 frames of a sixtieth of a second are about 0.433 s, just past the folding time.
  for (int i = 0; i < 26; ++i) {
    frame(1.0 / 60);
    game::note_frame_drawn();
  }
  EXPECT_FALSE(map->fan->visible());
  // One framing per change, none while nothing changes.
  const int before = map->camera_frames;
  for (int i = 0; i < 5; ++i) drawn_frame();
  EXPECT_EQ(map->camera_frames, before);
  wheel(true);
  // No frame runs between the wheel and this check, so the framing happens within the event
  // itself, and once.
  EXPECT_EQ(map->camera_frames, before + 1);
  EXPECT_TRUE(map->picture->picture_requested());
}

// Covers the picture first without settings, then with them, and then while a setting changes
// under it.
TEST(MapPictureQuality, TheAtlasTargetFollowsTheGraphicsQuality) {
  using game::viewport_quality;
  const framework::HostPlatform here = framework::host_platform();
  {
    AtlasPicture alone;  // no application settings: the platform's default level
    EXPECT_EQ(alone.quality(), viewport_quality(here, "high"));
  }
  framework::FrameworkSettings settings(framework::MenuSettings::DEFAULTS());
  game::set_viewport_settings(&settings);
  // Declared after the settings and before the picture. Locals are destroyed in reverse, so the
  // picture goes first, then the global pointer is cleared, and the settings it pointed to go
  // last.
  struct Restore {
    ~Restore() { game::set_viewport_settings(nullptr); }
  } restore;
  AtlasPicture picture;
  picture.set_size({640, 360});
  const auto target = picture.target_settings();
  EXPECT_EQ(target.width, 640);
  EXPECT_EQ(target.height, 360);
  EXPECT_FALSE(target.transparent);
  const auto high = viewport_quality(here, "high");
  EXPECT_FLOAT_EQ(target.scale_3d, float(high.render_scale));
  EXPECT_EQ(target.msaa, high.msaa_samples);
  for (const char* level : {"low", "medium", "high", "low"}) {
    // Emits the signal alone, without storing a value, so the picture must take the level from the
    // signal's argument.
    settings.changed.emit("graphics_quality", level);
    const auto q = viewport_quality(here, level);
    EXPECT_FLOAT_EQ(picture.target_settings().scale_3d, float(q.render_scale)) << level;
    EXPECT_EQ(picture.target_settings().msaa, q.msaa_samples) << level;
    EXPECT_EQ(picture.target_settings().width, 640) << "the size stays";
  }
  // A setting of another name must leave the level alone. The loop ended on low, so low is still
  // expected.
  settings.changed.emit("music_volume", 3);
  EXPECT_EQ(picture.quality(), viewport_quality(here, "low"));
  // Nothing drawn yet: a change asks for no picture of its own.
  EXPECT_FALSE(picture.picture_requested());
}

}  // namespace
}  // namespace vellmar
