// The program's real sounds module on a fake audio device, handed to the village scene: every cue
// the scene plays becomes a voice of the mixer, heard with its id and level.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/sounds.hpp"
#include "game/presentation/tests/fake_scene.hpp"
#include "game/vellmar/scene/village_scene.hpp"

namespace vellmar::testing {

struct HeardSounds {
  soundtest::FakeAudio audio;
  soundtest::FakeScene scene;
  std::unique_ptr<game::SoundsModule> module;

  HeardSounds() {
    module = std::make_unique<game::SoundsModule>(*audio.server, &scene);
    module->start({});
    VillageScene::sounds = module.get();
  }
  ~HeardSounds() {
    if (VillageScene::sounds == module.get()) VillageScene::sounds = nullptr;
    module->stop();
  }
  // The ids of the voices started so far, oldest first.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const game::FoleyVoiceRecord& v : module->mixer()->voices()) out.push_back(v.id);
    return out;
  }
  // The level of the newest voice of `id` in dB relative to the cue table's own level for it.
  double offset_db(const std::string& id) const {
    const auto& voices = module->mixer()->voices();
    for (auto v = voices.rbegin(); v != voices.rend(); ++v)
      if (v->id == id) return 20.0 * std::log10(v->gain) - table_db(id);
    return NAN;
  }
  double table_db(const std::string& id) const {
    const auto& rules = module->mixer()->rules();
    const auto row = rules.find(id);
    return row == rules.end() ? NAN : row->second.db;
  }
};

}  // namespace vellmar::testing
