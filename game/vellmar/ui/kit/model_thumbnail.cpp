// The model thumbnail's framing, its stage and camera, and its one picture.
#include "game/vellmar/ui/kit/model_thumbnail.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/models/view/studio_light.hpp"

namespace vellmar {

// The two axes are perpendicular to each other and to (1, 1, 1), so dotting a vertex with them
// gives its place on the screen, and target_of can go back with a plain weighted sum.
glm::vec3 ModelThumbnail::right() { return glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f)); }
glm::vec3 ModelThumbnail::up() { return glm::normalize(glm::vec3(-1.0f, 2.0f, -1.0f)); }

engine::ui::Rect2 ModelThumbnail::framing(const std::vector<const Mesh*>& meshes) {
  const glm::vec3 r = right(), u = up();
  constexpr float BIG = std::numeric_limits<float>::max();
  // Starting inverted lets the first vertex set both corners; with no vertices lo.x stays above
  // hi.x, which the test after the loops turns into an empty rectangle.
  glm::vec2 lo{BIG}, hi{-BIG};
  for (const Mesh* mesh : meshes) {
    if (!mesh) continue;
    for (const MeshSurface& surface : mesh->surfaces)
      for (const MeshVertex& v : surface.vertices) {
        const glm::vec2 p{glm::dot(v.position, r), glm::dot(v.position, u)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
  }
  if (lo.x > hi.x) return {};
  return {lo, hi - lo};
}

float ModelThumbnail::camera_size(Rect2 bounds) {
  const float aspect = float(STAGE_WIDTH) / float(STAGE_HEIGHT);
  // The larger need wins: bounds 4.5 wide and 2 tall need 4.5 / (450 / 264) = 2.64 for the width,
  // which beats 2, so the result is 2.64 * 1.12, about 2.96.
  return std::max(bounds.size.y, bounds.size.x / aspect) * MARGIN;
}

engine::Vec3 ModelThumbnail::target_of(Rect2 bounds) {
  const glm::vec2 c = bounds.center();
  // Depth along the view is dropped; an orthographic picture does not show it, and it matters only
  // for the near and far planes.
  const glm::vec3 t = right() * c.x + up() * c.y;
  return {t.x, t.y, t.z};
}

ModelThumbnail::ModelThumbnail() : Control("ModelThumbnail") {
  set_custom_minimum_size(LEAST_SIZE);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  picture_update = Update::WHEN_ASKED;
  add_to_group(game::WorldPicture::GROUP);
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  stage.environment.transparent_background = true;
  stage.lights.assign(1, engine::DirectionalLight{});
  view::studio_light(stage.environment, stage.lights[0]);
}

ModelThumbnail::~ModelThumbnail() {
  // The target is released only while the renderer that made it is still the current one; until
  // that is known, the stored pointer is compared but not followed.
  if (renderer_ && target_ && game::picture_renderer() == renderer_)
    renderer_->destroy_render_target(target_);
}

void ModelThumbnail::setup(const Mesh& mesh, Rect2 bounds) {
  // A copy is kept because the upload waits for render_picture, where a renderer is at hand; until
  // then the new node has no mesh.
  mesh_ = mesh;
  uploaded_ = false;
  if (model && stage.alive(model)) stage.remove(model);
  engine::Node3D node;
  node.kind = engine::Node3D::Kind::MESH;
  node.name = "Model";
  model = stage.add(std::move(node));
  camera.ortho_height = camera_size(bounds);
  camera.target = target_of(bounds);
  camera.position = {camera.target.x + EYE_OFFSET.x, camera.target.y + EYE_OFFSET.y,
                     camera.target.z + EYE_OFFSET.z};
  camera.up = {0.0f, 1.0f, 0.0f};
  camera.near_plane = 0.1f;
  camera.far_plane = 100.0f;
  // One picture, drawn when the next frame is; without a display none is ever drawn.
  request_picture();
}

engine::RenderTargetSettings ModelThumbnail::target_settings() const {
  engine::RenderTargetSettings s;
  s.width = STAGE_WIDTH;
  s.height = STAGE_HEIGHT;
  s.msaa = platform == framework::HostPlatform::ANDROID ? 0 : 2;
  s.transparent = true;
  s.update = engine::TargetUpdate::ALWAYS;  // the control decides when to draw
  return s;
}

void ModelThumbnail::render_picture(engine::Renderer& renderer) {
  if (!model) return;
  // Materials and target belong to one renderer, so a different one rebuilds both and uploads the
  // mesh again. renderer_ is updated only after the second comparison, which would otherwise miss
  // the change.
  if (!materials_ || renderer_ != &renderer) {
    materials_ = std::make_unique<view::ModelMaterials>(renderer);
    uploaded_ = false;
  }
  if (!uploaded_) {
    if (engine::Node3D* n = stage.node(model)) n->mesh = materials_->mesh(mesh_);
    uploaded_ = true;
  }
  const engine::RenderTargetSettings settings = target_settings();
  if (!target_ || renderer_ != &renderer) target_ = renderer.create_render_target(settings);
  renderer_ = &renderer;
  renderer.render_world(stage, camera, target_);
}

engine::ui::Rect2 ModelThumbnail::picture_rect() const {
  const engine::ui::vec2 s = size();
  // At 168 by 145 the ratios are 0.373 and 0.549; the smaller one gives a picture 168 by about
  // 98.6, starting about 23.2 below the top.
  const float scale = std::min(s.x / float(STAGE_WIDTH), s.y / float(STAGE_HEIGHT));
  const engine::ui::vec2 shown{float(STAGE_WIDTH) * scale, float(STAGE_HEIGHT) * scale};
  return {(s - shown) * 0.5f, shown};
}

void ModelThumbnail::_draw(engine::ui::Canvas& canvas) {
  if (!target_ || !renderer_) return;
  const engine::ui::TextureInfo picture = engine::ui::render_target_picture(*renderer_, target_);
  canvas.texture(picture_rect(), picture.id, picture.uv);
}

}  // namespace vellmar
