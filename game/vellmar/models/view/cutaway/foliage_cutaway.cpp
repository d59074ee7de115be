// The see-through foliage: binding trees to shared see-through copies and sending them circles.
#include "game/vellmar/models/view/cutaway/foliage_cutaway.hpp"

#include <algorithm>
#include <cmath>

namespace vellmar::view {

// Puts a shared see-through material on tall foliage and feeds it the circles of people on screen.
// A source has to be named through recognise before bind can match it; bind then makes one copy
// per source and sets it on the node's surfaces. Each update projects the centres, but sends only
// when the circles differ or bind has made a new copy since. Lookups go by raw address, so the
// sources are kept alive to stop another material from taking over a known address.
void FoliageCutaway::recognise(const std::shared_ptr<const engine::Material>& material,
                               std::string shader) {
  if (!material) return;
  shaders_[material.get()] = std::move(shader);
  sources_.push_back(material);
}

bool FoliageCutaway::bind(engine::World& world, engine::NodeId node,
                          const std::shared_ptr<engine::Mesh>& mesh, float world_scale) {
  engine::Node3D* n = world.node(node);
  if (!n || !mesh || mesh->data().positions.empty() || mesh->data().surfaces.empty()) return false;
  // The first surface decides for the whole mesh: unless its material is in SHADER mode, the later
  // ones are not looked at.
  const auto& first = mesh->data().surfaces.front().material;
  if (!first || first->mode != engine::ShadingMode::SHADER) return false;
  // The height that counts is the scaled one: with the default limit of 0.95, a mesh 0.6 high is
  // refused at scale 1 but passes at scale 2 as 1.2.
  if (mesh->bounds().size().y * world_scale < min_arch_height) return false;
  bool bound = false;
  const auto& surfaces = mesh->data().surfaces;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    const engine::Material* source = surfaces[i].material.get();
    const auto known = source ? shaders_.find(source) : shaders_.end();
    if (known == shaders_.end()) continue;
    const std::string& shader = known->second;
    const bool foliage = shader == "seasonal_foliage" || shader == "evergreen_foliage";
    if (!foliage && !(include_architecture && shader == "architecture")) continue;
    auto& copy = copies_[source];
    if (!copy) {
      copy = std::make_shared<engine::Material>(*source);
      // A count of zero gives the copy a defined state until the next update sends real values.
      copy->params["actor_count"] = engine::ShaderParam::real(0.0f);
      if (adopt) adopt(copy, shader + "_cutaway");
      texture_.use_on(copy);
      // Makes the next update send even if the circles are unchanged, since this copy has not
      // received them yet.
      dirty_ = true;
    }
    if (n->surface_overrides.size() < surfaces.size()) n->surface_overrides.resize(surfaces.size());
    n->surface_overrides[i] = copy;
    bound = true;
  }
  if (bound && std::find(bound_.begin(), bound_.end(), node) == bound_.end())
    bound_.push_back(node);
  return bound;
}

void FoliageCutaway::update(const engine::Camera& camera, float width, float height,
                            const std::vector<engine::Vec3>& centres, float radius,
                            const std::vector<float>* radii) {
  if (copies_.empty()) return;
  std::vector<CutCircle> kept;
  const engine::Vec3 right = engine::camera_right(camera);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    // A radii list shorter than centres is allowed; the remaining people use the common radius.
    const float r = radii && i < radii->size() ? (*radii)[i] : radius;
    engine::Vec2 at, side;
    if (!engine::world_to_screen(camera, centres[i], width, height, at)) continue;
    if (!engine::world_to_screen(camera, centres[i] + right * r, width, height, side)) continue;
    // At 72 pixels per ground unit, a radius of 0.34 gives about 24.5. A centre at x = -20 is then
    // kept, because its square reaches 4.5, while one at x = -30 is dropped.
    const float pixels = std::hypot(side.x - at.x, side.y - at.y);
    // Dropped when its square does not meet the visible rectangle.
    if (at.x + pixels < 0.0f || at.y + pixels < 0.0f || at.x - pixels > width ||
        at.y - pixels > height)
      continue;
    const float depth = engine::dot(camera.position - centres[i], -engine::camera_forward(camera));
    kept.push_back({at.x, at.y, depth, pixels});
  }
  // The comparison is exact and covers order and depth, so the same people listed in another order
  // are sent again.
  if (!dirty_ && kept == sent_) return;
  dirty_ = false;
  sent_ = kept;
  ++sends_;
  // With nobody on screen the texture keeps its old texels; the count of 0 sent below is what
  // changes.
  if (!kept.empty()) {
    // The width is at least the count, so everything fits in one row. Three and four circles both
    // use a width of 4, which lets the texture be rewritten in place; a fifth makes it 8 and
    // forces a new one.
    texture_.write(kept, next_power_of_two(int(kept.size())));
    if (renderer_) texture_.upload(*renderer_);
  }
  const engine::ShaderParam count = engine::ShaderParam::real(float(kept.size()));
  const engine::ShaderParam bounds = engine::ShaderParam::vec4(circle_bounds(kept));
  const engine::ShaderParam viewport = engine::ShaderParam::vec2({width, height});
  for (auto& [source, copy] : copies_) {
    copy->set("actor_count", count);
    copy->set("actor_bounds", bounds);
    copy->set("viewport_size", viewport);
  }
}

void FoliageCutaway::use_renderer(engine::Renderer& renderer) {
  // The renderer is not owned and must outlive later updates, which upload through this pointer.
  renderer_ = &renderer;
  texture_.upload(renderer);
}

std::shared_ptr<engine::Material> FoliageCutaway::copy_of(const engine::Material* source) const {
  auto at = copies_.find(source);
  return at == copies_.end() ? nullptr : at->second;
}

}  // namespace vellmar::view
