// The one-line tips of free play: new letters announced once with the unread count and a chime,
// and the main stories accepted automatically named by title; the first look after a load only
// takes stock, so what the save already held raises no tip.
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

game::SoundsModule* VillageScene::sounds = nullptr;

bool VillageScene::tips_allowed() const {
  return sim_ && !visiting_town() && !outdoor_blocked() && !has_world_modal() &&
         !play_opening_on_mount && engine::get_bool(sim_->player, "intro_seen");
}

void VillageScene::play_mail_chime() {
  ++mail_chimes;
  if (sounds) sounds->play_mail_chime();
}

void VillageScene::check_new_mail_tip() {
  if (!tips_allowed()) return;
  const std::int64_t seq = engine::get_int(Quests::state(*sim_), "mail_seq", 0);
  if (alerted_mail_seq < 0) {
    alerted_mail_seq = seq;
    return;
  }
  if (seq <= alerted_mail_seq) return;
  // The sequence number, not the count: letters that came under a window are announced now, and
  // several in one frame make one tip.
  alerted_mail_seq = seq;
  const int unread = Quests::unread_mail_count(*sim_);
  if (unread <= 0) return;
  const std::string tip = engine::format(engine::tr("MAIL_NEW_TIP"), {unread});
  set_alert(tip);
  last_alert = tip;
  if (toolbar) toolbar->show_notice(tip);
  play_mail_chime();
  refresh_notices();
}

void VillageScene::check_auto_accepted_quests() {
  if (!tips_allowed() || !quest_card) return;
  const std::vector<std::string> ids = Quests::auto_accept_main_stories(*sim_);
  if (!auto_accept_primed) {
    auto_accept_primed = true;
    return;
  }
  if (ids.empty()) return;
  std::string titles;
  const std::string separator = engine::tr("UI_LIST_SEPARATOR");
  for (const std::string& id : ids) {
    const auto story = quest_card->rules.story(id);
    if (!titles.empty()) titles += separator;
    titles += story ? story->title : id;
  }
  const std::string tip = engine::format(engine::tr("QUEST_AUTO_ACCEPTED"), {titles});
  set_alert(tip);
  last_alert = tip;
  if (toolbar) toolbar->show_notice(tip);
  quest_card->set_waypoint_time(0.0);
  refresh_notices();
}

}  // namespace vellmar
