// The figure's measures and tables that every actor shares: proportions (`Stature`), gait pace
// (`Gait`), material kinds (`Palette`), the head gaze (`Gaze`), face poses and clip rates.
#pragma once

#include <array>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/render/material.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar {

struct Stature {
  using Point = figure::Point;
  static constexpr float MODEL_HEIGHT = figure::MODEL_HEIGHT;
  static constexpr Point HEAD_PIVOT = figure::HEAD_PIVOT;
  static constexpr Point HEAD_SCALE = figure::HEAD_SCALE;
  static constexpr float HEIGHT = figure::HEIGHT;
  static constexpr float HEIGHT_RATIO = figure::HEIGHT_RATIO;
  static constexpr float WORLD_SCALE = figure::WORLD_SCALE;  // a figure stands 0.49 cells tall
  static constexpr Point head_point(Point p) { return figure::head_point(p); }
};

struct Gait {
  static constexpr float WALK = figure::WALK_PACE, RUN = figure::RUN_PACE;  // cells a second
  static constexpr float WALK_PLAYBACK = figure::WALK_PLAYBACK, RUN_PLAYBACK = figure::RUN_PLAYBACK;
  // The speed scale at which the gait's feet keep pace with the ground.
  static constexpr float cadence(bool running, float clip_seconds, float stride, float scale) {
    return figure::cadence(running, clip_seconds, stride, scale);
  }
};

struct Palette {
  using Surface = figure::Surface;
  // By the part name's prefix before the first "_": Body and Ears are skin, Hair and Covered
  // hair, Brow ink, Headwear headwear, Lids lash; everything else textile.
  static Surface kind_for(std::string_view part);
  // The kind's name with a capital first letter ("Textile", "Skin", ...).
  static std::string_view name(Surface kind);
  // One shared dye material per kind for the process, `surface_kind` set.
  static std::shared_ptr<const engine::Material> plain_material(Surface kind);
};

struct Gaze {
  static constexpr float CONE_HALF = std::numbers::pi_v<float> / 3.0f;
  static constexpr float MAX_TURN = 0.2f * std::numbers::pi_v<float>;
  static constexpr float RANGE = 2.85f;
  // The head's turn toward a ground target (x, z) from a figure at `point` facing `yaw`: the
  // shortest angle to the bearing, times 0.72 and clamped to MAX_TURN, when the target is within
  // RANGE and CONE_HALF of the facing; else 0.
  static float glance_angle(engine::Vec2 point, float yaw, engine::Vec2 target);
};

// Lid closure (left, right) of each eye pose, and the mouth frames in order.
inline constexpr std::array<std::pair<std::string_view, std::pair<float, float>>, 4> EYE_POSES = {{
    {"open", {0.0f, 0.0f}},
    {"left", {1.0f, 0.0f}},
    {"right", {0.0f, 1.0f}},
    {"closed", {1.0f, 1.0f}},
}};
inline constexpr std::array<std::string_view, 4> MOUTHS = figure::MOUTHS;
inline constexpr float TORSO_HEIGHT = figure::TORSO_HEIGHT;  // model units

// The playback speed of a combat clip: 1.5 for "Hit", 1.62 for every other.
using figure::combat_rate;

}  // namespace vellmar
