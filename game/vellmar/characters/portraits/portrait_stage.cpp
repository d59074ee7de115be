// What every portrait shares: the light set, the render target's settings, the figure with its
// gear on the bones, and the picture control that draws a stage into its target.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/anim/anim_math.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"

namespace vellmar {

// --- The light set ------------------------------------------------------------------------

engine::Vec3 PortraitLighting::direction(float pitch_degrees, float yaw_degrees) {
  constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
  // A light node looks along its -z; the turn about x tips that down, the turn about y swings it.
  const float p = pitch_degrees * DEG, y = yaw_degrees * DEG;
  // The direction is the light's -z axis after both turns, and it has length 1 because sine and
  // cosine come from the same angles. For a turn of (-30, 148), down is -0.5 and ahead is -0.866,
  // which gives about (-0.46, -0.5, 0.73): downward and toward +z.
  const float down = std::sin(p), ahead = -std::cos(p);
  return {ahead * std::sin(y), down, ahead * std::cos(y)};
}

void PortraitLighting::install(engine::World& stage) {
  engine::Environment& env = stage.environment;
  env.transparent_background = true;
  env.ambient = engine::Color::rgb8(AMBIENT);
  env.ambient_energy = AMBIENT_ENERGY;
  env.fog.enabled = false;

  engine::DirectionalLight key;
  key.direction = direction(KEY_TURN[0], KEY_TURN[1]);
  key.color = engine::Color::rgb8(KEY);
  key.energy = KEY_ENERGY;
  key.shadows = true;
  key.max_distance = KEY_SHADOW_DISTANCE;
  key.bias = KEY_BIAS;
  key.normal_bias = KEY_NORMAL_BIAS;
  key.shadow_opacity = KEY_SHADOW_OPACITY;

  engine::DirectionalLight rim;
  rim.direction = direction(RIM_TURN[0], RIM_TURN[1]);
  rim.color = engine::Color::rgb8(RIM);
  rim.energy = RIM_ENERGY;
  rim.shadows = false;

  // Assigning the list drops the lights the stage had before. The key stays first and the rim
  // second, since the tests read them by index.
  stage.lights = {key, rim};
}

engine::RenderTargetSettings portrait_target(int width, int height, bool half_on_android,
                                             framework::HostPlatform platform) {
  const bool android = platform == framework::HostPlatform::ANDROID;
  engine::RenderTargetSettings s;
  s.width = width;
  s.height = height;
  // Width and height keep the full size on each platform; only the scale of the 3D scene inside
  // the target changes.
  s.scale_3d = android && half_on_android ? 0.5f : 1.0f;
  s.msaa = android ? 0 : 2;
  s.transparent = true;
  s.update = engine::TargetUpdate::ALWAYS;  // the picture control decides when to draw
  return s;
}

// --- The figure ---------------------------------------------------------------------------

PortraitFigure::PortraitFigure(engine::World& stage) : stage_(&stage) {
  actor.scale = 1.0f;  // portraits work in model units
  actor.enter(stage);
}

// The body runs before the members are destroyed, so the actor leaves while it is still whole. The
// figure keeps a plain pointer to the stage, so the stage must outlive it.
PortraitFigure::~PortraitFigure() { actor.leave(); }

// The order matters: the actor moves first, then the sockets take this frame's bone transforms,
// and the gear updates last, on sockets already in place. Sockets are children of the skeleton
// node, so a bone's global pose is written to them unchanged.
void PortraitFigure::pose(float dt) {
  actor.process(dt);
  const engine::Pose& pose = actor.animator()->pose();
  for (const Attachment& a : attachments_)
    stage_->set_transform(a.node, engine::to_matrix(pose.global(a.bone)));
  gear.late_update();
}

void PortraitFigure::show_gear(std::string_view body, std::string_view hand) {
  gear.display(*this, body, hand);
  // A step of zero puts new sockets on their bones at once without advancing the clip.
  pose(0.0f);
}

// Bone numbers come from the shared skeleton, while pose() uses them on the actor's own pose, so
// both must number bones alike.
int PortraitFigure::bone(std::string_view name) const {
  return FigureLibrary::shared().skeleton->find(name);
}

engine::Mat4 PortraitFigure::bone_rest(int bone) const {
  return engine::to_matrix(FigureLibrary::shared().skeleton->rest_global(bone));
}

engine::NodeId PortraitFigure::attach(int bone) {
  engine::Node3D n;
  n.name = "GearSocket";
  n.parent = actor.skeleton_node();
  const engine::NodeId id = stage_->add(std::move(n));
  // A node that was not added (id 0) or a negative bone is not tracked, so pose() never moves it;
  // the id is returned all the same.
  if (id != 0 && bone >= 0) attachments_.push_back({id, bone});
  return id;
}

void PortraitFigure::detach(engine::NodeId attachment) {
  // Forgetting the socket before removing the node keeps pose() from writing to a node that is
  // gone. The alive check lets a repeated detach pass without effect.
  std::erase_if(attachments_, [&](const Attachment& a) { return a.node == attachment; });
  if (stage_->alive(attachment)) stage_->remove(attachment);
}

std::string_view PortraitFigure::current_animation() const {
  return const_cast<Actor&>(actor).animator()->player().current();
}

engine::Mat4 PortraitFigure::world_transform() const {
  return stage_->global_transform(actor.skeleton_node());
}

// --- The picture --------------------------------------------------------------------------

PortraitPicture::PortraitPicture(std::string name) : Control(std::move(name)) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  picture_update = Update::WHEN_ASKED;
  add_to_group(game::WorldPicture::GROUP);
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  PortraitLighting::install(stage);
}

PortraitPicture::~PortraitPicture() {
  // The pointers are compared before renderer_ is used, so a renderer that no longer draws
  // pictures is not called.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

void PortraitPicture::ask_render() {
  // This counts requests, not finished draws, so the count rises even when no renderer is present.
  ++renders_;
  request_picture();
}

void PortraitPicture::render_picture(engine::Renderer& renderer) {
  const engine::RenderTargetSettings settings = target_settings();
  // Below two pixels either way, target_ is left as it is, so a picture drawn earlier stays on
  // show.
  if (settings.width < 2 || settings.height < 2) return;
  renderer_ = &renderer;
  // The returned id has to be kept, since _draw and the destructor both work from target_.
  target_ = renderer.fit_render_target(target_, settings);
  renderer.render_world(stage, camera, target_);
}

engine::ui::Rect2 PortraitPicture::picture_rect() const { return {{0.0f, 0.0f}, size()}; }

void PortraitPicture::_draw(engine::ui::Canvas& canvas) {
  // Nothing is drawn until render_picture has run once at a usable size.
  if (!target_ || !renderer_) return;
  const engine::ui::TextureInfo picture = engine::ui::render_target_picture(*renderer_, target_);
  canvas.texture(picture_rect(), picture.id, picture.uv);
}

}  // namespace vellmar
