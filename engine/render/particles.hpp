// One-shot particle bursts: copies of a mesh thrown out at once (or nearly), falling under
// gravity and spinning, then gone. Simulated on the CPU into an instance batch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/multimesh.hpp"

namespace engine {

struct ParticleEmitter {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const Material> material;
  int count = 16;
  // 1: every particle leaves at once; 0: spread evenly over one lifetime.
  float explosiveness = 1.0f;
  float lifetime = 1.0f;  // seconds each particle lives
  Vec3 direction{0.0f, 1.0f, 0.0f};
  float spread_degrees = 45.0f;  // half-angle of the cone around `direction`
  Vec3 gravity{0.0f, -9.8f, 0.0f};
  float speed_min = 1.0f, speed_max = 2.0f;
  float scale_min = 1.0f, scale_max = 1.0f;
  float spin_min = 0.0f, spin_max = 0.0f;  // radians a second
  bool world_space = true;  // particles stay where they were thrown when the emitter moves
  std::uint32_t layers = 1;
  std::uint32_t seed = 1;
  Color color = WHITE;
  bool fade_out = true;  // alpha falls to 0 over each particle's life
};

class ParticleBurst {
 public:
  // `origin` places the emitter (world space) or is identity for local bursts.
  ParticleBurst(const ParticleEmitter& emitter, const Mat4& origin);
  // Advances by dt seconds; false once every particle has died.
  bool update(float dt);
  bool finished() const { return finished_; }
  const ParticleEmitter& emitter() const { return emitter_; }
  const std::shared_ptr<MultiMesh>& instances() const { return instances_; }
  int alive_count() const;

 private:
  struct Particle {
    float start = 0.0f;  // seconds after the burst began
    Vec3 position, velocity, axis;
    float scale = 1.0f, spin = 0.0f, angle = 0.0f;
    bool alive = false, done = false;
  };
  void write();
  ParticleEmitter emitter_;
  std::vector<Particle> particles_;
  std::shared_ptr<MultiMesh> instances_;
  float time_ = 0.0f;
  bool finished_ = false;
};

}  // namespace engine
