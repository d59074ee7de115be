// Sounds in the village view: a positional cue at a 3D node of the view is heard through the
// view's own listener under its camera, and is silent while the node or the view is hidden; the
// game's sounds pause with the tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/math3d.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/presentation/foley_mixer.hpp"
#include "game/presentation/tests/fake_scene.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

constexpr const char* TABLE = R"({
  "wheel_creak": {"bus": "Foley", "priority": 2, "limit": 8, "range": 20, "db": 0, "cooldown_ms": 0}
})";

class ViewSoundTest : public testing::StockTest {
 protected:
  ViewSoundTest() {
    site = testing::large_detail::find_lot(village, "kiln");
    village.add_house(site, "kiln");
    world.setup(village);
    world.display(0.0);
    view = tree.root()->add_child(std::make_unique<VillageView>());
    view->start(world, true);
    view->set_size({1280.0f, 720.0f});
    const MapPoint p = Land::lot_point(site);
    const MapPoint iso = Land::iso(p);
    world.position = {640.0 - iso.x, 360.0 - iso.y};
    view->sync(0.0);
    scene.set_tree(&tree);
    scene.add_view(*view);
    content.write("mix/cues.json", TABLE);
    content.clip("assets/vellmar/audio/foley/wheel_creak.wav", 2.0);
    mixer = std::make_unique<game::Mixer>(*audio.server, scene);
    mixer->start("mix/cues.json");
  }
  ~ViewSoundTest() override { mixer.reset(); }
  engine::NodeId model() const {
    for (const auto& [node, s] : view->ownership)
      if (s == site) return node;
    return 0;
  }
  // Cues the creak at the model and answers whether a voice started.
  bool heard() {
    const std::size_t before = mixer->voices().size();
    const engine::NodeId n = model();
    const engine::Vec3 p = engine::translation_of(view->world3d.global_transform(n));
    mixer->cue("wheel_creak", scene.node_object(*view, n), glm::vec3(p.x, p.y, p.z));
    return mixer->voices().size() > before;
  }
  int site = -1;
  World world;
  engine::SceneTree tree;
  VillageView* view = nullptr;
  ViewSoundScene scene;
  soundtest::ContentDir content;
  soundtest::FakeAudio audio;
  std::unique_ptr<game::Mixer> mixer;
};

TEST_F(ViewSoundTest, PositionalCueIsHeardFromTheViewAndSilentWhenHidden) {
  ASSERT_NE(model(), 0u);
  ASSERT_TRUE(heard());
  const game::FoleyVoiceRecord& v = mixer->voices().back();
  EXPECT_TRUE(v.positional);
  EXPECT_EQ(v.view, scene.view_object(*view));
  // One listener for the view, standing under its camera.
  ASSERT_EQ(mixer->listeners().count(scene.view_object(*view)), 1u);
  const auto cam = scene.camera(scene.view_object(*view));
  ASSERT_TRUE(cam.has_value());
  EXPECT_NEAR(cam->pose.origin.x - view->camera.target.x, 20.0f, 1e-3);
  EXPECT_NEAR(glm::dot(cam->pose.forward(), glm::normalize(glm::vec3(-1, -1, -1))), 1.0f, 1e-4);
  // The 3D node hidden: nothing starts.
  view->world3d.node(model())->visible = false;
  EXPECT_FALSE(heard());
  view->world3d.node(model())->visible = true;
  // The picture not drawn (a full-screen stage over it), or the control hidden: silent too.
  view->scene_updating = false;
  EXPECT_FALSE(heard());
  view->scene_updating = true;
  view->set_visible(false);
  EXPECT_FALSE(heard());
  view->set_visible(true);
  EXPECT_TRUE(heard());
  // The game's pause is the tree's.
  EXPECT_FALSE(scene.game_paused());
  tree.set_paused(true);
  EXPECT_TRUE(scene.game_paused());
  // A node that went, and ids of nothing, exist no more.
  const game::ObjectId gone = scene.node_object(*view, model());
  view->world3d.remove(model());
  EXPECT_FALSE(scene.exists(gone));
  EXPECT_FALSE(scene.exists(game::ObjectId(7) << 40));
  EXPECT_FALSE(scene.exists(scene.view_object(*view) + (game::ObjectId(5) << 40)));
  EXPECT_FALSE(scene.exists(scene.view_object(*view) & ~(game::ObjectId(1) << 63)));
}

TEST_F(ViewSoundTest, APushedCartsWheelCreaksAndRaisesDustOnEarth) {
  int earth = -1;
  for (int i = 0; i < Land::CELL_COUNT && earth < 0; ++i)
    if (village.land.ground[std::size_t(i)] == Land::EARTH &&
        std::find(village.land.bridges.begin(), village.land.bridges.end(), i) ==
            village.land.bridges.end())
      earth = i;
  ASSERT_GE(earth, 0);
  struct Heard {
    std::string id;
    double pitch, gain;
  };
  std::vector<Heard> heard_cues;
  view->play_cue = [&](std::string_view id, engine::NodeId, engine::Vec3, double pitch,
                       double gain) {
    heard_cues.push_back({std::string(id), pitch, gain});
  };
  const Cell c = Land::cell(earth);
  // The cart's dust is thrown only where the camera sees it.
  const MapPoint iso = Land::iso({double(c.x), double(c.y)});
  world.position = {640.0 - iso.x, 360.0 - iso.y};
  Puppet& p = world.people[12];
  p.show_cart = true;
  // Rolled along the row in small steps: the wheel creaks once every 1.15 units rolled.
  for (int k = 0; k <= 24; ++k) {
    p.position = Land::iso({c.x - 0.6 + 0.05 * k, double(c.y)});
    view->sync(0.016);
  }
  ASSERT_EQ(heard_cues.size(), 1u);
  EXPECT_EQ(heard_cues[0].id, "wheel_creak");
  EXPECT_DOUBLE_EQ(heard_cues[0].pitch, 0.94);
  EXPECT_DOUBLE_EQ(heard_cues[0].gain, -7.0);
  ASSERT_FALSE(view->labor.bursts().empty());
  EXPECT_EQ(view->labor.bursts().back().kind, "dust");
  // No cart, no creak; a hidden view plays none either.
  p.show_cart = false;
  for (int k = 0; k <= 12; ++k) {
    p.position = Land::iso({c.x + 0.3 - 0.05 * k, double(c.y)});
    view->sync(0.016);
  }
  p.show_cart = true;
  view->set_visible(false);
  for (int k = 0; k <= 24; ++k) {
    p.position = Land::iso({c.x - 0.3 + 0.05 * k, double(c.y)});
    view->sync(0.016);
  }
  EXPECT_EQ(heard_cues.size(), 1u);
}

}  // namespace
}  // namespace vellmar
