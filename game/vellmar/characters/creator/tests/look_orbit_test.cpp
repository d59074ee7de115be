// The turntable's spin, the zoom's range, the camera's framing and the undo history.
#include "game/vellmar/characters/creator/look_orbit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vellmar {
namespace {

// Checks the motion and history behind the look screens without a scene: Zoom, OrbitCamera,
// Turntable and LookHistory are used as plain values and time is passed in by hand. A Zoom or
// Turntable is first given its input and moves when advance or step is called, so the tests set,
// step and then read. The turntable's result is compared with fine_turn, a slow numeric sum of the
// same motion.
TEST(Zoom, StaysInRangeOverManyWheelStepsAndPinches) {
  Zoom z;
  for (int i = 0; i < 50; ++i) {
    z.wheel(true);
    // Twenty frames are a third of a second, longer than the quarter-second ease, so each wheel
    // step lands before the next.
    for (int f = 0; f < 20; ++f) z.advance(1.0f / 60);
    EXPECT_GE(z.distance, OrbitCamera::MIN_ZOOM);
  }
  EXPECT_FLOAT_EQ(z.target, OrbitCamera::MIN_ZOOM);
  for (int i = 0; i < 50; ++i) {
    z.wheel(false);
    z.advance(0.3f);
    EXPECT_LE(z.distance, OrbitCamera::MAX_ZOOM);
  }
  EXPECT_FLOAT_EQ(z.target, OrbitCamera::MAX_ZOOM);
  // Zero, negative and near-zero factors are those that plain arithmetic would turn into an
  // endless, negative or vanishing distance; the range must hold for them as well.
  for (float factor : {5.0f, 0.0f, -3.0f, 1e-6f, 100.0f}) {
    z.pinch(factor);
    z.advance(0.3f);
    EXPECT_GE(z.distance, OrbitCamera::MIN_ZOOM);
    EXPECT_LE(z.distance, OrbitCamera::MAX_ZOOM);
  }
  // The ease lands on the target after a quarter second and not before.
  z.set(2.78f);
  z.request(1.34f);
  z.advance(0.125f);
  // Half the time covers half the way: 2.06 between 2.78 and 1.34.
  EXPECT_NEAR(z.distance, (2.78f + 1.34f) / 2, 1e-4f);
  z.advance(0.125f);
  EXPECT_FLOAT_EQ(z.distance, 1.34f);
  // False tells the caller that there is nothing left to ease.
  EXPECT_FALSE(z.advance(0.1f));
}

TEST(OrbitCamera, FramingStopsChangingPastTheBodyAndFaceDistances) {
  // Past either end the aim stays put and the size is proportional to the distance, so zooming
  // further only scales the picture. Both distances of each pair lie at or beyond the same end.
  const OrbitFrame near = OrbitCamera::frame(0.3f, 1.16f), nearer = OrbitCamera::frame(0.3f, 1.02f);
  EXPECT_FLOAT_EQ(near.aim.y, nearer.aim.y);
  EXPECT_NEAR(near.size / 1.16f, nearer.size / 1.02f, 1e-6f) << "size per unit of distance";
  const OrbitFrame far = OrbitCamera::frame(0.3f, 2.78f), farther = OrbitCamera::frame(0.3f, 3.4f);
  EXPECT_FLOAT_EQ(far.aim.y, farther.aim.y);
  EXPECT_NEAR(far.size / 2.78f, farther.size / 3.4f, 1e-6f);
  EXPECT_GT(near.aim.y, far.aim.y) << "closer aims at the face";
  // The eye sits 4.5 from the aim at the camera's pitch.
  const engine::Vec3 d{far.position.x - far.aim.x, far.position.y - far.aim.y,
                       far.position.z - far.aim.z};
  EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 4.5f, 1e-4f);
  // The height of the eye above the aim depends on the pitch alone; the yaw of 0.3 must not enter
  // into it.
  EXPECT_NEAR(d.y, 4.5f * std::sin(OrbitCamera::PITCH), 1e-4f);
}

// The yaw a fine-stepped velocity approach covers in `dt`.
float fine_turn(float velocity, float target, float response, float dt) {
  const int n = 20000;
  const float h = dt / n;
  double yaw = 0.0, v = velocity;
  for (int i = 0; i < n; ++i) {
    // The speed decays exactly over each small step, so only the sum of the yaw is approximate.
    const double v_next = target + (v - target) * std::exp(-response * h);
    // Mean of the speeds at both ends of the step, times its length. Summing in double keeps the
    // rounding of 20000 small additions down.
    yaw += (v + v_next) * 0.5 * h;
    v = v_next;
  }
  return float(yaw);
}

TEST(Turntable, EachStepIsTheExactIntegralOfTheApproach) {
  // Cases with pixels are drags, those without are coasting. The longest, 0.08 s, is just at the
  // cap on a step, so none is cut short.
  const struct {
    float velocity, pixels, seconds;
  } cases[] = {{0.0f, -40.0f, 1.0f / 60},
               {2.0f, 0.0f, 1.0f / 30},
               {-4.0f, 25.0f, 0.05f},
               {5.0f, 0.0f, 0.08f}};
  for (const auto& c : cases) {
    Turntable t;
    t.yaw = 0.0f;
    t.velocity = c.velocity;
    t.gathered = c.pixels;
    // Gathered pixels turn into a speed through the step's time: the same pixels in half the time
    // ask for twice the speed, up to the clamp below.
    const float drive = Turntable::POINTER_GAIN * c.pixels / (720.0f * c.seconds);
    const float target = std::clamp(drive, -Turntable::MAX_YAW_SPEED, Turntable::MAX_YAW_SPEED);
    const float response = drive != 0.0f ? Turntable::DRAG_RESPONSE : Turntable::STOP_RESPONSE;
    ASSERT_TRUE(t.step(c.seconds, 720.0f));
    EXPECT_NEAR(t.yaw, fine_turn(c.velocity, target, response, c.seconds), 2e-5f);
    EXPECT_FLOAT_EQ(t.gathered, 0.0f);
  }
}

TEST(Turntable, LongFramesAreCappedAndCoastingStopsAtExactlyZero) {
  Turntable t;
  t.yaw = 0.0f;
  t.gathered = -100000.0f;  // a wild fling in one long frame
  ASSERT_TRUE(t.step(0.5f, 720.0f));
  // The half-second frame counts as 0.08 s, which bounds the turn even at full speed.
  EXPECT_LE(std::abs(t.yaw), Turntable::MAX_YAW_SPEED * 0.08f + 1e-5f);
  EXPECT_LE(std::abs(t.velocity), Turntable::MAX_YAW_SPEED);
  int frames = 0;
  // An exponential approach never quite reaches zero, so the step has to snap the speed there. The
  // limit of 1000 keeps the loop from hanging if it does not.
  while (t.velocity != 0.0f && frames < 1000) {
    t.step(1.0f / 60, 720.0f);
    ++frames;
  }
  EXPECT_EQ(t.velocity, 0.0f);
  EXPECT_LT(frames, 200);
  EXPECT_FALSE(t.moving());
  const float rest = t.yaw;
  EXPECT_FALSE(t.step(1.0f / 60, 720.0f)) << "nothing drives: the update stops";
  EXPECT_FALSE(t.step(0.0f, 720.0f));
  EXPECT_EQ(t.yaw, rest);
  // The yaw wraps into [-pi, pi].
  t.button_turn = 1;
  // Ten seconds of a held button.
  for (int i = 0; i < 600; ++i) t.step(1.0f / 60, 720.0f);
  EXPECT_LE(std::abs(t.yaw), std::numbers::pi_v<float>);
  t.stop();
  EXPECT_FALSE(t.moving());
}

TEST(LookHistory, KeepsTheLastThirtyTwoAndSkipsRepeats) {
  LookHistory h;
  engine::Value out;
  EXPECT_FALSE(h.pop(out));
  EXPECT_TRUE(out.is_null()) << "an empty undo leaves things as they are";
  // Pushes 0 to 32. The last push drops 0, leaving 1 to 32.
  for (int i = 0; i < 33; ++i) h.push({{"eyes", i}});
  EXPECT_EQ(h.size(), 32u);
  h.push({{"eyes", 32}});
  EXPECT_EQ(h.size(), 32u) << "equal to the top: not pushed";
  ASSERT_TRUE(h.pop(out));
  EXPECT_EQ(out["eyes"], 32);
  // A failed pop leaves out alone, so after the loop it still holds the last entry taken off.
  while (h.pop(out)) {
  }
  EXPECT_EQ(out["eyes"], 1) << "the oldest entry was dropped";
}

}  // namespace
}  // namespace vellmar
