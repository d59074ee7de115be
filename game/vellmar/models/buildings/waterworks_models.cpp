// The water machines' meshes: the fixed frame of the water pestle and of the irrigator, and
// their moving parts (the pestle's lever with head and bucket, the irrigator's paddle wheel).
#include <cmath>
#include <string_view>

#include "game/vellmar/models/buildings/occupational_parts.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {

namespace {

using OccupationalModels::parts::bar;
using OccupationalModels::parts::facing_quad;
using OccupationalModels::parts::TAU;
using W = Waterworks;

void _pestle_frame(VillageMesh& kit) {
  kit.round_form({-0.35f, 0.0f, 0.0f}, 0.12f, 0.135f, 0.155f, W::STONE, 12);
  kit.round_form({-0.35f, 0.12f, 0.0f}, 0.003f, 0.09f, 0.09f, color_hex("5c5345"), 12);
  for (float z : {-0.22f, 0.22f}) {
    kit.box(-0.46f, 0.0f, z, 0.045f, 0.46f, 0.045f, W::TIMBER);
    kit.box(-0.24f, 0.0f, z, 0.045f, 0.4f, 0.045f, W::TIMBER);
  }
  // The roof board rests on both pairs, falling toward the lever.
  kit.bridge_prism(-0.5f, -0.2f, 0.492f, 0.428f, 0.03f, 0.0f, 0.52f, W::HONEY);
  kit.bridge_prism(-0.51f, -0.19f, 0.505f, 0.437f, 0.012f, 0.0f, 0.2f, color_hex("866844"));
  // A grain sack tied with timber-brown cord.
  const glm::vec4 sack = color_hex("d2b77b");
  kit.round_form({-0.42f, 0.0f, 0.26f}, 0.09f, 0.06f, 0.05f, sack, 8);
  kit.round_form({-0.42f, 0.09f, 0.26f}, 0.03f, 0.05f, 0.02f, sack, 8);
  kit.round_form({-0.42f, 0.105f, 0.26f}, 0.012f, 0.024f, 0.024f, W::TIMBER, 6);
  // The flume that pours into the bucket, on its post.
  for (float z : {-0.056f, 0.056f}) kit.box(0.44f, 0.42f, z, 0.42f, 0.06f, 0.014f, W::HONEY);
  kit.box(0.44f, 0.41f, 0.0f, 0.42f, 0.012f, 0.126f, W::HONEY);
  kit.box(0.44f, 0.422f, 0.0f, 0.42f, 0.012f, 0.098f, W::WATER);
  kit.box(0.54f, -0.04f, 0.0f, 0.1f, 0.07f, 0.1f, darken(W::STONE, 0.08f));
  kit.box(0.54f, 0.03f, 0.0f, 0.045f, 0.38f, 0.045f, W::TIMBER);
}

void _irrigator_frame(VillageMesh& kit) {
  // The trough falls from the cistern to the wheel: two side boards, a water bed, nine slats.
  for (float z : {-0.09f, 0.09f}) {
    kit.bridge_prism(-0.42f, 0.36f, 0.35f, -0.01f, 0.07f, z, 0.02f, W::HONEY);
  }
  kit.bridge_prism(-0.42f, 0.36f, 0.31f, -0.05f, 0.02f, 0.0f, 0.16f, W::WATER);
  for (int i = 0; i < 9; ++i) {
    const float x = -0.38f + 0.09f * float(i), t = (x + 0.42f) / 0.78f;
    const float y = 0.35f - 0.36f * t;
    kit.box(x, y - 0.085f, 0.0f, 0.03f, 0.014f, 0.2f, W::TIMBER);
  }
  // The stone cistern with its water face and the honey lip it spills over.
  kit.box(-0.51f, 0.0f, 0.0f, 0.2f, 0.27f, 0.3f, darken(W::STONE, 0.06f));
  kit.box(-0.51f, 0.27f, 0.0f, 0.22f, 0.025f, 0.32f, W::STONE);
  kit.box(-0.51f, 0.295f, 0.0f, 0.16f, 0.004f, 0.26f, W::WATER);
  kit.box(-0.42f, 0.29f, 0.0f, 0.06f, 0.02f, 0.16f, W::HONEY);
}

void _lever(VillageMesh& kit) {
  kit.box(0.045f, -0.026f, 0.0f, 0.69f, 0.052f, 0.073f, W::TIMBER);
  kit.box(-0.25f, -0.166f, 0.0f, 0.06f, 0.14f, 0.06f, W::HONEY);
  kit.box(-0.25f, -0.176f, 0.0f, 0.07f, 0.012f, 0.07f, darken(W::HONEY, 0.2f));
  const float y = 0.026f;
  for (float z : {-0.045f, 0.045f}) kit.box(0.215f, y, z, 0.3f, 0.08f, 0.01f, W::HONEY);
  kit.box(0.215f, y, 0.0f, 0.3f, 0.01f, 0.1f, W::HONEY);
  kit.box(0.355f, y, 0.0f, 0.01f, 0.08f, 0.1f, W::HONEY);
}

// The wheel turns about the x axis: ring points lie in the y-z plane.
glm::vec3 _ring(float x, float angle, float r) {
  return {x, r * std::cos(angle), r * std::sin(angle)};
}

void _wheel(VillageMesh& kit) {
  constexpr int SEGMENTS = 12;
  constexpr float INNER = 0.235f, OUTER = 0.272f, HALF = 0.009f;
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a = TAU * float(i) / SEGMENTS, b = TAU * float(i + 1) / SEGMENTS;
    const glm::vec3 mid = _ring(0.0f, 0.5f * (a + b), 1.0f);
    for (float rx : {-0.047f, 0.047f}) {
      const float x0 = rx - HALF, x1 = rx + HALF;
      facing_quad(kit, _ring(x0, a, OUTER), _ring(x1, a, OUTER), _ring(x1, b, OUTER),
                  _ring(x0, b, OUTER), mid, W::HONEY);
      facing_quad(kit, _ring(x0, a, INNER), _ring(x1, a, INNER), _ring(x1, b, INNER),
                  _ring(x0, b, INNER), -mid, W::HONEY);
      for (float fx : {x0, x1}) {
        facing_quad(kit, _ring(fx, a, INNER), _ring(fx, b, INNER), _ring(fx, b, OUTER),
                    _ring(fx, a, OUTER), {fx < rx ? -1.0f : 1.0f, 0, 0}, W::HONEY);
      }
      bar(kit, _ring(rx, a, 0.03f), _ring(rx, a, 0.246f), 0.016f, 0.012f, {1, 0, 0}, W::TIMBER);
    }
    bar(kit, _ring(-0.09f, a, 0.272f), _ring(0.09f, a, 0.272f), 0.064f, 0.012f,
        _ring(0.0f, a, 1.0f), W::HONEY);
  }
  bar(kit, {-0.08f, 0.0f, 0.0f}, {0.08f, 0.0f, 0.0f}, 0.05f, 0.05f, {0, 1, 0}, W::TIMBER);
}

}  // namespace

const glm::vec4 Waterworks::TIMBER = color_hex("684933");
const glm::vec4 Waterworks::HONEY = color_hex("b58d58");
const glm::vec4 Waterworks::STONE = color_hex("9d9e8b");
const glm::vec4 Waterworks::WATER = color_hex("7aa99a");

void Waterworks::base(VillageMesh& kit, std::string_view kind) {
  if (kind != "water_pestle" && kind != "irrigator") return;
  for (float x : {-0.32f, 0.12f}) {
    for (float z : {-0.19f, 0.19f}) {
      kit.box(x, -0.04f, z, 0.13f, 0.05f, 0.13f, darken(STONE, 0.08f));
      kit.box(x, 0.01f, z, 0.085f, 0.06f, 0.085f, STONE);
      kit.box(x, 0.07f, z, 0.05f, 0.25f, 0.05f, TIMBER);
    }
  }
  for (float z : {-0.19f, 0.19f}) kit.box(-0.1f, 0.14f, z, 0.46f, 0.04f, 0.035f, TIMBER);
  kit.box(-0.1f, 0.22f, 0.0f, 0.06f, 0.03f, 0.46f, HONEY);
  if (kind == "water_pestle") {
    _pestle_frame(kit);
  } else {
    _irrigator_frame(kit);
  }
}

Mesh Waterworks::pieces(VillageMesh& kit, std::string_view kind) {
  kit.start();
  if (kind == "water_pestle") {
    _lever(kit);
  } else if (kind == "irrigator") {
    _wheel(kit);
  }
  return kit.commit(architecture_material());
}

namespace waterworks {
void base(VillageMesh& kit, std::string_view kind) { Waterworks::base(kit, kind); }
Mesh pieces(VillageMesh& kit, std::string_view kind) { return Waterworks::pieces(kit, kind); }
}  // namespace waterworks

}  // namespace vellmar
