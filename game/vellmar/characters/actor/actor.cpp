// The actor's figure: entering the scene, dressing a look, its materials and each frame's pose.
#include "game/vellmar/characters/actor/actor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {
namespace {

constexpr std::array<std::string_view, 4> SLOT_KEYS = {"hair", "outfit", "brows", "headwear"};
// These indices must follow the order of SLOT_KEYS, because the constructor hands out the slot
// keys by position.
constexpr std::size_t HAIR = 0, OUTFIT = 1, BROWS = 2, HEADWEAR = 3;

std::mutex& missing_mutex() {
  static std::mutex m;
  return m;
}
// One set serves all actors, which lets set_part() log a missing part once per run instead of at
// every dressing.
std::set<std::string>& missing() {
  static std::set<std::string> s;
  return s;
}

// Turns "hair" into "HairSlot". The key must start with a lower-case ASCII letter, as those in
// SLOT_KEYS do.
std::string slot_name(std::string_view key) {
  std::string n(key);
  n[0] = static_cast<char>(n[0] - 'a' + 'A');
  return n + "Slot";
}

// A cosine ramp with a slow start and end: 0.25 gives about 0.146, 0.5 gives 0.5, and input
// outside 0 to 1 is clamped.
float ease(float t) {
  return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f));
}

// "ff8000" becomes 0xff8000; text that does not begin with a hexadecimal number gives 0.
std::uint32_t hex_of(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

}  // namespace

Actor::Actor() : appearance(Appearance::defaults()) {
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].key = std::string(SLOT_KEYS[i]);
  carry_key = [](std::string_view item) { return HandTools::carry_key(item); };
  make_prop = [](engine::World& world, engine::NodeId parent, std::string_view key) {
    return HandTools::make(key).add_to(world, parent);
  };
}

// leave() touches the world, so the world must still exist here unless abandon() ran before.
Actor::~Actor() { leave(); }

const std::set<std::string>& Actor::missing_parts() { return missing(); }

// Builds a new library from a copy of the current one, because enter() gives the player the clips
// shared through FigureLibrary and writing into those would change other actors. A gait that is
// absent leaves the present clip in place.
void Actor::install_gaits(engine::ClipPlayer& player, const engine::ClipLibrary& gaits) {
  auto lib = std::make_shared<engine::ClipLibrary>();
  if (auto current = player.library(""); current != nullptr) *lib = *current;
  // Each pair is the name to install and the name to read, so "ProjectWalk" plays the gait called
  // "Run".
  for (const auto& [name, from] :
       {std::pair{"Idle", "Idle"}, {"Walk", "Walk"}, {"ProjectWalk", "Run"}}) {
    auto it = gaits.find(from);
    if (it != gaits.end()) (*lib)[name] = it->second;
  }
  player.add_library("", lib);
}

// Nodes, surfaces and materials have to exist before dress() fills them, and the stored
// expression, motion and carried item come after that. Those members can therefore be set before
// entering. A second call while entered does nothing.
void Actor::enter(engine::World& world, engine::NodeId parent) {
  if (entered()) return;
  library_ = &FigureLibrary::shared();
  world_ = &world;
  engine::Node3D root;
  root.name = "Actor";
  root.parent = parent;
  root_ = world.add(root);
  engine::Node3D skel;
  skel.name = "Skeleton";
  skel.parent = root_;
  skeleton_node_ = world.add(skel);
  animator_ = std::make_unique<engine::Animator>(library_->skeleton);
  animator_->player().add_library("", library_->clips);

  for (const auto& [name, part] : library_->templ) {
    Surface s;
    // Every actor gets its own skinned mesh over the library's shared data, since pose and face
    // weights differ from figure to figure.
    s.mesh = engine::SkinnedMesh(part.mesh, part.skin);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = name;
    n.parent = skeleton_node_;
    n.mesh = s.mesh.live();
    s.node = world.add(std::move(n));
    surfaces_[name] = std::move(s);
  }
  body_shown_ = library_->body_bare;
  // Face and iris are private copies because apply_colours() writes into them; changing the
  // library's materials would recolour every actor.
  face_ = std::make_shared<engine::Material>(*library_->face_material());
  face_->set("mannequin_surface", engine::ShaderParam::real(1));
  iris_ = std::make_shared<engine::Material>(*library_->iris_material());
  set_material(surfaces_[std::string(figure::LIDS)].node, library_->plain(figure::Surface::LASH));

  for (Slot& slot : slots_) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = slot_name(slot.key);
    n.parent = skeleton_node_;
    // A slot stays hidden until set_part() finds a mesh for it.
    n.visible = false;
    slot.node = world.add(std::move(n));
  }
  dress();
  // Copies are passed so that a callee assigning these members cannot change its own argument
  // midway.
  const std::string pose = eye_pose, m = mouth;
  set_expression(pose, m);
  const std::string clip = motion;
  play_motion(clip, 0.0f);
  // An item given before entering is shown now (a key is its own carry key).
  if (!carried_key.empty()) {
    // The key is taken out of carried_key first, so show_carried() does not start with the item
    // already recorded as carried.
    const std::string key = std::exchange(carried_key, std::string());
    show_carried(key);
  }
  // A zero step poses the figure and places its root before the first real frame, provided
  // processing is on.
  process(0.0f);
}

void Actor::leave() {
  if (!entered()) return;
  // The root may already have been removed from the world, so it is checked before removal.
  if (world_->alive(root_)) world_->remove(root_);
  abandon();
}

// Drops all node ids and per-scene state without touching the world, which makes it usable when
// the world is already gone. Appearance, motion, expression and carried key stay, so a later
// enter() restores the figure.
void Actor::abandon() {
  if (!entered()) return;
  world_ = nullptr;
  root_ = skeleton_node_ = carried_ = 0;
  surfaces_.clear();
  props_.clear();
  attachments_.clear();
  // Only the slot's key survives; the emptied part name makes the next set_part() build the mesh
  // again.
  for (Slot& s : slots_) s = Slot{s.key};
  animator_.reset();
  gaze_.reset();
  carry_.reset();
  dialogue_.reset();
}

const Actor::Slot& Actor::slot(std::string_view key) const {
  for (const Slot& s : slots_)
    if (s.key == key) return s;
  // An unknown key falls back to the hair slot, so callers always get a valid reference.
  return slots_[0];
}

const Actor::Surface* Actor::surface(std::string_view name) const {
  auto it = surfaces_.find(name);
  return it == surfaces_.end() ? nullptr : &it->second;
}

engine::NodeId Actor::prop(std::string_view key) const {
  auto it = props_.find(key);
  return it == props_.end() ? 0 : it->second;
}

std::shared_ptr<const engine::Material> Actor::material_of(engine::NodeId node) const {
  const engine::Node3D* n = world_ != nullptr ? world_->node(node) : nullptr;
  return n != nullptr ? n->material_override : nullptr;
}

// Before entering, the look is only stored; enter() dresses it later.
void Actor::apply_appearance(const engine::Value& look) {
  appearance = Appearance::normalize(look);
  if (entered()) dress();
}

// An empty name clears the slot silently, while a name the library lacks clears it and is logged.
// On success the node becomes visible, so a caller that wants it hidden must do that afterwards,
// as dress() does for the hood.
void Actor::set_part(Slot& slot, const std::string& part) {
  engine::Node3D* n = world_->node(slot.node);
  const FigurePart* p = part.empty() ? nullptr : library_->part(part);
  if (p == nullptr) {
    if (!part.empty()) {
      std::lock_guard lock(missing_mutex());
      if (missing().insert(part).second) engine::log_error("FIGURE_PART_MISSING: " + part);
    }
    slot.part.clear();
    slot.mesh = {};
    n->mesh = nullptr;
    n->visible = false;
    return;
  }
  // Wearing the same part again skips the mesh rebuild and only shows the node.
  if (slot.part != part) {
    slot.part = part;
    slot.mesh = engine::SkinnedMesh(p->mesh, p->skin);
    n = world_->node(slot.node);
    n->mesh = slot.mesh.live();
    // A part with joints is placed by the skeleton and needs an identity transform; a part without
    // joints keeps its own placement.
    n->transform = p->mesh->joints.empty() ? p->transform : engine::Mat4{};
  }
  n->visible = true;
}

void Actor::set_body(const std::shared_ptr<const engine::MeshData>& body) {
  auto part = library_->templ.find(figure::BODY);
  show_body(body, part != library_->templ.end() ? part->second.skin : nullptr);
}

// A null body means the standard one for the current outfit. That case goes through set_body() and
// comes back here with a library body and the template's skin.
void Actor::show_body(std::shared_ptr<const engine::MeshData> body,
                      std::shared_ptr<const engine::Skin> skin) {
  if (!entered()) return;
  if (body == nullptr) {
    const bool hooded = engine::get_text(appearance, "outfit") == figure::HOOD_OUTFIT_ID;
    return set_body(hooded              ? library_->body_hands
                    : trim_covered_skin ? library_->body_clothed
                                        : library_->body_bare);
  }
  auto it = surfaces_.find(figure::BODY);
  // Showing the same body again is skipped, which also means a different skin passed with it has
  // no effect.
  if (it == surfaces_.end() || body_shown_ == body) return;
  body_shown_ = body;
  // Without a given skin, the new body keeps the one in use.
  it->second.mesh = engine::SkinnedMesh(body, skin != nullptr ? skin : it->second.mesh.skin());
  world_->node(it->second.node)->mesh = it->second.mesh.live();
}

engine::SkinnedMesh* Actor::body_mesh() {
  auto it = surfaces_.find(figure::BODY);
  return it == surfaces_.end() ? nullptr : &it->second.mesh;
}

// The order matters: set_part() shows whatever it finds, so the hood's hiding comes after hair and
// hat, and materials go on after the parts. It can be repeated on every change of look and needs
// an entered actor.
void Actor::dress() {
  const std::string hair = engine::get_text(appearance, "hair");
  const std::string headwear = engine::get_text(appearance, "headwear");
  const std::string outfit = engine::get_text(appearance, "outfit");
  // 2. Hair, covered under a hat.
  std::string hair_part = hair;
  // Only the prefix is swapped and the rest of the name stays, so each such style needs a covered
  // part with the same ending. Hair names without the prefix are used unchanged under a hat.
  if (!headwear.empty() && hair.starts_with(figure::HAIR_PREFIX))
    hair_part = std::string(figure::COVERED_PREFIX) + hair.substr(figure::HAIR_PREFIX.size());
  slots_[HAIR].lod_bias = village_lighting && headwear.empty() ? 4.0f : 1.0f;
  set_part(slots_[HAIR], hair_part);
  // Remembers whether a part was really found, so that taking off the hood does not show an empty
  // slot.
  const bool hair_there = !slots_[HAIR].part.empty();
  // 3. The hat.
  set_part(slots_[HEADWEAR], headwear);
  const bool hat_there = !slots_[HEADWEAR].part.empty();
  // 4. The hood hides hair, hat and ears.
  const bool hooded = outfit == figure::HOOD_OUTFIT_ID;
  world_->node(slots_[HAIR].node)->visible = !hooded && hair_there;
  world_->node(slots_[HEADWEAR].node)->visible = !hooded && hat_there;
  if (auto* ears = world_->node(surfaces_[std::string(figure::EARS)].node)) ears->visible = !hooded;
  // 5. The body.
  set_body(hooded              ? library_->body_hands
           : trim_covered_skin ? library_->body_clothed
                               : library_->body_bare);
  if (auto* body = world_->node(surfaces_[std::string(figure::BODY)].node)) body->visible = true;
  // 6. Hat material, outfit and brows.
  set_material(slots_[HEADWEAR].node, library_->plain(figure::Surface::HEADWEAR));
  set_part(slots_[OUTFIT], outfit);
  char brow[32];
  // The stored index counts from 0 and the part names from 1, so brows 0 selects "Brow_01" and 9
  // selects "Brow_10".
  std::snprintf(brow, sizeof brow, "Brow_%02d",
                static_cast<int>(engine::get_int(appearance, "brows")) + 1);
  set_part(slots_[BROWS], brow);
  set_material(
      slots_[OUTFIT].node,
      library_->dye_material(outfit, static_cast<int>(engine::get_int(appearance, "palette"))));
  // 7. Eye shape, lids, colours.
  const std::int64_t eyes = engine::get_int(appearance, "eyes");
  for (std::string_view face : figure::FACE_MESHES) {
    auto it = surfaces_.find(face);
    if (it == surfaces_.end()) continue;
    // Eye value 1 selects Phoenix and 2 selects Round; any other value leaves both weights at 0
    // and shows the mesh's base shape.
    it->second.mesh.set_weight("Phoenix", eyes == 1 ? 1.0f : 0.0f);
    it->second.mesh.set_weight("Round", eyes == 2 ? 1.0f : 0.0f);
  }
  // The lid corrections depend on the eye shape, so they are set again whenever the look changes.
  apply_lids();
  apply_colours();
  // 8. Outdoor lighting: set_material gives every part shown a lit copy of its material.
}

// Colours are stored as a ratio to the base colour in a copy of the plain material, leaving the
// library's own untouched. Copies are cached under key and colour, such as "skin_color/ffcc99", so
// body and ears share one.
std::shared_ptr<const engine::Material> Actor::tinted(figure::Surface kind, std::string_view key) {
  const std::string colour = engine::get_text(appearance, key);
  if (colour.empty()) return library_->plain(kind);
  const std::string id = std::string(key) + "/" + colour;
  auto it = tints_.find(id);
  if (it != tints_.end()) return it->second;
  auto m = std::make_shared<engine::Material>(*library_->plain(kind));
  m->set("pigment_ratio",
         engine::ShaderParam::vec3(linear_ratio(hex_of(colour), Appearance::color_base(key))));
  tints_[id] = m;
  return m;
}

// Returns the material itself when lighting is off, when it is not a shader material or when it is
// already lit. Otherwise one lit copy per source is made and reused. The cache goes by the
// source's address, and later changes to the source do not reach its copy.
std::shared_ptr<const engine::Material> Actor::lit(std::shared_ptr<const engine::Material> m) {
  if (!village_lighting || m == nullptr || m->mode != engine::ShadingMode::SHADER) return m;
  auto flag = m->params.find("village_lighting");
  if (flag != m->params.end() && flag->second.v[0] > 0.5f) return m;
  auto& copy = lit_copies_[m.get()];
  if (copy == nullptr) {
    auto c = std::make_shared<engine::Material>(*m);
    c->set("village_lighting", engine::ShaderParam::real(1));
    copy = c;
  }
  return copy;
}

void Actor::set_material(engine::NodeId node, std::shared_ptr<const engine::Material> m) {
  if (engine::Node3D* n = world_->node(node)) n->material_override = lit(std::move(m));
}

void Actor::apply_colours() {
  const engine::Vec3 skin =
      engine::get_text(appearance, "skin_color").empty()
          ? engine::Vec3{1, 1, 1}
          : linear_ratio(hex_of(engine::get_text(appearance, "skin_color")), figure::SKIN_BASE);
  face_->set("pigment_ratio", engine::ShaderParam::vec3(skin));
  // Setting the flag on face_ directly makes lit() return this very material instead of a copy, so
  // later colour changes still reach the node. The iris below relies on the same thing.
  face_->set("village_lighting", engine::ShaderParam::real(village_lighting ? 1.0f : 0.0f));
  set_material(surfaces_[std::string(figure::FACE)].node, face_);
  set_material(surfaces_[std::string(figure::BODY)].node,
               tinted(figure::Surface::SKIN, "skin_color"));
  set_material(surfaces_[std::string(figure::EARS)].node,
               tinted(figure::Surface::SKIN, "skin_color"));
  set_material(slots_[HAIR].node, tinted(figure::Surface::HAIR, "hair_color"));
  set_material(slots_[BROWS].node, tinted(figure::Surface::INK, "brow_color"));
  const std::int64_t iris = engine::get_int(appearance, "iris");
  // Iris 0 or below means the default picture; 1 is the first entry of iris_pictures. The number
  // must not exceed that list's size.
  iris_->textures["iris_image"] = iris <= 0
                                      ? library_->iris_picture
                                      : library_->iris_pictures[static_cast<std::size_t>(iris - 1)];
  const std::string tone = engine::get_text(appearance, "iris_color");
  // This switch tells the shader whether to use iris_tone; the white set without a colour is just
  // a neutral filler.
  iris_->set("custom_tone", engine::ShaderParam::real(tone.empty() ? 0.0f : 1.0f));
  iris_->set("iris_tone", engine::ShaderParam::vec3(
                              tone.empty() ? engine::Vec3{1, 1, 1}
                                           : engine::Vec3{engine::Color::rgb8(hex_of(tone)).r,
                                                          engine::Color::rgb8(hex_of(tone)).g,
                                                          engine::Color::rgb8(hex_of(tone)).b}));
  iris_->set("village_lighting", engine::ShaderParam::real(village_lighting ? 1.0f : 0.0f));
  set_material(surfaces_[std::string(figure::EYES)].node, iris_);
}

void Actor::apply_lids() {
  const std::int64_t eyes = engine::get_int(appearance, "eyes");
  const auto [l, r] = lids;
  for (std::string_view face : figure::FACE_MESHES) {
    auto it = surfaces_.find(face);
    if (it == surfaces_.end()) continue;
    engine::SkinnedMesh& m = it->second.mesh;
    m.set_weight("BlinkLeft", l);
    m.set_weight("BlinkRight", r);
    // The correction follows the blink to cancel the eye shape as the lid closes. With eyes 1 and
    // a left lid at 0.5, BlinkLeft and UnphoenixLeft are both 0.5 and UnroundLeft is 0.
    m.set_weight("UnphoenixLeft", eyes == 1 ? l : 0.0f);
    m.set_weight("UnphoenixRight", eyes == 1 ? r : 0.0f);
    m.set_weight("UnroundLeft", eyes == 2 ? l : 0.0f);
    m.set_weight("UnroundRight", eyes == 2 ? r : 0.0f);
  }
}

// Needs an entered actor. The new node hangs under the skeleton, and process() moves it with the
// bone; if the bone index is negative, the node is left where it is.
engine::NodeId Actor::attach(std::string_view name, std::string_view bone,
                             const engine::Mat4& offset) {
  engine::Node3D n;
  n.name = std::string(name);
  n.parent = skeleton_node_;
  const engine::NodeId id = world_->add(std::move(n));
  attachments_.push_back({id, library_->skeleton->find(bone), offset});
  return id;
}

// Surfaces and slots are children of the same skeleton node, so the prefix must not match their
// names.
void Actor::detach(std::string_view prefix) {
  if (!entered()) return;
  std::vector<engine::NodeId> gone;
  world_->each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.parent == skeleton_node_ && std::string_view(n.name).starts_with(prefix))
      gone.push_back(id);
  });
  // Removal waits until the walk over the world has finished, so that nodes do not disappear while
  // being visited.
  for (engine::NodeId id : gone) {
    world_->remove(id);
    std::erase_if(attachments_, [id](const Attachment& a) { return a.node == id; });
  }
}

// Lid weights and the animator are updated before the meshes, and attachments after the animator,
// so all of them show the same frame's pose.
void Actor::process(float dt) {
  if (!entered() || !processing) return;
  if (turn_.left > 0.0f) {
    turn_.left = std::max(0.0f, turn_.left - dt);
    // The yaw is computed from the start angle each time, so no error builds up. Halfway through
    // it stands at from + by / 2, and with left at 0 exactly at from + by.
    yaw = turn_.from + turn_.by * ease(1.0f - turn_.left / turn_.seconds);
  }
  if (!lid_steps_.empty()) {
    lid_elapsed_ += dt;
    // A long frame may finish several steps, and the rest carries over. With steps of 0.1 and 0.2
    // seconds, a dt of 0.15 ends the first and stands 0.05 into the second. Steps of zero length
    // are also used up here, which keeps the division below valid.
    while (!lid_steps_.empty() && lid_elapsed_ >= lid_steps_.front().seconds) {
      lid_elapsed_ -= lid_steps_.front().seconds;
      lids = lid_steps_.front().to;
      lid_steps_.erase(lid_steps_.begin());
    }
    if (!lid_steps_.empty()) {
      const LidStep& s = lid_steps_.front();
      const float t = ease(lid_elapsed_ / s.seconds);
      lids = {s.from.first + (s.to.first - s.from.first) * t,
              s.from.second + (s.to.second - s.from.second) * t};
    } else {
      // Leftover time is dropped so that it does not shorten the next lid movement.
      lid_elapsed_ = 0.0f;
    }
    apply_lids();
  }
  animator_->update(dt);
  const engine::Pose& pose = animator_->pose();
  if (pose_meshes) {
    for (auto& [name, s] : surfaces_)
      if (world_->visible_in_tree(s.node)) s.mesh.update(pose);
    for (Slot& s : slots_)
      if (!s.mesh.empty() && world_->visible_in_tree(s.node)) s.mesh.update(pose);
  }
  // The offset is applied in the bone's own space, so a prop keeps its place on the bone as it
  // moves.
  for (const Attachment& a : attachments_)
    if (a.bone >= 0)
      world_->set_transform(a.node,
                            engine::multiply(engine::to_matrix(pose.global(a.bone)), a.offset));
  // Read from the right: stretch and scale first, then roll, then yaw, then the move to position.
  // Roll therefore tilts the figure about its own z axis whichever way it faces.
  world_->set_transform(
      root_,
      engine::multiply(engine::multiply(engine::translation(position),
                                        engine::multiply(engine::rotation(yaw, {0, 1, 0}),
                                                         engine::rotation(roll, {0, 0, 1}))),
                       engine::scaling({scale * stretch.x, scale * stretch.y, scale * stretch.z})));
}

}  // namespace vellmar
