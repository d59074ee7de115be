// What the battle board puts on the board and plays there: the dressed figures with their stats
// labels and pennants, the device models, a turret's recoil, dust puffs and the raiders'
// brandish.
#include <algorithm>
#include <mutex>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

namespace vellmar::view {

namespace BS = BattleShapes;

namespace {

// Indexed by the role after role_of has clamped it, so this table and the palettes need an entry
// for each role from 0 to 2.
constexpr const char* RAIDER_OUTFITS[3] = {"Outfit_M01", "Outfit_M02", "Outfit_M03"};
constexpr int RAIDER_PALETTES[3] = {2, 1, 0};
// Gives raiders other look numbers and crowd ids than defenders with the same id: ally 4 stays 4,
// raider 4 becomes 134.
constexpr int RAIDER_LOOK_OFFSET = 130;

// The work clips (sword, bow, hit) the figures play as "work/<clip>", read once; null when the
// file cannot be read (logged once: the figures then only idle and walk).
std::shared_ptr<const engine::ClipLibrary> work_clips() {
  static std::once_flag once;
  static std::shared_ptr<const engine::ClipLibrary> clips;
  // A failed read counts as the one run too, so it is not tried again and later figures also get
  // null.
  std::call_once(once, [] {
    engine::ModelAsset asset;
    std::string error;
    const std::string file = engine::resource_file(figure::MOTIONS);
    if (!file.empty() && engine::load_model(file, asset, &error))
      clips = asset.clips;
    else
      engine::log_error("BATTLEFIELD_MOTIONS: " + (error.empty() ? file : error));
  });
  return clips;
}

std::int64_t role_of(const engine::Value& who) {
  return std::clamp<std::int64_t>(engine::get_int(who, "role"), 0, 2);
}

}  // namespace

// Dresses and scales the actor before it enters the world, then adds what needs its animator,
// bones or root: the work clips, gear, pennant, label and two marker nodes. Raiders take the
// outfit and palette of their role, and an "appearance" in their record is not read. A defender's
// non-empty appearance replaces the whole generated look.
std::unique_ptr<BoardFigure> Battlefield::make_actor(const engine::Value& who, bool enemy,
                                                     engine::NodeId parent, bool outdoors) {
  auto figure = std::make_unique<BoardFigure>(world_);
  Actor& actor = figure->actor;
  actor.village_lighting = outdoors;
  const engine::Value gear = Defense::equipment(who, enemy);
  const std::int64_t id = engine::get_int(who, "id");
  const std::int64_t role = role_of(who);
  // Kept unclamped, unlike the role that picks the outfit: a raider of role 7 is dressed as role 2
  // but gets no pennant, which goes to role 1 exactly.
  figure->role = engine::get_int(who, "role");
  engine::Value look = Crowd::resident_look(id + (enemy ? RAIDER_LOOK_OFFSET : 0));
  if (enemy) {
    look["sex"] = "M";
    look["outfit"] = RAIDER_OUTFITS[role];
    look["palette"] = RAIDER_PALETTES[role];
  } else if (const engine::Value* own = engine::find(who, "appearance");
             own != nullptr && own->is_object() && !own->empty()) {
    look = *own;
  }
  figure->look = Appearance::with_head(look, engine::get_text(gear, "head"));
  figure->id = id + (enemy ? RAIDER_LOOK_OFFSET : 0);
  figure->body = engine::get_text(gear, "body");
  figure->hand = engine::get_text(gear, "weapon");
  actor.apply_appearance(figure->look);
  actor.scale = BS::FIGURE_SCALE;
  actor.enter(world_, parent);
  // An actor that did not enter goes back with its label, pennant and marker ids still 0, so
  // callers must check entered() before they use its animator.
  if (!actor.entered()) return figure;
  if (auto clips = work_clips()) actor.animator()->player().add_library("work", clips);
  figure->gear.display(*figure, engine::get_text(gear, "body"), engine::get_text(gear, "weapon"));

  if (enemy && figure->role == 1) {
    const engine::NodeId pennant =
        Fort::finish(world_, materials_, BS::pennant(), actor.root(), "Pennant");
    figure->pennant = pennant;
  }
  engine::Node3D label;
  label.kind = engine::Node3D::Kind::LABEL;
  label.name = "Health";
  label.parent = actor.root();
  label.shadow = engine::ShadowCasting::OFF;
  label.transform = engine::translation({0.0f, BS::LABEL_HEIGHT, 0.0f});
  label.label.billboard = true;
  label.label.depth_test = false;
  label.label.color = engine::Color::rgb8(enemy ? 0xFFB8A5 : 0xDCF8D4);
  label.label.outline = 9.0f;
  label.label.outline_color = engine::Color::rgb8(0x394339);
  // This size and the font size last until set_stats first runs, which puts 0.012 and 40 in their
  // place.
  label.label.pixel_size = 0.008f;
  label.label.font_size = 24.0f;
  figure->health = world_.add(std::move(label));
  // The point the gate complex opens around: the torso, moving with the figure.
  engine::Node3D centre;
  centre.name = "Torso";
  centre.parent = actor.root();
  centre.transform = engine::translation({0.0f, figure::TORSO_HEIGHT, 0.0f});
  figure->center = world_.add(std::move(centre));
  // The soft blot the crowd lays under the figure: about a cell across, just above the ground.
  engine::Node3D blot;
  blot.name = "GroundShadow";
  blot.parent = actor.root();
  // The blot inherits the actor's scale, and dividing the lift by it keeps the height at 0.03: at
  // a scale of 0.5 the lift would be 0.06, and 0.06 * 0.5 is 0.03. The 1.9 widths are not divided,
  // so they follow the figure's size.
  blot.transform = engine::multiply(engine::translation({0.0f, 0.03f / BS::FIGURE_SCALE, 0.0f}),
                                    engine::scaling({1.9f, 1.0f, 1.9f}));
  figure->ground_shadow = world_.add(std::move(blot));
  return figure;
}

void Battlefield::set_stats(engine::World& world, engine::NodeId label, const engine::Value& who,
                            bool enemy) {
  engine::Node3D* n = world.node(label);
  if (!n || n->kind != engine::Node3D::Kind::LABEL) return;
  n->label.font_size = 40.0f;
  n->label.pixel_size = 0.012f;
  std::string text = BS::stats_text(who, enemy);
  if (n->label.text != text) n->label.text = std::move(text);
}

engine::NodeId Battlefield::make_device(int kind, const std::string& part, engine::NodeId parent) {
  return Fort::finish(world_, materials_, BS::device(kind, part), parent, "Device");
}

void Battlefield::recoil_device(int slot, bool heavy) {
  if (!built || !mount_of(slot)) return;
  // A new shot replaces a kick still running in that slot, so kicks from quick fire do not pile
  // up.
  std::erase_if(recoils_, [&](const Recoil& r) { return r.slot == slot; });
  const float seconds = heavy ? 0.19f : 0.12f;
  recoils_.push_back({slot, heavy ? 0.14f : 0.055f, seconds, seconds});
  // A step of zero time runs the new kick through the usual update now, without using up any of
  // its duration.
  step_recoils(0.0f);
}

void Battlefield::combat_puff(engine::Vec3 at, engine::Color tint, bool heavy) {
  const bool reduced = render_scale < BS::REDUCED_SCALE;
  // At the cap the puff is silently dropped. The count goes up only once the emitter's node is
  // found, so a burst that could not be made takes no place under the cap.
  if (puff_count >= BS::puff_cap(render_scale)) return;
  if (!puff_mesh) {
    puff_mesh = engine::Mesh::make(engine::ellipsoid_mesh(0.07f, 0.12f, 5, 2));
    auto paint = std::make_shared<engine::Material>();
    paint->albedo_source = engine::AlbedoSource::VERTEX_COLOR;
    paint->blend = engine::BlendMode::ALPHA;
    // Translucent puffs that wrote depth would hide parts of others drawn after them from farther
    // back.
    paint->depth_write = false;
    puff_paint_ = paint;
  }
  const BS::PuffBurst b = BS::puff_burst(heavy, reduced);
  engine::ParticleEmitter e;
  e.mesh = puff_mesh;
  e.material = puff_paint_;
  e.count = b.count;
  e.explosiveness = 1.0f;
  e.lifetime = b.lifetime;
  e.direction = {0.0f, 1.0f, 0.0f};
  e.spread_degrees = 67.0f;
  e.gravity = {0.0f, -b.gravity, 0.0f};
  e.speed_min = b.speed_min;
  e.speed_max = b.speed_max;
  e.scale_min = b.scale_min;
  e.scale_max = b.scale_max;
  e.color = tint;
  // Varies the seed so that successive bursts do not all scatter alike: with 2 puffs in the list
  // and a count of 2 it is 1 + 15838 + 2 = 15841.
  e.seed = std::uint32_t(1 + puffs_.size() * 7919 + std::size_t(puff_count));
  const engine::NodeId node = world_.emit(e, root, engine::translation(at));
  engine::Node3D* n = world_.node(node);
  if (!n) return;
  n->shadow = engine::ShadowCasting::OFF;
  ++puff_count;
  // Held weakly, so this list does not keep a burst alive by itself.
  puffs_.push_back({n->burst});
}

// Both the clip and the position in it are worked out from the given time on each call, so the
// caller's clock drives the motion. Negative times count as 0.
void Battlefield::flourish(BoardFigure& figure, const engine::Value& piece, float time) {
  const std::int64_t role = engine::get_int(piece, "role");
  const float phase = BS::flourish_phase(std::max(0.0f, time), engine::get_int(piece, "id"));
  const std::string clip = BS::flourish_clip(role, phase);
  if (figure.clip() != clip) figure.play(clip, 0.16f, 1.0f);
  if (clip != "Idle" && figure.actor.entered()) {
    engine::ClipPlayer& player = figure.actor.animator()->player();
    // The name check covers a clip that did not start, for instance without the work library; the
    // seek would then move whichever clip is playing. A depth of 0.5 in a clip of 1.2 seconds
    // seeks to 0.6 seconds.
    if (player.current() == clip) player.seek(player.length() * BS::flourish_depth(role, phase));
  }
  if (figure.pennant)
    world_.set_transform(figure.pennant, engine::rotation(BS::pennant_tilt(phase), {0, 0, 1}));
}

}  // namespace vellmar::view
