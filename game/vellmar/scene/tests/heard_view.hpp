// The program's real sounds module on a fake audio device, hearing a village scene's view as the
// program hears it: the view's cues, loops, footsteps and beds go to the mixer through the same
// wiring, with the view's own listener under its camera. Time is the frames' own: `frame` moves
// the mixer's clock, the device and the module on as the program's loop does, so voices end and
// cooldowns open the same on a busy machine as on an idle one.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.hpp"
#include "game/presentation/sounds.hpp"
#include "game/presentation/tests/fake_scene.hpp"
#include "game/vellmar/models/village_view/view_sound_scene.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar::testing {

struct HeardView {
  ViewSoundScene scene;
  soundtest::FakeAudio audio;
  std::unique_ptr<game::SoundsModule> module;

  double clock_ms = 0.0;

  HeardView(engine::SceneTree& tree, VillageView& view) {
    scene.clock_ms = [this] { return clock_ms; };
    module = std::make_unique<game::SoundsModule>(*audio.server, &scene);
    module->start({});
    VillageScene::sounds = module.get();
    scene.set_tree(&tree);
    hear_view(scene, view, [m = module.get()] { return m; });
  }
  ~HeardView() {
    if (VillageScene::sounds == module.get()) VillageScene::sounds = nullptr;
    module->stop();
  }
  const std::vector<game::FoleyVoiceRecord>& voices() const { return module->mixer()->voices(); }
  // After a scene frame of `dt` seconds: notes the voices started in it, then moves the clock,
  // the device and the module on by `dt` (finished voices end).
  void frame(double dt) {
    note();
    clock_ms += dt * 1000.0;
    audio.backend->advance(dt);
    module->frame(dt);
  }
  // The newest voice of `id` started so far, playing or ended; a playing one as it is now.
  std::optional<game::FoleyVoiceRecord> last(const std::string& id) {
    note();
    for (auto v = heard.rbegin(); v != heard.rend(); ++v)
      if (v->second.id == id) return v->second;
    return std::nullopt;
  }
  static double db(const game::FoleyVoiceRecord& v) { return 20.0 * std::log10(v.gain); }

 private:
  // Every voice heard, by player (players are numbered in the order they start).
  std::map<engine::PlayerId, game::FoleyVoiceRecord> heard;
  void note() {
    for (const game::FoleyVoiceRecord& v : voices()) heard[v.player] = v;
  }
};

}  // namespace vellmar::testing
