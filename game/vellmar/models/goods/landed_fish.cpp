// Caught fish: eight lathed rings of twelve points, tail lobes, fins, eyes and spots, shaped by the
// species table; driftwood as two tapered sticks.
#include "game/vellmar/models/goods/landed_fish.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <utility>

#include "engine/render/primitives.hpp"
#include "game/vellmar/models/equipment/equip_mesh.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"
#include "game/vellmar/models/kit/fauna_paint.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

using engine::Color;
using engine::Vec3;

// Builds the model of a caught item. make answers "wood" with two rotated sticks, then looks the
// id up in this table and hands any id without a row to HandTools. A fish is computed from its
// row: body and fins go into one kit mesh coloured per vertex, then eyes, pupils and spots are
// added as separate scaled spheres. The keys and colours are views of string literals, which last
// for the whole process.
const std::map<std::string_view, FishModel::Species, std::less<>> FishModel::SPECIES = {
    {"crucian", {0.69f, 0.22f, "575d49", "c8c5a1", "8f8261"}},
    {"carp", {0.94f, 0.26f, "6e613b", "d6ad66", "a4603c"}},
    {"bream", {0.74f, 0.3f, "50636b", "c3d4cd", "6e8086"}},
    {"eel", {1.12f, 0.095f, "454a37", "a69c70", "737751"}},
    {"perch", {0.96f, 0.2f, "465853", "c3d4c5", "82835e"}},
    {"mullet", {0.87f, 0.18f, "465e70", "c3cdd0", "707e84"}},
    {"croaker", {0.85f, 0.2f, "816e42", "e3c16a", "c89a49"}},
    {"horse_mouth", {0.62f, 0.125f, "466b76", "e5dfc9", "c4745c"}},
    {"icefish", {0.55f, 0.078f, "799197", "f2f5ef", "a9c2bd"}},
    {"mandarin_fish", {0.84f, 0.257f, "6c622c", "e3d497", "956244"}},
    {"catfish", {0.98f, 0.219f, "48584a", "bcb891", "7f865b"}},
    {"bitterling", {0.53f, 0.179f, "585071", "d0bfd5", "c36b67"}},
    {"grass_carp", {1.03f, 0.268f, "46593e", "c7d3a0", "698263"}},
    {"sardine", {0.59f, 0.104f, "305977", "d5e9ea", "5b8793"}},
    {"red_bream", {0.9f, 0.33f, "ae5042", "f6bea2", "ce6f68"}},
    {"mackerel", {0.72f, 0.153f, "24515f", "b9d6d2", "47747e"}},
    {"ribbonfish", {1.15f, 0.149f, "77838d", "f1f4ed", "bfc8d5"}},
    {"pomfret", {0.75f, 0.308f, "536983", "e6e5e8", "8193a3"}},
    {"conger", {1.15f, 0.162f, "574830", "d7b687", "9f825a"}},
    {"grouper", {1.04f, 0.33f, "56453b", "b39568", "aa634d"}},
    {"spring_koi", {1.14f, 0.349f, "aa4336", "fff2da", "e78460"}},
    {"summer_tuna", {1.15f, 0.338f, "2a4561", "a2cdd5", "eab43c"}},
    {"autumn_trout", {1.07f, 0.252f, "3c6152", "e1c4a3", "ba6750"}},
    {"winter_bream", {1.09f, 0.422f, "424871", "d5d6f5", "8c8bbb"}},
};

namespace {

constexpr float PI = std::numbers::pi_v<float>;

float mixf(float a, float b, float t) { return a + (b - a) * t; }

// Eases from 0 at a to 1 at b, level at both ends. The early returns hold the result at 0 or 1
// outside that range; b must be greater than a.
float smooth_step(float a, float b, float x) {
  if (x <= a) return 0.0f;
  if (x >= b) return 1.0f;
  const float t = (x - a) / (b - a);
  return 3 * t * t - 2 * t * t * t;
}

// Vertex colours are stored linear, so the sRGB value is converted here, with alpha fixed at 1.
// The ovals' tints go to their materials unconverted.
glm::vec4 linear_kit(Color c) {
  const Color l = EquipMesh::linear(c);
  return {l.r, l.g, l.b, 1.0f};
}

ModelGroup driftwood() {
  using namespace hand_parts;
  ModelGroup root;
  root.name = "wood";
  const Color bark = Color::rgb8(0x836243);
  ModelPart& trunk = cylinder(root, "trunk", 0.08f, 0.052f, 0.65f, {}, HandTools::material(bark));
  place(trunk, glm::rotate(glm::mat4(1.0f), 1.35f, glm::vec3(0, 0, 1)));
  ModelPart& fork = cylinder(root, "fork", 0.044f, 0.019f, 0.24f, {0.07f, 0.085f, 0.0f},
                             HandTools::material(bark));
  // The turn is applied to the fork's existing transform, which keeps the offset given above;
  // starting from the identity, as the trunk does, would put the fork at the origin.
  place(fork, glm::rotate(to_glm(fork.node.transform), -0.55f, glm::vec3(0, 0, 1)));
  return root;
}

}  // namespace

bool FishModel::eel_like(std::string_view id) {
  return id == "eel" || id == "conger" || id == "ribbonfish";
}

bool FishModel::spotted(std::string_view id) {
  return id == "perch" || id == "grouper" || id == "mandarin_fish" || id == "autumn_trout";
}

ModelPart& FishModel::oval(ModelGroup& parent, Vec3 where, Vec3 dimensions, Color tint) {
  ModelPart& p = HandTools::add_part(parent, engine::Mesh::make(engine::sphere_mesh(0.5f, 12, 6)),
                                     FaunaPaint::make(tint), where);
  p.node.name = "oval";
  // glm::scale multiplies on the right, so the size acts before the translation and `where` stays
  // the centre. The sphere's radius is 0.5, so dimensions are diameters: 0.047 gives a radius of
  // 0.0235.
  hand_parts::place(p, glm::scale(hand_parts::to_glm(p.node.transform),
                                  glm::vec3(dimensions.x, dimensions.y, dimensions.z)));
  return p;
}

ModelGroup FishModel::make(std::string_view item) {
  if (item == "wood") return driftwood();
  auto row = SPECIES.find(item);
  // "sandal", for example, has no row; its carry key is "pouch", so the pouch model is returned.
  if (row == SPECIES.end()) return HandTools::make(HandTools::carry_key(item));
  const Species& s = row->second;
  const float L = s.length, D = s.depth, W = 0.63f * D;
  const bool eel = eel_like(item);
  const Color back = hand_parts::hex(s.back), flank = hand_parts::hex(s.flank),
              fins = hand_parts::hex(s.fins);
  const glm::vec4 back_v = linear_kit(back), flank_v = linear_kit(flank), fin_v = linear_kit(fins);

  VillageMesh kit;
  // Share of the half depth and half width at each ring, from tail to snout; only ring 4 has the
  // full size.
  const float radius[8] = {0.05f, 0.24f, 0.62f, 0.94f, 1.0f, 0.82f, 0.48f, 0.08f};
  glm::vec3 ring[8][12];
  float centre_z[8];
  for (int i = 0; i < 8; ++i) {
    const float u = static_cast<float>(i) / 7.0f;
    // The rings cover -0.38 L to 0.5 L. The tail tips lie at -0.64 L, so a fish spans 1.14 L in
    // all, about 1.07 m for the carp.
    const float x = mixf(-0.38f, 0.5f, u) * L;
    // One full sine wave, zero at the first and last ring, so both ends stay on the axis. Ring 2
    // shifts by about 0.068 and ring 5 by -0.068, whatever the length.
    const float bend = eel ? 0.07f * std::sin(2.0f * PI * u) : 0.0f;
    centre_z[i] = bend;
    for (int j = 0; j < 12; ++j) {
      const float a = 2.0f * PI * static_cast<float>(j) / 12.0f;
      // Point 0 is the top of the ring, 3 the +z side, 6 the belly and 9 the -z side.
      ring[i][j] = {x, std::cos(a) * D * radius[i] / 2.0f,
                    bend + std::sin(a) * W * radius[i] / 2.0f};
    }
  }
  for (int i = 0; i + 1 < 8; ++i) {
    const glm::vec3 inside((ring[i][0].x + ring[i + 1][0].x) * 0.5f, 0.0f,
                           (centre_z[i] + centre_z[i + 1]) * 0.5f);
    for (int j = 0; j < 12; ++j) {
      const int k = (j + 1) % 12;
      // The colour is taken at the middle of each strip: strip 0 (cosine 0.97) is pure back
      // colour, strip 2 (0.26) about 0.45 of it, and strip 4 (-0.71) pure flank.
      const float t =
          smooth_step(-0.3f, 0.9f, std::cos(2.0f * PI * (static_cast<float>(j) + 0.5f) / 12.0f));
      glm::vec3 a = ring[i][j], b = ring[i][k], c = ring[i + 1][k], d = ring[i + 1][j];
      // The normal must point away from the band's centre on the axis; exchanging b and d reverses
      // the winding of a quad that faces inwards.
      if (glm::dot(glm::cross(b - a, c - a), (a + b + c + d) * 0.25f - inside) < 0.0f)
        std::swap(b, d);
      kit.quad(a, b, c, d, mix(flank_v, back_v, t));
    }
  }
  // Half the height of the tail, smaller for the eel-like fish: 0.038 for the eel, 0.161 for the
  // carp.
  const float tail = (eel ? 0.4f : 0.62f) * D;
  for (float sy : {1.0f, -1.0f})
    kit.triangle({-0.32f * L, 0, 0}, {-0.64f * L, sy * tail, 0}, {-0.52f * L, 0, 0}, fin_v);
  kit.triangle({-0.2f * L, 0.3f * D, 0}, {-0.12f * L, 0.82f * D, 0}, {0.18f * L, 0.43f * D, 0},
               fin_v);
  for (float sd : {-1.0f, 1.0f})
    kit.triangle({0.22f * L, 0, 0.42f * W * sd}, {0.01f, -0.43f * D, 0.78f * W * sd},
                 {0.1f * L, -0.12f * D, 0.48f * W * sd}, fin_v);

  ModelGroup root;
  root.name = std::string(item);
  ModelPart& body = HandTools::add_part(root, hand_parts::kit_mesh(kit.commit()),
                                        FaunaPaint::make(engine::WHITE, true), {});
  body.node.name = "body";
  for (float sd : {-1.0f, 1.0f}) {
    const Vec3 eye{0.36f * L, 0.12f * D, 0.34f * W * sd};
    oval(root, eye, {0.047f, 0.047f, 0.047f}, Color::rgb8(0xefda9a)).node.name = "eye";
    // The pupil is moved outwards by 0.013, so its surface reaches 0.030 from the eye's centre,
    // past the eye's radius of 0.0235; without the shift it would be hidden inside.
    oval(root, eye + Vec3{0, 0, 0.013f * sd}, {0.034f, 0.034f, 0.034f}, Color::rgb8(0x1a2022))
        .node.name = "pupil";
    if (spotted(item)) {
      for (int j = 0; j < 6; ++j) {
        const float fj = static_cast<float>(j);
        oval(root, {(fj - 2.0f) * 0.056f, 0.045f + 0.01f * std::sin(2.0f * fj), 0.41f * W * sd},
             {0.018f, 0.018f, 0.018f}, back)
            .node.name = "spot";
      }
    }
  }
  return root;
}

}  // namespace vellmar
