// The stand-ins of the story stage's scenes still to be built: the journey's and the rescue's
// shots with their sets and a still camera, the field visit's guide at talking distance saying
// her lines, the bare litter and arrival at the bed, and the guide handed to the village as a
// point and a yaw.
#include <cmath>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

MapPoint player_point(const ManorStage& stage) {
  if (!stage.sim) return {};
  return {engine::get_real(stage.sim->player, "x"), engine::get_real(stage.sim->player, "y")};
}

// Stands in for the staged scenes' guide placement: TALK_DISTANCE from the player toward where
// she came from, else the first free side round from the east, facing the player.
StageFigure talk_place(const StandInVisit& visit, MapPoint hero, std::optional<MapPoint> from) {
  double side = std::numbers::pi / 2.0;
  if (from && (from->x != hero.x || from->y != hero.y))
    side = engine::steady_atan2(from->x - hero.x, from->y - hero.y);
  StageFigure talk;
  for (int turn = 0; turn < 8; ++turn) {
    const double a = side + turn * std::numbers::pi / 4.0;
    const MapPoint at{hero.x + StandInVisit::TALK_DISTANCE * engine::steady_sin(a),
                      hero.y + StandInVisit::TALK_DISTANCE * engine::steady_cos(a)};
    const bool free = !visit.free_point || visit.free_point(at);
    if (turn == 0 || free) talk = {at, a + std::numbers::pi};
    if (free) break;
  }
  talk.yaw = std::remainder(talk.yaw, 2.0 * std::numbers::pi);
  return talk;
}

void say_line(ManorStage& stage) {
  StandInVisit& v = stage.visit;
  if (v.lines.empty()) return;
  framework::DialoguePageRecord page;
  page.id = "visit_" + std::to_string(v.line_index);
  page.who = "vuv";
  page.speaker = engine::tr("GUIDE_CLERK");
  page.text = v.lines.front();
  page.featured = false;
  page.choices = std::vector<framework::DialogueChoiceRecord>{
      {"next", v.lines.size() == 1 ? "记下了" : "继续", {}}};
  stage.speech->play({page});
}

}  // namespace

// --- The staged village scenes ----------------------------------------------------------------

// Stands in for each shot's set-up and frame: the shot's set under a still camera, the player's
// figure stood in for in the village world; nothing moves.
void ManorStage::_shot_work(double dt) {
  if (dt > 0.0) {
    if (mode == "intro" && shot == 1) woods_frame();
    if (mode == "intro" && shot == 2) river_frame();
    return;
  }
  if (mode == "intro" && shot == 1) {
    start_woods_shot();
  } else if (mode == "intro" && shot == 2) {
    start_river_shot();
  } else if (mode == "intro" && shot == 3) {
    caption->hide();
    _stand_at_live_figure();
    _lens_from_village();
    visit.talk = talk_place(visit, player_point(*this), std::nullopt);
  } else if (mode == "rescue" && shot == 0) {
    if (indoor_rescue) {
      set_decor("room");
      lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
      home_camera();
      _place_hero(BEDSIDE, 0.0);
    } else if (outdoor) {
      _lens_from_village();
    } else {
      set_decor("woods");
      iso_camera({0.0f, 0.22f, 0.0f}, 4.6f);
    }
  } else if (mode == "rescue" && shot == 1) {
    set_decor(indoor_rescue ? "room" : "woods");
    lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    iso_camera({0.0f, 0.24f, 0.0f}, 2.6f);
  }
}

// Stands in for the litter shot: a fresh rescue on a world of its own.
void ManorStage::start_litter() {
  const engine::Value look = hero ? hero->appearance : staged_look();
  const bool indoors = indoor_rescue;
  begin("rescue", look, nullptr, indoors);
  _enter_shot(1);
}

// Stands in for the end of the litter shot: the hero laid in bed, waking with open eyes.
void ManorStage::arrive_at_bed() {
  finished.emit("rescue");
  wake_at_bed(0.0);
}

// Stands in for the field visit (see StandInVisit).
void ManorStage::play_field_visit(const engine::Value& appearance, IsometricView* view,
                                  std::vector<std::string> lines, std::optional<MapPoint> visitor,
                                  double arrival_size) {
  begin("field_visit", appearance, view);
  _stand_at_live_figure();
  _lens_from_village();
  visit.talk = talk_place(visit, player_point(*this), visitor);
  visit.lines = std::move(lines);
  visit.welcome = arrival_size > 0.0;
  visit.line_index = visit.lines.empty() ? -1 : 0;
  say_line(*this);
}

void ManorStage::advance_speech() {
  if (mode != "field_visit") return;
  if (!visit.lines.empty()) visit.lines.erase(visit.lines.begin());
  if (!visit.lines.empty()) {
    ++visit.line_index;
    say_line(*this);
    return;
  }
  const std::string sequence = visit.welcome ? "welcome" : "field_visit";
  const StageFigure talk = visit.talk;
  close_stage();
  last_guide_transform = talk;
  has_last_guide_transform = true;
  if (sequence == "welcome") welcome_walk_home.emit(talk);
  finished.emit(sequence);
}

}  // namespace vellmar
