#version 300 es
// The eyelids over the story stage: two lids meeting along a gently curved line as `closure`
// goes from 0 (open, nothing drawn) to 1 (shut, the whole screen covered). Their edges are soft
// and the skin near them glows a little warm, as light through closing eyes does.
precision highp float;
uniform float closure;      // 0 open, 1 shut
uniform vec2 preview_size;  // pixels
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

void main() {
  float k = clamp(closure, 0.0, 1.0);
  float across = v_uv.x * 2.0 - 1.0;
  // Each lid reaches past the middle when shut, a little less toward the sides.
  float reach = k * (0.72 - 0.1 * across * across);
  float soft = 0.06;
  float from_top = v_uv.y, from_bottom = 1.0 - v_uv.y;
  float top = 1.0 - smoothstep(reach - soft, reach, from_top);
  float bottom = 1.0 - smoothstep(reach - soft, reach, from_bottom);
  float cover = max(top, bottom);
  if (k >= 1.0) cover = 1.0;
  if (k <= 0.0) cover = 0.0;
  float rim = 1.0 - smoothstep(0.0, 0.18, min(abs(from_top - reach), abs(from_bottom - reach)));
  vec3 skin = mix(vec3(0.02, 0.015, 0.015), vec3(0.2, 0.07, 0.05), rim * (1.0 - k * 0.6));
  o_color = vec4(skin, cover * v_color.a);
}
