// Stand-ins of the village view's folder for pieces other subsystems will write.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/slash_trails.hpp"

namespace vellmar {
namespace {

// A plain eight-pointed star in the xy plane, facing +z: a pale core and warm tips, drawn over
// everything; one mesh for light blows and one for heavy ones.
const std::shared_ptr<engine::Mesh>& star_mesh(bool heavy) {
  static std::shared_ptr<engine::Mesh> meshes[2];
  std::shared_ptr<engine::Mesh>& mesh = meshes[heavy ? 1 : 0];
  if (!mesh) {
    engine::MeshData d;
    const float outer = heavy ? 0.16f : 0.11f, inner = outer * 0.38f;
    const engine::Color core = engine::Color::rgb8(0xfffbe6);
    const engine::Color tip = engine::Color::rgb8(heavy ? 0xffc94a : 0xffe08a);
    for (int k = 0; k < 16; ++k) {
      const float a0 = float(k) * std::numbers::pi_v<float> / 8.0f;
      const float a1 = float(k + 1) * std::numbers::pi_v<float> / 8.0f;
      const float r0 = k % 2 ? inner : outer, r1 = k % 2 ? outer : inner;
      d.positions.push_back({0.0f, 0.0f, 0.0f});
      d.positions.push_back({std::cos(a0) * r0, std::sin(a0) * r0, 0.0f});
      d.positions.push_back({std::cos(a1) * r1, std::sin(a1) * r1, 0.0f});
      d.colors.push_back(core);
      d.colors.push_back(k % 2 ? core : tip);
      d.colors.push_back(k % 2 ? tip : core);
      for (int i = 0; i < 3; ++i) d.normals.push_back({0.0f, 0.0f, 1.0f});
    }
    auto paint = std::make_shared<engine::Material>();
    paint->mode = engine::ShadingMode::UNSHADED;
    paint->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    paint->blend = engine::BlendMode::ALPHA;
    paint->depth_test = false;
    paint->depth_write = false;
    paint->cull = engine::CullMode::NONE;
    engine::MeshSurface all;
    all.count = std::uint32_t(d.positions.size());
    all.material = paint;
    d.surfaces.push_back(std::move(all));
    mesh = engine::Mesh::make(std::move(d));
  }
  return mesh;
}

// A star's size over its life t (0..1): it flares to full size, then shrinks away.
float star_growth(double t) {
  return float(t < 0.3 ? 0.6 + t / 0.3 * 0.4 : 1.0 - (t - 0.3) / 0.7 * 0.8);
}

// Stands in for the mountain expedition's slash trails: a plain eight-pointed star, flat and
// turned to face the village's camera diagonal, that flares and shrinks away in 0.3 s.
class StarStandIn final : public SlashTrails {
 public:
  void impact(engine::World& world, engine::NodeId parent, glm::vec3 point, int heavy,
              bool) override {
    const std::shared_ptr<engine::Mesh>& mesh = star_mesh(heavy != 0);
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "HitStar";
    n.parent = parent;
    n.mesh = mesh;
    n.layers = engine::LAYER_OVERLAYS;
    n.shadow = engine::ShadowCasting::OFF;
    n.transform = engine::translation({point.x, point.y, point.z});
    const engine::NodeId id = world.add(std::move(n));
    stars_.push_back({id, point, 0.0});
  }

  void update(engine::World& world, double seconds) override {
    // Stars flare to full size and shrink away, facing the camera's diagonal.
    std::erase_if(stars_, [&](Star& r) {
      r.t += seconds / 0.3;
      if (r.t >= 1.0 || !world.alive(r.node)) {
        if (world.alive(r.node)) world.remove(r.node);
        return true;
      }
      const float grow = star_growth(r.t);
      const engine::Mat4 face = engine::multiply(engine::rotation(0.7853982f, {0.0f, 1.0f, 0.0f}),
                                                 engine::rotation(-0.6154797f, {1.0f, 0.0f, 0.0f}));
      world.set_transform(
          r.node, engine::multiply(engine::translation({r.at.x, r.at.y, r.at.z}),
                                   engine::multiply(face, engine::scaling({grow, grow, grow}))));
      return false;
    });
  }

  std::size_t live() const override { return stars_.size(); }

 private:
  struct Star {
    engine::NodeId node = 0;
    glm::vec3 at;
    double t = 0.0;
  };
  std::vector<Star> stars_;
};

// Stands in for the mountain expedition's slash effects (`Slash`) on the coastal battle: the same
// star, turned each frame to face the battle's moving camera and rolled in its own plane, that
// flares and shrinks away in 0.3 s. Every style looks alike until the expedition's own land.
class SlashStandIn final : public Slash {
 public:
  void impact(engine::World& world, engine::NodeId parent, glm::vec3 point, int, bool heavy,
              float roll) override {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "HitStar";
    n.parent = parent;
    n.mesh = star_mesh(heavy);
    n.layers = engine::LAYER_OVERLAYS;
    n.shadow = engine::ShadowCasting::OFF;
    n.transform = engine::translation({point.x, point.y, point.z});
    stars_.push_back({world.add(std::move(n)), point, roll, 0.0});
  }

  void update(engine::World& world, const engine::Camera& camera, double seconds) override {
    // The star's plane spans the camera's right and up axes, its face toward the camera.
    const engine::Vec3 right = engine::camera_right(camera), up = engine::camera_up(camera);
    const engine::Vec3 back = -engine::camera_forward(camera);
    engine::Mat4 face;
    const engine::Vec3 axes[3] = {right, up, back};
    for (int c = 0; c < 3; ++c) {
      face.m[c * 4 + 0] = axes[c].x;
      face.m[c * 4 + 1] = axes[c].y;
      face.m[c * 4 + 2] = axes[c].z;
    }
    std::erase_if(stars_, [&](Star& r) {
      r.t += seconds / 0.3;
      if (r.t >= 1.0 || !world.alive(r.node)) {
        if (world.alive(r.node)) world.remove(r.node);
        return true;
      }
      const float grow = star_growth(r.t);
      const engine::Mat4 turn = engine::multiply(face, engine::rotation(r.roll, {0, 0, 1}));
      world.set_transform(
          r.node, engine::multiply(engine::translation({r.at.x, r.at.y, r.at.z}),
                                   engine::multiply(turn, engine::scaling({grow, grow, grow}))));
      return false;
    });
  }

  std::size_t live() const override { return stars_.size(); }

 private:
  struct Star {
    engine::NodeId node = 0;
    glm::vec3 at;
    float roll = 0.0f;
    double t = 0.0;
  };
  std::vector<Star> stars_;
};

}  // namespace

std::unique_ptr<SlashTrails> make_slash_trails() { return std::make_unique<StarStandIn>(); }
std::unique_ptr<Slash> make_slash() { return std::make_unique<SlashStandIn>(); }

}  // namespace vellmar
