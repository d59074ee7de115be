// A visiting figure's character in the view: asked for once the view can show one, placed where
// the figure stands, given back when the figure leaves, and never asked of a view that is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"

namespace vellmar {
namespace {

// A view that hands out characters (never entered in a world) once `can_show` is set.
class CharacterView final : public IsometricView {
 public:
  bool can_show = false;
  std::map<std::int64_t, std::unique_ptr<Actor>> given;
  int asked = 0, released = 0;

  Actor* visitor_actor(std::int64_t key, const std::string&, const engine::Value&) override {
    ++asked;
    if (!can_show) return nullptr;
    auto& slot = given[key];
    if (!slot) slot = std::make_unique<Actor>();
    return slot.get();
  }
  void release_visitor(std::int64_t key) override {
    ++released;
    given.erase(key);
  }

  void start(World&, bool) override {}
  void sync(double, double) override {}
  void sync_camera() override {}
  void rebuild_props(bool, bool, std::function<void()> done) override { done(); }
  void rebuild_initial(std::function<void()> done) override { done(); }
  ViewPick pick(engine::ui::vec2) const override { return {}; }
  int pick_cell(engine::ui::vec2, bool) const override { return -1; }
  MapPoint pick_ground_point(engine::ui::vec2) const override { return {NAN, NAN}; }
  double actor_height(MapPoint) const override { return 0.25; }
  std::optional<engine::ui::vec2> project(ViewPoint) const override { return std::nullopt; }
  void add_sign(std::string, ViewPoint) override {}
};

TEST(VillageFigureTest, TheCharacterIsAskedForUntilTheViewHasOneThenFollowsAndIsGivenBack) {
  engine::SceneTree tree;
  auto* view = tree.root()->add_child(std::make_unique<CharacterView>());
  auto* figure = view->add_child(std::make_unique<VillageFigure>("hunter"));
  figure->view = view;
  figure->ground = [view](MapPoint p) { return view->actor_height(p); };
  figure->place({3.0, 7.0});
  figure->yaw = 0.5;

  figure->sync_actor(0.016);
  EXPECT_EQ(figure->actor(), nullptr) << "no character before the view can show one: painted";
  view->can_show = true;
  figure->sync_actor(0.016);
  ASSERT_NE(figure->actor(), nullptr);
  const int asked = view->asked;
  figure->place({4.0, 7.5});
  figure->sync_actor(0.016);
  EXPECT_EQ(view->asked, asked) << "asked once it has one";
  const Actor& a = *figure->actor();
  EXPECT_FLOAT_EQ(a.position.x, 4.0f);
  EXPECT_FLOAT_EQ(a.position.z, 7.5f);
  EXPECT_NEAR(a.position.y, 0.25 + VillageFigure::LIFT, 1e-6);
  EXPECT_FLOAT_EQ(a.yaw, 0.5f);

  // Leaving the tree gives the character back.
  auto gone = view->remove_child(figure);
  EXPECT_EQ(view->released, 1);
  EXPECT_TRUE(view->given.empty());
  EXPECT_EQ(static_cast<VillageFigure*>(gone.get())->actor(), nullptr);
}

TEST(VillageFigureTest, AFigureOutlivingItsViewNeverCallsBackIntoIt) {
  engine::SceneTree tree;
  auto holder = std::make_unique<engine::Node>("Holder");
  auto* figures = tree.root()->add_child(std::move(holder));
  auto* figure = figures->add_child(std::make_unique<VillageFigure>("resident"));
  {
    auto view = std::make_unique<CharacterView>();
    view->can_show = true;
    figure->view = view.get();
    figure->sync_actor(0.016);
    ASSERT_NE(figure->actor(), nullptr);
  }  // the view and its characters are gone
  figure->view = nullptr;
  figure->sync_actor(0.016);
  EXPECT_EQ(figure->actor(), nullptr);
  figures->remove_child(figure);  // nothing to give back, and no call into the dead view
}

}  // namespace
}  // namespace vellmar
