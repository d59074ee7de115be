// The journey's backdrops: the wooded horizon of hills ringing the woods shot, and the river
// valley's banks and tree rows.
#include <cmath>
#include <numbers>

#include "game/vellmar/models/story_sets/manor_sets.hpp"

namespace vellmar {

void ManorSets::woods() {
  constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
  for (int tier = 0; tier < 2; ++tier) {
    const float radius = 7.7f + 4.0f * float(tier);
    const glm::vec4 color = color_hex(tier == 0 ? "839981" : "92a8a0");
    const glm::vec4 outer = darken(color, 0.1f);
    // The crest of the ring at angle a.
    auto crest = [tier](float a) {
      return 1.35f + 0.64f * std::sin(3.0f * a + float(tier)) + 0.39f * std::cos(7.0f * a) +
             0.23f * std::sin(11.0f * a) + 1.6f * float(tier);
    };
    auto at = [](float a, float r, float y) {
      return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    for (int i = 0; i < 56; ++i) {
      const float a = TAU * float(i) / 56.0f, b = TAU * float(i + 1) / 56.0f;
      const glm::vec3 foot_a = at(a, radius, -0.1f), foot_b = at(b, radius, -0.1f);
      const glm::vec3 top_a = at(a, radius + 2.7f, crest(a)), top_b = at(b, radius + 2.7f, crest(b));
      const glm::vec3 back_a = at(a, radius + 3.8f, -0.2f), back_b = at(b, radius + 3.8f, -0.2f);
      // The inner slope faces the clearing; the outer one falls away behind the crest.
      const glm::vec3 inward = -glm::vec3(std::cos(a), 0.0f, std::sin(a));
      facing_quad(foot_a, foot_b, top_b, top_a, color, inward + glm::vec3(0, 1, 0));
      facing_quad(top_a, top_b, back_b, back_a, outer, glm::vec3(0, 1, 0) - inward);
    }
  }
  // The tree line in front of the hills.
  const glm::vec4 leaves = color_hex("617c64");
  for (int i = 0; i < 34; ++i) {
    const float a = TAU * float(i) / 34.0f;
    leaf_crown({7.2f * std::cos(a), 0.79f + 0.15f * std::sin(3.0f * a), 7.2f * std::sin(a)}, 1.12f,
               leaves, a);
  }
}

void ManorSets::river() {
  const glm::vec4 near_slope = color_hex("677e60"), far_slope = color_hex("647c66");
  const glm::vec4 near_trees = color_hex("698576"), far_trees = color_hex("8a9f8b");
  for (float s : {-1.0f, 1.0f}) {
    // Facing up and toward the water between the banks.
    const glm::vec3 facing(0.0f, 1.0f, -0.3f * s);
    const glm::vec3 shore_a(-60.0f, 0.1f, 5.0f * s), shore_b(60.0f, 0.1f, 5.0f * s);
    const glm::vec3 brow_a(-60.0f, 0.75f, 7.0f * s), brow_b(60.0f, 0.75f, 7.0f * s);
    const glm::vec3 ridge_a(-60.0f, 1.15f, 18.0f * s), ridge_b(60.0f, 1.15f, 18.0f * s);
    facing_quad(shore_a, shore_b, brow_b, brow_a, near_slope, facing);
    facing_quad(brow_a, brow_b, ridge_b, ridge_a, far_slope, facing);
    for (int i = 0; i < 43; ++i) {
      const float fi = float(i);
      leaf_crown({(fi - 21.0f) * 1.65f, 0.69f, s * (5.9f + 0.38f * std::sin(fi))}, 1.25f,
                 near_trees, 0.67f * fi);
    }
    for (int i = 0; i < 43; ++i) {
      const float fi = float(i);
      leaf_crown({1.6f * (fi - 21.0f) * 1.65f, 1.02f, s * (11.0f + std::sin(0.72f * fi))}, 2.4f,
                 far_trees, fi);
    }
  }
}

}  // namespace vellmar
