// Internal to the renderer's .cpp files: GL state behind Renderer and shader helpers.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/multimesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

struct GlProgram {
  GLuint name = 0;
  std::unordered_map<std::string, GLint> uniforms;  // every active uniform by name
  // The float-typed uniforms' values right after linking (0 or the shader's initialiser), so a
  // material without a value gets the shader's own rather than the last material's.
  std::unordered_map<std::string, ShaderParam> defaults;
};

struct GlMesh {
  GLuint vao = 0, buffers[4] = {0, 0, 0, 0};  // positions, normals, colours, indices
  GLsizei count = 0;
};

struct GlTexture {
  GLuint name = 0;
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  bool owned_by_target = false;  // a render target's picture: freed with the target
  bool mipmapped = false;        // its smaller copies are made again after every update
};

// A world mesh uploaded from a Mesh (keyed by its serial), remade when its revision changes.
struct GlWorldMesh {
  GLuint vao = 0, buffers[7] = {}, indices = 0;
  std::uint64_t revision = 0, last_used = 0;
  bool has[7] = {};
  bool indexed = false;
  std::weak_ptr<const Mesh> owner;  // the copy is freed once its mesh is gone
};

struct GlInstances {
  GLuint buffer = 0;
  std::uint64_t revision = 0, last_used = 0;
  std::size_t bytes = 0;
  std::weak_ptr<const MultiMesh> owner;  // the buffer is freed once its batch is gone
};

struct GlShadowMap {
  GLuint fbo = 0, depth = 0;
  int size = 0;
};

struct GlTarget {
  RenderTargetSettings settings;
  GLuint fbo = 0, color = 0, depth = 0;                 // the picture and its depth
  GLuint msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;  // drawn into, then resolved
  int width = 0, height = 0, samples = 0;               // what is drawn (size x scale)
  TextureId texture = 0;
  bool drawn = false;
};

struct Renderer::Impl {
  GlProgram ui;
  GLuint ui_vao = 0, ui_vbo = 0, ui_ibo = 0;
  GLuint atlas = 0;
  std::uint64_t atlas_revision = 0;
  int atlas_w = 0, atlas_h = 0;
  GLuint white = 0;  // bound when a batch has no texture of its own
  std::unordered_map<TextureId, GlTexture> textures;
  TextureId next_texture = 1;

  GlProgram basic;
  std::unordered_map<ShaderId, GlProgram> shaders;
  ShaderId next_shader = 1;
  std::unordered_map<MeshId, GlMesh> meshes;
  MeshId next_mesh = 1;
  std::map<std::string, ShaderParam> globals;

  // The world (renderer_world.cpp).
  GlProgram standard, depth, sprite, text, particle;
  bool world_ready = false, world_failed = false;
  std::unordered_map<std::uint64_t, GlWorldMesh> world_meshes;
  std::unordered_map<std::uint64_t, GlInstances> multimesh_buffers;
  GlInstances stream;  // the pass's own instance records
  GlShadowMap shadow_maps[2];
  std::unordered_map<RenderTargetId, GlTarget> targets;
  RenderTargetId next_target = 1;
  FramePlan plan;  // kept between frames so a steady frame allocates nothing
  // Per program, the values the last material set (GL keeps them between draws and frames);
  // the next material that lacks one gets the global of that name or the shader's default.
  std::unordered_map<GLuint, std::vector<std::string>> touched;

  // Backdrop blur (backdrop_blur.cpp): its program and the copy of the target it reads.
  // Interface shaders by their library id (a failed one stays as a program of name 0), and the
  // revision of each library picture uploaded.
  std::unordered_map<ShaderId, GlProgram> ui_programs;
  std::unordered_map<TextureId, int> library_revisions;

  GlProgram blur;
  GLuint backdrop = 0;
  int backdrop_w = 0, backdrop_h = 0;
  bool blur_ok = false;

  // The world's sky picture (sky_backdrop.cpp), built on first use.
  GlProgram sky;
  GLuint sky_vao = 0;
  bool sky_failed = false;
};

struct UiBatch;

// Compiles and links; on failure answers false with the compiler's log in `error`.
bool build_program(std::string_view vertex, std::string_view fragment, GlProgram& out,
                   std::string* error);
void set_uniform(GLint location, const ShaderParam& value);
// The location of `name` (or of "name[0]" for arrays), -1 when the program has none.
GLint uniform_location(const GlProgram& program, const std::string& name);
GLuint make_gl_texture(GLint filter, bool repeat = false);
void release_world(Renderer::Impl& impl);
void release_targets(Renderer::Impl& impl);

// Builds the blur program; false (and blur_ok false, with a log line) when it cannot.
bool init_backdrop_blur(Renderer::Impl& impl);
void release_backdrop_blur(Renderer::Impl& impl);
// Draws a backdrop batch blurred over what the viewport holds; false when it cannot (the caller
// then draws the batch's plain fallback). Leaves another program bound.
bool draw_backdrop_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4],
                         int target_height);

// Draws the sky picture over the bound viewport behind the scene; false when the picture or the
// program is missing (the cleared background colour then shows).
bool draw_sky_backdrop(Renderer::Impl& impl, TextureId sky);
void release_sky_backdrop(Renderer::Impl& impl);

// The vertex shader of the interface pass, which interface shaders are linked with.
extern const char* const UI_VERTEX_SOURCE;
// Draws a shader batch with its interface shader; false when that does not build (the caller
// then draws the batch's plain fallback). Leaves another program bound.
bool draw_shader_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4]);
// Makes (or refreshes) the GL texture of a texture-library picture.
void upload_library_texture(Renderer::Impl& impl, TextureId id);

}  // namespace engine
