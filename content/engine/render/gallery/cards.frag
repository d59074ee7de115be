#version 300 es
// Render gallery: the card's colour is its custom hue at its custom lightness.
precision highp float;
uniform vec4 village_leaf_tint;
in vec4 v_custom;
in vec3 v_normal;
out vec4 o_color;
vec3 hue(float h) {
  vec3 k = abs(fract(vec3(h) + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0;
  return clamp(k, 0.0, 1.0);
}
void main() {
  vec3 c = hue(v_custom.x) * v_custom.y;
  o_color = vec4(c * mix(vec3(1.0), village_leaf_tint.rgb, village_leaf_tint.a), 1.0);
}
