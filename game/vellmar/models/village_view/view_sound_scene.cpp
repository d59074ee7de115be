// The sound scene over the views of 3D worlds: ids that pack the view and the 3D node, answers
// from the view's control and its world.
#include "game/vellmar/models/village_view/view_sound_scene.hpp"

#include "engine/core/files.hpp"
#include "engine/render/math3d.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {
namespace {

using game::NO_OBJECT;
using game::NodeKind;
using game::ObjectId;

// Ids of view objects carry the top bit, which no address of a node of the interface (the ids
// the sounds module's attachments hand out) has: view, part and 3D node below it.
constexpr ObjectId MARK = ObjectId(1) << 63;
// Bits 0 to 31 hold the 3D node, 32 to 39 the part, and 40 to 62 the view's slot, with the mark at
// bit 63.
constexpr int VIEW_SHIFT = 40, PART_SHIFT = 32;

// The slot is the index plus one, so slot 0 names no view. Node 7 (part 3) of the first view packs
// to 0x8000010300000007. The parts are 1 for the picture, 2 for the holder and 3 for a 3D node,
// and resolve() must unpack the same layout.
ObjectId pack(int index, int part, engine::NodeId node) {
  return MARK | (ObjectId(index + 1) << VIEW_SHIFT) | (ObjectId(part) << PART_SHIFT) | node;
}

}  // namespace

// Adding a view that is already listed and alive changes nothing. Entries are appended and not
// removed, because an id carries its index: shifting them would make old ids name another view.
void ViewSoundScene::add_view(VillageView& view) {
  if (index_of(view) >= 0) return;
  views_.push_back({&view, &view.world3d, &view.camera, &view.scene_updating, view.life()});
}

void ViewSoundScene::add_world(const engine::ui::Control& holder, const engine::World& world,
                               const engine::Camera& camera, std::weak_ptr<bool> alive) {
  if (index_of(holder) >= 0) return;
  // With no updating flag, rendering_enabled() treats this picture as drawn for as long as the
  // entry lives.
  views_.push_back({&holder, &world, &camera, nullptr, std::move(alive)});
}

// Compares addresses without touching the stored controls. Expired entries are skipped, so a new
// control that lands at a freed one's address is not mistaken for it and can get an entry of its
// own.
int ViewSoundScene::index_of(const engine::ui::Control& holder) const {
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (views_[i].holder == &holder && !views_[i].alive.expired()) return int(i);
  return -1;
}

ObjectId ViewSoundScene::view_object(const engine::ui::Control& holder) const {
  const int i = index_of(holder);
  return i < 0 ? NO_OBJECT : pack(i, 1, 0);
}

ObjectId ViewSoundScene::holder_object(const engine::ui::Control& holder) const {
  const int i = index_of(holder);
  return i < 0 ? NO_OBJECT : pack(i, 2, 0);
}

// Node 0 means no node and gives NO_OBJECT. Whether the node is alive is not checked here but in
// resolve(), each time the id is used.
ObjectId ViewSoundScene::node_object(const engine::ui::Control& holder, engine::NodeId node) const {
  const int i = index_of(holder);
  return i < 0 || node == 0 ? NO_OBJECT : pack(i, 3, node);
}

// The queries about view objects go through here. Both outputs are reset first, so they hold
// defined values even when null is returned, and a non-null result means the part is set and, for
// a 3D node, that the node is alive.
const ViewSoundScene::Entry* ViewSoundScene::resolve(ObjectId id, Part& part,
                                                     engine::NodeId& node) const {
  part = Part::NONE;
  node = 0;
  if (!(id & MARK)) return nullptr;
  const std::uint64_t slot = (id & ~MARK) >> VIEW_SHIFT;
  const std::uint64_t index = slot - 1;
  if (slot == 0 || index >= views_.size()) return nullptr;
  const Entry& e = views_[std::size_t(index)];
  // This test must come before any use of the entry's raw pointers, which are good only while
  // alive has not expired.
  if (e.alive.expired()) return nullptr;
  const int p = int((id >> PART_SHIFT) & 0xFF);
  node = engine::NodeId(id & 0xFFFFFFFFu);
  // Picture and holder ids must carry node 0; any other mix of part and node leaves the part at
  // NONE and is rejected.
  if (p == 1 && node == 0) part = Part::VIEW;
  if (p == 2 && node == 0) part = Part::HOLDER;
  if (p == 3 && e.world->alive(node)) part = Part::NODE;
  return part == Part::NONE ? nullptr : &e;
}

double ViewSoundScene::now_ms() const {
  // The engine's clock counts microseconds, so 2500 becomes 2.5 ms.
  return clock_ms ? clock_ms() : double(engine::micros_since_start()) / 1000.0;
}

bool ViewSoundScene::game_paused() const { return tree_ && tree_->paused(); }

bool ViewSoundScene::exists(ObjectId id) const {
  Part part;
  engine::NodeId node;
  return id == ROOT || resolve(id, part, node) != nullptr;
}

bool ViewSoundScene::in_tree(ObjectId id) const {
  // ROOT is 1 and lacks the mark bit, so resolve() would reject it; it has to be answered before
  // the lookup.
  if (id == ROOT) return true;
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(id, part, node);
  return v && v->holder->is_inside_tree();
}

bool ViewSoundScene::queued_for_deletion(ObjectId id) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(id, part, node);
  return v && v->holder->is_queued_for_deletion();
}

NodeKind ViewSoundScene::kind(ObjectId id) const {
  if (id == ROOT) return NodeKind::VIEW;
  Part part;
  engine::NodeId node;
  if (!resolve(id, part, node)) return NodeKind::PLAIN;
  return part == Part::VIEW     ? NodeKind::VIEW
         : part == Part::HOLDER ? NodeKind::CANVAS
                                : NodeKind::SPATIAL;
}

// The chain climbs from a 3D node through its parent nodes to the picture, then to the holder,
// then to ROOT. ROOT itself and ids that no longer resolve have no parent, which ends the climb.
ObjectId ViewSoundScene::parent(ObjectId id) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(id, part, node);
  if (!v) return NO_OBJECT;
  if (part == Part::HOLDER) return ROOT;
  if (part == Part::VIEW) return holder_object(*v->holder);
  // The node can be dereferenced directly because resolve() has just confirmed it is alive.
  const engine::NodeId up = v->world->node(node)->parent;
  return up ? node_object(*v->holder, up) : view_object(*v->holder);
}

bool ViewSoundScene::visible_in_tree(ObjectId id) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(id, part, node);
  // A picture has no visibility of its own here and answers false; its holder and its 3D nodes
  // answer for it.
  if (!v || part == Part::VIEW) return false;
  if (part == Part::HOLDER) return v->holder->is_visible_in_tree();
  return v->world->visible_in_tree(node);
}

glm::vec3 ViewSoundScene::world_position(ObjectId id) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(id, part, node);
  if (!v || part != Part::NODE) return glm::vec3(0.0f);
  const engine::Vec3 p = engine::translation_of(v->world->global_transform(node));
  return {p.x, p.y, p.z};
}

bool ViewSoundScene::offscreen(ObjectId view) const { return view != ROOT && exists(view); }

bool ViewSoundScene::rendering_enabled(ObjectId view) const {
  if (view == ROOT) return true;
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(view, part, node);
  // The flag is read through a pointer at the moment of asking, so a view that stops updating its
  // scene is noticed at once.
  return v && part == Part::VIEW && (!v->updating || *v->updating);
}

ObjectId ViewSoundScene::view_holder(ObjectId view) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(view, part, node);
  return v && part == Part::VIEW ? holder_object(*v->holder) : NO_OBJECT;
}

// Only a picture has a camera here. ROOT, holders, 3D nodes and dead ids give an empty result.
std::optional<game::CameraInfo> ViewSoundScene::camera(ObjectId view) const {
  Part part;
  engine::NodeId node;
  const Entry* v = resolve(view, part, node);
  if (!v || part != Part::VIEW) return std::nullopt;
  // The camera's frame: it looks along -z toward its aim with +y as near up as it can.
  const engine::Camera& c = *v->camera;
  // A camera at (0, 0, 5) aimed at the origin with up +y gives back (0, 0, 1), right (1, 0, 0) and
  // up (0, 1, 0). The position must differ from the target, and up must not lie along the line of
  // sight.
  const engine::Vec3 back = engine::normalize(c.position - c.target);
  const engine::Vec3 right = engine::normalize(engine::cross(c.up, back));
  // Back and right are perpendicular unit vectors, so their cross product already has length one.
  const engine::Vec3 up = engine::cross(back, right);
  game::CameraInfo info;
  info.pose.origin = {c.position.x, c.position.y, c.position.z};
  info.pose.basis[0] = {right.x, right.y, right.z};
  info.pose.basis[1] = {up.x, up.y, up.z};
  info.pose.basis[2] = {back.x, back.y, back.z};
  info.far = c.far_plane;
  return info;
}

// The callbacks stored in the view keep plain pointers to the scene and the view, so the scene
// must outlive their use. They ask out() at each sound, so the module may be replaced or be
// missing for a while.
void hear_view(ViewSoundScene& scene, VillageView& view, std::function<game::SoundsModule*()> out) {
  scene.add_view(view);
  VillageView* v = &view;
  ViewSoundScene* heard = &scene;
  view.play_cue = [heard, v, out](std::string_view id, engine::NodeId from, engine::Vec3 at,
                                  double pitch, double gain_db) {
    if (game::SoundsModule* s = out())
      s->cue(id, heard->node_object(*v, from), glm::vec3(at.x, at.y, at.z), pitch, gain_db);
  };
  view.play_ambience = [heard, v, out](std::string_view id, engine::NodeId from, double amount,
                                       engine::Vec3 at) {
    if (game::SoundsModule* s = out())
      s->ambience(id, heard->node_object(*v, from), amount, glm::vec3(at.x, at.y, at.z));
  };
  view.play_step = [heard, v, out](engine::NodeId from, engine::Vec3 at, double db, double pitch) {
    if (game::SoundsModule* s = out())
      s->play_at(s->clip(game::SoundsModule::FOOTSTEP), heard->node_object(*v, from), db, pitch,
                 glm::vec3(at.x, at.y, at.z));
  };
  // The beds belong to the view's picture: they fade with it and go when it goes, and they
  // play on while the game is paused.
  view.play_bed = [heard, v, out](std::string_view id, double amount) {
    if (game::SoundsModule* s = out())
      s->ambience(id, heard->holder_object(*v), amount, std::nullopt, true);
  };
}

}  // namespace vellmar
