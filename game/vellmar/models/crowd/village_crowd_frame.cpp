// The crowd's town walkers, the talk pose, visibility changes, the upload of the batches and the
// packing of one instance's pose data.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/math3d.hpp"
#include "engine/render/multimesh.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/crowd/village_crowd_batch.hpp"
#include "game/vellmar/models/crowd/village_crowd_rules.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace vellmar {
namespace {

// Eases from 0 at a to 1 at b and is flat outside; a and b must differ. A quarter of the way along
// gives 0.15625, halfway gives 0.5.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Rounds towards minus infinity, so a negative input also lands in 0..1: -0.25 gives 0.75.
double frac(double x) { return x - std::floor(x); }

// The yaw of a node's global transform (its +z turned about the vertical).
double yaw_of(const engine::Mat4& m) { return std::atan2(m.m[8], m.m[10]); }

// The next power of two, and at least 1: 5 gives 8, 0 gives 1. Doubling keeps a slowly growing
// crowd from resizing its buffers every frame.
int capacity_for(int count) {
  int c = 1;
  while (c < count) c *= 2;
  return c;
}

// Clears the three axis columns and leaves the translation. The instance collapses to a point, so
// it vanishes while its slot and the indices of the others stay as they are.
engine::Mat4 zero_scale(engine::Mat4 m) {
  for (int i = 0; i < 12; ++i) m.m[i] = 0.0f;
  return m;
}

}  // namespace

// Row 37 with skin 1.2 packs as r = 5 and a = 2 * 2 + 1.2 = 5.2; unpack gets floor(5.2 / 2) = 2
// back, then 2 * 16 + 5 = 37. Rows must not be negative. Any change here has to be matched in
// unpack and in the skinning shader.
engine::Color CrowdPose::pack(int row, int dye_row, double grey, double skin, int previous_row,
                              double transition_left, bool mouth_open) {
  // During a blend the b and a channels carry the previous row and the weight, so grey and skin
  // are not sent until it ends.
  const bool blending = previous_row >= 0 && transition_left > 0.0;
  // The weight of the new row: 0 with 0.14 s left, 0.5 with 0.07 s left, close to 1 at the end.
  const double place =
      blending ? smoothstep(0.0, Crowd::BLEND_SECONDS, Crowd::BLEND_SECONDS - transition_left)
               : std::clamp(skin, 0.0, 1.999);
  // The sign of b tells the two uses apart: previous row 0 becomes -1, and grey is kept at 0 or
  // above. The a channel steps by 2 for each 16 rows, so its remainder is capped at 1.999 to keep
  // it from spilling into the next step.
  return {float(row % 16), float(dye_row) + (mouth_open ? 0.25f : 0.0f),
          blending ? float(-1 - previous_row) : float(std::max(0.0, grey)),
          float(std::floor(row / 16) * 2) + float(std::min(place, 1.999))};
}

CrowdPose CrowdPose::unpack(engine::Color c) {
  CrowdPose p;
  // The small addition absorbs float rounding that would otherwise drop a value just under a whole
  // number to the one below.
  const double high = std::floor(c.a / 2.0 + 1e-4);
  const double place = c.a - high * 2.0;
  p.row = int(high) * 16 + int(std::lround(c.r));
  p.dye_row = int(std::floor(c.g + 1e-4));
  // An open mouth adds 0.25 to the dye row, so a fraction above 0.1 marks it and rounding noise
  // does not.
  p.mouth_open = c.g - float(p.dye_row) > 0.1f;
  if (c.b < 0.0f) {
    p.previous_row = int(std::lround(-1.0 - c.b));
    p.weight = place;
  } else {
    p.grey = c.b;
    p.skin = place;
  }
  return p;
}

void Crowd::put_walker(const CrowdAnchor& anchor, std::int64_t id, const engine::Value& look,
                       bool walking, bool young, double elapsed, bool sleeping, MapPoint target,
                       double dt, bool seated) {
  if (!world_ || !world_->alive(anchor.node)) return;
  const engine::Mat4 g = world_->global_transform(anchor.node);
  const engine::Vec3 at = engine::translation_of(g);
  if (!on_screen(at)) {  // not even advanced
    // The record stays, with its parts and tier, but this frame's slots are emptied so that
    // nothing writes to instances the person no longer has.
    if (auto it = members_.find(anchor.node); it != members_.end()) {
      it->second.slots.clear();
      it->second.shadow_slot = -1;
    }
    return;
  }
  CrowdMember& m = person(anchor, id, &look);
  m.stature = engine::get_real(look, "height", young ? 0.77 : 1.0);
  m.breadth = engine::get_real(look, "width", 1.0);
  m.yaw = yaw_of(g);
  const bool aims = std::isfinite(target.x) && std::isfinite(target.y) && !sleeping;
  const float goal =
      aims ? Gaze::glance_angle({at.x, at.z}, float(m.yaw), {float(target.x), float(target.y)})
           : 0.0f;
  // Eases by a share that depends on dt, so the speed is the same at any frame rate: 0.1 s closes
  // about 45% of the gap. With the default dt of 0 the glance does not move.
  m.glance += (goal - m.glance) * (1.0 - std::exp(-6.0 * dt));
  // Walking and sleeping both win over sitting, so the clip, the stool and the member's flag
  // agree.
  seated = seated && !walking && !sleeping;
  m.clip = walking ? "travel/Walk" : seated ? "Sit" : "Idle";
  const CrowdClip* clip = bake_->clip(m.clip);
  const CrowdClip c = clip ? *clip : CrowdClip{};
  const double rate = walking ? figure::cadence(false, float(c.seconds), float(bake_->walk_stride),
                                                float(Stature::WORLD_SCALE * m.stature))
                              : 1.0;
  // The phase comes straight from elapsed, with no stored clock. The id shifts it so that
  // neighbours do not move in step: ids 1 and 2 start about 0.618 and 0.236 into the cycle.
  m.row = crowd_rules::row_at(
      c, frac(elapsed * rate / std::max(1e-3, c.seconds) + double(id) * 0.618034));
  // Walkers switch clips without a blend; clearing both values also ends one left in the record.
  m.previous_row = m.row;
  m.transition_left = 0.0;
  m.grey = engine::get_real(look, "hair_tint") + engine::get_real(look, "silver");
  m.skin = engine::get_real(look, "sun_tone", 1.0);
  m.sleeping = sleeping;
  m.seated = seated;
  // A library without the stool seats nobody on air: the body sits, the stool is left out.
  const std::string seat = seated && bake_->has("stool") ? "stool" : "";
  const int tier = claim_tier();
  // Parts are rebuilt only on a change of tier or seat, or when there are none yet. The worn keys
  // and the dye row are worked out in this branch alone.
  if (m.tier != tier || m.seat != seat || m.parts.empty()) {
    m.seat = seat;
    const bool uniform = !engine::get_text(look, "uniform").empty();
    m.hat = uniform ? TownAttire::head_key_for(look) : "";
    m.armor = uniform ? TownAttire::gear_key_for(look) : "";
    m.hand = engine::get_text(look, "prop");
    const std::string outfit = engine::get_text(m.look, "outfit");
    const auto pos = std::find(bake_->outfits.begin(), bake_->outfits.end(), outfit);
    // Each outfit owns a run of rows and the palette picks within it: with six rows each, outfit 2
    // and palette 3 give row 15. An outfit not in the list uses the first run.
    m.dye_row = int(pos == bake_->outfits.end() ? 0 : pos - bake_->outfits.begin()) *
                    figure::DYE_ROWS_PER_OUTFIT +
                int(engine::get_int(m.look, "palette"));
    assemble(m, tier, uniform ? &look : nullptr);
  }
  // Breadth multiplies the height scale, so a tall person widens in proportion before the look's
  // own width counts.
  const float s = float(Stature::WORLD_SCALE * m.stature), b = float(m.breadth) * s;
  engine::Mat4 basis = engine::multiply(engine::rotation(float(m.yaw), {0.0f, 1.0f, 0.0f}),
                                        engine::scaling({b, s, b}));
  // The tilt is applied after the yaw, so yaw only rolls sleepers about their own length and their
  // heads all point the same way.
  if (sleeping)
    basis =
        engine::multiply(engine::rotation(-float(std::numbers::pi / 2), {1.0f, 0.0f, 0.0f}), basis);
  submit(m, engine::multiply(engine::translation(at), basis),
         !world_->visible_in_tree(anchor.node));
}

void Crowd::put_figure(const CrowdAnchor& anchor, std::int64_t id, const engine::Value& look,
                       std::string_view body, std::string_view hand, std::string_view clip,
                       double position, double dt) {
  if (!world_ || !world_->alive(anchor.node)) return;
  const engine::Mat4 g = world_->global_transform(anchor.node);
  if (!on_screen(engine::translation_of(g))) {
    if (auto it = members_.find(anchor.node); it != members_.end()) {
      it->second.slots.clear();
      it->second.shadow_slot = -1;
    }
    return;
  }
  CrowdMember& m = person(anchor, id, &look);
  const CrowdClip* shown_clip = bake_->clip(clip);
  // An unknown clip falls back to "Idle", and without that to a single row 0.
  if (!shown_clip) shown_clip = bake_->clip("Idle");
  const CrowdClip c = shown_clip ? *shown_clip : CrowdClip{};
  const int row = crowd_rules::row_at(c, std::clamp(position, 0.0, 1.0));
  // Compares the requested name, not the fallback's, so repeating an unknown clip does not restart
  // the blend. The old row has to be saved before m.row is overwritten below.
  if (m.clip != clip) {
    m.previous_row = m.row;
    // A member with no clip yet has no earlier pose to blend from, so it starts at once.
    m.transition_left = m.clip.empty() ? 0.0 : BLEND_SECONDS;
    m.clip = std::string(clip);
  } else {
    m.transition_left = std::max(0.0, m.transition_left - dt);
  }
  m.row = row;
  m.glance = 0.0;
  const std::string outfit = engine::get_text(m.look, "outfit");
  const auto pos = std::find(bake_->outfits.begin(), bake_->outfits.end(), outfit);
  const int dye = int(pos == bake_->outfits.end() ? 0 : pos - bake_->outfits.begin()) *
                      figure::DYE_ROWS_PER_OUTFIT +
                  int(engine::get_int(m.look, "palette"));
  const std::string hat = engine::get_text(m.look, "headwear");
  const int tier = claim_tier();
  // Assembly is skipped while tier, gear and dye all match what the member was built with.
  if (m.tier != tier || m.hat != hat || m.armor != body || m.hand != hand || m.dye_row != dye ||
      m.parts.empty()) {
    m.hat = hat;
    m.armor = std::string(body);
    m.hand = std::string(hand);
    m.dye_row = dye;
    assemble(m, tier, nullptr);
  }
  // The anchor's matrix is used whole, so stature and breadth do not enter here, unlike for
  // walkers.
  submit(m, g, !world_->visible_in_tree(anchor.node));
}

void Crowd::talk_pose(engine::NodeId anchor, double beat, bool mouth_open, MapPoint target,
                      double dt) {
  const auto it = members_.find(anchor);
  if (it == members_.end() || it->second.parts.empty() || !world_) return;
  CrowdMember& m = it->second;
  // Slots belong to the frame they were drawn in; older indices could by now point at another
  // person's instances.
  if (m.drawn_frame != frame_) return;
  const engine::Mat4 g = world_->global_transform(anchor);
  const engine::Vec3 at = engine::translation_of(g);
  const double yaw = yaw_of(g);
  const bool aims = std::isfinite(target.x) && std::isfinite(target.y);
  const float goal =
      aims ? Gaze::glance_angle({at.x, at.z}, float(yaw), {float(target.x), float(target.y)})
           : 0.0f;
  m.glance += (goal - m.glance) * (1.0 - std::exp(-6.0 * dt));
  // One seated talks where it sits, its mouth moving over its seated row (a nod would rock the
  // stool); a standing one plays the talking clip, or without one nods as it speaks.
  const CrowdClip* talk = bake_->clip("Talk");
  const CrowdClip* clip = talk ? talk : bake_->clip("Idle");
  const CrowdClip c = clip ? *clip : CrowdClip{};
  // The beat is in seconds and is clamped, so the talking clip plays once and holds its end
  // instead of looping.
  const int row =
      m.seated ? m.row
               : crowd_rules::row_at(c, std::clamp(beat / std::max(1e-3, c.seconds), 0.0, 1.0));
  // The nod deepens from 0.05 s, is at its full 0.09 radians between 0.30 and 0.33 s, and is gone
  // by 0.77 s.
  const double pitch =
      talk || m.seated ? 0.0
                       : 0.09 * smoothstep(0.05, 0.3, beat) * (1.0 - smoothstep(0.33, 0.77, beat));
  const float s = float(Stature::WORLD_SCALE * m.stature), b = float(m.breadth) * s;
  // Read from right to left: scale, nod, turn, then move. The nod comes before the turn so that it
  // tips the person forward along its own facing.
  m.basis = engine::multiply(
      engine::translation(at),
      engine::multiply(engine::rotation(float(yaw), {0.0f, 1.0f, 0.0f}),
                       engine::multiply(engine::rotation(float(pitch), {1.0f, 0.0f, 0.0f}),
                                        engine::scaling({b, s, b}))));
  const engine::Mat4 shown_basis = shown(m);
  for (const CrowdSlot& slot : m.slots) {
    Batch& batch = *batches_[std::size_t(slot.batch)];
    CrowdInstance& i = batch.instances[std::size_t(slot.index)];
    i.transform = shown_basis;
    // A previous row of -1 switches blending off, so the talk pose takes effect at once.
    i.custom = CrowdPose::pack(row, m.dye_row, m.grey, m.skin, -1, 0.0, mouth_open);
    // Alpha 0.5 means straight ahead; a glance of 15 degrees to either side reaches 1 or 0.
    i.color.a = float(0.5 + m.glance / (std::numbers::pi / 6.0));
    // Before the upload the edited list is enough, because finish_bodies copies it; afterwards the
    // multimesh must be written as well.
    if (uploaded_) {
      batch.multimesh->set_transform(slot.index, i.transform);
      batch.multimesh->set_custom(slot.index, i.custom);
      batch.multimesh->set_color(slot.index, i.color);
    }
  }
}

void Crowd::refresh_visibility(engine::NodeId anchor) {
  const auto it = members_.find(anchor);
  if (it == members_.end() || !world_) return;
  CrowdMember& m = it->second;
  if (m.drawn_frame != frame_ || m.shadow_slot < 0) return;
  const bool hidden = !world_->visible_in_tree(anchor);
  const engine::Mat4 t = shown(m);
  for (const CrowdSlot& slot : m.slots) {
    Batch& batch = *batches_[std::size_t(slot.batch)];
    batch.instances[std::size_t(slot.index)].transform = t;
    if (uploaded_) batch.multimesh->set_transform(slot.index, t);
  }
  engine::Mat4 shadow =
      m.anchor.shadow ? world_->global_transform(m.anchor.shadow) : engine::Mat4{};
  // A person with no shadow node still holds a shadow slot, so it gets a zero-scale entry.
  if (hidden || !m.anchor.shadow) shadow = zero_scale(shadow);
  shadow_transforms_[std::size_t(m.shadow_slot)] = shadow;
  if (uploaded_ && shadows_) shadows_->set_transform(m.shadow_slot, shadow);
}

void Crowd::finish_bodies() {
  for (auto& b : batches_) {
    engine::MultiMesh& mm = *b->multimesh;
    // Buffers only grow. The visible count, not the capacity, keeps leftovers of a fuller frame
    // from being drawn.
    if (mm.capacity() < b->count) mm.resize(capacity_for(b->count));
    mm.set_visible_count(b->count);
    if (world_ && b->node)
      if (engine::Node3D* n = world_->node(b->node)) n->visible = b->count > 0;
    for (int i = 0; i < b->count; ++i) {
      const CrowdInstance& in = b->instances[std::size_t(i)];
      mm.set_transform(i, in.transform);
      mm.set_custom(i, in.custom);
      mm.set_color(i, in.color);
    }
  }
  // From here on, talk_pose and refresh_visibility write their changes through to the multimeshes.
  uploaded_ = true;
}

void Crowd::finish() {
  finish_bodies();
  // Without a shadow mesh the bodies are still uploaded; only the shadow part is skipped.
  if (!shadows_) return;
  if (shadows_->capacity() < shadow_count_) shadows_->resize(capacity_for(shadow_count_));
  shadows_->set_visible_count(shadow_count_);
  if (engine::Node3D* n = world_->node(shadows_node_)) n->visible = shadow_count_ > 0;
  for (int i = 0; i < shadow_count_; ++i)
    shadows_->set_transform(i, shadow_transforms_[std::size_t(i)]);
}

// Counts one call for each batch with instances and one for all shadows together.
int Crowd::draw_calls() const {
  int calls = shadow_count_ > 0 && shadows_ ? 1 : 0;
  for (const auto& b : batches_) calls += b->count > 0 ? 1 : 0;
  return calls;
}

// Accepts the key in either spelling, so "Base0/1" and "Base0_1" find the same batch. It searches
// the list and copies each key, which makes it slow for use per person.
const engine::MultiMesh* Crowd::batch(std::string_view key) const {
  for (const auto& b : batches_) {
    std::string own = b->key;
    std::replace(own.begin(), own.end(), '/', '_');
    if (b->key == key || own == key) return b->multimesh.get();
  }
  return nullptr;
}

}  // namespace vellmar

namespace vellmar {

// An index out of range gives null, including the -1 of an unset CrowdSlot.
const engine::MultiMesh* Crowd::batch_at(int index) const {
  return index >= 0 && index < int(batches_.size()) ? batches_[std::size_t(index)]->multimesh.get()
                                                    : nullptr;
}

std::string Crowd::batch_key(int index) const {
  return index >= 0 && index < int(batches_.size()) ? batches_[std::size_t(index)]->key : "";
}

}  // namespace vellmar
