// Where the palace court's scene puts things: the courtyard's plants, incense and warm lamps,
// its people, the audience hall's places and the light of the two.
#pragma once

#include <array>
#include <string_view>

#include "engine/render/types.hpp"

namespace vellmar::CourtScene {

// A plant of the courtyard at floor height 0: kind, (x, z), model variation and scale.
struct Plant {
  std::string_view kind;
  float x, z;
  int variant;
  float scale;
};

inline constexpr std::array<Plant, 37> PLANTS{{
    // Pines round the courtyard and behind the hall.
    {"tree", -5.8f, 2.2f, 0, 1.65f},    {"tree", -6.4f, -0.6f, 3, 1.85f},
    {"tree", -5.6f, -3.3f, 0, 1.72f},   {"tree", -3.6f, 4.5f, 3, 1.55f},
    {"tree", -6.2f, 4.3f, 0, 1.78f},    {"tree", 5.2f, 4.4f, 3, 1.68f},
    {"tree", 6.1f, 1.2f, 0, 1.74f},     {"tree", 5.6f, -1.8f, 3, 1.62f},
    {"tree", 6.0f, -4.6f, 0, 1.76f},    {"tree", -6.2f, -7.3f, 3, 1.92f},
    {"tree", -3.3f, -9.2f, 0, 1.95f},   {"tree", 0.2f, -9.6f, 3, 2.05f},
    {"tree", 3.6f, -9.2f, 0, 1.9f},     {"tree", 6.3f, -7.4f, 3, 1.88f},
    {"tree", -7.4f, -5.4f, 0, 1.85f},   {"tree", 7.4f, -5.6f, 3, 1.82f},
    {"tree", -4.4f, 6.8f, 0, 1.78f},    {"tree", -2.4f, 6.6f, 3, 1.62f},
    {"tree", -6.5f, 6.5f, 3, 1.85f},    {"tree", 4.2f, 6.7f, 3, 1.7f},
    {"bamboo", -3.0f, 0.45f, 0, 1.35f}, {"bamboo", -4.5f, 3.1f, 1, 1.45f},
    {"bamboo", -2.6f, 3.55f, 2, 1.28f}, {"bamboo", 3.9f, 4.05f, 0, 1.38f},
    {"bamboo", 4.9f, -0.35f, 1, 1.42f}, {"bamboo", -5.1f, -5.0f, 2, 1.45f},
    {"bamboo", 5.2f, -5.1f, 0, 1.4f},   {"bamboo", -2.8f, -9.0f, 1, 1.5f},
    {"bamboo", 2.9f, -9.1f, 2, 1.5f},   {"bamboo", -3.3f, 6.3f, 0, 1.42f},
    {"bush", -2.45f, 4.35f, 1, 1.05f},  {"bush", 2.35f, 4.2f, 2, 1.0f},
    {"bush", -2.35f, -0.95f, 1, 0.95f}, {"bush", 4.55f, 1.55f, 2, 1.1f},
    {"bush", -4.4f, -7.4f, 1, 1.18f},   {"bush", 4.5f, -7.4f, 2, 1.18f},
    {"bush", -5.2f, 6.4f, 2, 1.15f},
}};

// The palace-garden sets laid on the court terrain; the lantern glows cast no shadow and the
// gate is cut away whenever it hides the hero.
inline constexpr std::array<std::string_view, 5> SETS{
    "palace_hall", "courtyard_wings", "fengshui_garden", "lantern_glows", "palace_gate"};

// A column of incense smoke: where it rises and the factor on its scale (0.045, 0.14, 0.045).
struct Smoke {
  engine::Vec3 at;
  float factor;
};
inline constexpr engine::Vec3 SMOKE_SCALE{0.045f, 0.14f, 0.045f};
inline constexpr float SMOKE_PALE = 0.82f;
inline constexpr std::array<Smoke, 3> INCENSE{{
    {{1.76f, 0.66f, -2.0f}, 1.05f},  // over the censers
    {{-1.76f, 0.66f, -2.0f}, 0.92f},
    {{-1.72f, 0.76f, 1.0f}, 0.88f},  // over the alchemy furnace
}};

// A warm point light without shadows.
struct Lamp {
  engine::Vec3 at;
  std::string_view colour;
  float range, energy;
};
inline constexpr float LAMP_ATTENUATION = 1.15f;
inline constexpr std::array<Lamp, 2> COURT_LAMPS{{
    {{2.38f, 0.68f, -0.35f}, "#ffcf7e", 2.6f, 0.56f},
    {{-1.72f, 0.36f, 1.34f}, "#ff9848", 1.7f, 0.42f},  // the furnace's glow
}};

// The courtyard's people: look seed, where they stand, outfit and palette.
struct Figure {
  int seed;
  engine::Vec3 at;
  std::string_view outfit;
  int palette;
};
inline constexpr Figure HERBALIST{58, {-2.22f, 0.036f, 1.18f}, "Outfit_M01", 2};
inline constexpr engine::Vec3 HERBALIST_FACES{-1.72f, 0.036f, 1.0f};
inline constexpr Figure GUARD{82, {0.96f, 0.036f, -2.84f}, "Outfit_M02", 0};
inline constexpr Figure SECRETARY{21, {-1.04f, 0.036f, -2.84f}, "Outfit_M01", 1};
inline constexpr engine::Vec3 HERO_START{0.0f, 0.036f, 3.7f};  // turned by pi, facing the hall
inline constexpr std::string_view COURT_SUN = "#e3e4d8";
inline constexpr float COURT_SUN_ENERGY = 0.51f;
inline constexpr float CENTRE_MARK = 0.23f;  // the hero's centre above its feet
inline constexpr engine::Vec3 CAMERA_LEAD{0.0f, 0.12f, -0.7f};

// --- The audience hall ---
inline constexpr std::string_view HALL_MESH = "assets/vellmar/story/audience_baked";
inline constexpr std::string_view HALL_GLOW = "audience_glow";
inline constexpr std::string_view HALL_SUN = "#ced7df";
inline constexpr float HALL_SUN_ENERGY = 0.4f;
inline constexpr Lamp HALL_LAMP{{-0.22f, 1.05f, -1.26f}, "#ffc974", 3.3f, 0.74f};
// Mirrored on both sides (x times -1 and 1).
inline constexpr Lamp HALL_SIDE_LAMP{{1.16f, 1.12f, -0.74f}, "#ffc672", 2.8f, 0.48f};
inline constexpr Smoke HALL_SIDE_SMOKE{{0.92f, 0.48f, -0.5f}, 1.18f};
inline constexpr engine::Vec3 HALL_HERO{-0.24f, 0.036f, 0.42f};  // turned by pi
inline constexpr engine::Vec3 HALL_SECRETARY{-0.95f, 0.03f, 0.05f};
inline constexpr engine::Vec3 HALL_MINISTER{0.71f, 0.03f, 0.22f};
inline constexpr engine::Vec3 MINISTER_BEFORE_THRONE{0.42f, 0.03f, -0.1f};
inline constexpr Figure SOVEREIGN{65, {-0.24f, 0.036f, -0.565f}, "Outfit_M01", 2};
inline constexpr std::string_view SOVEREIGN_HAIR = "Hair_M03";
inline constexpr float HALL_CAMERA_SIZE = 3.15f;
inline constexpr engine::Vec3 HALL_FOCUS{0.08f, 0.12f, 0.16f};
inline constexpr engine::Vec3 HALL_CAMERA_OFFSET{8.6f, 7.5f, 7.2f};
// The bows rise together over BOW_SECONDS, the sovereign's BOW_LAG later; a salute rises,
// holds and falls.
inline constexpr double BOW_SECONDS = 0.52, BOW_LAG = 0.14;
inline constexpr double SALUTE_RISE = 0.42, SALUTE_HOLD = 0.6, SALUTE_FALL = 0.48;
inline constexpr double QUESTION_SECONDS = 1.6;
// Back outside the door after the audience.
inline constexpr engine::Vec3 OUTSIDE_MINISTER{0.55f, 0.036f, -3.0f};
inline constexpr engine::Vec3 OUTSIDE_HERO{-0.18f, 0.036f, -2.78f};
// The rain in the court, 20 dB down.
inline constexpr double COURT_RAIN_DB = -20.0;

}  // namespace vellmar::CourtScene
