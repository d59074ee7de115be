// The battle board's scene: building the coast, shore, sea, reefs, grid and fort once, the fort's
// level, the per-frame clocks, and the board figure (an actor with its gear on its bones).
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"

namespace vellmar::view {

namespace BS = BattleShapes;

namespace {

// Copies the numbers in memory order, which is right only while the engine's matrix keeps its
// columns laid out as glm does.
engine::Mat4 to_engine(const glm::mat4& m) {
  engine::Mat4 out;
  std::memcpy(out.m, glm::value_ptr(m), sizeof out.m);
  return out;
}

// A flat square of side 2 centred on the origin, facing up, with its corners' plane position as
// the first texture coordinate (the reef wash reads it).
std::shared_ptr<engine::Mesh> flat_square(float half_x, float half_z) {
  engine::MeshData d;
  d.positions = {
      {-half_x, 0, -half_z}, {half_x, 0, -half_z}, {half_x, 0, half_z}, {-half_x, 0, half_z}};
  d.normals.assign(4, {0, 1, 0});
  // The coordinates run from -1 to 1 whatever the half sizes are, so a shader finds the centre at
  // (0, 0) on the large sea and on a small collar alike.
  d.uvs = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // The corners run counter-clockwise seen from above, so the front of both triangles faces up
  // like the normals.
  d.indices = {0, 2, 1, 0, 3, 2};
  return engine::Mesh::make(std::move(d));
}

}  // namespace

// --- The watch's view of the board ---------------------------------------------------------------

void BattleView::aim_wide(engine::Camera& camera) {
  // Sets the projection, the place and the direction but leaves the field of view and the far
  // plane alone, so a camera in use can be aimed again without losing them.
  camera.projection = engine::Camera::Projection::PERSPECTIVE;
  camera.target = FOCUS;
  // The direction is normalized, so the camera stands exactly DISTANCE from the focus. It rises at
  // about 55 degrees on the side of smaller z, behind the fort, and faces the sea.
  camera.position = FOCUS + engine::normalize(engine::Vec3{0.0f, 0.82f, -0.57f}) * DISTANCE;
  camera.up = {0.0f, 1.0f, 0.0f};
}

engine::Camera BattleView::wide_camera() {
  engine::Camera camera;
  camera.fov_y_degrees = FOV;
  camera.far_plane = FAR;
  aim_wide(camera);
  return camera;
}

// Sets the background, the ambient light and the sun of the world. The exposure chooses the two
// strengths and nothing else.
void BattleView::light(engine::World& world, Exposure exposure) {
  world.environment.background = engine::Color::rgb8(0xA7C8C0);
  world.environment.ambient = engine::Color::rgb8(0xC3D9EC);
  world.environment.ambient_energy = exposure.ambient;
  // Turned -48 degrees about x, then 146 about y: from behind the fort's left, high.
  constexpr float DEGREE = std::numbers::pi_v<float> / 180.0f;
  // The right-hand factor acts first, so the tilt about x comes before the turn about y. Swapping
  // them would send the light another way.
  const engine::Mat4 turn = engine::multiply(engine::rotation(146.0f * DEGREE, {0, 1, 0}),
                                             engine::rotation(-48.0f * DEGREE, {1, 0, 0}));
  engine::DirectionalLight sun;
  // The untouched light points along -z. After both turns it points along about (-0.37, -0.74,
  // 0.55): down, and from the fort toward the sea.
  sun.direction = engine::normalize(engine::transform_vector(turn, {0.0f, 0.0f, -1.0f}));
  sun.color = engine::Color::rgb8(0xFFE7C0);
  sun.energy = exposure.sun;
  sun.shadows = true;
  sun.max_distance = 40.0f;
  sun.pancake = 12.0f;
  sun.bias = 0.05f;
  sun.normal_bias = 1.2f;
  // Replaces the whole list, so lights added before this call are gone and calling it twice still
  // leaves one sun.
  world.lights = {sun};
}

// --- The board figure ----------------------------------------------------------------------------

BoardFigure::BoardFigure(engine::World& world) : world_(&world) {}

BoardFigure::~BoardFigure() { actor.leave(); }

// The order matters: the actor moves to its new pose, the gear nodes take over the bones' places,
// and then the gear does its late update from them. A step of 0 refreshes the pose without moving
// time on.
void BoardFigure::pose(float dt) {
  if (!actor.entered()) return;
  actor.process(dt);
  const engine::Pose& p = actor.animator()->pose();
  for (const Attachment& a : attachments_)
    world_->set_transform(a.node, engine::to_matrix(p.global(a.bone)));
  gear.late_update();
}

void BoardFigure::play(const std::string& clip, float blend, float speed) {
  if (!actor.entered()) return;
  engine::ClipPlayer& player = actor.animator()->player();
  // Asking for the clip that is already playing changes nothing, so callers may ask again each
  // frame without restarting it. A new blend or speed is ignored in that case too. A clip the
  // player does not have leaves the current one running.
  if (player.current() == clip || !player.has(clip)) return;
  // Idle and Walk repeat; other clips, such as a strike, play through once.
  player.set_loop(clip == "Idle" || clip == "Walk");
  player.play(clip, blend);
  player.set_speed_scale(speed);
}

std::string BoardFigure::clip() const {
  return actor.entered() ? const_cast<Actor&>(actor).animator()->player().current() : "";
}

void BoardFigure::abandon() {
  // Forgets the attachments without removing their nodes, unlike detach. Afterwards pose has no
  // stale node ids to write to.
  attachments_.clear();
  actor.abandon();
}

int BoardFigure::bone(std::string_view name) const {
  return FigureLibrary::shared().skeleton->find(name);
}

engine::Mat4 BoardFigure::bone_rest(int b) const {
  return engine::to_matrix(FigureLibrary::shared().skeleton->rest_global(b));
}

// Adds a node under the skeleton and returns its id. Pose then moves it with the bone; since it is
// a child of the skeleton, the bone's transform in skeleton space can be used as it is.
engine::NodeId BoardFigure::attach(int b) {
  engine::Node3D n;
  n.name = "WornGear";
  n.parent = actor.skeleton_node();
  const engine::NodeId id = world_->add(std::move(n));
  // With a negative bone the node still exists and is returned, but it is not followed, so it
  // stays where it was put and pose never looks up a bone that is not there.
  if (id != 0 && b >= 0) attachments_.push_back({id, b});
  return id;
}

void BoardFigure::detach(engine::NodeId attachment) {
  // The record goes first, so pose cannot write to a removed node. The node itself may already be
  // gone, which the next line allows for.
  std::erase_if(attachments_, [&](const Attachment& a) { return a.node == attachment; });
  if (world_->alive(attachment)) world_->remove(attachment);
}

std::string_view BoardFigure::current_animation() const {
  if (!actor.entered()) return {};
  return const_cast<Actor&>(actor).animator()->player().current();
}

engine::Mat4 BoardFigure::world_transform() const {
  return world_->global_transform(actor.skeleton_node());
}

// --- The scene -------------------------------------------------------------------------------

Battlefield::Battlefield(engine::World& world, ModelMaterials& materials, MaskMaker make_mask)
    : world_(world), materials_(materials), make_mask_(std::move(make_mask)) {
  engine::Node3D n;
  n.name = "Battlefield";
  root = world_.add(std::move(n));
  // The pieces stand on the board and the beach before it.
  crowd.bounds = {{-12.0f, -2.0f, -20.0f}, {20.0f, 6.0f, 24.0f}};
  MaterialDescription blot;
  blot.shader = "villager_shadow";
  // The material is kept apart from others of the same description, because the blending, the
  // priority and the time of day set below are meant for this board.
  blot.shared = false;
  auto paint = materials_.make(blot);
  paint->blend = engine::BlendMode::ALPHA;
  paint->depth_write = false;
  paint->cull = engine::CullMode::NONE;
  paint->render_priority = -1;
  paint->set("day_fraction", engine::ShaderParam::real(0.5f));  // the board's sun stands high
  crowd.setup(world_, root, engine::Mesh::make(engine::quad_mesh(0.98f, 0.98f)), paint);
  occlusion = std::make_unique<ActorOcclusion>(world_);
  // The fort's gate tower lies many layers deep over its passage (roof, eaves, tower walls and
  // battlements): opened without the wash, or the washes stack up and hide the player again.
  occlusion->player_veil = false;
  // The function keeps a reference to the materials it was built with, so these must outlive the
  // board and its occlusion.
  occlusion->make_material = [&materials](const std::string& shader) {
    auto m = std::make_shared<engine::Material>();
    m->mode = engine::ShadingMode::SHADER;
    materials.adopt(m, shader);
    return m;
  };
}

Battlefield::~Battlefield() {
  // The occlusion goes first and the figures next, while the root they stand under still exists.
  // The root is removed last. The world must outlive the board.
  occlusion.reset();
  troops.clear();
  if (world_.alive(root)) world_.remove(root);
}

void Battlefield::build(bool ferry_pier, int level) {
  // Builds once. A second call returns at once, even with another pier or level; the level is
  // changed later through set_fort_level.
  if (built) return;
  built = true;
  const float shore_z = BS::shore();
  // Stands in when no mask maker was given, so the land can be built without one; it creates
  // nothing and returns texture id 0.
  const MaskMaker no_mask = [](const engine::TextureDesc&, const std::uint8_t*, std::size_t) {
    return engine::TextureId{0};
  };
  land.build(world_, materials_, make_mask_ ? make_mask_ : no_mask, shore_z, root);
  shore = Fort::finish(world_, materials_, BS::shore_mesh(ferry_pier), root, "Shore");
  build_sea();

  engine::Node3D g;
  g.name = "Grid";
  g.parent = root;
  grid = world_.add(std::move(g));
  // Makes a new board material on each call, so the tiles and the lines can have different
  // opacities: 0.23 and 0.5. Depth is not written, so the thin layers do not hide what is drawn
  // after them.
  const auto translucent = [&](float alpha) {
    auto m = materials_.make(BS::board_material());
    m->blend = engine::BlendMode::ALPHA;
    m->albedo = {1.0f, 1.0f, 1.0f, alpha};
    m->depth_write = false;
    return m;
  };
  for (const auto& [mesh, alpha, name] : {std::tuple{BS::tiles_mesh(), 0.23f, "Tiles"},
                                          std::tuple{BS::lines_mesh(), 0.5f, "Lines"}}) {
    const engine::NodeId id = Fort::finish(world_, materials_, mesh, grid, name);
    if (engine::Node3D* n = world_.node(id)) {
      n->material_override = translucent(alpha);
      n->shadow = engine::ShadowCasting::OFF;
    }
  }
  set_fort_level(level);
  build_transport();
  engine::Node3D m;
  m.name = "Markers";
  m.parent = root;
  markers = world_.add(std::move(m));
}

void Battlefield::build_sea() {
  const float shore_z = BS::shore();
  MaterialDescription surf;
  surf.shader = "coastal_surf";
  surf.shared = false;
  // The shader gets the same shore line that the land is built with, so that the surf breaks where
  // the beach lies.
  surf.values["shore_z"] = {shore_z};
  // Only a starting value: process sets the clock anew on each call.
  surf.values["water_time"] = {0.0f};
  water = materials_.make(surf);
  water->blend = engine::BlendMode::ALPHA;
  water->depth_write = false;
  water->cull = engine::CullMode::NONE;
  engine::Node3D s;
  s.kind = engine::Node3D::Kind::MESH;
  s.name = "Sea";
  s.parent = root;
  s.layers = engine::LAYER_WATER;
  s.shadow = engine::ShadowCasting::OFF;
  s.mesh = flat_square(120.0f, 90.0f);
  s.material_override = water;
  // The sheet reaches 90 to each side in z and its centre lies 87 beyond the shore, so its near
  // edge runs 3 units in under the beach. It lies slightly below zero height, which lets the sand
  // cover that edge.
  s.transform = engine::translation({3.5f, -0.028f, shore_z + 87.0f});
  sea = world_.add(std::move(s));

  MaterialDescription foam;
  foam.shader = "reef_wash";
  foam.shared = false;
  foam.values["water_time"] = {0.0f};
  wash = materials_.make(foam);
  wash->blend = engine::BlendMode::ALPHA;
  wash->depth_write = false;
  wash->cull = engine::CullMode::NONE;
  // The reefs share one mesh and one material, drawn as a batch with one copy per reef. Each copy
  // gets its own place and size from the reef's collar transform.
  auto batch = std::make_shared<engine::MultiMesh>(flat_square(1.0f, 1.0f), int(BS::REEFS.size()));
  batch->material = wash;
  for (std::size_t i = 0; i < BS::REEFS.size(); ++i) {
    batch->set_transform(int(i), to_engine(BS::collar_transform(BS::REEFS[i])));
    // The reefs get 0, 1.7, 3.4 and so on as their own number, so the shared shader can tell them
    // apart although they have the same clock.
    batch->set_custom(int(i), {float(i) * 1.7f, 0, 0, 0});
  }
  engine::Node3D c;
  c.kind = engine::Node3D::Kind::MULTIMESH;
  c.name = "ReefCollars";
  c.parent = root;
  c.layers = engine::LAYER_WATER;
  c.shadow = engine::ShadowCasting::OFF;
  c.multimesh = batch;
  collars = world_.add(std::move(c));
}

void Battlefield::set_fort_level(int level) {
  // Levels outside the range are pulled in: 0 becomes 1 and 9 becomes 3.
  level = std::clamp(level, 1, 3);
  // The first call creates the whole fort with its doors. Later calls change the standing body,
  // and only when the level differs from the one shown.
  if (!world_.alive(fort_body)) {
    fort_body = Fort::populate_fort(world_, materials_, root, &doors, level);
  } else if (level != fort_level) {
    Fort::show_level(world_, materials_, fort_body, level);
  }
  // Registered anew: a new level brings a new body mesh.
  if (world_.alive(fort_body)) {
    occlusion->unregister(fort_body);
    occlusion->register_blocker(fort_body);
  }
  // Stored last, since the comparison above needs the level that was shown before.
  fort_level = level;
}

void Battlefield::process(float dt, double seconds) {
  const engine::ShaderParam clock = engine::ShaderParam::real(float(seconds));
  // The clock is an absolute time, not a step, so the caller decides the state of the water even
  // when dt is 0.
  if (water) water->set("water_time", clock);
  if (wash) wash->set("water_time", clock);
  draw_troops(dt);
  step_recoils(dt);
  std::erase_if(puffs_, [&](const Puff& p) {
    // The board does not own the burst. The test for an expired one comes first, so lock is used
    // only on a burst that still exists.
    if (!p.burst.expired() && !p.burst.lock()->finished()) return false;
    puff_count = std::max(0, puff_count - 1);
    return true;
  });
}

void Battlefield::draw_troops(float dt) {
  // Shown or not before the pose: an actor skins only the meshes that show.
  for (auto& [key, figure] : troops) {
    // When the figures are drawn as instances their own meshes are hidden, so that none is drawn
    // twice. They are still posed, because the clip and its position are read from them below.
    if (engine::Node3D* skeleton = world_.node(figure->actor.skeleton_node()))
      skeleton->visible = !instanced_troops;
    figure->pose(dt);
  }
  crowd.begin(figure_camera, figure_view_width, figure_view_height, 100.0f,
              BS::FIGURE_SCALE / Stature::WORLD_SCALE);
  for (auto& [key, figure] : troops) {
    if (!figure->actor.entered() || !instanced_troops) continue;
    engine::ClipPlayer& player = figure->actor.animator()->player();
    // The actor's gait names its walk as the player's; the pose table keeps the gait's own.
    const std::string clip = player.current() == "Walk" ? "travel/Walk" : player.current();
    // The position is passed on as a fraction of the clip: 0.3 seconds into a clip of 1.2 gives
    // 0.25. A clip of length 0 gives 0 and avoids a division by zero.
    const float length = player.length();
    crowd.put_figure({figure->actor.root(), 0, figure->ground_shadow}, figure->id, figure->look,
                     figure->body, figure->hand, clip,
                     length > 0.0f ? player.position() / length : 0.0, dt);
  }
  // Closes the pass opened by begin, also when no figure was put in, as with instancing switched
  // off.
  crowd.finish();
}

// Hands the figure over to the caller, who owns it from then on; an unknown key gives null. Once
// out of the list it is no longer posed or drawn by the board.
std::unique_ptr<BoardFigure> Battlefield::take_troop(const std::string& key) {
  const auto found = troops.find(key);
  if (found == troops.end()) return nullptr;
  std::unique_ptr<BoardFigure> figure = std::move(found->second);
  troops.erase(found);
  if (figure->actor.entered()) {
    crowd.unregister(figure->actor.root());
    // Its own meshes show again, in the pose it stands in (for the defeat dissolve).
    if (engine::Node3D* skeleton = world_.node(figure->actor.skeleton_node()))
      skeleton->visible = true;
    figure->pose(0.0f);
  }
  return figure;
}

void Battlefield::step_recoils(float dt) {
  for (auto it = recoils_.begin(); it != recoils_.end();) {
    // The time left stops at 0, so t ends at exactly 1 and the kick at exactly 0. The turret
    // therefore comes fully home on its last step.
    it->left = std::max(0.0f, it->left - dt);
    const float t = 1.0f - it->left / it->seconds;
    // The mount is looked up by slot at each step, as it may have gone since the shot was fired.
    Mount* m = mount_of(it->slot);
    if (m) {
      // Half way through, t is 0.5 and the turret is still back by a quarter of the kick.
      m->back = it->kick * (1.0f - t) * (1.0f - t);  // back at once, home easing out
      place_turret(*m);
    }
    // A recoil is dropped when its time is up or its mount is gone. Erase returns the next entry,
    // so the loop advances in one way or the other and skips none.
    it = !m || it->left <= 0.0f ? recoils_.erase(it) : it + 1;
  }
}

Battlefield::Mount* Battlefield::mount_of(int slot) {
  // The pointer leads into the list itself, so it is good only until mounts are added or removed.
  for (Mount& m : mounts_)
    if (m.slot == slot) return &m;
  return nullptr;
}

void Battlefield::place_turret(const Mount& m) {
  // The shift along the turret's own z comes first and the turn second, so the kick runs straight
  // back along its facing at whatever yaw. With yaw 0 and a back of 0.2 the turret sits at z =
  // -0.2.
  world_.set_transform(m.turret, engine::multiply(engine::rotation(m.yaw, {0, 1, 0}),
                                                  engine::translation({0, 0, -m.back})));
}

}  // namespace vellmar::view
