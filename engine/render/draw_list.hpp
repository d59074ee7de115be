// DrawList: what the interface wants drawn this frame, as plain data (no GL). Coordinates are
// design units; the renderer maps them to pixels with a scale and offset.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/render/types.hpp"

namespace engine {

struct RectStyle {
  Color fill = WHITE;
  float corner_radius = 0.0f;  // clamped to half the shorter side when drawn
  float border_width = 0.0f;   // drawn inside the rectangle
  Color border_color = TRANSPARENT;
};

struct TextStyle {
  FontFace face = FontFace::SANS;
  float size = 16.0f;  // em size in design units
  Color color = BLACK;
  float outline_width = 0.0f;  // design units; 0 for none
  Color outline_color = TRANSPARENT;
};

enum class DrawKind : std::uint8_t { RECT, TEXTURE, TEXT, BACKDROP_BLUR, SHADER_RECT, TRIANGLES };

// A uniform of an interface shader: its name and 1 to 4 floats.
struct UiShaderParam {
  std::string name;
  int size = 1;
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct DrawCommand {
  DrawKind kind = DrawKind::RECT;
  int layer = 0;
  bool clipped = false;
  Rect clip;  // design units, already intersected with every enclosing clip
  // RECT: the rectangle. TEXTURE: where the texture goes. TEXT: x, y is the top-left corner of
  // the first line's box (baseline at y + ascent); w, h are unused.
  Rect rect;
  RectStyle style;  // RECT (colours already modulated)
  TextureId texture = 0;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // TEXTURE: normalised, top-left origin
  Color tint = WHITE;               // TEXTURE (modulated); BACKDROP_BLUR: the wash (below)
  // TEXTURE: drawn through this 2D post-process material (Renderer::create_post_shader) when set.
  std::shared_ptr<const Material> post_material;
  // BACKDROP_BLUR: `style.fill` is the plain colour drawn where the renderer cannot blur;
  // `tint` is washed over the blurred picture (alpha: how much); `blur_opacity` how much the
  // blurred picture covers what lies behind (the modulate's alpha).
  float blur_radius = 0.0f;
  float blur_opacity = 1.0f;
  // SHADER_RECT: the interface shader (UiShaderLibrary) and its uniforms; `style.fill` is the
  // fallback colour drawn where the shader does not run (and the shader's v_color).
  ShaderId shader = 0;
  std::vector<UiShaderParam> shader_params;
  TextStyle text_style;  // TEXT (colours modulated)
  std::string text;      // TEXT: UTF-8, lines split at '\n'
  // TRIANGLES: three corners a triangle, each with its own colour (modulated).
  std::vector<Vec2> points;
  std::vector<Color> point_colors;
};

// Commands are drawn by layer (lower first), and in the order they were added within a layer.
class DrawList {
 public:
  void clear();

  void add_rect(const Rect& rect, Color fill);
  void add_rect(const Rect& rect, const RectStyle& style);
  // A texture (or part of one: uv) stretched over `rect`, multiplied by `tint`.
  void add_texture(const Rect& rect, TextureId texture, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f},
                   Color tint = WHITE);
  // The same through a 2D post-process material (an image control's own material, such as the
  // sun shafts over the village's render target).
  void add_texture(const Rect& rect, TextureId texture, std::shared_ptr<const Material> post,
                   const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f}, Color tint = WHITE);
  // What is already drawn under `rect`, blurred by about `radius` design units and washed with
  // `tint`. A renderer that cannot read back its target fills the rectangle with `fallback`.
  void add_backdrop_blur(const Rect& rect, float radius, Color tint, Color fallback);
  // A rectangle painted by an interface shader with these uniforms, or filled with `fallback`
  // by a renderer that cannot run it.
  void add_shader_rect(const Rect& rect, ShaderId shader, std::vector<UiShaderParam> params,
                       Color fallback);
  // Plain triangles, three points each, coloured per corner and blended between; a trailing
  // incomplete triangle is dropped. `colors` pairs with `points`.
  void add_triangles(std::vector<Vec2> points, std::vector<Color> colors);
  // Text with the top-left corner of its first line at `top_left`.
  void add_text(Vec2 top_left, std::string_view utf8, const TextStyle& style);

  // Commands added until the matching pop are clipped to `rect` (within the current clip).
  void push_clip(const Rect& rect);
  void pop_clip();
  // Colours of commands added until the matching pop are multiplied by `color` (and by every
  // enclosing modulate).
  void push_modulate(Color color);
  void pop_modulate();
  void set_layer(int layer) { layer_ = layer; }
  int layer() const { return layer_; }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }

 private:
  DrawCommand& push(DrawKind kind);

  std::vector<DrawCommand> commands_;
  std::vector<Rect> clips_;
  std::vector<Color> modulates_;
  int layer_ = 0;
};

}  // namespace engine
