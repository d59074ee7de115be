// The player avatar's figure over the character actor: clips, arm actions, the hand tool along
// its tracks, and the checks of the work clips and tool tracks at load.
#include "game/vellmar/characters/actor/avatar_body.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {

namespace {

// For content the avatar can't run without: the reason is logged and the program ends, so callers
// need no path for a failed load.
[[noreturn]] void content_error(const std::string& what) {
  engine::log_error("AVATAR_CONTENT: " + what);
  std::abort();
}

// Both inputs are normalised first and so must have some length; ToolTracks::parse refuses samples
// that don't.
engine::Quat slerp(engine::Quat a, engine::Quat b, float t) {
  auto norm = [](engine::Quat q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return engine::Quat{q.x / n, q.y / n, q.z / n, q.w / n};
  };
  a = norm(a);
  b = norm(b);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation. Flipping one makes the blend take the
  // shorter way.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Above this the angle is under about 0.032 radians and its sine is close to zero, so a
  // normalised straight blend replaces the division by s.
  if (d > 0.9995f) {
    return norm({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t});
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace

// Reads an object of clip names, each with a list of samples of seven numbers: position x, y, z,
// then rotation x, y, z, w. The result is built aside and moved into out only at the end, so a
// failure leaves out as it was.
bool ToolTracks::parse(const std::string& text, ToolTracks& out, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Exceptions are turned off, so malformed text comes back as a discarded value and fails the
  // object test below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return fail("the tool tracks are not an object");
  ToolTracks tracks;
  for (const auto& [clip, samples] : doc.items()) {
    // Refusing empty tracks here is what lets sample() take size() - 1 without a check.
    if (!samples.is_array() || samples.empty()) return fail("the track of " + clip + " is empty");
    auto& track = tracks.tracks[clip];
    for (const nlohmann::json& s : samples) {
      if (!s.is_array() || s.size() != 7) return fail("a sample of " + clip + " is not 7 numbers");
      std::array<float, 7> v{};
      for (std::size_t i = 0; i < 7; ++i) {
        if (!s[i].is_number() || !std::isfinite(s[i].get<double>()))
          return fail("a sample of " + clip + " is not 7 numbers");
        v[i] = s[i].get<float>();
      }
      // The limit is on the squared length, so it stands for a length of 0.0001.
      if (v[3] * v[3] + v[4] * v[4] + v[5] * v[5] + v[6] * v[6] < 1e-8f)
        return fail("a rotation of " + clip + " has no length");
      track.push_back(v);
    }
  }
  out = std::move(tracks);
  return true;
}

// The file is read and checked once, on the first call, and any failure ends the program. Later
// calls return the same tracks.
const ToolTracks& ToolTracks::shared() {
  static const ToolTracks tracks = [] {
    std::string text, error;
    ToolTracks t;
    if (engine::read_resource(PATH, text) != engine::Error::OK)
      content_error("no " + std::string(PATH));
    if (!parse(text, t, &error)) content_error(error);
    return t;
  }();
  return tracks;
}

bool ToolTracks::sample(std::string_view clip, double seconds, engine::Vec3& position,
                        engine::Quat& rotation) const {
  const auto found = tracks.find(clip);
  if (found == tracks.end()) return false;
  const auto& track = found->second;
  // Times before the start or past the end hold the first or last sample. At t = 2.25 the samples
  // 2 and 3 are blended with f = 0.25; at a whole t both indices are equal and f is 0.
  const double t = std::clamp(seconds * RATE, 0.0, double(track.size() - 1));
  const std::size_t lo = std::size_t(std::floor(t)), hi = std::size_t(std::ceil(t));
  const float f = float(t - double(lo));
  const auto& a = track[lo];
  const auto& b = track[hi];
  position = {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
  rotation = slerp({a[3], a[4], a[5], a[6]}, {b[3], b[4], b[5], b[6]}, f);
  return true;
}

// Returns the same library when each listed clip exists and carries its marker, otherwise null
// with the first problem in error. A negative marker time means that the marker is absent.
std::shared_ptr<const engine::ClipLibrary> check_work_clips(
    std::shared_ptr<const engine::ClipLibrary> clips, std::string* error) {
  static const std::pair<const char*, std::string_view> MARKERS[] = {
      {"SwordSlash", figure::STRIKE_MARKER},
      {"PickUp", figure::LIFT_MARKER},
      {"Hoe", figure::CONTACT_MARKER},
      {"BuildHammer", figure::CONTACT_MARKER}};
  if (!clips) {
    if (error) *error = "no work clips";
    return nullptr;
  }
  for (const auto& [clip, marker] : MARKERS) {
    const auto found = clips->find(clip);
    if (found == clips->end() || found->second->marker_time(marker) < 0) {
      if (error)
        *error = std::string("the work clip ") + clip + " has no marker " + std::string(marker);
      return nullptr;
    }
  }
  return clips;
}

// Loads the motions once and keeps only their clips; the rest of the model is dropped when the
// initialiser returns. An unreadable file or a missing marker ends the program.
std::shared_ptr<const engine::ClipLibrary> shared_work_clips() {
  static const std::shared_ptr<const engine::ClipLibrary> clips = [] {
    engine::ModelAsset model;
    std::string error;
    const std::string file = engine::resource_file(figure::MOTIONS);
    if (file.empty() || !engine::load_model(file, model, &error))
      content_error(std::string(figure::MOTIONS) + ": " + error);
    auto checked = check_work_clips(model.clips, &error);
    if (!checked) content_error(error);
    return checked;
  }();
  return clips;
}

// The actor must already have its animator, because player() uses it unchecked. The travel clips
// are added only if absent, since Actor::play_travel may have put them on the same player. The
// actor's scale is overwritten.
ActorBody::ActorBody(Actor& actor, std::shared_ptr<const engine::ClipLibrary> work,
                     const ToolTracks& tracks)
    : actor_(actor), tracks_(tracks) {
  engine::ClipPlayer& p = player();
  p.add_library(std::string(figure::WORK_LIBRARY), std::move(work));
  if (!p.has_library(figure::TRAVEL_LIBRARY))
    p.add_library(std::string(figure::TRAVEL_LIBRARY), FigureLibrary::shared().gaits);
  actor_.scale = figure::WORLD_SCALE;
}

engine::ClipPlayer& ActorBody::player() const { return actor_.animator()->player(); }

bool ActorBody::has_clip(const std::string& clip) const { return player().has(clip); }

double ActorBody::clip_length(const std::string& clip) const {
  const auto c = player().find(clip);
  return c ? c->length : 0.0;
}

// An unknown clip gives -1, a negative time like the one check_work_clips reads as a missing
// marker.
double ActorBody::marker_time(const std::string& clip, const std::string& marker) const {
  const auto c = player().find(clip);
  return c ? c->marker_time(marker) : -1.0;
}

void ActorBody::play(const std::string& clip, double blend, double rate) {
  engine::ClipPlayer& p = player();
  // Standing and travelling repeat; work clips and everything else run once.
  p.set_loop(clip == "Idle" || clip.starts_with("travel/"));
  p.play(clip, float(blend));
  set_rate(rate);
}

void ActorBody::set_rate(double rate) {
  rate_ = rate;
  player().set_speed_scale(float(rate));
}

std::string ActorBody::current_clip() const { return player().current(); }
double ActorBody::clip_position() const { return player().position(); }
void ActorBody::advance(double seconds) { player().advance(float(seconds)); }
void ActorBody::seek(double seconds) { player().seek(float(seconds)); }
void ActorBody::stop() { player().stop(); }

// Callers give the ground as x and y with the height apart, while the engine's vector takes the
// height second. place() reorders its values in the same way.
double ActorBody::arm_play(const std::string& action, double x, double height, double y) {
  return FieldAction::play(&actor_, action, engine::Vec3{float(x), float(height), float(y)});
}
bool ActorBody::arm_advance(double seconds) { return FieldAction::advance(&actor_, seconds); }
void ActorBody::arm_cancel() { FieldAction::cancel(&actor_); }

// Gives 0 when no tool is chosen or its model has not been built.
engine::NodeId ActorBody::tool_node() const {
  const auto at = tools_.find(tool_);
  return tool_.empty() || at == tools_.end() ? 0 : at->second;
}

void ActorBody::show_tool(const std::string& key) {
  engine::World* world = actor_.world();
  if (!world) return;
  // tool_ must still hold the old key here, or the wrong model would be hidden.
  if (engine::NodeId shown = tool_node()) world->node(shown)->visible = false;
  tool_ = key;
  if (key.empty()) return;
  // Each key's model is built once and then only shown or hidden. A node of 0 is remembered too,
  // so the build is not tried again.
  auto [at, made] = tools_.try_emplace(key, 0);
  if (made)
    at->second = HandTools::make(HandTools::carry_key(key)).add_to(*world, actor_.skeleton_node());
  if (at->second) world->node(at->second)->visible = true;
  // Without this the tool would appear at its old or initial place until the next pose.
  pose_tool();
}

// Puts worn gear and the hand tool where the current clip position needs them. The zero-length
// process() has to come first, because the bones read below are its result; the attachments then
// move before the gear's own late update.
void ActorBody::pose_tool() {
  engine::World* world = actor_.world();
  if (!world) return;
  actor_.process(0.0f);  // the pose of the clip's present position
  const engine::Pose& pose = actor_.animator()->pose();
  for (const auto& [attachment, b] : attachments_)
    if (b >= 0) world->set_transform(attachment, engine::to_matrix(pose.global(b)));
  gear_.late_update();
  const engine::NodeId node = tool_node();
  if (!node) return;
  const std::string clip = player().current();
  // The sword follows the right hand bone instead of a track, turned by -0.44 pi, about -79
  // degrees, around the hand's y axis.
  if (clip == "work/SwordSlash") {
    const int hand = actor_.animator()->skeleton().find("RightHand");
    if (hand < 0) return;
    const engine::Mat4 at = engine::to_matrix(actor_.animator()->pose().global(hand));
    world->set_transform(
        node, engine::multiply(at, engine::rotation(float(-0.44 * std::numbers::pi), {0, 1, 0})));
    return;
  }
  engine::Vec3 position;
  engine::Quat rotation;
  // Tracks are stored under the bare clip name, so "work/Hoe" is looked up as "Hoe".
  const std::string_view name = std::string_view(clip).starts_with("work/")
                                    ? std::string_view(clip).substr(5)
                                    : std::string_view(clip);
  // A clip without a track leaves the tool at its last transform.
  if (!tracks_.sample(name, player().position(), position, rotation)) return;
  engine::Xform x;
  x.translation = position;
  x.rotation = rotation;
  engine::Mat4 m = engine::to_matrix(x);
  // The half turn is multiplied on the right, so it spins the hoe about its own y axis and leaves
  // the tracked position alone.
  if (clip == "work/Hoe")
    m = engine::multiply(m, engine::rotation(float(std::numbers::pi), {0, 1, 0}));
  world->set_transform(node, m);
}

void ActorBody::show_carried(const std::string& item) {
  if (item == carried_) return;
  carried_ = item;
  actor_.show_carried(item);
}

void ActorBody::place(double x, double height, double y, double yaw) {
  actor_.position = {float(x), float(height), float(y)};
  actor_.yaw = float(yaw);
}

void ActorBody::apply_look(const engine::Value& appearance, const std::string& head) {
  actor_.apply_appearance(Appearance::with_head(appearance, head));
}

void ActorBody::show_worn(const std::string& body_item) {
  if (actor_.world()) gear_.display(*this, body_item, "");
}

int ActorBody::bone(std::string_view name) const {
  return actor_.animator() ? actor_.animator()->skeleton().find(name) : -1;
}

// This is the bone's rest placement in the skeleton, not its present pose. It needs an animator
// and a valid bone index, as neither is checked.
engine::Mat4 ActorBody::bone_rest(int b) const {
  return engine::to_matrix(actor_.animator()->skeleton().rest_global(b));
}

// The node is placed at the bone's present pose at once, then moved by each pose_tool(). With a
// negative bone it is still created but never follows anything.
engine::NodeId ActorBody::attach(int b) {
  engine::Node3D n;
  n.name = "WornGear";
  n.parent = actor_.skeleton_node();
  const engine::NodeId id = actor_.world()->add(std::move(n));
  attachments_.push_back({id, b});
  if (b >= 0)
    actor_.world()->set_transform(id, engine::to_matrix(actor_.animator()->pose().global(b)));
  return id;
}

// The pair is dropped first so that pose_tool() stops moving the node. The node itself may already
// be gone, hence the test before removal.
void ActorBody::detach(engine::NodeId attachment) {
  std::erase_if(attachments_, [attachment](const auto& a) { return a.first == attachment; });
  if (actor_.world() && actor_.world()->alive(attachment)) actor_.world()->remove(attachment);
}

std::string_view ActorBody::current_animation() const { return player().current(); }

// Scale acts first, then yaw, then position. The actor's roll and stretch are not part of this
// transform.
engine::Mat4 ActorBody::world_transform() const {
  return engine::multiply(engine::multiply(engine::translation(actor_.position),
                                           engine::rotation(actor_.yaw, {0, 1, 0})),
                          engine::scaling({actor_.scale, actor_.scale, actor_.scale}));
}

void ActorBody::footfalls() { actor_.sync_footfalls(); }

// Only works out the playback rate that fits the stride to the actor's scale; applying it is left
// to the caller. Without the clip the rate is a neutral 1.
double ActorBody::cadence(bool running) const {
  const auto clip = player().find(running ? "travel/Run" : "travel/Walk");
  if (!clip) return 1.0;
  const double stride = clip->meta(figure::STRIDE_KEY, 1.0);
  return figure::cadence(running, clip->length, float(stride), actor_.scale);
}

}  // namespace vellmar
