// Circles of people on screen and the texture the cut-away shaders read them from.
#include "game/vellmar/models/view/cutaway/cutaway_circles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"

namespace vellmar::view {

// Turns world points into screen circles and keeps them in a float texture for shaders to read. A
// circle list goes through write, which fills a CPU array and marks it dirty, and then through
// upload, which brings the GPU copy in line. Materials registered with use_on are held weakly;
// they get the texture id at once if one exists, otherwise when upload next creates the texture.
CutCircle project_cut_circle(const engine::Camera& camera, engine::Vec3 centre, float radius,
                             float width, float height) {
  engine::Vec2 at;
  if (!engine::world_to_screen(camera, centre, width, height, at)) {
    // Behind the camera: the depth says so, and the caller drops it.
    const engine::Vec3 back = -engine::camera_forward(camera);
    return {0.0f, 0.0f, engine::dot(camera.position - centre, back), 0.0f};
  }
  const engine::Vec3 back = -engine::camera_forward(camera);
  const float depth = engine::dot(camera.position - centre, back);
  float pixels = 0.0f;
  if (camera.projection == engine::Camera::Projection::ORTHOGRAPHIC) {
    // With an ortho_height of 10 and a height of 720, a radius of 1 becomes 72 pixels. The lower
    // limit keeps a zero ortho_height from dividing by zero.
    pixels = radius * height / std::max(camera.ortho_height, 1e-6f);
  } else {
    // Without a fixed scale, the size is measured: a second point one radius to the camera's right
    // is projected and its screen distance taken. If that point cannot be projected, the radius
    // stays 0.
    engine::Vec2 side;
    if (engine::world_to_screen(camera, centre + engine::camera_right(camera) * radius, width,
                                height, side))
      pixels = std::hypot(side.x - at.x, side.y - at.y);
  }
  return {at.x, at.y, depth, pixels};
}

engine::Color circle_bounds(const std::vector<CutCircle>& circles) {
  if (circles.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
  // The box starts inside out so that the first circle sets all four sides. An empty list has to
  // return earlier, or these extremes would reach the caller.
  engine::Color b{1e30f, 1e30f, -1e30f, -1e30f};
  for (const CutCircle& c : circles) {
    b.r = std::min(b.r, c.x - c.radius);
    b.g = std::min(b.g, c.y - c.radius);
    b.b = std::max(b.b, c.x + c.radius);
    b.a = std::max(b.a, c.y + c.radius);
  }
  return b;
}

int next_power_of_two(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

void CircleTexture::write(const std::vector<CutCircle>& circles, int width) {
  width_ = std::max(1, width);
  // Rounds the rows up: 300 circles at width 256 give (300 + 255) / 256 = 2. An empty list still
  // gets one row of zeros.
  height_ = std::max(1, int((circles.size() + std::size_t(width_) - 1) / std::size_t(width_)));
  texels_.assign(std::size_t(width_) * std::size_t(height_) * 4u, 0.0f);
  for (std::size_t i = 0; i < circles.size(); ++i) {
    texels_[i * 4 + 0] = circles[i].x;
    texels_[i * 4 + 1] = circles[i].y;
    texels_[i * 4 + 2] = circles[i].depth;
    texels_[i * 4 + 3] = circles[i].radius;
  }
  dirty_ = true;
}

void CircleTexture::use_on(const std::shared_ptr<engine::Material>& material) {
  if (!material) return;
  for (const auto& u : users_)
    if (u.lock() == material) return;
  users_.push_back(material);
  if (id_) material->textures["actor_circles"] = id_;
}

void CircleTexture::upload(engine::Renderer& renderer) {
  if (!dirty_ || texels_.empty()) return;
  const std::size_t bytes = texels_.size() * sizeof(float);
  // Rewriting in place keeps the id, so the users need no update. A change in either side means a
  // new texture and a new id for each living user.
  const bool same = id_ && gpu_width_ == width_ && gpu_height_ == height_;
  if (same) {
    renderer.update_texture_region(id_, 0, 0, width_, height_, texels_.data(), bytes);
  } else {
    if (id_) renderer.destroy_texture(id_);
    engine::TextureDesc desc;
    desc.format = engine::TextureFormat::RGBA_FLOAT;
    desc.width = width_;
    desc.height = height_;
    desc.filter = engine::TextureFilter::NEAREST;
    id_ = renderer.create_texture(desc, texels_.data(), bytes);
    gpu_width_ = width_;
    gpu_height_ = height_;
    ++remade_;
    // Expired users must go first, because the loop below uses the result of lock() directly.
    std::erase_if(users_, [](const auto& u) { return u.expired(); });
    for (const auto& u : users_) u.lock()->textures["actor_circles"] = id_;
  }
  dirty_ = false;
}

std::shared_ptr<engine::Material> make_cutaway_material(const CutawayMaterialMaker& maker,
                                                        const std::string& shader) {
  // A maker may also return null, which leads to the same plain material as having no maker.
  if (maker)
    if (auto m = maker(shader)) return m;
  auto m = std::make_shared<engine::Material>();
  m->mode = engine::ShadingMode::SHADER;
  return m;
}

}  // namespace vellmar::view
