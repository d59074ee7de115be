// Touch gestures as scripted finger sequences on a fake clock: list taps and drags, flings,
// pinches, long presses, the pointer delay, the stick, direct touches and popups.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/presentation/tests/touch_fixture.hpp"
#include "game/presentation/touch_marks.hpp"

namespace game::testing {
namespace {

using engine::ui::Button;
using engine::ui::ScrollContainer;
using engine::ui::VBoxContainer;
using Calls = std::vector<std::string>;

class GestureTest : public TouchTest {
 protected:
  ~GestureTest() override {
    for (engine::Node* n : extra) tree.root()->remove_child(n);
  }
  // A 400 x 300 list at the top left of twenty 60 px rows; `clicks` counts each row's presses.
  ScrollContainer* list() {
    auto box = std::make_unique<VBoxContainer>("Rows");
    for (int i = 0; i < 20; ++i) {
      auto row = std::make_unique<Button>("Row" + std::to_string(i), "row");
      row->set_custom_minimum_size({400, 60});
      row->pressed.connect([this, i] { clicks.push_back(i); });
      box->add_child(std::move(row));
    }
    box->add_theme_constant_override("separation", 0);
    auto scroll = std::make_unique<ScrollContainer>("List");
    scroll->add_child(std::move(box));
    scroll->set_position({0, 0});
    scroll->set_size({400, 300});
    ScrollContainer* s = tree.root()->add_child(std::move(scroll));
    extra.push_back(s);
    gui.layout();
    return s;
  }
  engine::ui::Control* item(engine::ui::Rect2 r) {
    auto b = std::make_unique<Button>("Item", "item");
    b->set_position(r.position);
    b->set_size(r.size);
    b->pressed.connect([this] { clicks.push_back(100); });
    engine::ui::Control* c = tree.root()->add_child(std::move(b));
    extra.push_back(c);
    gui.layout();
    return c;
  }
  std::vector<int> clicks;
  std::vector<engine::Node*> extra;
};

TEST_F(GestureTest, AListTapClicksOnReleaseAndATenPixelDragScrollsInstead) {
  ScrollContainer* s = list();
  start_touch();
  down(0, {100, 90});
  EXPECT_TRUE(take_log().empty()) << "nothing until the finger lifts";
  EXPECT_EQ(touch->scroll_finger(), 0);
  move(0, {100, 84});  // 6 px: not yet a drag
  up(0, {100, 84});
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(s->scroll_vertical(), 0.0f);

  clicks.clear();
  down(0, {100, 90});
  move(0, {100, 80});  // 10 px up: the content follows the finger
  EXPECT_TRUE(touch->scroll_active());
  EXPECT_FLOAT_EQ(s->scroll_vertical(), 10.0f);
  move(0, {100, 95});
  EXPECT_FLOAT_EQ(s->scroll_vertical(), 0.0f) << "clamped at the top";
  move(0, {100, 60});
  up(0, {100, 60});
  EXPECT_FLOAT_EQ(s->scroll_vertical(), 35.0f);
  EXPECT_TRUE(take_log().empty());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(GestureTest, AFlingCoastsWithExponentialDecayOnlyWhenLiftedRightAfterTheLastMove) {
  ScrollContainer* s = list();
  start_touch();
  const auto drag_up = [&](std::int64_t lift_after_us) {
    down(0, {100, 280});
    move(0, {100, 270});  // activates
    for (int i = 1; i <= 4; ++i) {
      wait_us(16000);
      move(0, {100, 270.0f - 20.0f * i});  // 20 px per 16 ms: 1250 px/s
    }
    wait_us(lift_after_us);
    up(0, {100, 190});
  };
  drag_up(80000);
  ASSERT_TRUE(touch->flinging());
  const float v0 = touch->fling_velocity().y;
  // 0.45-weight blend toward 1250 px/s four times.
  EXPECT_NEAR(v0, 1250.0f * (1.0f - std::pow(0.55f, 4.0f)), 0.5f);
  const float before = s->scroll_vertical();
  step(1, 0.02);
  EXPECT_NEAR(touch->fling_velocity().y, v0 * std::exp(-6.5f * 0.02f), 0.01f);
  EXPECT_NEAR(s->scroll_vertical(), before + std::trunc(v0 * 0.02f), 1.0f);
  // It coasts until below 18 px/s: from ~1140 px/s that takes ln(1140/18)/6.5 = 0.64 s.
  step(30, 0.02);
  EXPECT_TRUE(touch->flinging());
  step(3, 0.02);
  EXPECT_FALSE(touch->flinging());
  EXPECT_TRUE(clicks.empty());

  // Lifted 100 ms after the last move: no coasting.
  s->set_scroll_vertical(0);
  drag_up(100000);
  EXPECT_FALSE(touch->flinging());
  // A new touch stops a fling at once.
  drag_up(1000);
  ASSERT_TRUE(touch->flinging()) << s->scroll_vertical() << " " << touch->fling_velocity().y;
  down(1, {700, 100});
  EXPECT_FALSE(touch->flinging());
  up(1, {700, 100});
}

TEST_F(GestureTest, PinchZoomsOnChangesOfTwoPixelsAndNeverWithFingersCloserThanFour) {
  scene()->zoom = true;
  start_touch();
  down(0, {700, 300});  // open ground: the press waits for the pointer delay
  down(1, {800, 300});
  EXPECT_EQ(touch->pinch_fingers().size(), 2u);
  EXPECT_FLOAT_EQ(touch->pinch_distance(), 100.0f);
  EXPECT_EQ(scene()->calls, (Calls{"preview 700,300", "cancel"}));
  EXPECT_EQ(touch->pointer_finger(), -1);
  scene()->calls.clear();
  move(1, {801, 300});  // 1 px
  EXPECT_TRUE(scene()->calls.empty());
  move(1, {802, 300});  // 2 px from the last zoom
  EXPECT_EQ(scene()->calls, (Calls{"pinch 1.020"}));
  scene()->calls.clear();
  move(1, {703, 300});  // 3 px apart
  EXPECT_TRUE(scene()->calls.empty());
  move(1, {706, 300});
  EXPECT_EQ(scene()->calls, (Calls{"pinch 0.058"}));
  scene()->calls.clear();
  move(1, {702, 300});  // closer than 4 again
  EXPECT_TRUE(scene()->calls.empty());
  up(1, {702, 300});
  move(0, {600, 300});  // the finger left behind zooms no more
  EXPECT_TRUE(scene()->calls.empty());
  up(0, {600, 300});
  step(20, 0.02);
  EXPECT_TRUE(take_log().empty()) << "a pinch clicks nothing";
}

TEST_F(GestureTest, ALongPressInspectsAndClicksNothingWhileAShorterPressClicks) {
  engine::ui::Control* it = item({{500, 100}, {200, 200}});
  std::vector<std::string> shown;
  set_inspect_item(*it, [&](glm::vec2 local) {
    shown.push_back("show " + std::to_string(int(local.x)) + "," + std::to_string(int(local.y)));
    return true;
  });
  set_dismiss_item(*it, [&] { shown.push_back("dismiss"); });
  start_touch();

  down(0, {600, 150});
  step(1, 0.44);
  EXPECT_TRUE(shown.empty());
  step(1, 0.02);  // 0.46 s
  EXPECT_EQ(shown, (Calls{"show 100,50"}));
  up(0, {600, 150});
  EXPECT_TRUE(take_log().empty());
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(shown.size(), 1u) << "the details stay until the next touch";

  down(0, {600, 150});  // the next touch dismisses them
  EXPECT_EQ(shown.back(), "dismiss");
  step(1, 0.3);
  up(0, {600, 150});
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));
  EXPECT_EQ(clicks, (std::vector<int>{100}));

  // Sliding 10 px before anything showed presses at once; nothing is inspected.
  shown.clear();
  down(0, {600, 150});
  move(0, {610, 150});
  EXPECT_EQ(take_log(), (Log{"+mouse1"}));
  step(30, 0.02);
  EXPECT_TRUE(shown.empty());
  up(0, {610, 150});
}

TEST_F(GestureTest, OnTheVillageGroundThePressWaitsForTheDelayOrASixPixelMove) {
  scene()->zoom = true;
  start_touch();
  down(0, {700, 300});
  EXPECT_EQ(scene()->calls, (Calls{"preview 700,300"}));
  EXPECT_NEAR(touch->pointer_delay(), 0.14, 1e-9);
  move(0, {705, 300});  // 5 px: ignored in the village
  EXPECT_EQ(Controls::state().pointer, glm::vec2(700, 300));
  step(1, 0.1);
  EXPECT_TRUE(take_log().empty());
  step(1, 0.05);
  EXPECT_EQ(take_log(), (Log{"+mouse1"}));
  up(0, {705, 300});
  EXPECT_EQ(take_log(), (Log{"-mouse1"}));

  // A move of more than 6 px presses at once, where the finger went down.
  std::vector<glm::vec2> at;
  down(0, {700, 300});
  move(0, {707, 300});
  ASSERT_FALSE(recorder->events.empty());
  EXPECT_EQ(take_log(), (Log{"+mouse1"}));
  EXPECT_EQ(gui.to_canvas(recorder->events.back().position), glm::vec2(700, 300));
  up(0, {707, 300});
  take_log();

  // A quick lift presses and releases where the finger went down.
  down(0, {700, 300});
  up(0, {702, 300});
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));

  // Without zoom there is nothing to wait for.
  scene()->zoom = false;
  touch->refresh_touch_context();
  down(0, {700, 300});
  EXPECT_EQ(take_log(), (Log{"+mouse1"}));
  cancel(0, {700, 300});
  EXPECT_EQ(take_log(), (Log{"-mouse1 cancelled"}));
}

TEST_F(GestureTest, TheStickReachesFullTiltAtNinetySixHundredthsOfItsTravel) {
  start_touch();
  struct Case {
    int size;
    float full_tilt_px;
  };
  for (const Case c : {Case{0, 53.76f}, Case{2, 80.64f}}) {
    touch->touch_stick_setting("joystick_size", c.size);
    down(0, {100, 650});
    move(0, {100 + c.full_tilt_px - 0.2f, 650});
    EXPECT_FALSE(Controls::sprinting()) << c.size;
    move(0, {100 + c.full_tilt_px + 0.01f, 650});
    EXPECT_TRUE(Controls::sprinting()) << c.size;
    EXPECT_NEAR(glm::length(Controls::state().stick), 0.96f, 1e-3f);
    move(0, {100 + 300.0f, 650});
    EXPECT_NEAR(glm::length(Controls::state().stick), 1.0f, 1e-5f) << "limited to length 1";
    up(0, {400, 650});
    EXPECT_EQ(Controls::state().stick, glm::vec2(0.0f));
  }
  EXPECT_TRUE(take_log().empty());
}

TEST_F(GestureTest, InTheStickZoneAQuickTapClicksAndATenPixelDragBecomesTheStick) {
  scene();
  start_touch();
  down(0, {100, 650});
  EXPECT_EQ(scene()->calls, (Calls{"preview 100,650"}));
  up(0, {104, 650});
  EXPECT_EQ(take_log(), (Log{"+mouse1", "-mouse1"}));
  EXPECT_EQ(Controls::state().pointer, glm::vec2(100, 650)) << "the village clicks the tap point";

  scene()->calls.clear();
  down(0, {100, 650});
  move(0, {109, 650});
  EXPECT_FALSE(touch->stick_dragged());
  EXPECT_EQ(Controls::state().stick, glm::vec2(0.0f));
  move(0, {110, 650});
  EXPECT_TRUE(touch->stick_dragged());
  EXPECT_EQ(scene()->calls, (Calls{"preview 100,650", "cancel"}));
  up(0, {110, 650});
  EXPECT_TRUE(take_log().empty());

  // Zones per context: build has a 240 px square, the expedition the left 52 %.
  struct Zone {
    const char* context;
    glm::vec2 point;
    bool stick;
  };
  const Zone zones[] = {
      {"village", {383, 433}, true},   {"village", {390, 650}, false},
      {"village", {100, 420}, false},  {"build", {239, 481}, true},
      {"build", {245, 650}, false},    {"expedition", {665, 100}, true},
      {"expedition", {670, 100}, false}, {"roam", {300, 500}, true},
  };
  for (const Zone& z : zones) {
    scene()->context = z.context;
    touch->refresh_touch_context();
    EXPECT_EQ(touch->_can_spawn_stick(z.point), z.stick) << z.context << " " << z.point.x;
  }
}

TEST_F(GestureTest, DirectTouchElementsGetTheirFingersInLocalCoordinates) {
  engine::ui::Control* slot = item({{600, 400}, {80, 80}});
  Calls got;
  set_direct_touch(*slot, [&](engine::InputEvent& e) {
    std::string kind = e.type == engine::InputType::SCREEN_DRAG ? "drag" : (e.pressed ? "down" : "up");
    if (e.canceled) kind += " cancelled";
    got.push_back(kind + " " + std::to_string(int(e.position.x)) + "," +
                  std::to_string(int(e.position.y)));
  });
  start_touch();
  down(2, {610, 420});
  move(2, {900, 100});
  up(2, {900, 100});
  EXPECT_EQ(got, (Calls{"down 10,20", "drag 300,-300", "up 300,-300"}));
  EXPECT_TRUE(take_log().empty());
  // A finger index reused without a lift cancels the old owner first.
  got.clear();
  down(2, {610, 420});
  down(2, {100, 100});
  EXPECT_EQ(got.front(), "down 10,20");
  EXPECT_EQ(got.back(), "up cancelled 0,0");
}

TEST_F(GestureTest, PopupsGetTheEmulatedMouseAndHeldFingersStillRelease) {
  auto popup = std::make_unique<engine::ui::Control>("Popup");
  popup->set_top_level(true);
  popup->set_position({300, 200});
  popup->set_size({300, 200});
  engine::ui::Control* p = tree.root()->add_child(std::move(popup));
  extra.push_back(p);
  start_touch();
  down(0, {900, 300});  // open ground without zoom: pressed at once
  EXPECT_EQ(take_log(), (Log{"+mouse1"}));
  gui.open_popup(p);
  step(1, 0.02);
  EXPECT_FALSE(touch->popup_emulation()) << "a held finger stays the layer's";
  up(0, {900, 300});
  EXPECT_EQ(take_log(), (Log{"-mouse1"}));
  step(1, 0.02);
  EXPECT_TRUE(touch->popup_emulation());
  EXPECT_TRUE(input.emulate_mouse_from_touch());
  down(1, {400, 300});  // goes to the popup as an emulated click
  EXPECT_EQ(touch->pointer_finger(), -1);
  gui.close_popup(p);
  step(1, 0.02);
  EXPECT_TRUE(touch->popup_emulation()) << "while a finger is still in the popup set";
  up(1, {400, 300});
  EXPECT_FALSE(touch->popup_emulation());
  EXPECT_FALSE(input.emulate_mouse_from_touch());
}

}  // namespace
}  // namespace game::testing
