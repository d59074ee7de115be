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
#include "engine/render/frame_plan.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_stats.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/types.hpp"
#include "engine/render/ui_geometry.hpp"

namespace engine {

class DrawList;
class FontLibrary;
class World;
struct Camera;

// MIPMAPPED: linear, and from a chain of smaller copies when drawn smaller than it is (a picture
// seen small keeps its lines instead of flickering).
enum class TextureFilter { LINEAR, NEAREST, MIPMAPPED };

enum class TextureFormat : std::uint8_t {
  RGBA8,       // 4 bytes a pixel
  R8,          // 1 byte
  RG8,         // 2 bytes
  RGBA_FLOAT,  // 4 floats; filtered only where the GPU can (WebGL2 needs an extension), else
               // nearest
};
std::size_t texture_bytes(TextureFormat format, int width, int height);

struct TextureDesc {
  TextureFormat format = TextureFormat::RGBA8;
  int width = 0, height = 0;
  TextureFilter filter = TextureFilter::LINEAR;
  bool repeat = false;
};

using RenderTargetId = std::uint32_t;
enum class TargetUpdate : std::uint8_t { ALWAYS, ONCE, DISABLED };

// An offscreen picture a world is drawn into; its texture is shown by an interface image.
struct RenderTargetSettings {
  int width = 256, height = 256;  // the picture's size as shown
  float scale_3d = 1.0f;          // the 3D scene is drawn at this fraction of the size
  int msaa = 0;                   // multisample count; 0 for none
  bool transparent = true;        // cleared to transparent instead of the world's background
  TargetUpdate update = TargetUpdate::ALWAYS;
};

// Statistics of the last world drawn (the debug overlay shows them).
struct WorldStats {
  PassStats color;
  PassStats shadows[MAX_SHADOWED_LIGHTS];
  int shadow_count = 0;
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
  RenderStats stats() const;
  HeldObjects held() const;
  // A frame nobody will see (an offscreen run's frame that is not saved): clearing, interface
  // lists, meshes and worlds are not drawn, so only the frames kept cost GPU work. A render
  // target's first picture is still drawn, since callers that draw a picture once rely on it.
  // Nothing the program decides depends on what is drawn, so runs go on exactly as before.
  void set_unseen(bool unseen) { unseen_ = unseen; }
  bool unseen() const { return unseen_; }

  // Textures from RGBA8 pixels, top row first. 0 when w or h is not positive.
  TextureId create_texture(int width, int height, const std::uint8_t* rgba,
                           TextureFilter filter = TextureFilter::LINEAR);
  // Rewrites the whole texture; refused (false) when the size differs from the texture's.
  bool update_texture(TextureId id, int width, int height, const std::uint8_t* rgba);
  // Any format. `bytes` must be exactly texture_bytes(...) (or 0 with no data: uninitialised);
  // 0 with the reason otherwise.
  TextureId create_texture(const TextureDesc& desc, const void* data, std::size_t bytes,
                           std::string* error = nullptr);
  // Rewrites a region in place; refused when it leaves the texture or `bytes` does not match.
  bool update_texture_region(TextureId id, int x, int y, int width, int height, const void* data,
                             std::size_t bytes);
  // A PNG file (resource path or file path) as an RGBA8 texture; 0 when it cannot be read. A
  // ".svg" name loads the PNG the build rasterised from it.
  TextureId load_texture(const std::string& path, TextureFilter filter = TextureFilter::LINEAR);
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
  // A 2D post-process program for pictures in the interface: `fragment` reads `in vec2 v_uv`,
  // `in vec4 v_color` and `uniform sampler2D u_texture` and writes `out vec4 o_color`.
  ShaderId create_post_shader(std::string_view fragment, std::string* error = nullptr);
  // Immediate meshes (the backdrop and tests). 0 for data validate_mesh refuses.
  MeshId create_mesh(const MeshData& data);
  void destroy_mesh(MeshId id);
  // Draws with depth testing into the current viewport.
  void draw_mesh(MeshId mesh, const Camera& camera, const Mat4& model,
                 const Material& material = {});

  // Render targets. 0 when the size is not positive.
  RenderTargetId create_render_target(const RenderTargetSettings& settings);
  // Applies new settings (a size, scale or multisampling change remakes the buffers).
  bool set_render_target(RenderTargetId id, const RenderTargetSettings& settings);
  const RenderTargetSettings* render_target(RenderTargetId id) const;
  // The target a picture keeps across frames: `id` made (when 0) or given new settings when its
  // size, 3D scale or multisampling changed; answers the id to keep.
  RenderTargetId fit_render_target(RenderTargetId id, const RenderTargetSettings& settings);
  // The picture: a texture the interface (or a material) can show. Its id stays the same.
  TextureId render_target_texture(RenderTargetId id) const;
  // A still copy of the target's picture as it is now: a texture of its own, of the drawn size
  // and with the target's row order, that later drawing into the target leaves alone (free it
  // with destroy_texture). 0 for an unknown target or one never drawn into.
  TextureId copy_render_target(RenderTargetId id);
  void destroy_render_target(RenderTargetId id);

  // Draws a world seen by `camera` (through its cull mask) into a target, or with target 0 into
  // the current viewport. Shadow maps, then the colour pass; targets set to ONCE draw once,
  // DISABLED ones keep their picture. Call targets before the interface pass that shows them.
  void render_world(const World& world, const Camera& camera, RenderTargetId target = 0,
                    const PlanOptions& options = {});
  const WorldStats& world_stats() const { return world_stats_; }
  // False once a built-in world program failed to build (its log went to the log).
  bool world_programs_ok() const;

  // GL state; defined only inside the renderer's own sources.
  struct Impl;

 private:
  void upload_atlas();
  void count_world();
  bool draw_post_batch(const UiBatch& batch);
  std::unique_ptr<Impl> impl_;
  FontLibrary& fonts_;
  UiGeometry geometry_;
  int width_ = 0, height_ = 0;
  int viewport_[4] = {0, 0, 0, 0};
  int draw_calls_ = 0;
  WorldStats world_stats_;
  RenderStats frame_stats_;  // the 3D figures since begin_frame (draw_calls_ holds the total)
  std::uint64_t frame_ = 0;
  bool unseen_ = false;
};

}  // namespace engine
