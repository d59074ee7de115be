#version 300 es
// Soft smoke puffs: darker and denser low in the column, paler and thinner as they rise, rounder
// where they face the sky. "pale" lifts the whole column toward white.
precision highp float;
uniform float pale;
in float v_fade;
in float v_rise;
in vec3 v_normal;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float round_light = 0.72 + 0.28 * max(n.y, 0.0);
  vec3 soot = mix(vec3(0.33, 0.32, 0.3), vec3(0.7, 0.69, 0.66), v_rise);
  vec3 color = mix(soot, vec3(0.93, 0.92, 0.9), clamp(pale, 0.0, 1.0)) * round_light;
  float alpha = v_fade * mix(0.78, 0.35, v_rise);
  if (alpha < 0.01) discard;
  o_color = vec4(color, alpha);
}
