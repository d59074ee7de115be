// The birth-room dressing over the room (quilt, medicine cabinet, basin, canopy, cradle), the
// glazed oil lamp and the bamboo litter.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/vellmar/models/story_sets/manor_sets.hpp"

namespace vellmar {

namespace {
double smoothstep(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}
}  // namespace

glm::vec3 ManorSets::quilt_point(double u, double v) {
  constexpr double PI = std::numbers::pi;
  const double width = std::sin(PI * u);
  // The body under the quilt: shoulders, hips and feet.
  const double shoulders = 0.21 * std::exp(-std::pow((v - 0.14) / 0.25, 2.0));
  const double hips = 0.15 * std::exp(-std::pow((v - 0.54) / 0.23, 2.0));
  const double feet = 0.11 * std::exp(-std::pow((v - 0.88) / 0.17, 2.0));
  const double rise = std::pow(std::max(width, 0.0), 0.85) * (0.04 + shoulders + hips + feet);
  // It droops over both sides and over the foot end.
  const double hem = 0.061 * (std::pow(std::abs(2.0 * u - 1.0), 6.0) + smoothstep(0.88, 1.0, v));
  const double fold = 0.014 * std::sin(5.0 * PI * u + 5.0 * v) * width;
  return {float(-1.666 + 0.73 * u), float(0.332 + rise + fold - hem), float(-0.99 + 0.74 * v)};
}

void ManorSets::birth_dressing() {
  // The quilt over the mother, a trim band near its head and near its foot.
  constexpr double STEP = 1.0 / 16.0;
  for (int row = 0; row < 16; ++row) {
    const glm::vec4 color = row == 1 || row == 14 ? SILK : JADE;
    for (int col = 0; col < 16; ++col) {
      const double u = col * STEP, v = row * STEP;
      quad(quilt_point(u, v), quilt_point(u, v + STEP), quilt_point(u + STEP, v + STEP),
           quilt_point(u + STEP, v), color);
    }
  }
  // The medicine cabinet against the back wall, standing on the desk and over the workbench:
  // 21 labelled drawers in three shades.
  box(0.97f, 0.36f, -1.17f, 1.28f, 0.58f, 0.24f, TIMBER);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 7; ++col) {
      const float x = 0.45f + 0.17f * float(col), y = 0.39f + 0.175f * float(row);
      box(x, y, -1.035f, 0.161f, 0.158f, 0.035f, darken(WOOD, 0.07f * float((col + row) % 3)));
      box(x, y + 0.09f, -1.013f, 0.068f, 0.031f, 0.011f, PAPER);
      round_form({x, y + 0.044f, -1.005f}, 0.021f, 0.016f, 0.014f, SILK);
    }
  }
  // The basin table; the prologue stands a second lamp on it beside the basin.
  table(-0.68f, -0.58f, 0.39f, 0.3f, 0.31f);
  round_form({-0.68f, 0.31f, -0.58f}, 0.09f, 0.09f, 0.15f, SILK, 18);
  round_form({-0.68f, 0.398f, -0.58f}, 0.004f, 0.134f, 0.134f, color_hex("718887"), 18);
  // The bed's canopy: four posts, a valance along the wall side and one across the head.
  for (float x : {-1.71f, -0.9f}) {
    for (float z : {-1.22f, -0.29f}) box(x, 0.26f, z, 0.032f, 0.64f, 0.032f, WOOD);
  }
  box(-1.71f, 0.83f, -0.76f, 0.035f, 0.08f, 1.01f, PAPER);
  box(-1.3f, 0.87f, -1.22f, 0.85f, 0.03f, 0.09f, PAPER);
  // The cradle with its pad and side boards, and the swaddled bundle, fullest in the middle.
  table(-0.73f, -0.96f, 0.3f, 0.43f, 0.286f);
  box(-0.73f, 0.286f, -0.96f, 0.28f, 0.054f, 0.41f, PAPER);
  for (float s : {-1.0f, 1.0f}) box(-0.73f + s * 0.15f, 0.27f, -0.96f, 0.024f, 0.12f, 0.44f, WOOD);
  for (int i = 0; i < 8; ++i) {
    const float t = float(i) / 7.0f;
    const float r = 0.043f + 0.038f * std::sin(std::numbers::pi_v<float> * t);
    round_form({-0.73f, 0.33f, -0.995f + 0.14f * t}, 0.054f, r, 0.82f * r,
               i == 2 || i == 5 ? darken(PAPER, 0.06f) : PAPER, 16);
  }
}

void ManorSets::oil_lamp() {
  const glm::vec4 glaze = color_hex("879881"), rim = color_hex("b3ab81");
  round_form({0.0f, 0.0f, 0.0f}, 0.013f, 0.055f, 0.052f, glaze, 20);
  round_form({0.0f, 0.013f, 0.0f}, 0.025f, 0.042f, 0.024f, darken(glaze, 0.2f), 20);
  round_form({0.0f, 0.038f, 0.0f}, 0.016f, 0.024f, 0.032f, rim, 20);
  round_form({0.0f, 0.054f, 0.0f}, 0.042f, 0.032f, 0.076f, glaze, 20);
  round_form({0.0f, 0.096f, 0.0f}, 0.008f, 0.076f, 0.078f, rim, 20);
  round_form({0.0f, 0.104f, 0.0f}, 0.002f, 0.067f, 0.067f, color_hex("58432b"), 20);
  // The wick holder leans so that its top is the wick's base.
  round_form({0.024f, 0.106f, 0.016f}, 0.009f, 0.011f, 0.007f, color_hex("b4a383"), 10,
             {0.02f, 0.012f});
  round_form(WICK, 0.004f, 0.007f, 0.005f, color_hex("413525"), 10);
}

void ManorSets::litter() {
  const glm::vec4 bamboo = color_hex("a39a56");
  // Two rails with their nodes.
  for (float s : {-1.0f, 1.0f}) {
    pole_section(s * RAIL_X, -0.6f, 1.2f, 0.012f, bamboo);
    for (float z : {-0.46f, -0.26f, 0.0f, 0.23f, 0.44f}) {
      pole_section(s * RAIL_X, z, 0.012f, 0.014f, darken(bamboo, 0.23f));
    }
  }
  // Four cross bars, each lashed to both rails.
  for (float z : {-0.33f, -0.12f, 0.12f, 0.33f}) {
    box(0.0f, -0.009f, z, 0.266f, 0.015f, 0.022f, bamboo);
    for (float s : {-1.0f, 1.0f}) pole_section(s * RAIL_X, z - 0.011f, 0.022f, 0.016f, darken(STRAW, 0.23f));
  }
  // The bed of slats bound by four cords, and a pillow at the head.
  for (int i = 0; i < 25; ++i) {
    box(0.0f, 0.008f, float(i - 12) * 0.027f, 0.239f, 0.009f, 0.025f,
        lighten(STRAW, 0.04f * float(i % 3)));
  }
  for (float x : {-0.09f, -0.075f, 0.075f, 0.09f}) box(x, 0.017f, 0.0f, 0.006f, 0.002f, 0.668f, darken(STRAW, 0.19f));
  box(0.0f, 0.019f, -0.22f, 0.173f, 0.025f, 0.081f, SILK);
}

}  // namespace vellmar
