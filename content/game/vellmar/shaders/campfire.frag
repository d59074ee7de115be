#version 300 es
// A flame tongue on its card: a tear shape, round at the foot and drawn to a flickering point,
// hot at its heart and taking the ramp's colour at its edge. "phase" keeps the three layers and
// the floors' fires out of step with one another.
precision highp float;
uniform float phase;
in vec2 v_uv;
in vec4 v_color;
in float v_age;
out vec4 o_color;
void main() {
  vec2 p = v_uv * 2.0 - 1.0;  // -1..1, y up the card
  float lean = sin(phase + v_age * 9.0 + p.y * 2.6) * 0.16 * (p.y + 1.0) * 0.5;
  float width = mix(0.95, 0.08, clamp((p.y + 1.0) * 0.5, 0.0, 1.0));
  float across = abs(p.x - lean) / max(width, 0.001);
  float body = 1.0 - smoothstep(0.55, 1.0, across);
  body *= 1.0 - smoothstep(0.7, 1.0, p.y);
  body *= smoothstep(-1.0, -0.7, p.y);
  float heart = (1.0 - smoothstep(0.0, 0.6, across)) * (1.0 - smoothstep(-0.6, 0.4, p.y));
  vec3 color = mix(v_color.rgb, vec3(1.0, 0.96, 0.78), 0.55 * heart);
  float alpha = body * v_color.a;
  if (alpha < 0.01) discard;
  o_color = vec4(color, alpha);
}
