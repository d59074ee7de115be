// The fights' small pieces: cached solids, forms, warning marks, the aiming lane and the
// projectiles, each built from shared meshes and materials.
#include "game/vellmar/models/view/range/range_effects.hpp"

#include <algorithm>
#include <mutex>
#include <numbers>

#include "engine/anim/gltf_model.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"

namespace vellmar::view {

// Builds the pieces of a fight as nodes under a parent the caller supplies, and keeps the animals
// moving. The simple pieces go through `part`, which hangs a mesh with an override material. Solid
// and glowing colours come from caches and are shared, while warnings and the bow's lane get a
// material each because their values change while they are shown. Animals share one loaded model
// per species but have their own `Rig`, stored in `rigs_` under the animal's node. `animate` picks
// a rig's clip, and `advance_animals` must then run regularly to move the clips on and drop the
// rigs of removed nodes.
const std::array<std::string_view, 4> RangeEffects::ANIMAL_MODELS = {
    "assets/vellmar/wildlife/Wolf.glb", "assets/vellmar/wildlife/Fox.glb",
    "assets/vellmar/wildlife/Deer.glb", "assets/vellmar/wildlife/Stag.glb"};
// Indexed by the same species number as the models: 0 wolf, 1 fox, 2 doe, 3 stag.
const std::array<float, 4> RangeEffects::ANIMAL_SCALES = {0.153f, 0.14f, 0.165f, 0.18f};
const std::array<std::string_view, 4> RangeEffects::DROPS = {"fang", "bristle", "wild_fruit",
                                                             "shed_antler"};

namespace {

constexpr float HALF_TURN = std::numbers::pi_v<float>;

engine::Color hex(std::uint32_t rgb) { return engine::Color::rgb8(rgb); }

engine::Color lightened(engine::Color c, float amount) {
  // An amount of 0 keeps the colour and 1 gives white; alpha is untouched. A channel of 0.5
  // lightened by 0.14 becomes 0.57.
  return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

// Two triangles in the ground plane, facing up, with (0, 0) at (x0, z0) and (1, 1) at (x1, z1).
std::shared_ptr<engine::Mesh> ground_quad(float x0, float x1, float z0, float z1) {
  engine::MeshData d;
  d.positions = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
  d.normals.assign(4, {0, 1, 0});
  d.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Counter-clockwise seen from above (+y).
  d.indices = {0, 2, 1, 0, 3, 2};
  return engine::Mesh::make(std::move(d));
}

// A y-up primitive laid along z (its -y end to the back).
const engine::Mat4& along_z() {
  static const engine::Mat4 turn = engine::rotation(HALF_TURN / 2.0f, {1, 0, 0});
  return turn;
}

// A species' model read once for the whole program: its skeleton, clips and the rest meshes
// and skins the animals' live meshes are made from. Null when the file cannot be read.
struct AnimalModel {
  engine::ModelAsset asset;
  // Both lists run parallel to `asset.meshes`; a mesh without a valid skin has a null entry in
  // `skins`, so the indices still match.
  std::vector<std::shared_ptr<const engine::MeshData>> rests;
  std::vector<std::shared_ptr<const engine::Skin>> skins;
};

// `species` must be 0 to 3, which `animal` ensures by clamping. A failed load also uses up the
// `once` flag, so it is logged once and later calls return null without trying the file again. The
// pointer stays valid until the program ends.
const AnimalModel* animal_model(int species) {
  static std::once_flag once[4];
  static std::unique_ptr<AnimalModel> models[4];
  std::call_once(once[species], [species] {
    auto made = std::make_unique<AnimalModel>();
    const std::string path(RangeEffects::ANIMAL_MODELS[std::size_t(species)]);
    const std::string file = engine::resource_file(path);
    std::string error;
    if (file.empty() || !engine::load_model(file, made->asset, &error)) {
      engine::log_error("RANGE_ANIMAL_MODEL: " + path + (error.empty() ? "" : ": " + error));
      return;
    }
    for (const engine::ModelMesh& m : made->asset.meshes) {
      made->rests.push_back(std::make_shared<const engine::MeshData>(m.data));
      made->skins.push_back(m.skin >= 0 && m.skin < int(made->asset.skins.size())
                                ? std::make_shared<const engine::Skin>(made->asset.skins[std::size_t(m.skin)])
                                : nullptr);
    }
    models[species] = std::move(made);
  });
  return models[species].get();
}

engine::Color toward(engine::Color from, engine::Color to, float k) {
  // A `k` of 0 gives `from` and 1 gives `to`, but alpha is kept from `from`.
  return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k, from.a};
}

struct ArrowInks {
  std::uint32_t shaft, head, vanes;
};

}  // namespace

// An animal's posed meshes and its clip player.
struct RangeEffects::Rig {
  explicit Rig(const AnimalModel& m) : model(m), animator(m.asset.skeleton) {}
  // Held by reference, which works because `animal_model` keeps its models for the whole program.
  const AnimalModel& model;
  engine::Animator animator;
  // Each live mesh with the node that shows it.
  std::vector<std::pair<engine::SkinnedMesh, engine::NodeId>> meshes;
};

// Defined here, after `Rig`, because destroying the owned rigs needs the complete type.
RangeEffects::~RangeEffects() = default;

RangeEffects::RangeEffects(engine::World& world, ModelMaterials& materials)
    : world_(world), materials_(materials) {
  // The lane starts at its parent's origin and runs one unit along +z, so scaling the parent
  // lengthens it forward from that point: a scale of (0.6, 1, 1.6) gives a lane 0.6 wide and 1.6
  // long. The ring quad is centred instead, so it grows evenly around the parent.
  lane_ = ground_quad(-0.5f, 0.5f, 0.0f, 1.0f);
  ring_ = ground_quad(-1.0f, 1.0f, -1.0f, 1.0f);
  box_ = engine::Mesh::make(engine::box_mesh({1, 1, 1}));
  // Radius 0.5 makes the sphere one unit across like the box, so `form` can use its dimensions as
  // full sizes for both.
  sphere_ = engine::Mesh::make(engine::sphere_mesh(0.5f, 8, 4));
  stone_ = engine::Mesh::make(engine::ellipsoid_mesh(0.095f, 0.17f, 6, 3));
}

std::shared_ptr<const engine::Material> RangeEffects::solid(engine::Color c) {
  // A colour asked for the first time creates an empty entry, filled below. The result is shared
  // by the pieces of that exact colour, so it must not be changed for one of them.
  auto& m = solids_[{c.r, c.g, c.b, c.a}];
  if (!m) {
    auto made = std::make_shared<engine::Material>();
    made->albedo_source = engine::AlbedoSource::COLOR;
    made->albedo = c;
    m = made;
  }
  return m;
}

// Unshaded and see-through: the wakes and the stone's streak.
std::shared_ptr<const engine::Material> RangeEffects::glow(engine::Color c) {
  auto& m = glows_[{c.r, c.g, c.b, c.a}];
  if (!m) {
    auto made = std::make_shared<engine::Material>();
    made->mode = engine::ShadingMode::UNSHADED;
    made->albedo_source = engine::AlbedoSource::COLOR;
    made->albedo = c;
    made->blend = engine::BlendMode::ALPHA;
    // Without depth writes a see-through piece does not hide what is drawn behind it afterwards.
    made->depth_write = false;
    m = made;
  }
  return m;
}

engine::NodeId RangeEffects::part(engine::NodeId parent, const std::shared_ptr<engine::Mesh>& mesh,
                                  std::shared_ptr<const engine::Material> material,
                                  const engine::Mat4& at, const char* name) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = name;
  n.parent = parent;
  n.mesh = mesh;
  n.material_override = std::move(material);
  n.transform = at;
  return world_.add(std::move(n));
}

engine::NodeId RangeEffects::form(engine::NodeId parent, engine::Vec3 point,
                                  engine::Vec3 dimensions, engine::Color colour, bool box) {
  return part(parent, box ? box_ : sphere_, solid(colour), engine::compose(point, {}, dimensions),
              "Form");
}

engine::NodeId RangeEffects::fox_trail(engine::NodeId parent) {
  engine::Node3D holder;
  holder.name = "FoxTrail";
  holder.parent = parent;
  const engine::NodeId trail = world_.add(std::move(holder));
  for (int i = 0; i < 3; ++i) {
    // The clods alternate sides and shrink toward the back: x is 0.05, -0.05, 0.05, z is 0, -0.13,
    // -0.26, and the width goes 0.25, 0.215, 0.18.
    const engine::Vec3 at{i % 2 == 0 ? 0.05f : -0.05f, 0.012f, -0.13f * i};
    const engine::Vec3 size{0.25f - 0.035f * i, 0.14f - 0.024f * i, 0.19f};
    const engine::NodeId clod = form(trail, at, size, lightened(hex(0x806046), 0.07f * i));
    // `form` takes no rotation, so the whole transform is set again with a turn of 1.8 radians
    // more per clod; `size` has to be repeated here or the scale would be lost.
    world_.set_transform(clod, engine::compose(at, engine::rotation(1.8f * i, {0, 1, 0}), size));
  }
  return trail;
}

engine::NodeId RangeEffects::warning(engine::NodeId parent, bool burrow) {
  MaterialDescription mark;
  mark.shader = "range_telegraph";
  mark.shared = false;
  // These start values also put "progress" among the material's parameters, which is how
  // `update_warning` recognises a mark.
  mark.values = {{"is_ring", {burrow ? 1.0f : 0.0f}}, {"progress", {0.0f}}, {"imminent", {0.0f}},
                 {"box_size", {1.0f, 1.0f}}};
  // `make` gives a new material each time; with a shared one, progress set on one mark would show
  // on the others.
  const std::shared_ptr<engine::Material> paint = materials_.make(mark);
  paint->blend = engine::BlendMode::ALPHA;
  paint->depth_write = false;
  const engine::NodeId id = part(parent, burrow ? ring_ : lane_, paint, {}, "Warning");
  world_.node(id)->shadow = engine::ShadowCasting::OFF;
  return id;
}

void RangeEffects::update_warning(engine::NodeId mark, float progress, float imminent,
                                  engine::Vec2 box_size) {
  engine::Node3D* n = world_.node(mark);
  // A mark whose node is gone is ignored, and so is a node without "progress", such as the bow's
  // lane.
  if (!n || !n->material_override || !n->material_override->params.count("progress")) return;
  // Each mark owns its material (made unshared above), so it may change it.
  auto& paint = const_cast<engine::Material&>(*n->material_override);
  paint.set("progress", engine::ShaderParam::real(std::clamp(progress, 0.0f, 1.0f)));
  paint.set("imminent", engine::ShaderParam::real(std::clamp(imminent, 0.0f, 1.0f)));
  // A size of (0, 0) means no change: the last one set stays.
  if (box_size.x != 0.0f || box_size.y != 0.0f) {
    paint.set("box_size", engine::ShaderParam::vec2(box_size));
  }
}

engine::NodeId RangeEffects::bow_reticle(engine::NodeId parent) {
  MaterialDescription lane;
  lane.shader = "bow_reticle";
  lane.shared = false;
  // The owner of the reticle changes "charge" through the node's override material, which belongs
  // to this reticle alone.
  lane.values = {{"charge", {0.0f}}};
  const std::shared_ptr<engine::Material> paint = materials_.make(lane);
  paint->blend = engine::BlendMode::ALPHA;
  paint->depth_write = false;
  const engine::NodeId id = part(parent, lane_, paint, {}, "BowReticle");
  world_.node(id)->shadow = engine::ShadowCasting::OFF;
  return id;
}

engine::NodeId RangeEffects::arrow_projectile(engine::NodeId parent, bool hostile, bool stone,
                                              bool charged, bool fang) {
  engine::Node3D holder;
  holder.name = stone ? "Stone" : "Arrow";
  holder.parent = parent;
  const engine::NodeId flying = world_.add(std::move(holder));
  // Turns off shadow casting for a part; the stone's rock is the one piece here not passed through
  // it.
  const auto quiet = [&](engine::NodeId id) {
    world_.node(id)->shadow = engine::ShadowCasting::OFF;
    return id;
  };
  // A stone returns early, so `hostile`, `charged` and `fang` have no effect on it.
  if (stone) {
    part(flying, stone_, solid(hex(0x8c7c68)), engine::compose({}, {}, {1.12f, 0.85f, 1.0f}), "Rock");
    static const auto streak = engine::Mesh::make(engine::box_mesh({0.055f, 0.032f, 0.24f}));
    quiet(part(flying, streak, glow({0.84f, 0.76f, 0.62f, 0.42f}), engine::translation({0, 0, -0.16f}),
               "Streak"));
    return flying;
  }
  // `hostile` is tested first, so a hostile arrow keeps its own colours even with `fang` set.
  const ArrowInks inks = hostile ? ArrowInks{0x472a23, 0xc0c7d0, 0xe03f2e}
                         : fang  ? ArrowInks{0x7c5c3d, 0xf5ecd4, 0xd64b38}
                                 : ArrowInks{0xd2b478, 0xdce6ee, 0xf8f3e6};
  static const auto shaft = engine::Mesh::make(engine::cylinder_mesh(0.016f, 0.012f, 0.36f, 6));
  static const auto head = engine::Mesh::make(engine::cylinder_mesh(0.032f, 0.002f, 0.085f, 4));
  static const auto vane = engine::Mesh::make(engine::box_mesh({0.072f, 0.005f, 0.092f}));
  quiet(part(flying, shaft, solid(hex(inks.shaft)), along_z(), "Shaft"));
  // The projectile flies toward +z: the head's narrow end points forward, and its centre at 0.21
  // puts it over the front end of the shaft at 0.18.
  quiet(part(flying, head, solid(hex(inks.head)), engine::multiply(engine::translation({0, 0, 0.21f}), along_z()),
             "Head"));
  quiet(part(flying, vane, solid(hex(inks.vanes)), engine::translation({0, 0, -0.14f}), "Vane"));
  // The same flat vane given a quarter turn about z, so the two cross at the tail.
  quiet(part(flying, vane, solid(hex(inks.vanes)),
             engine::multiply(engine::translation({0, 0, -0.14f}), engine::rotation(HALF_TURN / 2.0f, {0, 0, 1})),
             "Vane"));
  const float length = charged ? 0.72f : 0.44f, radius = charged ? 0.034f : 0.021f;
  // Both key values follow `charged`, so two wake meshes at most are made and then reused; the
  // colour comes from the material.
  auto& wake = wakes_[{length, radius}];
  // Wide at the arrow's end (the top, turned forward), down to a point at the tail.
  if (!wake) wake = engine::Mesh::make(engine::cylinder_mesh(0.002f, radius, length, 6));
  // `hostile` decides the colour before `charged` does, but a hostile charged arrow still gets the
  // longer wake.
  const engine::Color trail = hostile   ? engine::Color{1.0f, 0.36f, 0.24f, 0.64f}
                              : charged ? engine::Color{1.0f, 0.88f, 0.44f, 0.76f}
                                        : engine::Color{0.99f, 0.96f, 0.84f, 0.5f};
  // Half the length is added to the offset so that the wake's front meets the shaft's tail at
  // -0.18 whatever its length: a plain one is centred at -0.40 and ends at -0.62, a charged one at
  // -0.54 and ends at -0.90.
  quiet(part(flying, wake, glow(trail),
             engine::multiply(engine::translation({0, 0, -0.18f - length / 2.0f}), along_z()), "Wake"));
  return flying;
}

engine::NodeId RangeEffects::animal(engine::NodeId parent, int species, bool boss) {
  // Out-of-range numbers take the nearest species, so 7 gives the stag; the tables and the model
  // cache below are indexed without further checks.
  species = std::clamp(species, 0, 3);
  engine::Node3D holder;
  holder.name = "Animal";
  holder.parent = parent;
  const engine::NodeId id = world_.add(std::move(holder));
  const AnimalModel* model = animal_model(species);
  // Without a model the caller still gets a valid but bare node. It has no rig, so `animator`
  // gives null and `animate` false for it.
  if (!model) return id;
  engine::Node3D body;
  body.name = "Model";
  body.parent = id;
  const float scale = ANIMAL_SCALES[std::size_t(species)];
  // The scale sits on a node of its own, leaving the returned node's transform free for the
  // caller.
  body.transform = engine::scaling({scale, scale, scale});
  const engine::NodeId model_node = world_.add(std::move(body));
  auto rig = std::make_unique<Rig>(*model);
  rig->animator.player().add_library("", model->asset.clips);
  for (std::size_t i = 0; i < model->asset.meshes.size(); ++i) {
    const engine::ModelMesh& m = model->asset.meshes[i];
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = m.name;
    n.parent = model_node;
    // The rest mesh and skin are shared, but the live mesh is this animal's own, so two wolves can
    // hold different poses.
    engine::SkinnedMesh skinned(model->rests[i], model->skins[i]);
    if (skinned.empty()) continue;
    n.mesh = skinned.live();
    // In glTF the joints place a skinned mesh and its node's transform is ignored; only an
    // unskinned mesh needs it.
    if (!model->skins[i]) n.transform = m.transform;
    for (int source : m.materials) {
      std::shared_ptr<const engine::Material> paint;
      if (source >= 0 && source < int(model->asset.materials.size())) {
        const engine::Color albedo = model->asset.materials[std::size_t(source)].base_color;
        // Each boss gets new tinted paints, while ordinary animals share one per base colour in
        // `animal_paints_`.
        if (boss) {
          paint = FaunaPaint::make(toward(albedo, BOSS_TINT, BOSS_BLEND));
        } else {
          auto& shared = animal_paints_[{albedo.r, albedo.g, albedo.b, albedo.a}];
          if (!shared) shared = FaunaPaint::make(albedo);
          paint = shared;
        }
      }
      // Added even when null because the material index was invalid, so that the later paints stay
      // on their own surfaces.
      n.surface_overrides.push_back(std::move(paint));
    }
    const engine::NodeId mesh_node = world_.add(std::move(n));
    rig->meshes.emplace_back(std::move(skinned), mesh_node);
  }
  // The rig must be stored before `animate`, which finds it by the node's id.
  Rig& placed = *(rigs_[id] = std::move(rig));
  animate(id, "Idle");
  // Posed at once, so an animal made between frames does not show its rest pose.
  placed.animator.update(0.0f);
  for (auto& [mesh, node] : placed.meshes) mesh.update(placed.animator.pose());
  return id;
}

engine::ClipPlayer* RangeEffects::animator(engine::NodeId animal) {
  const auto found = rigs_.find(animal);
  return found == rigs_.end() ? nullptr : &found->second->animator.player();
}

bool RangeEffects::animate(engine::NodeId animal, const std::string& action, float playback) {
  engine::ClipPlayer* player = animator(animal);
  if (!player) return false;
  const std::string clip = std::string(CLIP_PREFIX) + action;
  // A clip already playing is not restarted, so repeating the same action only updates the speed;
  // a clip that has stopped is started again.
  if (player->current() != clip || !player->playing()) {
    // The first clip starts without a blend, as there is no earlier one to blend from. If the clip
    // cannot be played, the speed is left as it was.
    if (!player->play(clip, player->current().empty() ? 0.0f : CLIP_BLEND)) return false;
  }
  player->set_speed_scale(playback);
  return true;
}

void RangeEffects::advance_animals(float dt) {
  for (auto it = rigs_.begin(); it != rigs_.end();) {
    // Removing an animal's node is enough for its owner: the rig is dropped here on the next call.
    if (!world_.node(it->first)) {
      it = rigs_.erase(it);
      continue;
    }
    Rig& rig = *it->second;
    // The clip's time runs on for hidden animals too, so one that comes back into view is at the
    // right moment. Only the costlier mesh update is skipped for them.
    rig.animator.update(dt);
    // `seen` is an optional extra test; when it is not set, visibility in the tree decides alone.
    if (world_.visible_in_tree(it->first) && (!seen || seen(it->first)))
      for (auto& [mesh, node] : rig.meshes) mesh.update(rig.animator.pose());
    ++it;
  }
}

}  // namespace vellmar::view
