// The wild animals: a shared four-legged skeleton, bodies of tubes and ellipsoids weighted to the
// nearest bones, and clips keyed from bone turns sampled at a steady rate.
#include "tools/wildlife_content/wildlife.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "tools/character_content/glb.hpp"

namespace wildlife_content {

namespace cc = character_content;
using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

// Turns each species into a skinned, animated model file. A table of proportions gives the joint
// positions, and those drive three things that must agree: the skeleton's rest pose, the bone
// segments that vertices are weighted against, and the placing of the body's tubes and ellipsoids.
// Clips are then sampled from small pose functions of a phase from 0 to 1, using the finished
// skeleton. The writer at the end runs this for the four species in turn and stores one file for
// each.
constexpr float PI = 3.14159265f;
constexpr float FPS = 30.0f;

// The bones, parents before children. Legs hang straight down at rest; the model faces +z.
enum Bone {
  // The order carries meaning. Each lower leg directly follows its upper leg, so leg + 1 is the
  // lower bone; right follows left by two, so 2 * side picks the side; and the hind legs come
  // last, so leg >= HIND_UPPER_L tests for a hind leg.
  ROOT, BODY, HIPS, CHEST, NECK, HEAD, TAIL,
  FRONT_UPPER_L, FRONT_LOWER_L, FRONT_UPPER_R, FRONT_LOWER_R,
  HIND_UPPER_L, HIND_LOWER_L, HIND_UPPER_R, HIND_LOWER_R, BONE_COUNT
};
// Indexed by Bone, like PARENTS, so both tables change together with the enum. The clip tracks use
// these same strings to say which bone they move.
constexpr const char* BONE_NAMES[BONE_COUNT] = {
    "Root", "Body", "Hips", "Chest", "Neck", "Head", "Tail",
    "FrontUpperLeg.L", "FrontLowerLeg.L", "FrontUpperLeg.R", "FrontLowerLeg.R",
    "HindUpperLeg.L", "HindLowerLeg.L", "HindUpperLeg.R", "HindLowerLeg.R"};
constexpr int PARENTS[BONE_COUNT] = {-1, ROOT, BODY, BODY, CHEST, NECK, HIPS,
                                     CHEST, FRONT_UPPER_L, CHEST, FRONT_UPPER_R,
                                     HIPS, HIND_UPPER_L, HIPS, HIND_UPPER_R};

// A species' build, in model units (the game scales the whole model down).
struct Shape {
  // shape_of fills these fields by position. Since most are plain floats, a field moved or
  // inserted here would shift the values after it without a compile error.
  float height;      // top of the back at the shoulder
  float length;      // shoulder to hip joint
  float girth, width;  // half height and half width of the trunk
  // neck_rise is an angle in radians above straight ahead: 0.75 is about 43 degrees.
  float neck_length, neck_rise, neck_radius;
  float head_radius, snout_length, snout_radius;
  float leg_radius, ear_height, ear_width;
  // tail_rise is measured from straight back, and a negative value hangs the tail. The wolf's -0.9
  // with a length of 0.75 puts the tip about 0.59 below and 0.47 behind the tail joint.
  float tail_length, tail_radius, tail_rise;
  Color coat, belly, dark, antler;
  // hooves also decides the spread of the ears and whether the feet take the dark colour or the
  // coat's.
  bool hooves, antlers, bushy_tail, white_tail_tip;
};

Shape shape_of(Species s) {
  switch (s) {
    case Species::WOLF:
      return {1.45f, 1.25f, 0.34f, 0.27f, 0.5f, 0.75f, 0.17f, 0.26f, 0.36f, 0.1f, 0.075f, 0.2f,
              0.09f, 0.75f, 0.11f, -0.9f, cc::hex(0x7d7a74), cc::hex(0xcdc6b8), cc::hex(0x2a2623),
              {}, false, false, true, false};
    case Species::FOX:
      return {1.0f, 1.0f, 0.25f, 0.2f, 0.36f, 0.7f, 0.12f, 0.2f, 0.32f, 0.07f, 0.05f, 0.22f,
              0.1f, 0.8f, 0.13f, -0.55f, cc::hex(0xc8682f), cc::hex(0xf0e4d0), cc::hex(0x2b2019),
              {}, false, false, true, true};
    case Species::DOE:
      return {1.6f, 1.15f, 0.3f, 0.23f, 0.75f, 1.05f, 0.13f, 0.22f, 0.3f, 0.085f, 0.055f, 0.2f,
              0.11f, 0.22f, 0.07f, 0.5f, cc::hex(0xa87a4f), cc::hex(0xeadcc4), cc::hex(0x2a2018),
              {}, true, false, false, false};
    case Species::STAG:
    // Sharing the stag's case with the default means that every path returns a shape.
    default:
      return {1.72f, 1.3f, 0.35f, 0.26f, 0.8f, 0.95f, 0.17f, 0.25f, 0.32f, 0.095f, 0.065f, 0.19f,
              0.1f, 0.22f, 0.075f, 0.5f, cc::hex(0x8e6543), cc::hex(0xe2d2b6), cc::hex(0x251b15),
              cc::hex(0xd8c8a4), true, true, false, false};
  }
}

// Skeleton-space points of the rig for a shape.
struct Joints {
  Vec3 at[BONE_COUNT];
  Vec3 end[BONE_COUNT];  // where each bone's segment ends, for weighting
};

// Places the joints in model units, with the ground at y = 0 and the trunk centred on z = 0. For
// the wolf, yc is 1.45 - 0.34 = 1.11, the hips and chest lie at z = -0.625 and 0.625, and the
// knees are 0.45 * 1.11, or about 0.5, above the ground.
Joints joints_of(const Shape& s) {
  Joints j;
  const float yc = s.height - s.girth;  // the trunk's centre line
  const float half = 0.5f * s.length;
  const Vec3 neck_dir{0, std::sin(s.neck_rise), std::cos(s.neck_rise)};
  j.at[ROOT] = {0, 0, 0};
  j.at[BODY] = {0, yc, 0};
  j.at[HIPS] = {0, yc, -half};
  j.at[CHEST] = {0, yc, half};
  j.at[NECK] = {0, yc + 0.35f * s.girth, half + 0.15f};
  j.at[HEAD] = j.at[NECK] + neck_dir * s.neck_length;
  j.at[TAIL] = {0, yc + 0.5f * s.girth, -half - 0.3f * s.girth};
  const float knee = 0.45f * yc;
  // Side 0 is the left, at positive x. The legs stand at 0.6 of the half width, which keeps their
  // joints inside the trunk.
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
  // The hips' segment runs forward to the body joint and the body's runs on to the chest, so
  // between them they cover the rear and front halves of the trunk for weighting.
  j.end[HIPS] = j.at[BODY];
  j.end[CHEST] = j.at[NECK];
  j.end[NECK] = j.at[HEAD];
  j.end[HEAD] = j.at[HEAD] + Vec3{0, -0.05f, s.snout_length + s.head_radius};
  j.end[TAIL] = j.at[TAIL] + Vec3{0, std::sin(s.tail_rise), -std::cos(s.tail_rise)} * s.tail_length;
  // An upper leg's segment ends at the knee, and the lower one's drops straight to the ground.
  for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R, HIND_UPPER_L, HIND_UPPER_R}) {
    j.end[leg] = j.at[leg + 1];
    j.end[leg + 1] = {j.at[leg + 1].x, 0.0f, j.at[leg + 1].z};
  }
  return j;
}

engine::Skeleton skeleton_of(const Joints& j) {
  engine::Skeleton sk;
  for (int b = 0; b < BONE_COUNT; ++b) {
    engine::Xform rest;
    // Joints are held in skeleton space, but a bone rests relative to its parent, so the parent's
    // position is taken off. The wolf's hips become {0, 0, -0.625}. Adding in enum order keeps the
    // bone indices equal to Bone, which sample relies on.
    rest.translation = PARENTS[b] < 0 ? j.at[b] : j.at[b] - j.at[PARENTS[b]];
    sk.add(BONE_NAMES[b], PARENTS[b], rest);
  }
  return sk;
}

// Projects the point onto the segment and clamps to its ends. A segment of almost no length counts
// as the point a, which avoids a division by zero.
float segment_distance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float l2 = engine::dot(ab, ab);
  const float t = l2 > 1e-9f ? std::clamp(engine::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return engine::length(p - (a + ab * t));
}

// Binds the vertices from `first` on to the nearest two of the candidate bones' segments.
void weigh(cc::Part& part, std::size_t first, const Joints& j, std::initializer_list<int> bones) {
  // Starting at first leaves earlier vertices alone, so each piece of a part can have its own
  // candidate bones. The list needs at least one bone, or the index would stay at -1.
  for (std::size_t i = first; i < part.v.size(); ++i) {
    cc::Vertex& v = part.v[i];
    int a = -1, b = -1;
    float da = 1e9f, db = 1e9f;
    for (int bone : bones) {
      const float d = segment_distance(v.p, j.at[bone], j.end[bone]);
      if (d < da) {
        // The old nearest bone moves to second place before it is overwritten. On a tie, the bone
        // listed earlier stays first.
        b = a, db = da;
        a = bone, da = d;
      } else if (d < db) {
        b = bone, db = d;
      }
    }
    // With a single candidate there is nothing to blend, so the bone takes the full weight. Pieces
    // bound to HEAD alone therefore move rigidly with it.
    if (b < 0) {
      v.wt = {a, a, 1.0f};
      continue;
    }
    // Inverse squared distance, sharpened so each bone holds its own region firmly.
    const float wa = 1.0f / (da * da * da + 1e-6f), wb = 1.0f / (db * db * db + 1e-6f);
    v.wt = {a, b, wa / (wa + wb)};
  }
}

// Adds a piece to one part and weights just the vertices it added, by noting the vertex count
// beforehand. It holds the part and the joints by reference, so both must outlive it.
struct Painter {
  cc::Part& part;
  const Joints& j;
  cc::Paint paint;
  void ellipsoid(Vec3 c, Vec3 r, int rings, int sectors, std::initializer_list<int> bones) {
    const std::size_t first = part.v.size();
    cc::ellipsoid(part, paint, c, r, rings, sectors);
    weigh(part, first, j, bones);
  }
  void tube(const std::vector<cc::Ring>& rings, int sectors, std::initializer_list<int> bones,
            Vec3 side = {1, 0, 0}) {
    const std::size_t first = part.v.size();
    cc::tube(part, paint, rings, sectors, true, true, side);
    weigh(part, first, j, bones);
  }
};

// Sorts the pieces into four parts by colour, so that each can have its own material. The antler
// part stays empty unless the shape has antlers, and build_animal relies on that.
void build_body(const Shape& s, const Joints& j, cc::Part& coat, cc::Part& belly, cc::Part& dark,
                cc::Part& antler) {
  Painter c{coat, j, {s.coat, 0.0f, {}, cc::Space::BODY}};
  Painter w{belly, j, {s.belly, 0.0f, {}, cc::Space::BODY}};
  Painter d{dark, j, {s.dark, 0.0f, {}, cc::Space::BODY}};
  Painter a{antler, j, {s.antler, 0.0f, {}, cc::Space::BODY}};
  const float yc = j.at[BODY].y, half = 0.5f * s.length;
  // The trunk: rump, waist and a deeper chest, closed by round ends.
  c.tube({{{0, yc + 0.02f, -half - 0.2f * s.girth}, s.width * 0.8f, s.girth * 0.8f},
          {{0, yc, -half + 0.05f}, s.width, s.girth * 0.95f},
          {{0, yc - 0.02f, 0}, s.width * 0.9f, s.girth * 0.9f},
          {{0, yc - 0.03f, half - 0.05f}, s.width * 1.02f, s.girth * 1.05f},
          {{0, yc + 0.02f, half + 0.2f * s.girth}, s.width * 0.85f, s.girth * 0.85f}},
         12, {HIPS, BODY, CHEST}, {1, 0, 0});
  c.ellipsoid({0, yc + 0.02f, -half - 0.15f * s.girth}, {s.width * 0.82f, s.girth * 0.82f, s.girth * 0.5f},
              6, 12, {HIPS, BODY});
  c.ellipsoid({0, yc + 0.02f, half + 0.15f * s.girth}, {s.width * 0.87f, s.girth * 0.87f, s.girth * 0.5f},
              6, 12, {CHEST, BODY});
  w.ellipsoid({0, yc - 0.45f * s.girth, 0.1f * half}, {s.width * 0.72f, s.girth * 0.55f, half * 0.95f}, 6, 12,
              {HIPS, BODY, CHEST});
  // The neck up to the head, and the head with its snout, nose, eyes and ears.
  const Vec3 nb = j.at[NECK] + Vec3{0, -0.1f * s.girth, -0.1f}, head = j.at[HEAD];
  c.tube({{nb, s.neck_radius * 1.7f, s.neck_radius * 1.9f},
          {(nb + head) * 0.5f, s.neck_radius * 1.15f, s.neck_radius * 1.25f},
          {head + Vec3{0, -0.02f, -0.03f}, s.neck_radius, s.neck_radius * 1.05f}},
         10, {CHEST, NECK, HEAD});
  const float hr = s.head_radius;
  c.ellipsoid(head, {hr * 0.82f, hr * 0.9f, hr * 1.05f}, 7, 12, {HEAD});
  // The snout's end, also used to seat the nose. For the wolf it lies about 0.54 ahead of the head
  // joint and 0.09 below it.
  const Vec3 tip = head + Vec3{0, -0.35f * hr, hr * 0.7f + s.snout_length};
  c.tube({{head + Vec3{0, -0.1f * hr, 0.5f * hr}, s.snout_radius * 1.45f, s.snout_radius * 1.5f},
          {tip, s.snout_radius * 0.7f, s.snout_radius * 0.75f}},
         8, {HEAD});
  w.ellipsoid(head + Vec3{0, -0.55f * hr, 0.55f * hr + 0.45f * s.snout_length},
              {s.snout_radius * 0.95f, s.snout_radius * 0.6f, s.snout_length * 0.5f}, 4, 8, {HEAD});
  d.ellipsoid(tip + Vec3{0, 0.01f, 0.01f}, Vec3{1, 0.8f, 0.8f} * (s.snout_radius * 0.6f), 4, 8, {HEAD});
  for (float side : {1.0f, -1.0f}) {
    d.ellipsoid(head + Vec3{side * hr * 0.62f, hr * 0.25f, hr * 0.6f}, Vec3{0.4f, 0.5f, 0.5f} * (hr * 0.28f), 3, 6,
                {HEAD});
    // Ears: canids' stand up and pointed, the deer's spread to the sides.
    const Vec3 base = head + Vec3{side * hr * 0.5f, hr * 0.7f, -hr * 0.2f};
    const Vec3 up = s.hooves ? Vec3{side * 0.8f, 0.6f, -0.1f} : Vec3{side * 0.25f, 1.0f, -0.05f};
    c.tube({{base, s.ear_width, s.ear_width * 0.45f},
            {base + up * (s.ear_height * 0.55f), s.ear_width * 0.75f, s.ear_width * 0.35f},
            {base + up * s.ear_height, 0.008f, 0.008f}},
           6, {HEAD}, {0, 0, 1});
    if (s.antlers) {
      // A beam rising back and out, with a brow tine forward and two tines up.
      const Vec3 root = head + Vec3{side * hr * 0.35f, hr * 0.8f, 0.0f};
      const Vec3 mid = root + Vec3{side * 0.18f, 0.32f, -0.08f};
      const Vec3 top = mid + Vec3{side * 0.12f, 0.3f, -0.12f};
      a.tube({{root, 0.035f, 0.035f}, {mid, 0.028f, 0.028f}, {top, 0.008f, 0.008f}}, 6, {HEAD});
      a.tube({{root + (mid - root) * 0.2f, 0.022f, 0.022f}, {root + Vec3{side * 0.05f, 0.1f, 0.2f}, 0.006f, 0.006f}},
             5, {HEAD});
      a.tube({{mid, 0.02f, 0.02f}, {mid + Vec3{side * 0.02f, 0.2f, 0.1f}, 0.006f, 0.006f}}, 5, {HEAD});
      a.tube({{mid + (top - mid) * 0.6f, 0.016f, 0.016f}, {mid + (top - mid) * 0.6f + Vec3{side * 0.1f, 0.14f, 0.05f}, 0.005f, 0.005f}},
             5, {HEAD});
    }
  }
  // The legs: a thigh that thins to the knee and a shin to the ground, then a paw or a hoof.
  for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R, HIND_UPPER_L, HIND_UPPER_R}) {
    // Depends on the hind legs coming after the front ones in Bone.
    const bool hind = leg >= HIND_UPPER_L;
    const int parent = hind ? HIPS : CHEST;
    const Vec3 hip = j.at[leg], knee = j.at[leg + 1];
    const Vec3 ankle{knee.x, 0.12f * knee.y, knee.z + (hind ? 0.06f : 0.0f)};
    const float r = s.leg_radius;
    // The first ring sits 0.12 above the leg's joint, inside the trunk, and the parent bone is
    // among the candidates, so the top of the thigh blends into the body when the leg swings.
    c.tube({{hip + Vec3{0, 0.12f, 0}, r * 2.6f, r * 3.0f},
            {(hip + knee) * 0.5f, r * 1.7f, r * 2.0f},
            {knee, r * 1.05f, r * 1.2f},
            {ankle, r * 0.8f, r * 0.85f},
            {Vec3{ankle.x, 0.05f, ankle.z + 0.01f}, r * 0.85f, r * 0.9f}},
           8, {parent, leg, leg + 1});
    // The centre is at 0.045 and the vertical radius is 0.05, so the sole reaches just below the
    // ground and shows no gap.
    const Vec3 foot{ankle.x, 0.045f, ankle.z + (s.hooves ? 0.02f : 0.05f)};
    Painter& p = s.hooves ? d : c;
    p.ellipsoid(foot, s.hooves ? Vec3{r * 0.95f, 0.05f, r * 1.2f} : Vec3{r * 1.2f, 0.05f, r * 1.8f}, 3, 8,
                {leg + 1});
  }
  // The tail: a brush for the wolf and the fox (the fox's white at the tip), a short flag on deer.
  const Vec3 t0 = j.at[TAIL], t1 = j.end[TAIL];
  const float tr = s.tail_radius;
  if (s.bushy_tail) {
    c.tube({{t0, tr * 0.5f, tr * 0.5f},
            {t0 + (t1 - t0) * 0.35f, tr * 1.0f, tr * 1.0f},
            {t0 + (t1 - t0) * 0.75f, tr * 0.95f, tr * 0.95f},
            {t1, tr * 0.25f, tr * 0.25f}},
           8, {HIPS, TAIL}, {1, 0, 0});
    // The brush narrows from 0.95 to 0.25 of the tail's radius over its last quarter. At 0.62, the
    // white ellipsoid is wide enough to show outside it near the tip.
    if (s.white_tail_tip)
      w.ellipsoid(t0 + (t1 - t0) * 0.92f, Vec3{1, 1, 1.4f} * (tr * 0.62f), 4, 8, {TAIL});
  } else {
    c.tube({{t0, tr, tr * 0.6f}, {t1, tr * 0.7f, tr * 0.45f}}, 6, {HIPS, TAIL});
    w.ellipsoid(t0 + (t1 - t0) * 0.5f + Vec3{0, -0.03f, -0.03f}, {tr * 0.8f, tr * 0.5f, s.tail_length * 0.45f},
                3, 6, {TAIL});
  }
}

// --- Clips ---------------------------------------------------------------------------------

using Turns = std::map<int, Vec3>;

// Turns about x first, then y, then z, with angles in radians. The order matters as soon as a pose
// sets more than one axis on a bone.
Quat euler(Vec3 r) {
  return engine::quat_axis_angle({0, 0, 1}, r.z) * engine::quat_axis_angle({0, 1, 0}, r.y) *
         engine::quat_axis_angle({1, 0, 0}, r.x);
}

// A looping clip sampled from bone turns (x pitches a bone down or a leg back) and the body's
// shift from its rest place.
engine::Clip sample(const std::string& action, float length, const engine::Skeleton& sk,
                    const std::function<void(float phase, Turns&, Vec3& shift)>& pose_at) {
  engine::Clip clip;
  clip.name = std::string(CLIP_PREFIX) + action;
  clip.length = length;
  // Both ends are keyed, so there is one key more than there are frames: 0.7 seconds gives 21
  // frames and 22 keys. The last key is at phase 1, so a pose must match there what it gives at
  // phase 0 for the loop to close.
  const int frames = std::max(2, static_cast<int>(std::lround(length * FPS)));
  for (int b = 0; b < BONE_COUNT; ++b) {
    engine::Track t;
    t.bone = BONE_NAMES[b];
    clip.tracks.push_back(t);
  }
  engine::Track body;
  body.bone = BONE_NAMES[BODY];
  body.path = engine::TrackPath::TRANSLATION;
  // A translation key replaces the bone's rest translation instead of adding to it, so the rest
  // offset has to go into each key along with the shift.
  const Vec3 rest = sk.bone(BODY).rest.translation;
  for (int i = 0; i <= frames; ++i) {
    const float t = length * static_cast<float>(i) / static_cast<float>(frames);
    // Starts empty for each frame, so the += in the pose functions builds on zero and nothing
    // carries over from the frame before.
    Turns turns;
    Vec3 shift{0, 0, 0};
    pose_at(t / length, turns, shift);
    for (int b = 0; b < BONE_COUNT; ++b) {
      const auto found = turns.find(b);
      Quat q = found == turns.end() ? Quat{} : euler(found->second);
      auto& keys = clip.tracks[static_cast<std::size_t>(b)].rotations;
      // q and -q are the same rotation, but blending between keys of opposite sign can go the long
      // way round. Flipping the sign keeps neighbouring keys on the short path.
      if (!keys.empty() && engine::dot(keys.back(), q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
      clip.tracks[static_cast<std::size_t>(b)].times.push_back(t);
      keys.push_back(q);
    }
    body.times.push_back(t);
    body.vectors.push_back(rest + shift);
  }
  clip.tracks.push_back(std::move(body));
  return clip;
}

// The phase and offset count whole cycles, so an offset of 0.25 turns the sine into a cosine.
// Phases above 1 need no wrapping.
float wave(float phase, float offset = 0.0f) { return std::sin(2.0f * PI * (phase + offset)); }
float ease(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
// Up from 0 to 1 over [a, b], held, and back to 0 over [c, d].
float envelope(float p, float a, float b, float c, float d) {
  // Needs a < b <= c < d, as the ramps divide by b - a and d - c. Outside [a, d] the clamp in ease
  // gives 0, so callers need not test the range.
  if (p < b) return ease((p - a) / (b - a));
  if (p < c) return 1.0f;
  return 1.0f - ease((p - c) / (d - c));
}

// One leg's swing: the upper bone swings back and forth, the lower folds while the foot lifts.
void stride(Turns& t, int leg, float phase, float swing, float fold) {
  const bool hind = leg >= HIND_UPPER_L;
  // The lift is above zero for the half cycle in which the upper bone swings from fully back to
  // fully forward, and peaks as the leg passes upright. While the leg moves back, it is 0 and the
  // lower bone stays straight.
  const float lift = std::max(0.0f, wave(phase, 0.25f));
  t[leg].x += -swing * wave(phase);
  // The front knee folds backward, the hind hock forward.
  t[leg + 1].x += (hind ? -1.0f : 1.0f) * fold * lift;
}

// Each species gets Idle and Walk, and the switch adds its own actions. The pose functions capture
// locals by reference, which works because sample has finished calling them when it returns.
std::vector<engine::Clip> clips_of(Species s, const Shape& shape, const engine::Skeleton& sk) {
  std::vector<engine::Clip> out;
  const float sway = 0.12f;
  out.push_back(sample("Idle", 2.4f, sk, [&](float p, Turns& t, Vec3& shift) {
    t[CHEST].x += 0.015f * wave(p);
    t[NECK].x += -0.04f * wave(p, 0.1f);
    // Half a cycle over the clip: the head turns to one side and is back at the centre when the
    // loop restarts.
    t[HEAD].y += 0.12f * wave(p * 0.5f);
    t[TAIL].y += sway * wave(p);
    shift.y = 0.01f * wave(p);
  }));
  out.push_back(sample("Walk", 1.0f, sk, [&](float p, Turns& t, Vec3& shift) {
    // Lateral sequence: left hind, left fore, right hind, right fore.
    stride(t, HIND_UPPER_L, p, 0.32f, 0.55f);
    stride(t, FRONT_UPPER_L, p + 0.25f, 0.3f, 0.6f);
    stride(t, HIND_UPPER_R, p + 0.5f, 0.32f, 0.55f);
    stride(t, FRONT_UPPER_R, p + 0.75f, 0.3f, 0.6f);
    t[NECK].x += 0.05f * wave(2 * p);
    t[HEAD].x += -0.04f * wave(2 * p);
    t[TAIL].y += sway * wave(p);
    // The body bobs twice per cycle, once for each hind leg's step, and the height scales the bob
    // to the species.
    shift.y = 0.015f * shape.height * wave(2 * p, 0.25f);
  }));
  const auto gallop = [&](float p, Turns& t, Vec3& shift) {
    // Fore and hind pairs together: gathered, then stretched out in the air, then landing.
    const float reach = wave(p);
    for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R}) {
      t[leg].x += -0.75f * reach;
      t[leg + 1].x += 0.9f * std::max(0.0f, -reach);
    }
    for (int leg : {HIND_UPPER_L, HIND_UPPER_R}) {
      t[leg].x += 0.7f * reach;
      t[leg + 1].x += -0.8f * std::max(0.0f, -reach);
    }
    t[BODY].x += -0.12f * wave(p, 0.25f);
    t[NECK].x += 0.12f * wave(p, 0.1f);
    t[TAIL].x += -0.3f * reach;
    // The hop peaks at phase 0.125 and is over by 0.375. It begins again at 0.875, so the loop
    // restarts in mid-rise without a jump in height.
    shift.y = 0.18f * shape.height * std::max(0.0f, wave(p, 0.125f));
    shift.z = 0.05f * reach;
  };
  const auto lunge = [&](float p, Turns& t, Vec3& shift, bool headbutt) {
    // Crouched back on the haunches, then a spring forward with the head low, and back.
    const float crouch = envelope(p, 0.0f, 0.35f, 0.4f, 0.55f);
    const float strike = envelope(p, 0.38f, 0.5f, 0.62f, 1.0f);
    for (int leg : {HIND_UPPER_L, HIND_UPPER_R}) {
      t[leg].x += -0.45f * crouch + 0.4f * strike;
      t[leg + 1].x += 0.6f * crouch;
    }
    for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R}) {
      t[leg].x += 0.2f * crouch - 0.55f * strike;
      t[leg + 1].x += 0.3f * crouch;
    }
    t[BODY].x += -0.1f * crouch + 0.12f * strike;
    t[NECK].x += (headbutt ? 0.7f : 0.35f) * strike - 0.1f * crouch;
    // A headbutt tips the head further down with the neck, while a bite raises it against the
    // neck's dip.
    t[HEAD].x += (headbutt ? 0.35f : -0.25f) * strike;
    t[TAIL].x += -0.4f * strike;
    shift.z = -0.12f * shape.length * crouch + 0.35f * shape.length * strike;
    shift.y = -0.06f * shape.height * crouch;
  };
  const auto head_low = [&](float p, Turns& t, Vec3&, float reach) {
    // The head down to the ground, nosing or grazing, the tail easy.
    const float down = envelope(p, 0.0f, 0.2f, 0.8f, 1.0f);
    t[NECK].x += reach * down;
    t[HEAD].x += 0.25f * down + 0.06f * down * wave(p * 4);
    t[HEAD].y += 0.1f * down * wave(p * 2);
    for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R}) t[leg].x += -0.08f * down;
    t[TAIL].y += sway * wave(p);
  };
  switch (s) {
    case Species::WOLF:
      out.push_back(sample("Idle_2_HeadLow", 3.0f, sk, [&](float p, Turns& t, Vec3& sh) { head_low(p, t, sh, 0.9f); }));
      out.push_back(sample("Attack", 0.9f, sk, [&](float p, Turns& t, Vec3& sh) { lunge(p, t, sh, false); }));
      break;
    case Species::FOX:
      out.push_back(sample("Attack", 0.8f, sk, [&](float p, Turns& t, Vec3& sh) { lunge(p, t, sh, false); }));
      out.push_back(sample("Gallop_Jump", 0.7f, sk, gallop));
      break;
    case Species::DOE:
      out.push_back(sample("Idle_Headlow", 3.2f, sk, [&](float p, Turns& t, Vec3& sh) { head_low(p, t, sh, 1.25f); }));
      out.push_back(sample("Attack_Kick", 0.9f, sk, [&](float p, Turns& t, Vec3& shift) {
        // Weight onto the forelegs, both hind legs kicked out behind, then down.
        const float kick = envelope(p, 0.2f, 0.45f, 0.55f, 0.9f);
        for (int leg : {HIND_UPPER_L, HIND_UPPER_R}) {
          t[leg].x += -1.05f * kick;
          t[leg + 1].x += -0.3f * kick;
        }
        for (int leg : {FRONT_UPPER_L, FRONT_UPPER_R}) t[leg].x += 0.15f * kick;
        t[BODY].x += 0.22f * kick;
        t[NECK].x += 0.3f * kick;
        t[TAIL].x += -0.5f * kick;
        shift.y = 0.06f * shape.height * kick;
      }));
      break;
    case Species::STAG:
      out.push_back(sample("Attack_Headbutt", 1.0f, sk, [&](float p, Turns& t, Vec3& sh) { lunge(p, t, sh, true); }));
      out.push_back(sample("Gallop_Jump", 0.75f, sk, gallop));
      break;
  }
  return out;
}

}  // namespace

const char* file_name(Species species) {
  switch (species) {
    case Species::WOLF: return "Wolf.glb";
    case Species::FOX: return "Fox.glb";
    case Species::DOE: return "Deer.glb";
    case Species::STAG: return "Stag.glb";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Builds everything from one shape and one set of joints, so that mesh, weights and clips fit the
// same skeleton. The skeleton must come before the clips, which read the body's rest position from
// it.
Build build_animal(Species species) {
  const Shape s = shape_of(species);
  const Joints j = joints_of(s);
  Build b;
  b.skeleton = skeleton_of(j);
  // Indexed by the numeric value of Species, so its order must follow that enum's. The doe is
  // called Deer here, as in file_name.
  static constexpr const char* NAMES[4] = {"Wolf", "Fox", "Deer", "Stag"};
  const std::string name = NAMES[static_cast<int>(species)];
  cc::Part coat, belly, dark, antler;
  coat.name = name + "_Coat";
  belly.name = name + "_Belly";
  dark.name = name + "_Points";
  antler.name = name + "_Antlers";
  build_body(s, j, coat, belly, dark, antler);
  b.parts.push_back({std::move(coat), s.coat});
  b.parts.push_back({std::move(belly), s.belly});
  b.parts.push_back({std::move(dark), s.dark});
  // Without antlers there are no vertices, and no empty part or material is written.
  if (!antler.v.empty()) b.parts.push_back({std::move(antler), s.antler});
  b.clips = clips_of(species, s, b.skeleton);
  return b;
}

// Stops at the first file that fails and returns false with the writer's message; files written
// before it remain.
bool write_animals(const std::string& root, std::string* error) {
  const std::filesystem::path dir = std::filesystem::path(root) / "assets/vellmar/wildlife";
  std::error_code ec;
  // The error_code form reports a failure through ec instead of throwing. The function's result
  // depends on the writes below.
  std::filesystem::create_directories(dir, ec);
  for (Species s : {Species::WOLF, Species::FOX, Species::DOE, Species::STAG}) {
    const Build b = build_animal(s);
    cc::GlbWriter w;
    w.add_skeleton(b.skeleton);
    // The skin comes before the parts because each part is added with its index.
    const int skin = w.add_skin(b.skeleton);
    for (const auto& [part, colour] : b.parts) {
      // Vertex colours stay white: the material carries the coat's colour, which the game's
      // animal paint takes over.
      cc::Part white = part;
      // glTF multiplies vertex colours with the material's base colour, so leaving the coat's
      // colour in the vertices would apply it twice. The change is made on a copy because the
      // build is const.
      for (auto& v : white.v) v.c = engine::WHITE;
      w.add_part(white, skin, w.add_material(part.name, colour, -1, 0.85f));
    }
    for (const auto& clip : b.clips) w.add_clip(clip, nlohmann::json::object());
    if (!w.write((dir / file_name(s)).string(), error)) return false;
  }
  return true;
}

}  // namespace wildlife_content
