// Backdrop blur: copies what the frame holds so far, shrinks it through its mipmaps and draws it
// back softly blurred and washed with a tint, under the interface that follows.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/renderer_gl.hpp"
#include "engine/render/ui_geometry.hpp"

namespace engine {

namespace {

constexpr const char* BLUR_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
uniform vec2 u_target;
void main() {
  gl_Position = vec4(a_pos.x / u_target.x * 2.0 - 1.0, 1.0 - a_pos.y / u_target.y * 2.0, 0.0, 1.0);
}
)";

// A 3 x 3 Gaussian over a mip level of the copy: the level does most of the widening, the taps
// smooth away its blockiness. Few taps, so software renderers keep up too.
constexpr const char* BLUR_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D u_backdrop;
uniform vec2 u_origin;
uniform vec2 u_size;
uniform vec2 u_step;
uniform float u_lod;
uniform vec4 u_tint;
uniform float u_opacity;
out vec4 o_color;
void main() {
  vec2 uv = (gl_FragCoord.xy - u_origin) / u_size;
  vec3 sum = vec3(0.0);
  float weights = 0.0;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      vec2 o = vec2(float(i), float(j));
      float w = exp(-dot(o, o) / 2.0);
      sum += w * textureLod(u_backdrop, uv + o * u_step, u_lod).rgb;
      weights += w;
    }
  }
  o_color = vec4(mix(sum / weights, u_tint.rgb, u_tint.a), u_opacity);
}
)";

}  // namespace

bool init_backdrop_blur(Renderer::Impl& impl) {
  std::string error;
  if (!build_program(BLUR_VERTEX, BLUR_FRAGMENT, impl.blur, &error)) {
    log_warning("RENDER backdrop blur unavailable, plain dim instead: " + error);
    impl.blur_ok = false;
    return false;
  }
  glGenTextures(1, &impl.backdrop);
  glBindTexture(GL_TEXTURE_2D, impl.backdrop);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  impl.blur_ok = true;
  return true;
}

void release_backdrop_blur(Renderer::Impl& impl) {
  if (impl.blur.name) glDeleteProgram(impl.blur.name);
  if (impl.backdrop) glDeleteTextures(1, &impl.backdrop);
  impl.blur.name = 0;
  impl.backdrop = 0;
}

bool draw_backdrop_batch(Renderer::Impl& impl, const UiBatch& batch, const int viewport[4],
                         int target_height) {
  if (!impl.blur_ok) return false;
  const int w = viewport[2], h = viewport[3];
  const int gl_x = viewport[0], gl_y = target_height - viewport[1] - h;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, impl.backdrop);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (w != impl.backdrop_w || h != impl.backdrop_h) {
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, gl_x, gl_y, w, h, 0);
    impl.backdrop_w = w;
    impl.backdrop_h = h;
  } else {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gl_x, gl_y, w, h);
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    // A target that cannot be read back (multisampled, say): dim from now on.
    log_warning("RENDER backdrop blur cannot read the target (GL error " + std::to_string(e) +
                "), plain dim instead");
    impl.blur_ok = false;
    glActiveTexture(GL_TEXTURE0);
    return false;
  }
  // Each mip level halves the picture; taps one texel of the chosen level apart smooth it out.
  const float radius = std::max(1.0f, batch.blur_radius);
  const float lod = std::max(0.0f, std::log2(radius / 1.5f));
  const float step = std::exp2(lod);  // one texel of that level
  glUseProgram(impl.blur.name);
  glUniform1i(impl.blur.uniforms["u_backdrop"], 2);
  glUniform2f(impl.blur.uniforms["u_target"], float(w), float(h));
  glUniform2f(impl.blur.uniforms["u_origin"], float(gl_x), float(gl_y));
  glUniform2f(impl.blur.uniforms["u_size"], float(w), float(h));
  glUniform2f(impl.blur.uniforms["u_step"], step / float(w), step / float(h));
  glUniform1f(impl.blur.uniforms["u_lod"], lod);
  glUniform4f(impl.blur.uniforms["u_tint"], batch.tint.r, batch.tint.g, batch.tint.b, batch.tint.a);
  glUniform1f(impl.blur.uniforms["u_opacity"], batch.opacity);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(batch.first_index * sizeof(std::uint32_t)));
  glActiveTexture(GL_TEXTURE0);
  return true;
}

}  // namespace engine
