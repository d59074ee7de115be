#version 300 es
// Render gallery: the post-process of the render-target panel. Sepia toning and a dark vignette,
// strength from "tone"; transparent parts of the picture become paper.
precision mediump float;
uniform sampler2D u_texture;
uniform float tone;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv);
  vec3 paper = vec3(0.93, 0.89, 0.80);
  vec3 base = mix(paper, c.rgb, c.a);
  float grey = dot(base, vec3(0.299, 0.587, 0.114));
  vec3 sepia = vec3(grey * 1.07, grey * 0.88, grey * 0.66);
  vec2 d = v_uv - 0.5;
  float vignette = 1.0 - dot(d, d) * 1.6;
  o_color = vec4(mix(base, sepia, tone) * vignette, 1.0) * v_color;
}
