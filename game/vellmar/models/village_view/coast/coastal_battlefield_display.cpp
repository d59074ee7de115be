// Mirroring the raid board every frame: a figure per living piece (its place, label, facing and
// clip), fallen figures handed to the dissolve, the grid in deployment, the missiles on their
// arcs, the turrets' aim and the device mounts when the platforms' slots change.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/core/steady_math.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/models/view/defeat.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

namespace vellmar::view {

namespace BS = BattleShapes;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The result refers into the record itself, so it holds only while the record is unchanged. A
// record that is no object, a missing key or a value that is no array gives one shared empty
// array, so callers can loop without checks of their own.
const engine::Value& list_of(const engine::Value& record, std::string_view key) {
  static const engine::Value none = engine::Value::array();
  const engine::Value* v = record.is_object() ? engine::find(record, key) : nullptr;
  return v != nullptr && v->is_array() ? *v : none;
}

// The device's place in the device list, -1 for an empty slot or an unknown device.
int device_kind(const engine::Value& slots, std::int64_t slot) {
  if (!slots.is_array() || slot < 0 || slot >= std::int64_t(slots.size())) return -1;
  const engine::Value& v = slots[std::size_t(slot)];
  if (!v.is_string()) return -1;
  const std::vector<std::string>& devices = Defense::DEVICES();
  const auto it = std::find(devices.begin(), devices.end(), v.get<std::string>());
  // This index is the kind that make_device takes and that draw_missiles compares with 2, so the
  // order of Defense::DEVICES picks both the model and the missile's shape.
  return it == devices.end() ? -1 : int(it - devices.begin());
}

}  // namespace

// Works by striking off: it lists the keys of the figures held so far, show_piece strikes those
// the board still accounts for, and the rest are taken away. With allies1 and foes4 in troops and
// a board that lists only ally 1, foes4 is left over and goes. A board that is no object has no
// pieces, so it clears the figures and counts as deployment.
void Battlefield::display(const engine::Value& board, const engine::Value& slots, float alpha) {
  std::vector<std::string> obsolete;
  for (const auto& [key, figure] : troops) obsolete.push_back(key);
  for (const bool enemy : {false, true})
    for (const engine::Value& piece : list_of(board, enemy ? "foes" : "allies"))
      if (piece.is_object()) show_piece(board, piece, enemy, alpha, obsolete);
  // The returned owner is dropped here, so a piece that left the board goes without the dissolve
  // that show_piece gives a fallen one.
  for (const std::string& key : obsolete) take_troop(key);

  const std::string phase =
      board.is_object() ? engine::get_text(board, "phase", "deployment") : "deployment";
  if (engine::Node3D* g = world_.node(grid)) g->visible = phase == "deployment";
  draw_missiles(board, slots, alpha);
  aim_turrets(board);
  // Comparing with the kept copy leaves the mounts, their turrets' yaw and running recoils alone
  // until a slot changes. The rebuild follows the aiming, so a new turret can first turn to a shot
  // on the next call.
  if (slots != device_slots) rebuild_mounts(slots);
}

void Battlefield::show_piece(const engine::Value& board, const engine::Value& piece, bool enemy,
                             float alpha, std::vector<std::string>& obsolete) {
  const std::string key = BS::troop_key(enemy, engine::get_int(piece, "id"));
  auto found = troops.find(key);
  if (engine::get_int(piece, "hp") <= 0) {
    if (found == troops.end()) return;  // a fallen piece never gets a figure
    // Struck off here because the figure is taken just below; otherwise display would ask for the
    // same key again.
    std::erase(obsolete, key);
    std::unique_ptr<BoardFigure> figure = take_troop(key);
    if (engine::Node3D* label = world_.node(figure->health)) label->visible = false;
    if (figure->actor.entered()) {
      defeat::play(world_, figure->actor.root(), materials_);
      // The dissolve now has the nodes, so the figure must let go of them before it is destroyed
      // at the return.
      figure->abandon();
    }
    return;
  }
  std::erase(obsolete, key);
  if (found == troops.end()) {
    found = troops.emplace(key, make_actor(piece, enemy, root)).first;
    // Drawn by the crowd from the next frame; its own meshes only pose it.
    if (engine::Node3D* skeleton = world_.node(found->second->actor.skeleton_node()))
      skeleton->visible = !instanced_troops;
  }
  BoardFigure& figure = *found->second;
  if (engine::Node3D* n = world_.node(figure.actor.root())) n->visible = true;

  const std::string phase = engine::get_text(board, "phase", "deployment");
  const Defense::BoardPoint at = Defense::position_of(piece);
  double x = at.x, z = at.z;
  bool walking = false;
  if (phase == "combat") {
    const double fx = engine::get_real(piece, "from_x", at.x);
    const double fz = engine::get_real(piece, "from_z", at.z);
    // Walking depends on the two end points and not on alpha. A piece going from x 2 to x 3 is
    // drawn at 2.25 with alpha 0.25 and counts as walking for the whole step. Without from_x and
    // from_z both ends are the same point and the piece stands.
    walking = fx != at.x || fz != at.z;
    x = fx + (at.x - fx) * double(alpha);
    z = fz + (at.z - fz) * double(alpha);
  }
  figure.actor.position = {float(x), 0.0f, float(z)};
  if (engine::Node3D* label = world_.node(figure.health)) {
    label->visible = engine::get_bool(board, "introduced") || phase == "combat";
    set_stats(world_, figure.health, piece, enemy);
  }
  figure.actor.yaw =
      engine::has(piece, "facing") ? float(engine::get_real(piece, "facing")) : (enemy ? PI : 0.0f);
  const std::string clip = BS::board_clip(board, piece, walking);
  if (clip.empty()) {
    if (figure.clip() != "Idle") figure.actor.play_motion("Idle", 0.18f);
  } else if (figure.clip() != clip) {
    figure.play(clip, 0.06f, BS::clip_speed(clip));
  }
}

void Battlefield::draw_missiles(const engine::Value& board, const engine::Value& slots,
                                float alpha) {
  const engine::Value& missiles = list_of(board, "missiles");
  // Nodes are added here but not removed: with 5 nodes and 3 records, nodes 3 and 4 find no record
  // below and stay hidden until the list grows again.
  while (shots.size() < missiles.size()) {
    if (!bolt_mesh) {
      bolt_mesh = materials_.mesh(BS::bolt());
      cannonball = engine::Mesh::make(engine::sphere_mesh(0.108f, 8, 3));
      auto iron = std::make_shared<engine::Material>();
      iron->albedo_source = engine::AlbedoSource::COLOR;
      iron->albedo = engine::Color::rgb8(0x514F46);
      shot_paint_ = iron;
    }
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "Shot";
    n.parent = root;
    n.visible = false;
    shots.push_back(world_.add(std::move(n)));
  }
  for (std::size_t i = 0; i < shots.size(); ++i) {
    engine::Node3D* n = world_.node(shots[i]);
    if (!n) continue;
    const engine::Value* record = i < missiles.size() ? &missiles[i] : nullptr;
    n->visible = record != nullptr && record->is_object() && engine::get_bool(*record, "active");
    if (!n->visible) continue;
    // Only the third device in the list fires balls; an unknown slot gives -1 and so a bolt. The
    // passed slots are read because display refreshes device_slots only after this call.
    const bool ball = device_kind(slots, engine::get_int(*record, "device_slot", -1)) == 2;
    n->mesh = ball ? cannonball : bolt_mesh;
    // Nodes are reused, so the override must be cleared too, or a bolt following a ball would be
    // drawn in iron.
    n->material_override = ball ? shot_paint_ : nullptr;
    const BS::Flight f = BS::flight(*record, alpha);
    world_.set_transform(shots[i], engine::multiply(engine::translation({f.at.x, f.at.y, f.at.z}),
                                                    engine::rotation(f.yaw, {0, 1, 0})));
  }
}

void Battlefield::aim_turrets(const engine::Value& board) {
  const engine::Value& missiles = list_of(board, "missiles");
  for (Mount& m : mounts_) {
    for (const engine::Value& shot : missiles) {
      if (!shot.is_object() || !engine::get_bool(shot, "active") ||
          engine::get_int(shot, "device_slot", -1) != m.slot)
        continue;
      const double mx = Defense::DEVICE_X[std::size_t(m.slot)];
      // The x offset comes first, so a target straight out along +z gives 0, and one equally far
      // in +x and +z gives PI / 4.
      const float aim = float(engine::steady_atan2(engine::get_real(shot, "tx") - mx,
                                                   engine::get_real(shot, "tz") - BS::MOUNT_Z));
      m.yaw = BS::turn_toward(m.yaw, aim, 0.27f);
      place_turret(m);
      // The first active shot in list order decides, so a second one from the same slot does not
      // turn the turret again in this call. With no active shot the turret keeps its last yaw.
      break;
    }
  }
}

void Battlefield::rebuild_mounts(const engine::Value& slots) {
  device_slots = slots.is_array() ? slots : engine::Value::array();
  for (const Mount& m : mounts_) world_.remove(m.node);
  mounts_.clear();
  // Recoils are tied to slot numbers, so a leftover one would act on the new mount in that slot.
  recoils_.clear();
  for (std::size_t i = 0; i < device_slots.size() && i < Defense::DEVICE_X.size(); ++i) {
    const engine::Value& v = device_slots[i];
    if (!v.is_string() || v.get<std::string>().empty()) continue;
    const int kind = device_kind(device_slots, std::int64_t(i));
    Mount m;
    // Blank slots are skipped, so a mount's place in mounts_ is not its slot: with only slot 2
    // filled, mounts_[0] has slot 2.
    m.slot = int(i);
    m.node = make_device(kind, "base", markers);
    if (engine::Node3D* n = world_.node(m.node)) n->name = "Mount";
    world_.set_transform(
        m.node, engine::translation({float(Defense::DEVICE_X[i]), BS::MOUNT_Y, BS::MOUNT_Z}));
    m.turret = make_device(kind, "turret", m.node);
    if (engine::Node3D* n = world_.node(m.turret)) n->name = "Turret";
    mounts_.push_back(m);
  }
}

}  // namespace vellmar::view
