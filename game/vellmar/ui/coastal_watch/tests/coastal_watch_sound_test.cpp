// The watch's sounds through the program's real sounds module and mixer on a fake audio device:
// what the board plays is heard in the board's own view, under the battle camera, loud enough to
// hear; what the screen plays is heard plainly.
#include <glm/glm.hpp>

#include "game/presentation/sounds.hpp"
#include "game/presentation/tests/fake_scene.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::WatchTest;

struct WatchSounds : WatchTest {
  ViewSoundScene sound_scene;
  soundtest::FakeAudio audio;
  std::unique_ptr<game::SoundsModule> module;

  void open() {
    mount_watch_scene();
    add_people(3);
    enlist(3);
    module = std::make_unique<game::SoundsModule>(*audio.server, &sound_scene);
    module->start({});
    VillageScene::sounds = module.get();
    open_battle();
    // As the program does for every watch that joins its tree.
    watch->window->hear_in(sound_scene);
  }
  void TearDown() override {
    if (VillageScene::sounds == module.get()) VillageScene::sounds = nullptr;
    if (module) module->stop();
  }
  const std::vector<game::FoleyVoiceRecord>& voices() const { return module->mixer()->voices(); }
  // The gain the device was last given for the newest voice.
  double last_gain() {
    module->frame(0.0);
    return audio.server->effective_gain(voices().back().player);
  }
};

TEST_F(WatchSounds, TheBoardIsHeardUnderTheBattleCameraAndTheScreenPlainly) {
  open();
  const game::ObjectId view = sound_scene.view_object(*watch->window);
  ASSERT_NE(view, game::NO_OBJECT);
  // A blow at the fort's side of the board, a hit at the gate's door and a cannon far out at sea:
  // each a positional voice of the board's view, and audible there.
  struct Case {
    const char* id;
    engine::Vec3 at;
  };
  for (const Case& c :
       {Case{"body_hit", {3.0f, 0.48f, 1.0f}}, Case{"wood_hit", {3.5f, 0.75f, -4.0f}},
        Case{"cannon_hit", {6.0f, 0.37f, 8.0f}}}) {
    const std::size_t before = voices().size();
    watch->battle_sound(c.id, c.at);
    ASSERT_EQ(voices().size(), before + 1) << c.id;
    const game::FoleyVoiceRecord& v = voices().back();
    EXPECT_TRUE(v.positional) << c.id;
    EXPECT_EQ(v.view, view) << c.id;
    EXPECT_GT(last_gain(), 0.05) << c.id;
  }
  // The listener stands under the watch's own camera, which looks down at the board.
  const auto listener = module->mixer()->listeners().find(view);
  ASSERT_NE(listener, module->mixer()->listeners().end());
  const auto pose = audio.server->listener_pose(listener->second);
  ASSERT_TRUE(pose.has_value());
  EXPECT_LT(glm::length(pose->origin - glm::vec3(3.5f, 0.0f, 2.45f)), 8.0f);
  // The end of a held fight is the screen's, not the board's: heard without a place.
  watch->battle_sound("milestone", std::nullopt);
  EXPECT_FALSE(voices().back().positional);
  EXPECT_GT(last_gain(), 0.05);
}

TEST_F(WatchSounds, ARunInEndsWithAFootstepHeardOnTheBoard) {
  open();
  to_deployment();
  const std::size_t before = voices().size();
  settle_runners();
  ASSERT_GT(voices().size(), before);
  const game::FoleyVoiceRecord& v = voices().back();
  EXPECT_TRUE(v.positional);
  EXPECT_EQ(v.view, sound_scene.view_object(*watch->window));
}

}  // namespace
}  // namespace vellmar
