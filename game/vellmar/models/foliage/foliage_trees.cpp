// Tall grass, bushes and the village trees (firs and broadleaves, with blossom variants), shaped
// by the kit's generator so each variant is a fixed plant.
#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/foliage/foliage_mesh.hpp"

namespace vellmar::foliage_mesh {

namespace {
// Grows grass, bushes and trees into a mesh whose generator state decides the result. Grass takes
// six draws per card, while a bush or a tree takes one, the phase, and derives its angles from it.
// The order of the draws is part of each plant's shape: adding or moving one changes whatever
// follows. The variant picks the colours, the trimmings and the kind of tree.
constexpr float TAU = 6.28318530717958647692f;
constexpr float PI = TAU / 2.0f;

// Each call advances the generator, so keep calls in separate statements: C++ does not fix the
// order in which function arguments are evaluated.
float _u(VillageMesh& kit, double lo, double hi) { return float(kit.rng.range_real(lo, hi)); }

glm::vec3 _dir(float a) { return {std::cos(a), 0.0f, std::sin(a)}; }

glm::vec3 _turned(glm::vec3 p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}

// C++ keeps the sign of the left operand in %, so -1 % 3 is -1; adding 3 and reducing again gives
// 2, and the result is in 0 to 2 for negative variants as well.
int _mod3(int v) { return ((v % 3) + 3) % 3; }
}  // namespace

void tall_grass(VillageMesh& kit) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int i = 0; i < 7; ++i) {
    // Steps of 2.4 radians are close to the golden angle, so successive cards do not line up.
    // Together with the square root below, this spreads them evenly over a disc, from the centre
    // (i = 0) to 0.24 (i = 6).
    const float angle = 2.4f * float(i) + _u(kit, -0.22, 0.22);
    const float distance = 0.24f * std::sqrt(float(i) / 6.0f);
    const float facing = PI / 4.0f + float(i) * PI / 3.0f + _u(kit, -0.18, 0.18);
    const float width = _u(kit, 0.46, 0.59);
    // Outer cards are shorter, by up to 0.41 * 0.24, about 0.098, which gives the tuft a domed
    // top.
    const float height = _u(kit, 0.6, 0.77) - 0.41f * distance;
    const float texture = float(kit.rng.range_int(0, 1));
    const float phase = _u(kit, 0.0, 1.0);
    const glm::vec3 at = _dir(angle) * distance;
    const glm::vec3 half = _dir(facing) * (0.5f * width);
    // The card reaches 9.5% of its height below y = 0, so its lower edge stays hidden on slightly
    // uneven ground.
    const glm::vec3 bottom(0.0f, -0.095f * height, 0.0f), top(0.0f, 0.905f * height, 0.0f);
    const glm::vec3 bl = at - half + bottom, br = at + half + bottom;
    const glm::vec3 tl = at - half + top, tr = at + half + top;
    const glm::vec2 uv2(2.0f + texture, phase);
    const glm::vec4 white(1.0f);
    // Clockwise seen from the card's front; the grass material draws both faces.
    kit.uv_vertex(bl, up, white, {0, 1}, uv2);
    kit.uv_vertex(tr, up, white, {1, 0}, uv2);
    kit.uv_vertex(br, up, white, {1, 1}, uv2);
    kit.uv_vertex(bl, up, white, {0, 1}, uv2);
    kit.uv_vertex(tl, up, white, {0, 0}, uv2);
    kit.uv_vertex(tr, up, white, {1, 0}, uv2);
  }
}

void bush(VillageMesh& kit, int variant) {
  static const glm::vec4 DARK = color_hex("39663d"), MID = color_hex("4c7e47"),
                         BRIGHT = color_hex("639852");
  // The only draw in a bush: it turns the whole arrangement and also shifts the outline of each
  // puff.
  const float phase = _u(kit, 0.0, 1.0) * TAU;
  kit.round_form({0, 0, 0}, 0.03f, 0.2f, 0.12f, color_hex("6e5c45"));
  for (int b = 0; b < 4; ++b) {
    const glm::vec3 out = _dir(phase + 1.58f * float(b)) * 0.09f;
    kit.round_form({0, 0, 0}, 0.16f, 0.018f, 0.008f, color_hex("735a43"), 8, {out.x, out.z});
  }
  struct Puff {
    glm::vec3 at;
    float r, h;
    glm::vec4 tint;
  };
  const Puff puffs[6] = {{{0, 0.21f, 0}, 0.195f, 0.165f, BRIGHT},
                         {{0.15f, 0.115f, 0.08f}, 0.155f, 0.135f, lighten(MID, 0.04f)},
                         {{-0.15f, 0.12f, 0.1f}, 0.158f, 0.138f, MID},
                         {{0.04f, 0.11f, -0.15f}, 0.152f, 0.13f, lighten(DARK, 0.06f)},
                         {{-0.13f, 0.11f, -0.11f}, 0.138f, 0.122f, lighten(DARK, 0.03f)},
                         {{0.14f, 0.105f, -0.09f}, 0.132f, 0.118f, darken(MID, 0.04f)}};
  for (int i = 0; i < 6; ++i) {
    soft_puff(kit, _turned(puffs[i].at, phase), puffs[i].r, puffs[i].h, phase + 1.1f * float(i),
              puffs[i].tint, 5, 10);
  }
  for (int s = 0; s < 6; ++s) {
    const glm::vec3 out = _dir(phase + TAU * float(s) / 6.0f + 0.3f);
    const glm::vec3 base = out * 0.14f + glm::vec3(0, 0.11f + (s % 2 ? 0.04f : 0.0f), 0);
    leaf_sprig(kit, base, out, 0.92f, lighten(MID, 0.06f), lighten(BRIGHT, 0.06f));
    const glm::vec3 bud = base + out * 0.065f + glm::vec3(0, 0.055f, 0);
    // Variants 10 and 11 must be tested before the remainders, since 10 % 3 is 1 and would
    // otherwise get the pale blooms. Otherwise remainder 0 puts berry pairs on the even sprigs, 1
    // puts blooms on the odd ones, and 2 leaves the bush plain.
    if (variant == 10 || variant == 11) {
      const glm::vec4 petal = color_hex(variant == 10 ? "e29fa4" : "e2be64");
      kit.round_form(bud, 0.036f, 0.032f, 0.02f, s % 2 ? lighten(petal, 0.05f) : petal, 6);
    } else if (_mod3(variant) == 0 && s % 2 == 0) {
      kit.round_form(bud, 0.026f, 0.02f, 0.012f, color_hex("c44d3b"), 5);
      kit.round_form(bud + glm::vec3(0.022f, -0.012f, 0.01f), 0.022f, 0.017f, 0.01f,
                     color_hex("d46148"), 5);
    } else if (_mod3(variant) == 1 && s % 2 == 1) {
      kit.round_form(bud, 0.03f, 0.028f, 0.016f, color_hex("f2e69c"), 6);
    }
  }
}

namespace {
void _fir(VillageMesh& kit) {
  static const glm::vec4 BARK = color_hex("7b543c");
  const glm::vec4 tiers[3] = {color_hex("2e5f52"), color_hex("3c7461"),
                              lighten(color_hex("3c7461"), 0.05f)};
  const float phase = _u(kit, 0.0, 1.0) * TAU;
  flared_roots(kit, 4, 0.092f, 0.19f, 0.12f, BARK, phase);
  kit.round_form({0, 0, 0}, 0.52f, 0.095f, 0.066f, BARK, 8, {0.03f, -0.02f});
  // The upper trunk starts at the lower one's leaning top, 0.02 below its end and with the same
  // radius, so the joint is covered. It ends at height 1.22, where the crown pad sits.
  kit.round_form({0.03f, 0.5f, -0.02f}, 0.72f, 0.066f, 0.024f, BARK, 8, {-0.025f, 0.018f});
  struct Tier {
    float height;
    int count;
    float out, r, h;
  };
  const Tier layout[3] = {{0.42f, 3, 0.21f, 0.37f, 0.21f},
                          {0.7f, 3, 0.16f, 0.31f, 0.19f},
                          {0.97f, 2, 0.1f, 0.24f, 0.17f}};
  for (int t = 0; t < 3; ++t) {
    const Tier& tier = layout[t];
    for (int j = 0; j < tier.count; ++j) {
      // 1.05 radians is about half the 120-degree step between three pads, so the second tier's
      // pads sit over the gaps of the first.
      const float a = phase + 1.05f * float(t) + TAU * float(j) / float(tier.count);
      const glm::vec3 at =
          _dir(a) * tier.out + glm::vec3(0, tier.height + (j % 2 ? 0.025f : 0.0f), 0);
      if (t == 0) {
        tube(kit, glm::vec3(0, tier.height - 0.04f, 0), at, 0.026f, 0.013f, BARK, BARK, 5);
      }
      pine_pad(kit, at, tier.r, tier.h, a, lighten(tiers[t], 0.03f * float(j)));
    }
  }
  // The peak lies at 1.22 + 0.94 * 0.26, about 1.46, which the tree test expects as the fir's
  // height.
  pine_pad(kit, {0.005f, 1.22f, 0.0f}, 0.23f, 0.26f, phase, color_hex("538d6f"));
}

void _broadleaf(VillageMesh& kit, int variant) {
  static const glm::vec4 BARK = color_hex("785a43");
  glm::vec4 leaves = variant == 10   ? color_hex("de9ba0")
                     : variant == 11 ? color_hex("ddb85f")
                                     : color_hex(_mod3(variant) == 0   ? "437752"
                                                 : _mod3(variant) == 1 ? "568249"
                                                                       : "437b64");
  const float phase = _u(kit, 0.0, 1.0) * TAU;
  flared_roots(kit, 4, 0.095f, 0.2f, 0.13f, BARK, phase);
  kit.round_form({0, 0, 0}, 0.56f, 0.096f, 0.062f, BARK, 8, {0.035f, -0.022f});
  // The limbs start 0.1 below the trunk's top, inside the wood, so their lower ends do not show.
  const glm::vec3 fork(0.035f, 0.46f, -0.022f);
  for (int j = 0; j < 4; ++j) {
    const glm::vec3 out = _dir(phase + PI * float(j) / 2.0f + 0.18f * std::sin(float(j)));
    const float h = 0.26f + 0.055f * float(j % 3);
    const glm::vec3 lean = out * (0.26f + 0.04f * float(j % 2));
    kit.round_form(fork, h, 0.048f, 0.024f, BARK, 6, {lean.x, lean.z});
    // Must repeat the limb's own lean and height, or the puff and sprig come loose from its tip.
    // For j = 1 the tip is at 0.46 + 0.315 = 0.775.
    const glm::vec3 end = fork + lean + glm::vec3(0, h, 0);
    soft_puff(kit, end, 0.3f - 0.015f * float(j % 2), 0.24f + 0.02f * float(j % 2),
              phase + float(j), leaves, 5, 11);
    // The sprig's base takes the leaf colour unchanged; the tree test looks for that exact colour.
    leaf_sprig(kit, end + out * 0.2f, out, 1.05f, leaves, lighten(leaves, 0.08f));
  }
  for (int k = 0; k < 3; ++k) {
    const glm::vec3 out = _dir(phase + TAU * float(k) / 3.0f + 0.5f);
    soft_puff(kit, out * 0.18f + glm::vec3(0, 0.94f + (k % 2 ? 0.04f : 0.0f), 0), 0.29f, 0.24f,
              phase + 2.0f * float(k), lighten(leaves, 0.07f));
  }
  soft_puff(kit, {-0.02f, 1.12f, 0.01f}, 0.3f, 0.24f, phase, lighten(leaves, 0.13f), 5, 12);
}
}  // namespace

// Firs are the multiples of 3 below 10, such as 9; 12 has the same remainder but becomes a
// broadleaf with that remainder's green.
void tree(VillageMesh& kit, int variant) {
  if (_mod3(variant) == 0 && variant < 10) {
    _fir(kit);
  } else {
    _broadleaf(kit, variant);
  }
}

}  // namespace vellmar::foliage_mesh
