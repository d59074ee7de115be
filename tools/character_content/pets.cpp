// The street pets: a four-legged rig with a head and ears, the cat's tabby coat painted into the
// vertex colours (the game recolours it by day), the dog's coat split into its main and light
// parts, and clips keyed from bone turns sampled at a steady rate.
#include "tools/character_content/pets.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "tools/character_content/glb.hpp"

namespace character_content {

using engine::Quat;

namespace {

constexpr float PI = 3.14159265f;
constexpr float FPS = 30.0f;

// The bones, parents before children. Legs hang straight down at rest; the model faces +z.
enum Bone {
  ROOT, BODY, HIPS, CHEST, NECK, HEAD, EAR_L, EAR_R, TAIL, TAIL_TIP,
  FRONT_UPPER_L, FRONT_LOWER_L, FRONT_UPPER_R, FRONT_LOWER_R,
  HIND_UPPER_L, HIND_LOWER_L, HIND_UPPER_R, HIND_LOWER_R, BONE_COUNT
};
constexpr int PARENTS[BONE_COUNT] = {-1, ROOT, BODY, BODY, CHEST, NECK, HEAD, HEAD, HIPS, TAIL,
                                     CHEST, FRONT_UPPER_L, CHEST, FRONT_UPPER_R,
                                     HIPS, HIND_UPPER_L, HIPS, HIND_UPPER_R};

const char* bone_name(int b, bool cat) {
  static constexpr const char* NAMES[BONE_COUNT] = {
      "Root", "Body", "Hips", "Chest", "Neck", "Head", "", "", "Tail", "TailTip",
      "FrontUpperLeg.L", "FrontLowerLeg.L", "FrontUpperLeg.R", "FrontLowerLeg.R",
      "HindUpperLeg.L", "HindLowerLeg.L", "HindUpperLeg.R", "HindLowerLeg.R"};
  if (b == EAR_L) return cat ? "Ear_L" : "Ear1.L";
  if (b == EAR_R) return cat ? "Ear_R" : "Ear1.R";
  return NAMES[b];
}

// A species' build with the shoulder at height 1; `size` scales it into model units.
struct PetShape {
  float size;
  float length;        // shoulder to hip joint
  float girth, width;  // half height and half width of the trunk
  float neck_length, neck_rise, neck_radius;
  float head_radius, snout_length, snout_radius;
  float leg_radius, ear_height, ear_width;
  float tail_length, tail_radius, tail_rise;
  bool cat;
};

PetShape shape_of(bool cat) {
  if (cat)
    return {0.26f, 1.05f, 0.25f, 0.2f, 0.3f, 0.95f, 0.13f, 0.27f, 0.07f, 0.12f,
            0.06f, 0.22f, 0.11f, 1.05f, 0.055f, 1.0f, true};
  return {2.3f, 1.0f, 0.27f, 0.21f, 0.38f, 0.8f, 0.14f, 0.24f, 0.3f, 0.11f,
          0.075f, 0.3f, 0.12f, 0.62f, 0.06f, 0.55f, false};
}

struct Joints {
  Vec3 at[BONE_COUNT];
  Vec3 end[BONE_COUNT];  // where each bone's segment ends, for weighting
};

Joints joints_of(const PetShape& s) {
  Joints j;
  const float yc = 1.0f - s.girth;  // the trunk's centre line
  const float half = 0.5f * s.length;
  const Vec3 neck_dir{0, std::sin(s.neck_rise), std::cos(s.neck_rise)};
  j.at[ROOT] = {0, 0, 0};
  j.at[BODY] = {0, yc, 0};
  j.at[HIPS] = {0, yc, -half};
  j.at[CHEST] = {0, yc, half};
  j.at[NECK] = {0, yc + 0.35f * s.girth, half + 0.12f};
  j.at[HEAD] = j.at[NECK] + neck_dir * s.neck_length;
  const float hr = s.head_radius;
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 1.0f : -1.0f;
    j.at[EAR_L + side] = s.cat ? j.at[HEAD] + Vec3{x * hr * 0.5f, hr * 0.72f, -hr * 0.1f}
                               : j.at[HEAD] + Vec3{x * hr * 0.7f, hr * 0.55f, -hr * 0.15f};
  }
  j.at[TAIL] = {0, yc + 0.5f * s.girth, -half - 0.3f * s.girth};
  const Vec3 tail_dir{0, std::sin(s.tail_rise), -std::cos(s.tail_rise)};
  j.at[TAIL_TIP] = j.at[TAIL] + tail_dir * (0.55f * s.tail_length);
  const float knee = 0.45f * yc;
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? 1.0f : -1.0f) * 0.6f * s.width;
    j.at[FRONT_UPPER_L + 2 * side] = {x, yc - 0.2f * s.girth, half};
    j.at[FRONT_LOWER_L + 2 * side] = {x, knee, half};
    j.at[HIND_UPPER_L + 2 * side] = {x, yc - 0.1f * s.girth, -half};
    j.at[HIND_LOWER_L + 2 * side] = {x, knee, -half - 0.05f};
  }
  for (int b = 0; b < BONE_COUNT; ++b) j.end[b] = j.at[b] + Vec3{0, -0.1f, 0};
  j.end[ROOT] = j.at[BODY];
  j.end[BODY] = j.at[CHEST];
  j.end[HIPS] = j.at[BODY];
  j.end[CHEST] = j.at[NECK];
  j.end[NECK] = j.at[HEAD];
  j.end[HEAD] = j.at[HEAD] + Vec3{0, -0.05f, s.snout_length + hr};
  j.end[EAR_L] = j.at[EAR_L] + (s.cat ? Vec3{0.05f, s.ear_height, 0} : Vec3{0.06f, -s.ear_height, 0.02f});
  j.end[EAR_R] = j.at[EAR_R] + (s.cat ? Vec3{-0.05f, s.ear_height, 0} : Vec3{-0.06f, -s.ear_height, 0.02f});
  j.end[TAIL] = j.at[TAIL_TIP];
  j.end[TAIL_TIP] = j.at[TAIL] + tail_dir * s.tail_length;
  for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R, HIND_UPPER_L, HIND_UPPER_R}) {
    j.end[leg] = j.at[leg + 1];
    j.end[leg + 1] = {j.at[leg + 1].x, 0.0f, j.at[leg + 1].z};
  }
  return j;
}

engine::Skeleton skeleton_of(const Joints& j, const PetShape& s) {
  engine::Skeleton sk;
  for (int b = 0; b < BONE_COUNT; ++b) {
    engine::Xform rest;
    rest.translation = (PARENTS[b] < 0 ? j.at[b] : j.at[b] - j.at[PARENTS[b]]) * s.size;
    sk.add(bone_name(b, s.cat), PARENTS[b], rest);
  }
  return sk;
}

float segment_distance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float l2 = engine::dot(ab, ab);
  const float t = l2 > 1e-9f ? std::clamp(engine::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return engine::length(p - (a + ab * t));
}

// Binds the vertices from `first` on to the nearest two of the candidate bones' segments.
void weigh(Part& part, std::size_t first, const Joints& j, std::initializer_list<int> bones) {
  for (std::size_t i = first; i < part.v.size(); ++i) {
    Vertex& v = part.v[i];
    int a = -1, b = -1;
    float da = 1e9f, db = 1e9f;
    for (int bone : bones) {
      const float d = segment_distance(v.p, j.at[bone], j.end[bone]);
      if (d < da) {
        b = a, db = da;
        a = bone, da = d;
      } else if (d < db) {
        b = bone, db = d;
      }
    }
    if (b < 0) {
      v.wt = {a, a, 1.0f};
      continue;
    }
    const float wa = 1.0f / (da * da * da + 1e-6f), wb = 1.0f / (db * db * db + 1e-6f);
    v.wt = {a, b, wa / (wa + wb)};
  }
}

struct Painter {
  Part& part;
  const Joints& j;
  Paint paint;
  void ellipsoid(Vec3 c, Vec3 r, int rings, int sectors, std::initializer_list<int> bones) {
    const std::size_t first = part.v.size();
    character_content::ellipsoid(part, paint, c, r, rings, sectors);
    weigh(part, first, j, bones);
  }
  void tube(const std::vector<Ring>& rings, int sectors, std::initializer_list<int> bones,
            Vec3 side = {1, 0, 0}) {
    const std::size_t first = part.v.size();
    character_content::tube(part, paint, rings, sectors, true, true, side);
    weigh(part, first, j, bones);
  }
};

// The four parts every pet has: its coat, the lighter coat (the dog's muzzle, chest and paws),
// the eyes and the nose.
struct Parts {
  Part coat, light, eyes, nose;
};

void build_body(const PetShape& s, const Joints& j, Parts& out) {
  const Color white = engine::WHITE;
  Painter c{out.coat, j, {white, 0.0f, {}, Space::BODY}};
  // The cat has no second coat material: its pale chin and belly are in the tabby colours.
  Painter w{s.cat ? out.coat : out.light, j, {white, 0.0f, {}, Space::BODY}};
  Painter e{out.eyes, j, {white, 0.0f, {}, Space::BODY}};
  Painter n{out.nose, j, {white, 0.0f, {}, Space::BODY}};
  const float yc = j.at[BODY].y, half = 0.5f * s.length;
  // The trunk: rump, waist and chest, closed by round ends.
  c.tube({{{0, yc + 0.02f, -half - 0.2f * s.girth}, s.width * 0.8f, s.girth * 0.8f},
          {{0, yc, -half + 0.05f}, s.width, s.girth * 0.95f},
          {{0, yc - 0.02f, 0}, s.width * 0.88f, s.girth * 0.86f},
          {{0, yc - 0.03f, half - 0.05f}, s.width * 1.02f, s.girth * 1.05f},
          {{0, yc + 0.02f, half + 0.2f * s.girth}, s.width * 0.85f, s.girth * 0.85f}},
         12, {HIPS, BODY, CHEST});
  c.ellipsoid({0, yc + 0.02f, -half - 0.15f * s.girth},
              {s.width * 0.82f, s.girth * 0.82f, s.girth * 0.5f}, 6, 12, {HIPS, BODY});
  c.ellipsoid({0, yc + 0.02f, half + 0.15f * s.girth},
              {s.width * 0.87f, s.girth * 0.87f, s.girth * 0.5f}, 6, 12, {CHEST, BODY});
  w.ellipsoid({0, yc - 0.45f * s.girth, 0.25f * half},
              {s.width * 0.7f, s.girth * 0.55f, half * 0.95f}, 6, 12, {HIPS, BODY, CHEST});
  // The neck and head: a round skull, the muzzle, eyes, nose and ears.
  const Vec3 nb = j.at[NECK] + Vec3{0, -0.1f * s.girth, -0.08f}, head = j.at[HEAD];
  c.tube({{nb, s.neck_radius * 1.7f, s.neck_radius * 1.9f},
          {(nb + head) * 0.5f, s.neck_radius * 1.2f, s.neck_radius * 1.3f},
          {head + Vec3{0, -0.02f, -0.03f}, s.neck_radius, s.neck_radius * 1.05f}},
         10, {CHEST, NECK, HEAD});
  const float hr = s.head_radius;
  c.ellipsoid(head, s.cat ? Vec3{hr * 0.95f, hr * 0.85f, hr * 0.9f}
                          : Vec3{hr * 0.8f, hr * 0.85f, hr * 1.0f},
              8, 14, {HEAD});
  // The dog's chest and throat in its light coat.
  if (!s.cat)
    w.ellipsoid(j.at[CHEST] + Vec3{0, -0.05f, 0.2f * s.girth},
                {s.width * 0.62f, s.girth * 0.7f, s.girth * 0.45f}, 6, 10, {CHEST, NECK});
  const Vec3 muzzle = head + Vec3{0, -0.35f * hr, hr * 0.7f + 0.5f * s.snout_length};
  if (s.cat) {
    // Two round whisker pads and a small chin.
    for (float side : {1.0f, -1.0f})
      w.ellipsoid(head + Vec3{side * 0.07f, -0.32f * hr, 0.78f * hr},
                  {s.snout_radius * 0.75f, s.snout_radius * 0.6f, s.snout_radius * 0.6f}, 4, 8,
                  {HEAD});
    n.ellipsoid(head + Vec3{0, -0.18f * hr, 0.93f * hr}, {0.035f, 0.025f, 0.025f}, 3, 6, {HEAD});
  } else {
    const Vec3 tip = head + Vec3{0, -0.35f * hr, hr * 0.7f + s.snout_length};
    w.tube({{head + Vec3{0, -0.15f * hr, 0.45f * hr}, s.snout_radius * 1.45f, s.snout_radius * 1.5f},
            {tip, s.snout_radius * 0.85f, s.snout_radius * 0.8f}},
           8, {HEAD});
    w.ellipsoid(muzzle + Vec3{0, -0.03f, 0}, {s.snout_radius * 1.0f, s.snout_radius * 0.7f,
                                             s.snout_length * 0.55f},
                4, 8, {HEAD});
    n.ellipsoid(tip + Vec3{0, 0.02f, 0.01f}, Vec3{1, 0.75f, 0.8f} * (s.snout_radius * 0.6f), 4, 8,
                {HEAD});
  }
  for (int k = 0; k < 2; ++k) {
    const float side = k == 0 ? 1.0f : -1.0f;
    const int ear = EAR_L + k;
    e.ellipsoid(head + Vec3{side * hr * (s.cat ? 0.42f : 0.45f), hr * 0.18f, hr * (s.cat ? 0.78f : 0.75f)},
                Vec3{0.55f, 0.6f, 0.45f} * (hr * (s.cat ? 0.32f : 0.24f)), 4, 8, {HEAD});
    const Vec3 base = j.at[ear];
    if (s.cat) {
      // Pricked triangles, a little flattened front to back.
      const Vec3 up{side * 0.22f, 1.0f, 0.0f};
      c.tube({{base, s.ear_width, s.ear_width * 0.38f},
              {base + up * (s.ear_height * 0.55f), s.ear_width * 0.6f, s.ear_width * 0.25f},
              {base + up * s.ear_height, 0.006f, 0.006f}},
             6, {ear}, {0, 0, 1});
    } else {
      // Soft flaps hanging by the cheeks.
      const Vec3 down{side * 0.25f, -1.0f, 0.08f};
      c.tube({{base, s.ear_width * 0.5f, s.ear_width * 0.9f},
              {base + down * (s.ear_height * 0.6f), s.ear_width * 0.28f, s.ear_width},
              {base + down * s.ear_height, s.ear_width * 0.12f, s.ear_width * 0.6f}},
             6, {ear}, {0, 0, 1});
    }
  }
  // The legs: a thigh thinning to the knee and a shin to the ground, then the paw.
  for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R, HIND_UPPER_L, HIND_UPPER_R}) {
    const bool hind = leg >= HIND_UPPER_L;
    const int parent = hind ? HIPS : CHEST;
    const Vec3 hip = j.at[leg], knee = j.at[leg + 1];
    const Vec3 ankle{knee.x, 0.12f * knee.y, knee.z + (hind ? 0.06f : 0.0f)};
    const float r = s.leg_radius;
    c.tube({{hip + Vec3{0, 0.1f, 0}, r * 2.5f, r * 2.9f},
            {(hip + knee) * 0.5f, r * 1.6f, r * 1.9f},
            {knee, r * 1.05f, r * 1.2f},
            {ankle, r * 0.85f, r * 0.9f},
            {Vec3{ankle.x, 0.05f, ankle.z + 0.01f}, r * 0.9f, r * 0.95f}},
           8, {parent, leg, leg + 1});
    w.ellipsoid({ankle.x, 0.045f, ankle.z + 0.05f}, {r * 1.25f, 0.05f, r * 1.7f}, 3, 8, {leg + 1});
  }
  // The tail: the cat's long and raised, the dog's a shorter plume.
  const Vec3 t0 = j.at[TAIL], t1 = j.at[TAIL_TIP], t2 = j.end[TAIL_TIP];
  const float tr = s.tail_radius;
  c.tube({{t0, tr * 0.9f, tr * 0.9f},
          {t1, tr, tr},
          {t1 + (t2 - t1) * 0.6f, tr * 0.9f, tr * 0.9f},
          {t2, tr * 0.45f, tr * 0.45f}},
         8, {HIPS, TAIL, TAIL_TIP});
}

// The model's own tabby: dark bands across the back, flanks, legs and tail over a warm ground,
// pale under the chin and belly. The game reads the vertex brightness as the mark.
void paint_tabby(Part& coat, const PetShape& s) {
  const Color ground = hex(0xd39a5c), band = hex(0x6e4022), pale = hex(0xefe0c6);
  const float yc = 1.0f - s.girth;
  for (Vertex& v : coat.v) {
    const Vec3 p = v.p;
    if (p.y < yc - 0.55f * s.girth && p.y > 0.2f && std::abs(p.x) < 0.14f) {
      v.c = pale;
      continue;
    }
    // Bands: around the legs and tail by height and length, across the trunk by length.
    const bool trunk = p.y > 0.45f;
    const float wave = trunk ? std::sin(28.0f * p.z + 9.0f * p.y) : std::sin(34.0f * p.y);
    v.c = wave > 0.4f ? band : ground;
  }
}

// --- Clips ---------------------------------------------------------------------------------

using Turns = std::map<int, Vec3>;

Quat euler(Vec3 r) {
  return engine::quat_axis_angle({0, 0, 1}, r.z) * engine::quat_axis_angle({0, 1, 0}, r.y) *
         engine::quat_axis_angle({1, 0, 0}, r.x);
}

// A looping clip sampled from bone turns (x pitches a bone down or a leg back) and the body's
// shift from its rest place (in shoulder units).
engine::Clip sample(const char* name, float length, const engine::Skeleton& sk, float size,
                    bool cat, const std::function<void(float phase, Turns&, Vec3& shift)>& pose_at) {
  engine::Clip clip;
  clip.name = name;
  clip.length = length;
  const int frames = std::max(2, static_cast<int>(std::lround(length * FPS)));
  for (int b = 0; b < BONE_COUNT; ++b) {
    engine::Track t;
    t.bone = bone_name(b, cat);
    clip.tracks.push_back(t);
  }
  engine::Track body;
  body.bone = bone_name(BODY, cat);
  body.path = engine::TrackPath::TRANSLATION;
  const Vec3 rest = sk.bone(BODY).rest.translation;
  for (int i = 0; i <= frames; ++i) {
    const float t = length * static_cast<float>(i) / static_cast<float>(frames);
    Turns turns;
    Vec3 shift{0, 0, 0};
    pose_at(t / length, turns, shift);
    for (int b = 0; b < BONE_COUNT; ++b) {
      const auto found = turns.find(b);
      Quat q = found == turns.end() ? Quat{} : euler(found->second);
      auto& keys = clip.tracks[static_cast<std::size_t>(b)].rotations;
      if (!keys.empty() && engine::dot(keys.back(), q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
      clip.tracks[static_cast<std::size_t>(b)].times.push_back(t);
      keys.push_back(q);
    }
    body.times.push_back(t);
    body.vectors.push_back(rest + shift * size);
  }
  clip.tracks.push_back(std::move(body));
  return clip;
}

float wave(float phase, float offset = 0.0f) { return std::sin(2.0f * PI * (phase + offset)); }

// One leg's swing: the upper bone swings back and forth, the lower folds while the foot lifts.
void stride(Turns& t, int leg, float phase, float swing, float fold) {
  const bool hind = leg >= HIND_UPPER_L;
  const float lift = std::max(0.0f, wave(phase, 0.25f));
  t[leg].x += -swing * wave(phase);
  t[leg + 1].x += (hind ? -1.0f : 1.0f) * fold * lift;
}

// The cycle that covers `speed` model units a second with legs of `leg` units swinging by
// `swing`: each foot pushes back 2·leg·sin(swing) over the half cycle it stands.
float cycle_for(float speed, float leg, float swing) {
  return 4.0f * leg * std::sin(swing) / speed;
}

std::vector<engine::Clip> clips_of(const PetShape& s, const engine::Skeleton& sk) {
  std::vector<engine::Clip> out;
  const float leg = 0.55f * s.size;
  const bool cat = s.cat;
  out.push_back(sample("Idle", cat ? 3.2f : 2.6f, sk, s.size, cat, [&](float p, Turns& t, Vec3& shift) {
    t[CHEST].x += 0.015f * wave(p);
    t[NECK].x += -0.04f * wave(p, 0.1f);
    t[HEAD].y += 0.16f * wave(p * 0.5f);
    // An ear flick now and then; the dog's flaps swing with the head.
    const float flick = cat ? std::max(0.0f, wave(p * 2.0f, 0.3f) - 0.85f) * 3.0f : 0.0f;
    t[EAR_L].z += cat ? -0.35f * flick : 0.08f * wave(p, 0.2f);
    t[EAR_R].z += cat ? 0.1f * flick : -0.08f * wave(p, 0.2f);
    t[TAIL].y += (cat ? 0.18f : 0.35f) * wave(p * (cat ? 1.0f : 3.0f));
    t[TAIL_TIP].y += (cat ? 0.25f : 0.2f) * wave(p * (cat ? 1.0f : 3.0f), -0.15f);
    shift.y = 0.008f * wave(p);
  }));
  const float walk_speed = float(cat ? 0.171 : 3.15);
  const float walk_swing = cat ? 0.3f : 0.36f;
  out.push_back(sample("Walk", cycle_for(walk_speed, leg, walk_swing), sk, s.size, cat,
                       [&](float p, Turns& t, Vec3& shift) {
    // Lateral sequence: left hind, left fore, right hind, right fore.
    stride(t, HIND_UPPER_L, p, walk_swing, 0.55f);
    stride(t, FRONT_UPPER_L, p + 0.25f, walk_swing * 0.95f, 0.6f);
    stride(t, HIND_UPPER_R, p + 0.5f, walk_swing, 0.55f);
    stride(t, FRONT_UPPER_R, p + 0.75f, walk_swing * 0.95f, 0.6f);
    t[NECK].x += 0.04f * wave(2 * p);
    t[HEAD].x += -0.035f * wave(2 * p);
    t[TAIL].y += (cat ? 0.1f : 0.25f) * wave(p);
    shift.y = 0.015f * wave(2 * p, 0.25f);
  }));
  if (cat) {
    const float trot_swing = 0.42f;
    out.push_back(sample("Trot", cycle_for(0.463f, leg, trot_swing), sk, s.size, cat,
                         [&](float p, Turns& t, Vec3& shift) {
      // Diagonal pairs together: left hind with right fore, then the other two.
      stride(t, HIND_UPPER_L, p, trot_swing, 0.7f);
      stride(t, FRONT_UPPER_R, p, trot_swing, 0.75f);
      stride(t, HIND_UPPER_R, p + 0.5f, trot_swing, 0.7f);
      stride(t, FRONT_UPPER_L, p + 0.5f, trot_swing, 0.75f);
      t[TAIL].x += -0.15f;
      t[TAIL_TIP].x += 0.08f * wave(2 * p);
      shift.y = 0.03f * std::abs(wave(p));
    }));
  }
  return out;
}

}  // namespace

PetBuild build_pet(bool cat) {
  const PetShape s = shape_of(cat);
  const Joints j = joints_of(s);
  PetBuild b;
  b.skeleton = skeleton_of(j, s);
  Parts parts;
  const std::string name = cat ? "Cat" : "Dog";
  parts.coat.name = name + "_Coat";
  parts.light.name = name + "_Light";
  parts.eyes.name = name + "_Eyes";
  parts.nose.name = name + "_Nose";
  build_body(s, j, parts);
  if (cat) paint_tabby(parts.coat, s);
  // Into model units.
  for (Part* p : {&parts.coat, &parts.light, &parts.eyes, &parts.nose})
    for (Vertex& v : p->v) v.p = v.p * s.size;
  b.pieces.push_back({std::move(parts.coat), cat ? "TabbyMarkings" : "Main",
                      cat ? engine::WHITE : hex(0xb58550)});
  if (!cat) b.pieces.push_back({std::move(parts.light), "Main_Light", hex(0xc7a779)});
  b.pieces.push_back({std::move(parts.eyes), "Eye_Gold", hex(0xc9a13b)});
  b.pieces.push_back({std::move(parts.nose), "Nose", cat ? hex(0xc98a86) : hex(0x2a2522)});
  b.clips = clips_of(s, b.skeleton);
  return b;
}

bool write_pets(const std::string& root, std::string* error) {
  const std::filesystem::path dir = std::filesystem::path(root) / "assets/vellmar/pets";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (bool cat : {true, false}) {
    const PetBuild b = build_pet(cat);
    GlbWriter w;
    w.add_skeleton(b.skeleton);
    const int skin = w.add_skin(b.skeleton);
    for (const PetBuild::Piece& piece : b.pieces)
      w.add_part(piece.part, skin, w.add_material(piece.material, piece.colour, -1, 0.85f));
    for (const auto& clip : b.clips) w.add_clip(clip, nlohmann::json::object());
    if (!w.write((dir / (cat ? "Cat.glb" : "Dog.glb")).string(), error)) return false;
  }
  return true;
}

}  // namespace character_content
