#version 300 es
// The shadow is a soft dark blot, lighter at night when only the moon casts it.
precision highp float;
uniform float village_night;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec2 d = v_uv * 2.0 - 1.0;
  float r = length(d * vec2(1.0, 1.35));
  float alpha = (1.0 - smoothstep(0.18, 0.62, r)) * mix(0.34, 0.16, village_night);
  o_color = vec4(0.12, 0.1, 0.09, alpha);
}
