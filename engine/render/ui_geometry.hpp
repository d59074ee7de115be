// Turns a DrawList into vertex and index arrays grouped in as few batches as the textures allow.
// Plain CPU work, so batching is testable without GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/types.hpp"

namespace engine {

struct Material;

class DrawList;
class FontLibrary;
struct DrawCommand;

// Design units to pixels: pixel = design * scale + offset.
struct DrawTransform {
  float scale = 1.0f;
  Vec2 offset;
};

// What each corner of a quad carries. Rectangles are shaded from their signed distance (rounded
// corners, borders and smooth edges); glyphs sample the font atlas; textured quads their texture.
struct UiVertex {
  float x, y;  // pixels, top-left origin
  float u, v;  // normalised texture coordinates
  std::uint8_t color[4];
  float local_x, local_y;  // pixels from the rectangle's centre
  float half_w, half_h;    // the rectangle's half size in pixels
  float radius, border;    // pixels
  std::uint8_t border_color[4];
  float mode;  // UI_MODE_*
};

inline constexpr float UI_MODE_RECT = 0.0f;
inline constexpr float UI_MODE_GLYPH = 1.0f;
inline constexpr float UI_MODE_TEXTURE = 2.0f;

// One draw call: the font atlas is always bound, `texture` (0 for none) beside it. A backdrop
// batch holds one blurred rectangle alone; its vertices are a plain rectangle of the fallback
// colour, so a renderer without the blur can draw it like any other batch.
struct UiBatch {
  TextureId texture = 0;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  bool backdrop = false;
  float blur_radius = 0.0f;  // pixels
  Color tint = TRANSPARENT;
  float opacity = 1.0f;
  // A shader batch holds one rectangle painted by an interface shader (0: none); its vertices
  // are a plain rectangle of the fallback colour with uv 0..1 across it.
  ShaderId shader = 0;
  const DrawCommand* command = nullptr;  // the shader's draw command (its parameters)
  // A picture drawn through its own 2D post-process material (a batch of its own).
  const Material* post = nullptr;
};

struct UiGeometry {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// Fills `out` (cleared first). Clip rectangles are applied to the geometry itself, so they never
// split a batch; only a change of texture does. Text is rasterised at its size times the scale,
// so it stays sharp at any scale. Glyphs missing from the atlas are rasterised now.
void build_ui_geometry(const DrawList& list, const DrawTransform& transform, FontLibrary& fonts,
                       UiGeometry& out);

}  // namespace engine
