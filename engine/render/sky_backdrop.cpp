// The world's sky picture: stretched over the whole viewport behind the scene, before anything
// else is drawn, with no depth written, so every mesh lies in front of it.
#include "engine/core/log.hpp"
#include "engine/render/renderer_gl.hpp"

namespace engine {

namespace {

// One triangle that covers the viewport, made from the vertex number alone.
constexpr const char* SKY_VERTEX = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr const char* SKY_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_sky;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = vec4(texture(u_sky, v_uv).rgb, 1.0); }
)";

}  // namespace

bool draw_sky_backdrop(Renderer::Impl& impl, TextureId sky) {
  const auto it = impl.textures.find(sky);
  if (it == impl.textures.end() || it->second.name == 0) return false;
  if (!impl.sky.name) {
    if (impl.sky_failed) return false;
    std::string error;
    if (!build_program(SKY_VERTEX, SKY_FRAGMENT, impl.sky, &error)) {
      log_warning("RENDER sky picture unavailable, plain background instead: " + error);
      impl.sky_failed = true;
      return false;
    }
    if (!impl.sky_vao) glGenVertexArrays(1, &impl.sky_vao);
  }
  glUseProgram(impl.sky.name);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  glUniform1i(uniform_location(impl.sky, "u_sky"), 0);
  glBindVertexArray(impl.sky_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  return true;
}

void release_sky_backdrop(Renderer::Impl& impl) {
  if (impl.sky.name) glDeleteProgram(impl.sky.name);
  impl.sky.name = 0;
  if (impl.sky_vao) glDeleteVertexArrays(1, &impl.sky_vao);
  impl.sky_vao = 0;
}

}  // namespace engine
