// The town trades' gear on an actor: the pieces are authored in the skeleton's rest space, so
// each hangs on a node following its bone, moved back by the bone's rest transform.
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"

#include <cmath>

#include "engine/anim/anim_math.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace vellmar::ProfessionGear {

namespace {

// Hangs trade gear on an actor as rigid meshes, one attachment per bone. apply_to_actor detaches
// the old pieces, builds the headpiece and body gear, splits the body gear into chest and hip
// parts, and passes each to hang; the prop comes last. Bone indices and rest transforms come from
// the shared library skeleton, while attach is given the bone's name, so both must describe the
// same bones. Attachment names start with this prefix, which is what detach is given; a new piece
// must keep it.
constexpr std::string_view PREFIX = "ProfGear_";

const engine::Skeleton& skeleton() { return *FigureLibrary::shared().skeleton; }

// Cancels the bone's rest placement: with an unrotated bone resting at (0, 1.5, 0), a vertex
// authored at (0, 1.6, 0) lands 0.1 above the bone and then moves with it.
engine::Mat4 inverse_rest(int bone) {
  return engine::inverse(engine::to_matrix(skeleton().rest_global(bone)));
}

// A node following `bone` that carries one mesh node of `data` at the bone's inverse rest.
void hang(Actor& actor, std::string_view name, std::string_view bone, int index,
          engine::MeshData data, const std::shared_ptr<const engine::Material>& material) {
  // The mesh is made before the attachment, so a failed build adds no empty node to the actor.
  auto mesh = engine::Mesh::make(std::move(data));
  if (!mesh) return;
  const engine::NodeId follow = actor.attach(name, bone, engine::Mat4{});
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = std::string(name) + "_Mesh";
  n.parent = follow;
  n.transform = inverse_rest(index);
  n.mesh = std::move(mesh);
  n.material_override = material;
  actor.world()->add(std::move(n));
}

}  // namespace

std::shared_ptr<engine::Material> _actor_material(bool village_lighting) {
  // Copied because setting the parameter on the shared material would change every other figure
  // drawn with it.
  auto m = std::make_shared<engine::Material>(*Palette::plain_material(figure::Surface::HEADWEAR));
  if (village_lighting) m->set("village_lighting", engine::ShaderParam::real(1));
  return m;
}

std::shared_ptr<engine::MeshData> _filter_bone_mesh(const engine::MeshData* mesh, int bone) {
  if (mesh == nullptr || mesh->surfaces.empty()) return nullptr;
  const engine::MeshSurface& s = mesh->surfaces.front();
  auto out = std::make_shared<engine::MeshData>();
  // Reads the first surface only, and stops at the positions present. An incomplete last triangle
  // is dropped: 8 vertices from 0 give triangles at 0 and 3.
  const std::size_t end = std::min<std::size_t>(s.first + s.count, mesh->positions.size());
  for (std::size_t t = s.first; t + 2 < end; t += 3) {
    // The bone tag is stored as a float, hence the rounding. Triangles without a tag are skipped.
    if (t >= mesh->custom.size() || std::lround(mesh->custom[t].r) != bone) continue;
    for (std::size_t k = t; k < t + 3; ++k) {
      out->positions.push_back(mesh->positions[k]);
      out->normals.push_back(k < mesh->normals.size() ? mesh->normals[k] : engine::Vec3{0, 1, 0});
      out->colors.push_back(k < mesh->colors.size() ? mesh->colors[k] : engine::WHITE);
    }
  }
  if (out->positions.empty()) return nullptr;
  out->surfaces.push_back({0, std::uint32_t(out->positions.size()), nullptr});
  return out;
}

void _attach_actor_prop(Actor& actor, std::string_view prop,
                        std::shared_ptr<const engine::Material> material) {
  if (carried_by_actor(prop)) {
    actor.show_carried(prop);
    return;
  }
  const int hand = skeleton().find("RightHand");
  if (hand < 0) return;
  // The prop is built around the hand's rest position because hang moves every piece back by the
  // bone's rest.
  const engine::Vec3 grip = engine::translation_of(engine::to_matrix(skeleton().rest_global(hand)));
  engine::MeshData data = build_prop(prop, grip, hand);
  // A prop outside the table leaves no attachment behind.
  if (data.surfaces.empty()) return;
  hang(actor, "ProfGear_Prop", "RightHand", hand, std::move(data), material);
}

void apply_to_actor(Actor& actor, const engine::Value& look,
                    std::shared_ptr<const engine::MeshData> helmet) {
  if (!actor.entered() || actor.skeleton_node() == 0) return;
  actor.detach(PREFIX);
  const std::string head_key = TownAttire::head_key_for(look);
  const std::string gear_key = TownAttire::gear_key_for(look);
  const std::shared_ptr<const engine::Material> material = _actor_material(actor.village_lighting);
  const engine::Skeleton& sk = skeleton();
  if (const int head = sk.find("Head"); !head_key.empty() && head >= 0)
    hang(actor, "ProfGear_Head", "Head", head, build_headpiece(head_key, head, helmet.get()),
         material);
  const int chest = sk.find("Chest"), hips = sk.find("Hips");
  // Both bones are required since one build tags its triangles with both indices.
  if (!gear_key.empty() && chest >= 0 && hips >= 0) {
    const engine::MeshData gear = build_gear(gear_key, chest, hips);
    for (const auto& [bone, index] : {std::pair{"Chest", chest}, std::pair{"Hips", hips}})
      if (auto part = _filter_bone_mesh(&gear, index))
        hang(actor, std::string(PREFIX) + bone, bone, index, std::move(*part), material);
  }
  const double h = engine::get_real(look, "height", 1.0), w = engine::get_real(look, "width", 1.0);
  // Assigned rather than multiplied, so dressing twice does not compound the size. Width 0.9
  // stretches x and z to 0.9 and leaves y to the height.
  actor.scale = float(Stature::WORLD_SCALE * h);
  actor.stretch = {float(w), 1.0f, float(w)};
  const std::string prop = engine::get_text(look, "prop");
  if (!prop.empty()) _attach_actor_prop(actor, prop, material);
}

}  // namespace vellmar::ProfessionGear
