// Interface rectangles painted by shaders of the content, and the upload of content pictures.
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer_gl.hpp"
#include "engine/render/texture_library.hpp"

namespace engine {

// Draws interface rectangles with their own shaders and keeps GL copies of library pictures
// current. Both methods work lazily on maps held in Renderer::Impl: a program is built on its
// shader's first use and kept by id, while a picture is uploaded again only when its revision
// differs from the recorded one or its texture is gone. A false result from the draw means nothing
// was drawn, which leaves the batch's fallback fill to the caller.
bool draw_shader_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4]) {
  auto it = impl.ui_programs.find(batch.shader);
  if (it == impl.ui_programs.end()) {
    GlProgram program;
    const std::string* source = ui_shaders().source(batch.shader);
    std::string why = "no source";
    if (!source || !build_program(UI_VERTEX_SOURCE, *source, program, &why)) {
      const std::string* path = ui_shaders().path(batch.shader);
      log_warning("RENDER interface shader \"" + (path ? *path : std::string("?")) +
                  "\" does not build, plain fill instead: " + why);
      program = {};
    }
    // A failed build is stored too, so it warns once and later draws stop at the name check
    // instead of compiling again.
    it = impl.ui_programs.emplace(batch.shader, std::move(program)).first;
  }
  GlProgram& p = it->second;
  if (!p.name || !batch.command) return false;
  glUseProgram(p.name);
  if (auto u = p.uniforms.find("u_target"); u != p.uniforms.end())
    glUniform2f(u->second, float(viewport[2]), float(viewport[3]));
  for (const UiShaderParam& param : batch.command->shader_params) {
    auto u = p.uniforms.find(param.name);
    if (u == p.uniforms.end()) continue;
    switch (param.size) {
      case 1: glUniform1f(u->second, param.v[0]); break;
      case 2: glUniform2f(u->second, param.v[0], param.v[1]); break;
      case 3: glUniform3f(u->second, param.v[0], param.v[1], param.v[2]); break;
      default: glUniform4f(u->second, param.v[0], param.v[1], param.v[2], param.v[3]); break;
    }
  }
  // first_index counts indices, but GL wants a byte offset into the bound index buffer: index 6 of
  // 4-byte entries starts at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(batch.first_index * sizeof(std::uint32_t)));
  return true;
}

void upload_library_texture(Renderer::Impl& impl, TextureId id) {
  int revision = 0;
  const Image* image = textures().pixels(id, &revision);
  if (!image || image->empty()) return;
  auto known = impl.library_revisions.find(id);
  if (known != impl.library_revisions.end() && known->second == revision &&
      impl.textures.count(id))
    return;
  GLuint name = 0;
  if (auto t = impl.textures.find(id); t != impl.textures.end()) {
    name = t->second.name;
    glBindTexture(GL_TEXTURE_2D, name);
  } else {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    impl.textures[id] = {name, image->width, image->height, TextureFormat::RGBA8, false};
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->rgba.data());
  impl.library_revisions[id] = revision;
}

}  // namespace engine
