// The opening of a new game as the village scene conducts it: the manor stage's set-up and the
// sequence it opens with, the hand-over between the stage and the coast road, the skip action,
// the landing save with its retry and the opening reservation, the end of the introduction and
// its save, and covering the village's own interface while a stage shows.
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/save/save_slots.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The arrival camera's size the welcome opens from (a positive size makes a visit the welcome).
constexpr double WELCOME_SIZE = 2.15;


std::string failed(std::string_view key, engine::Error e) {
  return engine::format(engine::tr(key), {error_text(e)});
}

// The landing stands: the stage closes, the road shows the traveller ashore.
void finish_landing(VillageScene& s) {
  if (s.manor_stage) s.manor_stage->close_stage();
  if (!s.coastal_watch) s.open_coastal_watch(true);
  if (s.coastal_watch && s.coastal_watch->road) s.coastal_watch->road->finish_landing();
  s._confirming_landing = false;
  s.opening_changed.emit();
}

}  // namespace

void VillageScene::setup_homestead_stage() {
  if (manor_stage) return;
  auto stage = std::make_unique<ManorStage>();
  // The game's dialogue styles and the scene's travel fan, before the stage enters the tree.
  stage->speech->styles = HudArt::dialogue_styles();
  stage->use_fan(travel_fan);
  stage->sim = sim_.get();
  stage->opening_changed = &opening_changed;
  stage->loading_cover_shown = [this] { return opening_cover && opening_cover->visible(); };
  stage->cancel_trip = [this] { cancel_atlas_trip(); };
  stage->approach_coast = [this] { approach_coast(); };
  // The prologue's sounds through the program's sounds module (none in tests and tools): a
  // packaged clip (its path as the prologue names it, else the packaged wave), a clip made on
  // the spot, and the ambiences.
  stage->prologue.play_clip = [](std::string_view path, double db) {
    if (!sounds) return;
    engine::ClipRef clip = sounds->clip(path);
    if (!clip) clip = sounds->clip(std::string(path) + ".wav");
    if (clip) sounds->play(clip, db);
  };
  stage->prologue.play_made = [](std::string_view id, const std::vector<std::int16_t>& samples,
                                 double db) {
    if (sounds)
      sounds->play(engine::make_clip(std::string(id), samples, HomecomingPrologue::CRY_RATE), db);
  };
  stage->prologue.ambience = [](std::string_view id, double amount) {
    if (sounds) sounds->ambience(id, game::NO_OBJECT, amount);
  };
  manor_stage = add_child(std::move(stage));
  _wire_manor_stage();
  Village& v = *sim_;
  if (play_opening_on_mount) {
    tasks.when([this] { return !stage_initial_terrain; },
               [this] {
                 raise_manor_stage();
                 set_homestead_covered(true);
                 if (engine::find(sim_->player, "coast_position")) {
                   // Saved at the landing: the coast road again, the traveller at the shore.
                   open_coastal_watch(true);
                   return;
                 }
                 manor_stage->play_birth(this);
                 opening_changed.emit();
               });
    return;
  }
  if (engine::get_bool(v.player, "passed_out")) {
    rescue_player(false);
  } else if (engine::get_bool(v.player, "inside_manor")) {
    enter_manor(true);
  }
}

bool VillageScene::outdoor_blocked() const { return manor_stage && manor_stage->visible(); }

bool VillageScene::landing_playing() const {
  return coastal_watch && coastal_watch->road && coastal_watch->road->landing_time >= 0.0;
}

bool VillageScene::opening_playing() const {
  if (landing_playing()) return true;
  if (!manor_stage || !manor_stage->visible()) return false;
  const std::string& m = manor_stage->mode;
  return m == "birth" || m == "court" || (m == "intro" && manor_stage->shot < 3);
}

void VillageScene::skip_opening() {
  if (landing_playing()) {
    land_at_coast();
    return;
  }
  if (!opening_playing() || (travel_fan && travel_fan->visible())) return;
  if (manor_stage->mode == "court") {
    manor_stage->prologue.cancel_direction();
    manor_stage->start_south();
  } else if (manor_stage->mode == "intro") {
    land_at_coast();
  }
}

void VillageScene::approach_coast() {
  if (manor_stage) manor_stage->close_stage();
  open_coastal_watch(true);
  if (coastal_watch && coastal_watch->road) coastal_watch->road->begin_landing();
  opening_changed.emit();
}

void VillageScene::land_at_coast() {
  if (_confirming_landing) return;
  _confirming_landing = true;
  sim_->player["coast_position"] = engine::Value::array({CoastRoad::ASHORE_X, CoastRoad::ASHORE_Z});
  const std::weak_ptr<void> alive = tracker().token();
  VillageProfile* profile = opening_profile;
  auto saved = [this, alive, profile](engine::Error e) {
    if (alive.expired()) return;
    if (e != engine::Error::OK) {
      // Nothing half-saved stays in memory: the marker goes, the road waits for a retry.
      _confirming_landing = false;
      sim_->player.erase("coast_position");
      const std::string text = failed("SAVE_FAILED", e);
      set_alert(text);
      if (coastal_watch && coastal_watch->road) {
        coastal_watch->road->retry_landing(text);
      } else if (manor_stage) {
        manor_stage->caption->set_text(text);
        manor_stage->caption->show();
      }
      return;
    }
    if (!profile) return finish_landing(*this);
    // The reservation as it is stored: once the village is saved the profile no longer counts
    // it as pending, so its own reading would always be empty here.
    framework::SaveSlots& slots = profile->save_slots();
    const framework::SlotReadRecord read = slots.read_slot(VillageProfile::OPENING_SLOT);
    const engine::Value* birth =
        read.error == engine::Error::OK ? engine::find(*read.sections, "birth") : nullptr;
    const engine::Value* data = birth ? engine::find(*birth, "data") : nullptr;
    if (!data || engine::get_text(*data, "slot") != profile->slot) return finish_landing(*this);
    slots.remove_slot_confirmed(VillageProfile::OPENING_SLOT, [this, alive](engine::Error r) {
      if (alive.expired()) return;
      if (r != engine::Error::OK) set_alert(failed("SAVE_DELETE_FAILED", r));
      finish_landing(*this);
    });
  };
  if (profile) {
    profile->save_confirmed(*this, saved);
  } else {
    saved(engine::Error::OK);
  }
}

void VillageScene::arrive_from_coast() {
  close_coastal_watch();
  if (!manor_stage) return;
  raise_manor_stage();
  manor_stage->arrival_view = view3d;
  manor_stage->begin("intro", player_appearance_for_stage(*sim_), view3d);
  manor_stage->start_village_arrival();
  opening_changed.emit();
}

void VillageScene::welcome_in_village(const GuideHandover& handover) {
  // The arrival's guide is the village's from now on, her actor its character; the welcome is
  // held on the stage.
  const MapPoint at = ManorStage::map_point_of(handover.transform);
  const double yaw = ManorStage::yaw_of(handover.transform);
  VillageFigure* guide_here = make_field_duvivo();
  guide_here->place(at);
  guide_here->yaw = yaw;
  if (manor_stage) {
    std::unique_ptr<Actor> character = manor_stage->take_handed_guide();
    if (character && !guide_here->adopt(character)) character->leave();
  }
  guide_here->hide();
  // The player turns to the guide.
  double facing = yaw + std::numbers::pi;
  facing = std::remainder(facing, 2.0 * std::numbers::pi);
  sim_->player["facing"] = facing;
  set_homestead_covered(false);
  opening_changed.emit();
  std::vector<std::string> lines;
  for (std::string_view key : ManorStage::WELCOME) lines.push_back(engine::tr(key));
  if (manor_stage)
    manor_stage->play_field_visit(player_appearance_for_stage(*sim_), view3d, std::move(lines),
                                  at, &handover.lens, handover.size > 0.0 ? handover.size : WELCOME_SIZE);
}

void VillageScene::finish_manor_sequence(const std::string& sequence) {
  if (sequence == "rescue") return _finish_rescue();
  if (sequence == "field_visit") return _finish_field_visit();
  if (sequence != "intro" && sequence != "welcome") return;
  set_homestead_covered(false);
  sim_->player["intro_seen"] = true;
  play_opening_on_mount = false;
  update_guide();
  VillageProfile* profile = opening_profile;
  if (!profile) return opening_changed.emit();
  const std::weak_ptr<void> alive = tracker().token();
  // Not retried: the next dawn checkpoint or background save writes the village.
  profile->save_confirmed(*this, [this, alive](engine::Error e) {
    if (alive.expired()) return;
    if (e != engine::Error::OK) set_alert(failed("SAVE_FAILED", e));
    opening_changed.emit();
  });
}

void VillageScene::set_homestead_covered(bool covered) {
  auto stage_layer = [this](const engine::Node* n) {
    return manor_stage && n == manor_stage;
  };
  if (covered) {
    if (tool_ == "mill_chest") set_tool("");
    if (hotbar_tutorial) hotbar_tutorial->cancel();
    if (till_guide) till_guide->_clear();
    if (bar.panel) bar.panel->hide();
    if (view3d) view3d->hide();
    for (std::size_t i = 0; i < child_count(); ++i) {
      auto* c = dynamic_cast<engine::ui::Control*>(child(i));
      if (!c || !c->visible() || stage_layer(c) || c == travel_fan || c == hotbar_tutorial ||
          c == till_guide || c == tracked_quest_hud || c == bar.panel)
        continue;
      covered_homestead.emplace_back(c, c->tracker().token());
      c->hide();
    }
    return;
  }
  for (auto& [item, token] : covered_homestead) {
    if (token.expired()) continue;
    if (item == hotbar_tutorial || item == till_guide || item == tracked_quest_hud || item == bar.panel)
      continue;
    if (auto* p = dynamic_cast<HudPanel*>(item); p && !p->opened) continue;
    if (auto* box = dynamic_cast<framework::DialogueBox*>(item);
        box && (box->closing() || box != guide || box->current_id() != guide_stage))
      continue;
    item->show();
  }
  covered_homestead.clear();
  if (view3d) view3d->show();
}

}  // namespace vellmar
