// The town camera: outdoor and room targets, the talk and story close-ups that fit everyone, the
// easing, a pose at rest, and the view volume the street pets are shown in.
#include "game/vellmar/town/stage/town_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace vellmar {
namespace {

constexpr double WIDE = 16.0 / 9.0;

// The largest horizontal and vertical extent of the points on the picture, from its middle.
struct Extent {
  double x = 0.0, y = 0.0;
};
Extent on_picture(const TownCamera& cam, const std::vector<glm::dvec3>& points) {
  Extent e;
  for (const glm::dvec3& p : points) {
    e.x = std::max(e.x, std::abs(glm::dot(p - cam.focus, TownCamera::right())));
    e.y = std::max(e.y, std::abs(glm::dot(p - cam.focus, TownCamera::up())));
  }
  return e;
}

TEST(TownCamera, AxesLookDownTheDiagonal) {
  const glm::dvec3 r = TownCamera::right(), u = TownCamera::up();
  EXPECT_NEAR(glm::length(r), 1.0, 1e-12);
  EXPECT_NEAR(glm::length(u), 1.0, 1e-12);
  EXPECT_NEAR(glm::dot(r, TownCamera::OFFSET), 0.0, 1e-9);
  EXPECT_NEAR(r.y, 0.0, 1e-12);
  EXPECT_GT(u.y, 0.0) << "up points up";
  TownCamera cam;
  cam.focus = {3, 1, 4};
  cam.pose({}, true, 0.0);
  const engine::Vec3 er = engine::camera_right(cam.lens), eu = engine::camera_up(cam.lens);
  EXPECT_NEAR(er.x, r.x, 1e-5);
  EXPECT_NEAR(er.z, r.z, 1e-5);
  EXPECT_NEAR(eu.y, u.y, 1e-5);
  EXPECT_EQ(cam.lens.projection, engine::Camera::Projection::ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(cam.lens.far_plane, 72.0f);
}

TEST(TownCamera, TargetsOutdoorsAndInARoom) {
  CameraTarget out;
  out.position_2d = {86, 44};
  out.ground = 0.3;
  out.zoom = 10.4;
  const TownCamera::Aim a = TownCamera::aim_for(out);
  EXPECT_EQ(a.framing, TownCamera::Framing::OUTDOORS);
  EXPECT_NEAR(a.point.x, 86, 1e-12);
  EXPECT_NEAR(a.point.y, 0.52, 1e-12);
  EXPECT_NEAR(a.point.z, 44, 1e-12);
  EXPECT_DOUBLE_EQ(a.span, 10.4);
  struct Case {
    double aspect, room_zoom, span;
  };
  // A 6 x 4 room: s = 10, so 0.41 s + 1.6 = 5.7 against (0.71 s + 1.25) / aspect.
  const std::vector<Case> cases{
      {2.0, 1.0, 5.7},                    // wide: the depth rule
      {1.0, 1.0, 8.35},                   // square: the width rule
      {0.05, 1.0, 83.5},                  // a sliver: aspect held at 0.1
      {2.0, 1.25, 5.7 * 1.25},            // zoomed out
  };
  for (const Case& c : cases) {
    CameraTarget room;
    room.aspect = c.aspect;
    room.room = MapRect{{10, 20}, {6, 4}};
    room.room_zoom = c.room_zoom;
    const TownCamera::Aim r = TownCamera::aim_for(room);
    EXPECT_EQ(r.framing, TownCamera::Framing::ROOM);
    EXPECT_NEAR(r.span, c.span, 1e-9) << c.aspect;
    EXPECT_NEAR(r.point.x, 13, 1e-12);
    EXPECT_NEAR(r.point.y, 0.42, 1e-12);
    EXPECT_NEAR(r.point.z, 22, 1e-12);
  }
}

TEST(TownCamera, TalkCloseUpFitsThePairAboveTheMiddle) {
  struct Case {
    const char* what;
    glm::dvec3 partner;
    bool wider;  // the span grows past 5.3
  };
  const glm::dvec3 hero{40, 0, 30};
  const std::vector<Case> cases{
      {"face to face", hero + glm::dvec3{1.0, 0, 0}, false},
      {"far to the side", hero + TownCamera::right() * 9.0, true},
      {"far up the picture", hero + glm::dvec3{-6, 0, -6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraTarget t;
    t.aspect = WIDE;
    t.zoom = 10.4;
    t.hero = hero;
    t.partner = c.partner;
    TownCamera cam;
    cam.pose(t, true, 0.0);
    EXPECT_EQ(cam.framing, TownCamera::Framing::TALK);
    if (c.wider) {
      EXPECT_GT(cam.span, 5.3);
    } else {
      EXPECT_NEAR(cam.span, std::min(10.4 * 0.74, 5.3), 1e-9);
    }
    const Extent e = on_picture(cam, {hero, c.partner});
    EXPECT_LE(e.x, cam.span * WIDE / 2.0 + 1e-9) << "both fit across";
    EXPECT_LE(e.y, cam.span / 2.0 + 1e-9) << "both fit up and down";
    // Above the middle: the pair's midpoint is higher on the picture than the focus.
    const glm::dvec3 mid = (hero + c.partner) * 0.5;
    EXPECT_NEAR(glm::dot(mid - cam.focus, TownCamera::up()),
                0.22 * cam.span - 0.28 * TownCamera::up().y, 1e-9);
  }
}

TEST(TownCamera, StoryCloseUpFitsTheWholeCast) {
  CameraTarget t;
  t.aspect = 844.0 / 390.0;
  t.zoom = 8.2;
  t.hero = {40, 0, 30};
  t.story_actors = {{43, 0, 27}, {37, 0.2, 33}, {41, 0, 36}};
  TownCamera cam;
  cam.pose(t, true, 0.0);
  EXPECT_EQ(cam.framing, TownCamera::Framing::STORY);
  std::vector<glm::dvec3> cast = t.story_actors;
  cast.push_back(t.hero);
  const Extent e = on_picture(cam, cast);
  EXPECT_LE(e.x, cam.span * t.aspect / 2.0);
  EXPECT_LE(e.y, cam.span / 2.0);
  EXPECT_GT(cam.span, 5.1);
  // A cast standing close keeps the story's close-up span; a talk outranks a story.
  t.story_actors = {{40.5, 0, 30}};
  EXPECT_NEAR(TownCamera::aim_for(t).span, std::min(8.2 * 0.68, 5.1), 1e-9);
  t.partner = glm::dvec3{41, 0, 30};
  EXPECT_EQ(TownCamera::aim_for(t).framing, TownCamera::Framing::TALK);
}

TEST(TownCamera, EasingRatesAndAPoseAtRest) {
  CameraTarget out;
  out.position_2d = {10, 0};
  out.zoom = 12.0;
  TownCamera cam;  // at the origin, span 10.4
  ASSERT_TRUE(cam.pose(out, false, 0.1));
  const double aim_k = 1.0 - std::exp(-0.1 * 9.0), span_k = 1.0 - std::exp(-0.1 * 6.2);
  EXPECT_NEAR(cam.focus.x, 10.0 * aim_k, 1e-9);
  EXPECT_NEAR(cam.span, 10.4 + 1.6 * span_k, 1e-9);
  EXPECT_NEAR(cam.lens.position.x, cam.focus.x + 18.0, 1e-4);
  EXPECT_NEAR(cam.lens.position.y, cam.focus.y + 18.0, 1e-4);
  EXPECT_FLOAT_EQ(cam.lens.ortho_height, static_cast<float>(cam.span));
  // A close-up eases at 4.6 for both.
  CameraTarget talk = out;
  talk.hero = {10, 0, 0};
  talk.partner = glm::dvec3{11, 0, 0};
  TownCamera close;
  const TownCamera::Aim a = TownCamera::aim_for(talk);
  close.pose(talk, false, 0.1);
  const double k = 1.0 - std::exp(-0.1 * 4.6);
  EXPECT_NEAR(close.focus.x, a.point.x * k, 1e-9);
  EXPECT_NEAR(close.span, 10.4 + (a.span - 10.4) * k, 1e-9);
  // Almost there: it snaps. Then, at rest, a pose changes nothing and says so.
  close.focus = a.point + glm::dvec3{0.0005, 0, 0};
  close.span = a.span + 0.0005;
  EXPECT_TRUE(close.pose(talk, false, 0.016));
  EXPECT_EQ(close.focus, a.point);
  EXPECT_EQ(close.span, a.span);
  const engine::Camera before = close.lens;
  close.lens.ortho_height = 99.0f;  // what a rest must not touch
  EXPECT_FALSE(close.pose(talk, false, 0.016));
  EXPECT_FLOAT_EQ(close.lens.ortho_height, 99.0f);
  close.lens = before;
  // Outdoors a pose never rests: the follow always runs.
  TownCamera follow;
  follow.pose(out, true, 0.0);
  EXPECT_TRUE(follow.pose(out, false, 0.016));
}

TEST(TownCamera, PetsShowWithinAUnitOfTheViewVolume) {
  CameraTarget out;
  out.position_2d = {40, 30};
  out.zoom = 10.4;
  TownCamera cam;
  cam.pose(out, true, 0.0);
  const glm::dvec3 c = cam.focus, r = TownCamera::right();
  const double half_w = 10.4 * WIDE / 2.0;
  struct Case {
    glm::dvec3 at;
    bool shown;
  };
  const std::vector<Case> cases{
      {c, true},
      {c + r * (half_w + 0.9), true},
      {c + r * (half_w + 1.1), false},
      {c - r * (half_w + 0.9), true},
      {c + TownCamera::up() * (5.2 + 1.1), false},
  };
  for (const Case& k : cases) EXPECT_EQ(cam.near_view(k.at, WIDE), k.shown);
}

}  // namespace
}  // namespace vellmar
