// The turntable stage and the preset cards' still pictures.
#include "game/vellmar/characters/creator/look_stage.hpp"

#include <cmath>

#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/appearance.hpp"

namespace vellmar {

// Builds two pictures of a dressed figure, each in a 3D stage of its own. The live one stands on
// stacked discs and is posed on each frame while visible; the still one is posed only when a look
// is handed to it, and then asks for a render. Both aim an orthographic camera and report the size
// of their render target, which for the live one follows the control's size and the current
// quality level. The still picture has a fixed size and is fitted into whatever room its control
// gets.
LookStage::LookStage() : PortraitPicture("LookStage") {
  picture_update = Update::ALWAYS;
  figure_ = std::make_unique<PortraitFigure>(stage);
  display_ = std::make_shared<DisplayPose>();
  display_->influence = 0.0f;
  // The hook and display_ share one object, so changes made later through display_pose() reach the
  // animator without registering again. Its influence starts at zero.
  figure_->actor.animator()->add_hook(display_);
  figure_->actor.play_motion("Idle", 0.0f);
  for (int i = 0; i < 3; ++i) {
    const Disc& d = DISCS[i];
    auto m = std::make_shared<engine::Material>();
    m->albedo_source = engine::AlbedoSource::COLOR;
    m->albedo = engine::Color::rgb8(d.color);
    m->roughness = d.roughness;
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "TurntableDisc";
    n.mesh = engine::Mesh::make(engine::cylinder_mesh(d.radius, d.radius, d.height, DISC_SEGMENTS));
    n.material_override = m;
    // The heights make a stack whose top face lies at y = 0: the last disc is centred at -0.025
    // and 0.05 high, so it spans -0.05 to 0. The middle one reaches -0.0495, a slight overlap that
    // leaves no gap between them.
    n.transform = engine::translation({0.0f, d.centre, 0.0f});
    discs_[i] = stage.add(std::move(n));
  }
  place_camera(0.13f, OrbitCamera::FAR);
}

LookStage::~LookStage() = default;

void LookStage::_enter_tree() {
  PortraitPicture::_enter_tree();
  // The callback only stores the level; target_settings() reads it whenever the target's settings
  // are asked for.
  quality_.setup([this](const game::ViewportQuality& q) { level_ = q; });
}

void LookStage::place_camera(float yaw, float distance, float shift_x, float shift_y) {
  const OrbitFrame f = OrbitCamera::frame(yaw, distance);
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = f.size;
  // The shift moves the camera across its own view, so the figure slides the other way.
  const engine::Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
  // At yaw 0 the right vector is (1, 0, 0), so shift_x = 0.5 moves the camera 0.5 along x; at a
  // quarter turn the same shift runs along -z.
  const engine::Vec3 shift{right.x * shift_x, shift_y, right.z * shift_x};
  // Target and position get the same shift, which keeps the viewing direction. Shifting only one
  // of them would turn the camera instead of sliding the picture.
  camera.target = {f.aim.x + shift.x, f.aim.y + shift.y, f.aim.z + shift.z};
  camera.position = {f.position.x + shift.x, f.position.y + shift.y, f.position.z + shift.z};
}

void LookStage::show_discs(bool shown) {
  for (engine::NodeId id : discs_)
    if (engine::Node3D* n = stage.node(id)) n->visible = shown;
}

bool LookStage::discs_shown() const {
  // The first disc can answer for all three, because show_discs() sets them alike.
  const engine::Node3D* n = stage.node(discs_[0]);
  return n && n->visible;
}

engine::RenderTargetSettings LookStage::target_settings() const {
  const engine::ui::vec2 s = size();
  engine::RenderTargetSettings t =
      portrait_target(int(std::lround(s.x)), int(std::lround(s.y)), false, platform);
  return game::with_quality(t, level_);
}

void LookStage::_process(double dt) {
  // Hidden, nothing runs or draws.
  if (!is_visible_in_tree()) return;
  figure_->pose(float(dt));
  ++renders_;
}

// --- The preset card's picture --------------------------------------------------------------

PresetPreview::PresetPreview() : PortraitPicture("PresetPreview") {
  picture_update = Update::WHEN_ASKED;
}

PresetPreview::~PresetPreview() = default;

void PresetPreview::render_look(const engine::Value& look) {
  // Camera and figure are made on the first look and kept, so later calls only change the figure's
  // appearance and pose.
  if (!figure_) {
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    // The view is 1.24 heights tall around 0.52 heights, so it reaches from about 0.1 below the
    // feet to 0.14 above the head.
    camera.ortho_height = 1.24f * Stature::HEIGHT;
    camera.target = {0.0f, 0.52f * Stature::HEIGHT, 0.0f};
    camera.position = {0.32f, camera.target.y + 0.16f, 3.6f};
    figure_ = std::make_unique<PortraitFigure>(stage);
  }
  figure_->actor.apply_appearance(Appearance::with_head(look));
  figure_->actor.play_motion("Idle", 0.0f);
  figure_->actor.animator()->player().seek(STILL_SECONDS);
  // A zero step applies the pose at the time just sought without moving past it. It has to come
  // before ask_render(), or the picture would be asked for with the earlier pose.
  figure_->pose(0.0f);
  ask_render();
}

engine::RenderTargetSettings PresetPreview::target_settings() const {
  return portrait_target(WIDTH, HEIGHT, false, platform);
}

engine::ui::Rect2 PresetPreview::picture_rect() const {
  // Kept in proportion, centred.
  const engine::ui::vec2 s = size();
  // The smaller ratio wins so that neither side overflows: in a 96 by 92 control it is 92 / 180 =
  // 0.511, giving a picture of about 74 by 92 with some 11 px free on the left and right.
  const float scale = std::min(s.x / WIDTH, s.y / HEIGHT);
  const engine::ui::vec2 d{WIDTH * scale, HEIGHT * scale};
  return {(s - d) * 0.5f, d};
}

}  // namespace vellmar
