// Particle bursts: seeded launch directions in a cone, Euler steps, instances written in order.
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"

namespace engine {

namespace {
// A small deterministic generator, so a burst looks the same on every platform.
struct Rng {
  std::uint32_t& s;
  float next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return (s >> 8) * (1.0f / 16777216.0f);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

float curve_at(const std::vector<std::pair<float, float>>& curve, float t, float otherwise) {
  if (curve.empty()) return otherwise;
  if (t <= curve.front().first) return curve.front().second;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const auto& [t1, v1] = curve[i];
    if (t > t1) continue;
    const auto& [t0, v0] = curve[i - 1];
    const float span = t1 - t0;
    return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
  }
  return curve.back().second;
}

Color ramp_at(const std::vector<std::pair<float, Color>>& ramp, float t) {
  if (ramp.empty()) return WHITE;
  if (t <= ramp.front().first) return ramp.front().second;
  for (std::size_t i = 1; i < ramp.size(); ++i) {
    const auto& [t1, c1] = ramp[i];
    if (t > t1) continue;
    const auto& [t0, c0] = ramp[i - 1];
    const float span = t1 - t0;
    return span > 0.0f ? mix(c0, c1, (t - t0) / span) : c1;
  }
  return ramp.back().second;
}

ParticleBurst::ParticleBurst(const ParticleEmitter& e, const Mat4& origin)
    : emitter_(e), origin_(origin), rng_(e.seed ? e.seed : 1u) {
  const int n = std::max(0, e.count);
  instances_ = std::make_shared<MultiMesh>(e.mesh, n);
  instances_->material = e.material;
  particles_.resize(n);
  dir_ = normalize(transform_vector(origin, normalize(e.direction)));
  side_ = normalize(std::fabs(dir_.y) < 0.99f ? cross(dir_, {0, 1, 0}) : cross(dir_, {1, 0, 0}));
  other_ = cross(dir_, side_);
  const float window = e.continuous ? e.lifetime
                                    : (1.0f - std::clamp(e.explosiveness, 0.0f, 1.0f)) * e.lifetime;
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_[i];
    if (e.continuous) {
      p.start = window * i / n;
    } else {
      p.start = n > 1 ? window * i / (n - 1) : 0.0f;
    }
    throw_out(p);
  }
  // A continuous emitter may start as if it had been burning a while.
  if (e.continuous && e.preprocess > 0.0f) {
    constexpr float STEP = 1.0f / 30.0f;
    for (float t = 0.0f; t < e.preprocess; t += STEP) update(std::min(STEP, e.preprocess - t));
  }
  write();
}

void ParticleBurst::throw_out(Particle& p) {
  const ParticleEmitter& e = emitter_;
  Rng rng{rng_};
  const float spread = e.spread_degrees * 3.14159265f / 180.0f;
  // Uniform over the cone's cap: cos of the angle uniform between cos(spread) and 1.
  const float c = 1.0f - rng.next() * (1.0f - std::cos(spread));
  const float s = std::sqrt(std::max(0.0f, 1.0f - c * c)), a = rng.range(0.0f, 6.2831853f);
  const Vec3 d = dir_ * c + side_ * (s * std::cos(a)) + other_ * (s * std::sin(a));
  Vec3 born = e.offset;
  if (e.shape == ParticleEmitter::Shape::SPHERE && e.shape_radius > 0.0f) {
    // Uniform in the ball: a direction and the cube root of a uniform radius.
    const float z = rng.range(-1.0f, 1.0f), phi = rng.range(0.0f, 6.2831853f);
    const float rho = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float r = e.shape_radius * std::cbrt(rng.next());
    born = born + Vec3{rho * std::cos(phi), z, rho * std::sin(phi)} * r;
  } else if (e.shape == ParticleEmitter::Shape::RING && e.shape_radius > 0.0f) {
    const Vec3 axis = normalize(e.ring_axis);
    const Vec3 u = normalize(std::fabs(axis.y) < 0.99f ? cross(axis, {0, 1, 0}) : cross(axis, {1, 0, 0}));
    const Vec3 v = cross(axis, u);
    const float phi = rng.range(0.0f, 6.2831853f);
    born = born + (u * std::cos(phi) + v * std::sin(phi)) * e.shape_radius;
  }
  p.position = transform_point(origin_, born);
  p.velocity = d * rng.range(e.speed_min, e.speed_max);
  p.axis = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1) + 0.01f});
  p.scale = rng.range(e.scale_min, e.scale_max);
  p.spin = rng.range(e.spin_min, e.spin_max);
  p.angle = 0.0f;
  p.life = e.lifetime;
  // Drawn only when asked for, so bursts without it keep their seeded look.
  if (e.lifetime_randomness > 0.0f)
    p.life *= 1.0f - std::min(e.lifetime_randomness, 1.0f) * rng.next();
  p.life = std::max(p.life, 1e-3f);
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
    if (age >= p.life) {
      if (emitter_.continuous) {
        // Thrown out again where its life ended, with the part of the step left over.
        p.start += p.life;
        throw_out(p);
        p.alive = true;
        any = true;
        const float left = std::min(dt, time_ - p.start);
        p.velocity = p.velocity + emitter_.gravity * left;
        p.position = p.position + p.velocity * left;
        continue;
      }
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
    const float t = std::clamp(age / p.life, 0.0f, 1.0f);
    const float scale = p.scale * curve_at(emitter_.scale_curve, t);
    instances_->set_transform(
        k, compose(p.position, rotation(p.angle + 1e-6f, p.axis), {scale, scale, scale}));
    Color c = emitter_.color;
    if (!emitter_.color_ramp.empty()) {
      c = ramp_at(emitter_.color_ramp, t);
    } else if (emitter_.fade_out) {
      c.a *= 1.0f - t;
    }
    instances_->set_color(k, c);
    instances_->set_custom(k, {t, 0, 0, 0});
    ++k;
  }
  instances_->set_visible_count(k);
}

}  // namespace engine
