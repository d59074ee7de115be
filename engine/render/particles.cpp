// Particle bursts: seeded launch directions in a cone, Euler steps, instances written in order.
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"

namespace engine {

namespace {
// A small deterministic generator, so a burst looks the same on every platform.
struct Rng {
  std::uint32_t s;
  float next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return (s >> 8) * (1.0f / 16777216.0f);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};
}  // namespace

ParticleBurst::ParticleBurst(const ParticleEmitter& e, const Mat4& origin) : emitter_(e) {
  const int n = std::max(0, e.count);
  instances_ = std::make_shared<MultiMesh>(e.mesh, n);
  instances_->material = e.material;
  particles_.resize(n);
  Rng rng{e.seed ? e.seed : 1u};
  const Vec3 dir = normalize(transform_vector(origin, normalize(e.direction)));
  const Vec3 side =
      normalize(std::fabs(dir.y) < 0.99f ? cross(dir, {0, 1, 0}) : cross(dir, {1, 0, 0}));
  const Vec3 other = cross(dir, side);
  const float spread = e.spread_degrees * 3.14159265f / 180.0f;
  const float window = (1.0f - std::clamp(e.explosiveness, 0.0f, 1.0f)) * e.lifetime;
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_[i];
    p.start = n > 1 ? window * i / (n - 1) : 0.0f;
    // Uniform over the cone's cap: cos of the angle uniform between cos(spread) and 1.
    const float c = 1.0f - rng.next() * (1.0f - std::cos(spread));
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c)), a = rng.range(0.0f, 6.2831853f);
    const Vec3 d = dir * c + side * (s * std::cos(a)) + other * (s * std::sin(a));
    p.position = translation_of(origin);
    p.velocity = d * rng.range(e.speed_min, e.speed_max);
    p.axis = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1) + 0.01f});
    p.scale = rng.range(e.scale_min, e.scale_max);
    p.spin = rng.range(e.spin_min, e.spin_max);
  }
  write();
}

int ParticleBurst::alive_count() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.alive; }));
}

bool ParticleBurst::update(float dt) {
  if (finished_) return false;
  time_ += dt;
  bool any = false;
  for (Particle& p : particles_) {
    if (p.done) continue;
    const float age = time_ - p.start;
    if (age < 0.0f) {
      any = true;
      continue;
    }
    if (age >= emitter_.lifetime) {
      p.alive = false;
      p.done = true;
      continue;
    }
    // A particle that started within this step moves only for the part of it it has lived.
    const float step = std::min(dt, age);
    p.alive = true;
    p.velocity = p.velocity + emitter_.gravity * step;
    p.position = p.position + p.velocity * step;
    p.angle += p.spin * step;
    any = true;
  }
  write();
  finished_ = !any;
  return !finished_;
}

void ParticleBurst::write() {
  // Living particles first, so the drawn count covers exactly them.
  int k = 0;
  for (const Particle& p : particles_) {
    if (!p.alive) continue;
    const float age = time_ - p.start;
    instances_->set_transform(
        k, compose(p.position, rotation(p.angle + 1e-6f, p.axis), {p.scale, p.scale, p.scale}));
    Color c = emitter_.color;
    if (emitter_.fade_out) c.a *= 1.0f - std::clamp(age / emitter_.lifetime, 0.0f, 1.0f);
    instances_->set_color(k, c);
    instances_->set_custom(k, {age / emitter_.lifetime, 0, 0, 0});
    ++k;
  }
  instances_->set_visible_count(k);
}

}  // namespace engine
