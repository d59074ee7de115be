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

}  // namespace

// --- The staged village scenes ----------------------------------------------------------------

// Stands in for each shot's set-up and frame: the shot's set under a still camera, the player's
// figure stood in for in the village world; nothing moves.
void ManorStage::_shot_work(double dt) {
  if (dt > 0.0) {
    if (mode == "intro" && shot == 1) woods_frame();
    if (mode == "intro" && shot == 2) river_frame();
    if (mode == "intro" && shot == 3) arrival_frame(dt);
    return;
  }
  if (mode == "intro" && shot == 1) {
    start_woods_shot();
  } else if (mode == "intro" && shot == 2) {
    start_river_shot();
  } else if (mode == "intro" && shot == 3) {
    caption->hide();
    start_arrival_shot();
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

}  // namespace vellmar
