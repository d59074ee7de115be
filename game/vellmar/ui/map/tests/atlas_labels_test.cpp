// The atlas labels on a host with a fixed camera: one world unit a pixel, straight down, so a
// place at (x, 0, z) is anchored at pixel (x + 640, z + 360).
#include "game/vellmar/ui/map/atlas_labels.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

using vec2 = engine::ui::vec2;

struct AtlasLabelsTest : testing::KitTest {
  AtlasHost host;
  AtlasLabels* labels = nullptr;

  AtlasLabelsTest() {
    gui.set_window_size({1280, 720});
    engine::Camera cam;
    cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    cam.ortho_height = 720.0f;
    cam.position = {0.0f, 50.0f, 0.0f};
    cam.target = {0.0f, 0.0f, 0.0f};
    cam.up = {0.0f, 0.0f, -1.0f};
    cam.far_plane = 100.0f;
    host.camera = cam;
    host.view_size = {1280, 720};
    host.location = "Vellmar";
    host.player = {1200 - 640.0f, 0.0f, 40 - 360.0f};  // out of the cases' way, top right
    auto l = std::make_unique<AtlasLabels>();
    l->set_size({1280, 720});
    labels = add(std::move(l));
    labels->set_atlas(&host);
  }
  // A place at layer pixel `at`.
  AtlasPlaceRecord place(const std::string& title, vec2 at, bool major = false,
                         const std::string& kind = "") {
    AtlasPlaceRecord p;
    p.title = title;
    p.anchor = {at.x - 640.0f, 0.0f, at.y - 360.0f};
    p.major = major;
    p.kind = kind;
    p.region = "village";
    p.map_point = {at.x, at.y};
    return p;
  }
  bool labelled(const std::string& title) { return labels->font_size_of(title).has_value(); }
};

TEST_F(AtlasLabelsTest, MinorHomesShowOnlyWhenZoomedInAndCrowdedMinorsGiveWay) {
  host.landmarks = {place("home", {400, 300}, false, "home"), place("well", {700, 300}),
                    place("shed", {730, 300})};
  host.zoom = 1.0f;
  labels->redraw();
  EXPECT_FALSE(labelled("home"));
  EXPECT_TRUE(labelled("well"));
  EXPECT_FALSE(labelled("shed")) << "30 px from a minor label already drawn";
  host.zoom = 2.0f;
  labels->redraw();
  ASSERT_TRUE(labelled("home"));
  EXPECT_EQ(*labels->font_size_of("home"), 19);
  EXPECT_TRUE(labelled("shed")) << "zoomed in, it finds room of its own";
}

TEST_F(AtlasLabelsTest, MajorsSurviveAnyCrowdAndTheGoalGetsNoName) {
  for (int i = 0; i < 12; ++i)
    host.landmarks.push_back(place("town " + std::to_string(i), {640, 360}, true));
  host.landmarks.push_back(place("mill", {900, 200}));
  host.goal = AtlasGoal{"village", "Find the mill", {900, 200}, std::nullopt};
  host.goal_point = {900 - 640.0f, 0.0f, 200 - 360.0f};
  labels->redraw();
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(labelled("town " + std::to_string(i))) << i;
  EXPECT_FALSE(labelled("mill")) << "the goal's caption stands in its place";
  // Pushed far off their anchor, the later towns get elbowed leaders; the first sits on it.
  EXPECT_FALSE(labels->has_leader("town 0"));
  EXPECT_TRUE(labels->has_leader("town 11"));
}

// Standing at the manor's gate, under its name: the name moves off the dot, by a leader when
// far, and a minor name beside it gives way too.
TEST_F(AtlasLabelsTest, NoNameCoversThePlayersDot) {
  const vec2 at{700, 400};
  host.player = {at.x - 640.0f, 0.0f, at.y - 360.0f};
  host.landmarks = {place("Manor", at + vec2(4, 2), true), place("well", at + vec2(-10, 6))};
  for (const float zoom : {1.0f, 3.0f}) {
    SCOPED_TRACE(zoom);
    host.zoom = zoom;
    labels->redraw();
    ASSERT_TRUE(labelled("Manor"));
    const engine::ui::Rect2 dot{at - vec2(6.0f), vec2(12.0f)};
    for (const LabelHitRecord& h : labels->hit_labels()) {
      const engine::ui::Rect2 over = h.rect.intersection(dot);
      EXPECT_FALSE(over.size.x > 0.0f && over.size.y > 0.0f) << h.place.title;
    }
  }
}

TEST_F(AtlasLabelsTest, KeyBoxStacksOnANarrowLayer) {
  labels->redraw();
  EXPECT_FALSE(labels->key_stacked());
  EXPECT_EQ(labels->key_box().size.y, 28.0f);
  EXPECT_EQ(labels->key_box().position.x, 12.0f);
  EXPECT_EQ(labels->key_box().end().y, 710.0f);
  labels->set_size({160, 720});
  labels->redraw();
  EXPECT_TRUE(labels->key_stacked());
  EXPECT_EQ(labels->key_box().size.y, 50.0f);
  EXPECT_LE(labels->key_box().size.x, 160.0f - 24.0f);
}

TEST_F(AtlasLabelsTest, ATapPicksTheFirstLabelUnderIt) {
  host.landmarks = {place("gate", {300, 300}, true), place("ferry", {1000, 500})};
  labels->redraw();
  ASSERT_EQ(labels->hit_labels().size(), 2u);
  EXPECT_EQ(labels->hit_labels()[0].place.title, "gate") << "majors are laid first";
  const vec2 inside = labels->hit_labels()[1].rect.center();
  ASSERT_NE(labels->place_at(inside), nullptr);
  EXPECT_EQ(labels->place_at(inside)->title, "ferry");
  EXPECT_EQ(labels->place_at({5, 5}), nullptr);
  // No camera: nothing is laid out or picked.
  host.camera.reset();
  labels->redraw();
  EXPECT_TRUE(labels->hit_labels().empty());
}

TEST_F(AtlasLabelsTest, PadModeDrawsTheCrossHairAndItsLegend) {
  switch_to(game::Controls::PAD);
  labels->redraw();
  frame();
  EXPECT_EQ(drawn_texts(engine::tr("PIN_MAP_PAD")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("PIN_MAP_LEGEND")), 0);
}

TEST_F(AtlasLabelsTest, TouchModeNamesTheFingersGesturesNotTheWheel) {
  switch_to(game::Controls::TOUCH);
  labels->redraw();
  frame();
  EXPECT_EQ(drawn_texts(engine::tr("PIN_MAP_TOUCH")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("PIN_MAP_LEGEND")), 0);
}

}  // namespace
}  // namespace vellmar
