// The corners of the play screen: the sundial keeps the top right while the shell's skip button
// is hidden, the touch menu button stands clear of it on a phone-sized window, and the world's
// signs are left out where the HUD's panels would cover their words.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"

namespace vellmar::testing {
namespace {

using engine::ui::Rect2;

// The nearest point of the rectangle to the centre lies farther than the radius.
bool clear_of(const Rect2& r, glm::vec2 centre, float radius) {
  const glm::vec2 nearest = glm::clamp(centre, r.position, r.end());
  return glm::length(nearest - centre) > radius;
}

TEST_F(SceneTest, TheSundialKeepsTheCornerAndTheTouchMenuStandsClearOfIt) {
  struct Case {
    const char* name;
    glm::vec2 window;
  };
  const Case cases[] = {{"desktop", {1280, 720}}, {"phone", {844, 390}}, {"tablet", {1024, 768}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gui.set_window_size(c.window);
    gui.set_scaling(engine::ui::ScaleMode::EXPAND, {1280, 720});
    if (!scene) mount();
    gui.layout();
    const float w = gui.canvas_size().x;
    const Rect2 dial = scene->sundial_hud->global_rect();
    EXPECT_FLOAT_EQ(dial.position.x, w - 18.0f - SundialClock::TOTAL_WIDTH);
    EXPECT_FLOAT_EQ(dial.end().x, w - 18.0f);
    EXPECT_FLOAT_EQ(dial.position.y, 14.0f);

    auto* layer = tree.root()->add_child(std::make_unique<engine::ui::CanvasLayer>("Touch", 110));
    auto* touch = layer->add_child(std::make_unique<game::TouchControls>());
    touch->switch_mode(game::Controls::TOUCH);
    touch->refresh_touch_context();
    touch->refresh_safe_bounds();
    bool menu = false;
    for (const auto& b : touch->buttons()) {
      if (b.caption != "INPUT_PANEL") continue;
      menu = true;
      EXPECT_TRUE(clear_of(dial, b.centre, touch->button_radius(b.caption)))
          << "menu at " << b.centre.x << "," << b.centre.y;
    }
    EXPECT_TRUE(menu) << "the touch menu shows";
    tree.root()->remove_child(layer);
  }
}

TEST_F(SceneTest, AWorldSignUnderTheVitalsIsLeftOut) {
  mount();
  gui.layout();
  auto* view = dynamic_cast<VillageView*>(scene->view3d);
  ASSERT_NE(view, nullptr);
  const std::vector<ViewPoint> signs = view->sign_points();
  ASSERT_FALSE(signs.empty()) << "the town road's sign";
  const auto sign_drawn = [&] {
    bool drawn = false;
    view->world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.name == "Sign") drawn = view->world3d.visible_in_tree(id);
    });
    return drawn;
  };
  frame(0.05);
  gui.layout();
  view->sync_camera();
  const std::optional<engine::ui::Rect2> words = view->sign_rect(0);
  ASSERT_TRUE(words.has_value());
  EXPECT_GT(words->size.x, words->size.y) << "a line of words";
  const engine::ui::vec2 at = words->center();
  const engine::ui::vec2 frame = scene->map_frame->global_rect().position;
  // The vitals moved over the sign's words, then well away from them.
  scene->vital_hud->set_anchors_preset(engine::ui::LayoutPreset::TOP_LEFT);
  scene->vital_hud->set_position(frame + at - engine::ui::vec2(20.0f, 10.0f));
  gui.layout();
  scene->update_world_signs();
  EXPECT_FALSE(sign_drawn());
  // (The tracked card stands beside the sign on a new game's first view: set it aside too.)
  scene->vital_hud->set_position(frame + at + engine::ui::vec2(400.0f, 300.0f));
  scene->tracked_quest_hud->hide();
  gui.layout();
  scene->update_world_signs();
  EXPECT_TRUE(sign_drawn());
}

TEST_F(SceneTest, AWorldSignFollowsTheVitalsWhileAWindowIsOpenOrAStoryPlays) {
  mount();
  gui.layout();
  frame(0.05);
  auto* view = dynamic_cast<VillageView*>(scene->view3d);
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->sign_points().empty()) << "the town road's sign";
  const auto sign_drawn = [&] {
    bool drawn = false;
    view->world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.name == "Sign") drawn = view->world3d.visible_in_tree(id);
    });
    return drawn;
  };
  // The card stands beside the sign on a new game's first view: set aside, as in the case above.
  scene->tracked_quest_hud->hide();
  scene->vital_hud->set_anchors_preset(engine::ui::LayoutPreset::TOP_LEFT);
  // The vitals over the sign's words where they are now, or well away from them.
  const auto vitals = [&](bool over) {
    const std::optional<engine::ui::Rect2> words = view->sign_rect(0);
    ASSERT_TRUE(words.has_value());
    const engine::ui::vec2 at = scene->map_frame->global_rect().position + words->center();
    scene->vital_hud->set_position(at + (over ? engine::ui::vec2(-20.0f, -10.0f)
                                              : engine::ui::vec2(400.0f, 300.0f)));
    gui.layout();
  };
  // A window over the village (a world modal): the signs follow the vitals meanwhile.
  scene->world_modal = true;
  frame(0.05);
  ASSERT_EQ(scene->last_frame_end, 21);
  vitals(true);
  frame(0.05);
  EXPECT_FALSE(sign_drawn()) << "under the vitals, a window open";
  vitals(false);
  frame(0.05);
  EXPECT_TRUE(sign_drawn()) << "clear of them, a window open";
  scene->world_modal = false;
  // In play the sign under the vitals is left out; a story takes the vitals away with the rest
  // of the interface, and the sign shows while it plays.
  vitals(true);
  frame(0.05);
  ASSERT_EQ(scene->last_frame_end, 0) << "a whole frame of play";
  EXPECT_FALSE(sign_drawn());
  scene->trigger_turnback("town");
  frame(0.05);
  ASSERT_EQ(scene->last_frame_end, 16);
  ASSERT_FALSE(scene->vital_hud->is_visible_in_tree()) << "the story hides the interface";
  EXPECT_TRUE(sign_drawn()) << "nothing covers it during the story";
}

TEST_F(SceneTest, ThePauseBookTakesTheTrackedCardAndTheWaypointAwayTillItCloses) {
  mount();
  frame(0.05);
  gui.layout();
  ASSERT_TRUE(scene->tracked_quest_hud->visible()) << "a new game tracks its first story";
  auto* host = tree.root()->add_child(std::make_unique<engine::ui::Control>("PausePage"));
  ASSERT_TRUE(scene->open_pause_book(host));
  EXPECT_FALSE(scene->tracked_quest_hud->visible());
  EXPECT_FALSE(scene->waypoint->active);
  EXPECT_FALSE(scene->waypoint->visible()) << "no nameplate left over the paused world";
  scene->close_pause_book();
  EXPECT_TRUE(scene->tracked_quest_hud->visible());
}

}  // namespace
}  // namespace vellmar::testing
