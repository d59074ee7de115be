// The program's real sounds module on a fake audio device, hearing a village scene's view as the
// program hears it: the view's cues, loops, footsteps and beds go to the mixer through the same
// wiring, with the view's own listener under its camera.
#pragma once

#include <cmath>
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

  HeardView(engine::SceneTree& tree, VillageView& view) {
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
  // The newest voice of `id`, if one started.
  std::optional<game::FoleyVoiceRecord> last(const std::string& id) const {
    const auto& all = voices();
    for (auto v = all.rbegin(); v != all.rend(); ++v)
      if (v->id == id) return *v;
    return std::nullopt;
  }
  static double db(const game::FoleyVoiceRecord& v) { return 20.0 * std::log10(v.gain); }
};

}  // namespace vellmar::testing
