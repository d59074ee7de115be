// The raid boat on the battle board: built once, sailed in and moored, its gangway laid on the
// beach, and the raiders out of its door onto their cells one after another.
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

namespace vellmar::view {

namespace BS = BattleShapes;

namespace {

// Builds the raid boat with its gangway and spray, then poses them and the raiders for whatever
// time is handed in. build_transport hangs hull and gangway under one boat node and leaves it
// moored. landing keeps no clock: each call works the poses out again from t. It only looks
// raiders up in troops, so their figures must exist before it can place them.
engine::Mat4 to_engine(const glm::mat4& m) {
  engine::Mat4 out;
  std::memcpy(out.m, glm::value_ptr(m), sizeof out.m);
  return out;
}

std::size_t foes_of(const engine::Value& board) {
  // Anything but an object with a "foes" array counts as no raiders, so landing_end always has a
  // number to work from.
  const engine::Value* foes = board.is_object() ? engine::find(board, "foes") : nullptr;
  return foes != nullptr && foes->is_array() ? foes->size() : 0;
}

}  // namespace

void Battlefield::build_transport() {
  engine::Node3D b;
  b.name = "RaidBoat";
  b.parent = root;
  boat = world_.add(std::move(b));
  Fort::finish(world_, materials_, BS::boat_body(), boat, "DeckhouseAndHull");
  gangway = Fort::finish(world_, materials_, BS::gangway_mesh(), boat, "Gangway");
  // The spray hangs from the root, not the boat, so the boat's movement does not carry it along.
  spray = Fort::finish(world_, materials_, BS::spray_mesh(), root, "Spray");
  if (engine::Node3D* s = world_.node(spray)) {
    s->shadow = engine::ShadowCasting::OFF;
    s->visible = false;
  }
  moor();
}

void Battlefield::moor() {
  if (!boat) return;
  BS::BoatPose moored;
  moored.at = BS::MOORED;
  world_.set_transform(boat, to_engine(BS::boat_transform(moored)));
  world_.set_transform(gangway, to_engine(BS::gangway_transform(BS::GANGWAY_DOWN)));
  if (engine::Node3D* s = world_.node(spray)) s->visible = false;
}

void Battlefield::landing(const engine::Value& board, float t) {
  if (!boat) return;
  const BS::BoatPose pose = BS::boat_pose(t);
  world_.set_transform(boat, to_engine(BS::boat_transform(pose)));
  world_.set_transform(gangway, to_engine(BS::gangway_transform(pose.gangway_tilt)));
  engine::Node3D* ring = world_.node(spray);
  // Hidden on each call until a raider splashes. There is one ring for all of them, so the last
  // splashing raider in the list decides its place.
  if (ring) ring->visible = false;
  const engine::Value* foes = board.is_object() ? engine::find(board, "foes") : nullptr;
  if (foes == nullptr || !foes->is_array()) return;
  int order = 0;
  for (const engine::Value& piece : *foes) {
    // The order advances before any skip, so a foe without a figure still uses up its exit delay
    // and those behind it keep theirs.
    const int i = order++;
    if (!piece.is_object()) continue;
    const auto found = troops.find(BS::troop_key(true, engine::get_int(piece, "id")));
    if (found == troops.end()) continue;
    BoardFigure& figure = *found->second;
    engine::Node3D* node = world_.node(figure.actor.root());
    const float age = t - BS::exit_delay(i);
    const Defense::BoardPoint cell = Defense::position_of(piece);
    const BS::Disembark step = BS::disembark(pose, age, {float(cell.x), 0.0f, float(cell.z)});
    if (node) node->visible = step.shown;
    // A raider not yet out is hidden and keeps its earlier position and clip.
    if (!step.shown) continue;
    figure.actor.position = {step.at.x, step.at.y, step.at.z};
    figure.actor.yaw = step.yaw;
    if (step.splash && ring) {
      ring->visible = true;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), step.splash_at);
      m = glm::scale(m, step.splash_scale);
      world_.set_transform(spray, to_engine(m));
    }
    if (step.walking) {
      if (figure.clip() != "Walk") figure.play("Walk", 0.12f, 1.0f);
    } else {
      flourish(figure, piece, step.waiting);
    }
  }
}

float Battlefield::landing_end(const engine::Value& board) {
  return BS::landing_end(foes_of(board));
}

}  // namespace vellmar::view
