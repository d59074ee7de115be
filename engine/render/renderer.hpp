// The OpenGL ES 3.0 renderer (GLSL ES 3.00 only, so the same shaders run in WebGL2). It never
// makes a context: the platform hands it a current one. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_stats.hpp"
#include "engine/render/types.hpp"
#include "engine/render/ui_geometry.hpp"

namespace engine {

class DrawList;
class FontLibrary;
struct Camera;

enum class TextureFilter { LINEAR, NEAREST };

// A uniform value: 1 to 4 floats (float, vec2..vec4) or 16 (mat4).
struct ShaderParam {
  int size = 1;
  float v[16] = {};
  static ShaderParam real(float x);
  static ShaderParam vec3(Vec3 x);
  static ShaderParam vec4(Color c);
  static ShaderParam mat4(const Mat4& m);
};

// Vertex arrays of one mesh. normals and colors may be empty (up, white); indices may be empty
// (consecutive triangles).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;
};

// A shader (0: the built-in vertex-colour shader with one directional light) and its own values,
// set after the global ones so they win.
struct Material {
  ShaderId shader = 0;
  std::map<std::string, ShaderParam> params;
};

class Renderer {
 public:
  explicit Renderer(FontLibrary& fonts);
  Renderer();  // uses fonts()
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL ES 3 context. False with a reason when a built-in shader fails to build.
  bool init(std::string* error = nullptr);
  // A renderer set up on the current context, or nullptr with "renderer: " and the reason in
  // `error`.
  static std::unique_ptr<Renderer> start(std::string* error);

  // Starts a frame on a target of width x height pixels: viewport to the whole target, the
  // draw-call counter to 0.
  void begin_frame(int width, int height);
  void set_viewport(int x, int y, int width, int height);
  // Clears colour and depth.
  void clear(Color color);
  // Draws the list over what is there, in pixel space `transform` maps design units to.
  void draw(const DrawList& list, const DrawTransform& transform = {});
  // Draw calls issued since begin_frame.
  int draw_calls() const { return draw_calls_; }
  // Everything counted since begin_frame.
  RenderStats stats() const { return {draw_calls_}; }

  // Textures from RGBA8 pixels, top row first. 0 when w or h is not positive.
  TextureId create_texture(int width, int height, const std::uint8_t* rgba,
                           TextureFilter filter = TextureFilter::LINEAR);
  bool update_texture(TextureId id, int width, int height, const std::uint8_t* rgba);
  void destroy_texture(TextureId id);

  // The whole target as RGBA, top row first (call before the platform presents the frame).
  Image read_pixels() const;
  Error save_screenshot(const std::string& path) const;

  // Global shader parameters: set once, seen by every shader that declares a uniform of that
  // name (e.g. "village_night"). The built-in shader reads "light_direction" (vec3, towards the
  // scene), "light_color", "ambient_color" and "village_night" (0 day .. 1 night).
  void set_global(const std::string& name, const ShaderParam& value);
  const ShaderParam* global(const std::string& name) const;

  // Builds a program from GLSL ES 3.00 sources. Attributes: 0 position, 1 normal, 2 colour;
  // uniforms u_model, u_view, u_projection are set per draw. 0 with a reason on failure.
  ShaderId create_shader(std::string_view vertex, std::string_view fragment,
                         std::string* error = nullptr);
  MeshId create_mesh(const MeshData& data);
  void destroy_mesh(MeshId id);
  // Draws with depth testing into the current viewport.
  void draw_mesh(MeshId mesh, const Camera& camera, const Mat4& model,
                 const Material& material = {});

  // GL state; defined only inside the renderer's own sources.
  struct Impl;

 private:
  void upload_atlas();
  std::unique_ptr<Impl> impl_;
  FontLibrary& fonts_;
  UiGeometry geometry_;
  int width_ = 0, height_ = 0;
  int viewport_[4] = {0, 0, 0, 0};
  int draw_calls_ = 0;
};

}  // namespace engine
