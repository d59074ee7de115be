// Reading the fighting clips once for the whole program.
#include "game/vellmar/characters/actor/combat_motions.hpp"

#include <mutex>
#include <string>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

// Reads the fighting clips on the first request and shares that one library between the players
// that ask for it. install() goes through library() when a player has nothing under the name yet,
// so repeated installs on one player add nothing.
std::shared_ptr<const engine::ClipLibrary> CombatMotions::library() {
  static std::once_flag once;
  static std::shared_ptr<const engine::ClipLibrary> clips;
  std::call_once(once, [] {
    engine::ModelAsset asset;
    std::string error;
    const std::string file = engine::resource_file(figure::COMBAT_MOTIONS);
    if (!file.empty() && engine::load_model(file, asset, &error))
      clips = asset.clips;
    else
      engine::log_error("COMBAT_MOTIONS: " + (error.empty() ? std::string(figure::COMBAT_MOTIONS) : error));
  });
  // Null after a failed read: the once flag is spent by then, so later calls do not try the file
  // again.
  return clips;
}

bool CombatMotions::install(engine::ClipPlayer& player) {
  if (!player.has_library(LIBRARY)) {
    if (auto clips = library()) player.add_library(LIBRARY, clips);
  }
  return player.has_library(LIBRARY);
}

}  // namespace vellmar
