// The skiff rowing in to the coast road's pier is heard through the program's real sounds module
// on a fake audio device: each catch of its oars splashes on the board, in the board's own view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/presentation/sounds.hpp"
#include "game/presentation/tests/fake_scene.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"

namespace vellmar {
namespace {

struct RoadSounds : testing::CoastRoadTest {
  ViewSoundScene sound_scene;
  soundtest::FakeAudio audio;
  std::unique_ptr<game::SoundsModule> module;

  void TearDown() override {
    if (VillageScene::sounds == module.get()) VillageScene::sounds = nullptr;
    if (module) module->stop();
  }
};

TEST_F(RoadSounds, TheSkiffsOarsSplashOnTheBoardAsItRowsIn) {
  open_visit();
  module = std::make_unique<game::SoundsModule>(*audio.server, &sound_scene);
  module->start({});
  VillageScene::sounds = module.get();
  watch->window->hear_in(sound_scene);  // as the program does for the watch's picture
  road->begin_landing();
  ASSERT_TRUE(road->skiff);
  int oars = 0;
  const std::size_t before = module->mixer()->voices().size();
  // Two seconds of rowing, before the stroke eases at the pier: a stroke about every 1.5 s.
  for (int i = 0; i < 120; ++i) {
    step(1.0 / 60);
    const auto& voices = module->mixer()->voices();
    for (std::size_t v = before; v < voices.size(); ++v) oars += voices[v].id == "oar";
    if (oars) break;
  }
  int played = 0;
  for (const auto& sound : watch->sounds_played) played += sound.id == "oar";
  EXPECT_GT(played, 0) << "the boat played no oar";
  ASSERT_GT(oars, 0) << "no oar heard";
  const game::FoleyVoiceRecord* oar = nullptr;
  for (const game::FoleyVoiceRecord& v : module->mixer()->voices())
    if (v.id == "oar") oar = &v;
  ASSERT_NE(oar, nullptr);
  EXPECT_EQ(oar->bus, "Foley");
  EXPECT_TRUE(oar->positional);
  EXPECT_EQ(oar->view, sound_scene.view_object(*watch->window)) << "heard on the board";
  EXPECT_NEAR(20.0 * std::log10(oar->gain), module->mixer()->rules().find("oar")->second.db, 1e-4);
}

}  // namespace
}  // namespace vellmar
