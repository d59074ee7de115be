// The models a figure holds in its hand (tools, weapons, the can and rod, hats, ores, parcels
// and the pouch that stands for everything else), built from primitive pieces in world terms.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"

namespace vellmar {

// One mesh part of a model: a mesh node (name, mesh, material in `material_override`, transform
// relative to its group). A part drawn with a packaged shader of the mesh kit also names that
// material in `kit_material`; the view that places the model resolves it to its program.
struct ModelPart {
  engine::Node3D node;
  std::optional<MaterialDescription> kit_material;
};

// The renderer material of a kit material description (ModelMaterials::material of the views).
using KitMaterialResolver =
    std::function<std::shared_ptr<const engine::Material>(const MaterialDescription&)>;

// A model as a group: an empty node named after its kind, with its mesh parts as children.
// Plain values until it is added to a world, so it can be built, inspected and copied anywhere.
struct ModelGroup {
  std::string name;
  engine::Mat4 transform;  // the group's own placement under its parent
  std::vector<ModelPart> parts;

  // The first part with that node name, or null.
  const ModelPart* find(std::string_view part) const;
  // Adds the group node under `parent` and its parts under it; returns the group node (0 when the
  // parent does not exist). Parts with a kit material take `resolve` of it when given, else they
  // keep their standard vertex-colour material.
  engine::NodeId add_to(engine::World& world, engine::NodeId parent,
                        const KitMaterialResolver& resolve = {}) const;
};

class HandTools {
 public:
  static const std::array<std::string_view, 5> WEAPONS;
  static const std::array<std::string_view, 9> ORES_AND_INGOTS;

  // The model key of a held item: "" for none, its own id for weapons, the can, rod, hammer,
  // armour, tools, hats, ores and ingots and timber or bale goods, "pouch" for anything else.
  static std::string carry_key(std::string_view item);
  // A new model of a key. `stowed` matters only for "fishing_rod": a stowed rod hangs its line
  // and float, a bare one (the fishing panel draws its own) does not.
  static ModelGroup make(std::string_view key, bool stowed = true);

  // A new opaque tool material: albedo `tint` (sRGB, as given), roughness 0.86, not metallic.
  static std::shared_ptr<engine::Material> material(engine::Color tint);
  // Adds a mesh part at `position` to `root` and returns it (valid until the next part is added).
  static ModelPart& add_part(ModelGroup& root, std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<const engine::Material> material,
                             engine::Vec3 position);
  // Adds a box part of `size` centred at `position`.
  static ModelPart& block(ModelGroup& root, engine::Vec3 size, engine::Vec3 position,
                          std::shared_ptr<const engine::Material> material);
  // The hoe's closed blade slab under a haft whose top is at height `top`; white vertex colours.
  static std::shared_ptr<engine::Mesh> hoe_blade(float top);
  // Adds the lofted head of an axe or pick (by `kind`) over a haft top at `top`, drawn with the
  // mesh kit's architecture material from its vertex colours.
  static void work_head(ModelGroup& root, std::string_view kind, float top);

  // Where hats come from: the mesh of a figure's head part by part id ("Headwear_H01"), null when
  // the library has none. The figure's shared part library sets it; unset, hats have no part
  // mesh and are built by the rules after the hat rule.
  using PartLibrary = std::function<std::shared_ptr<engine::Mesh>(std::string_view part)>;
  static void use_part_library(PartLibrary library);
};

}  // namespace vellmar
