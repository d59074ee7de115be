// Internal to the renderer's .cpp files: GL state behind Renderer and shader helpers.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/renderer.hpp"

namespace engine {

struct GlProgram {
  GLuint name = 0;
  std::unordered_map<std::string, GLint> uniforms;  // every active uniform by name
};

struct GlMesh {
  GLuint vao = 0, buffers[4] = {0, 0, 0, 0};  // positions, normals, colours, indices
  GLsizei count = 0;
};

struct Renderer::Impl {
  GlProgram ui;
  GLuint ui_vao = 0, ui_vbo = 0, ui_ibo = 0;
  GLuint atlas = 0;
  std::uint64_t atlas_revision = 0;
  int atlas_w = 0, atlas_h = 0;
  GLuint white = 0;  // bound when a batch has no texture of its own
  std::unordered_map<TextureId, GLuint> textures;
  TextureId next_texture = 1;

  GlProgram basic;
  std::unordered_map<ShaderId, GlProgram> shaders;
  ShaderId next_shader = 1;
  std::unordered_map<MeshId, GlMesh> meshes;
  MeshId next_mesh = 1;
  std::map<std::string, ShaderParam> globals;

  // Backdrop blur (backdrop_blur.cpp): its program and the copy of the target it reads.
  // Interface shaders by their library id (a failed one stays as a program of name 0), and the
  // revision of each library picture uploaded.
  std::unordered_map<ShaderId, GlProgram> ui_programs;
  std::unordered_map<TextureId, int> library_revisions;

  GlProgram blur;
  GLuint backdrop = 0;
  int backdrop_w = 0, backdrop_h = 0;
  bool blur_ok = false;
};

struct UiBatch;

// Compiles and links; on failure answers false with the compiler's log in `error`.
bool build_program(std::string_view vertex, std::string_view fragment, GlProgram& out,
                   std::string* error);
void set_uniform(GLint location, const ShaderParam& value);

// Builds the blur program; false (and blur_ok false, with a log line) when it cannot.
bool init_backdrop_blur(Renderer::Impl& impl);
void release_backdrop_blur(Renderer::Impl& impl);
// Draws a backdrop batch blurred over what the viewport holds; false when it cannot (the caller
// then draws the batch's plain fallback). Leaves another program bound.
bool draw_backdrop_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4],
                         int target_height);

// The vertex shader of the interface pass, which interface shaders are linked with.
extern const char* const UI_VERTEX_SOURCE;
// Draws a shader batch with its interface shader; false when that does not build (the caller
// then draws the batch's plain fallback). Leaves another program bound.
bool draw_shader_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4]);
// Makes (or refreshes) the GL texture of a texture-library picture.
void upload_library_texture(Renderer::Impl& impl, TextureId id);

}  // namespace engine
