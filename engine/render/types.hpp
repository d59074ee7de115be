// Plain value types shared by the 2D and 3D drawing code: colours, points, rectangles, ids.
#pragma once

#include <cstdint>

namespace engine {

// Straight (not premultiplied) RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  // 0xRRGGBB, fully opaque.
  static constexpr Color rgb8(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            1.0f};
  }
  // 0xRRGGBBAA.
  static constexpr Color rgba8(std::uint32_t rgba) {
    return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
            ((rgba >> 8) & 0xFF) / 255.0f, (rgba & 0xFF) / 255.0f};
  }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

struct Vec2 {
  float x = 0.0f, y = 0.0f;
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Axis-aligned rectangle: top-left corner and size, y growing downwards.
struct Rect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr bool empty() const { return !(w > 0.0f && h > 0.0f); }
  constexpr bool operator==(const Rect&) const = default;
  // The overlap of two rectangles; empty (w or h 0) when they do not meet.
  constexpr Rect intersect(const Rect& o) const {
    const float l = x > o.x ? x : o.x;
    const float t = y > o.y ? y : o.y;
    const float r = right() < o.right() ? right() : o.right();
    const float b = bottom() < o.bottom() ? bottom() : o.bottom();
    return {l, t, r > l ? r - l : 0.0f, b > t ? b - t : 0.0f};
  }
};

// Column-major 4x4 matrix, as GL expects it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Renderer handles. 0 is never a valid id.
using TextureId = std::uint32_t;
using MeshId = std::uint32_t;
using ShaderId = std::uint32_t;

}  // namespace engine
