// The four goods packages: sack, timber, bale and crate.
#include "game/vellmar/models/goods/package_mesh.hpp"

namespace vellmar {

namespace {

// Builds each package from a few kit shapes in one VillageMesh, which package_mesh commits with
// its own material. The helpers only add shapes; package_mesh picks one by kind, and the tint
// colours the goods while ties, straps and battens keep kit colours.
void _sack(VillageMesh& kit, glm::vec4 tint) {
  kit.round_form({0, 0, 0}, 0.051f, 0.072f, 0.102f, tint, 9);
  // Each form starts where the one below ends: 0.051, 0.133, 0.144, up to 0.165.
  kit.round_form({0, 0.051f, 0}, 0.082f, 0.102f, 0.035f, tint, 9, {0.008f, 0.0f});
  kit.round_form({0.008f, 0.133f, 0}, 0.011f, 0.036f, 0.034f, VillageMesh::TIMBER, 8);
  kit.round_form({0.008f, 0.144f, 0}, 0.021f, 0.026f, 0.045f, tint, 8);
}

void _timber(VillageMesh& kit, glm::vec4 tint) {
  for (int k = 0; k < 3; ++k) {
    // Logs 0.054 wide at steps of 0.052 overlap by 0.002, leaving no gap.
    float x = (float(k) - 0.8f) * 0.052f;
    float z = k == 1 ? 0.016f : 0.0f;
    kit.box(x, 0.005f, z, 0.054f, 0.075f, 0.27f, lighten(tint, 0.07f * float(k)));
  }
  for (float z : {-0.079f, 0.079f}) {
    kit.box(0.011f, 0.074f, z, 0.169f, 0.018f, 0.022f, VillageMesh::STRAW);
  }
}

void _bale(VillageMesh& kit, glm::vec4 tint) {
  kit.box(0, 0, 0, 0.18f, 0.105f, 0.22f, tint);
  for (float z : {-0.065f, 0.065f}) {
    // Slightly larger than the bale, so the strap shows on every side.
    kit.box(0, -0.001f, z, 0.185f, 0.11f, 0.018f, VillageMesh::STRAW);
  }
}

void _crate(VillageMesh& kit, glm::vec4 tint) {
  kit.box(0, 0, 0, 0.19f, 0.145f, 0.22f, VillageMesh::WOOD);
  for (float z : {-0.081f, 0.081f}) {
    kit.box(0, 0, z, 0.201f, 0.153f, 0.018f, VillageMesh::TIMBER);
  }
  // Its top is level with the battens, at 0.153.
  kit.box(0.022f, 0.147f, 0, 0.062f, 0.006f, 0.091f, tint);
}

}  // namespace

Mesh package_mesh(std::string_view kind, glm::vec4 tint) {
  VillageMesh kit;
  if (kind == "sack") {
    _sack(kit, tint);
  } else if (kind == "timber") {
    _timber(kit, tint);
  } else if (kind == "bale") {
    _bale(kit, tint);
  } else {
    _crate(kit, tint);
  }
  MaterialDescription own = architecture_material();
  own.shared = false;
  return kit.commit(own);
}

}  // namespace vellmar
