// The palace garden's ornaments: stone lanterns, lake-stone rockeries, lotus clusters, the
// alchemy furnace, bronze cranes and the censers on their marble stands.
#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {

namespace {
// Builds the garden's free-standing ornaments by stacking round_form sections, whose arguments run
// foot, height, lower radius, upper radius, colour, sides and lean. Most pieces set the shared
// origin to their foot, work in local coordinates and leave the origin at zero, so they cannot be
// nested inside one another. The crane adds its foot to the current origin and restores it
// afterwards, which lets the censer place one on its own stand. Sections usually overlap slightly
// or meet at equal heights, so changing one height means moving those above it.
constexpr float TAU = 6.28318530717958647692f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
}  // namespace

void WestGardenSets::stone_garden_lantern(glm::vec3 foot) {
  origin = foot;
  round_form({0.0f, 0.0f, 0.0f}, 0.06f, 0.15f, 0.13f, MARBLE_SHADE, 6);
  round_form({0.0f, 0.06f, 0.0f}, 0.26f, 0.065f, 0.055f, MARBLE, 6);
  round_form({0.0f, 0.32f, 0.0f}, 0.045f, 0.125f, 0.135f, MARBLE_SHADE, 6);
  round_form({0.0f, 0.365f, 0.0f}, 0.13f, 0.085f, 0.085f, LANTERN_LIT, 6);
  // The six posts stand at radius 0.088, just outside the chamber's 0.085, and share its foot and
  // height, so they frame the light without being swallowed by it.
  for (int k = 0; k < 6; ++k) {
    const float a = TAU * float(k) / 6.0f;
    box(0.088f * std::cos(a), 0.365f, 0.088f * std::sin(a), 0.016f, 0.13f, 0.016f, MARBLE_SHADE);
  }
  round_form({0.0f, 0.495f, 0.0f}, 0.085f, 0.165f, 0.032f, MARBLE, 6);
  round_form({0.0f, 0.58f, 0.0f}, 0.045f, 0.036f, 0.008f, lighten(MARBLE, 0.08f), 6);
  origin = glm::vec3(0.0f);
}

void WestGardenSets::taihu_rockery(glm::vec3 foot, float s, int tint) {
  struct Lump {
    glm::vec3 base;
    float h, r, top;
    int sides;
    glm::vec2 lean;
    float shade;  // below 0 darkened, above 0 lightened
  };
  // Measured at scale 1. The middle lumps overlap upward: the first ends at 0.34 and the second
  // starts at 0.3, the second ends at 0.74 and the third starts at 0.72, reaching 1.04.
  static constexpr Lump LUMPS[5] = {
      {{0.0f, 0.0f, 0.0f}, 0.34f, 0.42f, 0.32f, 7, {0.04f, -0.02f}, -0.08f},
      {{0.05f, 0.3f, -0.02f}, 0.44f, 0.29f, 0.36f, 7, {-0.06f, 0.04f}, 0.0f},
      {{-0.02f, 0.72f, 0.03f}, 0.32f, 0.24f, 0.11f, 6, {0.05f, -0.03f}, 0.08f},
      {{0.32f, 0.02f, 0.18f}, 0.36f, 0.22f, 0.14f, 6, {0.05f, 0.02f}, -0.04f},
      {{-0.28f, 0.04f, -0.16f}, 0.42f, 0.2f, 0.16f, 6, {-0.04f, -0.02f}, 0.04f},
  };
  origin = foot;
  // The double remainder keeps negative tints in range, since % keeps the sign in C++: -1 becomes
  // 2 and darkens by 0.12, while 4 becomes 1 and darkens by 0.06.
  const glm::vec4 base = darken(TAIHU, 0.06f * float(((tint % 3) + 3) % 3));
  for (const Lump& l : LUMPS) {
    const glm::vec4 c = l.shade < 0.0f ? darken(base, -l.shade) : lighten(base, l.shade);
    // The lean is a length too, so it is scaled with the rest; otherwise small rocks would tilt
    // more than large ones.
    round_form(l.base * s, l.h * s, l.r * s, l.top * s, c, l.sides, l.lean * s);
  }
  origin = glm::vec3(0.0f);
}

void WestGardenSets::lotus_cluster(glm::vec3 center) {
  origin = center;
  for (int i = 0; i < 5; ++i) {
    // Adding the centre's x turns each cluster differently without random numbers. Two clusters at
    // the same x get the same arrangement.
    const float a = 1.32f * float(i) + center.x;
    const float r = 0.14f + 0.09f * float(i % 3);
    // Odd pads lie 0.004 higher, so consecutive pads that overlap do not share a top plane.
    const glm::vec3 p(0.28f * std::cos(a), 0.004f * float(i % 2), 0.26f * std::sin(a));
    round_form(p, 0.008f, r, 0.96f * r, lighten(LOTUS_LEAF, 0.04f * float(i % 3)), 9);
  }
  const glm::vec3 stem(0.04f, 0.0f, -0.02f);
  round_form(stem, 0.1f, 0.01f, 0.008f, darken(LOTUS_LEAF, 0.15f), 5);
  round_form(stem + glm::vec3(0.0f, 0.09f, 0.0f), 0.065f, 0.036f, 0.012f, LOTUS_BUD, 7);
  origin = glm::vec3(0.0f);
}

void WestGardenSets::alchemy_furnace(glm::vec3 foot) {
  origin = foot;
  round_form({0.0f, 0.0f, 0.0f}, 0.07f, 0.54f, 0.52f, MARBLE_SHADE);
  round_form({0.0f, 0.07f, 0.0f}, 0.06f, 0.42f, 0.4f, MARBLE);
  for (int i = 0; i < 3; ++i) {
    const float a = TAU * float(i) / 3.0f + 0.4f;
    const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
    // The lean is the shift of the leg's top, here inward: from 0.19 at the foot to 0.15 at the
    // top. Legs end at 0.28, inside the body that starts at 0.24, so the joint is hidden.
    round_form(0.19f * out + glm::vec3(0.0f, 0.12f, 0.0f), 0.16f, 0.052f, 0.042f,
               darken(BRONZE, 0.12f), 7, -0.04f * flat(out));
  }
  round_form({0.0f, 0.24f, 0.0f}, 0.16f, 0.24f, 0.29f, BRONZE);
  box(0.0f, 0.26f, 0.24f, 0.14f, 0.11f, 0.06f, BRONZE_SOOT);
  box(0.0f, 0.27f, 0.268f, 0.095f, 0.075f, 0.02f, EMBER);
  // This ring spans 0.39 to 0.415 and covers the seam at 0.4 where the lower and upper bodies
  // meet.
  round_form({0.0f, 0.39f, 0.0f}, 0.025f, 0.305f, 0.305f, GILT);
  round_form({0.0f, 0.4f, 0.0f}, 0.14f, 0.29f, 0.24f, lighten(BRONZE, 0.08f));
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.28f, 0.44f, 0.0f, 0.06f, 0.16f, 0.05f, lighten(BRONZE, 0.06f));
    box(s * 0.28f, 0.58f, 0.0f, 0.074f, 0.03f, 0.064f, GILT);
  }
  round_form({0.0f, 0.53f, 0.0f}, 0.028f, 0.265f, 0.265f, GILT);
  round_form({0.0f, 0.56f, 0.0f}, 0.13f, 0.23f, 0.08f, darken(BRONZE, 0.06f));
  round_form({0.0f, 0.69f, 0.0f}, 0.08f, 0.055f, 0.016f, GILT);
  // Fuel for the fire and a gourd of elixir on it.
  box(-0.42f, 0.0f, 0.22f, 0.26f, 0.18f, 0.2f, TIMBER);
  const glm::vec4 gourd = color_hex("c89a4e");
  round_form({-0.45f, 0.18f, 0.22f}, 0.07f, 0.052f, 0.036f, gourd);
  round_form({-0.45f, 0.24f, 0.22f}, 0.05f, 0.034f, 0.018f, gourd);
  origin = glm::vec3(0.0f);
}

void WestGardenSets::bronze_crane(glm::vec3 foot, float s, glm::vec4 c, float yaw) {
  const glm::vec3 saved = origin;
  origin += foot;
  // The match is exact in every component, so a slightly altered soot colour would get the red
  // crest and gilt beak.
  const bool sooted = c == BRONZE_SOOT;
  // F, R and U point forward, sideways and up and already contain the scale, so offsets built from
  // them must not be multiplied by s again. Plain heights and radii do need s. At yaw 0 the crane
  // faces +z, and a positive yaw turns it toward +x.
  const glm::vec3 F = glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * s;
  const glm::vec3 R = glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw)) * s;
  const glm::vec3 U = glm::vec3(0.0f, 1.0f, 0.0f) * s;
  round_form({0.0f, 0.0f, 0.0f}, 0.028f * s, 0.095f * s, 0.078f * s, lighten(c, 0.1f));
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 ankle = side * 0.028f * R + 0.028f * U;
    const glm::vec3 knee = ankle - 0.016f * F + 0.115f * U;
    // The lower leg leans by the same -0.016 F that separates knee from ankle, so its top lands on
    // the knee. The upper leg ends at 0.248, a little above the hip at 0.235, and so inside the
    // body.
    round_form(ankle, 0.115f * s, 0.011f * s, 0.009f * s, c, 6, flat(-0.016f * F));
    round_form(knee, 0.105f * s, 0.01f * s, 0.014f * s, lighten(c, 0.04f), 6, flat(0.024f * F));
  }
  const glm::vec3 hip = 0.235f * U;
  const glm::vec3 breast = hip + 0.072f * F + 0.048f * U;
  const glm::vec3 tail = hip - 0.082f * F - 0.01f * U;
  const glm::vec3 back = hip + 0.062f * U;
  const glm::vec3 belly = hip - 0.032f * U;
  // Breast, back, belly and tail lie on the centre plane, so the two halves meet along them. Only
  // the points offset by w * R are mirrored, and the outward direction fixes the winding on both
  // sides.
  for (float w : {-1.0f, 1.0f}) {
    const glm::vec3 out = w * R;
    const glm::vec3 mid = hip + 0.054f * w * R + 0.018f * U;
    const glm::vec3 high = hip + 0.048f * w * R + 0.044f * U - 0.012f * F;
    const glm::vec3 tip = tail + 0.022f * w * R + 0.014f * U;
    facing_triangle(breast, mid, back, lighten(c, 0.12f), out);
    facing_triangle(breast, belly, mid, darken(c, 0.08f), out);
    facing_triangle(back, mid, tail, lighten(c, 0.06f), out);
    facing_triangle(belly, tail, mid, darken(c, 0.12f), out);
    facing_triangle(breast - 0.02f * F, tip, high, lighten(c, 0.18f), out);
    facing_triangle(high, tip, back, lighten(c, 0.1f), out);
  }
  const glm::vec3 tail_tip = tail - 0.075f * F - 0.042f * U;
  for (float w : {-1.0f, 1.0f}) {
    facing_triangle(tail + 0.026f * U, tail + w * 0.026f * R + 0.016f * U, tail_tip,
                    darken(c, 0.06f), w * R + U);
  }
  round_form(breast - 0.01f * U, 0.105f * s, 0.028f * s, 0.016f * s, lighten(c, 0.08f), 7,
             flat(0.01f * F));
  // Equals the top of the section above: it starts 0.01 U below the breast, rises 0.105 and leans
  // 0.01 F. Change these together or the neck breaks.
  const glm::vec3 neck = breast + 0.01f * F + 0.095f * U;
  round_form(neck, 0.115f * s, 0.016f * s, 0.013f * s, lighten(c, 0.12f), 7, flat(0.042f * F));
  const glm::vec3 head = neck + 0.042f * F + 0.112f * U;
  round_form(head, 0.036f * s, 0.024f * s, 0.018f * s, lighten(c, 0.14f), 7);
  round_form(head + 0.032f * U, 0.014f * s, 0.016f * s, 0.008f * s,
             sooted ? lighten(c, 0.04f) : color_hex("9a3d30"), 6);
  // The beak is a thin cone laid almost flat, rising 0.018 while its lean carries the tip 0.092
  // forward.
  round_form(head + 0.016f * F + 0.016f * U, 0.018f * s, 0.011f * s, 0.002f * s,
             sooted ? lighten(c, 0.2f) : GILT, 6, flat(0.092f * F));
  origin = saved;
}

void WestGardenSets::imperial_censer_and_crane(glm::vec3 foot, bool sooty, float q) {
  origin = foot;
  round_form({0.0f, 0.0f, 0.0f}, 0.075f, 0.48f, 0.44f, MARBLE_SHADE);
  round_form({0.0f, 0.075f, 0.0f}, 0.095f, 0.36f, 0.37f, darken(MARBLE, 0.08f));
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 degrees puts the posts at 22.5, 67.5 and so on, so none stands on an axis.
    const float a = TAU * (45.0f * float(k) + 22.5f) / 360.0f;
    box(0.36f * std::cos(a), 0.075f, 0.36f * std::sin(a), 0.042f, 0.095f, 0.042f, MARBLE);
  }
  round_form({0.0f, 0.17f, 0.0f}, 0.042f, 0.44f, 0.45f, lighten(MARBLE, 0.04f));
  round_form({0.0f, 0.212f, 0.0f}, 0.02f, 0.38f, 0.38f, MARBLE_SHADE);
  for (int i = 0; i < 3; ++i) {
    const float a = TAU * float(i) / 3.0f + 0.5f;
    const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
    const glm::vec3 leg = 0.15f * out + glm::vec3(0.0f, 0.225f, 0.0f);
    round_form(leg, 0.135f, 0.04f, 0.032f, darken(BRONZE, 0.1f), 7, -0.025f * flat(out));
    // The ring sits on the leaning leg's axis, 0.08 up it.
    const glm::vec3 ring = leg + glm::vec3(0.0f, 0.08f, 0.0f) - out * (0.025f * 0.08f / 0.135f);
    round_form(ring, 0.022f, 0.04f, 0.04f, GILT, 7);
  }
  round_form({0.0f, 0.33f, 0.0f}, 0.17f, 0.2f, 0.235f, BRONZE, 12);
  round_form({0.0f, 0.4f, 0.0f}, 0.026f, 0.232f, 0.232f, darken(GILT, 0.08f));
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.24f, 0.45f, 0.0f, 0.046f, 0.14f, 0.042f, lighten(BRONZE, 0.08f));
    box(s * 0.24f, 0.58f, 0.0f, 0.058f, 0.026f, 0.054f, GILT);
  }
  round_form({0.0f, 0.495f, 0.0f}, 0.032f, 0.25f, 0.238f, GILT, 12);
  round_form({0.0f, 0.522f, 0.0f}, 0.016f, 0.195f, 0.195f, color_hex("46382b"), 10);
  for (float x : {-0.028f, 0.0f, 0.028f}) box(x, 0.53f, 0.0f, 0.009f, 0.14f, 0.009f, TIMBER);
  round_form({0.0f, 0.534f, 0.0f}, 0.01f, 0.09f, 0.068f, EMBER);
  // The crane's stand on the path side, and the crane turned outward and south.
  const glm::vec3 stand(0.38f * q, 0.0f, 0.32f);
  round_form(stand, 0.055f, 0.165f, 0.145f, MARBLE_SHADE);
  round_form(stand + glm::vec3(0.0f, 0.055f, 0.0f), 0.035f, 0.135f, 0.13f, lighten(MARBLE, 0.04f));
  // The foot at 0.09 is the top of the stand, 0.055 + 0.035. With q = -1 the stand is at -x and
  // the yaw of 0.78 turns the crane toward +x and +z. This must run before the origin is cleared,
  // because the crane is placed relative to it.
  bronze_crane(stand + glm::vec3(0.0f, 0.09f, 0.0f), 1.08f, sooty ? BRONZE_SOOT : BRONZE,
               -0.78f * q);
  origin = glm::vec3(0.0f);
}

}  // namespace vellmar
