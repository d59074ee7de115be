// A stand-in 3D scene the size of the large test village (`build_large_village`: 120
// buildings, 40 residents) for the draw-list budget: about 40 building meshes of 600 to 5,000
// triangles, 56 terrain chunks with grass batches, batched props, six part batches a person,
// rain and two shadowed lights. Shared by bench/render_bench.cpp and the budget test.
#pragma once

#include <cmath>
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/world.hpp"

namespace bench {

// "high" and "low" differ only in the labour debris: at most 24 live bursts at "high", 10 at
// "low" with half the fragments (at least 2) — the one thing the graphics quality changes in
// what the view draws; the render scale and multisampling change pixels, not triangles. The web
// build halves the terrain's subdivision and plants 3 x 3 instead of 4 x 4 tufts (its debris
// is that of the default, "medium": 16 bursts).
enum class Quality { HIGH, LOW, WEB };

// A busy village's debris: as many bursts as the quality lets live at once, each of a kind's
// box fragments (the wood chips, stone and soil of the workshops and fields), thrown in view
// and caught in the air.
inline void add_debris(engine::World& w, Quality q) {
  using namespace engine;
  const int bursts = q == Quality::HIGH ? 24 : q == Quality::LOW ? 10 : 16;
  struct Kind {
    Vec3 size;
    std::uint32_t colour;
    int count;
  };
  const Kind kinds[3] = {{{0.064f, 0.017f, 0.026f}, 0xD4AB72, 5},
                         {{0.046f, 0.033f, 0.038f}, 0xAEB6AB, 5},
                         {{0.039f, 0.035f, 0.044f}, 0x866447, 6}};
  std::shared_ptr<Mesh> fragments[3];
  for (int k = 0; k < 3; ++k) fragments[k] = Mesh::make(box_mesh(kinds[k].size));
  for (int b = 0; b < bursts; ++b) {
    const Kind& kind = kinds[b % 3];
    ParticleEmitter e;
    e.mesh = fragments[b % 3];
    e.color = Color::rgb8(kind.colour);
    e.count = q == Quality::LOW ? std::max(2, kind.count / 2) : kind.count;
    e.explosiveness = 0.97f;
    e.lifetime = 0.38f;
    e.spread_degrees = 32.0f;
    e.gravity = {0, -5.7f, 0};
    e.speed_min = 0.65f * 1.1f, e.speed_max = 1.1f;
    e.layers = LAYER_OVERLAYS;
    e.seed = 100 + b;
    // Around the aim (16, 24): bursts off the screen are never thrown.
    w.emit(e, 0, translation({16.0f + (b % 6 - 2.5f) * 1.8f, 0.2f, 24.0f + (b / 6 - 2.0f) * 1.8f}));
  }
  w.update(0.05f);  // every fragment in the air
}

// A building-like mesh of about `triangles` triangles: a box body and a cylinder-ring roof.
inline engine::MeshData building_mesh(int triangles, engine::Color c) {
  engine::MeshData m = engine::box_mesh({2.0f, 1.5f, 2.0f}, c);
  // Each cylinder of s segments without caps has 2s triangles.
  const int segments = std::max(3, (triangles - 12) / 2);
  engine::MeshData roof = engine::cylinder_mesh(1.4f, 0.2f, 1.0f, segments, false, c);
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (auto& p : roof.positions) m.positions.push_back(p + engine::Vec3{0, 1.25f, 0});
  m.normals.insert(m.normals.end(), roof.normals.begin(), roof.normals.end());
  m.colors.insert(m.colors.end(), roof.colors.begin(), roof.colors.end());
  m.uvs.insert(m.uvs.end(), roof.uvs.begin(), roof.uvs.end());
  for (auto i : roof.indices) m.indices.push_back(base + i);
  return m;
}

// A terrain chunk: a w x h cell patch subdivided `sub` times per cell.
inline engine::MeshData chunk_mesh(float w, float h, int sub) {
  engine::MeshData m;
  const int nx = std::max(1, static_cast<int>(w * sub)),
            nz = std::max(1, static_cast<int>(h * sub));
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) {
      const float px = w * x / nx, pz = h * z / nz;
      m.positions.push_back({px, 0.05f * std::sin(px * 1.3f) * std::cos(pz * 0.7f), pz});
      m.normals.push_back({0, 1, 0});
      m.colors.push_back(engine::Color::rgb8(0x8FA36B));
    }
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      const std::uint32_t a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

struct StandIn {
  engine::World world;
  engine::Camera camera;
  engine::Vec3 aim{16.0f, 0.0f, 24.0f};
};

inline void set_zoom(StandIn& s, float zoom) {
  s.camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  s.camera.ortho_height = 720.0f / (zoom * 45.2548f);  // the village view at this zoom
  s.camera.position = s.aim + engine::Vec3{20, 20, 20};
  s.camera.target = s.aim;
  s.camera.far_plane = 150.0f;
}

inline std::unique_ptr<StandIn> make_standin(Quality q) {
  using namespace engine;
  auto s = std::make_unique<StandIn>();
  World& w = s->world;
  auto architecture = std::make_shared<Material>();
  auto foliage = std::make_shared<Material>();
  foliage->cull = CullMode::NONE;
  // 120 buildings on a 12 x 10 grid of lots: 40 with models of 600..5,000 triangles, the other
  // 80 fields, roads and ditches of four small kinds.
  std::vector<std::shared_ptr<Mesh>> big, small;
  for (int k = 0; k < 40; ++k) {
    auto mesh = Mesh::make(building_mesh(600 + k * 112, Color::rgb8(0xA08060 + k)));
    mesh->set_surface_material(0, architecture);
    big.push_back(mesh);
  }
  for (int k = 0; k < 4; ++k) {
    auto mesh = Mesh::make(building_mesh(60 + k * 40, Color::rgb8(0x907050 + k)));
    mesh->set_surface_material(0, architecture);
    small.push_back(mesh);
  }
  for (int i = 0; i < 120; ++i) {
    Node3D n;
    n.kind = Node3D::Kind::MESH;
    n.mesh = i % 3 == 0 ? big[i / 3] : small[i % 4];
    n.transform = translation({1.5f + (i % 12) * 2.6f, 0, 2.0f + (i / 12) * 4.6f});
    w.add(std::move(n));
  }
  // 56 terrain chunks (7 x 8 over 32 x 48 cells), each with its grass batch.
  // Four divisions a cell stands for the terrain's mix (most cells 1, next to water 8,
  // tilled 16): about 900 triangles a chunk.
  const int sub = q == Quality::WEB ? 2 : 4, grass = q == Quality::WEB ? 3 : 4;
  const float cw = 32.0f / 7, ch = 48.0f / 8;
  auto tuft = Mesh::make(quad_mesh(0.18f, 0.22f, Color::rgb8(0x6F9A48)));
  for (int cz = 0; cz < 8; ++cz)
    for (int cx = 0; cx < 7; ++cx) {
      Node3D chunk;
      chunk.kind = Node3D::Kind::MESH;
      chunk.layers = LAYER_GROUND;
      chunk.mesh = Mesh::make(chunk_mesh(cw, ch, sub));
      chunk.transform = translation({cx * cw, 0, cz * ch});
      w.add(std::move(chunk));
      auto batch = std::make_shared<MultiMesh>(tuft, 0);
      // Grass on a third of the cells, grass x grass tufts a cell.
      const int cells = static_cast<int>(cw * ch) / 3;
      batch->resize(cells * grass * grass);
      for (int i = 0; i < batch->capacity(); ++i)
        batch->set_transform(i, translation({cx * cw + std::fmod(i * 0.37f, cw), 0.1f,
                                             cz * ch + std::fmod(i * 0.61f, ch)}));
      batch->material = foliage;
      Node3D g;
      g.kind = Node3D::Kind::MULTIMESH;
      g.layers = LAYER_GROUND;
      g.shadow = ShadowCasting::OFF;
      g.multimesh = batch;
      w.add(std::move(g));
    }
  // Batched natural props: trees, rocks, bushes (one batch each).
  const int prop_tris[3] = {320, 120, 200}, prop_count[3] = {90, 60, 80};
  for (int p = 0; p < 3; ++p) {
    auto mesh = Mesh::make(sphere_mesh(0.5f, prop_tris[p] / 10, 5));
    auto batch = std::make_shared<MultiMesh>(mesh, prop_count[p]);
    for (int i = 0; i < prop_count[p]; ++i)
      batch->set_transform(i, translation({std::fmod(i * 5.3f + p, 32.0f), 0.5f,
                                           std::fmod(i * 7.9f + p * 3, 48.0f)}));
    Node3D n;
    n.kind = Node3D::Kind::MULTIMESH;
    n.multimesh = batch;
    w.add(std::move(n));
  }
  // 40 residents: six part batches (head, torso, arms, legs, hair, hat) of ~150 triangles.
  for (int part = 0; part < 6; ++part) {
    auto mesh = Mesh::make(sphere_mesh(0.1f, 15, 5));
    auto batch = std::make_shared<MultiMesh>(mesh, 40);
    for (int i = 0; i < 40; ++i)
      batch->set_transform(i, translation({std::fmod(i * 3.1f, 32.0f), 0.1f + part * 0.07f,
                                           std::fmod(i * 5.7f, 48.0f)}));
    Node3D n;
    n.kind = Node3D::Kind::MULTIMESH;
    n.multimesh = batch;
    w.add(std::move(n));
  }
  // Rain: 880 streaks around the aim, fixed bounds.
  auto streak = Mesh::make(quad_mesh(0.016f, 0.34f));
  auto rain = std::make_shared<MultiMesh>(streak, 880);
  rain->fixed_bounds = Aabb::of({-15, -0.5f, -15}, {30, 8, 30});
  Node3D r;
  r.kind = Node3D::Kind::MULTIMESH;
  r.layers = LAYER_OVERLAYS;
  r.shadow = ShadowCasting::OFF;
  r.multimesh = rain;
  r.transform = translation(s->aim);
  w.add(std::move(r));
  DirectionalLight sun, moon;
  sun.shadows = moon.shadows = true;
  sun.direction = {-0.48f, -0.81f, -0.33f};
  moon.direction = {0.5f, -0.7f, 0.43f};
  w.lights = {sun, moon};
  add_debris(w, q);
  set_zoom(*s, 1.0f);
  return s;
}

}  // namespace bench
