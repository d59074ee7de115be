// Particle emitters simulated on the CPU into an instance batch: one-shot bursts (copies of a
// mesh thrown out at once, or nearly, falling under gravity and spinning, then gone) and
// continuous emitters that keep their particles cycling (a fire's flames and smoke).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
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

  // Continuous emission: every particle is thrown out again from the emitter when its life
  // ends, so the node lives until it is removed. Starts are spread evenly over one lifetime.
  bool continuous = false;
  float preprocess = 0.0f;           // seconds simulated before the first frame
  float lifetime_randomness = 0.0f;  // each life is shortened by up to this fraction (0..1)
  // Where particles are born around the emitter's origin (plus `offset`): a point, inside a
  // sphere of `shape_radius`, or on a ring of that radius about `ring_axis`.
  enum class Shape : std::uint8_t { POINT, SPHERE, RING };
  Shape shape = Shape::POINT;
  float shape_radius = 0.0f;
  Vec3 ring_axis{0.0f, 1.0f, 0.0f};
  Vec3 offset{0.0f, 0.0f, 0.0f};
  // A factor on each particle's scale over its life (life fraction, factor), piecewise linear
  // between the points and held beyond them; empty: 1.
  std::vector<std::pair<float, float>> scale_curve;
  // The colour over each particle's life (life fraction, colour), blended between the points and
  // held beyond them; when given it replaces `color` and `fade_out`.
  std::vector<std::pair<float, Color>> color_ramp;
};

// The value of a piecewise-linear curve at t (held before the first and after the last point).
float curve_at(const std::vector<std::pair<float, float>>& curve, float t, float otherwise = 1.0f);
Color ramp_at(const std::vector<std::pair<float, Color>>& ramp, float t);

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
  // The lifetime of particle i's current throw (0 out of range).
  float life_of(int i) const {
    return i >= 0 && i < int(particles_.size()) ? particles_[std::size_t(i)].life : 0.0f;
  }

 private:
  struct Particle {
    float start = 0.0f;  // seconds after the burst began
    float life = 1.0f;   // this throw's lifetime
    Vec3 position, velocity, axis;
    float scale = 1.0f, spin = 0.0f, angle = 0.0f;
    bool alive = false, done = false;
  };
  void throw_out(Particle& p);
  void write();
  ParticleEmitter emitter_;
  Mat4 origin_;
  Vec3 dir_, side_, other_;
  std::uint32_t rng_ = 1;
  std::vector<Particle> particles_;
  std::shared_ptr<MultiMesh> instances_;
  float time_ = 0.0f;
  bool finished_ = false;
};

}  // namespace engine
