// The two morning visits at the manor gate: the hunter, who gives the player a sword and opens
// the mountain, and the smith, who comes about copper ore. Each fades in through black, speaks
// its pages in the guest dialogue box and leaves when they are read.
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr MapPoint GUEST_OFFSET{1.0, 0.9};
constexpr std::string_view SMITH_BOND = "home03_0";

framework::DialoguePageRecord page(const std::string& speaker, const std::string& text) {
  framework::DialoguePageRecord p;
  p.who = speaker;
  p.speaker = speaker;
  p.text = text;
  return p;
}

}  // namespace

void VillageScene::welcome_hunter() {
  Village& v = *sim_;
  // 1.
  if (v.day < Hunter::DAY || Hunter::unlocked(v)) return;
  // 2.
  Quests::consume_morning_visit(v);
  pioneer.stop_travel();
  const MapPoint gate = manor_gate();
  const MapPoint spot = pioneer._free_near({gate.x + GUEST_OFFSET.x, gate.y + GUEST_OFFSET.y});
  // 3. The visit opens the mountain.
  Quests::set_count(v, "mountain_visit", 1);
  Quests::set_count(v, "hunter_sword", 1);
  // 4. The sword, in the pack or left at the manor.
  const bool packed = player_add_item(v, "sword");
  if (!packed) {
    int cell = Economy::station(v, v.manor_site);
    if (cell < 0) cell = v.manor_site;
    drop_goods(v, cell, "sword", 1, v.manor_site);
  }
  // 5.
  std::vector<framework::DialoguePageRecord> pages;
  const std::string speaker = engine::tr("HUNTER_UI_SPEAKER");
  for (std::string_view key : Hunter::VISIT) pages.push_back(page(speaker, engine::tr(key)));
  if (!packed)
    pages.push_back(page(engine::tr("HUNTER_UI_NAME"), engine::tr("HUNTER_UI_SWORD_VILLAGE")));
  // 6.
  _stage_guest("hunter", "lin", spot, std::move(pages), SystemStories::actor_spec("lin"));
}

void VillageScene::welcome_smith() {
  Village& v = *sim_;
  Quests::consume_morning_visit(v);
  pioneer.stop_travel();
  const MapPoint gate = manor_gate();
  const MapPoint spot = pioneer._free_near({gate.x + GUEST_OFFSET.x, gate.y + GUEST_OFFSET.y});
  Quests::register_town_bond(v, SMITH_BOND);
  Quests::record(v, "smith_lesson");
  // The smith's cast entry names him; a fixed entry stands when the catalogue does not load.
  const engine::Value cast =
      SystemStories::load(story_catalog_path)
          ? SystemStories::actor_spec("shao_tiesheng")
          : engine::Value{
                {"id", "shao_tiesheng"}, {"sex", "M"}, {"bond_id", std::string(SMITH_BOND)}};
  const std::string speaker = engine::tr("SMITH_SPEAKER");
  std::vector<framework::DialoguePageRecord> pages{
      page(speaker, engine::tr("SMITH_GREETING")),
      page(speaker, engine::tr(v.sites("kiln").empty() ? "SMITH_NO_KILN" : "SMITH_WITH_KILN"))};
  _stage_guest("smith", "shao_tiesheng", spot, std::move(pages), cast);
}

void VillageScene::_stage_guest(const std::string& role, const std::string& id, MapPoint spot,
                                std::vector<framework::DialoguePageRecord> pages,
                                const engine::Value& cast) {
  guest_fading = true;
  guest_role = role;
  sync_world_pause();
  auto shared_pages =
      std::make_shared<std::vector<framework::DialoguePageRecord>>(std::move(pages));
  const std::weak_ptr<void> alive = tracker().token();
  story_director->fade_transition(
      [this, alive, id, spot, cast] {
        if (alive.expired()) return;
        // At black: the guest stands at the spot, facing the player, and the player the guest.
        story_director->clear_departing();
        VillageFigure* figure = story_director->_spawn_actor(cast, spot);
        const MapPoint me = pioneer.point();
        figure->yaw = std::numbers::pi / 2.0 - engine::steady_atan2(me.y - spot.y, me.x - spot.x);
        guest_hunter = figure;
        guest_hunter_id = id;
        const double dx = spot.x - me.x, dy = spot.y - me.y;
        if (dx != 0.0 || dy != 0.0) sim_->player["facing"] = engine::steady_atan2(dx, dy);
      },
      [this, alive, shared_pages] {
        if (alive.expired()) return;
        guest_fading = false;
        guest_role.clear();
        sync_world_pause();
        if (hunter_dialogue) {
          hunter_dialogue->play(*shared_pages);
        }
      });
}

}  // namespace vellmar
