#version 300 es
// The warning drawn in ink red: a ring (a burrowing fox about to surface) or a lane (a charge or
// a lunge) whose fill grows with "progress" (the wind-up so far) and whose edge brightens and
// pulses as "imminent" nears 1. "box_size" (the lane's width and length in floor units) keeps
// the lane's border the same width whatever its size.
precision highp float;
uniform float is_ring;
uniform float progress;
uniform float imminent;
uniform vec2 box_size;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec3 ink = mix(vec3(0.78, 0.22, 0.14), vec3(1.0, 0.42, 0.2), imminent);
  float fill;
  float edge;
  if (is_ring > 0.5) {
    float r = length(v_uv * 2.0 - 1.0);
    if (r > 1.0) discard;
    edge = smoothstep(0.82, 0.9, r) * (1.0 - smoothstep(0.96, 1.0, r));
    fill = (1.0 - step(progress, r)) * 0.34;
  } else {
    vec2 size = max(box_size, vec2(0.05));
    vec2 from_side = vec2(min(v_uv.x, 1.0 - v_uv.x) * size.x, min(v_uv.y, 1.0 - v_uv.y) * size.y);
    float border = min(from_side.x, from_side.y);
    edge = 1.0 - smoothstep(0.035, 0.06, border);
    fill = (1.0 - step(progress, v_uv.y)) * 0.3;
  }
  float pulse = 0.75 + 0.25 * sin(imminent * 18.0);
  float alpha = max(edge * mix(0.55, 0.95, imminent) * pulse, fill);
  if (alpha < 0.01) discard;
  o_color = vec4(ink, alpha);
}
