// The crowd's frame: the detail tier, the person records, each person's parts assembled into the
// part batches, the village person's thirteen steps and the town walker, and the upload.
#include "game/vellmar/models/crowd/village_crowd.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/multimesh.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/crowd/village_crowd_batch.hpp"
#include "game/vellmar/models/crowd/village_crowd_rules.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace vellmar {
namespace {

constexpr double PI = std::numbers::pi;

// Result lies in [-PI, PI], so a difference of angles becomes the shorter turn: from yaw 3.0 to
// -3.0 the raw difference -6.0 wraps to about 0.28.
double wrap(double a) { return std::remainder(a, 2.0 * PI); }
// Floor rather than truncation keeps a negative phase in range: -0.25 gives 0.75, which a walk
// played backwards needs.
double frac(double x) { return x - std::floor(x); }
// Share of the remaining gap to close in this step. The exponential makes two half steps land
// where one whole step would; at rate 16 and 1/60 s it is about 0.23.
double ease(double delta, double rate) { return 1.0 - std::exp(-rate * delta); }

// The head anchor's height above the feet, in ground units.
float head_height(double stature) {
  return float(Stature::WORLD_SCALE * Stature::head_point({0.0f, float(Crowd::HEAD_Y), 0.0f}).y *
               stature);
}

// Null for a record that is no object, or whose look is absent or empty. The result points into
// the record, so it must not outlive it.
const engine::Value* stored_look(const engine::Value& record) {
  if (!record.is_object()) return nullptr;
  const auto at = record.find("appearance");
  return at != record.end() && at->is_object() && !at->empty() ? &*at : nullptr;
}

}  // namespace

Crowd::Crowd() : bake_(&CrowdBake::shared()) {}
// Only the address is kept, so the bake must outlive the crowd.
Crowd::Crowd(const CrowdBake& bake) : bake_(&bake) {}
Crowd::~Crowd() = default;

// Must run before people are put: put returns at once while world_ is null, and batch_for gives a
// batch its scene node only when it creates the batch.
void Crowd::setup(engine::World& world, engine::NodeId parent, std::shared_ptr<engine::Mesh> shadow,
                  std::shared_ptr<const engine::Material> shadow_paint) {
  world_ = &world;
  parent_ = parent;
  skin_material();
  shadows_ = std::make_shared<engine::MultiMesh>(std::move(shadow), 0);
  shadows_->material = std::move(shadow_paint);
  shadows_->fixed_bounds = bounds;
  engine::Node3D s;
  s.kind = engine::Node3D::Kind::MULTIMESH;
  s.name = "CrowdShadows";
  s.parent = parent;
  s.multimesh = shadows_;
  s.layers = SHADOW_LAYER;
  s.shadow = engine::ShadowCasting::OFF;
  s.render_priority = -1;  // under the people
  s.visible = false;
  shadows_node_ = world.add(std::move(s));
}

// Starts a frame and has to come before its put calls. It resets the counters but keeps the
// batches and their instance storage, so submit grows an array only when a batch exceeds its
// earlier peak.
void Crowd::begin(const engine::Camera& camera, float width, float height, float margin,
                  double stature) {
  ++frame_;
  uploaded_ = false;
  width_ = std::max(width, 1.0f);
  height_ = std::max(height, 1.0f);
  view_projection_ = engine::multiply(engine::projection_matrix(camera, width_ / height_),
                                      engine::view_matrix(camera));
  left_ = -margin;
  top_ = -margin;
  right_ = width_ + margin;
  bottom_ = height_ + margin;
  double view_height = camera.ortho_height;
  // Height of the view at the target's distance; degrees * PI / 360 is half the field of view in
  // radians. At 10 units and 60 degrees this is 20 * tan(30°), about 11.5 units, which 1080 pixels
  // turn into about 94 pixels per unit.
  if (camera.projection == engine::Camera::Projection::PERSPECTIVE)
    view_height = 2.0 * engine::length(camera.target - camera.position) *
                  std::tan(double(camera.fov_y_degrees) * PI / 360.0);
  const double per_unit = double(height_) / std::max(0.0001, view_height);
  // The previous tier is an input to the new one, so frame_tier_ has to carry over between frames.
  frame_tier_ = crowd_rules::frame_tier(per_unit * Stature::WORLD_SCALE * Stature::HEIGHT * stature,
                                        frame_tier_);
  detail_count_ = 0;
  shadow_count_ = 0;
  for (auto& b : batches_) b->count = 0;
}

// Tests one point against the viewport widened by the margin. With width 1000 and margin 50, an
// ndc.x of 1.08 maps to pixel 1040 and still counts. put passes the feet, so the margin has to
// cover the body around them.
bool Crowd::on_screen(engine::Vec3 p) const {
  const engine::Vec3 ndc = engine::project_point(view_projection_, p);
  const float x = (ndc.x * 0.5f + 0.5f) * width_, y = (0.5f - ndc.y * 0.5f) * height_;
  return x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
}

// Tier 0 is handed out first come, first served until the budget is spent, so the order of the put
// calls decides who gets it. put asks after the screen test, so people out of view use none of the
// budget.
int Crowd::claim_tier() {
  if (frame_tier_ == 1) return 1;
  return detail_count_++ < DETAIL_BUDGET ? 0 : 1;
}

// The id and look are taken when the anchor is first seen; later calls refresh just the anchor. A
// changed stored look therefore does not reach m.look until unregister drops the member.
CrowdMember& Crowd::person(const CrowdAnchor& anchor, std::int64_t id, const engine::Value* look) {
  auto [at, fresh] = members_.try_emplace(anchor.node);
  CrowdMember& m = at->second;
  m.anchor = anchor;
  if (fresh) {
    m.id = id;
    m.look = look ? Appearance::normalize(*look) : resident_look(id);
  }
  return m;
}

void Crowd::log_missing(const std::string& key) {
  // Assembly repeats whenever a person's tier or gear changes, so reported keys are remembered and
  // each is logged once.
  if (std::find(missing_.begin(), missing_.end(), key) != missing_.end()) return;
  missing_.push_back(key);
  engine::log_error("CROWD: the crowd library has no part " + key + "; it is left out");
}

// Finds or creates the batch for a key and returns its index, or -1 when the bake lacks the mesh.
// Mesh and tint count only on creation. Members store these indices in parts, so batches_ must not
// be reordered or shrunk while they are held.
int Crowd::batch_for(const std::string& key, const std::string& mesh_key, engine::Color tint) {
  if (auto at = batch_index_.find(key); at != batch_index_.end()) return at->second;
  const auto mesh = bake_->meshes.find(mesh_key);
  if (mesh == bake_->meshes.end()) return -1;
  auto b = std::make_unique<Batch>();
  b->key = key;
  b->tint = tint;
  b->multimesh = std::make_shared<engine::MultiMesh>(mesh->second, 0);
  b->multimesh->material = skin_material();
  b->multimesh->fixed_bounds = bounds;
  if (world_) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MULTIMESH;
    std::string name = key;
    std::replace(name.begin(), name.end(), '/', '_');
    n.name = name;
    n.parent = parent_;
    n.multimesh = b->multimesh;
    n.shadow = engine::ShadowCasting::OFF;
    n.visible = false;
    b->node = world_->add(std::move(n));
  }
  batches_.push_back(std::move(b));
  batch_index_[key] = int(batches_.size()) - 1;
  return int(batches_.size()) - 1;
}

// Rebuilds the list of batch indices that submit walks. It reads the hat, armour and hand from the
// member, so the caller must store the new values first.
void Crowd::assemble(CrowdMember& m, int tier, const engine::Value* town_look) {
  m.tier = tier;
  m.parts.clear();
  const AppearanceRecord& look = m.look;
  const std::string tiered = "/" + std::to_string(tier);
  const auto add = [&](const std::string& key, bool full_hair_part) {
    // An exact key wins; otherwise the tier is appended, so "Brow_03" at tier 1 becomes
    // "Brow_03/1". Uncovered hair uses "/0" at either tier.
    const std::string wanted =
        bake_->has(key) ? key : key + (full_hair_part ? std::string("/0") : tiered);
    const int b = batch_for(wanted, wanted, engine::WHITE);
    if (b < 0) {
      log_missing(wanted);
      return;
    }
    m.parts.push_back(b);
  };
  m.full_hair = m.hat.empty() || (town_look && TownAttire::keeps_full_hair(*town_look));
  std::string hair = engine::get_text(look, "hair");
  // Under a hat that does not keep full hair, the prefix is swapped for the covered one and the
  // rest of the name stays, so the style still matches.
  if (!m.full_hair && hair.starts_with(figure::HAIR_PREFIX))
    hair = std::string(figure::COVERED_PREFIX) + hair.substr(figure::HAIR_PREFIX.size());
  add(std::string(figure::BASE_KEY) + std::to_string(engine::get_int(look, "eyes")), false);
  if (!hair.empty()) add(hair, m.full_hair);
  add(engine::get_text(look, "outfit"), false);
  char brow[16];
  // The stored brow index counts from zero but part names count from one: 2 gives "Brow_03".
  std::snprintf(brow, sizeof(brow), "Brow_%02d", int(engine::get_int(look, "brows")) + 1);
  add(brow, false);
  if (!m.hat.empty()) add(m.hat, false);
  for (const std::string* item : {&m.armor, &m.hand, &m.seat}) {
    if (item->empty()) continue;
    // Both blades share the mesh "blade". Separate batch keys keep them in separate batches, since
    // the tint belongs to the batch.
    if (*item == "bronze_blade" || *item == "steel_blade") {
      const engine::Color tint = engine::Color::rgb8(*item == "bronze_blade" ? 0xdec09a : 0xb6d6e2);
      if (const int b = batch_for(*item, "blade", tint); b >= 0) m.parts.push_back(b);
    } else if (bake_->has(*item)) {
      m.parts.push_back(batch_for(*item, *item, engine::WHITE));
    } else {
      log_missing(*item);
    }
  }
}

// A hidden person keeps the instance slots but gets a matrix that collapses the mesh to a point,
// so the other indices need not move. It reads m.basis, which submit must have set.
engine::Mat4 Crowd::shown(const CrowdMember& m) const {
  if (world_ && !world_->visible_in_tree(m.anchor.node)) {
    engine::Mat4 zero = m.basis;
    for (int i = 0; i < 12; ++i) zero.m[i] = 0.0f;
    return zero;
  }
  return m.basis;
}

// Takes the next free index in the batch of each part. The slots hold for this frame alone,
// because begin sets the counts back to zero; drawn_frame records which frame they belong to.
void Crowd::submit(CrowdMember& m, const engine::Mat4& basis, bool hidden) {
  m.basis = basis;
  m.slots.clear();
  m.drawn_frame = frame_;
  for (int b : m.parts) {
    Batch& batch = *batches_[std::size_t(b)];
    const int index = batch.count++;
    if (int(batch.instances.size()) < batch.count) batch.instances.resize(std::size_t(batch.count));
    m.slots.push_back({b, index});
  }
  m.shadow_slot = shadow_count_++;
  if (int(shadow_transforms_.size()) < shadow_count_)
    shadow_transforms_.resize(std::size_t(shadow_count_));
  // The shadow follows its own node's transform, not the body's basis. A person without a visible
  // shadow still occupies a slot, with a collapsed matrix.
  engine::Mat4 shadow =
      world_ && m.anchor.shadow ? world_->global_transform(m.anchor.shadow) : engine::Mat4{};
  // A person without a ground-shadow node casts none (not one at the world's origin).
  if (hidden || !m.anchor.shadow)
    for (int i = 0; i < 12; ++i) shadow.m[i] = 0.0f;
  shadow_transforms_[std::size_t(m.shadow_slot)] = shadow;
  for (const CrowdSlot& s : m.slots) write(m, s);
}

void Crowd::write(const CrowdMember& m, const CrowdSlot& s) {
  Batch& b = *batches_[std::size_t(s.batch)];
  CrowdInstance& i = b.instances[std::size_t(s.index)];
  i.transform = shown(m);
  i.custom = CrowdPose::pack(m.row, m.dye_row, m.grey, m.skin, m.previous_row, m.transition_left);
  i.color = b.tint;
  // Alpha carries the glance instead of opacity: -MAX_TURN maps to 0, straight ahead to 0.5 and
  // +MAX_TURN to 1. It replaces whatever alpha the tint had.
  i.color.a = float(0.5 + m.glance / (2.0 * Gaze::MAX_TURN));
}

// Pose, phase and tool strikes advance even for people off screen, so they re-enter in mid-motion;
// only assembly and submission are skipped for them.
void Crowd::put(const CrowdAnchor& anchor, const Puppet& puppet, double delta, int day,
                MapPoint target, bool chatting) {
  if (!world_ || !world_->alive(anchor.node)) return;
  const engine::Value& r = puppet.record;
  const std::int64_t id = engine::get_int(r, "id", std::int64_t(anchor.node));
  // 1. The record, with the resident's stored look or the one drawn from its id.
  CrowdMember& m = person(anchor, id, stored_look(r));
  // 2. This frame's step on the ground.
  const engine::Vec3 at = engine::translation_of(world_->global_transform(anchor.node));
  const MapPoint point{at.x, at.z};
  const bool first_pose = m.clip.empty();
  // Without a last position the step is zero, so a person's first frame never counts as walking.
  const MapPoint d = m.last ? MapPoint{point.x - m.last->x, point.y - m.last->y} : MapPoint{};
  m.last = point;
  const double step2 = d.x * d.x + d.y * d.y, step = std::sqrt(step2);
  const bool stepping = step2 > 1e-10;
  const bool aims = std::isfinite(target.x) && std::isfinite(target.y);
  m.target = aims ? std::optional<MapPoint>(target) : std::nullopt;
  m.chatting = chatting;
  // 3. Facing.
  const std::string kind = engine::get_text(r, "work_kind");
  const bool working = puppet.activity == "work";
  std::optional<double> wanted;
  // The first matching case wins. Cart yaw ranks above the direction of travel, so a person with a
  // cart may move against their facing, which step 8 checks for. If no case matches, the yaw stays
  // as it is.
  if (puppet.activity == "eat" && r.contains("eat_yaw")) {
    wanted = engine::get_real(r, "eat_yaw");
  } else if (chatting && aims) {
    wanted =
        std::atan2(target.x - point.x, target.y - point.y) + engine::get_real(r, "face") * 0.13;
  } else if (working && (kind == "timber" || kind == "quarry") && r.contains("resource_yaw")) {
    wanted = engine::get_real(r, "resource_yaw");
  } else if (working && r.contains("work_yaw")) {
    wanted = engine::get_real(r, "work_yaw");
  } else if (puppet.show_cart && r.contains("cart_yaw")) {
    wanted = engine::get_real(r, "cart_yaw");
  } else if (stepping) {
    // Yaw 0 faces +z and PI / 2 faces +x, hence x as the first argument; MapPoint's y is the
    // world's z.
    wanted = std::atan2(d.x, d.y);
  } else if (r.contains("idle_yaw")) {
    wanted = engine::get_real(r, "idle_yaw");
  } else if (chatting || puppet.combat_clip == "BowShoot" || puppet.combat_clip == "SwordSlash" ||
             first_pose) {
    wanted = crowd_rules::screen_bearing(engine::get_real(r, "face"), engine::get_bool(r, "rear"));
  }
  if (wanted)
    m.yaw = wrap(first_pose ? *wanted : m.yaw + wrap(*wanted - m.yaw) * ease(delta, 16.0));
  // 4. Glance, stature and the head anchor.
  const float goal = Gaze::glance_angle(
      {float(point.x), float(point.y)}, float(m.yaw),
      aims ? engine::Vec2{float(target.x), float(target.y)} : engine::Vec2{NAN, NAN});
  m.glance += (goal - m.glance) * ease(delta, 6.0);
  m.stature = engine::get_real(r, "young_until", -1.0) > day ? 0.82 : 1.0;
  if (anchor.head && world_->alive(anchor.head))
    world_->set_transform(anchor.head, engine::translation({0.0f, head_height(m.stature), 0.0f}));
  // 5. The pause after a walk.
  m.walk_pause = stepping || puppet.activity != "walk" ? 0.0 : m.walk_pause + delta;
  // 6. Clip and hand.
  const crowd_rules::ClipChoice choice =
      crowd_rules::clip_and_hand(puppet, stepping, m.walk_pause, m.clip, *bake_);
  const CrowdClip* clip = bake_->clip(choice.clip);
  // m.clip keeps the chosen name even when Idle stands in for it; otherwise the comparison below
  // would see a new clip every frame and restart the blend.
  if (!clip) clip = bake_->clip("Idle");
  const CrowdClip fallback;
  const CrowdClip& c = clip ? *clip : fallback;
  const double length = std::max(1e-3, c.seconds);
  // 7. A new clip blends from the last row and starts at the person's own phase.
  if (choice.clip != m.clip) {
    // m.row is still last frame's row, as step 11 has not run yet.
    m.previous_row = m.row;
    m.transition_left = first_pose ? 0.0 : BLEND_SECONDS;
    // Spreads neighbouring ids over the clip: ids 1, 2 and 3 start at about 0.62, 0.24 and 0.85 of
    // its length, so they do not move in unison.
    m.phase = frac(double(id) * 0.618034) * length;
    m.clip = choice.clip;
  } else {
    m.transition_left = std::max(0.0, m.transition_left - delta);
  }
  // 8. Advance.
  const double before = m.phase;
  const std::string action = working ? engine::get_text(r, "work_action") : "";
  const bool walk = m.clip == "travel/Walk" || m.clip == "work/CarryWalk";
  double travel = 0.0;
  if (walk) {
    const double rate = m.clip == "travel/Walk"
                            ? figure::cadence(false, float(length), float(bake_->walk_stride),
                                              float(Stature::WORLD_SCALE * m.stature))
                            : figure::WALK_PLAYBACK;
    // Walking advances by ground covered, not by time, which ties the legs to the movement. A jump
    // of MAX_VISUAL_STEP or more adds nothing, so a relocated person's legs do not spin.
    travel = step < MAX_VISUAL_STEP ? rate / figure::WALK_PACE * step : 0.0;
  }
  const bool cutting = choice.hand.ends_with("_axe") || choice.hand.ends_with("_pick");
  // Combat, gestures and a given work cycle set the phase outright from outside progress; the
  // other cases add to it.
  if (!puppet.combat_clip.empty()) {
    m.phase = puppet.combat_elapsed * figure::combat_rate(puppet.combat_clip);
  } else if (working && !action.empty()) {
    m.phase = crowd_rules::gesture_phase(action, engine::get_real(r, "work_progress")) * length;
  } else if (working && cutting) {
    // One full clip per AXE_CYCLE seconds, whatever the clip's own length.
    m.phase += delta * length / AXE_CYCLE;
  } else if (working && puppet.work_cycle >= 0.0) {
    m.phase = puppet.work_cycle * length;
  } else if (walk) {
    // The dot product of the step with the facing (sin, cos) is negative when the person moves
    // backwards; the walk then plays in reverse.
    const bool backwards =
        puppet.show_cart && stepping && d.x * std::sin(m.yaw) + d.y * std::cos(m.yaw) < 0.0;
    m.phase += backwards ? -travel : travel;
  } else {
    m.phase += delta;
  }
  // 10. The strike of a contracted worker's tool.
  if (working && action.empty() && puppet.combat_clip.empty() && bench_contact.size() > 0 &&
      crowd_rules::strikes(kind) && (engine::get_int(r, "contract", -1) >= 0 || kind == "mine")) {
    const double marker =
        m.clip == "work/BuildHammer" ? bake_->contact_seconds : bake_->lift_seconds;
    if (crowd_rules::crossed(before, m.phase, marker, length)) bench_contact.emit(r);
  }
  // 11. The row.
  double x = !action.empty() ? std::clamp(m.phase / length, 0.0, 1.0) : frac(m.phase / length);
  if (m.clip == "work/PickUp" && action.empty()) x = crowd_rules::pickup_hold(x);
  m.row = crowd_rules::row_at(c, x);
  // 12. Off screen: not drawn.
  if (!on_screen(at)) {
    m.slots.clear();
    m.shadow_slot = -1;
    return;
  }
  // 13. Hat, armour and dye; the tier, the parts, the instances and the shadow.
  const bool town = r.contains("town_id");
  const engine::Value* town_look = town ? stored_look(r) : nullptr;
  const std::string hat = town ? (town_look ? TownAttire::head_key_for(*town_look) : "")
                               : std::string(Appearance::head_model(engine::get_text(r, "head")));
  const std::string armor =
      town ? (town_look ? TownAttire::gear_key_for(*town_look) : "") : engine::get_text(r, "body");
  const std::string outfit = engine::get_text(m.look, "outfit");
  const auto pos = std::find(bake_->outfits.begin(), bake_->outfits.end(), outfit);
  // A clothing colour in the record overrides the palette of the look. Rows are grouped by outfit:
  // index 2 with slot 3 is two whole blocks plus 3. An unlisted outfit uses the first block.
  const int slot = r.contains("clothing_color")
                       ? crowd_rules::clothing_slot(engine::get_text(r, "clothing_color"))
                       : int(engine::get_int(m.look, "palette"));
  const int dye = int(pos == bake_->outfits.end() ? 0 : pos - bake_->outfits.begin()) *
                      figure::DYE_ROWS_PER_OUTFIT +
                  slot;
  const int tier = claim_tier();
  // Assembly builds strings and looks up keys, so it runs only when something it depends on, or
  // the dye, has changed, or no parts exist yet.
  if (m.tier != tier || m.hat != hat || m.armor != armor || m.hand != choice.hand ||
      m.dye_row != dye || m.parts.empty()) {
    m.hat = hat;
    m.armor = armor;
    m.hand = choice.hand;
    m.dye_row = dye;
    assemble(m, tier, town_look);
  }
  // Breadth widens x and z but leaves the height alone. Scaling applies first, then the turn, then
  // the move to the feet.
  const float s = float(Stature::WORLD_SCALE * m.stature), b = float(m.breadth) * s;
  const engine::Mat4 basis = engine::multiply(
      engine::translation(at), engine::multiply(engine::rotation(float(m.yaw), {0.0f, 1.0f, 0.0f}),
                                                engine::scaling({b, s, b})));
  // The flag hides just the shadow; write finds out the body's visibility through shown.
  submit(m, basis, !world_->visible_in_tree(anchor.node));
}

// Null for an unknown anchor. The pointer is dead once that anchor is unregistered.
const CrowdMember* Crowd::member(engine::NodeId anchor) const {
  const auto at = members_.find(anchor);
  return at == members_.end() ? nullptr : &at->second;
}

// Instances already submitted stay in their batches until the next begin. A later put with the
// same anchor starts a new member, with a fresh look and first pose.
void Crowd::unregister(engine::NodeId anchor) { members_.erase(anchor); }

}  // namespace vellmar
