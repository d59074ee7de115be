// The hand mirror: its bronze pieces, the reflection, the gripping hand and each frame's aims.
#include "game/vellmar/characters/actor/hand_mirror.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/pose_conventions.hpp"

namespace vellmar {

using engine::Quat;
using engine::Vec3;

namespace {

// Puts a bronze mirror in the figure's left hand with a live picture in its glass. create_mirror
// builds the pieces once and stores two offsets taken at rest, the handle's frame in the hand and
// the eyes' place in the head. Each process call then poses the arms and head, swaps in the
// gripping body, turns the hand, and uses those offsets to place the mirror and the reflection's
// camera. draw_reflection renders with the camera as the last process call left it, and does
// nothing until a render target exists.
constexpr float PI = std::numbers::pi_v<float>;
constexpr int SEGMENTS = 48;

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past them.
Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// The body whose first blend shape closes the left hand about the handle, bound to the figure's
// skeleton; loaded once (both null when the file is missing).
struct GripBody {
  std::shared_ptr<const engine::MeshData> mesh;
  std::shared_ptr<const engine::Skin> skin;
};
const GripBody& grip_body(const engine::Skeleton& figure) {
  // The static is filled by the first call, so the skin is bound to the skeleton passed then, and
  // later calls return the same body whatever skeleton they give. A failed load is kept too and is
  // logged once.
  static const GripBody body = [&] {
    GripBody out;
    engine::ModelAsset asset;
    std::string why;
    const std::string file = engine::resource_file(figure::MIRROR_GRIP_BODY);
    const engine::ModelMesh* m = nullptr;
    if (!file.empty() && engine::load_model(file, asset, &why))
      m = asset.mesh(figure::MIRROR_GRIP_MESH);
    // A skin is needed for the rebind below, and show_grip reads blend_shapes[0] without a check,
    // so a body lacking either is refused here.
    if (m == nullptr || m->skin < 0 || m->data.blend_shapes.empty()) {
      engine::log_error("MIRROR_GRIP_BODY " + std::string(figure::MIRROR_GRIP_BODY) + ": " +
                        (why.empty() ? "no skinned body with a grip shape" : why));
      return out;
    }
    auto d = std::make_shared<engine::MeshData>(m->data);
    // The skin's dye program reads each vertex's surface code from the custom channel.
    if (m->surface_codes.size() == d->positions.size()) {
      // Filled when there is exactly one code per vertex; with any other count the custom channel
      // stays as it was loaded.
      d->custom.resize(d->positions.size());
      for (std::size_t i = 0; i < d->positions.size(); ++i)
        d->custom[i] = {m->surface_codes[i], 0, 0, 0};
    }
    for (auto& s : d->surfaces) s.material = nullptr;
    out.mesh = d;
    out.skin = std::make_shared<const engine::Skin>(
        engine::rebind(asset.skins[static_cast<std::size_t>(m->skin)], *asset.skeleton, figure));
    return out;
  }();
  return body;
}

std::shared_ptr<engine::Material> metal(std::uint32_t rgb, float roughness) {
  auto m = std::make_shared<engine::Material>();
  m->albedo_source = engine::AlbedoSource::COLOR;
  m->albedo = engine::Color::rgb8(rgb);
  m->metallic = 0.45f;
  m->roughness = roughness;
  return m;
}

// Turns the bone toward `want` by the shortest arc from its bone-to-child direction, blended from
// its current rotation by `weight`.
void weighted_aim(engine::Pose& pose, int bone, int child, Vec3 want, float weight) {
  // The negated comparisons also turn away NaN, which would pass a plain "less or equal" test.
  // Weight 0 leaves the bone as animated.
  if (bone < 0 || child < 0 || !(weight > 0.0f) || !(engine::length(want) > 1e-9f)) return;
  const Vec3 from = pose.origin(child) - pose.origin(bone);
  if (engine::dot(from, from) <= 0.00001f) return;
  const Quat now = pose.global(bone).rotation;
  // The arc multiplies from the left because it is measured in skeleton space, as the global
  // rotation is.
  const Quat turned = engine::shortest_arc(from, want) * now;
  pose::set_joint_rotation(pose, bone, engine::slerp(now, turned, std::min(weight, 1.0f)));
}

}  // namespace

// Scales first, then moves. The point (0, 0.918, 0.035) lands on (0, 0.951, 0.055), so the scaling
// in y and z acts about that point, while x scales about 0.
engine::Mat4 MirrorGrip::hand_fit() {
  return engine::multiply(
      engine::translation({0.0f, 0.951f - 0.918f * 1.16f, 0.055f - 0.035f * 0.78f}),
      engine::scaling({0.77f, 1.16f, 0.78f}));
}

engine::Mat4 MirrorGrip::bind_frame() {
  const Vec3 x = engine::normalize(LONG);
  // LONG is kept exactly, ACROSS loses its part along LONG, and the cross product completes a
  // right-handed set, so small errors in the authored axes cannot skew the rotation.
  const Vec3 y = engine::normalize(ACROSS - x * engine::dot(ACROSS, x));
  const Vec3 z = engine::cross(x, y);  // along PALM
  const Vec3 handle = WRIST + x * HANDLE.x + y * HANDLE.y + z * HANDLE.z;
  engine::Mat4 m = engine::rotation_matrix(engine::quat_from_axes(x, y, z));
  // Just the handle's position goes through the fit. The axes stay unscaled, which keeps the
  // matrix a pure rotation and translation that create_mirror can split into an Xform.
  const Vec3 at = engine::transform_point(hand_fit(), handle);
  m.m[12] = at.x, m.m[13] = at.y, m.m[14] = at.z;
  return m;
}

// The renderer is held by a bare pointer, so it must outlive this pose once a target has been
// made.
MirrorPose::~MirrorPose() {
  if (renderer_ != nullptr && reflection_ != 0) renderer_->destroy_render_target(reflection_);
}

engine::NodeId MirrorPose::create_mirror(Actor& actor, engine::Renderer* renderer) {
  // A repeated call returns the mirror already built. Called before the actor has entered, it
  // returns 0 and changes nothing, so it can be tried again.
  if (mirror_ != 0 || !actor.entered() || actor.animator() == nullptr) return mirror_;
  actor_ = &actor;
  world_ = actor.world();
  renderer_ = renderer;
  const engine::Skeleton& sk = actor.animator()->skeleton();
  const int hand = sk.find("LeftHand"), head = sk.find("Head");
  const engine::Mat4 bind = MirrorGrip::bind_frame();
  engine::Xform frame;
  frame.translation = engine::translation_of(bind);
  frame.rotation = engine::quat_from_matrix(bind);
  // Undoing the hand's rest leaves the handle's frame relative to the hand, ready to be multiplied
  // by the posed hand. With no hand bone the frame stays in skeleton space, which matches the
  // identity used in process.
  grip_in_hand_ =
      (hand >= 0 ? engine::inverse_rigid(sk.rest_global(hand)) : engine::Xform{}) * frame;
  // A quarter turn and a little more about the handle, so the glass faces the figure.
  grip_in_hand_.rotation = engine::normalize(
      grip_in_hand_.rotation * engine::quat_axis_angle(pose::AXIS_Y, 48.0f * PI / 180.0f));
  const Vec3 eyes{figure::EYES_POINT.x, figure::EYES_POINT.y, figure::EYES_POINT.z};
  eyes_in_head_ =
      head >= 0 ? engine::apply(engine::inverse_rigid(sk.rest_global(head)), eyes) : eyes;

  // The root carries no mesh. The pieces are its children with fixed transforms, so moving this
  // one node each frame moves the whole mirror.
  engine::Node3D root;
  root.name = "BronzeMirror";
  root.parent = actor.skeleton_node();
  root.layers = engine::LAYER_GROUND;
  mirror_ = world_->add(root);
  const auto bronze = metal(0xcd9b51, 0.34f), inset = metal(0x6b664a, 0.5f);
  // The quarter turn about x brings a disc's axis from y to z, so the round pieces stand upright
  // on the handle, which keeps its axis along y.
  const engine::Mat4 turned = engine::rotation(PI * 0.5f, pose::AXIS_X);
  auto piece = [&](const char* name, engine::MeshData data, Vec3 at, bool turn,
                   std::shared_ptr<const engine::Material> m) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = name;
    n.parent = mirror_;
    n.layers = engine::LAYER_GROUND;  // never seen by its own reflection
    n.mesh = engine::Mesh::make(std::move(data));
    n.material_override = std::move(m);
    n.transform =
        turn ? engine::multiply(engine::translation(at), turned) : engine::translation(at);
    return world_->add(std::move(n));
  };
  // The handle reaches up to 0.022 + 0.115 = 0.137 and the back's lower edge is at 0.255 - 0.145 =
  // 0.110, so the two overlap and show no gap.
  piece("Handle", engine::cylinder_mesh(0.017f, 0.017f, 0.23f, SEGMENTS), {0, 0.022f, 0}, false,
        bronze);
  piece("Back", engine::cylinder_mesh(0.145f, 0.145f, 0.019f, SEGMENTS), {0, 0.255f, 0}, true,
        bronze);
  // Its front face lies at 0.002 + 0.01 = 0.012, just beyond the back's 0.0095, so the two faces
  // never share a plane.
  piece("Inset", engine::cylinder_mesh(0.122f, 0.122f, 0.02f, SEGMENTS), {0, 0.255f, 0.002f}, true,
        inset);
  piece("Rim", engine::torus_mesh(0.1295f, 0.0085f, SEGMENTS, 8), {0, 0.255f, 0.012f}, true,
        bronze);
  for (int i = 0; i < 8; ++i) {
    // Eight beads 45° apart; i = 2 gives 90° and the place (0, 0.353, 0.015).
    const float theta = static_cast<float>(i) * 2.0f * PI / 8.0f;
    piece("Bead", engine::ellipsoid_mesh(0.012f, 0.018f, 12, 6),
          {0.098f * std::cos(theta), 0.255f + 0.098f * std::sin(theta), 0.015f}, false, bronze);
  }
  piece("Knob", engine::ellipsoid_mesh(0.031f, 0.047f, 16, 8), {0, 0.255f, 0.02f}, false, bronze);

  eye_.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  // At scale 1 the view is 0.67 * 0.577, about 0.387 units high.
  eye_.ortho_height = 0.67f * HEAD_XZ * actor.scale;  // the figure's units made world units
  eye_.near_plane = 0.025f;
  eye_.cull_mask = engine::LAYER_MODELS;
  auto glass = std::make_shared<engine::Material>();
  glass->mode = engine::ShadingMode::UNSHADED;
  glass->albedo = engine::Color::rgb8(0xebd7ac);
  glass->albedo_source = engine::AlbedoSource::COLOR;
  if (renderer_ != nullptr) {
    engine::RenderTargetSettings settings;
    settings.width = settings.height = REFLECTION_SIZE;
    settings.transparent = false;
    // A mode chosen before the mirror was built has been kept in update_ and takes effect here.
    settings.update = update_;
    reflection_ = renderer_->create_render_target(settings);
    glass->albedo_source = engine::AlbedoSource::TEXTURE;
    glass->albedo_texture = renderer_->render_target_texture(reflection_);
  }
  // The glass sits on the -z side. Its near face at -0.011 clears the back's face at -0.0095, so
  // the bronze does not cover it.
  glass_ = piece("Glass", engine::cylinder_mesh(0.128f, 0.128f, 0.002f, SEGMENTS),
                 {0, 0.255f, -0.012f}, true, glass);
  return mirror_;
}

void MirrorPose::set_reflection_update(engine::TargetUpdate update) {
  update_ = update;
  if (renderer_ == nullptr || reflection_ == 0) return;
  if (const engine::RenderTargetSettings* now = renderer_->render_target(reflection_)) {
    // The present settings are copied and one field changed, so the target keeps its size and its
    // id.
    engine::RenderTargetSettings s = *now;
    s.update = update;
    renderer_->set_render_target(reflection_, s);
  }
}

// The mirror node is not hidden here. While it stays visible, the next process call sets squeeze_
// back to 1 and closes the hand again.
void MirrorPose::stop_reflection() {
  set_reflection_update(engine::TargetUpdate::DISABLED);
  squeeze_ = 0.0f;
  show_grip(0.0f);
}

void MirrorPose::draw_reflection() {
  if (renderer_ == nullptr || reflection_ == 0 || world_ == nullptr || !world_->alive(mirror_) ||
      update_ == engine::TargetUpdate::DISABLED)
    return;
  renderer_->render_world(*world_, eye_, reflection_);
}

void MirrorPose::show_grip(float q) {
  if (actor_ == nullptr) return;
  // The weight is renewed on each call with q above 0. gripping_ makes the return to the own body
  // happen once, and not at all if the grip body never loaded.
  if (q > 0.0f) {
    const GripBody& body = grip_body(actor_->animator()->skeleton());
    if (body.mesh == nullptr) return;
    actor_->show_body(body.mesh, body.skin);
    if (engine::SkinnedMesh* m = actor_->body_mesh())
      m->set_weight(body.mesh->blend_shapes[0].name, q);
    gripping_ = true;
  } else if (gripping_) {
    actor_->show_body(nullptr);
    gripping_ = false;
  }
}

void MirrorPose::process(engine::Pose& pose, float dt) {
  if (world_ == nullptr || !world_->alive(mirror_)) return;
  const int l_upper = pose::find(pose, "LeftUpperArm"), l_lower = pose::find(pose, "LeftLowerArm"),
            l_hand = pose::find(pose, "LeftHand"), r_upper = pose::find(pose, "RightUpperArm"),
            r_lower = pose::find(pose, "RightLowerArm"), r_hand = pose::find(pose, "RightHand"),
            head = pose::find(pose, "Head");
  // 1. The left arm raises the mirror; the right greets.
  weighted_aim(pose, l_upper, l_lower, mix({0.44f, -0.83f, 0.32f}, {0.71f, -0.11f, 0.7f}, hold),
               1.0f);
  // The forearm comes after the upper arm because its aim starts from joint positions that the
  // first turn has moved. hold blends the direction, not the weight: at 0.5 the upper arm aims
  // along (0.575, -0.47, 0.51).
  weighted_aim(pose, l_lower, l_hand, mix({0.14f, -0.55f, 0.5f}, {0.31f, 0.47f, 0.83f}, hold),
               1.0f);
  weighted_aim(pose, r_upper, r_lower, {-0.75f, 0.44f, 0.25f}, greeting);
  weighted_aim(pose, r_lower, r_hand, {0.2f, 0.89f, 0.25f}, greeting);
  // 2. The head turns to the glass and tips with the greeting.
  if (head >= 0)
    pose.set_local_rotation(
        head, engine::normalize(pose.local(head).rotation *
                                engine::quat_axis_angle(pose::AXIS_Y, 0.22f * gaze) *
                                engine::quat_axis_angle({0, 0, -1}, 0.11f * greeting)));
  // 3. The hand closes about the handle while the mirror shows and opens over SQUEEZE_SECONDS.
  if (world_->node(mirror_)->visible)
    squeeze_ = 1.0f;
  else
    squeeze_ = std::max(0.0f, squeeze_ - std::max(dt, 0.0f) / SQUEEZE_SECONDS);
  // Hidden for 0.045 s, squeeze_ falls by a quarter to 0.75 and q eases to about 0.84.
  const float q = pose::smoothstep(0.0f, 1.0f, squeeze_);
  show_grip(q);
  // 4-5. The glass turns toward the eyes.
  const Vec3 eyes = head >= 0 ? engine::apply(pose.global(head), eyes_in_head_) : eyes_in_head_;
  if (q > 0.0f && l_hand >= 0) {
    const Vec3 up = engine::normalize(mix({0.26f, 0.87f, 0.41f}, {0.37f, 0.85f, 0.38f}, hold));
    // From the eyes to a point up the handle, less its part along the handle. This becomes the
    // mirror's z axis, so the glass on the -z side faces the eyes. If nothing is left, the hand
    // keeps its rotation.
    Vec3 away = pose.origin(l_hand) + up * 0.24f - eyes;
    away = away - up * engine::dot(away, up);
    if (engine::length(away) > 1e-6f) {
      away = engine::normalize(away);
      const Quat facing =
          engine::quat_from_axes(engine::normalize(engine::cross(up, away)), up, away);
      // Solves hand * grip = facing for the hand. The slerp by q then lets the hand drift back to
      // its arm's pose as the grip opens.
      const Quat wanted = facing * engine::conjugate(grip_in_hand_.rotation);
      pose::set_joint_rotation(pose, l_hand,
                               engine::slerp(pose.global(l_hand).rotation, wanted, q));
    }
  }
  // 6. The mirror in the hand.
  const engine::Xform held = (l_hand >= 0 ? pose.global(l_hand) : engine::Xform{}) * grip_in_hand_;
  // Must follow the hand's turn, or the mirror would lag behind it. The root's parent is the
  // skeleton node, so the skeleton-space value fits as it is.
  world_->set_transform(mirror_, engine::to_matrix(held));
  // 7. The reflection looks out of the glass at the eyes.
  const engine::Mat4 skeleton = world_->global_transform(actor_->skeleton_node());
  eye_.position = engine::transform_point(skeleton, engine::apply(held, {0.0f, 0.255f, -0.018f}));
  const Vec3 eyes_world = engine::transform_point(skeleton, eyes);
  // Closer than about 0.032 units the direction is unreliable, so the last target is kept.
  if (engine::length(eyes_world - eye_.position) > std::sqrt(0.001f)) eye_.target = eyes_world;
}

}  // namespace vellmar
