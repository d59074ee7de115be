// Gaits by foot placement and leg solving; motions by eased key poses.
#include "tools/character_content/motions.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "tools/character_content/rig.hpp"

namespace character_content {

namespace f = vellmar::figure;
using engine::Pose;
using engine::Quat;

namespace {

constexpr float PI = 3.14159265f;

// Maps 0..1 onto 0..1 with zero slope at both ends, so motion starts and stops softly: 0.25 gives
// 0.156, 0.5 gives 0.5. Outside that range the cubic runs away, so callers must pass a value
// already limited to 0..1.
float smooth(float t) { return t * t * (3 - 2 * t); }

// A turn about x, then y, then z (bone-local axes; every bone but the hands rests unturned).
Quat euler(Vec3 r) {
  return engine::quat_axis_angle({0, 0, 1}, r.z) * engine::quat_axis_angle({0, 1, 0}, r.y) *
         engine::quat_axis_angle({1, 0, 0}, r.x);
}

// Sets the bone's rotation outright, as the rest rotation followed by `r` in radians. Turns don't
// accumulate: a second call for the same bone replaces the first, which CarryWalk relies on to
// override the arm swing.
void turn(Pose& p, std::string_view bone, Vec3 r) {
  const int b = bone_index(bone);
  p.set_local_rotation(b, p.skeleton().bone(b).rest.rotation * euler(r));
}

// Two-bone reach of upper -> lower -> end toward `target`, the middle joint bending toward
// `pole`.
void reach(Pose& p, int upper, int lower, int end, Vec3 target, Vec3 pole) {
  // The bone lengths come from the current pose, so the hips must already be in place before this
  // is called. The target must not coincide with the upper joint, nor lie straight along `pole`,
  // or there is no direction to normalize.
  const Vec3 h = p.origin(upper), k = p.origin(lower), a = p.origin(end);
  const float l1 = engine::length(k - h), l2 = engine::length(a - k);
  Vec3 to = target - h;
  // Keeps the three joints a real triangle. A target too far or too near is approached along the
  // same line, as close as the two bones allow, with a 0.001 margin that stops the limb from
  // locking fully straight or folded.
  const float d = std::clamp(engine::length(to), std::fabs(l1 - l2) + 0.001f, l1 + l2 - 0.001f);
  const Vec3 dir = engine::normalize(to);
  Vec3 side = pole - dir * engine::dot(pole, dir);
  side = engine::normalize(side);
  // Law of cosines for the angle at the upper joint. With both bones 0.4 long and the target 0.4
  // away, ca is 0.5 (60 degrees), so the middle joint goes 0.2 along the line and about 0.35 out
  // to the side.
  const float ca = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d);
  const float sa = std::sqrt(std::max(0.0f, 1 - ca * ca));
  const Vec3 knee = h + dir * (l1 * ca) + side * (l1 * sa);
  p.tilt(upper, engine::shortest_arc(k - h, knee - h));
  // Tilting the upper bone has carried the lower two joints along, so their places are read again
  // before the second arc is measured. The end bone's own facing is left wherever the tilts put
  // it; callers then set the foot's rotation themselves.
  const Vec3 k2 = p.origin(lower), a2 = p.origin(end);
  p.tilt(lower, engine::shortest_arc(a2 - k2, h + dir * d - k2));
}

// Bakes a pose function into evenly spaced keys: one rotation track per bone plus one translation
// track for the hips. Nothing between frames is stored, so a key pose whose time falls between two
// frames is only approximated.
engine::Clip sample(const std::string& name, float length, const std::function<void(Pose&, float)>& pose_at) {
  const auto& sk = rest_skeleton();
  engine::Clip clip;
  clip.name = name;
  clip.length = length;
  // Both ends get a key, so there are frames + 1 of them. The length must round to at least one
  // frame, because the key times are divided by this count.
  const int frames = static_cast<int>(std::lround(length * CLIP_FPS));
  for (std::size_t b = 0; b < sk.size(); ++b) {
    engine::Track t;
    t.bone = sk.bone(static_cast<int>(b)).name;
    t.path = engine::TrackPath::ROTATION;
    clip.tracks.push_back(t);
  }
  // Held apart until the loop is done, then appended last, so that track b stays the rotation of
  // bone b while the frames are filled. Its values are read from bone 0, which therefore has to be
  // the hips.
  engine::Track hips;
  hips.bone = "Hips";
  hips.path = engine::TrackPath::TRANSLATION;
  for (int i = 0; i <= frames; ++i) {
    const float t = length * static_cast<float>(i) / static_cast<float>(frames);
    Pose p(sk);
    pose_at(p, t);
    for (std::size_t b = 0; b < sk.size(); ++b) {
      Quat q = p.local(static_cast<int>(b)).rotation;
      // Keep neighbouring keys on the same side of the sphere.
      auto& keys = clip.tracks[b].rotations;
      // q and -q are the same rotation, but blending between keys of opposite sign would pass the
      // long way round or collapse near zero.
      if (!keys.empty() && engine::dot(keys.back(), q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
      clip.tracks[b].times.push_back(t);
      keys.push_back(q);
    }
    hips.times.push_back(t);
    hips.vectors.push_back(p.local(0).translation);
  }
  clip.tracks.push_back(hips);
  return clip;
}

// The gait: each foot planted for half the cycle (left first), swung forward in the other.
struct GaitStyle {
  // Distances are in skeleton units, angles in radians. `stride` is the ground covered in a full
  // cycle of two steps, `lift` the peak height of a swinging foot, `drop` how far the hips sink,
  // `bob` the swing around that height, and `elbow` the least bend of the forearm.
  float stride, lift, drop, bob, lean, arm_swing, elbow;
};

// Poses one moment of the cycle, with phase running 0..1. Phase 1 wraps to 0 for both legs, so the
// last key of a clip matches its first. The hips are moved before the legs are solved, since the
// feet are aimed at fixed spots and the knees take up the difference.
void gait_pose(Pose& p, float phase, const GaitStyle& g) {
  const Vec3 hips_rest = rest_origins()[0];
  // Two bobs per cycle, one for each step: highest at phase 0 and 0.5, lowest at 0.25 and 0.75.
  // For WALK the hips move between 0.022 and 0.038 below rest.
  const float bob = g.bob * std::cos(4 * PI * phase);
  p.set_local_translation(0, hips_rest + Vec3{0, -g.drop + bob, 0});
  turn(p, "Spine", {g.lean * 0.6f, 0, 0});
  turn(p, "Chest", {g.lean * 0.4f, 0.08f * std::sin(2 * PI * phase), 0});
  turn(p, "Neck", {-g.lean * 0.5f, 0, 0});
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? 1.0f : -1.0f;
    const std::string pre = side == 0 ? "Left" : "Right";
    const float ph = std::fmod(phase + (side == 0 ? 0.0f : 0.5f), 1.0f);
    // A foot travels from +q to -q while planted, which is half the stride. For WALK q is 0.15, so
    // the foot slides 0.3 in half a cycle and the body covers 0.6 in a whole one.
    const float q = g.stride * 0.25f;
    float z, y = 0.0f;
    if (ph < 0.5f) {
      z = q - 4 * q * ph;  // planted: slides back under the body at a steady pace
    } else {
      const float u = (ph - 0.5f) * 2.0f;
      // Starts at -q and ends at +q, meeting the planted half at both ends without a jump; the
      // height is zero at both ends too.
      z = -q + 2 * q * smooth(u);
      y = g.lift * std::sin(PI * u);
    }
    const Vec3 foot_rest = rest_origins()[static_cast<std::size_t>(bone_index(pre + "Foot"))];
    reach(p, bone_index(pre + "UpperLeg"), bone_index(pre + "LowerLeg"), bone_index(pre + "Foot"),
          {foot_rest.x, foot_rest.y + y, foot_rest.z + z}, {0, 0, 1});
    // Has to follow the reach, which tilts the foot along with the shin. A planted foot is set
    // level; a swinging one pitches by up to 0.25 rad in mid swing and is level again as it lands.
    p.set_global_rotation(bone_index(pre + "Foot"), engine::quat_axis_angle({1, 0, 0}, ph >= 0.5f ? 0.25f * std::sin(PI * (ph - 0.5f) * 2) : 0.0f));
    // Arms swing against the legs of their side.
    const float swing = g.arm_swing * std::cos(2 * PI * ph);
    turn(p, pre + "UpperArm", {swing, 0, s * 0.05f});
    // The elbow closes further only while the arm is forward, that is, while swing is negative.
    // For WALK the bend is 0.2 with the arm back and 0.2 + 0.15 * 0.32 = 0.248 fully forward.
    turn(p, pre + "LowerArm", {-g.elbow - 0.15f * std::max(0.0f, -swing), 0, 0});
  }
}

constexpr GaitStyle WALK{0.6f, 0.05f, 0.03f, 0.008f, 0.04f, 0.32f, 0.2f};
constexpr GaitStyle RUN{0.8f, 0.09f, 0.05f, 0.014f, 0.22f, 0.7f, 1.1f};

// Eased key poses: bone turns (missing bones stay at rest) and a hips offset.
struct Key {
  // Keys must be in ascending time order, and a clip needs at least one.
  float t;
  std::map<std::string, Vec3> turns;
  Vec3 hips{};
};

// Finds the last key at or before t and eases from it to the next. Motion comes to rest at each
// key, and two equal keys in a row make a hold. At or past the last key both ends are the same
// one, span is zero and that pose is held.
void keyed_pose(Pose& p, const std::vector<Key>& keys, float t) {
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].t <= t) ++i;
  const Key& a = keys[i];
  const Key& b = keys[std::min(i + 1, keys.size() - 1)];
  const float span = b.t - a.t;
  const float w = span > 0 ? smooth(std::clamp((t - a.t) / span, 0.0f, 1.0f)) : 0.0f;
  // Joins the bones of both keys, with a zero turn standing in where one key leaves a bone out, so
  // such a bone fades to or from rest instead of snapping. In Idle the head is only in the middle
  // key: at 0.5 s it has turned half of 0.03.
  std::map<std::string, std::pair<Vec3, Vec3>> both;
  for (const auto& [bone, r] : a.turns) both[bone].first = r;
  for (const auto& [bone, r] : b.turns) both[bone].second = r;
  for (const auto& [bone, r] : both) turn(p, bone, r.first + (r.second - r.first) * w);
  p.set_local_translation(0, rest_origins()[0] + a.hips + (b.hips - a.hips) * w);
}

// Legs folded to crouch by `drop` with the feet kept on the ground where they rest.
void plant_feet(Pose& p) {
  // Runs after the hips are offset. Leg turns given in the keys can't move the feet, as the reach
  // brings them back to their rest spots. If the hips rise beyond what the leg can span, the foot
  // stops just short of its spot.
  for (const char* pre : {"Left", "Right"}) {
    const std::string s(pre);
    const Vec3 foot = rest_origins()[static_cast<std::size_t>(bone_index(s + "Foot"))];
    reach(p, bone_index(s + "UpperLeg"), bone_index(s + "LowerLeg"), bone_index(s + "Foot"), foot, {0, 0, 1});
    p.set_global_rotation(bone_index(s + "Foot"), {});
  }
}

// `planted` must be false for poses that place the legs themselves, such as sitting, because
// planting would pull the feet back to where they stand.
engine::Clip keyed(const std::string& name, float length, std::vector<Key> keys, bool planted) {
  return sample(name, length, [keys = std::move(keys), planted](Pose& p, float t) {
    keyed_pose(p, keys, t);
    if (planted) plant_feet(p);
  });
}

}  // namespace

std::vector<engine::Clip> build_gaits() {
  std::vector<engine::Clip> out;
  // The first and last keys are equal, so the clip loops without a jump.
  out.push_back(keyed("Idle", 2.0f,
                      {{0.0f, {{"Chest", {0, 0, 0}}, {"LeftUpperArm", {0, 0, 0}}, {"RightUpperArm", {0, 0, 0}}}, {}},
                       {1.0f, {{"Chest", {-0.03f, 0, 0}}, {"Head", {0.03f, 0.04f, 0}}, {"LeftUpperArm", {0.03f, 0, 0.03f}},
                               {"RightUpperArm", {0.03f, 0, -0.03f}}}, {0, 0.004f, 0}},
                       {2.0f, {{"Chest", {0, 0, 0}}, {"LeftUpperArm", {0, 0, 0}}, {"RightUpperArm", {0, 0, 0}}}, {}}},
                      true));
  const std::pair<const char*, std::pair<GaitStyle, float>> gaits[] = {{"Walk", {WALK, 0.9f}}, {"Run", {RUN, 0.6f}}};
  for (const auto& [name, g] : gaits) {
    const GaitStyle style = g.first;
    const float len = g.second;
    engine::Clip c = sample(name, len, [style, len](Pose& p, float t) { gait_pose(p, t / len, style); });
    // The stride is measured from the finished clip, so it follows what the feet really do,
    // including any shortening by the reach limit. WALK covers 0.6 in 0.9 s, about 0.67 per
    // second; RUN 0.8 in 0.6 s, about 1.33.
    c.metadata[std::string(f::STRIDE_KEY)] = measure_stride(c);
    out.push_back(std::move(c));
  }
  return out;
}

// Holds only for clips timed like gait_pose, with the left foot planted from the start to the
// midpoint. For WALK the foot goes from 0.15 to -0.15, and twice that difference gives 0.6.
float measure_stride(const engine::Clip& clip) {
  const auto& sk = rest_skeleton();
  const auto bones = engine::bind_tracks(clip, sk);
  auto foot_z = [&](float t) {
    Pose p(sk);
    auto& locals = p.locals();
    engine::sample_clip(clip, t, bones, locals);
    return p.origin(bone_index("LeftFoot")).z;
  };
  // The left foot supports the first half: how far it slides back under the body, twice.
  return 2.0f * (foot_z(0.0f) - foot_z(clip.length * 0.5f));
}

std::vector<engine::Clip> build_motions() {
  std::vector<engine::Clip> out;
  // Right-hand hammer blows at a bench; the strike lands at 0.55 s.
  const std::map<std::string, Vec3> hammer_rest = {{"RightUpperArm", {-1.2f, 0, -0.2f}}, {"RightLowerArm", {-1.0f, 0, 0}},
                                                   {"LeftUpperArm", {-0.8f, 0, 0.15f}}, {"LeftLowerArm", {-0.9f, 0, 0}},
                                                   {"Chest", {0.05f, 0, 0}}};
  // Variants are copies of a base pose with a few bones replaced, so an edit to the base also
  // moves every bone the variant doesn't name.
  auto hammer_up = hammer_rest;
  hammer_up["RightUpperArm"] = {-2.5f, 0, -0.25f};
  hammer_up["RightLowerArm"] = {-1.3f, 0, 0};
  hammer_up["Chest"] = {-0.06f, 0.1f, 0};
  auto hammer_hit = hammer_rest;
  hammer_hit["RightUpperArm"] = {-0.9f, 0, -0.1f};
  hammer_hit["RightLowerArm"] = {-0.25f, 0, 0};
  hammer_hit["Chest"] = {0.2f, -0.05f, 0};
  engine::Clip hammer = keyed("BuildHammer", 1.0f,
                              {{0.0f, hammer_rest}, {0.32f, hammer_up}, {0.55f, hammer_hit}, {0.7f, hammer_hit}, {1.0f, hammer_rest}},
                              true);
  // The marker repeats the time of the hit key and must be moved together with it. The same goes
  // for the strike, lift and hoe markers below.
  hammer.markers.push_back({std::string(f::CONTACT_MARKER), 0.55f});
  out.push_back(std::move(hammer));

  const std::map<std::string, Vec3> guard = {{"RightUpperArm", {-0.9f, 0, -0.15f}}, {"RightLowerArm", {-0.8f, 0, 0}},
                                             {"LeftUpperArm", {-0.3f, 0, 0.1f}}, {"LeftLowerArm", {-0.6f, 0, 0}}};
  auto wind = guard;
  wind["RightUpperArm"] = {-2.6f, 0.0f, -0.7f};
  wind["RightLowerArm"] = {-0.9f, 0, 0};
  wind["Chest"] = {-0.05f, -0.35f, 0};
  auto slash = guard;
  slash["RightUpperArm"] = {-0.7f, 0.5f, 0.5f};
  slash["RightLowerArm"] = {-0.2f, 0, 0};
  slash["Chest"] = {0.18f, 0.4f, 0};
  // The keys end at 0.9 s while the length comes from a shared constant: a longer clip holds the
  // guard at its end, a shorter one cuts the return off. BowShoot and Hit are built the same way.
  engine::Clip sword = keyed("SwordSlash", f::SWORD_SLASH_SECONDS,
                             {{0.0f, guard}, {0.3f, wind}, {0.45f, slash}, {0.6f, slash}, {0.9f, guard}}, true);
  // The blade (or the axe, the scythe) meets its target where the slash is fully out.
  sword.markers.push_back({std::string(f::STRIKE_MARKER), 0.45f});
  out.push_back(std::move(sword));

  const std::map<std::string, Vec3> bow_ready = {{"LeftUpperArm", {-1.45f, 0.0f, -0.45f}}, {"LeftLowerArm", {-0.1f, 0, 0}},
                                                 {"RightUpperArm", {-1.35f, 0.0f, 0.45f}}, {"RightLowerArm", {-0.6f, 0, 0}},
                                                 {"Chest", {0, 0.35f, 0}}, {"Head", {0, -0.3f, 0}}};
  auto drawn = bow_ready;
  drawn["RightUpperArm"] = {-1.45f, 0.0f, 0.2f};
  drawn["RightLowerArm"] = {-2.0f, 0, 0};
  auto loose = drawn;
  loose["RightUpperArm"] = {-1.3f, 0.0f, -0.15f};
  loose["RightLowerArm"] = {-1.5f, 0, 0};
  out.push_back(keyed("BowShoot", f::BOW_SHOOT_SECONDS,
                      {{0.0f, guard}, {0.25f, bow_ready}, {0.75f, drawn}, {0.82f, loose}, {1.1f, guard}}, true));

  const std::map<std::string, Vec3> stand = {{"Chest", {0, 0, 0}}, {"Head", {0, 0, 0}}, {"LeftUpperArm", {0, 0, 0}},
                                             {"RightUpperArm", {0, 0, 0}}};
  const std::map<std::string, Vec3> struck = {{"Chest", {-0.35f, 0.1f, 0}}, {"Head", {-0.3f, 0, 0.1f}},
                                              {"LeftUpperArm", {0.3f, 0, 0.45f}}, {"RightUpperArm", {0.3f, 0, -0.45f}},
                                              {"Spine", {-0.1f, 0, 0}}};
  out.push_back(keyed("Hit", f::HIT_SECONDS, {{0.0f, stand, {}}, {0.12f, struck, {0, -0.01f, -0.03f}}, {0.5f, stand, {}}}, true));

  // Lifting a box from the ground: bend, grip (the marker), rise and hold it before the chest.
  const std::map<std::string, Vec3> bend = {{"Spine", {0.45f, 0, 0}}, {"Chest", {0.35f, 0, 0}}, {"Head", {-0.3f, 0, 0}},
                                            {"LeftUpperArm", {-0.75f, 0, -0.12f}}, {"RightUpperArm", {-0.75f, 0, 0.12f}},
                                            {"LeftLowerArm", {-0.2f, 0, 0}}, {"RightLowerArm", {-0.2f, 0, 0}}};
  const std::map<std::string, Vec3> hold = {{"Spine", {-0.05f, 0, 0}}, {"Chest", {-0.05f, 0, 0}},
                                            {"LeftUpperArm", {-0.55f, 0, -0.2f}}, {"RightUpperArm", {-0.55f, 0, 0.2f}},
                                            {"LeftLowerArm", {-1.2f, 0, 0}}, {"RightLowerArm", {-1.2f, 0, 0}}};
  const Vec3 low{0, -0.13f, -0.03f};
  // The grip marker sits at the end of the bent hold, just before the hands start to rise. The
  // clip ends in `hold`, where SetDown begins and whose arms CarryWalk keeps, so the three join
  // up.
  engine::Clip pick = keyed("PickUp", 1.2f, {{0.0f, stand, {}}, {0.45f, bend, low}, {0.55f, bend, low}, {0.73f, hold, {}}, {1.2f, hold, {}}},
                            true);
  pick.markers.push_back({std::string(f::LIFT_MARKER), 0.55f});
  out.push_back(std::move(pick));
  out.push_back(keyed("SetDown", 1.2f, {{0.0f, hold, {}}, {0.5f, bend, low}, {0.7f, bend, low}, {1.2f, stand, {}}}, true));

  // The gait goes first, then the arm turns replace its swing. Filtering on "Arm" skips the spine
  // and chest of `hold`, which leaves the gait's lean and chest twist intact. The legs match Walk,
  // with the same style and cycle length.
  engine::Clip carry = sample("CarryWalk", 0.9f, [hold](Pose& p, float t) {
    gait_pose(p, t / 0.9f, WALK);
    for (const auto& [bone, r] : hold)
      if (bone.find("Arm") != std::string::npos) turn(p, bone, r);
  });
  out.push_back(std::move(carry));

  const std::map<std::string, Vec3> hoe_up = {{"LeftUpperArm", {-2.2f, 0, -0.3f}}, {"RightUpperArm", {-2.3f, 0, 0.3f}},
                                              {"LeftLowerArm", {-0.5f, 0, 0}}, {"RightLowerArm", {-0.5f, 0, 0}},
                                              {"Chest", {-0.12f, 0, 0}}};
  const std::map<std::string, Vec3> hoe_down = {{"LeftUpperArm", {-0.7f, 0, -0.3f}}, {"RightUpperArm", {-0.75f, 0, 0.3f}},
                                                {"LeftLowerArm", {-0.3f, 0, 0}}, {"RightLowerArm", {-0.3f, 0, 0}},
                                                {"Chest", {0.35f, 0, 0}}, {"Spine", {0.2f, 0, 0}}};
  engine::Clip hoe = keyed("Hoe", 1.2f, {{0.0f, hoe_down, {0, -0.03f, 0}}, {0.45f, hoe_up, {}}, {0.65f, hoe_down, {0, -0.03f, 0}}, {1.2f, hoe_down, {0, -0.03f, 0}}},
                           true);
  // The blade bites the ground as the arms come down.
  hoe.markers.push_back({std::string(f::CONTACT_MARKER), 0.65f});
  out.push_back(std::move(hoe));

  // Seated at a table: the bowl in the left hand, the right hand bringing food up.
  const std::map<std::string, Vec3> seat = {{"LeftUpperLeg", {-1.5f, 0, 0.05f}}, {"RightUpperLeg", {-1.5f, 0, -0.05f}},
                                            {"LeftLowerLeg", {1.45f, 0, 0}}, {"RightLowerLeg", {1.45f, 0, 0}},
                                            {"LeftUpperArm", {-0.6f, 0, -0.25f}}, {"LeftLowerArm", {-1.3f, 0, 0}},
                                            {"RightUpperArm", {-0.7f, 0, 0.2f}}, {"RightLowerArm", {-1.0f, 0, 0}},
                                            {"Chest", {0.08f, 0, 0}}};
  auto bite = seat;
  bite["RightUpperArm"] = {-0.95f, 0, 0.3f};
  bite["RightLowerArm"] = {-2.0f, 0, 0};
  bite["Head"] = {0.12f, 0, 0};
  const Vec3 sit{0, -f::SEAT_DROP, -0.02f};
  // Left unplanted so that the leg turns of `seat` survive; the hips carry the whole seat drop in
  // every key.
  out.push_back(keyed("SitEat", 2.0f, {{0.0f, seat, sit}, {0.7f, bite, sit}, {1.0f, bite, sit}, {1.6f, seat, sit}, {2.0f, seat, sit}}, false));

  // Seated on a low stool with nothing in the hands: the hands rest on the thighs and the chest
  // rises and falls with the breath.
  auto rest_seat = seat;
  rest_seat["LeftUpperArm"] = {-0.35f, 0, -0.3f};
  rest_seat["RightUpperArm"] = {-0.35f, 0, 0.3f};
  rest_seat["LeftLowerArm"] = {-0.55f, 0, 0};
  rest_seat["RightLowerArm"] = {-0.55f, 0, 0};
  rest_seat["Spine"] = {0.03f, 0, 0};
  rest_seat["Chest"] = {0.05f, 0, 0};
  rest_seat["Head"] = {0.05f, 0, 0};
  auto breath = rest_seat;
  breath["Chest"] = {0.09f, 0, 0};
  breath["Head"] = {0.02f, 0.03f, 0};
  const Vec3 inhale = sit + Vec3{0, 0.003f, 0};
  out.push_back(keyed("Sit", 3.0f, {{0.0f, rest_seat, sit}, {1.5f, breath, inhale}, {3.0f, rest_seat, sit}}, false));

  const std::map<std::string, Vec3> talk_a = {{"RightUpperArm", {-0.5f, 0, -0.15f}}, {"RightLowerArm", {-1.2f, 0, 0}},
                                              {"LeftUpperArm", {-0.1f, 0, 0.05f}}, {"Head", {0.05f, 0.05f, 0}},
                                              {"Chest", {0, 0.08f, 0}}};
  const std::map<std::string, Vec3> talk_b = {{"RightUpperArm", {-0.8f, 0.2f, -0.3f}}, {"RightLowerArm", {-0.8f, 0, 0}},
                                              {"LeftUpperArm", {-0.3f, 0, 0.15f}}, {"LeftLowerArm", {-0.5f, 0, 0}},
                                              {"Head", {-0.06f, -0.05f, 0}}, {"Chest", {0, -0.06f, 0}}};
  out.push_back(keyed("Talk", 2.0f, {{0.0f, talk_a}, {0.6f, talk_b}, {1.2f, talk_a}, {1.6f, talk_b}, {2.0f, talk_a}}, true));
  return out;
}

// The sword clips share this guard and the `low` hips as their resting pose, so they can follow
// one another. Forward hip offsets return by the end of each clip: the keys hold no lasting
// travel, and the planted feet stay on their rest spots.
std::vector<engine::Clip> build_combat_motions() {
  std::vector<engine::Clip> out;
  // Sword in the right hand, held forward at the hip; the left hand up for balance.
  const std::map<std::string, Vec3> guard = {{"RightUpperArm", {-0.75f, 0.1f, -0.2f}}, {"RightLowerArm", {-0.9f, 0, 0}},
                                             {"LeftUpperArm", {-0.35f, 0, 0.25f}}, {"LeftLowerArm", {-0.7f, 0, 0}},
                                             {"Spine", {0.08f, 0, 0}}, {"Chest", {0.04f, 0.15f, 0}},
                                             {"LeftUpperLeg", {-0.2f, 0, 0.05f}}, {"RightUpperLeg", {0.12f, 0, -0.05f}}};
  auto breathe = guard;
  breathe["Chest"] = {0.0f, 0.18f, 0};
  breathe["RightUpperArm"] = {-0.7f, 0.1f, -0.22f};
  const Vec3 low{0, -0.03f, 0};
  out.push_back(keyed("SwordIdle", 2.0f, {{0.0f, guard, low}, {1.0f, breathe, low}, {2.0f, guard, low}}, true));

  // Cut 1: wound up to the right, a level sweep to the left.
  auto wind_right = guard;
  wind_right["RightUpperArm"] = {-1.5f, 0.9f, -0.9f};
  wind_right["RightLowerArm"] = {-0.7f, 0, 0};
  wind_right["Chest"] = {0.0f, -0.55f, 0};
  auto swept_left = guard;
  swept_left["RightUpperArm"] = {-1.45f, -0.7f, 0.35f};
  swept_left["RightLowerArm"] = {-0.15f, 0, 0};
  swept_left["Chest"] = {0.1f, 0.6f, 0};
  // The wind-up takes 0.085 s and the sweep 0.12 s, in which the chest turns from -0.55 to 0.6
  // rad; the rest is recovery.
  out.push_back(keyed("Slash1", 0.365f,
                      {{0.0f, guard, low}, {0.085f, wind_right, low}, {0.205f, swept_left, {0, -0.05f, 0.04f}}, {0.365f, guard, low}},
                      true));
  // Cut 2: back the other way, from the left across to the right.
  auto backhand = guard;
  backhand["RightUpperArm"] = {-1.55f, 0.8f, -0.6f};
  backhand["RightLowerArm"] = {-0.2f, 0, 0};
  backhand["Chest"] = {0.05f, -0.6f, 0};
  // Opens in the arm and chest pose of Slash1's 0.205 s key, not in the guard where that clip
  // ends, and holds it for 0.08 s before cutting back.
  out.push_back(keyed("Slash2", 0.38f,
                      {{0.0f, swept_left, low}, {0.08f, swept_left, low}, {0.21f, backhand, {0, -0.05f, 0.04f}}, {0.38f, guard, low}},
                      true));
  // Cut 3, the finisher: overhead and straight down, the body dropping into it.
  auto overhead = guard;
  overhead["RightUpperArm"] = {-2.9f, 0, -0.2f};
  overhead["RightLowerArm"] = {-0.6f, 0, 0};
  overhead["LeftUpperArm"] = {-2.6f, 0, 0.2f};
  overhead["Chest"] = {-0.15f, 0, 0};
  auto down = guard;
  down["RightUpperArm"] = {-0.9f, 0, -0.05f};
  down["RightLowerArm"] = {-0.1f, 0, 0};
  down["LeftUpperArm"] = {-0.8f, 0, 0.1f};
  down["Spine"] = {0.35f, 0, 0};
  down["Chest"] = {0.25f, 0, 0};
  // The hips go from 0.02 above rest to 0.12 below within 0.16 s, and the planted feet turn that
  // drop into bent knees.
  out.push_back(keyed("Slash3", 0.6f,
                      {{0.0f, guard, low}, {0.16f, overhead, {0, 0.02f, 0}}, {0.32f, down, {0, -0.12f, 0.06f}}, {0.6f, guard, low}},
                      true));
  // The dash strike: low and forward, the blade thrust out ahead, then up again.
  auto thrust = guard;
  thrust["RightUpperArm"] = {-1.55f, 0, -0.05f};
  thrust["RightLowerArm"] = {0.0f, 0, 0};
  thrust["LeftUpperArm"] = {0.5f, 0, 0.4f};
  thrust["Spine"] = {0.4f, 0, 0};
  thrust["Chest"] = {0.2f, 0.25f, 0};
  out.push_back(keyed("DashStrike", 0.6f,
                      {{0.0f, guard, low}, {0.15f, wind_right, {0, -0.1f, -0.03f}}, {0.3f, thrust, {0, -0.16f, 0.1f}}, {0.6f, guard, low}},
                      true));

  // The bow in the left hand: raised, the string drawn back to the cheek, held, loosed.
  const std::map<std::string, Vec3> ready = {{"LeftUpperArm", {-1.45f, 0.0f, -0.45f}}, {"LeftLowerArm", {-0.1f, 0, 0}},
                                             {"RightUpperArm", {-1.35f, 0.0f, 0.45f}}, {"RightLowerArm", {-0.6f, 0, 0}},
                                             {"Chest", {0, 0.35f, 0}}, {"Head", {0, -0.3f, 0}}};
  auto drawn = ready;
  drawn["RightUpperArm"] = {-1.45f, 0.0f, 0.2f};
  drawn["RightLowerArm"] = {-2.0f, 0, 0};
  auto steady = drawn;
  steady["Chest"] = {0, 0.37f, 0};
  auto loose = drawn;
  loose["RightUpperArm"] = {-1.3f, 0.0f, -0.15f};
  loose["RightLowerArm"] = {-1.5f, 0, 0};
  const std::map<std::string, Vec3> rest = {{"LeftUpperArm", {-0.2f, 0, -0.1f}}, {"RightUpperArm", {-0.2f, 0, 0.1f}}};
  // The three bow clips meet at `drawn`: BowDraw ends there, BowHold starts and ends there so it
  // can loop, and BowRelease starts there and settles in `ready`, from which the string can be
  // drawn again.
  out.push_back(keyed("BowDraw", 0.85f, {{0.0f, rest}, {0.3f, ready}, {0.85f, drawn}}, true));
  out.push_back(keyed("BowHold", 1.2f, {{0.0f, drawn}, {0.6f, steady}, {1.2f, drawn}}, true));
  out.push_back(keyed("BowRelease", 0.2f, {{0.0f, drawn}, {0.06f, loose}, {0.2f, ready}}, true));

  // The dodge: tucked and thrown forward low, back on the feet at the end.
  const std::map<std::string, Vec3> tuck = {{"Spine", {0.8f, 0, 0}}, {"Chest", {0.5f, 0, 0}}, {"Head", {0.4f, 0, 0}},
                                            {"LeftUpperArm", {-1.2f, 0, -0.3f}}, {"RightUpperArm", {-1.2f, 0, 0.3f}},
                                            {"LeftLowerArm", {-1.4f, 0, 0}}, {"RightLowerArm", {-1.4f, 0, 0}}};
  const std::map<std::string, Vec3> stand = {{"Spine", {0, 0, 0}}, {"Chest", {0, 0, 0}}, {"Head", {0, 0, 0}},
                                             {"LeftUpperArm", {0, 0, 0}}, {"RightUpperArm", {0, 0, 0}},
                                             {"LeftLowerArm", {0, 0, 0}}, {"RightLowerArm", {0, 0, 0}}};
  // The tuck is held from 0.15 to 0.35 s while the hips drift from 0.05 to 0.1 forward, and the
  // last key returns them to rest.
  out.push_back(keyed("DodgeRoll", 0.5f,
                      {{0.0f, stand, {}}, {0.15f, tuck, {0, -0.3f, 0.05f}}, {0.35f, tuck, {0, -0.3f, 0.1f}}, {0.5f, stand, {}}},
                      true));
  // Struck: the chest thrown back, the arms out, and back to the guard.
  const std::map<std::string, Vec3> struck = {{"Chest", {-0.4f, 0.15f, 0}}, {"Head", {-0.35f, 0, 0.12f}},
                                              {"LeftUpperArm", {0.3f, 0, 0.5f}}, {"RightUpperArm", {0.2f, 0, -0.5f}},
                                              {"Spine", {-0.12f, 0, 0}}};
  // `struck` names no right forearm, so that elbow opens from -0.9 to straight at 0.1 s and bends
  // again on the way back to the guard.
  out.push_back(keyed("HitReact", 0.45f, {{0.0f, guard, low}, {0.1f, struck, {0, -0.02f, -0.05f}}, {0.45f, guard, low}}, true));
  return out;
}

}  // namespace character_content
