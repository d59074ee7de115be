// The kit's shared material descriptions, one of each for the whole program.
#include "game/vellmar/models/kit/village_materials.hpp"

namespace vellmar {

namespace {
// Supplies the kit's materials: three are function-local statics, built on the first call and
// returned by reference, while the grass material is a new value each time.
MaterialDescription _shared(const char* shader) {
  MaterialDescription m;
  m.shader = shader;
  return m;
}
}  // namespace

const MaterialDescription& architecture_material() {
  static const MaterialDescription material = _shared("architecture");
  return material;
}

const MaterialDescription& foliage_material() {
  static const MaterialDescription material = _shared("seasonal_foliage");
  return material;
}

const MaterialDescription& evergreen_foliage_material() {
  static const MaterialDescription material = _shared("evergreen_foliage");
  return material;
}

MaterialDescription grass_material() {
  MaterialDescription m = _shared("ground_flora");
  m.textures["atlas"] = GROUND_FLORA_ATLAS;
  // The description starts out marked as shared; this copy belongs to its caller, who may change
  // it.
  m.shared = false;
  return m;
}

}  // namespace vellmar
