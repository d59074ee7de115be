// Which pool of music the village scene wants: the opening's, the coast's battle, the mountain's
// floors, the day's between six in the morning and six at night, and silence at night, on the
// road, at the ending and once the scene goes. The music player asks every frame, paused or not.
// Also the scene's sound cues, played through the program's sounds module.
#include <optional>
#include <string>

#include "game/presentation/sounds.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/music.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double DAY_FROM = 0.25, DAY_UNTIL = 0.75;  // 06:00 and 18:00 on the village clock

}  // namespace

void VillageScene::play_cue(const std::string& id, double gain_db) {
  cues.push_back(id);
  if (sounds) sounds->cue(id, game::NO_OBJECT, std::nullopt, 1.0, gain_db);
}

void VillageScene::hand_music_cue(MusicPlayer* player) {
  if (!player && sounds) player = sounds->music();
  music_player = player;
  if (!player) return;
  player->scene_cue = {[this] { return music_cue(); }, tracker().token()};
}

std::string VillageScene::music_cue() const {
  if (!is_inside_tree() || is_queued_for_deletion()) return {};
  if (stage_initial_terrain || (opening_cover && opening_cover->visible())) {
    if (music_player && !music_player->current_pool().empty()) return music_player->current_pool();
    return play_opening_on_mount ? "opening" : "day";
  }
  if (play_opening_on_mount) return "opening";
  if (coastal_watch) {
    const bool fighting = !coastal_watch->road && sim_ && Defense::match_running(*sim_);
    return fighting ? "defense" : "";
  }
  if (ended || ending) return {};
  if (expedition_book_open() && expedition->depth > 0 && expedition->depth % 10 != 0) return "mine";
  if (!sim_) return {};
  return sim_->clock >= DAY_FROM && sim_->clock < DAY_UNTIL ? "day" : "";
}

}  // namespace vellmar
