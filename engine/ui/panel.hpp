// Plain drawn controls: a style-box panel, a colour rectangle and a texture rectangle (the image
// control, which also shows a render target's picture through its own post-process material).
#pragma once

#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/control.hpp"

namespace engine::ui {

// Draws its theme's "panel" style box over its rectangle.
class Panel : public Control {
 public:
  explicit Panel(std::string name = {}) : Control(std::move(name)) {}
  std::vector<std::string_view> theme_types() const override { return {"Panel"}; }

 protected:
  void _draw(Canvas& canvas) override;
};

class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = {}, Color color = WHITE)
      : Control(std::move(name)), color_(color) {}
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }

 protected:
  void _draw(Canvas& canvas) override;

 private:
  Color color_;
};

// A texture made by the renderer: its id and size in pixels.
struct TextureInfo {
  TextureId id = 0;
  vec2 size{0.0f};
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  explicit operator bool() const { return id != 0; }
};

enum class StretchMode { SCALE, KEEP, KEEP_CENTERED, KEEP_ASPECT, KEEP_ASPECT_CENTERED, COVER };

class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = {}) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::PASS);
  }
  const TextureInfo& texture() const { return texture_; }
  void set_texture(TextureInfo t);
  void set_stretch_mode(StretchMode m) { stretch_ = m; }
  // The control's own 2D post-process material (a program of Renderer::create_post_shader and
  // its values): the picture is drawn through it while set, plainly when null.
  const std::shared_ptr<const Material>& material() const { return material_; }
  void set_material(std::shared_ptr<const Material> material) { material_ = std::move(material); }
  // Without it the minimum size is the texture's size.
  void set_ignore_texture_size(bool on);

 protected:
  vec2 _minimum_size() const override;
  void _draw(Canvas& canvas) override;

 private:
  TextureInfo texture_;
  std::shared_ptr<const Material> material_;
  StretchMode stretch_ = StretchMode::SCALE;
  bool ignore_size_ = false;
};

// A render target's picture as a texture to show: its id, its size as shown and the uv that
// shows it the right way up. Empty for an unknown target.
TextureInfo render_target_picture(const Renderer& renderer, RenderTargetId target);
// A still copy of a render target's picture (Renderer::copy_render_target), shown the right way
// up like the target's own; empty when there is nothing to copy. The caller frees its id.
TextureInfo copy_render_target_picture(Renderer& renderer, RenderTargetId target);

}  // namespace engine::ui
