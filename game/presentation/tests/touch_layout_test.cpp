// On-screen touch controls: the scene's answers, the layout per context and safe height, sizes,
// button actions and the touch-stick settings.
#include <nlohmann/json.hpp>

#include "game/presentation/tests/touch_fixture.hpp"

namespace game::testing {
namespace {

using engine::ui::Rect2;
using Places = std::vector<std::pair<std::string, glm::vec2>>;

// Drives the touch overlay through the TouchTest fixture and checks what it lays out, answers and
// sends. A test sets fields on the fake scene and calls refresh_touch_context, which copies the
// scene's answers into the overlay; until that call, or a stepped frame that asks again, a change
// to the scene stays unseen. Expected positions are for a 1280 x 720 view with y growing
// downwards, and key presses are read back as text through take_log. The helper here turns the
// button list into caption and centre pairs in the same order, so comparing them checks the order
// too.
Places places(const TouchControls& t) {
  Places out;
  for (const auto& b : t.buttons()) out.emplace_back(b.caption, b.centre);
  return out;
}

// A centre is the anchor plus an offset per button. At scale 1 the anchor is (1280 - 104, 720 -
// 114) = (1176, 606), so the village interact button at offset (-106, -68) lands on (1070, 538).
// The results are whole numbers at this scale, which is why they can be compared exactly.
TEST_F(TouchTest, LayoutsPerContextOnAFullView) {
  struct Case {
    const char* name;
    // Runs on a cleared scene, so a case names just the answers that differ from the defaults.
    std::function<void(TouchScene&)> set;
    Places expected;
  };
  const Case cases[] = {
      {"village, nothing offered", [](TouchScene&) {},
       {{"INPUT_TOOL_BUTTON", {1176, 606}},
        {"INPUT_INTERACT_BUTTON", {1070, 538}},
        {"INPUT_PICKUP_BUTTON", {1048, 636}},
        {"INPUT_PANEL", {948, 52}}}},
      {"village, everything offered",
       [](TouchScene& s) { s.cast = s.craft = s.roll = s.zoom = true; },
       {{"INPUT_CAST_BUTTON", {1176, 606}},
        {"INPUT_INTERACT_BUTTON", {1070, 538}},
        {"INPUT_CRAFT_BUTTON", {1048, 636}},
        {"INPUT_PANEL", {948, 52}},
        {"INPUT_ROLL", {1188, 482}},
        {TouchControls::ZOOM_OUT, {1138, 458}},
        {"+", {1218, 458}}}},
      {"village without the panel", [](TouchScene& s) { s.panel = false; },
       {{"INPUT_TOOL_BUTTON", {1176, 606}},
        {"INPUT_INTERACT_BUTTON", {1070, 538}},
        {"INPUT_PICKUP_BUTTON", {1048, 636}}}},
      {"build always shows zoom", [](TouchScene& s) { s.context = "build"; },
       {{"INPUT_CANCEL_BUTTON", {1176, 606}},
        {"INPUT_TAP", {1068, 538}},
        {TouchControls::ZOOM_OUT, {1138, 460}},
        {"+", {1218, 460}}}},
      {"build with flip",
       [](TouchScene& s) {
         s.context = "build";
         // Flip adds a fifth button at the end of the list; the other four keep their places.
         s.flip = true;
       },
       {{"INPUT_CANCEL_BUTTON", {1176, 606}},
        {"INPUT_TAP", {1068, 538}},
        {TouchControls::ZOOM_OUT, {1138, 460}},
        {"+", {1218, 460}},
        {"INPUT_FLIP_BUTTON", {1048, 634}}}},
      {"expedition", [](TouchScene& s) { s.context = "expedition"; },
       {{"INPUT_ATTACK_BUTTON", {1176, 606}},
        {"INPUT_ROLL", {1048, 630}},
        {"INPUT_INTERACT_BUTTON", {1074, 518}},
        {"INPUT_PICKUP_BUTTON", {1188, 482}},
        {"INPUT_PANEL", {948, 52}}}},
      {"expedition casting",
       [](TouchScene& s) {
         s.context = "expedition";
         // Casting swaps the button on the anchor from attack to cast and moves nothing else.
         s.cast = true;
       },
       {{"INPUT_CAST_BUTTON", {1176, 606}},
        {"INPUT_ROLL", {1048, 630}},
        {"INPUT_INTERACT_BUTTON", {1074, 518}},
        {"INPUT_PICKUP_BUTTON", {1188, 482}},
        {"INPUT_PANEL", {948, 52}}}},
      {"roam", [](TouchScene& s) { s.context = "roam"; },
       {{"INPUT_INTERACT_BUTTON", {1176, 606}}, {"INPUT_PANEL", {948, 52}}}},
      {"roam at a meal, with zoom",
       [](TouchScene& s) {
         s.context = "roam";
         // The meal button appears in roam because the tool caption equals this exact string; a
         // different caption would add no button there.
         s.caption = "INPUT_EAT_MEAL";
         s.zoom = true;
       },
       {{"INPUT_INTERACT_BUTTON", {1176, 606}},
        {"INPUT_PANEL", {948, 52}},
        {"INPUT_EAT_MEAL", {1050, 626}},
        {TouchControls::ZOOM_OUT, {1138, 482}},
        {"+", {1218, 482}}}},
      {"roam casting",
       [](TouchScene& s) {
         s.context = "roam";
         s.cast = true;
         // Cast and meal share the place (1050, 626) and cast is tested first, so this caption
         // must not show up in the list.
         s.caption = "INPUT_EAT_MEAL";
       },
       {{"INPUT_INTERACT_BUTTON", {1176, 606}},
        {"INPUT_PANEL", {948, 52}},
        {"INPUT_CAST_BUTTON", {1050, 626}}}},
      {"an unknown context lays out like the village", [](TouchScene& s) { s.context = "dock"; },
       {{"INPUT_TOOL_BUTTON", {1176, 606}},
        {"INPUT_INTERACT_BUTTON", {1070, 538}},
        {"INPUT_PICKUP_BUTTON", {1048, 636}},
        {"INPUT_PANEL", {948, 52}}}},
      {"a pointer-only menu shows nothing",
       [](TouchScene& s) {
         s.menu = true;
         // Context and zoom are set to show that the menu wins: buttons() returns an empty list
         // before it looks at either.
         s.context = "build";
         s.zoom = true;
       },
       {}},
  };
  start_touch();
  for (const Case& c : cases) {
    // Without this, one case's answers would carry over into the next.
    scene()->clear();
    c.set(*scene());
    touch->refresh_touch_context();
    EXPECT_EQ(places(*touch), c.expected) << c.name;
  }
}

// The scale is 1 + 0.55 * (stick scale - 1), so stick scales 1, 1.25 and 1.5 give 1, 1.1375 and
// 1.275. The expedition also caps it by the safe height: 360 gives (360 - 184) / 252, about 0.698.
// The panel hangs on the safe rectangle's right and top edges and ignores the scale.
TEST_F(TouchTest, ScaleAndExpeditionAnchorFollowTheSafeHeight) {
  struct Case {
    const char* context;
    int joystick_size;
    Rect2 safe;  // window pixels (the view is 1280 x 720, one pixel per unit)
    float scale;
    glm::vec2 anchor, panel;
  };
  const Case cases[] = {
      {"village", 0, {{0, 0}, {1280, 720}}, 1.0f, {1176, 606}, {948, 52}},
      {"village", 1, {{0, 0}, {1280, 720}}, 1.1375f, {1280 - 104 * 1.1375f, 720 - 114 * 1.1375f},
       {948, 52}},
      {"village", 2, {{0, 0}, {1280, 720}}, 1.275f, {1280 - 104 * 1.275f, 720 - 114 * 1.275f},
       {948, 52}},
      // Below 640 px the buttons sit lower and the panel 14 px further left.
      {"expedition", 0, {{0, 60}, {1280, 600}}, 1.0f, {1176, 660 - 88 - 74}, {934, 112}},
      {"expedition", 0, {{0, 10}, {1280, 700}}, 1.0f, {1176, 710 - 114}, {948, 62}},
      {"expedition", 2, {{0, 0}, {1280, 360}}, 176.0f / 252.0f,
       {1280 - 104 * 176.0f / 252.0f, 360 - 88 - 74 * 176.0f / 252.0f}, {934, 52}},
      // A notch on the left moves nothing on the right.
      {"village", 0, {{90, 0}, {1190, 720}}, 1.0f, {1176, 606}, {948, 52}},
  };
  start_touch();
  for (const Case& c : cases) {
    SafeArea::set_display_safe_area(c.safe);
    // The overlay lays out from its stored copy of the safe rectangle, so the new one has no
    // effect until this call reads it.
    touch->refresh_safe_bounds();
    touch->touch_stick_setting("joystick_size", c.joystick_size);
    scene()->context = c.context;
    touch->refresh_touch_context();
    EXPECT_NEAR(touch->button_scale(), c.scale, 1e-5) << c.context << " " << c.safe.size.y;
    const auto b = touch->buttons();
    // Stops the test before b[0] is read from a list that is too short. The village has four
    // buttons with the panel, the expedition five.
    ASSERT_GE(b.size(), 4u);
    EXPECT_NEAR(b[0].centre.x, c.anchor.x, 1e-3);
    EXPECT_NEAR(b[0].centre.y, c.anchor.y, 1e-3) << c.context << " " << c.safe.size.y;
    // Searched by caption because the panel's index depends on the context: 3 in the village, 4 on
    // an expedition.
    const auto panel = std::find_if(b.begin(), b.end(),
                                    [](const auto& p) { return p.caption == "INPUT_PANEL"; });
    ASSERT_NE(panel, b.end());
    EXPECT_NEAR(panel->centre.x, c.panel.x, 1e-3);
    EXPECT_NEAR(panel->centre.y, c.panel.y, 1e-3);
  }
  // The three heights cover the slope and both clamps: 100 would give -0.33 and is raised to 0.62,
  // and 2000 would give about 7.2 and is cut to 1.2.
  EXPECT_NEAR(TouchControls::expedition_button_limit(360), 0.698f, 5e-4);
  EXPECT_FLOAT_EQ(TouchControls::expedition_button_limit(100), 0.62f);
  EXPECT_FLOAT_EQ(TouchControls::expedition_button_limit(2000), 1.2f);
}

// The radius follows from the caption, the context and the scale, not from whether the button is
// on screen. That is why the village can be asked for INPUT_ROLL while the scene offers no roll.
TEST_F(TouchTest, ButtonRadiiPerCaptionAndContext) {
  start_touch();
  touch->touch_stick_setting("joystick_size", 2);  // bs 1.275
  const float bs = 1.275f;
  struct Case {
    const char* context;
    const char* caption;
    float radius;
  };
  const Case cases[] = {
      {"village", "INPUT_PANEL", 34.0f},
      {"village", "INPUT_TOOL_BUTTON", 54 * bs},
      // On a 720 px safe height the expedition caps the scale at 1.2.
      {"expedition", "INPUT_ATTACK_BUTTON", 54 * 1.2f},
      {"village", "INPUT_CAST_BUTTON", 42 * bs},
      {"village", "INPUT_INTERACT_BUTTON", 46 * bs},
      {"roam", "INPUT_INTERACT_BUTTON", 52 * bs},
      {"build", "INPUT_CANCEL_BUTTON", 48 * bs},
      {"village", "INPUT_ROLL", 46 * bs},
      {"build", TouchControls::ZOOM_OUT, 36 * bs},
      {"build", "+", 36 * bs},
      {"build", "INPUT_TAP", 42 * bs},
      {"village", "INPUT_PICKUP_BUTTON", 42 * bs},
  };
  for (const Case& c : cases) {
    scene()->context = c.context;
    // The stored context decides the radius, so it has to be refreshed first: the interact button
    // is 46 units in the village and 52 in roam, before scaling.
    touch->refresh_touch_context();
    EXPECT_NEAR(touch->button_radius(c.caption), c.radius, 1e-4) << c.caption << " " << c.context;
  }
}

TEST_F(TouchTest, TheSceneIsAskedWithDefaultsForWhatItLacks) {
  start_touch();  // no scene at all
  EXPECT_EQ(touch->touch_mode(), "village");
  EXPECT_TRUE(touch->touch_menu()) << "a scene without touch_has_menu gets the panel";
  EXPECT_EQ(touch->tool_caption(), "INPUT_TOOL_BUTTON");

  scene()->context = "expedition";
  touch->refresh_touch_context();
  EXPECT_EQ(touch->tool_caption(), "INPUT_ATTACK_BUTTON");
  scene()->caption = "INPUT_MINE";
  touch->refresh_touch_context();
  EXPECT_EQ(touch->tool_caption(), "INPUT_MINE");
  // The scene's caption changes the text on the button, not its identity. The list still calls it
  // INPUT_ATTACK_BUTTON, so the radius and key lookups, which go by that name, are unaffected.
  EXPECT_NEAR(touch->button_radius("INPUT_ATTACK_BUTTON"), 54.0f, 1e-4);
  scene()->context = "build";  // the build context keeps its default caption
  touch->refresh_touch_context();
  EXPECT_EQ(touch->tool_caption(), "INPUT_TOOL_BUTTON");

  // A menu forces the village context and offers nothing but the zoom answer.
  scene()->clear();
  scene()->menu = true;
  scene()->context = "roam";
  // Zoom is taken from the scene even under a menu, while roll, cast, craft and the panel are
  // forced to false, so the same true values end up differently below.
  scene()->zoom = scene()->roll = scene()->cast = scene()->craft = true;
  touch->refresh_touch_context();
  EXPECT_TRUE(touch->menu_only());
  EXPECT_EQ(touch->touch_mode(), "village");
  EXPECT_TRUE(touch->touch_camera());
  EXPECT_FALSE(touch->touch_roll() || touch->touch_cast() || touch->touch_craft() ||
               touch->touch_menu());
}

TEST_F(TouchTest, TheContextIsReaskedEveryTwelfthOfASecondInTouchModeOnly) {
  start_touch();
  scene()->context = "roam";
  step(1, 0.05);
  EXPECT_EQ(touch->touch_mode(), "roam") << "the first frame asks at once";
  scene()->context = "build";
  // The two steps bracket the interval: 0.1 s after the first answer the old context still holds,
  // and 0.13 s after it the new one is in.
  step(1, 0.1);
  EXPECT_EQ(touch->touch_mode(), "roam");
  step(1, 0.03);
  EXPECT_EQ(touch->touch_mode(), "build");
  touch->switch_mode(Controls::KEYBOARD);
  scene()->context = "expedition";
  // Half a second is several intervals long, so the new context would have arrived if the overlay
  // were still asking.
  step(10, 0.05);
  EXPECT_EQ(touch->touch_mode(), "build") << "the last answers stay outside TOUCH mode";
}

TEST_F(TouchTest, TheBuildStyleTogglesAndGoesBackToTapOnAContextChange) {
  scene()->context = "build";
  start_touch();
  down(0, {1068, 538});  // the style button
  up(0, {1068, 538});
  EXPECT_EQ(touch->style_index(), 1);
  // Index 1 is the place after cancel in the build list. Its caption comes from the style index,
  // so the toggle shows up as a new name in the same spot.
  EXPECT_EQ(touch->buttons()[1].caption, "INPUT_PAN_MODE");
  EXPECT_TRUE(take_log().empty()) << "the style button holds no key";
  scene()->context = "village";
  // This refresh in between is needed: the style resets when the stored context differs from the
  // new one, and build followed directly by build would keep it.
  touch->refresh_touch_context();
  scene()->context = "build";
  touch->refresh_touch_context();
  EXPECT_EQ(touch->style_index(), 0);
  // Entering a menu and leaving it also goes back to tap.
  down(0, {1068, 538});
  up(0, {1068, 538});
  scene()->menu = true;
  // The menu changes both menu_only and the context, which it forces to the village, and either
  // change resets the style.
  touch->refresh_touch_context();
  scene()->menu = false;
  touch->refresh_touch_context();
  EXPECT_EQ(touch->style_index(), 0);
}

TEST_F(TouchTest, ButtonsHoldTheirKeyUntilTheirFingerLifts) {
  start_touch();
  down(3, {1176, 606});  // tool
  EXPECT_EQ(take_log(), (Log{"+C"}));
  EXPECT_TRUE(Controls::state().touch_facing_aim);
  EXPECT_EQ(touch->pressed_buttons().at(3), "INPUT_TOOL_BUTTON");
  move(3, {600, 300});  // slides off: still held
  EXPECT_TRUE(input.is_key_pressed(engine::KEY_C));
  // The hit test includes the edge: the radius is 46 at scale 1 and this point lies 46 units
  // straight below the centre.
  down(4, {1070, 538 + 46});  // exactly on the interact button's rim
  EXPECT_EQ(take_log(), (Log{"+X"}));
  // Lifted far from the button on purpose: the release goes by the finger number, not by where the
  // finger ends up.
  up(4, {0, 0});
  up(3, {600, 300});
  EXPECT_EQ(take_log(), (Log{"-X", "-C"}));
  EXPECT_FALSE(Controls::state().touch_facing_aim);
  EXPECT_TRUE(touch->pressed_buttons().empty());
  // Overlapping buttons: the first in list order wins (roll before zoom out).
  scene()->roll = scene()->zoom = true;
  touch->refresh_touch_context();
  // The point is about 27.7 units from both centres, (1188, 482) and (1138, 458), so distance
  // cannot decide between them and list order must.
  down(0, {1163, 470});  // inside both the roll (46) and the zoom-out (36) circles
  EXPECT_EQ(take_log(), (Log{"+Space"}));
  EXPECT_TRUE(scene()->calls.empty());
  // A cancelled touch has to release the key as well, or Space would stay held.
  cancel(0, {1163, 470});
  EXPECT_EQ(take_log(), (Log{"-Space cancelled"}));
}

// Build lists the zoom buttons whatever the scene answers, so the check sits in the press itself.
// The first tap hits the plus button and must do nothing.
TEST_F(TouchTest, ZoomButtonsZoomOnlyWhileTheSceneOffersZoom) {
  scene()->context = "build";
  start_touch();
  down(0, {1218, 460});
  up(0, {1218, 460});
  EXPECT_TRUE(scene()->calls.empty());
  scene()->zoom = true;
  touch->refresh_touch_context();
  down(0, {1218, 460});
  up(0, {1218, 460});
  down(0, {1138, 460});
  up(0, {1138, 460});
  EXPECT_EQ(scene()->calls, (std::vector<std::string>{"zoom in", "zoom out"}));
  // Zooming calls the scene directly and has no key of its own.
  EXPECT_TRUE(take_log().empty());
}

TEST_F(TouchTest, StickSettingsApplyAndTurningTheStickOffReleasesIt) {
  start_touch();
  const struct {
    nlohmann::json size;
    float scale;
  } sizes[] = {{0, 1.0f}, {1, 1.25f}, {2, 1.5f}, {7, 1.5f}, {-3, 1.0f}, {"big", 1.0f}};
  // Sizes beyond the list go to its nearer end, 7 to 1.5 and -3 to 1.0, and text counts as the
  // smallest size.
  for (const auto& c : sizes) {
    touch->touch_stick_setting("joystick_size", c.size);
    EXPECT_FLOAT_EQ(touch->stick_scale(), c.scale) << c.size.dump();
  }
  touch->touch_stick_setting("joystick_size", 0);
  touch->touch_stick_setting("language", "en");  // ignored
  EXPECT_FLOAT_EQ(touch->stick_scale(), 1.0f);

  down(0, {100, 650});  // the village stick zone
  move(0, {140, 650});
  EXPECT_TRUE(touch->stick_down());
  EXPECT_GT(Controls::state().stick.x, 0.5f);
  // Switched off in mid-drag: the finger must be forgotten and the shared stick zeroed, or the
  // last tilt would stay in Controls::state().
  touch->touch_stick_setting("virtual_joystick", false);
  EXPECT_FALSE(touch->stick_down());
  EXPECT_EQ(Controls::state().stick, glm::vec2(0.0f));
  up(0, {140, 650});
  down(1, {100, 650});
  EXPECT_FALSE(touch->stick_down()) << "no stick while it is disabled";
}

}  // namespace
}  // namespace game::testing
