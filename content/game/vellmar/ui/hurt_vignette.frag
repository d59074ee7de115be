#version 300 es
// The expedition's hurt flash: the view's edges stained in dried-blood ink, deepest in the
// corners and clear in the middle, as strong as "intensity" (0 to 1, eased out by the screen
// after a hit); a faint brush grain keeps it from looking like a flat gradient. The rectangle's
// colour is only the wash a renderer without this shader fills in, so it is not read here.
precision highp float;
uniform float intensity;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
float grain(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  float k = clamp(intensity, 0.0, 1.0);
  vec2 p = v_uv * 2.0 - 1.0;
  float edge = smoothstep(0.45, 1.35, length(p * vec2(0.92, 1.08)));
  float fibres = 0.88 + 0.12 * grain(floor(v_uv * vec2(180.0, 120.0)));
  float alpha = edge * fibres * k * 0.72;
  if (alpha < 0.004) discard;
  o_color = vec4(vec3(0.46, 0.05, 0.04), alpha);
}
