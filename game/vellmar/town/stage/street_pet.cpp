// The street pets: wandering, daily coats, the interaction pick, the greeting and the stroke.
#include "game/vellmar/town/stage/street_pet.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/small_poses.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"

namespace vellmar {

namespace {

constexpr double PI = std::numbers::pi;

// Eases from 0 at `a` to 1 at `b`, level at both ends, and holds those values outside the range.
// `a` and `b` must differ, as their difference is the divisor. With a = 0, b = 0.3 and x = 0.15, s
// is 0.5 and the result 0.5.
double smoothstep(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

// The angle from `from` to `to` the short way, in (-pi, pi].
double turn_between(double from, double to) {
  // fmod keeps the sign of its first operand, so d lies within one turn either way and a single
  // correction is enough. From 3.0 to -3.0, d is -6.0, which becomes about 0.28: a small turn
  // across the seam.
  double d = std::fmod(to - from, 2.0 * PI);
  if (d > PI) d -= 2.0 * PI;
  if (d <= -PI) d += 2.0 * PI;
  return d;
}

// Distance over the ground only; a MapPoint's y is the world's z, and height plays no part.
double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The eye's dark glass, whatever the species' coat.
constexpr std::uint32_t EYE_TINT = 0x211d19;

}  // namespace

// A species' model read once for the run: the rest meshes and skins the pets' live meshes are
// posed from, and one source material per material of the file (the coats' cache keys).
struct StreetPet::Model {
  engine::ModelAsset asset;
  // Runs parallel to asset.meshes, as does `skins`, where a mesh without a valid skin index has a
  // null entry.
  std::vector<std::shared_ptr<const engine::MeshData>> rests;
  std::vector<std::shared_ptr<const engine::Skin>> skins;
  // The coat cache is keyed by these objects' addresses, so they have to stay alive as long as the
  // cache does. `looks` has the same indices.
  std::vector<std::shared_ptr<engine::Material>> sources;
  std::vector<Source> looks;
};

// Each row holds the base colour, then the light one. Row 0 is a placeholder: surface_paint skips
// it and uses the model's own colour for palette 0.
const std::array<std::array<std::uint32_t, 2>, 4> StreetPet::CAT_PALETTES{{
    {0, 0}, {0x4a4642, 0xc5c0af}, {0x533d31, 0xa38566}, {0x262728, 0x535250}}};
// Each row holds the colour for "Main", then for "Main_Light". Unlike the cats' table, row 0 is a
// real coat here.
const std::array<std::array<std::uint32_t, 2>, 4> StreetPet::DOG_PALETTES{{
    {0xb58550, 0xc7a779}, {0x6b4734, 0xa48062}, {0xd1bd97, 0xe2d5b9}, {0x45413e, 0x857564}}};

// One cache for all the pets, by source material and palette, so two pets in the same coat share
// their materials. Changing a cached material would therefore show on each pet wearing it.
StreetPet::Coats& StreetPet::coats() {
  static Coats shared;
  return shared;
}

// Loads on the first request per species. The attempt is recorded before loading, so a model that
// fails is logged once and later calls return null without touching the file again.
const StreetPet::Model* StreetPet::model_of(bool is_cat) {
  static std::unique_ptr<Model> models[2];
  static bool tried[2] = {false, false};
  const int k = is_cat ? 0 : 1;
  if (tried[k]) return models[k].get();
  tried[k] = true;
  const std::string path = is_cat ? CAT_MODEL : DOG_MODEL;
  const std::string file = engine::resource_file(path);
  auto made = std::make_unique<Model>();
  std::string error;
  if (file.empty() || !engine::load_model(file, made->asset, &error)) {
    engine::log_error("STREET_PET_MODEL: " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  for (const engine::ModelMesh& m : made->asset.meshes) {
    // Each pet's live mesh is posed from this shared, constant rest copy, so posing one pet leaves
    // the others as they are.
    made->rests.push_back(std::make_shared<const engine::MeshData>(m.data));
    made->skins.push_back(m.skin >= 0 && m.skin < int(made->asset.skins.size())
                              ? std::make_shared<const engine::Skin>(
                                    made->asset.skins[std::size_t(m.skin)])
                              : nullptr);
  }
  for (std::size_t i = 0; i < made->asset.materials.size(); ++i) {
    const engine::ModelMaterial& mm = made->asset.materials[i];
    auto m = std::make_shared<engine::Material>();
    m->albedo = mm.base_color;
    m->roughness = mm.roughness;
    made->sources.push_back(m);
    // An embedded picture is not a resource the animal paint could load; the coats here carry
    // their colour in the vertices.
    made->looks.push_back({mm.name, mm.base_color, ""});
  }
  // Stored only once complete; a failed load leaves the slot null.
  models[k] = std::move(made);
  return models[k].get();
}

StreetPet::StreetPet() : Node("StreetPet") {}

// The tweens hold `this` and run on the dialogue box's timeline, so they are killed first. The
// pose hook then leaves the player's animator, before the pose it points to goes away.
StreetPet::~StreetPet() {
  if (close_up_) close_up_->kill();
  if (stroking_) stroking_->kill();
  if (stroked_ && pose_ && stroked_->animator()) stroked_->animator()->remove_hook(pose_.get());
  // world_ is a plain pointer, so it may be touched only after this test. A world entered without
  // a life handle can't be tested and must outlive the pet.
  if (world_tracked_ && world_life_.expired()) return;  // the world went first
  if (world_ && root_ && world_->alive(root_)) world_->remove(root_);
}

// Has to come before setup, since build_model does nothing without a world. An empty `life` handle
// counts as expired and marks the world as untracked.
void StreetPet::enter(engine::World& world, engine::NodeId parent,
                      std::weak_ptr<const void> life) {
  world_ = &world;
  parent_ = parent;
  world_tracked_ = !life.expired();
  world_life_ = std::move(life);
}

// Drops each node id without removing anything from the world, so it can be called when the world
// is going away. Only a new enter and setup bring the pet back.
void StreetPet::forget_world() {
  if (close_up_) close_up_->kill();
  if (stroking_) stroking_->kill();
  world_ = nullptr;
  root_ = model_ = head_attach_ = head_ = 0;
  meshes_.clear();
  coat_nodes_.clear();
  animator_.reset();
}

// The order matters: the scale is needed by build_model, the coat is painted onto the nodes that
// it adds, and pause_walk takes the current place as its destination, so place comes before it.
void StreetPet::setup(bool is_cat, MapPoint home_point, std::function<bool(MapPoint)> walk_test,
                      std::function<double(MapPoint)> ground_height, int slot, std::int64_t day) {
  // 1. Keys, home and place.
  cat = is_cat;
  set_name(cat ? "StreetCat" : "StreetDog");
  const char* species = cat ? "PET_CAT_" : "PET_DOG_";
  name_key = std::string(species) + "NAME";
  greeting_key = std::string(species) + "HELLO";
  response_key = std::string(species) + "TOUCH";
  walkable = std::move(walk_test);
  elevation = std::move(ground_height);
  home = home_point;
  coat_slot = slot;
  // Seeded by species, home in hundredths of a unit and slot, so a given pet draws the same
  // sequence after each setup, while two of a kind sharing a home differ by slot.
  rng_.set_seed(engine::stable_hash_of({engine::Value(cat ? "cat" : "dog"),
                                        engine::Value(std::int64_t(std::lround(home.x * 100))),
                                        engine::Value(std::int64_t(std::lround(home.y * 100))),
                                        engine::Value(std::int64_t(slot))}));
  // 2. The model and its pace.
  model_scale = cat ? CAT_SCALE : DOG_SCALE;
  walk_speed = model_scale * (cat ? CAT_WALK_SPEED : DOG_WALK_SPEED);
  clip_speed = walk_speed;
  build_model();
  place(home);
  destination = home;
  // 3. The coat of the day.
  coat_day = -1;
  // coat_day was just set to -1 so that this call paints even when the day is the one already worn
  // before the rebuild.
  set_coat_day(day);
  // 6. At rest.
  pause_walk();
  animate(0.0);
}

// Builds root, then Model under it, then the meshes and the head attachment under Model. The root
// carries place and heading, Model the scale and lean. When the model can't be loaded, the bare
// root stays and animator_ stays null, which is why the other methods test it.
void StreetPet::build_model() {
  if (!world_) return;
  if (root_ && world_->alive(root_)) world_->remove(root_);
  root_ = model_ = head_attach_ = head_ = 0;
  meshes_.clear();
  coat_nodes_.clear();
  animator_.reset();
  engine::Node3D r;
  r.name = cat ? "StreetCat" : "StreetDog";
  r.parent = parent_;
  root_ = world_->add(std::move(r));
  shape_ = model_of(cat);
  if (!shape_ || !root_) return;
  engine::Node3D m;
  m.name = "Model";
  m.parent = root_;
  model_ = world_->add(std::move(m));
  const engine::ModelAsset& asset = shape_->asset;
  for (std::size_t i = 0; i < asset.meshes.size(); ++i) {
    Mesh mesh;
    mesh.skin = engine::SkinnedMesh(shape_->rests[i], shape_->skins[i]);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = asset.meshes[i].name;
    n.parent = model_;
    // A skinned mesh gets its own live copy, which animate reposes; one without a skin is drawn
    // rigid.
    n.mesh = mesh.skin.empty() ? engine::Mesh::make(asset.meshes[i].data) : mesh.skin.live();
    // A skipped mesh makes meshes_ shorter than asset.meshes, so the two must not be matched by
    // index; each entry keeps its own node and materials.
    if (!n.mesh) continue;
    mesh.sources = asset.meshes[i].materials;
    // One material index per surface, at least one. Missing entries become -1, which set_coat_day
    // passes over, and surface_overrides gets the same length so that both share an index.
    mesh.sources.resize(n.mesh->surface_count() ? n.mesh->surface_count() : 1, -1);
    n.surface_overrides.resize(mesh.sources.size());
    mesh.colored = !asset.meshes[i].data.colors.empty();
    mesh.node = world_->add(std::move(n));
    coat_nodes_.push_back(mesh.node);
    meshes_.push_back(std::move(mesh));
  }
  // 4. The head marker, between the ears, on an attachment following the head bone.
  const engine::Skeleton& sk = *asset.skeleton;
  head_bone_ = sk.find("Head");
  if (head_bone_ >= 0) {
    engine::Node3D a;
    a.name = "HeadAttachment";
    a.parent = model_;
    head_attach_ = world_->add(std::move(a));
    // The two species' skeletons name their ear bones differently.
    const int left = sk.find(cat ? "Ear_L" : "Ear1.L"), right = sk.find(cat ? "Ear_R" : "Ear1.R");
    engine::Vec3 mid{0.0f, 0.0f, 0.0f};
    if (left >= 0 && right >= 0) {
      // Both ears' rest positions are moved into the head bone's space and averaged. Ears at
      // (-0.1, 0.2, 0) and (0.1, 0.2, 0) there put the marker at (0, 0.2, 0). If either ear is
      // missing, the marker sits on the bone itself.
      const engine::Xform to_head = engine::inverse_rigid(sk.rest_global(head_bone_));
      mid = (engine::apply(to_head, sk.rest_global(left).translation) +
             engine::apply(to_head, sk.rest_global(right).translation)) *
            0.5f;
    }
    engine::Node3D h;
    h.name = "Head";
    h.parent = head_attach_;
    h.transform = engine::translation(mid);
    head_ = world_->add(std::move(h));
  }
  // 5. Looping clips.
  animator_ = std::make_unique<engine::Animator>(asset.skeleton);
  animator_->player().add_library("", asset.clips);
  animator_->player().set_loop(true);
}

// Repaints in place by swapping surface overrides, with no rebuild of the meshes. A repeated day
// returns at once, so it is cheap to call often.
void StreetPet::set_coat_day(std::int64_t day) {
  if (day == coat_day) return;
  coat_day = day;
  if (!shape_ || !world_) return;
  // The second modulo keeps the palette in 0 to 3 for days below 1: day 0 with slot 0 gives -1,
  // then 3. Day 3 with slot 1 gives 3, and the next day wraps to 0.
  const int palette = int(((day - 1 + coat_slot) % 4 + 4) % 4);
  for (const Mesh& mesh : meshes_) {
    engine::Node3D* n = world_->node(mesh.node);
    if (!n) continue;
    for (std::size_t s = 0; s < mesh.sources.size(); ++s) {
      const int src = mesh.sources[s];
      if (src < 0 || src >= int(shape_->sources.size())) continue;
      const Source& look = shape_->looks[std::size_t(src)];
      const bool coat =
          look.name == "TabbyMarkings" || look.name == "Main" || look.name == "Main_Light";
      // Surfaces that don't change with the coat, such as the eyes, use entry 0 on any day, so
      // they are made once.
      const int skin = coat ? palette : 0;
      auto& cached = coats()[shape_->sources[std::size_t(src)].get()][skin];
      if (!cached) cached = surface_paint(look, skin, mesh.colored);
      n->surface_overrides[s] = cached;
    }
  }
}

// Chooses the paint by the material's name in the model. A name with no case of its own, and the
// cat's markings under palette 0, fall through to the file's own colour at the end.
std::shared_ptr<const engine::Material> StreetPet::surface_paint(const Source& source, int skin,
                                                                 bool vertex_colors) const {
  const int p = std::clamp(skin, 0, 3);
  if (source.name == "Eye_Gold") {
    auto m = FaunaPaint::make(engine::Color::rgb8(EYE_TINT));
    m->set("eye_glint", engine::ShaderParam::real(1.0f));
    return m;
  }
  if (source.name == "TabbyMarkings" && p > 0) {
    const auto& colours = CAT_PALETTES[std::size_t(p)];
    auto m = FaunaPaint::make(engine::Color::rgb8(colours[0]), true);
    m->set("recolor_tabby", engine::ShaderParam::real(1.0f));
    m->set("tabby_light", engine::ShaderParam::vec4(engine::Color::rgb8(colours[1])));
    return m;
  }
  if (source.name == "Main" || source.name == "Main_Light") {
    const auto& colours = DOG_PALETTES[std::size_t(p)];
    return FaunaPaint::make(engine::Color::rgb8(colours[source.name == "Main" ? 0 : 1]),
                            vertex_colors);
  }
  return FaunaPaint::make(source.albedo, vertex_colors, source.texture);
}

// Only the cat has a faster gait; a hurrying dog walks. With timed_ off, the clock no longer
// drives the clip: travel_to advances it by the distance covered, so the feet keep pace with the
// ground.
void StreetPet::start_gait(bool hurry) {
  const bool trot = hurry && cat;
  clip_speed = trot ? CAT_TROT_SPEED * model_scale : walk_speed;
  timed_ = false;
  if (animator_) animator_->player().play(trot ? TROT : WALK, 0.08f);
}

// The distance includes the climb, so the legs also work on a slope. Moving 0.3 units at a
// clip_speed of 0.6 advances the clip by half a second. The old place must be read before at_ and
// height_ are overwritten.
void StreetPet::travel_to(MapPoint point) {
  const double h = height_at(point);
  const double dx = point.x - at_.x, dy = h - height_, dz = point.y - at_.y;
  const double moved = std::sqrt(dx * dx + dy * dy + dz * dz);
  at_ = point;
  height_ = h;
  if (animator_ && clip_speed > 0.0) animator_->player().advance(float(moved / clip_speed));
  sync_root();
}

// With the destination set to the current place, roam finds no way left to go once the rest is
// over, unless it picks a new spot. The idle clip runs on the clock again.
void StreetPet::pause_walk() {
  destination = point();
  rest = rng_.range_real(REST_MIN, REST_MAX);
  timed_ = true;
  if (animator_) animator_->player().play(IDLE, 0.12f);
}

// Tests points at most PATH_STEP apart, the end included but not the start, so a pet standing on a
// spot that has become blocked can still leave it. A zero-length path tests its end once. Without
// a walk test, any path is clear.
bool StreetPet::clear_path(MapPoint a, MapPoint b) const {
  if (!walkable) return true;
  const int n = std::max(1, int(std::ceil(distance(a, b) / PATH_STEP)));
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / double(n);
    if (!walkable({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})) return false;
  }
  return true;
}

void StreetPet::roam(double dt) {
  // 1. Resting; in the tick the rest runs out, a new spot around home.
  if (rest > 0.0) {
    rest -= dt;
    if (rest > 0.0) return;
    const MapPoint at = point();
    // If no candidate fits, the destination stays where the pet is, so step 3 below finds it
    // arrived and starts another rest.
    for (int i = 0; i < CANDIDATES; ++i) {
      const double a = rng_.range_real(0.0, 2.0 * PI);
      const double d = rng_.range_real(NEAREST_SPOT, FARTHEST_SPOT);
      // Spots are measured from home, not from the current place, so repeated trips don't carry
      // the pet off.
      const MapPoint c{home.x + std::cos(a) * d, home.y + std::sin(a) * d};
      if (distance(at, c) > MIN_TRIP && clear_path(at, c)) {
        destination = c;
        start_gait(false);
        break;
      }
    }
  }
  // 2. The step toward the destination, never past it.
  const MapPoint at = point();
  const double dx = destination.x - at.x, dz = destination.y - at.y;
  const double left = std::hypot(dx, dz);
  // The cap on dt keeps a long frame from turning into one big leap that could pass over something
  // blocked.
  const double reach = std::min(dt, MAX_STEP_SECONDS) * walk_speed * PACE;
  // The last step lands exactly on the destination, so the exact comparison with zero below is met
  // on the next tick. It also avoids dividing by `left` when that is zero.
  const MapPoint step = left <= reach ? destination
                                      : MapPoint{at.x + dx / left * reach, at.y + dz / left * reach};
  // 3. Arrived, or the way is shut.
  if (left == 0.0 || (walkable && !walkable(step))) {
    pause_walk();
    return;
  }
  // 4. Turn first; step once facing the way.
  const double heading = std::atan2(dx, dz);
  // Yaw 0 faces along map y and a quarter turn faces along map x, hence atan2 with dx first.
  const double off = turn_between(yaw, heading);
  const double most = TURN_RATE * dt;
  yaw += std::clamp(off, -most, most);
  // While still turning, the pet stays in place, and since no distance is covered the walking clip
  // stands still too.
  if (std::abs(turn_between(yaw, heading)) > FACING_SLACK) {
    sync_root();
    return;
  }
  travel_to(step);
}

// Picks the nearest pet within REACH that has a clear path to the point and, when a projection is
// given, lies under the pointer. Returns an empty object when none fits. The returned id is an
// index into `pets`, so it holds only for that same list.
engine::Value StreetPet::target(const std::vector<StreetPet*>& pets, MapPoint point,
                                const PetProjection& project, engine::ui::vec2 pointer) {
  double best = REACH;
  int found = -1;
  for (std::size_t i = 0; i < pets.size(); ++i) {
    const StreetPet* pet = pets[i];
    if (!pet) continue;
    const double d = distance(pet->point(), point);
    // The strict comparison lets the earlier pet win a tie and rejects a distance that isn't a
    // number.
    if (!(d < best) || !pet->clear_path(pet->point(), point)) continue;
    if (project) {
      const engine::Vec3 centre = pet->position() + engine::Vec3{0.0f, float(CENTRE_RISE), 0.0f};
      const auto c = project(centre);
      if (!c) continue;
      // The pick circle grows with the pet's size on screen: a head projected 20 from the centre
      // gives a radius of 34. It never drops below 10, so a tiny pet can still be picked.
      float radius = 10.0f;
      if (pet->world_ && pet->head_ && pet->world_->alive(pet->head_)) {
        const auto h = project(engine::translation_of(pet->world_->global_transform(pet->head_)));
        if (h) radius = std::max(radius, 1.7f * glm::length(*h - *c));
      }
      if (glm::length(pointer - *c) > radius) continue;
    }
    best = d;
    found = int(i);
  }
  if (found < 0) return engine::Value::object();
  const StreetPet& pet = *pets[std::size_t(found)];
  const std::string text = engine::format(engine::tr("PET_GREET"), {engine::tr(pet.name_key)});
  return {{"kind", "pet"},
          {"id", std::int64_t(found)},
          {"point", engine::Value::array({pet.point().x, pet.point().y})},
          {"text", text},
          {"label", text}};
}

// Opens the conversation and frames the pair. The box, the camera and this pet are captured by
// reference or pointer, so they must last until the box hides; only then are the camera and
// process mode restored.
void StreetPet::greet(ActionDialogue& box, Actor* actor, PetFigure figure,
                      engine::Camera* camera) {
  // 1. Face each other, and rest.
  const MapPoint f = figure.point ? figure.point() : point();
  // The pet turns first, because the figure's heading is the pet's yaw plus half a turn.
  face(f);
  if (figure.turn) figure.turn(yaw + PI);
  pause_walk();
  // 2. Keep animating while the scene's world is held still, until the box hides.
  const engine::ProcessMode former = process_mode();
  set_process_mode(engine::ProcessMode::PAUSABLE);
  // 3. The close-up, on the box's own timeline.
  if (close_up_) close_up_->kill();
  close_up_.reset();
  std::optional<engine::Camera> saved;
  if (camera) {
    saved = *camera;
    const float s0 = camera->ortho_height;
    // The close-up only narrows the view; a camera already closer keeps its span.
    const float span = std::min(s0, float(CLOSE_UP_SPAN));
    const engine::Vec3 there{float(f.x), float(height_at(f)), float(f.y)};
    const engine::Vec3 centre = (position() + there) * 0.5f +
                                engine::Vec3{0.0f, float(CLOSE_UP_RISE), 0.0f} -
                                engine::camera_up(*camera) * float(CLOSE_UP_DROP * span);
    const engine::Vec3 forward = engine::camera_forward(*camera);
    engine::Vec3 offset = centre - camera->position;
    // Removes the part along the view direction, so the camera slides across its view without
    // moving nearer. An offset of (3, 0, 4) with forward (0, 0, 1) becomes (3, 0, 0).
    offset = offset - forward * engine::dot(offset, forward);
    const engine::Camera from = *camera;
    close_up_ = box.create_tween();
    close_up_->tween_method(
                 [camera, from, offset, s0, span](double k) {
                   const float t = float(k);
                   camera->position = from.position + offset * t;
                   camera->target = from.target + offset * t;
                   camera->ortho_height = s0 + (span - s0) * t;
                 },
                 0.0, 1.0, CLOSE_UP_SECONDS)
        .set_trans(engine::TRANS_SINE)
        .set_ease(engine::EASE_IN_OUT);
  }
  // 4. The greeting.
  box.conversation(engine::tr(name_key), engine::tr(greeting_key),
                   {{engine::tr("PET_STROKE"),
                     [this, &box, actor, figure, camera] { stroke(box, actor, figure, camera); }},
                    {engine::tr("PET_LEAVE"), [&box] { box.dismiss(); }}});
  // 5. Once the box hides: the camera as it was, the pet's own mode back.
  auto link = std::make_shared<engine::Connection>();
  *link = box.visibility_changed.connect(tracker(), [this, &box, link, camera, saved, former] {
    // The signal also fires when the box appears, so that case is ignored. On hiding, the listener
    // disconnects itself, or each greeting would leave one behind.
    if (box.visible()) return;
    link->disconnect();
    // The tween must stop before the camera is put back, or its next step would overwrite the
    // restored values.
    if (close_up_) close_up_->kill();
    close_up_.reset();
    if (camera && saved) {
      camera->position = saved->position;
      camera->target = saved->target;
      camera->ortho_height = saved->ortho_height;
    }
    set_process_mode(former);
  });
}

// Queues the whole scene on one tween of the box: approach, face, rest, stroke. stroking_ stays
// set until the box hides, so choosing the stroke again only repeats the reply.
void StreetPet::stroke(ActionDialogue& box, Actor* actor, PetFigure figure,
                       engine::Camera* camera) {
  // 1. The reply.
  box.conversation(engine::tr(name_key), engine::tr(response_key),
                   {{engine::tr("PET_LEAVE"), [&box] { box.dismiss(); }}});
  if (stroking_) return;  // already under way
  // 2. The spot beside the player, on the side the pet is, across the camera's view.
  const MapPoint h = figure.point ? figure.point() : point();
  MapPoint side{1.0, 0.0};
  if (camera) {
    const engine::Vec3 r = engine::camera_right(*camera);
    const double l = std::hypot(double(r.x), double(r.z));
    if (l > 1e-9) side = {r.x / l, r.z / l};
  }
  const MapPoint here = point();
  // A negative dot product means that the pet is on the other side. With side (1, 0) and the pet 2
  // units the opposite way, it is -2, and side flips to (-1, 0).
  if ((here.x - h.x) * side.x + (here.y - h.y) * side.y < 0.0) side = {-side.x, -side.y};
  const double gap = cat ? CAT_SIDE : DOG_SIDE;
  MapPoint spot{h.x + side.x * gap, h.y + side.y * gap};
  // If the way there is blocked, the pet stays put; the distance is then 0 and the approach is
  // skipped.
  if (!clear_path(here, spot)) spot = here;
  // 3. Up to the spot, face the player, rest, then the stroke itself.
  stroking_ = box.create_tween();
  const double d = distance(here, spot);
  if (d > 0.03) {
    // The gait's own pace: the cat trots there, the dog walks.
    const double hurried = cat ? CAT_TROT_SPEED * model_scale : walk_speed;
    // The start is read when the step runs, not when it is queued, so the glide begins from where
    // the pet then stands.
    stroking_->tween_callback([this, spot] {
      stroke_from_ = point();
      face(spot);
      start_gait(true);
    });
    stroking_->tween_method(
        [this, spot](double k) {
          travel_to({stroke_from_.x + (spot.x - stroke_from_.x) * k,
                     stroke_from_.y + (spot.y - stroke_from_.y) * k});
        },
        0.0, 1.0, d / (hurried * HURRY));
  }
  stroking_->tween_callback([this, h, figure] {
    face(h);
    if (figure.turn) figure.turn(yaw + PI);
  });
  stroking_->tween_callback([this] { pause_walk(); });
  // 4. The pose on the player's figure, eased in and out over the stroke.
  stroking_->tween_callback([this, actor] {
    // Without a figure or a head marker no pose is added. The steps after this test pose_, so the
    // pet still moves by itself.
    if (!actor || !actor->animator() || !head_) return;
    pose_ = PetPose::add_to(*actor);
    pose_->head = head_;
    pose_->weight = 0.0f;
    stroked_ = actor;
  });
  // The value runs from 0 to STROKE_SECONDS over that same time, so t is in seconds.
  stroking_->tween_method(
      [this](double t) {
        // Rises over the first 0.3 s, holds at 1, and falls between 1.45 and 1.85 s. At t = 1.65
        // the falling half is midway, which gives 0.5.
        const double weight = smoothstep(0.0, 0.3, t) * (1.0 - smoothstep(1.45, 1.85, t));
        const double stroke_value = std::sin(10.0 * t);
        if (pose_) {
          pose_->weight = float(weight);
          pose_->stroke = float(stroke_value);
        }
        // At full weight the cat leans between 0.02 and 0.18 radians, always to the same side,
        // while the dog swings 0.11 either way.
        if (cat)
          model_roll = weight * (0.1 + 0.08 * stroke_value);
        else
          model_yaw = weight * 0.11 * std::sin(15.0 * t);
        sync_root();
      },
      0.0, STROKE_SECONDS, STROKE_SECONDS);
  // 5. Once the box hides: everything back, the pet at rest where it is.
  auto link = std::make_shared<engine::Connection>();
  *link = box.visibility_changed.connect(tracker(), [this, &box, link] {
    if (box.visible()) return;
    link->disconnect();
    end_stroke();
  });
}

// Can run at any stage of the stroke. The tween is killed first so that it can't write the lean or
// the pose again, and clearing stroking_ allows the next stroke.
void StreetPet::end_stroke() {
  if (stroking_) stroking_->kill();
  stroking_.reset();
  model_roll = model_yaw = 0.0;
  pause_walk();
  if (stroked_ && pose_ && stroked_->animator()) {
    stroked_->animator()->remove_hook(pose_.get());
    // Poses the figure once more without the hook, so the arm doesn't stay in its last stroking
    // position until the next update.
    stroked_->process(0.0f);
  }
  pose_.reset();
  stroked_ = nullptr;
  sync_root();
}

// Sets the place outright without advancing the clip, unlike travel_to.
void StreetPet::place(MapPoint p) {
  at_ = p;
  height_ = height_at(p);
  sync_root();
}

// Without a ground function, or where it gives no finite number, the height is 0, which keeps bad
// values out of the root's transform.
double StreetPet::height_at(MapPoint p) const {
  const double h = elevation ? elevation(p) : 0.0;
  return std::isfinite(h) ? h : 0.0;
}

void StreetPet::face(MapPoint at) {
  const MapPoint p = point();
  // A point on the pet's own spot has no direction, so the heading is kept.
  if (std::hypot(at.x - p.x, at.y - p.y) > 1e-9) yaw = std::atan2(at.x - p.x, at.y - p.y);
  sync_root();
}

// Writes the pet's state into its nodes; fields such as yaw or model_roll have no visible effect
// until this runs. Roll and sway go on the Model node, so they never disturb the heading on the
// root.
void StreetPet::sync_root() {
  if (!world_ || !root_ || !world_->alive(root_)) return;
  world_->set_transform(root_, engine::multiply(engine::translation(position()),
                                                engine::rotation(float(yaw), {0, 1, 0})));
  if (!model_) return;
  engine::Mat4 m = engine::scaling({float(model_scale), float(model_scale), float(model_scale)});
  if (model_roll != 0.0) m = engine::multiply(engine::rotation(float(model_roll), {0, 0, 1}), m);
  if (model_yaw != 0.0) m = engine::multiply(engine::rotation(float(model_yaw), {0, 1, 0}), m);
  world_->set_transform(model_, m);
}

void StreetPet::animate(double dt) {
  if (animator_) {
    // A step of zero while travelling still refreshes the pose, picking up what travel_to has
    // advanced.
    animator_->update(timed_ ? float(dt) : 0.0f);
    const engine::Pose& pose = animator_->pose();
    for (Mesh& mesh : meshes_)
      if (!mesh.skin.empty()) mesh.skin.update(pose);
    // The attachment is moved by hand to the head bone's new pose, so it must come after the
    // update. The pick radius and the stroking hand both rely on the marker below it.
    if (world_ && head_attach_ && head_bone_ >= 0)
      world_->set_transform(head_attach_, engine::to_matrix(pose.global(head_bone_)));
  }
  sync_root();
  // The stroked figure is posed here while the scene that owns it holds its world still.
  if (stroked_ && pose_) stroked_->process(0.0f);
}

// Only poses the pet. Wandering is driven through roam, which is not called from here.
void StreetPet::_process(double dt) {
  // A pet out of sight (the town hidden while the player is in the village, the streets while
  // inside a room) costs nothing.
  if (world_ && root_ && !world_->visible_in_tree(root_)) return;
  animate(dt);
}

}  // namespace vellmar
